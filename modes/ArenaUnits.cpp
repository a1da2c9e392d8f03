#include "modes/ArenaUnits.h"

#include "modes/ArenaManager.h"
#include "platform/core/GameObject.h"

namespace vosk {

ArenaUnits::ArenaUnits(ArenaManager& arena)
    : SceneUnits(SceneId::ARENA, arena, arena.effectPooler), arena_(arena) {}

engine::Transform* ArenaUnits::EffectParent() {
    return &arena_.transform();
}

Projectile* ArenaUnits::TakeProjectile(const std::string& name, const engine::GameObject& shooter) {
    Projectile* shot = arena_.projectilePooler.Get(name, EffectParent());
    if (shot) shot->gameObject()->SetLayer(shooter.layer());
    return shot;
}

bool ArenaUnits::ReturnProjectile(Projectile* shot) {
    arena_.projectilePooler.Put(shot);
    return true;
}

}  // namespace vosk
