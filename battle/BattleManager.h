/// The wave battle's manager: its running flag, battlefield and pools.
/// STAND-IN: no battle ever runs; pause and resume keep the time scale (until the battle
/// rules are built).
#pragma once
#include "battle/Effect.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"

namespace vosk {

class BattleManager : public Singleton<BattleManager> {
public:
    /// Stores the time scale and sets 0; ResumeGame sets the stored one again.
    virtual void PauseGame();
    virtual void ResumeGame();

    /// A wave battle runs.
    bool isStartGame = false;
    /// The battlefield object under which effects, projectiles and pickups are placed.
    engine::Ref<engine::GameObject> battleTransform;
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};

private:
    float pausedTimeScale_ = 1;
};

}  // namespace vosk
