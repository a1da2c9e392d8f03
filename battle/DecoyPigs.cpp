#include "battle/DecoyPigs.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(DecoyPigs, "DecoyPigs");

}  // namespace vosk
