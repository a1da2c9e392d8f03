// The unit: set-up by the spawner, the reset and the entry, states and facing, the death and its
// end, night mode, weapons and kits, the explore culling, and the template form of its
// animation sets. The stat records are in Character.cpp.
#include <algorithm>

#include "foundation/ObjectPooler.h"
#include "foundation/ShownScene.h"
#include "foundation/SpriteDepth.h"
#include "foundation/SpriteRendererShadow.h"
#include "foundation/Targeting.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "units/Character.h"
#include "units/CharacterMove.h"
#include "units/CharacterPatrol.h"
#include "units/DotDamageCharacter.h"
#include "units/DragItemTarget.h"
#include "units/HPObject.h"
#include "units/UnitRules.h"
#include "units/UnitScene.h"
#include "units/Weapon.h"

namespace vosk {
namespace {

using State = Character::State;

bool TutorialRuns() {
    return UnitRules::Current().IsTutorial();
}

bool IsCheatOn(Cheat::Type type) {
    return UnitRules::Current().IsCheat(type);
}

/// Removes a sprite's explore shadow: the dark copy and its mask settings.
void RemoveShadow(SpriteRendererShadow* shadow) {
    if (engine::SpriteRenderer* copy = shadow->shadowSprite.get())
        engine::Destroy(copy->gameObject());
    if (engine::SpriteRenderer* target = shadow->targetSprite.get())
        target->SetMaskInteraction(engine::SpriteMaskInteraction::None);
    engine::Destroy(shadow);
}

}  // namespace

// --- Animation sets ------------------------------------------------------------------------------

const CharacterSprite* Character::DirectionSprite::For(FaceDirection facing) const {
    // Returns the address of a member, not a copy: ApplySprite compares these addresses to tell
    // whether the same animation is asked for again. A value without a side gives nullptr, which
    // ApplySprite ignores.
    switch (facing) {
        case FaceDirection::FORWARD:
            return &forward;
        case FaceDirection::BACK:
            return &back;
        case FaceDirection::RIGHT:
            return &right;
        case FaceDirection::LEFT:
            return &left;
        default:
            return nullptr;
    }
}

// --- Parts and identity --------------------------------------------------------------------------

void Character::FindParts() {
    // Only empty references are looked up, so parts already set by the template stay. The set-up
    // calls below begin with this, which lets them work before the first reset.
    if (!hpObject) hpObject = GetComponent<HPObject>();
    if (!move) move = GetComponent<CharacterMove>();
    if (!currentWeapon) currentWeapon = GetComponentInChildren<Weapon>(true);
    if (!patrol) patrol = GetComponentInChildren<CharacterPatrol>(true);
}

HPObject* Character::GetHPObj() const {
    // Falls back to a lookup without storing it, so side and ID can be read before FindParts has
    // run.
    return hpObject ? hpObject.get() : GetComponent<HPObject>();
}

HPObject::Side Character::side() const {
    const HPObject* hp = GetHPObj();
    return hp ? hp->side : HPObject::Side::NONE;
}

void Character::SetSide(HPObject::Side s) {
    if (HPObject* hp = GetHPObj()) hp->side = s;
}

const std::string& Character::ID() const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    const HPObject* hp = GetHPObj();
    return hp ? hp->ID : none;
}

void Character::SetID(std::string id) {
    if (HPObject* hp = GetHPObj()) hp->ID = std::move(id);
}

// --- Set-up by the spawner -----------------------------------------------------------------------

bool Character::SetHealthFromRecord(bool entry) {
    // True only when the saved hit points were applied. InitCharacter relies on this: a unit saved
    // at 0 is put down, while one given tutorial, cheat or plain full health is not.
    HPObject* hp = hpObject.get();
    if (!hp || !data) return false;
    const int statHp = data->statData.hp;
    if (!data->currentData) {
        hp->SetHP(statHp, 1);
        return false;
    }
    const bool playerBody = gameObject()->layer() == engine::LayerMask::NameToLayer("PlayerBody");
    // Tested before the cheat, so in the explore tutorial a player's unit has 20 times its hit
    // points whether or not the cheat is on.
    if (playerBody && TutorialRuns() && ShownScene::Get() == SceneId::EXPLORE) {
        hp->SetHP(statHp * 20, 1);
        return false;
    }
    if (playerBody && IsCheatOn(Cheat::Type::HP_BUFF)) {
        // With 100 hit points in the record this gives 2000 when the spawner sets the data and
        // 5000 at the entry.
        hp->SetHP(statHp * (entry ? 50 : 20), 1);
        return false;
    }
    // The casts keep the fraction that whole-number division would lose: 30 of 120 gives 0.25, not
    // 0. A record with 0 hit points gives a share of 0 instead of dividing by zero.
    const float share =
        statHp > 0 ? static_cast<float>(data->currentData->currentHp) / static_cast<float>(statHp)
                   : 0.f;
    hp->SetHP(statHp, share);
    return true;
}

void Character::SetCharacterData(const Data& record) {
    FindParts();
    // Stored before the health is set, because SetHealthFromRecord reads `data`, not the argument.
    data = record;
    SetHealthFromRecord(false);
    if (move) move->SetStat(data->modelData);
    if (patrol) patrol->SetStat(data->modelData);
    if (currentWeapon) currentWeapon->SetAttackData(*data);
    if (dotDamage) dotDamage->damage = data->modelData.damage;
}

void Character::SetLayer(bool player) {
    FindParts();
    // The body gets its own layer, apart from the one shared by the recognition area and the
    // weapons. SetHealthFromRecord tests the body's layer, so the player-only health cases apply
    // in SetCharacterData only if this has run before it.
    gameObject()->SetLayer(engine::LayerMask::NameToLayer(player ? "PlayerBody" : "EnemyBody"));
    const int sub = engine::LayerMask::NameToLayer(player ? "Player" : "Enemy");
    if (patrol) patrol->gameObject()->SetLayer(sub);
    if (currentWeapon) currentWeapon->gameObject()->SetLayer(sub);
    for (const engine::Ref<Weapon>& w : weaponList)
        if (w) w->gameObject()->SetLayer(sub);
    SetSide(player ? HPObject::Side::PLAYER : HPObject::Side::ZOMBIE);
    direction = player ? FaceDirection::RIGHT : FaceDirection::LEFT;
    ApplySprite(player ? &idleSprite.right : &idleSprite.left);
}

void Character::SetDeadEvent(std::function<void(Character*)> listener) {
    deadEvent.AddListener(std::move(listener));
}

void Character::SetDeadCompleteEvent(std::function<void(Character*)> listener) {
    deadCompleteEvent.AddListener(std::move(listener));
}

void Character::RemoveDeadEvents() {
    deadEvent.RemoveAllListeners();
    deadCompleteEvent.RemoveAllListeners();
    // Clears the last death's listeners too, so that RestoreDeadListeners has nothing to bring
    // back.
    spentDeadEvent_.RemoveAllListeners();
}

void Character::RestoreDeadListeners() {
    // Dead() parks the listeners it has called in `spentDeadEvent_`; this moves them back behind
    // those registered since, for a unit that is to report its next death to the same listeners.
    deadEvent.Append(std::move(spentDeadEvent_));
}

void Character::SetPatrolTarget(engine::Collider2D* target) {
    FindParts();
    if (patrol) patrol->SetPatrolTarget(target);
}

void Character::SetPatrolTransform(engine::Transform* target) {
    FindParts();
    if (patrol) patrol->SetPatrolTransform(target);
}

void Character::SetPatrolArea(engine::Rect area) {
    FindParts();
    if (patrol) patrol->SetPatrolArea(area);
}

void Character::SetPatrolY(float y) {
    FindParts();
    if (patrol) patrol->SetPatrolY(y);
}

void Character::SetExploreLeader(float speed) {
    FindParts();
    if (move) move->SetExplore(speed, true);
    if (patrol) {
        patrol->SetExploreLeader();
        // The leader's patrol object is switched off altogether, after its settings are made; the
        // crew keep theirs.
        patrol->gameObject()->SetActive(false);
    }
    if (currentWeapon) currentWeapon->SetExplore();
}

void Character::SetExploreCrew(float speed) {
    FindParts();
    if (patrol) patrol->SetExploreCrew();
    if (move) move->SetExplore(speed, false);
    if (currentWeapon) currentWeapon->SetExplore();
    // The crew count as alive at once, without passing through InitCharacter; otherwise SetState
    // would ignore their walking and idling.
    alive = true;
}

void Character::ExploreWaitCharacter() {
    // Runs first because a direct entry sets `alive` and switches the parts on. The lines after it
    // take that back and leave a unit whose SetState and Dead() calls do nothing.
    Init();
    if (patrol) patrol->SetExploreWait();
    if (hpObject) hpObject->SetEnabled(false);
    alive = false;
    if (currentWeapon) currentWeapon->gameObject()->SetActive(false);
}

// --- The reset and the entry ---------------------------------------------------------------------

void Character::OnEnable() {
    // The death events hand their storage round (see Dead): room made here, on the unit's first
    // switching on, serves every later life.
    deadEvent.Reserve(2);
    spentDeadEvent_.Reserve(2);
    deadCompleteEvent.Reserve(2);
    Init();
}

// Resets the unit, then chooses its entry: straight in, through the entry animation, or waiting in
// the initial idle pose for InitTrigger. While it waits it is not alive, and its movement and
// colliders stay off.
void Character::Init() {
    unsigned reset = 0;
    // False means that switching the object on has already run a whole Init from OnEnable, so
    // there is nothing left to do.
    if (!ResetUnit(reset)) return;
    if (initTriggerObj) initTriggerObj->SetActive(true);

    if (!initAnimation)
        InitCharacter();
    else if (!initTriggerObj)
        StartCoroutine(InitAnimation(reset));
    else
        ApplySprite(direction == FaceDirection::LEFT ? &initIdleSprite.left
                                                     : &initIdleSprite.right);
}

bool Character::ResetUnit(unsigned& reset) {
    // Each reset takes a new number. The entry routines remember the number they started with and
    // give up when it has changed, so a routine left from an earlier use cannot enter the unit.
    reset = ++entryGeneration_;
    FindParts();
    // A death wait left from the last life would otherwise switch the reused unit off when its
    // time is up.
    if (deadCoroutine) StopCoroutine(deadCoroutine);
    if (!anim && sprite) {
        engine::GameObject* body = sprite->gameObject();
        anim = body->GetComponent<UI2DSpriteAnimation>();
        if (!anim) anim = body->AddComponent<UI2DSpriteAnimation>();
        anim->framerate = 8;
    }
    if (sprite) sprite->SetColor(engine::Color::white());
    // The tint starts over with the colour, so a reused unit does not carry its old burn.
    currentBurnRate = 0;
    if (HPObject* hp = hpObject.get()) {
        // The link by which a death found by the health component reaches Dead() with its damage
        // type.
        hp->SetDeadEvent(this, [this](DamageType type) { Dead(type); });
        if (!data) hp->SetHP(1);
        hp->SetEnableCollider(false);
    }
    // Weapon, recognition and movement go off before the object is switched on, and stay off until
    // InitCharacter starts them.
    if (currentWeapon) currentWeapon->gameObject()->SetActive(false);
    if (patrol) patrol->SetEnableCollider(false);
    if (move) move->SetEnabled(false);

    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
        // Switching the unit on ran its enable hook, and with it this whole reset: once is
        // enough, or a pooled unit would enter twice.
        if (entryGeneration_ != reset) return false;
    }
    alive = false;
    if (patrol) patrol->SetEnableCollider(false);
    if (currentWeapon) currentWeapon->Active(false);
    return true;
}

void Character::InitCharacter() {
    // Set first: SetState and Dead() below both return at once for a unit that is not alive.
    alive = true;
    bool fromRecord = false;
    HPObject* hp = hpObject.get();
    if (hp) {
        if (data && data->currentData)
            fromRecord = SetHealthFromRecord(true);
        else
            hp->SetHP(1);
        hp->SetEnableCollider(true);
    }
    if (move) {
        move->SetEnabled(true);
        move->Resume();
    }
    if (patrol) {
        // Init() comes before the area is switched on, and patrolling starts last, once the area
        // is set up.
        patrol->Init();
        patrol->SetEnableCollider(true);
        patrol->StartPatrol();
    }
    lastFrom = engine::Vector3::zero();
    // SetState below works out the facing from these two points. In town the zombie side gets a
    // heading of -1 on x and the others +1; elsewhere `lastTarget` keeps its earlier value.
    if (ShownScene::Get() == SceneId::TOWN && hp)
        lastTarget = hp->side == HPObject::Side::ZOMBIE ? engine::Vector3{-1, 0, 0}
                                                        : engine::Vector3{1, 0, 0};
    if (Weapon* w = currentWeapon.get()) {
        w->Active(true);
        // Cleared by hand, so that a strike cut short in an earlier life does not count as still
        // running.
        w->isAttacking = false;
        w->Init();
        w->SetCurrentWeapon();
    }
    SetState(State::IDLE);
    // A survivor saved at 0 hit points is down: it does not stand on the map alive at 0.
    if (fromRecord && hp && hp->currentHP <= 0) hp->Dead(DamageType::NORMAL);
}

// `entry` is the reset's number, compared again after the wait. A facing other than RIGHT uses the
// left animation.
engine::Routine Character::InitAnimation(unsigned entry) {
    const CharacterSprite* cs =
        direction == FaceDirection::RIGHT ? &initSprite.right : &initSprite.left;
    ApplySprite(cs);
    // Without frames ApplySprite leaves the previous animation running, and the wait would be for
    // that one.
    if (!cs->frames.empty()) co_await CompleteAnimation();
    if (entry != entryGeneration_) co_return;  // reset meanwhile: that reset enters
    if (!initEffect.empty()) HPObject::PlaySceneEffect(initEffect, transform().position());
    InitCharacter();
}

void Character::InitTrigger(float delay) {
    if (initTriggerObj) initTriggerObj->SetActive(false);
    // On a switched-off unit no routine is started; its next OnEnable runs Init, which shows the
    // trigger object again.
    if (gameObject()->activeInHierarchy()) StartCoroutine(InitDelay(delay));
}

engine::Routine Character::InitDelay(float delay) {
    // Taken before the wait, so a reset during the delay makes the number stale and the entry is
    // dropped. The same number goes on to InitAnimation.
    const unsigned entry = entryGeneration_;
    co_await engine::WaitForSeconds(delay);
    if (entry == entryGeneration_ && gameObject()->activeInHierarchy())
        StartCoroutine(InitAnimation(entry));
}

engine::Routine Character::CompleteAnimation() {
    // A looping animation never ends: when the awaited one did not replace it (no frames for
    // that facing), waiting on it would hold the caller, an attack among them, for good.
    while (anim && anim->isPlaying() && !anim->loop) co_await engine::WaitForEndOfFrame();
    // Waited for even when nothing is playing, so the caller resumes in a later frame in either
    // case.
    co_await engine::NextFrame();
}

void Character::GameStart() {
    Init();
    // With an entry animation Init leaves the colliders off until it ends; this switches them and
    // the weapon on right away.
    SetEnableCollider(true);
}

void Character::BattleMode(bool battle) {
    FindParts();
    if (hpObject) hpObject->SetEnableCollider(battle);
    if (currentWeapon) currentWeapon->gameObject()->SetActive(battle);
    if (patrol) patrol->BattleMode(battle);
}

void Character::SetEnableCollider(bool enable) {
    FindParts();
    if (hpObject) hpObject->SetEnableCollider(enable);
    if (patrol) patrol->SetEnableCollider(enable);
    if (currentWeapon) currentWeapon->Active(enable);
}

void Character::Invincible() {
    if (HPObject* hp = GetHPObj()) hp->Invincible(5);
}

// --- States and facing ---------------------------------------------------------------------------

bool Character::WeaponAnimates() const {
    // While this holds, SetState and ApplySprite turn down idling and walking, so that the
    // weapon's attack animation is not cut off by a step.
    const Weapon* w = currentWeapon.get();
    return w && w->attackAnimation;
}

// Records the state, works out the facing from the last heading and shows the matching animation.
// Without new positions the unit keeps its earlier heading, so a unit that stops walking goes on
// looking the same way.
void Character::SetState(State s) {
    if (!alive) return;
    if ((s == State::IDLE || s == State::MOVING) && WeaponAnimates()) return;
    state_ = s;
    const DirectionSprite* set = &idleSprite;
    switch (s) {
        case State::MOVING:
            set = &movingSprite;
            break;
        case State::ATTACK:
            set = &attackSprite;
            break;
        case State::DIE:
            set = &dieSprite;
            break;
        case State::BURN:
            set = &burnSprite;
            break;
        // States without a set of their own show the idle one.
        default:
            break;
    }
    const float angle = Targeting::GetAngle(engine::Vector2(lastFrom), engine::Vector2(lastTarget));
    direction = set->side ? Targeting::GetDirectionSide(angle) : Targeting::GetDirection(angle);
    ApplySprite(set->For(direction));
}

void Character::SetState(State s, engine::Vector3 from, engine::Vector3 target) {
    // Tested here as well as in the shorter form, before the heading is stored: a step turned down
    // during an attack must not change the direction in which the next attack or death is shown.
    if ((s == State::IDLE || s == State::MOVING) && WeaponAnimates()) return;
    lastFrom = from;
    lastTarget = target;
    SetState(s);
}

void Character::ApplySprite(const CharacterSprite* cs) {
    if (!cs) return;
    // Walking and idling keep playing; an attack restarts on every request.
    if (cs == preCharacterSprite_ && preSpriteGeneration_ == spriteGeneration_ &&
        state_ != State::ATTACK)
        return;
    // SetLayer and Init call this directly, past the test in SetState, so it is repeated here.
    if (WeaponAnimates() && (state_ == State::IDLE || state_ == State::MOVING)) return;
    // Recorded even when there are no frames: after walk, an empty idle and walk again, the second
    // walk counts as a new request and starts over.
    preCharacterSprite_ = cs;
    // The address alone is not enough: ChangeSprite writes a new set into the same slot, so the
    // address stays equal while the frames differ. The generation tells the two apart.
    preSpriteGeneration_ = spriteGeneration_;
    if (cs->frames.empty()) return;
    if (sprite) sprite->SetFlipX(cs->flipX);
    if (UI2DSpriteAnimation* a = anim.get()) {
        a->framerate = cs->frame;
        a->frames = cs->frames;
        a->loop = cs->loop;
        // Back to the start, because the index reached in the previous series may lie past the end
        // of this one.
        a->frameIndex = 0;
        a->Play();
    }
}

// Swaps one state's set and hands back the old one, so the caller can restore it later. A state
// without a slot here, BURN among them, gives nullopt and changes nothing.
std::optional<Character::DirectionSprite> Character::ChangeSprite(State s,
                                                                  const DirectionSprite& set) {
    DirectionSprite* slot = nullptr;
    switch (s) {
        case State::IDLE:
            slot = &idleSprite;
            break;
        case State::MOVING:
            slot = &movingSprite;
            break;
        case State::ATTACK:
            slot = &attackSprite;
            break;
        case State::DIE:
            slot = &dieSprite;
            break;
        default:
            return std::nullopt;
    }
    DirectionSprite replaced = std::exchange(*slot, set);
    // The picture on screen stays until the next request; the new number makes ApplySprite accept
    // that request even for the animation already playing.
    ++spriteGeneration_;
    return replaced;
}

void Character::SetAttackSprite(const DirectionSprite& set) {
    attackSprite = set;
    ++spriteGeneration_;
}

void Character::SetBurnColor(float burn) {
    if (!hasBurnSprite) return;
    // Burns add up until the next reset: two calls with 0.3 tint the sprite 0.6 of the way from
    // white to `burnColor`.
    currentBurnRate += burn;
    if (sprite)
        sprite->SetColor(engine::Color::Lerp(engine::Color::white(), burnColor, currentBurnRate));
}

void Character::SetDepth(int order) {
    if (!spriteDepth && sprite) spriteDepth = sprite->GetComponent<SpriteDepth>();
    // A positive order is fixed by hand, with the depth component off so that the two do not
    // compete. An order of 0 or less hands the sorting back to that component.
    if (order > 0) {
        if (spriteDepth) spriteDepth->SetEnabled(false);
        if (sprite) sprite->SetSortingOrder(order);
    } else if (spriteDepth) {
        spriteDepth->SetEnabled(true);
    }
}

void Character::ShowHP(bool show) {
    if (hpGaugeObj) hpGaugeObj->SetActive(show);
}

// --- The death
// -------------------------------------------------------------------------------------

void Character::Dead(DamageType type) {
    // A second death, for instance from two hits in one frame, ends here, so drops and listeners
    // come once per life.
    if (!alive) return;
    // Must come before `alive` is cleared, since SetState ignores a unit that is not alive.
    SetState(type == DamageType::FIRE && hasBurnSprite ? State::BURN : State::DIE);
    alive = false;
    // A burnt unit shows the BURN animation but is filed as DIE, so code that reads the state sees
    // one value for either death.
    state_ = State::DIE;
    if (move) move->Stop();
    // With a duration of 0 or less no wait is started, and DeadComplete is not reached from here.
    if (deadCompleteDuration > 0) deadCoroutine = StartCoroutine(DeadWait());

    if (!dropItems.empty()) {
        UnitScene* scene = UnitScene::Serving();
        for (const std::string& name : dropItems) {
            if (!UnitRules::Current().IsCoinDrop()) continue;
            if (scene) scene->DropItem(name, transform().position());
        }
    }
    if (patrol) patrol->Dead();
    if (currentWeapon) currentWeapon->Dead();
    // Emptied so that a pooled unit does not drop the same items again in its next life.
    dropItems.clear();

    // Emptied before the call, so a listener may register for the unit's next use.
    engine::Ref<Character> self(this);
    CharacterDeadCompleteEvent announced = std::move(deadEvent);
    deadEvent = {};
    announced.Invoke(this);
    // A listener may have destroyed the unit; `self` is then empty and no member may be touched.
    if (!self) return;
    // The last death's listeners go; their storage takes the next ones (a pooled unit's next
    // life then registers without allocating).
    CharacterDeadCompleteEvent last = std::move(spentDeadEvent_);
    spentDeadEvent_ = std::move(announced);
    last.RemoveAllListeners();
    // Only when no listener was registered during the call, since the assignment would throw that
    // listener away. `last` is empty by now and brings nothing but its storage.
    if (deadEvent.listenerCount() == 0) deadEvent = std::move(last);
}

engine::Routine Character::DeadWait() {
    co_await engine::WaitForSeconds(deadCompleteDuration);
    // Cleared before DeadComplete, whose listeners may reuse the unit at once: ResetUnit would
    // otherwise stop the routine that is still running here.
    deadCoroutine = {};
    DeadComplete();
}

void Character::DeadComplete() {
    engine::Ref<Character> self(this);
    // Switched off before the listeners run, so one that returns the unit to a pool or starts it
    // again finds it inactive, and its own switching is not undone afterwards.
    gameObject()->SetActive(false);
    if (!revivalPrefabPath.empty()) {
        const engine::Vector3 at = transform().position();
        // The successor appears where this unit fell and gets its facing. It is a separate spawn;
        // this unit still reports its end below.
        if (UnitScene* scene = UnitScene::Serving())
            scene->SpawnZombie(revivalPrefabPath, at, direction);
    }
    if (!self) return;
    CharacterDeadCompleteEvent announced = std::move(deadCompleteEvent);
    deadCompleteEvent = {};
    announced.Invoke(this);
    if (!self) return;
    // Unlike those of `deadEvent`, these listeners are not parked for a later restore: they are
    // dropped, and only the emptied storage goes back.
    announced.RemoveAllListeners();
    if (deadCompleteEvent.listenerCount() == 0) deadCompleteEvent = std::move(announced);
}

// Takes the unit out of play without a death: no animation, no drops and no listeners called. The
// parked listeners go as well, so RestoreDeadListeners cannot bring them back.
void Character::DeActive() {
    FindParts();
    alive = false;
    state_ = State::DIE;
    if (move) move->Stop();
    if (patrol) patrol->Dead();
    if (currentWeapon) currentWeapon->Active(false);
    dropItems.clear();
    spentDeadEvent_.RemoveAllListeners();
}

// --- Explore night -------------------------------------------------------------------------------

void Character::SetNightMode(bool nightMode, engine::GameObject* light) {
    if (isDebug)
        engine::Debug::Log("Character.SetNightMode " + gameObject()->name() + " " +
                           (nightMode ? "on" : "off") + (light ? " with a light" : ""));
    // A call that repeats the current mode ends here, so a light passed with it is not attached.
    if (nightMode == isNightMode) return;
    isNightMode = nightMode;
    std::vector<engine::SpriteRenderer*> renderers;
    GetComponentsInChildren(renderers, false);
    for (engine::SpriteRenderer* r : renderers) {
        // Renderers that are off, and objects named "shadow", get no dark copy.
        if (!r->enabled() || r->gameObject()->name() == "shadow") continue;
        auto* shadow = r->GetComponent<SpriteRendererShadow>();
        if (nightMode && !shadow)
            r->gameObject()->AddComponent<SpriteRendererShadow>();
        else if (!nightMode && shadow)
            RemoveShadow(shadow);
    }
    if (light) {
        light->transform().SetParent(&transform(), false);
        // Centres the light on the unit, whatever offset it had. `lightObj` is what LightInit and
        // LightDarkness scale from then on.
        light->transform().SetLocalPosition(engine::Vector3::zero());
        lightObj = light;
    }
}

void Character::LightInit() {
    FindParts();
    // Shrunk to nothing first, so that the tween started by LightDarkness grows the light from
    // zero to its full size.
    if (lightObj) lightObj->transform().SetLocalScale(engine::Vector3::zero());
    LightDarkness(false);
    if (!data) return;
    const Character::ModelData& m = data->modelData;
    // Only a weapon that reaches beyond the light is cut back: with a night range of 10, an attack
    // range of 12 becomes 6.5, while 8 stays 8. The recognition radius becomes 6.5 in either case.
    if (m.attackRange > m.nightRange && currentWeapon)
        currentWeapon->SetAttackRange(m.nightRange * 0.65f);
    if (patrol) patrol->SetRange(m.nightRange * 0.65f);
}

void Character::LightDarkness(bool dark) {
    if (!lightObj || !data) return;
    // A night range of 10 gives a scale of 10 normally and 15 in the dark.
    const float r = data->modelData.nightRange * (dark ? 1.5f : 1.f);
    engine::Tweens::Scale(lightObj->transform(), engine::Vector3{r, r, 1}, lightInitDuration);
}

void Character::Update() {
    ExploreCulling();
}

void Character::ExploreCulling() {
    if (ShownScene::Get() != SceneId::EXPLORE || side() == HPObject::Side::PLAYER) return;
    const engine::Camera* cam = engine::Camera::main();
    const UnitScene* scene = UnitScene::Serving();
    const std::optional<float> reach = scene ? scene->CullDistance() : std::nullopt;
    // Without a camera or a culling distance the parts stay as they are, neither switched on nor
    // off.
    if (!cam || !reach) return;
    // Measured in the plane, so the camera's distance along z does not count.
    const float d = engine::Vector2::Distance(engine::Vector2(cam->transform().position()),
                                              engine::Vector2(transform().position()));
    const bool show = d < *reach;
    // Only the recognition and weapon objects are switched. The unit's own object stays active,
    // because its Update has to run on to switch them back when the camera returns.
    if (patrol) patrol->gameObject()->SetActive(show);
    if (currentWeapon) currentWeapon->gameObject()->SetActive(show);
}

// --- Weapons and kits ----------------------------------------------------------------------------

void Character::ShowOnlyCurrentWeapon() {
    for (size_t i = 0; i < weaponList.size(); ++i)
        if (Weapon* w = weaponList[i].get())
            w->gameObject()->SetActive(static_cast<int>(i) == currentWeaponIdx);
    // An index outside the list hides the listed weapons and leaves `currentWeapon` as it was.
    if (currentWeaponIdx >= 0 && currentWeaponIdx < static_cast<int>(weaponList.size()))
        if (Weapon* w = weaponList[static_cast<size_t>(currentWeaponIdx)].get()) {
            currentWeapon = w;
            w->SetCurrentWeapon();
        }
}

void Character::SetWeaponData(const std::vector<WeaponData>& rows) {
    UnitScene* scene = UnitScene::Serving();
    ObjectPooler<Weapon>* weapons = scene ? scene->WeaponPool() : nullptr;
    // Leaves before anything is given back, so without a pool the unit keeps the weapons it has.
    if (!weapons) return;
    ObjectPooler<Weapon>& pool = *weapons;
    for (const engine::Ref<Weapon>& w : weaponList)
        if (Weapon* weapon = w.get()) {
            // Switched off before it goes back, so a pooled weapon does not stay active.
            weapon->gameObject()->SetActive(false);
            pool.Put(weapon);
        }
    weaponList.clear();
    for (const WeaponData& row : rows) {
        Weapon* w = pool.Get(row.path, &transform());
        // A row without a weapon is skipped and the later ones move up, so a place in `weaponList`
        // need not match the row's number.
        if (!w) continue;
        w->transform().SetLocalScale(engine::Vector3::one());
        w->transform().SetLocalPosition(engine::Vector3::zero());
        weaponList.emplace_back(w);
    }
    // `currentWeaponIdx` is not reset: the unit goes on holding the same slot, now with the new
    // weapon.
    ShowOnlyCurrentWeapon();
}

void Character::ChangeWeapon() {
    // Wraps round: three weapons give 0, 1, 2, 0. With an empty list the index becomes 0 and
    // nothing is shown.
    if (++currentWeaponIdx >= static_cast<int>(weaponList.size())) currentWeaponIdx = 0;
    ShowOnlyCurrentWeapon();
}

std::string Character::GetWeaponName() const {
    // Reads the slot in the list, whereas GetWeaponState reads `currentWeapon`: a unit with a
    // template weapon and no list has an empty name here but can still report its ammunition.
    if (currentWeaponIdx < 0 || currentWeaponIdx >= static_cast<int>(weaponList.size())) return {};
    const Weapon* w = weaponList[static_cast<size_t>(currentWeaponIdx)].get();
    return w ? w->gameObject()->name() : std::string();
}

std::string Character::GetWeaponState() const {
    const Weapon* w = currentWeapon.get();
    return w ? w->GetAmmoState() : std::string();
}

void Character::ItemFocus(bool focus) {
    // Without effect until ItemReady has found or made the listener.
    if (dragItemListener) dragItemListener->Focus(focus);
}

void Character::ItemReady(bool ready) {
    if (!sprite) return;
    engine::GameObject* body = sprite->gameObject();
    // Found or added on the sprite's object at the first call and kept, so later calls only switch
    // it on or off.
    if (!dragItemListener) dragItemListener = body->GetComponent<DragItemTarget>();
    if (!dragItemListener)
        dragItemListener =
            dynamic_cast<DragItemTarget*>(body->AddComponent(DragItemTarget::kTypeName));
    // The cast gives nullptr when no component of that type came back.
    if (!dragItemListener) return;
    dragItemListener->SetEnabled(ready);
}

void Character::UpdateGameUI() {
    if (UnitScene* scene = UnitScene::Serving()) scene->RefreshPlayerState();
}

// --- Registration and the template form of the animation sets
// -------------------------------------

ENGINE_COMPONENT(Character, "Character", ENGINE_FIELD(Character, isDebug),
                 ENGINE_FIELD(Character, initAnimation), ENGINE_FIELD(Character, initSprite),
                 ENGINE_FIELD(Character, initIdleSprite), ENGINE_FIELD(Character, initEffect),
                 ENGINE_FIELD(Character, idleSprite), ENGINE_FIELD(Character, movingSprite),
                 ENGINE_FIELD(Character, dieSprite), ENGINE_FIELD(Character, burnSprite),
                 ENGINE_FIELD(Character, attackSprite), ENGINE_FIELD(Character, anim),
                 ENGINE_FIELD(Character, sprite), ENGINE_FIELD(Character, hpGaugeObj),
                 ENGINE_FIELD(Character, initTriggerObj),
                 ENGINE_FIELD(Character, revivalPrefabPath),
                 ENGINE_FIELD(Character, deadCompleteDuration), ENGINE_FIELD(Character, deployType),
                 ENGINE_FIELD(Character, hasBurnSprite), ENGINE_FIELD(Character, burnColor),
                 ENGINE_FIELD(Character, hpObject), ENGINE_FIELD(Character, move),
                 ENGINE_FIELD(Character, currentWeapon), ENGINE_FIELD(Character, patrol),
                 ENGINE_FIELD(Character, dotDamage));

}  // namespace vosk

namespace engine {

void FieldTraits<vosk::Character::DirectionSprite>::Read(vosk::Character::DirectionSprite& v,
                                                         const nlohmann::json& j,
                                                         ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a unit's animation set is an object");
        return;
    }
    try {
        if (auto f = j.find("side"); f != j.end()) v.side = f->get<bool>();
        // Both sides from one animation drawn facing right: the left is its mirror.
        if (auto f = j.find("sides"); f != j.end()) {
            // Read before "left" and "right", so those keys can still change one side. With
            // `flipX` false on the right the left gets true, and a later "left" object that names
            // only "frame" keeps the mirrored pictures.
            FieldTraits<vosk::CharacterSprite>::Read(v.right, *f, ctx);
            v.left = v.right;
            v.left.flipX = !v.right.flipX;
        }
        if (auto f = j.find("forward"); f != j.end())
            FieldTraits<vosk::CharacterSprite>::Read(v.forward, *f, ctx);
        if (auto f = j.find("back"); f != j.end())
            FieldTraits<vosk::CharacterSprite>::Read(v.back, *f, ctx);
        if (auto f = j.find("left"); f != j.end())
            FieldTraits<vosk::CharacterSprite>::Read(v.left, *f, ctx);
        if (auto f = j.find("right"); f != j.end())
            FieldTraits<vosk::CharacterSprite>::Read(v.right, *f, ctx);
    } catch (const std::exception& e) {
        // Sides read before the failure keep their new values.
        ctx.Error(std::string("unit animation set: ") + e.what());
    }
}

}  // namespace engine
