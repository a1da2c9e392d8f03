/// The deploy grid of the wave battle.
/// STAND-IN: the grid is empty (until the deploy grid rules are built).
#pragma once
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "game/DeployData.h"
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

    // STAND-IN until deploy lands: the cell answers from the saved deck.
    /// The cell `key` holds a unit of that type and id.
    virtual bool IsDeploy(const std::string& key, DeployType type, int id);
    // STAND-IN until deploy lands: no grid, so no units to list or heal.
    /// The mechanics placed on the grid.
    virtual std::vector<Character*> GetMechanics();
    /// The survivors placed on the grid.
    virtual std::vector<Character*> GetCharacters();
    /// A kit on the most damaged placed mechanic; true when one was repaired.
    virtual bool AutoRepair();
    /// A kit on the most hurt placed survivor; true when one was healed.
    virtual bool AutoHeal();
};

}  // namespace vosk
