/// Owning survivors and their items: granting, hiring and resetting survivors, the item
/// inventory (equip, unequip, sell within the daily allowance, craft three into one) and the
/// pictures of items and stats. Level-ups are the roster's (CharacterManager::LevelupCharacter).
/// None of the operations saves unless it says so; the callers save.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/ShopItem.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "units/Character.h"

namespace engine {
class GameObject;
}

namespace vosk {

class GameUIManager;
class RecordKeeper;
class Wallet;

class Survivors {
public:
    Survivors(RecordKeeper& records, Wallet& wallet) : records_(records), wallet_(wallet) {}

    // --- Survivors ------------------------------------------------------------------------------
    /// A survivor first met (level 0: known) or granted at `level`; a kind the player already
    /// has an entry for is left as it is. Rebuilds the roster.
    void GetCharacter(const Character::ModelData& data, int level);
    /// A saved entry of level 1 or more.
    bool HasCharacter(int id) const;
    /// Any saved entry.
    bool IsUnlockCharacter(int id) const;
    Character::CurrentData* GetCharacterCurrentData(int id);
    int GetHasCharacterCount() const;
    /// Hires a known survivor for its coins; the collect quest is reported in every case.
    void BuyCharacter(const Character::ModelData& data);
    /// One shop row per kind with a repair-kit price, in table order.
    std::vector<ShopItem::Data> GetShopCharacters() const;
    /// Hires from the shop for repair kits and coins; both shortfalls in one message.
    void BuyShopCharacter(const ShopItem::Data& data);
    int GetCharacterResetCost() const { return characterResetCost; }
    /// Back to a fresh level-1 entry for coins; equipped items are lost.
    void ResetCharacter(int id);

    // --- Items ----------------------------------------------------------------------------------
    /// Adds to the stock of that kind and level. Saves.
    void ChargeCharacterItem(Character::ItemType type, int level, int amount);
    /// Takes one from the stock; false (and a save) when none is there.
    bool UseCharacterItem(Character::ItemType type, int level);
    /// Takes the item from the stock into the survivor's slot; an item already there goes back
    /// to the stock. Nothing without the item.
    Character::CurrentData* CharacterEquipItem(int characterId, Character::ItemType type,
                                               int level);
    /// The slot's item goes back to the stock and the slot empties.
    Character::CurrentData* CharacterUnEuqipItem(int characterId, Character::ItemType type);
    /// One row per level held (count above 0), in the order the levels were first added.
    std::vector<Character::ItemData> GetCharacterItemDatas(Character::ItemType type) const;
    int GetItemBuyCost(int level) const { return At(itemBuyCosts, level); }
    int GetItemSellCost(int level) const { return At(itemSellCosts, level); }
    int GetItemCraftCost(int level) const { return At(itemCraftCosts, level); }
    int GetRemainSellCost() const;
    /// Sells one item for its price while the day's allowance covers it; silently nothing
    /// otherwise.
    void SellItem(const Character::ItemData& item);
    /// Pays the three crafting prices and rolls the result's kind and level; nothing when
    /// short of coins. The three items are already out of the stock; the result is not added.
    std::optional<Character::ItemData> CraftItem(const Character::ItemData& item1,
                                                 const Character::ItemData& item2,
                                                 const Character::ItemData& item3);
    /// The level of a crafting result: one above the mean of the three, rounded down, plus one
    /// with the remainder's chance. `draw3` gives a uniform integer in [0, 3).
    template <class Draw>
    static int CraftLevel(int l1, int l2, int l3, Draw&& draw3) {
        int s = l1 + l2 + l3, q = s / 3, r = s % 3;
        if (r > 0 && draw3() < r) ++q;
        return q + 1;
    }

    // --- Pictures -------------------------------------------------------------------------------
    static engine::SpritePtr GetCharacterStatSprite(Character::ItemType type);
    static engine::SpritePtr GetCharacterItemSprite(Character::ItemType type, int level);
    /// The focus marker template of dragged kits, loaded on first use.
    const engine::GameObject* GetCharacterItemFocusObj();

    // --- Settings -------------------------------------------------------------------------------
    /// Indexed by item level (index 0 included).
    std::vector<int> itemBuyCosts, itemSellCosts, itemCraftCosts;
    int characterResetCost = 1000;

private:
    static int At(const std::vector<int>& list, int level) {
        return level >= 0 && level < static_cast<int>(list.size()) ? list[level] : 0;
    }
    /// Spends a price; a price of 0 or less is free.
    bool Pay(int price);
    void RebuildRoster();

    RecordKeeper& records_;
    Wallet& wallet_;
    const engine::GameObject* focusObj_ = nullptr;
};

}  // namespace vosk
