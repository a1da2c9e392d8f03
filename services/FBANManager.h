/// Analytics: one event per game action.
/// STAND-IN: sends nothing (until the analytics service exists).
#pragma once
#include <cstdint>

#include "foundation/Singleton.h"
#include "game/SkillType.h"
#include "town/Building.h"
#include "units/Character.h"

namespace vosk {

class FBANManager : public Singleton<FBANManager> {
public:
    virtual void ProduceMechanic(int mechanicId);
    virtual void CharacterLevelup(int characterId, int level, int atkLevel, int hpLevel,
                                  int criLevel);
    virtual void SellMechanic(int mechanicId, float hp);
    virtual void StageSelect(int day);
    virtual void StartExplore(int exploreId, int leaderId, int characterCount);
    virtual void RepairDeploy(int wave, bool clear);
    // Stand-ins of the battle events, sending nothing until the service exists.
    virtual void StartBattle() {}
    virtual void EndBattle(int wave, bool clear, int healCount, int skillCount, int playTime,
                           int coin) {
        (void)wave, (void)clear, (void)healCount, (void)skillCount, (void)playTime, (void)coin;
    }
    virtual void Skill(int wave, SkillType type, int battleTime) {
        (void)wave, (void)type, (void)battleTime;
    }
    virtual void BattleHealCharacter(int wave, int characterId, float hp, int battleTime) {
        (void)wave, (void)characterId, (void)hp, (void)battleTime;
    }
    // Stand-ins of the explore events, sending nothing until the service exists.
    virtual void EndExplore(int exploreId, bool clear, int leaderId, int characterCount,
                            int deadCount, int healCount, int rewardCount, int coin, int playTime) {
        (void)exploreId, (void)clear, (void)leaderId, (void)characterCount, (void)deadCount,
            (void)healCount, (void)rewardCount, (void)coin, (void)playTime;
    }
    virtual void ExploreHealCharacter(int exploreId, int characterId, float hp, int playTime) {
        (void)exploreId, (void)characterId, (void)hp, (void)playTime;
    }
    // The hospital's two heals: the survivor's hit points as a fraction of its full ones.
    virtual void HospitalHealCharacter(int characterId, float characterHp) {
        (void)characterId, (void)characterHp;
    }
    virtual void HPHealCharacter(int characterId, float characterHp) {
        (void)characterId, (void)characterHp;
    }
    /// Building boosters of `time` seconds used, `amount` at once.
    virtual void BuildingBooster(int time, int amount) { (void)time, (void)amount; }
    virtual void BoostingRewardVideo(int count);
    virtual void CoinRewardVideo(int count);
    // Stand-ins of the building events, sending nothing until the service exists.
    virtual void Build(const Building::Data& data);
    virtual void Produce(const Building::Data& building);
    virtual void Produce(const Building::Data& building, int characterId);
    virtual void RemoveProduce(const Building::Data& building);
    virtual void RemoveProduce(const Building::Data& building, int characterId);
    virtual void CoinCompleteBuild(const Building::Data& building, int64_t remain, int coin);
    virtual void CoinCompleteProduce(const Building::Data& building, int mechanicId, int64_t remain,
                                     int coin);
    virtual void AdvertiseFastBuilding(const Building::Data& building, int64_t remain);
    virtual void AdvertiseFastProduce(const Building::Data& building, int mechanicId,
                                      int64_t remain);
    // Stand-ins of the survivor item events, sending nothing until the service exists.
    virtual void SellCharacterItem(Character::ItemType type, int level);
    virtual void CraftItem(Character::ItemType type1, int level1, Character::ItemType type2,
                           int level2, Character::ItemType type3, int level3,
                           Character::ItemType resultType, int resultLevel);
};

}  // namespace vosk
