/// The deploy grid of the wave battle.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the deploy grid rules are built: the grid is empty.
class DeployManager : public Singleton<DeployManager> {
public:
    /// Every deploy cell refreshes its survivor's roster entry from its unit.
    virtual void UpdateCharacterDatas();
    virtual bool IsDeployCharacter(int id);
};

}  // namespace vosk
