/// A tap area on a unit's sprite: a pointer press on it asks the heads-up display to heal or
/// repair the unit with a kit, when that kit is ready. Its box follows the sprite shown, as the
/// touch-damage area's does.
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

class TouchRecoverHP : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::BoxCollider2D> boxCollider;
    engine::SpritePtr preSprite;
    engine::Ref<Character> character;

    void Start() override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& e) override;
};

}  // namespace vosk
