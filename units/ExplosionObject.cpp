#include "units/ExplosionObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void ExplosionObject::Explosion(int explosionDamage) {
    damage = explosionDamage;
    gameObject()->SetActive(true);
}

ENGINE_COMPONENT(ExplosionObject, "ExplosionObject", ENGINE_FIELD(ExplosionObject, damage));

}  // namespace vosk
