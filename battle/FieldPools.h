/// What the battle and the explore run do alike with their field: pickups and missiles handed
/// out from a scene pool and listed until they come back, and the shake of a blast near the
/// camera. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class CameraShake;
class Transform;
}  // namespace engine

namespace vosk {

class FieldItem;

namespace FieldPools {

/// One of `pool`'s objects by `path` under `field`, listed in `handedOut`; nullptr when the
/// pool cannot make it.
template <class T>
T* Take(ObjectPooler<T>& pool, const std::string& path, engine::Transform* field,
        std::vector<engine::Ref<T>>& handedOut) {
    T* item = pool.Get(path, field);
    if (item) handedOut.emplace_back(item);
    return item;
}

/// `item` off the list and back into `pool`.
template <class T>
void Return(ObjectPooler<T>& pool, T* item, std::vector<engine::Ref<T>>& handedOut) {
    if (!item) return;
    for (auto it = handedOut.begin(); it != handedOut.end(); ++it)
        if (it->get() == item) {
            handedOut.erase(it);
            break;
        }
    pool.Put(item);
}

/// A pickup as Take gives it; a pickup the pool cannot make is written to the debug log.
FieldItem* TakePickup(ObjectPooler<FieldItem>& pool, const std::string& path,
                      engine::Transform* field, std::vector<engine::Ref<FieldItem>>& handedOut);

/// The strength of a blast `distance` away from the camera: full within 1 unit, then weaker.
float ShakeStrength(float distance, float strength);
/// Shakes the camera for a blast at `position` (distance on the ground plane: the camera's
/// depth is not part of it).
void ShakeAt(engine::CameraShake* shaker, float duration, engine::Vector3 position, float strength);

}  // namespace FieldPools

}  // namespace vosk
