/// The controller of the explore scene.
/// STAND-IN: runs no explore (until the explore rules are built).
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

class ExploreManager : public Singleton<ExploreManager> {
public:
    /// The leader and every crew member refresh their roster entries.
    virtual void UpdateCurrentCharacters();
};

}  // namespace vosk
