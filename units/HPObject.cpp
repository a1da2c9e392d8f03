/*
 * Keeps a figure's health and runs everything that follows from a change to it. Damage is the path
 * for hits: it lowers the health, calls Dead at zero, redraws the gauge and then copies the result
 * into the saved records through WriteBack. SetHP starts a life, ChargeFull also refills the
 * records and sets the unit up again. Listeners run in the middle of these methods and may destroy
 * the figure, so the code holds a Ref to itself and checks it before going on.
 */
#include "units/HPObject.h"

#include <algorithm>
#include <cmath>

#include "foundation/ObjectPooler.h"
#include "foundation/RandomPick.h"
#include "foundation/ShownScene.h"
#include "foundation/SoundManager.h"
#include "foundation/SpriteRendererShadow.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "units/Character.h"
#include "units/ExplosionObject.h"
#include "units/UnitRules.h"
#include "units/UnitScene.h"

namespace vosk {
namespace {

void PlaySound(engine::GameObject* figure, const std::string& name, float volume) {
    if (name.empty() || !SoundManager::HasInstance()) return;
    SoundManager::Instance()->PlayEffect(figure, name, volume, false);
}

/// floor(share x maximum), where a product that misses a whole number only by the rounding of
/// the share counts as that number: 13/22 of 22 stays 13.
int FloorShare(float share, int maximum) {
    // A float share times the maximum can land a hair below the whole number, and a plain floor
    // would then lose a point. The tolerance is relative for products above 1. Real fractions
    // still round down: 0.5 of 25 is 12.5 and gives 12.
    const double x = static_cast<double>(share) * maximum;
    const double whole = std::round(x);
    if (std::fabs(x - whole) <= 1e-5 * std::max(1.0, std::fabs(x))) return static_cast<int>(whole);
    return static_cast<int>(std::floor(x));
}

engine::Color CriColor() {
    return UnitRules::Current().CriColor();
}

}  // namespace

// --- The running scene's effects -----------------------------------------------------------------

bool HPObject::PlaySceneEffect(const std::string& name, engine::Vector3 position) {
    UnitScene* scene = UnitScene::Serving();
    return scene && scene->PlayEffect(name, position);
}

// --- The critical-hit rule -----------------------------------------------------------------------

int HPObject::CriticalDamage(int damage) {
    // Rounds down: a rate of 2.5 on 7 damage is 17.5 and gives 17.
    return static_cast<int>(std::floor(criDamageRate * static_cast<float>(damage)));
}

HPObject::Hit HPObject::RollCritical(int damage, int cri) {
    // The upper bound is exclusive, so a chance of 0 never succeeds and one of 100 always does.
    const int roll = RandomPick::RandomRange(0, 100);
    if (roll < cri) return {CriticalDamage(damage), true};
    return {damage, false};
}

// --- Hits and death
// --------------------------------------------------------------------------------

Character* HPObject::Unit() {
    // The search also covers parents, and a failed search is repeated on the next call because
    // null is not remembered.
    if (!character) character = GetComponentInParent<Character>();
    return character.get();
}

void HPObject::Damage(int damage, DamageType type, bool cri) {
    if (damage < 1 || invincible_ || !alive) return;
    // Watches whether the death listeners destroy this figure while Dead runs.
    engine::Ref<HPObject> self(this);
    PlaySound(gameObject(), damageSound, 1);

    currentHP -= damage;
    if (currentHP <= 0) {
        // Clamped before Dead, so death listeners read 0 and not a negative health.
        currentHP = 0;
        Dead(type);
        if (!self) return;
    }
    // After a lethal hit alive is already false, so this redraw empties the bar without showing a
    // hidden frame again.
    DrawGauge();

    Character* unit = Unit();
    if (!hitEffect.empty())
        if (UnitScene* scene = UnitScene::Serving()) {
            UnitScene::HitLook look;
            look.hasSprite = unit != nullptr;
            look.sprite = unit ? unit->GetSprite() : nullptr;
            look.color = cri ? CriColor() : engine::Color::white();
            scene->PlayEffect(hitEffect, transform().position(), &look);
        }
    // The maximum is tested because it is the divisor. A burn of 5 on a maximum of 50 passes 0.1.
    if (type == DamageType::FIRE && unit && defaultHP_ > 0)
        unit->SetBurnColor(static_cast<float>(damage) / static_cast<float>(defaultHP_));
    // Set only after the hit has landed, so the window shields from the next hit and not from this
    // one.
    if (damageInvincibleTime > 0) Invincible(damageInvincibleTime);
    // A lethal hit comes through here too and saves 0.
    WriteBack();
    if (updateDamageEvent)
        updateDamageEvent(
            defaultHP_ > 0 ? static_cast<float>(damage) / static_cast<float>(defaultHP_) : 0.f);
}

// Copies the health into the unit's record and, for an owned mechanic, into that record as well,
// each capped by its own maximum. With a stat maximum of 100, a buffed 250 is saved as 100 and a
// later 80 as 80. Without a stat maximum the current health serves as the cap, which leaves it
// unchanged.
void HPObject::WriteBack() {
    Character* unit = Unit();
    if (!unit) return;
    Character::Data* data = unit->GetData();
    // Buffed health is the figure's alone: the record keeps at most the stat maximum.
    const int statMax = data && data->statData.hp > 0 ? data->statData.hp : currentHP;
    if (data && data->currentData) data->currentData->currentHp = std::min(currentHP, statMax);
    if (ObstacleRecords::CurrentData* owned = unit->obstacleData) {
        const int max = owned->maxHp > 0 ? owned->maxHp : statMax;
        owned->currentHp = std::min(currentHP, max);
    }
}

namespace {
// Shared by all figures and only ever raised, so callers compare two readings to learn whether
// anyone died in between.
uint64_t figureDeaths = 0;
}  // namespace

uint64_t HPObject::Deaths() {
    return figureDeaths;
}

void HPObject::Dead(DamageType type) {
    Character* unit = Unit();
    if (!alive) return;
    // Turned off before the listeners run, so a Damage or Dead call made from one of them returns
    // early and the death is counted and announced once.
    alive = false;
    ++figureDeaths;
    engine::Ref<HPObject> self(this);
    PlaySound(gameObject(), deadSound, 0.5f);
    if (hideDeadGuage && hpFrame) hpFrame->SetActive(false);
    deadEvent.Invoke(type);
    if (!self) return;
    // The blast scales with the unit's attack, rounded down: a rate of 1.5 and an attack of 15
    // give 22. Without unit data there is no attack to scale, so no explosion starts.
    if (deadExplosion && unit && unit->GetData())
        deadExplosion->Explosion(static_cast<int>(std::floor(
            deadExplosionDamageRate * static_cast<float>(unit->GetData()->statData.atk))));
    if (bodyCollider) bodyCollider->SetEnabled(false);
    PlaySceneEffect(deadEffect, transform().position());
}

// --- Health --------------------------------------------------------------------------------------

void HPObject::SetHP(int maxHp, float hpPercent) {
    // The maximum must be in place first, because the other overload computes the health from it.
    defaultHP_ = maxHp;
    SetHP(hpPercent);
}

void HPObject::SetHP(float hpPercent) {
    // Set before DrawGauge, which shows the frame only for a living figure.
    alive = true;
    // Never below 0, whatever the share; a share that is not a number counts as none.
    const float share = std::isnan(hpPercent) ? 0.f : std::clamp(hpPercent, 0.f, 1.f);
    currentHP = FloorShare(share, defaultHP_);
    DrawGauge();
    // Puts away an explosion left from the previous life, and the body switched off by Dead can be
    // hit again.
    if (deadExplosion) deadExplosion->gameObject()->SetActive(false);
    if (bodyCollider) bodyCollider->SetEnabled(true);
}

float HPObject::GetHP() const {
    return defaultHP_ > 0 ? static_cast<float>(currentHP) / static_cast<float>(defaultHP_) : 0.f;
}

void HPObject::ChargeHP(int amount) {
    // Does not touch alive, so a dead figure is not revived by this.
    currentHP = std::min(currentHP + amount, defaultHP_);
    DrawGauge();
}

void HPObject::ChargeFull() {
    Character* unit = Unit();
    // Read before Init, which can bring the unit back and so hide that it had died.
    const bool wasDead = !alive;
    currentHP = defaultHP_;
    if (unit) {
        Character::Data* data = unit->GetData();
        // The record gets the stat maximum, which can be lower than the figure's buffed maximum.
        if (data && data->currentData) data->currentData->currentHp = data->statData.hp;
        // The kit repairs the owned mechanic too, not only the figure.
        if (ObstacleRecords::CurrentData* owned = unit->obstacleData)
            owned->currentHp = owned->maxHp > 0 ? owned->maxHp : (data ? data->statData.hp : 0);
    }

    PlaySceneEffect("repair", transform().position() + engine::Vector3{0, 0.3f, 0});

    if (unit) {
        // Setting the unit up again may destroy this figure, so the steps after Init run only if
        // it still exists.
        engine::Ref<HPObject> self(this);
        unit->Init();
        if (!self) return;
        // The unit's death emptied its dead listeners; the one brought back is heard again.
        if (wasDead) unit->RestoreDeadListeners();
    }
    Invincible(3);
    PlaySound(gameObject(), "character_heal", 1);
}

// --- Invincibility -------------------------------------------------------------------------------

void HPObject::Invincible(float time) {
    // The newest call wins even when it is shorter: 1 s requested during a 3 s window ends the
    // protection 1 s from now. On an inactive object no new window starts.
    if (invincibleCoroutine) StopCoroutine(invincibleCoroutine);
    if (gameObject()->activeInHierarchy())
        invincibleCoroutine = StartCoroutine(InvincibleWindow(time));
}

engine::Routine HPObject::InvincibleWindow(float time) {
    invincible_ = true;
    co_await engine::WaitForSeconds(time);
    invincible_ = false;
    invincibleCoroutine = {};
}

// A stopped window never reaches its own last lines, so the flag is cleared here; otherwise a
// figure switched off during the window would stay invincible when it is used again.
void HPObject::OnDisable() {
    if (!invincibleCoroutine) return;
    StopCoroutine(invincibleCoroutine);
    invincible_ = false;
}

// --- Listeners -----------------------------------------------------------------------------------

void HPObject::SetDeadEvent(const void* key, std::function<void(DamageType)> listener) {
    deadEvent.AddListener(std::move(listener), key);
}

void HPObject::RemoveDeadEvent(const void* key) {
    deadEvent.RemoveListener(key);
}

void HPObject::SetDamageEvent(const void* key, std::function<void(float)> listener) {
    damageEvent.AddListener(std::move(listener), key);
}

// There is one slot, so a new callback replaces the last, unlike the keyed listeners above.
void HPObject::SetUpdateEvent(std::function<void(float)> callback) {
    updateDamageEvent = std::move(callback);
}

// --- Gauge and body ------------------------------------------------------------------------------

void HPObject::Awake() {
    if (hpGauge) hpGauge->transform().SetLocalPosition({-0.1f, 0, 0});
}

// Redraws after each health change made by the methods here. Only x shrinks: at half health the
// default 0.2 becomes 0.1. The listeners are told the fraction even when the figure has no gauge.
void HPObject::DrawGauge() {
    if (hpFrame && alive) hpFrame->SetActive(true);
    const float f = GetHP();
    if (hpGauge)
        hpGauge->transform().SetLocalScale(
            {f * hpDefaultScale.x, hpDefaultScale.y, hpDefaultScale.z});
    damageEvent.Invoke(f);
}

void HPObject::SetEnableCollider(bool enable) {
    if (bodyCollider) bodyCollider->SetEnabled(enable);
    if (hpFrame) hpFrame->SetActive(enable);
    Character* unit = Unit();
    if (!unit || !unit->isNightMode) return;
    // Adds the shadow only where none exists, so repeated calls do not stack components.
    auto shadow = [](engine::GameObject* go) {
        if (go && !go->GetComponent<SpriteRendererShadow>())
            go->AddComponent<SpriteRendererShadow>();
    };
    shadow(hpFrame.get());
    if (hpGauge) shadow(hpGauge->gameObject());
}

void HPObject::SetBodyCollider(engine::BoxCollider2D* collider) {
    bodyCollider = collider;
}

// Measures against the collider's bounds, so range checks can use the edge of a large figure
// instead of its centre.
engine::Vector3 HPObject::GetClosestPostion(engine::Vector3 from) const {
    const engine::BoxCollider2D* body = bodyCollider.get();
    if (!body) return transform().position();
    engine::Vector3 p = body->bounds().ClosestPoint(from);
    return p;
}

engine::Vector3 HPObject::GetCenterPosition() const {
    const engine::BoxCollider2D* body = bodyCollider.get();
    return body ? body->bounds().center : transform().position();
}

// The maximum is registered through its accessors because the field is private; loading it leaves
// currentHP as it is.
ENGINE_COMPONENT(HPObject, "HPObject", ENGINE_FIELD(HPObject, side), ENGINE_FIELD(HPObject, ID),
                 ENGINE_PROPERTY(HPObject, "defaultHP", defaultHP, SetDefaultHP),
                 ENGINE_FIELD(HPObject, currentHP), ENGINE_FIELD(HPObject, hpGauge),
                 ENGINE_FIELD(HPObject, hideDeadGuage), ENGINE_FIELD(HPObject, hpFrame),
                 ENGINE_FIELD(HPObject, hpDefaultScale),
                 ENGINE_FIELD(HPObject, damageInvincibleTime), ENGINE_FIELD(HPObject, hitEffect),
                 ENGINE_FIELD(HPObject, deadEffect), ENGINE_FIELD(HPObject, damageSound),
                 ENGINE_FIELD(HPObject, deadSound), ENGINE_FIELD(HPObject, deadExplosionDamageRate),
                 ENGINE_FIELD(HPObject, bodyCollider), ENGINE_FIELD(HPObject, deadExplosion));

}  // namespace vosk
