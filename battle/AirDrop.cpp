#include "battle/AirDrop.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(AirDrop, "AirDrop", ENGINE_FIELD(AirDrop, damage));

}  // namespace vosk
