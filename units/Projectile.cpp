#include "units/Projectile.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void Projectile::Shoot(HPObject*, int dmg, bool cri) {
    complete = false;
    damage = dmg;
    isCri = cri;
    gameObject()->SetActive(true);
}

void Projectile::Shoot(engine::Vector3, engine::Vector3, int dmg, bool cri) {
    Shoot(static_cast<HPObject*>(nullptr), dmg, cri);
}

void Projectile::Shoot(float, int dmg, bool cri) {
    Shoot(static_cast<HPObject*>(nullptr), dmg, cri);
}

ENGINE_COMPONENT(Projectile, "Projectile");

}  // namespace vosk
