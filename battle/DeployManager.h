/// The deploy grid of the wave battle.
/// STAND-IN: the grid is empty (until the deploy grid rules are built).
#pragma once
#include "foundation/Singleton.h"
#include "units/Character.h"

namespace vosk {

class DeployManager : public Singleton<DeployManager> {
public:
    /// Every deploy cell refreshes its survivor's roster entry from its unit.
    virtual void UpdateCharacterDatas();
    virtual bool IsDeployCharacter(int id);
    /// Stand-in: puts the survivor back on its remembered cell when that cell is free (no grid
    /// yet: nothing).
    virtual void CharacterReplace(const Character::Data& data);
};

}  // namespace vosk
