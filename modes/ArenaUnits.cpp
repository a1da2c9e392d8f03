/*
 * Binds the shared scene unit services to the arena's own pools and places their objects under the
 * arena's transform.
 */
#include "modes/ArenaUnits.h"

#include "modes/ArenaManager.h"
#include "platform/core/GameObject.h"

namespace vosk {

ArenaUnits::ArenaUnits(ArenaManager& arena)
    : SceneUnits(SceneId::ARENA, arena, {arena.effectPooler, arena.projectilePooler}),
      arena_(arena) {}

engine::Transform* ArenaUnits::Field() {
    return &arena_.transform();
}

Projectile* ArenaUnits::TakeProjectile(const std::string& name, const engine::GameObject& shooter) {
    Projectile* shot = SceneUnits::TakeProjectile(name, shooter);
    // Set at each take, as a pooled shot may still carry its former shooter's layer.
    if (shot) shot->gameObject()->SetLayer(shooter.layer());
    return shot;
}

}  // namespace vosk
