/*
 * Adds a building's name and a shortcut to its popup to the coin-complete overlay. The base
 * versions of Awake and SetData run first, then this class sets up its own button and text; a tap
 * closes the overlay and picks the popup by kind.
 */
#include "town/BuildingCoinCompleteIndicator.h"

#include "foundation/TimeText.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/OpenPopup.h"

namespace vosk {

void BuildingCoinCompleteIndicator::Awake() {
    CoinCompleteIndicator::Awake();
    if (engine::Button* b = buildingButton.get())
        b->onClick.AddListener([this] { ClickBuilding(); });
}

void BuildingCoinCompleteIndicator::SetData(const Building::Data& data) {
    CoinCompleteIndicator::SetData(data);
    if (engine::Text* t = buildingText.get())
        t->SetText(BuildingManager::Instance()->GetIndicatorName(data.modelData.type));
}

std::string BuildingCoinCompleteIndicator::TimeText(int remain) const {
    // Before `::` only types and namespaces are looked up, so this reaches the TimeText class and
    // not the method of the same name.
    return TimeText::GetTimeHourString(remain);
}

void BuildingCoinCompleteIndicator::ClickBuilding() {
    Close();
    Building::Data* data = Data();
    if (!data || !data->obj) return;
    using BT = Building::Type;
    BT kind = data->modelData.type;
    bool tutorial = TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
    // During the tutorial a tap for the sawmill only closes the overlay; without a tutorial
    // manager the flag is false.
    if (kind == BT::SAWMILL && tutorial) return;
    if (kind == BT::FARM || kind == BT::MINE || kind == BT::SAWMILL) {
        OpenProductPopup(*data);
        return;
    }
    OpenBuildingPopup(*data);
}

ENGINE_COMPONENT_BASE(BuildingCoinCompleteIndicator, "BuildingCoinCompleteIndicator",
                      "CoinCompleteIndicator",
                      ENGINE_FIELD(BuildingCoinCompleteIndicator, buildingText),
                      ENGINE_FIELD(BuildingCoinCompleteIndicator, buildingButton));

}  // namespace vosk
