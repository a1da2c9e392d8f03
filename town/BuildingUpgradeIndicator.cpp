/*
 * Runs the action overlay of one building. SetData stores the building's type and places and
 * labels the overlay; the click handlers later look the building's entry up again by that type.
 * The two action clicks close the overlay first and then act through the game manager or a popup.
 * Closing also refreshes the building's scene object.
 */
#include "town/BuildingUpgradeIndicator.h"

#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/OpenPopup.h"
#include "town/PopupBuilding.h"
#include "town/TownManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

using BT = Building::Type;

// Chooses both the label in SetData and the action in ClickBuilding, so the two agree on which
// types start and stop production by a tap.
bool ProducesAlways(BT t) {
    return t == BT::FARM || t == BT::MINE || t == BT::SAWMILL;
}

}  // namespace

void BuildingUpgradeIndicator::Awake() {
    if (engine::Button* b = buildingButton.get())
        b->onClick.AddListener([this] { ClickBuilding(); });
    if (engine::Button* b = upgradeButton.get()) b->onClick.AddListener([this] { ClickUpgrade(); });
    if (engine::Button* b = upgradeFailButton.get())
        b->onClick.AddListener([this] { UpgradeFail(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

// Looked up at each call; the callers handle a null entry.
Building::Data* BuildingUpgradeIndicator::Data() const {
    return BuildingManager::Instance()->GetData(buildingType);
}

void BuildingUpgradeIndicator::SetData(const Building::Data& data) {
    buildingType = data.modelData.type;
    SetTarget(data.obj ? &data.obj->transform() : nullptr, engine::Camera::main());
    // A type outside those three keeps its ordinary label even in PRODUCING, because its click
    // opens a popup and stops nothing.
    bool stop =
        ProducesAlways(buildingType) && data.currentData->state == Building::State::PRODUCING;
    if (engine::Text* text = buildingButtonText.get())
        text->SetText(stop ? TextManager::Get("stop_producing")
                           : BuildingManager::Instance()->GetIndicatorName(buildingType));
    // The buttons keep the template's states: the building popup says what an upgrade lacks,
    // and the headquarters check would speak up over a town that has no level row.
}

void BuildingUpgradeIndicator::ClickBuilding() {
    // The refresh that closing brings runs before production is changed or a popup opened.
    Close();
    Building::Data* data = Data();
    if (!data) return;
    if (ProducesAlways(buildingType)) {
        // The state is read at the tap: a mine in PRODUCING is stopped, in any other state it is
        // started.
        if (data->currentData->state == Building::State::PRODUCING)
            GameManager::Instance()->RemoveProduce(data);
        else
            GameManager::Instance()->Produce(*data);
        return;
    }
    // HQ, warehouse, hospital, factory: the building's own popup, named after its object.
    OpenBuildingPopup(*data);
}

void BuildingUpgradeIndicator::ClickUpgrade() {
    Close();
    Building::Data* data = Data();
    if (!data) return;
    // The level row decides: a building at level 5 with no row for 5 gets the message, not the
    // popup.
    if (BuildingManager::Instance()->GetLevelData(buildingType, data->currentData->level)) {
        if (auto* popup = dynamic_cast<PopupBuilding*>(PopupManager::Instance()->Open("building")))
            popup->SetData(*data);
    } else {
        PopupManager::Instance()->MessageDialogue(TextManager::Get("need_update"));
    }
}

void BuildingUpgradeIndicator::UpgradeFail() {
    BuildingManager* bm = BuildingManager::Instance();
    // A farm, for instance, is sent to the HQ, while the HQ is sent to the building it waits for.
    Building::Data* blocking =
        buildingType == BT::HQ ? bm->GetNeedUpgradeBuilding() : bm->GetData(BT::HQ);
    if (!blocking || !blocking->obj) return;
    BuildingObject* target = blocking->obj.get();
    target->ClickEvent();
    if (TownManager::HasInstance()) TownManager::Instance()->SetTargetCamera(target->gameObject());
}

void BuildingUpgradeIndicator::Close() {
    // A repeated call on an inactive overlay ends here and does not refresh the building again.
    if (!gameObject()->activeSelf()) return;
    Indicator::Close();
    if (Building::Data* data = Data(); data && data->obj) data->obj->UpdateState();
}

bool BuildingUpgradeIndicator::CheckUpgradeAvailable() {
    Building::Data* data = Data();
    BuildingManager* bm = BuildingManager::Instance();
    // Without an entry or a level row the answer is false, and neither manager check is asked.
    if (!data || !bm->GetLevelData(buildingType, data->currentData->level)) return false;
    return buildingType == BT::HQ ? bm->HqUpgradeAvialable()
                                  : bm->UpgradeAvailable(data->currentData->level);
}

// buildingType is left out of the fields because SetData sets it at run time.
ENGINE_COMPONENT_BASE(BuildingUpgradeIndicator, "BuildingUpgradeIndicator", "Indicator",
                      ENGINE_FIELD(BuildingUpgradeIndicator, buildingButtonText),
                      ENGINE_FIELD(BuildingUpgradeIndicator, buildingButton),
                      ENGINE_FIELD(BuildingUpgradeIndicator, upgradeButton),
                      ENGINE_FIELD(BuildingUpgradeIndicator, upgradeFailButton),
                      ENGINE_FIELD(BuildingUpgradeIndicator, closeButton));

}  // namespace vosk
