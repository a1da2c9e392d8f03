/*
 * Moves a plane along a straight line and turns timed drops into missiles. A flight starts in one
 * of the Fly overloads, which choose the start point and hand over to Launch, where the target,
 * angle and counters are set. Step then advances moveValue from 0 to 1 and starts a Release
 * coroutine per drop, which asks DropPoints for the row and passes each point to Drop. The damage
 * must be set before the missiles appear, since Drop reads it at that moment.
 */
#include "battle/AirDrop.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/Missile.h"
#include "foundation/RandomPick.h"
#include "foundation/SoundManager.h"
#include "foundation/Targeting.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace vosk {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

void AirDrop::StartFly(int missileDamage) {
    damage = missileDamage;
    Fly();
}

void AirDrop::StartFly(int missileDamage, engine::Vector3 position, float flightDistance) {
    damage = missileDamage;
    Fly(position, flightDistance);
}

void AirDrop::Fly() {
    engine::Vector2 start = RandomPick::GetSidePosition(spawnRect, false, true, true, true);
    currentFrom = {start.x, start.y, 0};
    Launch(centerPosition, distance);
}

void AirDrop::Fly(engine::Vector3 position, float flightDistance) {
    // This replaces the dropArea setting itself. For position (10, 0) and flightDistance 8 the
    // square spans x 6 to 14, the start is x 5 and the target x 18.
    dropArea = engine::Rect(position.x - flightDistance * 0.5f, position.y - flightDistance * 0.5f,
                            flightDistance, flightDistance);
    currentFrom = {position.x - 5, position.y, position.z};
    Launch(position, flightDistance);
}

void AirDrop::Launch(engine::Vector3 center, float flightDistance) {
    float a = Targeting::GetAngle({currentFrom.x, currentFrom.y}, {center.x, center.y}) * kDegToRad;
    currentTarget = {center.x + std::cos(a) * flightDistance,
                     center.y + std::sin(a) * flightDistance, 0};
    currentAngle =
        Targeting::GetAngle({currentFrom.x, currentFrom.y}, {currentTarget.x, currentTarget.y});
    transform().SetLocalRotation(currentAngle);
    isStartDrop = false;
    gameObject()->SetActive(true);
    flyTime = 0;
    fly = true;
    moveValue = 0;
    SoundManager::Instance()->PlayEffect(gameObject(), "airplane", 1.0f, true);
}

void AirDrop::FixedUpdate() {
    Step(engine::Time::fixedDeltaTime());
}

void AirDrop::Step(float dt) {
    if (!fly) return;
    // Checked before moving, so the plane spends one step at its target before it is switched off.
    if (moveValue >= 1) {
        SoundManager::Instance()->StopEffect(gameObject());
        fly = false;
        gameObject()->SetActive(false);
        return;
    }
    flyTime += dt;
    if (!isStartDrop) {
        // flyTime is not reset here, so the start delay counts towards the first dropTerm: with
        // startDelay 0.2 and dropTerm 1 the first drop comes at about 1 second.
        if (flyTime >= missileData.startDelay) isStartDrop = true;
    } else if (flyTime >= dropTerm) {
        ReleaseDrop(transform().localPosition());
        flyTime = 0;
    }
    moveValue += dt * speed;
    float t = std::clamp(moveValue, 0.f, 1.f);
    transform().SetLocalPosition(currentFrom + (currentTarget - currentFrom) * t);
}

std::vector<engine::Vector3> AirDrop::DropPoints(engine::Vector3 at) const {
    if (missileData.lineNum < 2) return {at};
    std::vector<engine::Vector3> points;
    // Whole-step offsets around the plane: 3 missiles give -1, 0, 1, while 4 give -2, -1, 0, 1,
    // one more on the negative side.
    int k0 = -static_cast<int>(std::floor(missileData.lineNum * 0.5f));
    float a = Targeting::GetPerpendicularAngle(currentAngle, true) * kDegToRad;
    float c = std::cos(a), s = std::sin(a);
    for (int i = 0; i < missileData.lineNum; ++i) {
        float d = missileData.lineDistance * static_cast<float>(i + k0);
        points.push_back({at.x + c * d, at.y + s * d, 0});
    }
    return points;
}

void AirDrop::ReleaseDrop(engine::Vector3 at) {
    StartCoroutine(Release(at));
}

engine::Routine AirDrop::Release(engine::Vector3 at) {
    co_await engine::WaitForSeconds(missileData.dropDelay);
    // A drop still waiting when the flight has ended is discarded.
    if (!fly) co_return;
    for (const engine::Vector3& p : DropPoints(at)) Drop(p);
}

void AirDrop::Drop(engine::Vector3 position) {
    if (!RandomPick::IsPosition(dropArea, position)) return;
    Missile* missile = nullptr;
    if (BattleManager::HasInstance())
        missile = BattleManager::Instance()->GetMissile(missileData.missilePath);
    else if (ExploreManager::HasInstance())
        missile = ExploreManager::Instance()->GetMissile(missileData.missilePath);
    if (missile) missile->Init(position, damage);
}

ENGINE_COMPONENT(AirDrop, "AirDrop", ENGINE_FIELD(AirDrop, dropArea), ENGINE_FIELD(AirDrop, speed),
                 ENGINE_FIELD(AirDrop, dropTerm), ENGINE_FIELD(AirDrop, missileData),
                 ENGINE_FIELD(AirDrop, spawnRect), ENGINE_FIELD(AirDrop, centerPosition),
                 ENGINE_FIELD(AirDrop, distance));

}  // namespace vosk
