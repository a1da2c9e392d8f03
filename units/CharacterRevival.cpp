/*
 * Registers the type on top of "Character", with `deadCount` as its one added field.
 */
#include "units/CharacterRevival.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT_BASE(CharacterRevival, "CharacterRevival", "Character",
                      ENGINE_FIELD(CharacterRevival, deadCount));

}  // namespace vosk
