#include "units/DotDamageCharacter.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(DotDamageCharacter, "DotDamageCharacter", ENGINE_FIELD(DotDamageCharacter, damage),
                 ENGINE_FIELD(DotDamageCharacter, damageTime));

}  // namespace vosk
