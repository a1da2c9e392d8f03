/// The scavenger popup (template "scavenger"): the destinations (locked until their wave is
/// cleared), four places for the survivors to send, the food the run costs, the start, and
/// while a run is out its countdown with the button that brings the crew back (with the loot
/// once the time is up, empty-handed before). The run itself is the game manager's. Main
/// thread only.
#pragma once
#include <optional>
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/ScavengerData.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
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

/// A destination row: its picture, hours, loot range and lock.
class ScavengerItem : public ListItem<ScavengerData> {
public:
    void Awake() override;
    void SetData(const ScavengerData& d) override;
    /// A locked destination cannot be chosen.
    void ClickItem() override;

    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Text> nameText, descText, unlockText;
    engine::Ref<engine::GameObject> lockObj;
};

class ScavengerList : public CustomList<ScavengerData> {};

class PopupScavenger : public Popup {
public:
    static constexpr int SelectCharacterMaxNum = 4;

    void Awake() override;
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;
    void Close() override;

    void InitCharacterDatas();
    void ClickScavengerData(const ScavengerData& data);
    int CurrentNeedFood();
    bool isScavengeAvailable();
    void SelectCharacter(const Character::Data& data);
    void UnSelectCharacter(const Character::Data& data);
    void ClickScavenger();
    void ClickCompleteScavenger();
    void TestClickCompleteScavenger();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<ScavengerList> scavengerList;
    engine::Ref<CharacterSelectList> characterSelectList, characterSelectedList;
    engine::Ref<engine::GameObject> scavengerDisable, scavengingObj, testCompleteButtonObj;
    engine::Ref<engine::Text> completeButtonText, remainTimeText;
    engine::Ref<ResourceListItem> foodResourceItem;
    engine::Ref<engine::Button> scavengerButton, completeButton, testCompleteButton, closeButton;

    // --- State ----------------------------------------------------------------------------------
    std::vector<Character::Data> characterDatas;
    std::vector<Character::Data> selectedCharacterDatas;
    /// The chosen destination; kept between openings.
    std::optional<ScavengerData> currentScavengerData;

private:
    int Chosen() const;
    void Rebind();
    /// Brings the crew back and shows what they brought.
    void Complete();
    engine::Routine Countdown(int remain);
    engine::Coroutine countdown_;
};

}  // namespace vosk
