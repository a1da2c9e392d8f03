/// The hospital popup (template named after the hospital's building object): the beds with
/// their countdowns, the waiting queue padded to its length, and the wounded survivors that can
/// be admitted. A tapped survivor heals by time (the first free bed for its food, or the queue
/// for free) or at once with an HP pack; everything running finishes for coins or shortens by a
/// rewarded advert. When the last patient leaves while the popup is open and nobody else is
/// wounded or waiting, every popup closes with "complete_heal". The rules are the game
/// manager's; the popup shows them and calls them. Main thread only.
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"
#include "ui/Popup.h"
#include "units/Character.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class CharacterBedList;
class CharacterSelectList;

class PopupBuildingHospital : public Popup {
public:
    /// Binds the buttons of the template.
    void Awake() override;

    /// Shows the hospital of `data`: settles the due beds first (also those that finished
    /// while the popup was closed), then refreshes.
    void SetData(const Building::Data& data);
    /// SetData with the hospital's current view (when the popup is the top one again).
    void UpdateData();
    void UpdatePopup() override;
    void Close() override;

    /// The bed row's object at `idx`; none outside the rows.
    engine::GameObject* GetBedItem(int idx) const;

    void SelectCharacter(const Character::Data& data);
    void OpenAskObj();
    void CloseAskObj();
    void HealTime();
    void HealItem();
    void UnSelectCharacter(const Character::Data& data);
    void ClickCoinComplete();
    void FastShowRewardVideo();
    void ClickUpgrade();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> titleText, descText;
    engine::Ref<CharacterBedList> characterBedList;
    engine::Ref<CharacterSelectList> characterWaitList, characterSelectList;
    engine::Ref<engine::Text> totalRemainTimeText, adViewText;
    /// Covers: while one is shown its button does nothing.
    engine::Ref<engine::GameObject> healCompleteButtonDisable, healAdvertiseDisable, upgradeDisable,
        healItemDisable;
    engine::Ref<engine::GameObject> askObj;
    engine::Ref<engine::Text> askText, hpPackNumText;
    engine::Ref<engine::Button> healTimeButton, healItemButton, askCloseButton, coinCompleteButton,
        advertiseButton, upgradeButton, closeButton;

    // --- State ----------------------------------------------------------------------------------
    Building::Type buildingType = Building::Type::HOSPITAL;
    std::vector<Character::Data> characterDatas, waitDatas;
    /// Occupied open beds at the last refresh, and at the one before.
    int currentHealCount = 0;
    int preCount = 0;
    /// The first free open bed at the last refresh; -1 when none.
    int currentEmptyBed = -1;
    Character::Data currentSelectCharacter;
    int remainAdTime = 0;

private:
    void CheckAllHeal();
    static bool Shown(const engine::Ref<engine::GameObject>& cover);
    engine::Routine TotalCountdown(int remain);
    engine::Routine AdvertCountdown();
    engine::Coroutine totalCountdown_, advertCountdown_;
};

}  // namespace vosk
