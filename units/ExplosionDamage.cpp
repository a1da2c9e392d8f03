#include "units/ExplosionDamage.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(ExplosionDamage, "ExplosionDamage");

}  // namespace vosk
