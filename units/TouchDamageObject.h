/// A tap area on a unit's sprite: a pointer press on it hurts the unit it sits on by
/// `touchDamage`. Its box follows the sprite shown: whenever that changes, the box takes the
/// sprite's extent counted from the sprite's origin (the box's centre is left where it is).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace vosk {

struct Character;

class TouchDamageObject : public engine::Component {
public:
    int touchDamage = 5;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    /// The sprite last measured.
    engine::SpritePtr preSprite;
    engine::Ref<Character> character;

    /// Sizes `box` to the extent of `shown` from its origin: width max(0, right) - min(0, left),
    /// height likewise.
    static void FitBox(engine::BoxCollider2D& box, const engine::Sprite& shown);
    /// Measures the shown sprite again when it changed since `last`.
    static void Track(engine::SpriteRenderer* sprite, engine::BoxCollider2D* box,
                      engine::SpritePtr& last);

    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace vosk
