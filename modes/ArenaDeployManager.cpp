#include "modes/ArenaDeployManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(ArenaDeployManager, "ArenaDeployManager");

}  // namespace vosk
