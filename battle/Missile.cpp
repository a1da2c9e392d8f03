#include "battle/Missile.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(Missile, "Missile");

}  // namespace vosk
