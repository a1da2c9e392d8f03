/// The warehouse popup (template named after the warehouse's building object): the listed
/// resources against their caps with the owned building boosters, the survivor items with the
/// day's selling allowance, the stored mechanics against the mechanic cap, and a three-slot
/// crafting bench that turns three items into a new one behind a box animation.
///
/// Items on the bench have left the stock: a placed item comes back when its slot is tapped or
/// the popup closes, and a crafted item enters the stock when the box animation ends, or at
/// once when the popup closes first (exactly once either way). Main thread only.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "battle/Obstacle.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/CharacterItemReceiver.h"
#include "town/Resource.h"
#include "town/WarehouseResourceList.h"
#include "ui/Popup.h"
#include "units/Character.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class CharacterItemList;
class DeployObstacleList;
class ItemCraftListItem;
class UI2DSpriteAnimation;
struct PlayerData;

class PopupBuildingWarehouse : public Popup, public CharacterItemReceiver {
public:
    void Awake() override;
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;
    void Close() override;

    std::string GetRepairTitle() const;
    void UpdateResourceUI(const PlayerData& player);
    /// The top rows: `topResources` in order, then one row per owned booster duration, sorted
    /// by time with the resources first (stable).
    std::vector<WarehouseResourceListData> ResourceRows(const PlayerData& player) const;
    /// Asks, then sells one of the item.
    void SellItem(const Character::ItemData& item);
    /// A filled slot gives its item back; an empty one opens the item picker beside it.
    void ClickCraftItem(int slot);
    void SelectItem(const Character::ItemData& itemData) override;
    void ClickCraft();
    void SellMechanic(Obstacle::CurrentData* data);
    void ClickUpgrade();

    /// The item lying in slot 0, 1 or 2; none when empty.
    const std::optional<Character::ItemData>& Slot(int slot) const { return slots_[slot]; }
    /// The crafted item still waiting for the end of the box animation.
    const std::optional<Character::ItemData>& CraftedItem() const { return currentCraftItem; }

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> titleText, repairTitleText, remainSellCostText, craftCostText,
        currentMechanicText;
    engine::Ref<CharacterItemList> sellItemList;
    engine::Ref<ItemCraftListItem> craftItem1, craftItem2, craftItem3;
    engine::Ref<engine::GameObject> disableCraft, upgradeDisable;
    engine::Ref<DeployObstacleList> mechanicList;
    engine::Ref<UI2DSpriteAnimation> craftBoxAni;
    engine::Ref<engine::Image> craftItemImage;
    std::vector<Resource::Type> topResources;
    engine::Ref<WarehouseResourceList> topResourceList;
    float craftItemShowDuration = 2;
    engine::Ref<engine::Button> craftButton, upgradeButton, closeButton;

    // --- State ----------------------------------------------------------------------------------
    int buildingLevel = 0;
    /// The slot waiting for a picked item; -1 for none.
    int currentSelectCraft = -1;
    std::optional<Character::ItemData> currentCraftItem;

private:
    ItemCraftListItem* SlotItem(int slot) const;
    /// The crafted item into the stock, once.
    void StoreCraftedItem();
    engine::Routine BoxRoutine();
    engine::Coroutine box_;
    std::array<std::optional<Character::ItemData>, 3> slots_;
};

}  // namespace vosk
