#include "modes/ArenaManager.h"

#include "platform/ComponentType.h"

namespace vosk {


ENGINE_COMPONENT(ArenaManager, "ArenaManager");

}  // namespace vosk
