/*
 * Keeps a box collider sized to the sprite being shown and turns a pointer press into damage on
 * the character's health object. Start and every Update go through Track, which resizes only when
 * the sprite differs from the last one.
 */
#include "units/TouchDamageObject.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk {

void TouchDamageObject::FitBox(engine::BoxCollider2D& box, const engine::Sprite& shown) {
    const engine::Rect b = shown.bounds();
    // The origin always counts as part of the extent: bounds from -1 to 3 give a width of 4, while
    // bounds from 1 to 3 give 3, not 2.
    box.size = {std::max(0.f, b.xMax()) - std::min(0.f, b.xMin()),
                std::max(0.f, b.yMax()) - std::min(0.f, b.yMin())};
}

void TouchDamageObject::Track(engine::SpriteRenderer* sprite, engine::BoxCollider2D* box,
                              engine::SpritePtr& last) {
    if (!sprite || !box) return;
    const engine::SpritePtr& shown = sprite->sprite();
    if (shown == last) return;
    // Stored even when null: the box then keeps its size, and the same sprite is measured again
    // when it returns.
    last = shown;
    if (shown) FitBox(*box, *shown);
}

void TouchDamageObject::Start() {
    if (!character) character = GetComponentInParent<Character>();
    Track(sprite.get(), boxCollider.get(), preSprite);
}

void TouchDamageObject::Update() {
    Track(sprite.get(), boxCollider.get(), preSprite);
}

void TouchDamageObject::OnPointerDown(engine::PointerEventData&) {
    if (!character) return;
    if (HPObject* hp = character->GetHPObj()) hp->Damage(touchDamage);
}

ENGINE_COMPONENT(TouchDamageObject, "TouchDamageObject",
                 ENGINE_FIELD(TouchDamageObject, touchDamage),
                 ENGINE_FIELD(TouchDamageObject, sprite),
                 ENGINE_FIELD(TouchDamageObject, boxCollider));

}  // namespace vosk
