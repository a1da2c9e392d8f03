/*
 * Each frame adds a stretch to the trail's far end and Walk takes the same length off the near
 * end, so the gap to the target, measured along the trail, holds through turns.
 */
#include "units/WayFollowObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "units/Character.h"

namespace vosk {
namespace {

bool SameWayPoint(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3 d = a - b;
    // Compares squared length, so points under 1e-5 units apart count as one.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

}  // namespace

void WayFollowObject::SetTarget(Character* unit, float) {
    target = unit;
    if (unit && targetWays.empty()) targetWays.push_back(unit->transform().position());
}

void WayFollowObject::Update() {
    const Character* unit = target.get();
    if (!unit || targetWays.empty()) return;
    const engine::Vector3 at = unit->transform().position();
    if (SameWayPoint(targetWays.back(), at)) return;
    const float moved = engine::Vector3::Distance(targetWays.back(), at);
    targetWays.push_back(at);
    if (moved > 0) Walk(moved);
}

void WayFollowObject::Walk(float w) {
    // With w = 5 and points 3 and then 4 units on, the first is reached and dropped, and the
    // remaining 2 end halfway to the second.
    while (!targetWays.empty()) {
        const engine::Vector3 q = targetWays.front();
        const engine::Vector3 p = transform().position();
        const float r = engine::Vector3::Distance(p, q);
        if (w < r) {
            transform().SetPosition(p + (q - p) * (w / r));
            return;
        }
        transform().SetPosition(q);
        targetWays.pop_front();
        w -= r;
        if (w <= 0) return;
    }
}

ENGINE_COMPONENT(WayFollowObject, "WayFollowObject", ENGINE_FIELD(WayFollowObject, target));

}  // namespace vosk
