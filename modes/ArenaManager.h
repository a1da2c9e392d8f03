/// The controller of the arena scene.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the arena rules are built: runs no fight.
class ArenaManager : public Singleton<ArenaManager> {
public:
};

}  // namespace vosk
