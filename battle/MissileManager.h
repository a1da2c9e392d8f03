/// A missile pool with a list of missiles; nothing in the game uses it (the air drop takes its
/// missiles from the battle's and the explore run's pools).
#pragma once
#include <string>
#include <vector>

#include "battle/Missile.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace vosk {

class MissileManager : public Singleton<MissileManager> {
public:
    // Settings; not read.
    std::vector<std::string> missiles;
    engine::Rect boundaries;
    float termMin = 0, termMax = 0;

    ObjectPooler<Missile> pooler{"Prefabs/"};
    std::vector<engine::Ref<Missile>> currentMissile;

    void AddPooler(Missile* m);
    /// Hides every listed missile and empties the list.
    void Init();
    void CreateMissile() {}
    void GameOver();
};

}  // namespace vosk
