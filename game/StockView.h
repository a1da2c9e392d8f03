// What the wallet shows: the coin counter, the resource bar, the skill and kit counts and the
// boosting badge.
#pragma once
#include "game/ViewSource.h"

namespace vosk {

struct PlayerData;

class StockView {
public:
    virtual void UpdateCoin(int coin) = 0;
    virtual void UpdateResourceUI(PlayerData* playerData) = 0;
    virtual void UpdateSkillButton(PlayerData* playerData) = 0;
    virtual void CheckResourceBoosting() = 0;

protected:
    ~StockView() = default;
};

}  // namespace vosk
