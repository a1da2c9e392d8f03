/// The controller of the arena scene.
/// STAND-IN: runs no fight (until the arena rules are built).
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

class ArenaManager : public Singleton<ArenaManager> {
public:
};

}  // namespace vosk
