/// A falling bomb of the air drop: it falls from `fallHeight` onto its landing point with its
/// shadow growing under it, then explodes (sound, camera shake, the explosion animation, the
/// explosion collider on for `explosionDuration`), may leave a fire burning for `fireDuration`,
/// and goes back to the missile pool of the running mode. Its `items` are dropped as pickups
/// where it explodes.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/motion/Ease.h"
#include "units/ItemData.h"

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace vosk {

class ExplosionDamage;
class Projectile;
class UI2DSpriteAnimation;

class Missile : public engine::Component {
public:
    // Settings.
    float fallHeight = 5;
    float fallDuration = 0.5f;
    engine::Ease fallEase = engine::Ease::Linear;
    /// The falling body.
    engine::Ref<engine::GameObject> missile;
    engine::Ref<engine::SpriteRenderer> shadowSprite;
    float shadowInitAlpha = 0.2f;
    float shadowInitScale = 0.3f;
    float shadowTargetScale = 1;
    engine::Ref<UI2DSpriteAnimation> explosionAnimation;
    /// A flame left burning after the explosion; none for a plain bomb.
    engine::Ref<Projectile> fireObj;
    float fireDuration = 0;
    /// Effect sound of the explosion; empty: none.
    std::string explosionEffect;
    float shakeStrength = 0;
    float explosionDuration = 0.3f;
    engine::Ref<engine::Collider2D> explosionCollider;
    engine::Ref<ExplosionDamage> explosionDamage;
    /// Pickups left at the explosion; none unless set.
    std::vector<ItemData> items;

    /// Starts the fall onto the local point `position`.
    virtual void Init(engine::Vector3 position, int damage);
    void SetDropItems(const std::vector<ItemData>& drops) { items = drops; }
    /// Hidden and back in the pool of the running mode.
    void End();

private:
    void Explode();
    engine::Routine ColliderWindow();
    engine::Routine AnimationEnd();

    int damage_ = 0;
};

}  // namespace vosk
