#include "battle/ItemStateIcon.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(ItemStateIcon, "ItemStateIcon");

}  // namespace vosk
