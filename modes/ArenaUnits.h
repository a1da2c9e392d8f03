/// The arena's side of UnitScene: its shot and effect pools under the arena's own object (no
/// flames: they burn at once). Shots take their shooter's layer there, so each side's shots find
/// only the other side.
#pragma once
#include "battle/SceneUnits.h"

namespace vosk {

class ArenaManager;

class ArenaUnits : public SceneUnits {
public:
    explicit ArenaUnits(ArenaManager& arena);

    Projectile* TakeProjectile(const std::string& name, const engine::GameObject& shooter) override;

protected:
    engine::Transform* Field() override;

private:
    ArenaManager& arena_;
};

}  // namespace vosk
