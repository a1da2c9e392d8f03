/// The town scene's manager: camera modes, survivors and workers shown in it.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the town rules are built: the town is never in battle mode.
class TownManager : public Singleton<TownManager> {
public:
    enum class Camera { TOWN = 0, DEPLOY = 1, BATTLE = 2 };
    virtual void UpdateCharacters();

    /// The town is in its deploy or battle camera state.
    bool isBattle = false;
};

}  // namespace vosk
