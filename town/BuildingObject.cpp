#include "town/BuildingObject.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void BuildingObject::UpdateState() {}

ENGINE_COMPONENT(BuildingObject, "BuildingObject", ENGINE_FIELD(BuildingObject, type));

}  // namespace vosk
