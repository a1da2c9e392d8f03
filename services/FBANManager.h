/// Analytics: one event per game action.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the analytics service exists: sends nothing.
class FBANManager : public Singleton<FBANManager> {
public:
    virtual void ProduceMechanic(int mechanicId);
    virtual void CharacterLevelup(int characterId, int level, int atkLevel, int hpLevel, int criLevel);
    virtual void SellMechanic(int mechanicId, float hp);
    virtual void StageSelect(int day);
    virtual void StartExplore(int exploreId, int leaderId, int characterCount);
    virtual void RepairDeploy(int wave, bool clear);
    virtual void BoostingRewardVideo(int count);
    virtual void CoinRewardVideo(int count);
};

}  // namespace vosk
