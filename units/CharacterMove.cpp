/*
 * Moves a unit in three ways that share the same rays and blocking: a walk to a target, direct
 * stick steps and a timed knockback. Moving only records a walk, as a start, an end and a progress
 * from 0 to 1, and Update advances it each frame; SetSpeed and Push set the position themselves.
 * Before rays are cast, currentFrom and currentTarget must describe the intended step, since
 * RayTest takes its directions from them. IsLock shuts out target walks, and CC shuts out stick
 * steps during a knockback.
 */
#include "units/CharacterMove.h"

#include <cmath>

#include "foundation/ShownScene.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "units/Character.h"
#include "units/HPObject.h"
#include "units/UnitScene.h"
#include "units/Weapon.h"

namespace vosk {
namespace {

/// Points closer than this (squared) are one point.
bool SamePoint(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace

// --- Set-up and speed
// ------------------------------------------------------------------------------

void CharacterMove::Init() {
    if (!character) character = GetComponent<Character>();
    conditionSpeed = 1;
    moveValue = 1;
    movingSpeed_ = defaultSpeed;
    // Zombies of the town and its battle come in numbers: one ray a side is enough for them.
    const HPObject* hp = GetComponent<HPObject>();
    const bool townZombie =
        ShownScene::Get() == SceneId::TOWN && hp && hp->side == HPObject::Side::ZOMBIE;
    // This replaces the ray counts read from the template.
    horizontalHitNum = verticalHitNum = townZombie ? 1 : 3;
    init = true;
    SetConfusion(false);
}

void CharacterMove::SetMovingSpeed() {
    // A default of 2, a condition of 0.5 and an item factor of 1.5 give 1.5. A walk under way
    // keeps its old pace until Moving or StartFrom works it out again.
    movingSpeed_ = defaultSpeed * conditionSpeed * itemSpeed;
}

void CharacterMove::DefaultSpeed() {
    conditionSpeed = 1;
    itemSpeed = 1;
    SetMovingSpeed();
}

void CharacterMove::ChangeSpeed(float speed) {
    // Init sets the condition factor back to 1, so it has to run before the new factor is stored,
    // not at a later first move.
    if (!init) Init();
    conditionSpeed = speed;
    SetMovingSpeed();
}

void CharacterMove::SetExplore(float speed, bool leader) {
    // Crew members get twice the given speed, so 3 becomes 6. It is stored as the default, which a
    // later Init starts from.
    defaultSpeed = leader ? speed : speed * 2;
    SetMovingSpeed();
}

void CharacterMove::SetConfusion(bool confused) {
    confusion_ = confused;
    if (confusionMark) confusionMark->SetActive(confused);
}

void CharacterMove::Stop() {
    IsLock = true;
    // Ends the walk as well, so after Resume the unit idles until it gets a new target.
    moveValue = 1;
    SetConfusion(confusion_);
}

void CharacterMove::Resume() {
    IsLock = false;
    SetConfusion(confusion_);
}

bool CharacterMove::UnitAlive() const {
    const Character* c = character.get();
    return c && c->alive;
}

// --- Rays and blocking
// -----------------------------------------------------------------------------

bool CharacterMove::CastSide(engine::Vector2 centre, engine::Vector2 direction, int count,
                             float gap, bool acrossX, float distance) const {
    for (int i = 1; i <= count; ++i) {
        // Spreads the rays evenly around the centre: 3 rays with a gap of 0.2 start at -0.2, 0 and
        // 0.2, and a single ray starts at 0.
        const float offset = (static_cast<float>(i) - static_cast<float>(count + 1) * 0.5f) * gap;
        const engine::Vector2 origin = acrossX ? engine::Vector2{centre.x + offset, centre.y}
                                               : engine::Vector2{centre.x, centre.y + offset};
        if (engine::Physics2D::Raycast(origin, direction, distance, hitLayer)) return true;
    }
    return false;
}

void CharacterMove::RayTest() {
    hitRight = hitLeft = hitForward = hitBack = false;
    // Only the sides the step heads for are tested; the others stay false. A step of (1, -2) casts
    // to the right and forward, forward being down the map.
    const engine::Vector3 d = currentTarget - currentFrom;
    if (d.x == 0 && d.y == 0) return;
    const engine::Collider2D* body = hitCollider.get();
    const engine::Vector2 c =
        body ? engine::Vector2(body->bounds().center) : engine::Vector2(transform().position());
    if (d.x > 0) hitRight = CastSide(c, {1, 0}, horizontalHitNum, hitGap.y, false, hitDistance.x);
    if (d.x < 0) hitLeft = CastSide(c, {-1, 0}, horizontalHitNum, hitGap.y, false, hitDistance.x);
    if (d.y < 0) hitForward = CastSide(c, {0, -1}, verticalHitNum, hitGap.x, true, hitDistance.y);
    if (d.y > 0) hitBack = CastSide(c, {0, 1}, verticalHitNum, hitGap.x, true, hitDistance.y);
}

// Clears only the blocked axis, so the unit slides along an obstacle: (0.1, -0.2) with hitRight
// set becomes (0, -0.2).
void CharacterMove::Block(engine::Vector3& m) const {
    if ((m.x < 0 && hitLeft) || (m.x > 0 && hitRight)) m.x = 0;
    if ((m.y < 0 && hitForward) || (m.y > 0 && hitBack)) m.y = 0;
}

void CharacterMove::StartFrom(engine::Vector3 p) {
    currentFrom = p;
    const float length = (currentTarget - p).magnitude();
    if (length > 0) {
        moveValue = 0;
        // The pace is the share of the path walked per second: speed 2 over a length of 4 gives
        // 0.5, so the walk takes 2 seconds.
        currentMoveSpeed = movingSpeed_ / length;
    } else {
        // Nothing left to walk: the move is over.
        moveValue = 1;
        currentMoveSpeed = 0;
    }
}

// Gives up the blocked axis of the target and restarts the walk from here, so the unit goes along
// the obstacle at full speed. At (1, 1) with target (4, 3) and the right side blocked, the target
// becomes (1, 3). With both axes blocked no length is left and the walk ends.
void CharacterMove::PullTarget(engine::Vector3 p) {
    if ((hitLeft && currentTarget.x < p.x) || (hitRight && currentTarget.x > p.x)) {
        currentTarget.x = p.x;
        StartFrom(p);
    }
    if ((hitForward && currentTarget.y < p.y) || (hitBack && currentTarget.y > p.y)) {
        currentTarget.y = p.y;
        StartFrom(p);
    }
}

// --- Target moves
// ----------------------------------------------------------------------------------

void CharacterMove::Moving(engine::Vector3 target) {
    if (!init) Init();
    if (IsLock) return;
    const engine::Vector3 p = transform().position();
    // A target at the unit's own position is ignored, and a walk under way goes on.
    if (SamePoint(target, p)) return;
    currentFrom = p;
    moveValue = 0;
    const float distance = (target - p).magnitude();
    currentMoveSpeed = distance > 0 ? movingSpeed_ / distance : 0;
    currentTarget = target;
}

void CharacterMove::Update() {
    if (!init || !UnitAlive() || IsLock) return;
    Character* unit = character.get();
    const Weapon* weapon = unit->currentWeapon.get();
    // A weapon that forbids moving ends the walk for good; it does not resume without a new call
    // to Moving.
    if (moveValue >= 1 || (weapon && !weapon->moving())) {
        moveValue = 1;
        unit->SetState(Character::State::IDLE);
        return;
    }
    RayTest();
    engine::Vector3 p = transform().position();
    PullTarget(p);
    if (moveValue >= 1) return;  // the pull left nothing to walk; idle from the next frame

    moveValue += currentMoveSpeed * speedResistance * engine::Time::deltaTime();
    // The step is the path point for the new progress minus the present position, so a unit
    // shifted off its path is drawn back to it.
    engine::Vector3 m = engine::Vector3::Lerp(currentFrom, currentTarget, moveValue) - p;
    if (confusion_) m = -m;
    Block(m);
    p += m;
    // The boundary applies only to units fighting in the town scene; elsewhere bounds stays null
    // and the position is not clamped.
    const UnitScene* scene =
        unit->isBattle && ShownScene::Get() == SceneId::TOWN ? UnitScene::Serving() : nullptr;
    if (const engine::Rect* bounds = scene ? scene->MovingBoundary() : nullptr) {
        const engine::Rect& r = *bounds;
        p.x = std::clamp(p.x, r.xMin(), r.xMax());
        p.y = std::clamp(p.y, r.yMin(), r.yMax());
    }
    transform().SetPosition(p);
    unit->SetState(Character::State::MOVING, currentFrom, p);
}

// --- Stick steps
// -----------------------------------------------------------------------------------

void CharacterMove::SetSpeed(engine::Vector2 v) {
    if (!character) Init();
    if (CC || !UnitAlive()) return;
    // The stick takes over from target walks: Update and Moving do nothing until Resume.
    IsLock = true;
    if (!init) Init();
    currentFrom = transform().position();
    engine::Vector3 m{v.x * movingSpeed_ * engine::Time::deltaTime() * speedResistance,
                      v.y * movingSpeed_ * engine::Time::deltaTime() * speedResistance, 0};
    // Reversed before the target is set, so the rays test the side the unit will really move to.
    if (confusion_) m = -m;
    currentTarget = currentFrom + m;
    RayTest();
    Block(m);
    transform().SetPosition(currentFrom + m);
    const bool still = v.x == 0 && v.y == 0;
    // Kept from the last real step, so a released stick leaves the unit facing the way it last
    // went.
    if (!still) prePosition = currentFrom;
    character->SetState(still ? Character::State::IDLE : Character::State::MOVING, prePosition,
                        currentTarget);
}

// --- Knockback
// -------------------------------------------------------------------------------------

void CharacterMove::Force(engine::Vector3 force, float duration) {
    if (!init || !UnitAlive()) return;
    // Without this, Update would pull the unit back onto its old path during the push.
    moveValue = 1;
    StartCoroutine(Push(force, duration));
}

engine::Routine CharacterMove::Push(engine::Vector3 force, float duration) {
    CC = true;
    float elapsed = 0;
    while (UnitAlive() && elapsed < duration) {
        const float dt = engine::Time::deltaTime();
        currentFrom = transform().position();
        // The push scales with the unit's own speed: force 3 at speed 2 moves 6 units per second
        // when speedResistance is 1.
        engine::Vector3 m = force * (movingSpeed_ * dt * speedResistance);
        currentTarget = currentFrom + m;
        RayTest();
        Block(m);
        transform().SetPosition(currentFrom + m);
        elapsed += dt;
        co_await engine::WaitForEndOfFrame();
    }
    CC = false;
}

// --- Template form
// ---------------------------------------------------------------------------------

std::vector<std::string> CharacterMove::HitLayerNames() const {
    // The template stores layers by name, while the mask holds one bit per layer number.
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i)
        if (hitLayer & (1u << i)) names.push_back(engine::LayerMask::LayerToName(i));
    return names;
}

void CharacterMove::SetHitLayerNames(const std::vector<std::string>& names) {
    // The names replace the whole mask, and a name without a layer is skipped. Layers 8 and 10
    // give 256 + 1024 = 1280.
    hitLayer = 0;
    for (const std::string& n : names)
        if (int layer = engine::LayerMask::NameToLayer(n); layer >= 0) hitLayer |= 1u << layer;
}

ENGINE_COMPONENT(CharacterMove, "CharacterMove", ENGINE_FIELD(CharacterMove, defaultSpeed),
                 ENGINE_FIELD(CharacterMove, speedResistance),
                 ENGINE_FIELD(CharacterMove, horizontalHitNum),
                 ENGINE_FIELD(CharacterMove, verticalHitNum), ENGINE_FIELD(CharacterMove, hitGap),
                 ENGINE_FIELD(CharacterMove, hitDistance),
                 ENGINE_PROPERTY(CharacterMove, "hitLayer", HitLayerNames, SetHitLayerNames),
                 ENGINE_FIELD(CharacterMove, confusionMark),
                 ENGINE_FIELD(CharacterMove, hitCollider));

}  // namespace vosk
