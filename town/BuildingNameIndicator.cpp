/*
 * Writes a building's name and level into its label, such as "Farm Lv.3", and registers the
 * component so that scenes can set its text field.
 */
#include "town/BuildingNameIndicator.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace vosk {

void BuildingNameIndicator::SetData(const std::string& name, int level) {
    if (engine::Text* text = nameText.get()) text->SetText(name + " Lv." + std::to_string(level));
}

ENGINE_COMPONENT_BASE(BuildingNameIndicator, "BuildingNameIndicator", "Indicator",
                      ENGINE_FIELD(BuildingNameIndicator, nameText));

}  // namespace vosk
