/// The arena's side of UnitScene: its shot and effect pools under the arena's own object. Shots
/// take their shooter's layer there, so each side's shots find only the other side.
#pragma once
#include "battle/SceneUnits.h"

namespace vosk {

class ArenaManager;

class ArenaUnits : public SceneUnits {
public:
    explicit ArenaUnits(ArenaManager& arena);

    Projectile* TakeProjectile(const std::string& name, const engine::GameObject& shooter) override;
    bool ReturnProjectile(Projectile* shot) override;

protected:
    engine::Transform* EffectParent() override;

private:
    ArenaManager& arena_;
};

}  // namespace vosk
