/*
 * Shows what the next level of a building costs and starts its construction. SetData fills the
 * widgets and puts the cover over the build button when something is missing; ClickBuild goes by
 * that cover instead of testing again. With the cover up, ShortfallMessage writes the notice and
 * AfterShortfall decides where its closing leads. The popup keeps just the building's type between
 * calls, and UpdatePopup refills everything through SetData.
 */
#include "town/PopupBuilding.h"

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/OpenPopup.h"
#include "town/ResourceListItem.h"
#include "town/TownManager.h"
#include "town/UpgradeRules.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using RT = Resource::Type;

using hud::SetText;

}  // namespace

void PopupBuilding::Awake() {
    if (engine::Button* b = buildButton.get()) b->onClick.AddListener([this] { ClickBuild(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

// Type NONE means the popup has not been filled yet. The null result turns UpdatePopup and
// ClickBuild into no-ops until SetData has run.
Building::Data* PopupBuilding::Data() const {
    return buildingType == Building::Type::NONE
               ? nullptr
               : BuildingManager::Instance()->GetData(buildingType);
}

void PopupBuilding::SetData(const Building::Data& data) {
    // Stored before anything else, because CheckBuildAvailable at the end of this method finds the
    // building through it.
    buildingType = data.modelData.type;
    if (!data.nextLevelData) {
        // The top of the table in this version: nothing to build.
        Close();
        PopupManager::Instance()->MessageDialogue(TextManager::Get("need_update"));
        return;
    }
    BuildingManager* bm = BuildingManager::Instance();
    int level = data.currentData->level;
    if (engine::Image* image = buildingImage.get()) {
        image->SetSprite(bm->GetBuildingPopupSprite(buildingType));
        if (image->sprite()) image->SetPreserveAspect(true);
    }
    std::string title = bm->GetName(buildingType) + " Lv." + std::to_string(level);
    // The step is added only if the table has a row for the level above: level 2 reads "Lv.2", an
    // arrow, then "Lv.3". A first construction starts from "Lv.0".
    if (bm->GetLevelData(buildingType, level + 1))
        title += " " + TextManager::Get("arrow_right") + " Lv." + std::to_string(level + 1);
    SetText(titleText, title);
    SetText(descText, bm->GetDesc(buildingType));

    const Building::LevelData& next = *data.nextLevelData;
    if (ResourceListItem* r = woodResource.get()) r->SetData(RT::WOOD, next.resourceWood);
    if (ResourceListItem* r = ironResource.get()) r->SetData(RT::IRON, next.resourceIron);
    if (ResourceListItem* r = foodResource.get()) r->SetData(RT::FOOD, next.resourceFood);
    if (ResourceListItem* r = plasmaResource.get()) r->SetData(RT::REPAIR_KIT, next.resourcePlasma);
    if (ResourceListItem* r = workerResource.get()) r->SetData(RT::WORKER, next.buildCharacter);
    if (ResourceListItem* r = buildingResource.get()) {
        r->SetData(next.requireBuildingType, next.requireBuildingLevel);
        // The widget names the building; its picture stands where a resource's icon would.
        if (engine::Image* icon = r->resourceImage.get()) {
            engine::SpritePtr picture = bm->GetBuildingPopupSprite(next.requireBuildingType);
            icon->SetSprite(picture);
            icon->SetPreserveAspect(true);
            // Set both ways, so a building without a picture leaves no blank image, and a later
            // refill with a picture shows the icon again.
            icon->gameObject()->SetActive(picture != nullptr);
        }
    }
    SetText(buildingTimeText, TimeText::GetTimeHourString(next.buildTime));
    // ClickBuild reads this cover as its answer, so it has to be set anew whenever resources,
    // workers or building levels change; UpdatePopup does that by running SetData again.
    if (engine::GameObject* cover = buildDisable.get()) cover->SetActive(!CheckBuildAvailable());
}

bool PopupBuilding::CheckBuildAvailable() {
    const Building::Data* data = Data();
    return data && UpgradeRules::CanBuild(*data);
}

void PopupBuilding::UpdatePopup() {
    // SetData can close the popup and open a notice. A popup already on its way out must not do
    // that a second time.
    if (isClosing()) return;
    if (const Building::Data* data = Data()) SetData(*data);
}

// Repeats the checks one by one to name each missing item. Short of wood and workers, it returns
// two lines and sets `resource` to true; short of workers alone, it returns one line and leaves it
// false. With no building or no next level the text is empty.
std::string PopupBuilding::ShortfallMessage(bool& resource) {
    resource = false;
    const Building::Data* data = Data();
    if (!data || !data->nextLevelData) return {};
    const Building::LevelData& next = *data->nextLevelData;
    GameManager* gm = GameManager::Instance();
    std::string message;
    // The break goes before a line, not after it, so the text neither starts nor ends with an
    // empty line.
    auto line = [&message](const std::string& text) {
        if (!message.empty()) message += "\n";
        message += text;
    };
    // The name is a text key, looked up when the line is written.
    struct Cost {
        RT type;
        int amount;
        const char* name;
    };
    for (const Cost& c :
         {Cost{RT::IRON, next.resourceIron, "iron"}, Cost{RT::WOOD, next.resourceWood, "wood"},
          Cost{RT::FOOD, next.resourceFood, "food"},
          Cost{RT::REPAIR_KIT, next.resourcePlasma, "repair_kit"}}) {
        if (gm->CheckResource(c.type, c.amount)) continue;
        line(TextFormat::Format(TextManager::Get("not_enough_resource"), TextManager::Get(c.name)));
        resource = true;
    }
    // Workers and the required building leave `resource` false, because the shop is the way out
    // for resources alone.
    if (gm->GetRestWorkerCount() < next.buildCharacter) line(TextManager::Get("not_enough_worker"));
    BuildingManager* bm = BuildingManager::Instance();
    if (!bm->IsBuildingLevel(next.requireBuildingType, next.requireBuildingLevel))
        line(TextFormat::Format(TextManager::Get("need_building_level"),
                                bm->GetName(next.requireBuildingType), next.requireBuildingLevel));
    return message;
}

void PopupBuilding::ClickBuild() {
    if (isClosing()) return;
    Building::Data* data = Data();
    if (!data) return;
    engine::GameObject* cover = buildDisable.get();
    // A popup without a cover object counts as available and goes straight to the construction.
    if (!(cover && cover->activeSelf())) {
        BuildingManager::Instance()->StartBuilding(*data);
        Close();
        return;
    }
    bool resource = false;
    std::string message = ShortfallMessage(resource);
    // The requirement is copied out now because the notice is closed later, when the building's
    // next-level row may have changed.
    Building::Type required =
        data->nextLevelData ? data->nextLevelData->requireBuildingType : Building::Type::NONE;
    int requiredLevel = data->nextLevelData ? data->nextLevelData->requireBuildingLevel : 0;
    auto* notice = dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom"));
    if (!notice) return;
    // The popup may be gone by the time the notice closes, so the callback holds a checked
    // reference.
    engine::Ref<PopupBuilding> self(this);
    notice->SetData(message, [self, resource, required, requiredLevel] {
        if (self) self->AfterShortfall(resource, required, requiredLevel);
    });
}

// Resources come first: short of both iron and a building level, the player is led to the shop and
// this popup stays open behind it. Only with resources in order does the required building count.
void PopupBuilding::AfterShortfall(bool resource, Building::Type required, int requiredLevel) {
    if (resource) {
        PopupShop::OpenAt("Shop", PopupShop::Category::RESOURCE);
        return;
    }
    BuildingManager* bm = BuildingManager::Instance();
    if (bm->IsBuildingLevel(required, requiredLevel)) return;  // only workers were short
    Close();
    // A required building without an object in the scene cannot be tapped, so the path ends with
    // the popup closed.
    Building::Data* target = bm->GetData(required);
    if (!target || !target->obj) return;
    if (TownManager::HasInstance())
        TownManager::Instance()->SetTargetCamera(target->obj->gameObject());
    // The popup and the notice are still closing: the tap waits for them.
    target->obj->ClickEventAfterPopups();
}

ENGINE_COMPONENT_BASE(
    PopupBuilding, "PopupBuilding", "Popup", ENGINE_FIELD(PopupBuilding, buildingImage),
    ENGINE_FIELD(PopupBuilding, titleText), ENGINE_FIELD(PopupBuilding, descText),
    ENGINE_FIELD(PopupBuilding, buildingTimeText), ENGINE_FIELD(PopupBuilding, woodResource),
    ENGINE_FIELD(PopupBuilding, ironResource), ENGINE_FIELD(PopupBuilding, foodResource),
    ENGINE_FIELD(PopupBuilding, plasmaResource), ENGINE_FIELD(PopupBuilding, workerResource),
    ENGINE_FIELD(PopupBuilding, buildingResource), ENGINE_FIELD(PopupBuilding, buildDisable),
    ENGINE_FIELD(PopupBuilding, buildButton), ENGINE_FIELD(PopupBuilding, closeButton));

}  // namespace vosk
