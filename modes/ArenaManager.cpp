#include "modes/ArenaManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(ArenaManager, "ArenaManager");

}  // namespace vosk
