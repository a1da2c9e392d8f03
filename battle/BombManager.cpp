/*
 * Keeps bombs coming by a chain of delayed calls: each CreateBomb drops one bomb and schedules the
 * next CreateBomb. `currentBombs` lists the bombs in flight, which leave it through FinishBomb at
 * the end of their life, or all at once in Init.
 */
#include "battle/BombManager.h"

#include <algorithm>

#include "foundation/RandomPick.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

namespace {
// The key under which the next drop is scheduled; GameOver must cancel by the same name to break
// the chain.
constexpr const char* kNextBomb = "CreateBomb";
}

void BombManager::Init() {
    for (auto& bomb : currentBombs)
        if (Bomb* b = bomb.get()) {
            b->gameObject()->SetActive(false);
            pooler.Put(b);
        }
    currentBombs.clear();
    CreateBomb();
}

void BombManager::CreateBomb() {
    Bomb* bomb =
        pooler.Get("bomb", &transform(), engine::Vector3(3, 3, 1), engine::Vector3::zero(), true);
    if (bomb) {
        engine::Vector3 at(RandomPick::RandomRange(widthMin, widthMax),
                           RandomPick::RandomRange(heightMin, heightMax), 0);
        bomb->Init(&pooler, at);
        bomb->gameObject()->SetActive(true);
        currentBombs.emplace_back(bomb);
    }
    // Scheduled outside the check above, so a pool that yields no bomb costs one drop and not the
    // whole chain.
    Invoke(kNextBomb, RandomPick::RandomRange(termMin, termMax), [this] { CreateBomb(); });
}

void BombManager::FinishBomb(Bomb* bomb) {
    auto it = std::find_if(currentBombs.begin(), currentBombs.end(),
                           [bomb](const engine::Ref<Bomb>& b) { return b.get() == bomb; });
    // The check is needed because erasing `end()` is undefined behaviour.
    if (it != currentBombs.end()) currentBombs.erase(it);
    pooler.Put(bomb);
}

void BombManager::GameOver() {
    CancelInvoke(kNextBomb);
}

ENGINE_COMPONENT(BombManager, "BombManager", ENGINE_FIELD(BombManager, widthMin),
                 ENGINE_FIELD(BombManager, widthMax), ENGINE_FIELD(BombManager, heightMin),
                 ENGINE_FIELD(BombManager, heightMax), ENGINE_FIELD(BombManager, termMin),
                 ENGINE_FIELD(BombManager, termMax));

}  // namespace vosk
