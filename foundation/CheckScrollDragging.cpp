/*
 * Registers the component under its name, with no fields listed.
 */
#include "foundation/CheckScrollDragging.h"

#include "platform/core/ComponentType.h"

namespace vosk {

ENGINE_COMPONENT(CheckScrollDragging, "CheckScrollDragging");

}  // namespace vosk
