// What the battle progress shows: the stage texts, and the skill counts a granted reward
// changes.
#pragma once
#include "game/ViewSource.h"

namespace vosk {

struct PlayerData;

class StageView {
public:
    virtual void UpdateStage(PlayerData* playerData) = 0;
    virtual void UpdateSkillButton(PlayerData* playerData) = 0;

protected:
    ~StageView() = default;
};

}  // namespace vosk
