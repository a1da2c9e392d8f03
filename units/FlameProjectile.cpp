/*
 * Adds a timed life and a burning hit to the base projectile. Shoot starts the flight and the
 * routine that later completes it, while each trigger contact goes through Hit, which either deals
 * the damage at once or starts Attach to set a pooled burn after the delay. The projectile is not
 * completed by a hit.
 */
#include "units/FlameProjectile.h"

#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/Character.h"
#include "units/FlameDamageCharacter.h"
#include "units/HPObject.h"
#include "units/UnitScene.h"

namespace vosk {

void FlameProjectile::Shoot(float angle, int shotDamage, bool cri) {
    Projectile::Shoot(angle, shotDamage, cri);
    if (ani) {
        ani->loop = duration > 0;
        ani->ResetToBeginning();
        ani->Play();
    }
    if (gameObject()->activeInHierarchy()) StartCoroutine(Run());
}

engine::Routine FlameProjectile::Run() {
    if (duration > 0) {
        co_await engine::WaitForSeconds(duration);
    } else {
        // The body runs before the test, so at least one frame passes; without an animation the
        // flame completes after that frame.
        do {
            co_await engine::WaitForEndOfFrame();
        } while (ani && ani->isPlaying());
    }
    Complete();
}

void FlameProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
    if (HPObject* figure = other->gameObject()->GetComponent<HPObject>()) Hit(figure);
}

void FlameProjectile::Hit(HPObject* enemy) {
    // The multiplier is applied here once, so each later tick of the burn already carries it.
    const int burn = isCri ? HPObject::CriticalDamage(damage) : damage;
    const UnitScene* scene = UnitScene::Serving();
    if (path.empty() || !scene || !scene->HasFlames()) {
        enemy->Damage(burn, DamageType::FIRE, isCri);
        return;
    }
    // The figure travels as a Ref because it may be destroyed during the delay.
    StartCoroutine(Attach(engine::Ref<HPObject>(enemy), burn));
}

engine::Routine FlameProjectile::Attach(engine::Ref<HPObject> figure, int burn) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // A unit that died meanwhile is not set burning (its burn would end at once).
    if (!figure || !figure->alive) co_return;
    // Looked up again, since the scene seen by Hit may no longer be serving after the wait.
    UnitScene* scene = UnitScene::Serving();
    FlameDamageCharacter* flame = scene ? scene->TakeFlame(path) : nullptr;
    if (!flame) co_return;
    Character* unit = figure->GetComponent<Character>();
    // A figure without a Character passes null, and the burn then leaves its sorting order alone.
    flame->SetTargetSprite(unit ? unit->GetSprite() : nullptr);
    flame->SetData(figure.get(), burn);
}

ENGINE_COMPONENT_BASE(FlameProjectile, "FlameProjectile", "Projectile",
                      ENGINE_FIELD(FlameProjectile, path), ENGINE_FIELD(FlameProjectile, delay),
                      ENGINE_FIELD(FlameProjectile, ani), ENGINE_FIELD(FlameProjectile, duration));

}  // namespace vosk
