/*
 * Decides on its own where a unit walks and when it chases, keeps off or stands before an enemy.
 * Trigger contacts fill `targetList`; one coroutine at a time, held in `routine_`, reads that list
 * each frame and steers the unit's CharacterMove. Patrol walks to random points, a followed object
 * or a target collider, and hands over to Chase or AttackReaction, as `enemyReaction` says, once
 * the list holds an enemy. Both reactions hand back to Patrol when the list is empty. The
 * recognition area is one of two shapes, and its radius changes between the default and the active
 * reach with the routine.
 */
#include "units/CharacterPatrol.h"

#include <algorithm>
#include <cmath>

#include "foundation/RandomPick.h"
#include "foundation/ShownScene.h"
#include "foundation/SpriteRendererShadow.h"
#include "foundation/Targeting.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "units/CharacterMove.h"
#include "units/HPObject.h"
#include "units/RaycastHitCollider.h"
#include "units/UnitRules.h"

namespace vosk {
namespace {

SceneId EnteringScene() {
    return UnitRules::Current().TargetScene();
}

// The test for an existing shadow lets Start and SetEnableCollider both call this for the same
// mark without stacking a second one.
void AddShadow(engine::GameObject* mark) {
    if (mark && !mark->GetComponent<SpriteRendererShadow>())
        mark->AddComponent<SpriteRendererShadow>();
}

float Distance2D(engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector2::Distance({a.x, a.y}, {b.x, b.y});
}

}  // namespace

// --- The unit and the area -----------------------------------------------------------------------

Character* CharacterPatrol::Unit() {
    if (Character* unit = character.get()) return unit;  // one look at the handle: every stay asks
    // The handle is filled on first need and searched for again whenever it is empty, so a unit
    // found late is still picked up. Callers must expect null.
    character = GetComponentInParent<Character>();
    return character.get();
}

bool CharacterPatrol::UnitAlive() {
    const Character* unit = Unit();
    return unit && unit->alive;
}

void CharacterPatrol::FindArea() {
    // One known area is enough: the search ends for good once either handle is set. If both shapes
    // are present, EnableArea and ApplyRadius act on the RaycastHitCollider and leave the circle
    // alone.
    if (recognizeCollider || circleCollider) return;
    recognizeCollider = GetComponent<RaycastHitCollider>();
    circleCollider = GetComponent<engine::CircleCollider2D>();
}

void CharacterPatrol::EnableArea(bool enable) {
    FindArea();
    if (RaycastHitCollider* sight = recognizeCollider.get())
        sight->SetEnabled(enable);
    else if (engine::CircleCollider2D* circle = circleCollider.get())
        circle->SetEnabled(enable);
}

// Changes only the shape, not the two stored radii, so Patrol and ReactionStart can switch between
// default and active reach without losing either value.
void CharacterPatrol::ApplyRadius(float radius) {
    FindArea();
    if (RaycastHitCollider* sight = recognizeCollider.get())
        sight->radius = radius;
    else if (engine::CircleCollider2D* circle = circleCollider.get())
        circle->radius = radius;
}

void CharacterPatrol::ShowMark(bool show) {
    if (engine::GameObject* mark = recognizeMark.get()) mark->SetActive(show);
}

// --- Set-up --------------------------------------------------------------------------------------

void CharacterPatrol::Start() {
    Unit();
    engine::GameObject* go = gameObject();
    const bool explore = EnteringScene() == SceneId::EXPLORE;
    if (autoCollider &&
        RaycastHitCollider::KeepSceneArea(*go, explore, circleCollider, recognizeCollider)) {
        // A new area starts at the default reach; a new circle only listens in battle mode.
        if (RaycastHitCollider* sight = recognizeCollider.get()) {
            sight->radius = recognizeRadiusDefault;
        } else if (engine::CircleCollider2D* circle = circleCollider.get()) {
            circle->radius = recognizeRadiusDefault;
            circle->SetEnabled(isBattleMode);
        }
    }
    Character* unit = Unit();
    // Comes after the area is chosen, because SetStat writes the unit's own range onto that area
    // and so replaces the reach set just above.
    if (unit && unit->data) {
        SetStat(unit->data->modelData);
        if (go->layer() == engine::LayerMask::NameToLayer("Player") &&
            ShownScene::Get() == SceneId::EXPLORE)
            SetRange(unit->data->modelData.nightRange * 0.65f);
    }
    if (explore) AddShadow(recognizeMark.get());
}

void CharacterPatrol::Init() {
    Unit();
    EnableArea(isBattleMode);
}

void CharacterPatrol::SetStat(const Character::ModelData& data) {
    recognizeRadiusDefault = recognizeRadiusActive = data.recognizeRange;
    SetRange(data.recognizeRange);
    chaseSpeed = data.chaseSpeed;
}

// Both reaches become the same, so a reaction no longer widens the area. A range of 0 means the
// unit recognises nobody: the circle goes off here, and AddTarget refuses contacts while the
// default radius is 0, even if EnableArea switches the circle on again later.
void CharacterPatrol::SetRange(float range) {
    recognizeRadiusDefault = recognizeRadiusActive = range;
    ApplyRadius(range);
    if (range == 0)
        if (engine::CircleCollider2D* circle = circleCollider.get()) circle->SetEnabled(false);
}

bool CharacterPatrol::HasEnemy() const {
    return targetList.HasAny();
}

void CharacterPatrol::OnEnable() {
    // Switched off, it heard no contact notices: a stay may bring one it missed. While settled,
    // its stays do nothing, and the physics need not call it for them.
    targetList.OnSettle(
        [](void* patrol, bool settled) {
            static_cast<CharacterPatrol*>(patrol)->SetStaysQuiet(settled);
        },
        this);
    targetList.Unsettle();
    Init();
    StartPatrol();
}

void CharacterPatrol::OnDisable() {
    ShowMark(false);
    StopPatrol();
}

// --- Operations ----------------------------------------------------------------------------------

void CharacterPatrol::StartRoutine(engine::Routine r) {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    routine_ = StartCoroutine(std::move(r));
}

void CharacterPatrol::StartPatrol() {
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(Patrol());
}

// On an inactive object this returns before the area is stored; SetPatrolArea stores it whatever
// the state of the object.
void CharacterPatrol::StartPatrol(engine::Rect area) {
    if (!gameObject()->activeInHierarchy()) return;
    patrolArea = area;
    StartPatrol();
}

void CharacterPatrol::StopPatrol() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    // Reads the handle directly instead of calling Unit(), so no search through the parents starts
    // while the object is being switched off.
    Character* unit = character.get();
    CharacterMove* move = unit ? unit->move.get() : nullptr;
    if (!move) return;
    move->Stop();
    // Stop leaves the move locked; Resume lifts the lock so that the next Moving call is not
    // ignored.
    move->Resume();
    move->conditionSpeed = move->itemSpeed = 1;
    // The factors take effect only once the speed is computed again: with a base speed of 2 and a
    // chase factor of 1.5 the unit would otherwise stay at 3.
    move->SetMovingSpeed();
}

void CharacterPatrol::BattleMode(bool isBattle) {
    isBattleMode = isBattle;
    EnableArea(isBattle);
    // Replaces whatever reaction was set before, CHASE and RUN included. It has to be set before
    // StartPatrol, whose routine picks the reaction from it. Leaving battle mode starts no new
    // routine.
    enemyReaction = isBattle ? EnemyReacion::ATTACK : EnemyReacion::NONE;
    if (isBattle) StartPatrol();
}

void CharacterPatrol::SetEnableCollider(bool enable) {
    if (!isBattleMode) return;
    // Switching a trigger on reports what already stands in it at the next physics step, so
    // the area needs no other nudge to recognise it.
    EnableArea(enable);
    if (!enable) ShowMark(false);
    if (const Character* unit = Unit(); unit && unit->isNightMode) AddShadow(recognizeMark.get());
}

// Makes the unit hold its place: the area shrinks to the point where it stands now, and with both
// pause times at 0 Patrol sends it there again every frame, so it walks back if it is pushed away.
void CharacterPatrol::SetExploreWait() {
    chaseSpeed = 1;
    enemyReaction = EnemyReacion::NONE;
    minPatrolTime = maxPatrolTime = 0;
    const Character* unit = Unit();
    const engine::Vector3 at = unit ? unit->transform().position() : transform().position();
    patrolArea = {at.x, at.y, 0, 0};
}

void CharacterPatrol::SetExploreLeader() {
    enemyReaction = EnemyReacion::NONE;
    ShowMark(false);
}

// The zero area is an offset of nothing: Patrol adds the position of `patrolTransform` to it, so
// the crew member heads for the followed object itself. Without a followed object the goal would
// be the world origin.
void CharacterPatrol::SetExploreCrew() {
    chaseSpeed = 1;
    enemyReaction = EnemyReacion::NONE;
    minPatrolTime = maxPatrolTime = 0;
    patrolArea = {0, 0, 0, 0};
}

void CharacterPatrol::SetPatrolTransform(engine::Transform* target) {
    patrolTransform = target ? target->gameObject() : nullptr;
    // A target collider has precedence in Patrol, so it must be cleared for the followed object to
    // count. SetPatrolTarget clears the other way round.
    patrolTarget = nullptr;
}

void CharacterPatrol::SetPatrolTarget(engine::Collider2D* target) {
    patrolTarget = target;
    patrolTransform = nullptr;
    // A heading taken through the former target must not carry over to the new one.
    throughHeading_ = {};
}

void CharacterPatrol::SetPatrolArea(engine::Rect area) {
    patrolArea = area;
}

void CharacterPatrol::SetPatrolArea(engine::Vector2 point) {
    patrolArea = {point.x, point.y, 0, 0};
}

// Fixes the height only: `x` and `width` stay, so the points still spread sideways along one line.
void CharacterPatrol::SetPatrolY(float y) {
    patrolArea.y = y;
    patrolArea.height = 0;
}

// The area goes off before the list is cleared. If `alive` is already false, a running reaction
// then finds no enemy and starts Patrol, which ends at once for a dead unit, before it would hide
// the mark; so the mark is hidden here.
void CharacterPatrol::Dead() {
    EnableArea(false);
    targetList.clear();
    ShowMark(false);
}

// --- Recognition ---------------------------------------------------------------------------------

void CharacterPatrol::OnTriggerEnter2D(engine::Collider2D* other) {
    AddTarget(other);
}

void CharacterPatrol::OnTriggerStay2D(engine::Collider2D* other) {
    // A target still filed is filed already: only one met meanwhile needs the search, and
    // while every contact is filed there is none.
    if (targetList.Settled() || targetList.Heard(other)) return;
    AddTarget(other);
}

void CharacterPatrol::OnTriggerExit2D(engine::Collider2D* other) {
    if (const HPObject* hp = other->GetComponent<HPObject>()) targetList.Remove(*hp, other);
}

void CharacterPatrol::AddTarget(engine::Collider2D* other) {
    if (HPObject* hp = other->GetComponent<HPObject>())
        AddTarget(hp, other);
    else
        targetList.Refused();
}

// Each contact ends in either Add or Refused, so the list is told of both outcomes. Keep that when
// adding a new condition.
void CharacterPatrol::AddTarget(HPObject* hp, engine::Collider2D* via) {
    if (hp->side == HPObject::Side::NONE || recognizeRadiusDefault == 0 || !hp->enabled()) {
        targetList.Refused();
        return;
    }
    // Never its own unit, whatever layer a template put the area on.
    if (const Character* unit = Unit(); unit && unit->gameObject() == hp->gameObject()) {
        targetList.Refused();
        return;
    }
    targetList.Add(hp, via);
}

// Drops entries whose figure is gone, dead or inactive. The null test must come first, as the
// others read the figure.
void CharacterPatrol::DropDead() {
    targetList.RemoveIf([](const HPObject* hp) {
        return !hp || !hp->alive || !hp->gameObject()->activeInHierarchy();
    });
}

engine::Vector3 CharacterPatrol::Position() const {
    return transform().position();
}

// --- Moves ---------------------------------------------------------------------------------------

void CharacterPatrol::MoveToward(engine::Vector3 c) {
    Character* unit = Unit();
    CharacterMove* move = unit ? unit->move.get() : nullptr;
    if (!move) return;
    // Moving does nothing while the move is locked, and Stand or ReactionStart may have locked it.
    move->Resume();
    const engine::Vector3 p = Position();
    engine::Vector3 goal{c.x, c.y, 0};
    if (const Weapon* weapon = unit->currentWeapon.get()) {
        const float d = Distance2D(p, c);
        const float r = weapon->GetDistance();
        // The share of the way to walk so that the unit halts at weapon distance. At distance 10
        // with reach 3 it is 0.7, so the goal lies 7 along the line; at distance 2 it would be
        // negative and is clamped to 0, so the goal is the present position. Distance 0 is kept
        // out of the division.
        const float f = d > 0 ? std::clamp((d - r) / d, 0.f, 1.f) : 0.f;
        goal = {p.x + (c.x - p.x) * f, p.y + (c.y - p.y) * f, 0};
    }
    move->Moving(goal);
}

void CharacterPatrol::MoveToTarget(const engine::Collider2D* target) {
    if (!target) return;
    const engine::Bounds box = target->bounds();
    if (!target->isActiveAndEnabled()) {
        // A switched-off target (a broken barricade) holds nobody back: walk on through where
        // it stood and beyond, in the heading taken when it went off: toward its nearest
        // point, or from on or inside it, across it from its nearest face.
        Character* unit = Unit();
        CharacterMove* move = unit ? unit->move.get() : nullptr;
        if (!move) return;
        const engine::Vector3 p = Position();
        // A zero heading means none has been taken yet. Once taken it is kept, because the nearest
        // point changes as the unit walks through the box and would turn it round.
        if (throughHeading_.x == 0 && throughHeading_.y == 0) {
            const engine::Vector3 near = box.ClosestPoint(p);
            const engine::Vector2 d{near.x - p.x, near.y - p.y};
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Closer than this counts as on or inside the box, where the nearest point gives no
            // usable direction.
            if (len > 0.05f) {
                throughHeading_ = {d.x / len, d.y / len};
            } else {
                const float toRight = box.center.x + box.extents.x - p.x,
                            toLeft = p.x - (box.center.x - box.extents.x),
                            toTop = box.center.y + box.extents.y - p.y,
                            toBottom = p.y - (box.center.y - box.extents.y);
                // The nearest face is the one the unit came in by, and the heading points away
                // from it, across the box. With half sizes 2 and 1 and the unit 1.5 right of the
                // centre, the distances are 0.5, 3.5, 1 and 1, so it walks left. On a tie the
                // order is right, left, top, bottom.
                const float least = std::min({toRight, toLeft, toTop, toBottom});
                throughHeading_ = least == toRight  ? engine::Vector2{-1, 0}
                                  : least == toLeft ? engine::Vector2{1, 0}
                                  : least == toTop  ? engine::Vector2{0, -1}
                                                    : engine::Vector2{0, 1};
            }
        }
        move->Resume();
        // The goal is one unit ahead of the present position, so each further call moves it on and
        // the walk has no end of its own.
        move->Moving({p.x + throughHeading_.x, p.y + throughHeading_.y, 0});
        return;
    }
    // While the target is active the heading is cleared, so that a later switch-off takes a fresh
    // one from where the unit then stands.
    throughHeading_ = {};
    MoveToward(box.ClosestPoint(Position()));
}

void CharacterPatrol::MoveToFigure(const HPObject* t) {
    if (const engine::Collider2D* body = t->bodyCollider.get())
        MoveToTarget(body);
    else
        MoveToward(t->transform().position());
}

// Leaves the move locked until the next Resume, which MoveToward, MoveToTarget's walk-through and
// StepAway each call before they move.
void CharacterPatrol::Stand(Character* unit) {
    if (unit->move) unit->move->Stop();
    unit->SetState(Character::State::IDLE);
}

void CharacterPatrol::StepAway(const HPObject* t) {
    Character* unit = Unit();
    CharacterMove* move = unit ? unit->move.get() : nullptr;
    if (!move) return;
    move->Resume();
    const engine::Vector3 p = Position();
    const engine::Vector3 at = t->transform().position();
    // The target's position mirrored through the patrol's own: at x 5 with the enemy at x 3 the
    // goal is x 7. It is worked out again each frame, so the goal keeps receding while the enemy
    // stays too close.
    move->Moving({2 * p.x - at.x, 2 * p.y - at.y, 2 * p.z - at.z});
}

// --- The routines --------------------------------------------------------------------------------

engine::Routine CharacterPatrol::Patrol() {
    Character* unit = Unit();
    if (!unit || !unit->alive) co_return;
    if (!recognizeSprite.forward.frames.empty())
        if (auto back = unit->ChangeSprite(Character::State::MOVING, recognizeSprite))
            recognizeSprite = std::move(*back);
    if (CharacterMove* move = unit->move.get()) {
        move->Stop();
        move->Resume();
        move->conditionSpeed = move->itemSpeed = 1;
        move->SetMovingSpeed();
    }
    ShowMark(false);
    ApplyRadius(recognizeRadiusDefault);
    // The first point is chosen after `minPatrolTime`, later ones after a random pause between the
    // two times. With both at 0 a goal is set every frame, which is what lets a unit follow a
    // moving object.
    float pause = minPatrolTime, elapsed = 0;
    state = EnemyReacion::NONE;
    for (bool first = true;; first = false) {
        // The first pass never reacts, so Patrol reaches its wait at least once before it hands
        // over to a reaction, even if an enemy is already listed.
        if (!first && HasEnemy()) {
            switch (enemyReaction) {
                case EnemyReacion::CHASE:
                    StartRoutine(Chase());
                    co_return;
                case EnemyReacion::ATTACK:
                    StartRoutine(AttackReaction());
                    co_return;
                case EnemyReacion::RUN:
                    // The patrol ends without a successor, so the handle is emptied; StartRoutine
                    // and StopPatrol then have nothing to stop.
                    routine_ = {};
                    co_return;
                case EnemyReacion::NONE:
                    break;
            }
        }
        if (elapsed < pause) {
            elapsed += engine::Time::deltaTime();
        } else {
            pause = RandomPick::RandomRange(minPatrolTime, maxPatrolTime);
            elapsed = 0;
            if (const engine::Collider2D* target = patrolTarget.get()) {
                MoveToTarget(target);
            } else if (CharacterMove* move = unit->move.get()) {
                engine::Vector2 point = RandomPick::GetRandomPosition(patrolArea);
                if (const engine::GameObject* follow = patrolTransform.get()) {
                    const engine::Vector3 at = follow->transform().position();
                    // With a followed object the area is relative to it: an area from -1 to 1 on
                    // both axes around an object at (10, 5) gives points from (9, 4) to (11, 6).
                    point = point + engine::Vector2{at.x, at.y};
                }
                move->Resume();
                move->Moving({point.x, point.y, 0});
            }
        }
        co_await engine::WaitForEndOfFrame();
        // The unit may be gone after the wait, and `unit` is a plain pointer that would not show
        // it; the handle does. Both reactions test it for the same reason.
        if (!character) co_return;
    }
}

// Halts the unit for the `chaseDelay` that follows; the lock from Stop lasts until EnterReaction
// resumes the move. False means there is no living unit, and the routine must end.
bool CharacterPatrol::ReactionStart() {
    Character* unit = Unit();
    if (!unit || !unit->alive) return false;
    CharacterMove* move = unit->move.get();
    if (move) move->Stop();
    if (enemyReaction != EnemyReacion::NONE) ShowMark(true);
    if (move) {
        // The move's first Init resets its speed factors, so it has to run before the chase factor
        // is set, or it would wipe it later.
        if (!move->init) move->Init();
        const float spread = chaseSpeedRandom != 0
                                 ? RandomPick::RandomRange(-chaseSpeedRandom, chaseSpeedRandom)
                                 : 0.f;
        // Drawn once per reaction, so units of one kind do not run in step: a chase speed of 2
        // with a spread of 0.5 gives a factor between 1.5 and 2.5.
        move->conditionSpeed = chaseSpeed + spread;
        move->SetMovingSpeed();
    }
    ApplyRadius(recognizeRadiusActive);
    return true;
}

// Has three outcomes. A figure is the target for this frame. Null with `patrolAgain` false means
// no choice now, and the caller tries again next frame. Null with `patrolAgain` true means Patrol
// has already replaced the calling routine, which must end at once.
HPObject* CharacterPatrol::ChooseTarget(bool& patrolAgain) {
    patrolAgain = false;
    if (!HasEnemy()) {
        patrolAgain = true;
        StartRoutine(Patrol());
        return nullptr;
    }
    HPObject* t = Targeting::GetPriorityClosestTransform(Position(), targetList).get();
    if (!t) {
        DropDead();
        return nullptr;
    }
    if (!t->alive) {
        DropDead();
        if (!HasEnemy()) {
            patrolAgain = true;
            StartRoutine(Patrol());
            return nullptr;
        }
        // Chosen a second time because the first choice was dead and has been dropped; this may
        // still give null.
        t = Targeting::GetPriorityClosestTransform(Position(), targetList).get();
    }
    return t;
}

bool CharacterPatrol::ChooseStandingTarget(bool& patrolAgain) {
    // With every figure alive, the choice is alive whenever there is one, so only whether there
    // is one counts (the drop when there is none included); a figure not alive can be the
    // choice, and the choice alone decides whether the dead are dropped.
    if (!targetList.HasAny() || !targetList.AllAlive()) return ChooseTarget(patrolAgain) != nullptr;
    patrolAgain = false;
    if (Targeting::HasPriorityTarget(Position(), targetList)) return true;
    // Same clean-up as ChooseTarget does when it finds no figure; `patrolAgain` stays false, so
    // the reaction goes on and asks again.
    DropDead();
    return false;
}

Character* CharacterPatrol::EnterReaction(EnemyReacion reaction) {
    // Looked up afresh because the unit may have gone during `chaseDelay`; null ends the reaction.
    Character* unit = Unit();
    if (!unit) return nullptr;
    if (unit->move) unit->move->Resume();
    if (!recognizeSprite.left.frames.empty())
        if (auto back = unit->ChangeSprite(Character::State::MOVING, recognizeSprite))
            recognizeSprite = std::move(*back);
    state = reaction;
    return unit;
}

// An `enemyDistance` of 0 or less turns keeping away off. The limit itself is not too close: with
// 3, an enemy at 2.9 can make the unit step back, one at 3 cannot.
bool CharacterPatrol::KeepsAwayFrom(const HPObject* t) {
    const Character* unit = Unit();
    return unit && enemyDistance > 0 &&
           !Targeting::IsCloseDistanceTwoObject(Position(), enemyDistance, targetList) &&
           Distance2D(unit->transform().position(), t->transform().position()) < enemyDistance;
}

engine::Routine CharacterPatrol::Chase() {
    if (!ReactionStart()) co_return;
    co_await engine::WaitForSeconds(chaseDelay);
    Character* unit = EnterReaction(EnemyReacion::CHASE);
    if (!unit) co_return;
    for (;;) {
        bool patrolAgain = false;
        const HPObject* t = ChooseTarget(patrolAgain);
        // Enemies can leave during the delay or between frames; ChooseTarget has then started
        // Patrol already.
        if (patrolAgain) co_return;
        if (t) {
            if (KeepsAwayFrom(t))
                StepAway(t);
            else
                MoveToFigure(t);
            if (isDebug)
                engine::Debug::Log("CharacterPatrol.Chase " + unit->gameObject()->name() + " -> " +
                                   t->gameObject()->name());
        }
        co_await engine::WaitForEndOfFrame();
        if (!character) co_return;
    }
}

engine::Routine CharacterPatrol::AttackReaction() {
    if (!ReactionStart()) co_return;
    co_await engine::WaitForSeconds(chaseDelay);
    Character* unit = EnterReaction(EnemyReacion::ATTACK);
    if (!unit) co_return;
    for (;;) {
        bool patrolAgain = false;
        // Read again every frame, as the unit's weapon can change or go while the reaction runs.
        const Weapon* weapon = unit->currentWeapon.get();
        if (enemyDistance <= 0 && (!weapon || weapon->HasEnemy())) {
            // It stands whichever target is chosen: the nearest is not needed.
            const bool chosen = ChooseStandingTarget(patrolAgain);
            if (patrolAgain) co_return;
            if (chosen) Stand(unit);
        } else if (const HPObject* t = ChooseTarget(patrolAgain); patrolAgain) {
            co_return;
        } else if (t) {
            // Keeping away comes before attacking: the unit retreats even with an enemy in weapon
            // reach. Otherwise it approaches only while its weapon has no enemy, and stands when
            // the weapon has one or there is no weapon.
            if (KeepsAwayFrom(t))
                StepAway(t);
            else if (weapon && !weapon->HasEnemy())
                MoveToFigure(t);
            else
                Stand(unit);
        }
        co_await engine::WaitForEndOfFrame();
        if (!character) co_return;
    }
}

// The followed object, the heading, the state and the running routine are not listed: they are set
// only while the unit runs. An area collider given here makes FindArea skip its search.
ENGINE_COMPONENT(
    CharacterPatrol, "CharacterPatrol", ENGINE_FIELD(CharacterPatrol, isDebug),
    ENGINE_FIELD(CharacterPatrol, autoCollider), ENGINE_FIELD(CharacterPatrol, enemyDistance),
    ENGINE_FIELD(CharacterPatrol, patrolArea), ENGINE_FIELD(CharacterPatrol, patrolTarget),
    ENGINE_FIELD(CharacterPatrol, minPatrolTime), ENGINE_FIELD(CharacterPatrol, maxPatrolTime),
    ENGINE_FIELD(CharacterPatrol, chaseDelay), ENGINE_FIELD(CharacterPatrol, chaseSpeed),
    ENGINE_FIELD(CharacterPatrol, chaseSpeedRandom), ENGINE_FIELD(CharacterPatrol, recognizeMark),
    ENGINE_FIELD(CharacterPatrol, recognizeSprite),
    ENGINE_FIELD(CharacterPatrol, recognizeCollider), ENGINE_FIELD(CharacterPatrol, circleCollider),
    ENGINE_FIELD(CharacterPatrol, recognizeRadiusDefault),
    ENGINE_FIELD(CharacterPatrol, recognizeRadiusActive),
    ENGINE_FIELD(CharacterPatrol, enemyReaction), ENGINE_FIELD(CharacterPatrol, isBattleMode));

}  // namespace vosk
