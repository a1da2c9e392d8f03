/*
 * Runs a turret from target list to strike. The trigger callbacks file and remove hostile figures
 * by side and ID, and filing one starts the Attack routine if none runs. Each round of the routine
 * picks the nearest target, turns the body, calls Fire for the muzzle effect, waits, and then
 * calls Hit on whichever target is nearest by then. `running_` links the two halves: it has to be
 * false whenever no routine runs, or new targets would not start one.
 */
#include "battle/Turret.h"

#include "battle/BattleManager.h"
#include "battle/Effect.h"
#include "battle/FieldObject.h"
#include "foundation/SoundManager.h"
#include "foundation/Targeting.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"
#include "units/Character.h"
#include "units/Projectile.h"

namespace vosk {

void Turret::Init() {
    // The old routine is stopped first, so that two never fire side by side.
    if (attackCoroutine) StopCoroutine(attackCoroutine);
    running_ = false;
    StartAttack();
}

void Turret::StartAttack() {
    if (!isActiveAndEnabled()) return;
    // Set before the start, so that a routine ending at once can clear the flag without it being
    // set again afterwards.
    running_ = true;
    attackCoroutine = StartCoroutine(Attack());
    // An empty handle means nothing was started; the next target may then try again.
    if (!attackCoroutine) running_ = false;
}

// The field object's own figure is asked first, then the nearest HPObject at or above the turret.
// NONE means neither was found.
HPObject::Side Turret::OwnSide() const {
    if (FieldObject* f = fieldObj.get())
        if (f->hpObj) return f->hpObj->side;
    if (const HPObject* hp = GetComponentInParent<HPObject>()) return hp->side;
    return HPObject::Side::NONE;
}

// Anything that is not on the zombie side counts as the player's camp, including a turret whose
// own side is NONE. For an OBSTACLE turret a ZOMBIE is hostile and a PLAYER is not; for a ZOMBIE
// turret both PLAYER and OBSTACLE are hostile. A figure of side NONE is never a target.
bool Turret::IsHostile(HPObject::Side side) const {
    if (side == HPObject::Side::NONE) return false;
    bool zombieCamp = OwnSide() == HPObject::Side::ZOMBIE;
    return zombieCamp ? side != HPObject::Side::ZOMBIE : side == HPObject::Side::ZOMBIE;
}

void Turret::AddAttackTarget(HPObject* enemy) {
    if (!enemy || !IsHostile(enemy->side)) return;
    // A figure already filed under this side and ID stays; emplace does not replace it.
    attackTargets[enemy->side].emplace(enemy->ID, enemy);
    if (!running_) StartAttack();
}

void Turret::RemoveAttackTarget(HPObject* enemy) {
    if (!enemy) return;
    auto side = attackTargets.find(enemy->side);
    if (side == attackTargets.end()) return;
    auto it = side->second.find(enemy->ID);
    // The pointer is compared too, so a figure leaving cannot remove another one filed under the
    // same ID.
    if (it != side->second.end() && it->second == enemy) side->second.erase(it);
}

// Removal leaves empty inner maps behind, so the outer map being non-empty says nothing; each side
// has to be looked at.
bool Turret::HasEnemy() const {
    for (const auto& [side, inner] : attackTargets)
        if (!inner.empty()) return true;
    return false;
}

// Attack reads these values afresh in each round, so a change takes effect without a restart. The
// delay, critical data, sound and projectile stay as they are.
void Turret::SetAttackData(int damage, float radius, float damageCool) {
    attackData.damage = damage;
    attackData.cool = damageCool;
    if (engine::CircleCollider2D* c = attackCollider.get()) c->radius = radius;
}

// Index 0 is also the answer for an empty list, so callers must check the list before using it. On
// equal distances the first wins: 5, 3, 3 gives index 1.
int Turret::GetClosestCharacter(const std::vector<Character*>& characters) const {
    int best = 0;
    float limit = 1000;
    engine::Vector3 at = transform().position();
    for (size_t i = 0; i < characters.size(); ++i) {
        if (!characters[i]) continue;
        float d = engine::Vector3::Distance(at, characters[i]->transform().position());
        if (d < limit) {
            limit = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

HPObject* Turret::Closest() const {
    return Targeting::GetClosestTransform(transform().position(), attackTargets);
}

void Turret::OnTriggerEnter2D(engine::Collider2D* other) {
    if (HPObject* hp = other ? other->GetComponent<HPObject>() : nullptr) AddAttackTarget(hp);
}

void Turret::OnTriggerExit2D(engine::Collider2D* other) {
    if (HPObject* hp = other ? other->GetComponent<HPObject>() : nullptr) RemoveAttackTarget(hp);
}

void Turret::OnDisable() {
    // Switching the object off ends the routine; the next target starts a new one.
    running_ = false;
    attackCoroutine = {};
}

engine::Routine Turret::Attack() {
    // A turret on a child of the body finds the body's field object there.
    if (!fieldObj) fieldObj = GetComponentInParent<FieldObject>();
    while (gameObject()->activeInHierarchy()) {
        if (!HasEnemy()) {
            // Each path through the loop has to wait somewhere; a `continue` without a wait would
            // spin forever inside one frame.
            co_await engine::WaitForSeconds(attackData.cool);
            continue;
        }
        HPObject* target = Closest();
        if (!target) {
            co_await engine::WaitForSeconds(attackData.cool);
            continue;
        }
        engine::Vector3 from = transform().position();
        engine::Vector3 to = target->transform().position();
        FaceDirection facing = Targeting::GetDirection(
            Targeting::GetAngle(engine::Vector2(from.x, from.y), engine::Vector2(to.x, to.y)));
        if (FieldObject* f = fieldObj.get()) f->SetDirection(facing);
        if (!attackData.sound.empty())
            SoundManager::Instance()->PlayEffect(gameObject(), attackData.sound, 1.0f, false);
        Fire(facing);
        // The strike falls after this delay. The earlier target pointer is not used past it, since
        // that figure may be gone, so the one hit can differ from the one aimed at.
        co_await engine::WaitForSeconds(attackData.attackDelay);
        // Every target may have left or died during the wait: then no damage this time.
        if (HPObject* now = Closest()) Hit(now);
        // A full round lasts the delay plus the cool-down: 0.3 and 1 second give a strike about
        // every 1.3 seconds.
        co_await engine::WaitForSeconds(attackData.cool);
    }
    running_ = false;
}

// The effect is only for show: without a template name, battle or pooled effect it is skipped, and
// the strike still follows.
void Turret::Fire(FaceDirection facing) {
    if (fireEffect.empty() || !BattleManager::HasInstance()) return;
    engine::GameObject* anchor = nullptr;
    switch (facing) {
        case FaceDirection::FORWARD:
            anchor = turretAttackData.forwardEffect.get();
            break;
        case FaceDirection::BACK:
            anchor = turretAttackData.backEffect.get();
            break;
        case FaceDirection::RIGHT:
            anchor = turretAttackData.rightEffect.get();
            break;
        case FaceDirection::LEFT:
            anchor = turretAttackData.leftEffect.get();
            break;
        default:
            break;
    }
    BattleManager* battle = BattleManager::Instance();
    engine::Transform* parent =
        battle->battleTransform ? &battle->battleTransform->transform() : nullptr;
    Effect* effect = battle->effectPooler.Get(fireEffect, parent);
    if (!effect) return;
    // A facing without an anchor shows the effect at the turret itself, unturned.
    engine::Vector3 at = anchor ? anchor->transform().position() : transform().position();
    engine::Ref<Effect> ref(effect);
    // The effect may outlast the battle manager, so the completion checks that both still exist
    // before using the pool.
    engine::Ref<BattleManager> owner(battle);
    effect->gameObject()->SetActive(true);
    effect->Init(at, at, [ref, owner] {
        if (!ref) return;
        ref->gameObject()->SetActive(false);
        if (owner) owner->effectPooler.Put(ref.get());
    });
    if (anchor && ref) ref->transform().SetLocalRotation(anchor->transform().localRotation());
}

// The critical roll is made once, before the choice of strike. A direct strike applies the rolled
// damage at once; a projectile is given the base damage together with the critical flag.
void Turret::Hit(HPObject* target) {
    HPObject::Hit hit = HPObject::RollCritical(attackData.damage, attackData.cri);
    engine::Vector3 from = transform().position();
    if (attackData.projectile.empty()) {
        target->Damage(hit.damage, hit.cri);
        if (hit.cri && GameManager::HasInstance())
            if (GameUIManager* hud = GameManager::Instance()->gameUIManager.get())
                if (Indicator* cri = hud->GetIndicator("cri"))
                    cri->SetTarget(target->GetClosestPostion(from), engine::Camera::main());
        return;
    }
    if (!BattleManager::HasInstance()) return;
    BattleManager* battle = BattleManager::Instance();
    engine::Transform* parent =
        battle->battleTransform ? &battle->battleTransform->transform() : nullptr;
    Projectile* shot = battle->projectilePooler.Get(attackData.projectile, parent);
    if (!shot) return;
    shot->transform().SetPosition(from);
    shot->Shoot(from, target->transform().position(), attackData.damage, hit.cri);
}

ENGINE_COMPONENT(Turret, "Turret", ENGINE_FIELD(Turret, attackData),
                 ENGINE_FIELD(Turret, fireEffect), ENGINE_FIELD(Turret, fieldObj),
                 ENGINE_FIELD(Turret, attackCollider));

}  // namespace vosk
