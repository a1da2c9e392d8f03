/// The headquarters' popup (template "building_hq", the headquarters object's name): the
/// survivor roster, and for the selected survivor its stats, state and three item slots, with
/// hiring, levelling up, resetting and equipping; and the way to upgrade the headquarters.
/// The selection stays while the popup object lives (popups are pooled), across closing and
/// reopening, until a reset clears it. Picks from the item picker arrive through SelectItem.
/// Main thread only.
#pragma once
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "town/Building.h"
#include "town/CharacterItemReceiver.h"
#include "ui/Popup.h"
#include "units/Character.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class CharacterItemEquip;
class CharacterItemIndicator;
class CharacterSelectList;

class PopupBuildingHQ : public Popup, public CharacterItemReceiver {
public:
    static constexpr const char* maxLevelText = "MAX Level";

    /// Binds the buttons, the slots and the list's row taps.
    void Awake() override;
    /// Takes the headquarters and its usable level, then fills itself.
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;
    /// Also closes an item picker it opened that is still waiting: nothing is picked then.
    void Close() override;

    /// A row tap: that survivor is selected.
    void ClickCharacterItem(const Character::Data& data);
    /// A slot tap: a filled slot is emptied at once, an empty one opens the item picker.
    void ClickCharacterItem(CharacterItemEquip* slot);
    /// Equips the picked item on the selected survivor.
    void SelectItem(const Character::ItemData& itemData) override;
    void ClickLevelup();
    void ClickEmploy();
    void ClickUpgrade();
    void ClickCharacterReset();

    /// The headquarters has a row for its level and every other building has caught up.
    bool CheckUpgradeAvailable();
    /// The selected survivor may level up now: hired, below the level cap, not above the
    /// headquarters' level, all three slots filled.
    bool CheckLevelupAvailable() const;

    // State.
    Building::Type buildingType = Building::Type::HQ;
    int buildingLevel = 0;
    std::vector<Character::Data> characterDatas;
    /// The selected survivor's id; none until the first fill or after a reset.
    std::optional<int> currentSelectCharacter;

    // Settings.
    engine::Ref<engine::Text> titleText;
    engine::Ref<CharacterSelectList> characterList;
    engine::Ref<engine::Text> characterNameText, characterDescText, characterStateText;
    engine::Ref<engine::Image> characterImage;
    engine::Ref<engine::Text> atkText, hpText, criText;
    engine::Ref<CharacterItemEquip> itemATK, itemHP, itemCRI;
    engine::Ref<engine::GameObject> levelupButtonObj, levelupDisableObj;
    engine::Ref<engine::Text> levelupCostText;
    engine::Ref<engine::GameObject> employButtonObj;
    engine::Ref<engine::Text> employCostText;
    engine::Ref<engine::GameObject> characterResetButton;
    engine::Ref<engine::GameObject> upgradeDisable;
    engine::Ref<engine::Button> upgradeButton, closeButton;

private:
    /// The survivor panel for the selection.
    void UpdateCharacterData();
    /// The selected survivor as the roster holds it now.
    Character::Data Selected() const;
    void FocusSelected();
    engine::Ref<CharacterItemIndicator> picker_;
};

}  // namespace vosk
