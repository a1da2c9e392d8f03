/// The controller of the arena scene.
/// STAND-IN: runs no fight (until the arena rules are built). Its effect pool is what units
/// already use of it.
#pragma once
#include "battle/Effect.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"

namespace vosk {

class ArenaManager : public Singleton<ArenaManager> {
public:
    /// One-shot effects, placed under the manager's own object.
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
};

}  // namespace vosk
