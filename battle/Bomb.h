/// A falling bomb of the bomb field: its picture falls from `downHeight` to the ground while
/// its collider waits `bombDelay`; then for `bombDuration` it kills any survivor or zombie it
/// touches, and goes back to its pool.
#pragma once
#include <string>

#include "foundation/ObjectPooler.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace engine {
class BoxCollider2D;
}

namespace vosk {

class UI2DSpriteAnimation;

class Bomb : public engine::Component {
public:
    // --- Settings -------------------------------------------------------------------------------
    /// The bomb's frame animation; its object is the falling picture.
    engine::Ref<UI2DSpriteAnimation> anim;
    float downHeight = 0;
    /// Share of the fall per second.
    float moveSpeed = 1;
    float bombDelay = 0, bombDuration = 0;
    /// Carried; nothing reads them.
    std::string fallPrefix, bombPrefix;
    float fallDuration = 0;

    // --- State ----------------------------------------------------------------------------------
    engine::Vector3 startPosition, targetPosition;
    float moveValue = 1;
    ObjectPooler<Bomb>* pooler = nullptr;

    /// Drops it at local `position`: not live, the picture high above, the life started.
    void Init(ObjectPooler<Bomb>* pool, engine::Vector3 position);
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    engine::BoxCollider2D* col();
    bool isLive();

private:
    engine::Routine Life();
    engine::Ref<engine::BoxCollider2D> col_;
    engine::Coroutine life_;
};

}  // namespace vosk
