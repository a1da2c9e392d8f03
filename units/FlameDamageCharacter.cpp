/*
 * Runs one burn from a single end-of-frame coroutine that deals the damage, moves the effect and
 * ends itself. SetData wakes the object and starts that routine, and SetTargetSprite supplies the
 * sprite whose order the effect follows. Every exit from the loop leads through Complete, which
 * drops both references and hands the object back to the serving scene.
 */
#include "units/FlameDamageCharacter.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "units/HPObject.h"
#include "units/UnitScene.h"

namespace vosk {

void FlameDamageCharacter::SetData(HPObject* character, int burnDamage) {
    gameObject()->SetActive(true);
    target = character;
    damage = burnDamage;
    // The old routine goes first, so two burns never tick on one effect.
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    if (gameObject()->activeInHierarchy()) routine_ = StartCoroutine(Burn());
}

void FlameDamageCharacter::SetTargetSprite(engine::SpriteRenderer* s) {
    targetSprite = s;
}

engine::Routine FlameDamageCharacter::Burn() {
    float time = 0, tickTime = 0;
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        HPObject* t = target.get();
        if (time >= duration || !t || !t->alive || !t->gameObject()->activeInHierarchy()) break;
        // With short frames, a tick of 1 and a duration of 2.5 hit near 1 s and 2 s.
        if (tickTime >= tick) {
            tickTime = 0;
            t->Damage(damage, DamageType::FIRE, false);
            // The hit can run listeners that destroy the target, so the reference is checked
            // again.
            if (!target) break;
        }
        if (sprite && targetSprite) sprite->SetSortingOrder(targetSprite->sortingOrder() + 1);
        transform().SetPosition(target->transform().position() + offset);
        const float dt = engine::Time::deltaTime();
        tickTime += dt;
        time += dt;
    }
    // Cleared first, so IsBurning is already false when the pool gets the effect.
    routine_ = {};
    Complete();
}

void FlameDamageCharacter::Complete() {
    target = nullptr;
    targetSprite = nullptr;
    gameObject()->SetActive(false);
    if (UnitScene* scene = UnitScene::Serving()) scene->ReturnFlame(this);
}

void FlameDamageCharacter::OnDisable() {
    routine_ = {};
}

ENGINE_COMPONENT(FlameDamageCharacter, "FlameDamageCharacter",
                 ENGINE_FIELD(FlameDamageCharacter, damage),
                 ENGINE_FIELD(FlameDamageCharacter, tick),
                 ENGINE_FIELD(FlameDamageCharacter, duration),
                 ENGINE_FIELD(FlameDamageCharacter, offset),
                 ENGINE_FIELD(FlameDamageCharacter, sprite));

}  // namespace vosk
