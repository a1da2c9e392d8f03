/// The explore run's side of UnitScene: its shot, flame, effect and pickup pools under the map,
/// its zombies, the enemies' culling distance and the pickups that act on the run.
#pragma once
#include "battle/SceneUnits.h"

namespace vosk {

class ExploreManager;

class ExploreUnits : public SceneUnits {
public:
    explicit ExploreUnits(ExploreManager& explore);

    void DropItem(const std::string& name, engine::Vector3 position) override;
    void SpawnZombie(const std::string& path, engine::Vector3 position,
                     FaceDirection direction) override;
    void SummonZombie(int id, int level, engine::Vector3 position, float range) override;
    std::optional<float> CullDistance() const override;
    void SetConfusion(float duration) override;
    void SetShadowColor(float amount, float duration) override;

protected:
    engine::Transform* Field() override;

private:
    ExploreManager& explore_;
};

}  // namespace vosk
