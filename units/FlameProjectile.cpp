#include "units/FlameProjectile.h"

#include "battle/BattleManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "units/Character.h"
#include "units/FlameDamageCharacter.h"
#include "units/HPObject.h"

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
    const int burn = isCri ? HPObject::CriticalDamage(damage) : damage;
    const bool hasPool = BattleManager::HasInstance() || ExploreManager::HasInstance();
    if (path.empty() || !hasPool) {
        enemy->Damage(burn, DamageType::FIRE, isCri);
        return;
    }
    StartCoroutine(Attach(engine::Ref<HPObject>(enemy), burn));
}

engine::Routine FlameProjectile::Attach(engine::Ref<HPObject> figure, int burn) {
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // A unit that died meanwhile is not set burning (its burn would end at once).
    if (!figure || !figure->alive) co_return;
    FlameDamageCharacter* flame = nullptr;
    if (BattleManager::HasInstance()) {
        BattleManager* bm = BattleManager::Instance();
        flame = bm->flamePooler.Get(
            path, bm->battleTransform ? &bm->battleTransform->transform() : nullptr);
    } else if (ExploreManager::HasInstance()) {
        ExploreManager* em = ExploreManager::Instance();
        flame = em->flamePooler.Get(
            path, em->battleTransform ? &em->battleTransform->transform() : nullptr);
    }
    if (!flame) co_return;
    Character* unit = figure->GetComponent<Character>();
    flame->SetTargetSprite(unit ? unit->GetSprite() : nullptr);
    flame->SetData(figure.get(), burn);
}

ENGINE_COMPONENT_BASE(FlameProjectile, "FlameProjectile", "Projectile",
                      ENGINE_FIELD(FlameProjectile, path), ENGINE_FIELD(FlameProjectile, delay),
                      ENGINE_FIELD(FlameProjectile, ani), ENGINE_FIELD(FlameProjectile, duration));

}  // namespace vosk
