// What construction and production show: the worker entries, the resource bar's caps and the
// costs flying from the bar to a building.
#pragma once
#include "game/ViewSource.h"
#include "town/Resource.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace vosk {

struct PlayerData;

class WorkerView {
public:
    virtual void UpdateWorkers() = 0;
    virtual void UpdateResourceUI(PlayerData* playerData) = 0;
    virtual void UseResource(Resource::Type type, int use, engine::Transform* target,
                             engine::Camera* targetCamera) = 0;

protected:
    ~WorkerView() = default;
};

}  // namespace vosk
