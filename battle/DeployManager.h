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

    // STAND-IN until deploy lands: the battle flow's calls into the grid. No cell is laid out;
    // the availability counts the survivors of the stored deck.
    virtual void SetBattleDeployFieldItem() {}
    virtual void CompleteDeploy() {}
    virtual void CharactersBattleStart() {}
    virtual void FinishBattle() {}
    virtual bool isBattleAvailable();
    virtual bool IsNeedRepair() { return false; }
    virtual void Repair() {}
    virtual bool AutoHeal() { return false; }
    virtual bool AutoRepair() { return false; }
    int battleNeedSurvivor = 4;
};

}  // namespace vosk
