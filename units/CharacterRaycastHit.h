/// A fan of rays cast every frame from the centre of a collider's bounds (the same fan as the
/// line-of-sight area's) that tells listeners when a collider starts and stops being hit: the
/// enter listeners once when any ray first hits it, the exit listeners once in the first frame
/// in which no ray hits it. The listeners are wired by the template's owner. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class Collider2D;
}  // namespace engine

namespace vosk {

class CharacterRaycastHit : public engine::Component {
public:
    using CustomEvent = engine::Event<engine::Collider2D*>;

    /// The rays start at the centre of its bounds.
    engine::Ref<engine::Collider2D> hitCollider;
    float hitDistance = 0;
    uint32_t hitLayer = 0;
    int hitNum = 0;
    CustomEvent enterEvent;
    CustomEvent exitEvent;
    /// Hit at the last check.
    std::vector<engine::Ref<engine::Collider2D>> colliders;

    /// Casts the fan and calls the listeners.
    void Check();
    void Update() override;

private:
    std::vector<engine::Collider2D*> hits_;
};

}  // namespace vosk
