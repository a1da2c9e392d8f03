/*
 * Forwards the scene's calls to the explore run and its zombie manager. The run is held by
 * reference and must outlive this object, while the manager is looked up afresh on each zombie
 * call.
 */
#include "modes/ExploreUnits.h"

#include "modes/ExploreManager.h"
#include "modes/ExploreZombieManager.h"
#include "platform/core/GameObject.h"

namespace vosk {

// The base takes the pools from the parameter, because explore_ is set only after the base is
// built.
ExploreUnits::ExploreUnits(ExploreManager& explore)
    : SceneUnits(SceneId::EXPLORE, explore,
                 {explore.effectPooler, explore.projectilePooler, &explore.flamePooler}),
      explore_(explore) {}

// Gives nullptr while the run has no map object, so callers must test the result.
engine::Transform* ExploreUnits::Field() {
    engine::GameObject* map = explore_.battleTransform.get();
    return map ? &map->transform() : nullptr;
}

void ExploreUnits::DropItem(const std::string& name, engine::Vector3 position) {
    // A name for which the run gives no item drops nothing, without a message.
    if (FieldItem* item = explore_.GetItem(name)) item->Init(position);
}

// The run's zombies have a manager of their own, which may come and go apart from the run's.
void ExploreUnits::SpawnZombie(const std::string& path, engine::Vector3 position,
                               FaceDirection direction) {
    if (ExploreZombieManager::HasInstance())
        ExploreZombieManager::Instance()->SpawnZombie(path, position, direction);
}

void ExploreUnits::SummonZombie(int id, int level, engine::Vector3 position, float range) {
    if (ExploreZombieManager::HasInstance())
        ExploreZombieManager::Instance()->SummonZombie(id, level, position, range);
}

std::optional<float> ExploreUnits::CullDistance() const {
    return explore_.showDistance;
}

void ExploreUnits::SetConfusion(float duration) {
    explore_.SetConfusion(duration);
}

void ExploreUnits::SetShadowColor(float amount, float duration) {
    explore_.SetShadowColor(amount, duration);
}

}  // namespace vosk
