/// The shop's daily lists: the item, repair and resource offers drawn by weight from the design
/// pools, kept in the player record for the day, redrawn on the first shop visit of a new day
/// and on request for a growing coin price, their bought marks, and the purchase of an offer.
/// A refresh or purchase short of coins changes nothing. Only the charge operations that save
/// (items, resources) save. Main thread only.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "game/Promotions.h"  // RecordSetting
#include "game/ShopItem.h"
#include "platform/core/ComponentType.h"  // settings read from the scene

namespace vosk {

class ShopLists {
public:
    /// A skill offer's count by a percent threshold.
    struct AmountRate {
        int num = 0;
        int rate = 0;
    };

    /// The item list, after the daily redraw when the day changed.
    std::vector<ShopItem::Data> GetShopItemData();
    std::vector<ShopItem::Data> GetShopRepairItemData() const;
    std::vector<ShopItem::Data> GetShopResourceItemData() const;
    std::vector<ShopItem::Data> CreateShopItemList();
    std::vector<ShopItem::Data> CreateShopRepairItemList();
    std::vector<ShopItem::Data> CreateShopResourceItemList();
    void RefreshShopItems();
    void RefreshShopRepairItems();
    void RefreshShopResourceItems();
    /// 0 while free refreshes are left; the next paid price; -1 past the item list's prices.
    int GetShopItemRefreshCost() const;
    /// Past their prices the last one repeats.
    int GetShopRepairItemRefreshCost() const;
    int GetShopResourceItemRefreshCost() const;
    int GetShopItemRefreshRemainTime() const;
    int GetShopRepairItemRefreshRemainTime() const;
    std::string GetShopItemRefreshText() const;
    std::string GetShopRepairItemRefreshText() const;
    std::string GetShopResourceItemRefreshText() const;
    /// One weighted draw: a number 0..99 walks the pool's rates; a miss draws again.
    ShopItem::Data GetRandomShopItem(const std::vector<ShopItem::Data>& datas, ShopItem::Tab tab,
                                     int id) const;
    int GetRandomSkillItemNum() const;
    bool isBuyItem(int id) const;
    bool isBuyRepairItem(int id) const;
    bool isBuyResourceItem(int id) const;
    bool isBuyBoostItem(int id) const;
    /// Spends the price and grants the offer; a shortfall shows its notice and changes nothing.
    void BuyShopItem(const ShopItem::Data& data);

    // Settings.
    int shopItemNum = 6;
    int shopRepairItemNum = 3;
    int shopResourceItemNum = 3;
    int itemRefreshFreeCount = 1;
    int repairItemRefreshFreeCount = 1;
    int resourceItemRefreshFreeCount = 1;
    std::vector<int> itemRefreshCosts{50, 100, 200};
    std::vector<int> repairItemRefreshCosts{50};
    std::vector<int> resourceItemRefreshCosts{50};
    std::vector<int> boostItemRefreshCosts;
    std::vector<AmountRate> numRates;

    /// A whole number in [a, b); tests give a fixed sequence.
    std::function<int(int a, int b)> randomRange;

private:
    int Random(int a, int b) const;
    std::vector<ShopItem::Data> Draw(const std::vector<ShopItem::Data>& pool, ShopItem::Tab tab,
                                     int count) const;
    /// Pays a refresh of `price`; a negative price is free and puts `count` back to 0.
    bool PayRefresh(int price, int& count) const;
};

VOSK_JSON_RECORD(ShopLists::AmountRate, num, rate)

}  // namespace vosk

namespace engine {
template <>
struct FieldTraits<vosk::ShopLists::AmountRate> : vosk::RecordSetting<vosk::ShopLists::AmountRate> {
};
}  // namespace engine
