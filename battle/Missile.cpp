/*
 * Plays one bomb drop from fall to pool. Init resets a reused body and starts the fall tween,
 * whose completion calls Explode; that drops the items, shakes the camera and starts two routines
 * side by side. ColliderWindow times the blast and then the fire, while AnimationEnd waits for the
 * animation. One of them calls End: ColliderWindow when there is a fire object, AnimationEnd when
 * there is none. The battle's manager is asked first and the explore run's only when there is no
 * battle.
 */
#include "battle/Missile.h"

#include "battle/BattleManager.h"
#include "battle/FieldItem.h"
#include "foundation/SoundManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "units/ExplosionDamage.h"
#include "units/Projectile.h"

namespace vosk {

void Missile::Init(engine::Vector3 position, int damage) {
    damage_ = damage;
    if (ExplosionDamage* e = explosionDamage.get()) e->damage = damage;
    // A body from the pool may still have its collider on from the last blast, so it is switched
    // off before the missile is shown. ColliderWindow switches it on again.
    if (engine::Collider2D* c = explosionCollider.get()) c->SetEnabled(false);
    gameObject()->SetActive(true);
    transform().SetLocalPosition(position);

    if (explosionAnimation) explosionAnimation->gameObject()->SetActive(false);
    if (fireObj) fireObj->gameObject()->SetActive(false);
    engine::GameObject* body = missile.get();
    if (body) {
        body->SetActive(true);
        // The body starts `fallHeight` above the missile's own origin and falls to local zero, so
        // the missile itself stands on the landing point from the start.
        body->transform().SetLocalPosition({0, fallHeight, 0});
    }
    if (engine::SpriteRenderer* shadow = shadowSprite.get()) {
        shadow->gameObject()->SetActive(true);
        shadow->SetColor({1, 1, 1, shadowInitAlpha});
        shadow->transform().SetLocalScale({shadowInitScale, shadowInitScale, 1});
        // The shadow's tweens share the fall's duration and ease, so it is full as the body lands:
        // with the defaults, scale 0.3 to 1 and alpha 0.2 to 1 in 0.5 seconds.
        engine::Tweens::Scale(shadow->transform(), shadowTargetScale, fallDuration)
            .SetEase(fallEase);
        engine::Tweens::Fade(shadow, 1.0f, fallDuration).SetEase(fallEase);
    }
    // The fall follows the game speed, as does every tween made from here on.
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    // The tween can outlast the missile, so the callback holds a Ref and tests it. A missile
    // hidden during its fall does not explode.
    engine::Ref<Missile> self(this);
    if (body) {
        engine::Tweens::LocalMove(body->transform(), {0, 0, 0}, fallDuration)
            .SetEase(fallEase)
            .OnComplete([self] {
                if (self && self->gameObject()->activeInHierarchy()) self->Explode();
            });
    } else {
        // With no body there is no tween to wait for, so the blast comes within Init.
        Explode();
    }
}

void Missile::Explode() {
    if (!explosionEffect.empty())
        SoundManager::Instance()->PlayEffect(gameObject(), explosionEffect, 1.0f, false);
    // Pickups and the camera shake take the world position, while Init placed the missile by a
    // local one.
    engine::Vector3 at = transform().position();
    for (const ItemData& item : items) {
        FieldItem* pickup = nullptr;
        if (BattleManager::HasInstance())
            pickup = BattleManager::Instance()->GetItem(item.path);
        else if (ExploreManager::HasInstance())
            pickup = ExploreManager::Instance()->GetItem(item.path);
        // Without a running mode, or when the mode has no pickup for the path, this item is
        // skipped and the rest still drop.
        if (!pickup) continue;
        pickup->SetData(item);
        pickup->Init(at);
    }
    if (BattleManager::HasInstance())
        BattleManager::Instance()->ShakeCam(at, shakeStrength);
    else if (ExploreManager::HasInstance())
        ExploreManager::Instance()->ShakeCam(at, shakeStrength);
    if (missile) missile->SetActive(false);
    if (UI2DSpriteAnimation* anim = explosionAnimation.get()) {
        // The animation must be playing before AnimationEnd starts, as that routine takes a
        // stopped animation for a finished one.
        anim->gameObject()->SetActive(true);
        anim->ResetToBeginning();
        anim->Play();
    }
    if (shadowSprite) shadowSprite->gameObject()->SetActive(false);
    StartCoroutine(ColliderWindow());
    StartCoroutine(AnimationEnd());
}

engine::Routine Missile::ColliderWindow() {
    if (engine::Collider2D* c = explosionCollider.get()) c->SetEnabled(true);
    co_await engine::WaitForSeconds(explosionDuration);
    if (engine::Collider2D* c = explosionCollider.get()) c->SetEnabled(false);
    if (Projectile* fire = fireObj.get()) {
        fire->gameObject()->SetActive(true);
        // The fire deals the same damage as the blast, which is why Init keeps the value in
        // `damage_`.
        fire->Shoot(0.f, damage_, false);
        co_await engine::WaitForSeconds(fireDuration);
        End();
    }
}

engine::Routine Missile::AnimationEnd() {
    for (;;) {
        UI2DSpriteAnimation* anim = explosionAnimation.get();
        // A missing animation counts as finished, and so does a missile hidden by other code.
        if (!anim || !anim->isPlaying() || !gameObject()->activeInHierarchy()) break;
        co_await engine::NextFrame();
    }
    // A missile hidden meanwhile is left alone, so this routine does not put it in the pool.
    if (!gameObject()->activeInHierarchy()) co_return;
    if (explosionAnimation) explosionAnimation->gameObject()->SetActive(false);
    // With a fire object the missile must stay active until `fireDuration` has passed, so
    // ColliderWindow ends it instead.
    if (!fireObj) End();
}

void Missile::End() {
    gameObject()->SetActive(false);
    if (BattleManager::HasInstance())
        BattleManager::Instance()->PutMissile(this);
    else if (ExploreManager::HasInstance())
        ExploreManager::Instance()->PutMissile(this);
}

ENGINE_COMPONENT(Missile, "Missile", ENGINE_FIELD(Missile, fallHeight),
                 ENGINE_FIELD(Missile, fallDuration), ENGINE_FIELD(Missile, fallEase),
                 ENGINE_FIELD(Missile, missile), ENGINE_FIELD(Missile, shadowSprite),
                 ENGINE_FIELD(Missile, shadowInitAlpha), ENGINE_FIELD(Missile, shadowInitScale),
                 ENGINE_FIELD(Missile, shadowTargetScale),
                 ENGINE_FIELD(Missile, explosionAnimation), ENGINE_FIELD(Missile, fireObj),
                 ENGINE_FIELD(Missile, fireDuration), ENGINE_FIELD(Missile, explosionEffect),
                 ENGINE_FIELD(Missile, shakeStrength), ENGINE_FIELD(Missile, explosionDuration),
                 ENGINE_FIELD(Missile, explosionCollider), ENGINE_FIELD(Missile, explosionDamage),
                 ENGINE_FIELD(Missile, items));

}  // namespace vosk
