/// The field part of a placed mechanic's body: its sprite by facing, its wreck, its depth by
/// height and its colliders. Templates bind its operations; no manager calls them.
#pragma once
#include <string>

#include "foundation/FaceDirection.h"
#include "game/DeployData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "units/Character.h"
#include "units/CharacterSprite.h"

namespace engine {
class BoxCollider2D;
class CircleCollider2D;
class SpriteRenderer;
}  // namespace engine

namespace vosk {

class HPObject;
class SpriteDepth;
class Turret;
class UI2DSpriteAnimation;

class FieldObject : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::SpriteRenderer> sprite;
    Character::DirectionSprite spriteInfo;
    engine::Ref<UI2DSpriteAnimation> anim;
    /// Found on the same object on first use when not set.
    engine::Ref<HPObject> hpObj;
    /// Its `forward` frames show the wreck.
    Character::DirectionSprite deadSprite;
    engine::Ref<Turret> turret;
    engine::Ref<engine::BoxCollider2D> bodyCollider;
    /// The attack reach, when the body has one.
    engine::Ref<engine::CircleCollider2D> attackCollider;

    /// The cell it stands on.
    DeployData data;
    FaceDirection direction = FaceDirection::NONE;
    /// Found on the sprite's object on first use.
    engine::Ref<SpriteDepth> spriteDepth;

    /// The health's `ID`; empty without one.
    std::string ID() const;
    void SetID(const std::string& id);

    virtual void SetData(const DeployData& cell);
    /// Shows the first frame of that facing's frames; NONE changes no picture.
    void SetDirection(FaceDirection facing);
    /// The first frame and the flip of `s`; nothing when it has no frames.
    void SetSprite(const CharacterSprite& s);
    /// FORWARD, LEFT, BACK, RIGHT and round again; NONE stays.
    void Rotate();
    /// The wreck: no depth, no body, the first wreck frame, drawn low.
    void DestroyFieldObject();
    void SetEnableCollider(bool enable);
    /// Full health, colliders on.
    void GameStart();

private:
    HPObject* Health();
    SpriteDepth* Depth();
};

}  // namespace vosk
