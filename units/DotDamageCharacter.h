/// A touch-damage area a unit may carry: every figure that enters it is hurt at once and then
/// every `damageTime` seconds while it stays, each figure on its own count; leaving ends the
/// count, re-entering starts a new one with an immediate hit. A count ends by itself at a tick
/// that finds its figure dead or switched off. With `selfDamage` the carrier's own health takes
/// the same hits. The carrying unit sets `damage` to its model's.
#pragma once
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace vosk {

class HPObject;

class DotDamageCharacter : public engine::Component {
public:
    bool selfDamage = false;
    engine::Ref<HPObject> selfHP;
    int damage = 0;
    float damageTime = 1;
    /// The count running for each figure inside.
    std::unordered_map<HPObject*, engine::Coroutine> damageMap;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionExit2D(const engine::Collision2D& c) override;
    void OnDisable() override;

private:
    void Enter(engine::Collider2D* other);
    void Exit(engine::Collider2D* other);
    engine::Routine Hurt(HPObject* figure);
};

}  // namespace vosk
