/*
 * Hands out pickups with a log line on failure, and turns a blast's distance from the camera into
 * an equal shake on both axes.
 */
#include "battle/FieldPools.h"

#include <cmath>

#include "battle/FieldItem.h"
#include "foundation/DevLog.h"
#include "platform/motion/CameraShake.h"

namespace vosk::FieldPools {

FieldItem* TakePickup(ObjectPooler<FieldItem>& pool, const std::string& path,
                      engine::Transform* field, std::vector<engine::Ref<FieldItem>>& handedOut) {
    FieldItem* item = Take(pool, path, field, handedOut);
    if (!item) DevLog::Log("GetItem Exception " + path + "//e : no pickup template");
    return item;
}

float ShakeStrength(float distance, float strength) {
    // Strength drops sharply past 1 unit: with a strength of 3, distance 1 gives 3 and distance 2
    // gives 3 / (2 * 1.5) = 1. The first case also keeps a zero distance out of the division.
    return distance <= 1 ? strength : strength / (distance * 1.5f);
}

void ShakeAt(engine::CameraShake* shaker, float duration, engine::Vector3 position,
             float strength) {
    if (!shaker) return;
    engine::Vector3 from = shaker->transform().position();
    float s = ShakeStrength(std::hypot(from.x - position.x, from.y - position.y), strength);
    shaker->Shake(duration, {s, s}, 10, 0.1f, -1, 0.1f, false);
}

}  // namespace vosk::FieldPools
