// What the mechanics and skills show: the resource bar (the mechanic store among it) and the
// skill counts.
#pragma once
#include "game/ViewSource.h"

namespace vosk {

struct PlayerData;

class SkillCountView {
public:
    virtual void UpdateResourceUI(PlayerData* playerData) = 0;
    virtual void UpdateSkillButton(PlayerData* playerData) = 0;

protected:
    ~SkillCountView() = default;
};

}  // namespace vosk
