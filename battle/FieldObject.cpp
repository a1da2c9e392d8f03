/*
 * Picks the picture for a facing and switches a placed body between standing and wrecked. Each
 * change of facing ends in SetSprite, which writes a frame and its flip to one renderer. The
 * health and depth components are looked up on demand and kept, so the methods here go through
 * Health and Depth rather than trusting the fields to be filled. SetData turns the depth and body
 * collider back on after DestroyFieldObject, but leaves the wreck's picture and sorting order as
 * they are.
 */
#include "battle/FieldObject.h"

#include "battle/Turret.h"
#include "foundation/SpriteDepth.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "units/HPObject.h"

namespace vosk {

HPObject* FieldObject::Health() {
    // A failed lookup is not remembered, so a health component added later is still found on the
    // next call.
    if (!hpObj) hpObj = GetComponent<HPObject>();
    return hpObj.get();
}

SpriteDepth* FieldObject::Depth() {
    if (!spriteDepth && sprite) spriteDepth = sprite->GetComponent<SpriteDepth>();
    return spriteDepth.get();
}

std::string FieldObject::ID() const {
    // A const method cannot fill `hpObj`, so this looks the component up again each time until
    // Health() has stored it.
    const HPObject* hp = hpObj ? hpObj.get() : GetComponent<HPObject>();
    return hp ? hp->ID : std::string();
}

void FieldObject::SetID(const std::string& id) {
    if (HPObject* hp = Health()) hp->ID = id;
}

void FieldObject::SetData(const DeployData& cell) {
    if (SpriteDepth* d = Depth()) d->SetEnabled(true);
    data = cell;
    if (engine::BoxCollider2D* b = bodyCollider.get()) b->SetEnabled(true);
}

void FieldObject::SetDirection(FaceDirection facing) {
    // Stored before a picture is chosen, so the facing changes even when it has no frames to show.
    direction = facing;
    switch (facing) {
        case FaceDirection::FORWARD:
            SetSprite(spriteInfo.forward);
            break;
        case FaceDirection::BACK:
            SetSprite(spriteInfo.back);
            break;
        case FaceDirection::RIGHT:
            SetSprite(spriteInfo.right);
            break;
        case FaceDirection::LEFT:
            SetSprite(spriteInfo.left);
            break;
        default:
            break;
    }
}

void FieldObject::SetSprite(const CharacterSprite& s) {
    engine::SpriteRenderer* r = sprite.get();
    // The empty check guards front(), and it also leaves the flip alone so that it still matches
    // the frame on show.
    if (!r || s.frames.empty()) return;
    r->SetSprite(s.frames.front());
    r->SetFlipX(s.flipX);
}

void FieldObject::Rotate() {
    FaceDirection next = direction;
    switch (direction) {
        case FaceDirection::FORWARD:
            next = FaceDirection::LEFT;
            break;
        case FaceDirection::LEFT:
            next = FaceDirection::BACK;
            break;
        case FaceDirection::BACK:
            next = FaceDirection::RIGHT;
            break;
        case FaceDirection::RIGHT:
            next = FaceDirection::FORWARD;
            break;
        default:
            break;
    }
    // Going through SetDirection keeps the stored facing and the picture in step.
    SetDirection(next);
}

void FieldObject::DestroyFieldObject() {
    if (SpriteDepth* d = Depth()) d->SetEnabled(false);
    if (engine::BoxCollider2D* b = bodyCollider.get()) b->SetEnabled(false);
    if (engine::SpriteRenderer* r = sprite.get()) {
        // Only the frame is replaced, so the wreck keeps the flip of the last facing shown.
        if (!deadSprite.forward.frames.empty()) r->SetSprite(deadSprite.forward.frames.front());
        r->SetSortingOrder(1);
    }
}

// Switches the attack reach as well, which SetData and DestroyFieldObject leave untouched.
void FieldObject::SetEnableCollider(bool enable) {
    if (engine::BoxCollider2D* b = bodyCollider.get()) b->SetEnabled(enable);
    if (engine::CircleCollider2D* c = attackCollider.get()) c->SetEnabled(enable);
}

void FieldObject::GameStart() {
    if (HPObject* hp = Health()) hp->SetHP(1.0f);
    SetEnableCollider(true);
}

ENGINE_COMPONENT(FieldObject, "FieldObject", ENGINE_FIELD(FieldObject, sprite),
                 ENGINE_FIELD(FieldObject, spriteInfo), ENGINE_FIELD(FieldObject, anim),
                 ENGINE_FIELD(FieldObject, hpObj), ENGINE_FIELD(FieldObject, deadSprite),
                 ENGINE_FIELD(FieldObject, turret), ENGINE_FIELD(FieldObject, bodyCollider),
                 ENGINE_FIELD(FieldObject, attackCollider));

}  // namespace vosk
