/*
 * Registers the empty component by name, so that templates can carry it.
 */
#include "units/CharacterSkill.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(CharacterSkill, "CharacterSkill");

}  // namespace vosk
