/// The production popup of a farm, mine or sawmill (template "building_product"): the
/// building, what it makes per cycle, the survivors working in it beside those free to work,
/// the time until production fills the warehouse's cap, and the way to the upgrade. A tap on a
/// free survivor puts it to work, a tap on a working one sends it back. The rules are the game
/// manager's. Main thread only.
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"
#include "town/ProductTimeList.h"
#include "ui/Popup.h"
#include "units/Character.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class CharacterSelectList;
class ResourceListItem;

class PopupBuildingProduct : public Popup {
public:
    void Awake() override;
    void SetData(const Building::Data& data);
    void UpdatePopup() override;

    bool CheckProduceAvailable() const;
    bool CheckUpgradeAvailable();
    void ProduceCharacter(const Character::Data& data);
    void RemoveProduceCharacter(const Character::Data& data);
    /// A timed batch with the chosen time; without a chosen time nothing starts.
    void ClickProduce();
    void ClickUpgrade();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Image> buildingImage;
    engine::Ref<engine::Text> titleText, descText, workRemainTime;
    engine::Ref<CharacterSelectList> characterSelectList, characterSelectedList;
    engine::Ref<ResourceListItem> resourceItem;
    engine::Ref<engine::GameObject> producingDisable, upgradeDisable, workObject, restObject;
    engine::Ref<engine::Button> produceButton, upgradeButton, closeButton;

    // --- State ----------------------------------------------------------------------------------
    Building::Type buildingType = Building::Type::NONE;
    std::vector<Character::Data> characterDatas;
    /// One place per production worker of the level; an empty place holds no survivor.
    std::vector<Character::Data> selectedCharacterDatas;
    ProductTimeList::Data currentSelectTime;

private:
    Building::Data* Data() const;
    /// Seconds until production fills the cap.
    int FullCharge() const;
    void ShowFullCharge(int remain);
    engine::Routine Countdown();
    engine::Coroutine countdown_;
};

}  // namespace vosk
