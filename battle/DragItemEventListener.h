/// The kit drop target on a unit's body sprite: a box on the "PlayerItem" layer that the kit
/// drag's ray finds, and the focus marker drawn over the unit while the kit would go to it.
/// The unit switches it on for the length of a drag (Character::ItemReady).
#pragma once
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/DragItemTarget.h"

namespace engine {
class BoxCollider2D;
class GameObject;
class SpriteRenderer;
struct PointerEventData;
}  // namespace engine

namespace vosk {

struct Character;

class DragItemEventListener : public DragItemTarget {
public:
    engine::Ref<Character> character;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::Vector2 boxSize{0.9f, 1};
    engine::Vector2 boxOffset{0, 0};

    /// The drag's finger is over this target: a living hurt unit takes the focus. The kit drag
    /// calls it every frame the finger is over the target; the engine's hover notice too.
    void OnPointerEnter(engine::PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vosk
