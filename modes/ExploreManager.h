/// The controller of the explore scene.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the explore rules are built: runs no explore.
class ExploreManager : public Singleton<ExploreManager> {
public:
    /// The leader and every crew member refresh their roster entries.
    virtual void UpdateCurrentCharacters();
};

}  // namespace vosk
