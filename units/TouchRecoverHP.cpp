/*
 * Offers a repair of the character to the serving scene when pressed, and keeps the tap box
 * matched to the shown sprite through the shared TouchDamageObject::Track, with its own preSprite
 * as the memory between frames.
 */
#include "units/TouchRecoverHP.h"

#include "foundation/DevLog.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "units/Character.h"
#include "units/TouchDamageObject.h"
#include "units/UnitScene.h"

namespace vosk {

void TouchRecoverHP::Start() {
    if (!character) character = GetComponentInParent<Character>();
    TouchDamageObject::Track(sprite.get(), boxCollider.get(), preSprite);
}

void TouchRecoverHP::Update() {
    TouchDamageObject::Track(sprite.get(), boxCollider.get(), preSprite);
}

void TouchRecoverHP::OnPointerDown(engine::PointerEventData&) {
    // The scene is looked up on each press; when none serves, the press is only logged.
    if (UnitScene* scene = UnitScene::Serving()) scene->OfferRepair(character.get());
    DevLog::Log("OnPointerDown   " + (character ? character->name() : std::string()));
}

ENGINE_COMPONENT(TouchRecoverHP, "TouchRecoverHP", ENGINE_FIELD(TouchRecoverHP, sprite),
                 ENGINE_FIELD(TouchRecoverHP, boxCollider));

}  // namespace vosk
