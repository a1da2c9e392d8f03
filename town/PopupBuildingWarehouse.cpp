// Sections: helpers / rows / opening, refresh and closing / selling / the crafting bench /
// registration.
#include "town/PopupBuildingWarehouse.h"

#include <algorithm>
#include <cctype>

#include "battle/DeployObstalceListItem.h"
#include "battle/ObstacleManager.h"
#include "foundation/EnumName.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/CharacterItemIndicator.h"
#include "town/ItemCraftListItem.h"
#include "town/PopupBuilding.h"
#include "ui/CharacterItemList.h"
#include "ui/GameUIManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using hud::SetText;
using hud::Show;
using hud::Shown;

using IT = Character::ItemType;
using RT = Resource::Type;

}  // namespace

// --- Rows ----------------------------------------------------------------------------------------

void WarehouseResourceItem::SetData(const WarehouseResourceListData& d) {
    // One row type serves both resources and boosters, so each part that differs is set or hidden
    // on every call; a row reused for the other kind keeps nothing of its old look.
    ListItem::SetData(d);
    GameManager* gm = GameManager::Instance();
    if (engine::GameObject* check = checkObject.get())
        check->SetActive(gm->GetResource(d.resourceType) >= d.amount);
    const bool booster = d.type == WarehouseResourceListData::Type::BUILDING_BOOSTER;
    // A booster shows how many are owned, such as X3; a resource shows the amount against its cap,
    // such as 120/500.
    if (engine::Text* t = numText.get())
        t->SetText(booster ? "X" + TextFormat::Format("{0:n0}", d.amount)
                           : std::to_string(d.amount) + "/" + std::to_string(d.maxAmount));
    if (engine::Text* t = timeText.get()) {
        t->gameObject()->SetActive(booster);
        if (booster) t->SetText(TimeText::GetTimeAmount(d.time));
    }
    SetResourceImage(d.resourceType);
}

// Repair kits are shown as a running frame animation, other types as a single sprite with the
// animation switched off so that it does not play over the picture. Nothing changes unless both
// the animation and the image are set.
void WarehouseResourceItem::SetResourceImage(Resource::Type type) {
    UI2DSpriteAnimation* ani = resourceAni.get();
    engine::Image* image = resourceImage.get();
    if (!ani || !image) return;
    GameManager* gm = GameManager::Instance();
    if (type == RT::REPAIR_KIT) {
        ani->frames = gm->GetResourceSprites(RT::REPAIR_KIT);
        ani->SetEnabled(true);
    } else {
        image->SetSprite(gm->GetResourceSprite(type));
        ani->SetEnabled(false);
    }
    // Starts at 1, so types without an entry in resourceSizes get the plain scale. The loop does
    // not stop at a match: if a type is listed twice, the last entry counts.
    float s = 1;
    for (const auto& size : resourceSizes)
        if (size.type == type) s = size.scale;
    image->transform().SetLocalScale({s, s, 1});
    image->SetNativeSize();
}

void ItemCraftListItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener holds a Ref and tests it, so a tap that arrives after the row is gone does
        // nothing.
        engine::Ref<ItemCraftListItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

// The placeholder and the item picture are opposites: exactly one is meant to be visible. The
// sprite is looked up only for a filled row, as an empty one has no item to look up.
void ItemCraftListItem::SetData(const Character::ItemData& d) {
    ListItem::SetData(d);
    const bool empty = Empty();
    if (engine::GameObject* o = noneObj.get()) o->SetActive(empty);
    if (engine::Image* image = itemImage.get()) {
        image->gameObject()->SetActive(!empty);
        if (!empty)
            image->SetSprite(GameManager::Instance()->GetCharacterItemSprite(d.type, d.level));
    }
}

// --- Opening, refresh and closing ------------------------------------------------------------

void PopupBuildingWarehouse::Awake() {
    if (engine::Button* b = craftButton.get()) b->onClick.AddListener([this] { ClickCraft(); });
    if (engine::Button* b = upgradeButton.get()) b->onClick.AddListener([this] { ClickUpgrade(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

// Maps slot numbers 0 to 2 to the bench rows. The result is null for other numbers and for a row
// that is not set, so callers test it.
ItemCraftListItem* PopupBuildingWarehouse::SlotItem(int slot) const {
    switch (slot) {
        case 0:
            return craftItem1.get();
        case 1:
            return craftItem2.get();
        case 2:
            return craftItem3.get();
        default:
            return nullptr;
    }
}

// Fills the lists first, then puts the box back to its resting picture and works out the level.
// The title, buildingLevel and the upgrade cover are set here and not in UpdatePopup.
void PopupBuildingWarehouse::Open(engine::Vector3 position) {
    Popup::Open(position);
    UpdatePopup();
    if (UI2DSpriteAnimation* ani = craftBoxAni.get()) {
        ani->Pause();
        ani->ResetToBeginning();
    }
    BuildingManager* bm = BuildingManager::Instance();
    const Building::Data* data = bm->GetData(Building::Type::WAREHOUSE);
    const Building::CurrentData* c = data ? data->currentData : nullptr;
    // While the warehouse is being built up, its stored level already counts the one under
    // construction, so one is taken off: stored level 5 in state BUILDING is shown and checked as
    // 4. Without current data the level is 0.
    buildingLevel = c ? (c->state == Building::State::BUILDING ? c->level - 1 : c->level) : 0;
    SetText(titleText,
            bm->GetName(Building::Type::WAREHOUSE) + " Lv." + std::to_string(buildingLevel));
    Show(upgradeDisable, !bm->UpgradeAvailable(buildingLevel));
    SetText(repairTitleText, GetRepairTitle());
    // Ends a box routine that may remain from before and hides its picture, so the bench opens
    // with a closed box.
    StopCoroutine(box_);
    box_ = {};
    if (engine::Image* image = craftItemImage.get()) image->gameObject()->SetActive(false);
}

// Joins the names of topResources with slashes and ends with the booster's name. Two resources A
// and B give (A/B/booster); with none listed only the booster remains in the brackets.
std::string PopupBuildingWarehouse::GetRepairTitle() const {
    std::string title = "(";
    for (RT type : topResources) title += TextManager::Get(LowerEnumName(type)) + "/";
    return title + TextManager::Get("building_booster") + ")";
}

// Redraws everything that depends on stock, slots or storage. Every method here that moves an item
// calls it afterwards, apart from Close, so the slots and the lists do not drift apart.
void PopupBuildingWarehouse::UpdatePopup() {
    GameManager* gm = GameManager::Instance();
    SetText(remainSellCostText, TextFormat::Format("{0:n0}", gm->GetRemainSellCost()));

    std::vector<Character::ItemData> items;
    // The sale list is grouped by kind in this fixed order: attack, health, then critical items.
    for (IT kind : {IT::ATK, IT::HP, IT::CRI})
        for (const auto& row : gm->GetCharacterItemDatas(kind)) items.push_back(row);
    if (CharacterItemList* list = sellItemList.get()) {
        engine::Ref<PopupBuildingWarehouse> self(this);
        list->SetEvent([self](const Character::ItemData& item) {
            if (self) self->SellItem(item);
        });
        list->UpdateList(items);
    }

    // The cost adds up the filled slots only, so it grows as the player fills the bench, while the
    // cover goes away only when all three are filled. With slots 0 and 2 taken, two costs are
    // added and crafting stays covered.
    int cost = 0;
    bool full = true;
    for (int slot = 0; slot < 3; ++slot) {
        const auto& item = slots_[static_cast<size_t>(slot)];
        if (item)
            cost += gm->GetItemCraftCost(item->level);
        else
            full = false;
        if (ItemCraftListItem* row = SlotItem(slot)) {
            engine::Ref<PopupBuildingWarehouse> self(this);
            // The slot number is captured by value, so each row reports its own slot; the item
            // passed by the row is not needed.
            row->SetEvent([self, slot](const Character::ItemData&) {
                if (self) self->ClickCraftItem(slot);
            });
            // An empty slot still sends a default item to its row, which clears the picture of the
            // item that was there before.
            row->SetData(item.value_or(Character::ItemData{}));
        }
    }
    SetText(craftCostText, TextFormat::Format("{0:n0}", cost));
    Show(disableCraft, !full);

    // The list gets pointers to the game manager's entries rather than copies, so SellMechanic can
    // pass on the very entry that was tapped. They are collected again on each refresh and should
    // not be kept beyond it.
    std::vector<Obstacle::CurrentData*> mechanics;
    for (Obstacle::CurrentData& d : gm->GetCurrentObstacleDatas()) mechanics.push_back(&d);
    if (DeployObstacleList* list = mechanicList.get()) {
        engine::Ref<PopupBuildingWarehouse> self(this);
        list->SetEvent([self](Obstacle::CurrentData* const& d) {
            if (self) self->SellMechanic(d);
        });
        list->UpdateList(mechanics);
    }
    SetText(currentMechanicText, std::to_string(gm->GetMechanicStorageCount()) + " / " +
                                     std::to_string(BuildingManager::Instance()->MaxMechanic()));
    if (const PlayerData* p = gm->GetPlayerData()) UpdateResourceUI(*p);
}

// Builds one row per entry of topResources, then one per booster duration the player holds. A
// resource missing from the player's map is listed with 0 instead of being left out.
std::vector<WarehouseResourceListData> PopupBuildingWarehouse::ResourceRows(
    const PlayerData& player) const {
    using Row = WarehouseResourceListData;
    std::vector<Row> rows;
    BuildingManager* bm = BuildingManager::Instance();
    for (RT type : topResources) {
        auto owned = player.hasResources.find(type);
        rows.push_back({Row::Type::RESOURCE, type,
                        owned == player.hasResources.end() ? 0 : owned->second,
                        bm->MaxResource(type), 0});
    }
    for (const auto& [time, count] : player.hasBuildingBooster)
        rows.push_back({Row::Type::BUILDING_BOOSTER, RT::BUILDING_BOOSTER, count, 0, time});
    // Resource rows have time 0, so they come before boosters with a positive duration, and the
    // boosters follow from shortest to longest: 0, 0, 3600, 600 becomes 0, 0, 600, 3600. The sort
    // must be stable, or the resources could lose the order of topResources.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.time < b.time; });
    return rows;
}

void PopupBuildingWarehouse::UpdateResourceUI(const PlayerData& player) {
    if (WarehouseResourceList* list = topResourceList.get()) list->UpdateList(ResourceRows(player));
}

// Gives back everything the bench still holds. Items in the slots were taken out of the stock when
// they were selected, so closing without this step would lose them.
void PopupBuildingWarehouse::Close() {
    Popup::Close();
    // A crafted item still in its box goes into the stock now (the routine will not).
    StopCoroutine(box_);
    box_ = {};
    StoreCraftedItem();
    GameManager* gm = GameManager::Instance();
    for (auto& item : slots_) {
        // Each slot is emptied after its item is returned, so closing a second time returns
        // nothing twice.
        if (!item) continue;
        gm->ChargeCharacterItem(item->type, item->level, 1);
        item.reset();
    }
    // With no slot remembered, a selection that arrives after closing is ignored by SelectItem.
    currentSelectCraft = -1;
}

// --- Selling -------------------------------------------------------------------------------------

void PopupBuildingWarehouse::SellItem(const Character::ItemData& item) {
    // Empty rows and used-up items raise no question.
    if (item.type == IT::NONE || item.amount <= 0) return;
    GameManager* gm = GameManager::Instance();
    // The text key is made of the kind in lower case and the level, for example
    // character_item_atk_2.
    std::string name = TextManager::Get(
        TextFormat::Format("character_item_{0}_{1}", LowerEnumName(item.type), item.level));
    std::string question = TextFormat::Format(TextManager::Get("sell_character_item"), name,
                                              gm->GetItemSellCost(item.level));
    engine::Ref<PopupBuildingWarehouse> self(this);
    // The answer comes later, when the popup may be gone. The item is therefore captured by value
    // and the sale does not depend on the popup; only the refresh needs it and is skipped without
    // it.
    PopupManager::Instance()->Message(question, true, [self, item](bool yes) {
        if (!yes) return;
        GameManager::Instance()->SellItem(item);
        if (self) self->UpdatePopup();
    });
}

// Sells at once, without the question that SellItem asks. The refresh has to follow, because the
// list still holds the pointer to the sold entry.
void PopupBuildingWarehouse::SellMechanic(Obstacle::CurrentData* data) {
    if (!data) return;
    ObstacleManager::Instance()->SellMechanicItem(*data);
    UpdatePopup();
}

void PopupBuildingWarehouse::ClickUpgrade() {
    PopupManager* popups = PopupManager::Instance();
    BuildingManager* bm = BuildingManager::Instance();
    // Relies on the cover that Open set from buildingLevel. The notice names the level after the
    // headquarters' current one, so headquarters at level 2 give 3.
    if (Shown(upgradeDisable)) {
        Building::Data* hq = bm->GetData(Building::Type::HQ);
        int next = (hq && hq->currentData ? hq->currentData->level : 0) + 1;
        if (auto* notice = dynamic_cast<PopupDialogue*>(popups->Open("dialogue_bottom")))
            notice->SetData(TextFormat::Format(TextManager::Get("not_enough_hq_level"), next));
        return;
    }
    Building::Data* data = bm->GetData(Building::Type::WAREHOUSE);
    if (!data) return;
    if (auto* popup = dynamic_cast<PopupBuilding*>(popups->Open("building"))) popup->SetData(*data);
    Close();
}

// --- The crafting bench --------------------------------------------------------------------------

void PopupBuildingWarehouse::ClickCraftItem(int slot) {
    if (slot < 0 || slot > 2) return;
    auto& item = slots_[static_cast<size_t>(slot)];
    if (item) {
        GameManager::Instance()->ChargeCharacterItem(item->type, item->level, 1);
        item.reset();
        UpdatePopup();
        return;
    }
    GameUIManager* hud = GameManager::Instance()->gameUIManager.get();
    if (!hud) return;
    if (auto* picker = dynamic_cast<CharacterItemIndicator*>(hud->GetIndicator("character_item"))) {
        picker->SetData(IT::NONE);
        ItemCraftListItem* row = SlotItem(slot);
        picker->SetTarget(row ? &row->transform() : nullptr,
                          PopupManager::Instance()->popupCamera.get());
        // Stored only once the picker has been found, so a slot is never left waiting for a picker
        // that did not open.
        currentSelectCraft = slot;
    }
}

// Moves one item from the stock into the slot remembered by ClickCraftItem. From here on the item
// belongs to the slot: it must either go back to the stock, through ClickCraftItem or Close, or be
// used up by ClickCraft.
void PopupBuildingWarehouse::SelectItem(const Character::ItemData& itemData) {
    if (currentSelectCraft < 0 || currentSelectCraft > 2) return;
    auto& slot = slots_[static_cast<size_t>(currentSelectCraft)];
    // The slot is taken meanwhile, or the item is gone: nothing moves.
    if (slot || !GameManager::Instance()->UseCharacterItem(itemData.type, itemData.level)) {
        UpdatePopup();
        return;
    }
    // Holds exactly one piece, whatever amount the tapped stock row showed, because one was taken
    // out.
    slot = Character::ItemData{itemData.type, itemData.level, 1};
    currentSelectCraft = -1;
    UpdatePopup();
}

void PopupBuildingWarehouse::ClickCraft() {
    if (Shown(disableCraft)) return;
    // A crafted item that is not yet stored blocks the next craft; otherwise the new result would
    // overwrite it and it would be lost.
    if (!slots_[0] || !slots_[1] || !slots_[2] || currentCraftItem) return;
    std::optional<Character::ItemData> made =
        GameManager::Instance()->CraftItem(*slots_[0], *slots_[1], *slots_[2]);
    if (!made) return;  // coins short: the slots keep their items
    currentCraftItem = made;
    // The three items are used up, so the slots are cleared without returning anything to the
    // stock.
    for (auto& item : slots_) item.reset();
    // The animation must be playing before the routine starts, since BoxRoutine takes a box that
    // is not playing as finished and would reveal the item at once.
    if (UI2DSpriteAnimation* ani = craftBoxAni.get()) ani->Play();
    // The previous routine may still be showing its item, which is already stored and so does not
    // block this craft. Left running, it would hide the picture and reset the box in the middle of
    // the new one.
    StopCoroutine(box_);
    box_ = StartCoroutine(BoxRoutine());
    UpdatePopup();
}

// Clears currentCraftItem before charging the stock, so the item is added once even though both
// BoxRoutine and Close call this. With nothing crafted it does nothing.
void PopupBuildingWarehouse::StoreCraftedItem() {
    std::optional<Character::ItemData> made = std::exchange(currentCraftItem, std::nullopt);
    if (made) GameManager::Instance()->ChargeCharacterItem(made->type, made->level, 1);
}

// Waits for the box to finish, shows the item, stores it, and after craftItemShowDuration hides it
// and resets the box. Without a box animation the wait is skipped.
engine::Routine PopupBuildingWarehouse::BoxRoutine() {
    while (craftBoxAni && craftBoxAni->isPlaying()) co_await engine::WaitForEndOfFrame();
    // The picture has to be set before StoreCraftedItem, which clears the item whose kind and
    // level are read here.
    if (currentCraftItem)
        if (engine::Image* image = craftItemImage.get()) {
            image->gameObject()->SetActive(true);
            image->SetSprite(GameManager::Instance()->GetCharacterItemSprite(
                currentCraftItem->type, currentCraftItem->level));
        }
    // Stored before the display time rather than after it, so the refreshed stock already contains
    // the item and the next craft is possible while the picture is still visible.
    StoreCraftedItem();
    UpdatePopup();
    co_await engine::WaitForSeconds(craftItemShowDuration);
    if (engine::Image* image = craftItemImage.get()) image->gameObject()->SetActive(false);
    if (UI2DSpriteAnimation* ani = craftBoxAni.get()) ani->ResetToBeginning();
    box_ = {};
}

// --- Registration --------------------------------------------------------------------------------

ENGINE_COMPONENT_BASE(PopupBuildingWarehouse, "PopupBuildingWarehouse", "Popup",
                      ENGINE_FIELD(PopupBuildingWarehouse, titleText),
                      ENGINE_FIELD(PopupBuildingWarehouse, repairTitleText),
                      ENGINE_FIELD(PopupBuildingWarehouse, remainSellCostText),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftCostText),
                      ENGINE_FIELD(PopupBuildingWarehouse, currentMechanicText),
                      ENGINE_FIELD(PopupBuildingWarehouse, sellItemList),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftItem1),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftItem2),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftItem3),
                      ENGINE_FIELD(PopupBuildingWarehouse, disableCraft),
                      ENGINE_FIELD(PopupBuildingWarehouse, upgradeDisable),
                      ENGINE_FIELD(PopupBuildingWarehouse, mechanicList),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftBoxAni),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftItemImage),
                      ENGINE_FIELD(PopupBuildingWarehouse, topResources),
                      ENGINE_FIELD(PopupBuildingWarehouse, topResourceList),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftItemShowDuration),
                      ENGINE_FIELD(PopupBuildingWarehouse, craftButton),
                      ENGINE_FIELD(PopupBuildingWarehouse, upgradeButton),
                      ENGINE_FIELD(PopupBuildingWarehouse, closeButton));

// The registrations run while this static is initialised, and the value itself is not used. They
// are chained with &&, so one that returns false keeps those after it from running.
[[maybe_unused]] static const bool kWarehouseResourceItemRegistered =
    engine::RegisterComponent<WarehouseResourceItem>(
        "WarehouseResourceItem",
        ListItem<WarehouseResourceListData>::Fields(
            {engine::MakeField("resourceSizes", &WarehouseResourceItem::resourceSizes),
             engine::MakeField("resourceImage", &WarehouseResourceItem::resourceImage),
             engine::MakeField("resourceAni", &WarehouseResourceItem::resourceAni),
             engine::MakeField("timeText", &WarehouseResourceItem::timeText),
             engine::MakeField("numText", &WarehouseResourceItem::numText),
             engine::MakeField("checkObject", &WarehouseResourceItem::checkObject)})) &&
    engine::RegisterComponent<WarehouseResourceList>(
        "WarehouseResourceList", CustomList<WarehouseResourceListData>::Fields()) &&
    engine::RegisterComponent<ItemCraftListItem>(
        "ItemCraftListItem", ListItem<Character::ItemData>::Fields(
                                 {engine::MakeField("noneObj", &ItemCraftListItem::noneObj),
                                  engine::MakeField("itemImage", &ItemCraftListItem::itemImage)}));

}  // namespace vosk
