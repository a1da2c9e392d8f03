/// The bomb field of a battle scene: from Init it drops a bomb at a random point of its range,
/// then another after each random term, until GameOver. Nothing in the game calls it; the
/// scene's bindings do. Main thread only.
#pragma once
#include <vector>

#include "battle/Bomb.h"
#include "foundation/ObjectPooler.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace vosk {

class BombManager : public engine::Component {
public:
    /// The drop points, local to the field.
    float widthMin = 0, widthMax = 0, heightMin = 0, heightMax = 0;
    /// Seconds between bombs.
    float termMin = 1, termMax = 1;

    ObjectPooler<Bomb> pooler{"Prefabs/"};
    std::vector<engine::Ref<Bomb>> currentBombs;

    /// Clears the field and drops the first bomb.
    void Init();
    void CreateBomb();
    /// Forgets the bomb and pools it.
    void FinishBomb(Bomb* bomb);
    /// No further bomb; live ones finish their life.
    void GameOver();
};

}  // namespace vosk
