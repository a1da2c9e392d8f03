// The shop's daily lists over a small design table and a fixed random source: weighted draws,
// the daily redraw, free and paid refreshes, bought marks and what a purchase grants.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "game/EconomyFixture.h"
#include "game/ShopLists.h"

namespace vosk::test {
namespace {

using ST = ShopItem::Type;
using Tab = ShopItem::Tab;
using RT = Resource::Type;

// Builds a design row in which only the type, weight, refresh group and level vary. The level
// doubles as the row's identity, because the tests recognise a drawn offer by it.
ShopItem::Data Row(ST type, int rate, int refresh = 0, int level = 1) {
    ShopItem::Data d;
    d.type = type;
    d.rate = rate;
    d.refresh = refresh;
    d.itemLevel = level;
    d.amount = 1;
    d.itemType = Character::ItemType::ATK;
    d.resourceType = RT::REPAIR_KIT;
    return d;
}

class ShopListsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Replaces chance with a queue of scripted numbers. The range is half-open, and a scripted
        // number outside it fails the test, so a wrong upper bound passed by the shop shows up
        // here.
        shop().randomRange = [this](int a, int b) {
            // An exhausted queue gives the lower bound, which picks the first weighted row. Tests
            // that don't care about the draw can leave the queue empty.
            if (draws.empty()) return a;
            const int r = draws.front();
            draws.pop_front();
            EXPECT_TRUE(r >= a && r < b);
            return r;
        };
        // Refresh group 0 holds levels 1 and 2 with a total weight of 80, and group 1 holds only
        // level 3. Group 2 has no rows, which a later test relies on.
        design().shopItemDatas = {Row(ST::CHARACTER_ITEM, 30, 0, 1),
                                  Row(ST::CHARACTER_ITEM, 50, 0, 2),
                                  Row(ST::CHARACTER_ITEM, 100, 1, 3)};
        design().shopRepairItemDatas = {Row(ST::REPAIR, 100)};
        design().shopResourceItemDatas = {Row(ST::REPAIR, 100)};
        // Two item offers, one repair offer and one resource offer make four draws for a full
        // redraw when none of them misses.
        shop().shopItemNum = 2;
        shop().shopRepairItemNum = 1;
        shop().shopResourceItemNum = 1;
    }
    ShopLists& shop() { return gm->shopLists(); }
    // Reduces a list to its levels in order, so one comparison checks both its length and which
    // rows were drawn.
    static std::vector<int> Levels(const std::vector<ShopItem::Data>& list) {
        std::vector<int> out;
        for (const auto& d : list) out.push_back(d.itemLevel);
        return out;
    }
    std::deque<int> draws;
};

TEST_F(ShopListsTest, AWeightedDrawWalksTheRatesAndAMissDrawsAgain) {
    const std::vector<ShopItem::Data> pool = {Row(ST::SKILL, 30, 0, 1), Row(ST::SKILL, 50, 0, 2)};
    struct Case {
        std::vector<int> draws;
        int level;
    };
    // The weights 30 and 50 cover 0 to 29 and 30 to 79. The draws 29 and 30 test the border
    // between the rows, and 79 the last hit. In the last case 85 and 95 fall past the total of 80,
    // so both are thrown away and 31 picks level 2.
    for (const Case& c :
         std::vector<Case>{{{0}, 1}, {{29}, 1}, {{30}, 2}, {{79}, 2}, {{85, 95, 31}, 2}}) {
        draws.assign(c.draws.begin(), c.draws.end());
        ShopItem::Data d = shop().GetRandomShopItem(pool, Tab::ITEM, 4);
        EXPECT_EQ(d.itemLevel, c.level) << "first draw " << c.draws[0];
        EXPECT_EQ(d.id, 4);
        EXPECT_EQ(d.tab, Tab::ITEM);
        EXPECT_EQ(d.rate, 0) << "a drawn offer carries no weight";
        EXPECT_TRUE(draws.empty()) << "every miss drew again";
    }
    // No draw could ever hit a weight of zero, so redrawing on a miss would never finish; the
    // result is an offer of type NONE.
    EXPECT_EQ(shop().GetRandomShopItem({Row(ST::SKILL, 0)}, Tab::ITEM, 0).type, ST::NONE)
        << "a pool without weight ends the draw";
}

TEST_F(ShopListsTest, TheFirstVisitOfADayRedrawsEveryListAndClearsEveryMark) {
    // After the two zeros, 10 falls in level 1's share and 40 in level 2's.
    draws = {0, 0, 10, 40};  // the resource and repair lists are drawn first
    EXPECT_EQ(Levels(gm->GetShopItemData()), (std::vector<int>{1, 2}));
    player().currentShopBuyItems = {0};
    player().currentShopBuyRepairItems = {0};
    player().shopRefreshCountRepair = 2;
    // These numbers expose an unwanted redraw: the resource and repair lists would use them up,
    // and the item draws would then fall back to 0 and give levels 1 and 1.
    draws = {90, 90};
    EXPECT_EQ(Levels(gm->GetShopItemData()), (std::vector<int>{1, 2})) << "same day: kept";
    EXPECT_TRUE(gm->isBuyItem(0));
    now = now.AddDays(1);
    // Assigning a new queue also discards the two unused numbers from the same-day visit. Both 50s
    // fall in level 2's share.
    draws = {0, 0, 50, 50};
    EXPECT_EQ(Levels(gm->GetShopItemData()), (std::vector<int>{2, 2}));
    EXPECT_FALSE(gm->isBuyItem(0));
    EXPECT_FALSE(gm->isBuyRepairItem(0));
    EXPECT_EQ(player().shopRefreshCountRepair, 0);
    EXPECT_EQ(gm->GetShopRepairItemData().size(), 1u);
}

TEST_F(ShopListsTest, ItemRefreshesAreFreeThenPaidThenFreeAgainFromTheFirstPool) {
    shop().itemRefreshFreeCount = 2;
    shop().itemRefreshCosts = {10, 20};
    player().coin = 100;
    // The day's first visit is made before the loop, so that its redraw does not mix with the
    // counted refreshes.
    gm->GetShopItemData();
    std::vector<int> costs;
    std::vector<int> counts;
    // The cost is read before each refresh, at counts 0 to 4. Counts 0 and 1 are free, 2 and 3
    // cost 10 and 20, and at 4 the cost is -1: that refresh takes no coins and sets the count back
    // to 0. So 100 - 10 - 20 leaves 70.
    for (int i = 0; i < 5; ++i) {
        costs.push_back(gm->GetShopItemRefreshCost());
        gm->RefreshShopItems();
        counts.push_back(player().shopRefreshCount);
    }
    EXPECT_EQ(costs, (std::vector<int>{0, 0, 10, 20, -1}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(player().coin, 70);
    EXPECT_EQ(Levels(player().currentShopItems), (std::vector<int>{1, 1}))
        << "back at count 0: the refresh-0 pool";
    // The refresh raises the count first and then draws from the group with that number, here 1.
    gm->RefreshShopItems();
    EXPECT_EQ(Levels(player().currentShopItems), (std::vector<int>{3, 3})) << "the refresh-1 pool";
    gm->RefreshShopItems();
    EXPECT_TRUE(player().currentShopItems.empty())
        << "count 2 has no rows: an empty pool gives an empty list, not an endless draw";
}

TEST_F(ShopListsTest, RepairRefreshesPastTheirPricesRepeatTheLast) {
    shop().repairItemRefreshFreeCount = 0;
    shop().repairItemRefreshCosts = {5, 8};
    player().coin = 100;
    std::vector<int> costs;
    // Unlike the item list, this one does not start over after its last price. The four refreshes
    // cost 5 + 8 + 8 + 8 = 29.
    for (int i = 0; i < 4; ++i) {
        costs.push_back(gm->GetShopRepairItemRefreshCost());
        gm->RefreshShopRepairItems();
    }
    EXPECT_EQ(costs, (std::vector<int>{5, 8, 8, 8}));
    EXPECT_EQ(player().coin, 100 - 29);
}

TEST_F(ShopListsTest, ARefreshOrPurchaseShortOfCoinsChangesNothing) {
    shop().itemRefreshFreeCount = 0;
    shop().itemRefreshCosts = {50};
    gm->survivors().itemBuyCosts = {0, 100, 300, 900};
    player().coin = 10;
    gm->GetShopItemData();
    // Copied after the first visit has filled the list, so any later difference comes from the
    // refused refresh.
    const auto before = player().currentShopItems;
    const int count = player().shopRefreshCount;
    // Had the refresh gone through, the count would be 1 and both draws would give level 3, which
    // the comparison of levels would catch.
    draws = {90, 90};
    gm->RefreshShopItems();
    EXPECT_EQ(player().coin, 10);
    EXPECT_EQ(player().shopRefreshCount, count);
    EXPECT_EQ(Levels(player().currentShopItems), Levels(before));

    ShopItem::Data offer = player().currentShopItems.at(0);
    const int items = player().hasCharacterItems[Character::ItemType::ATK][offer.itemLevel];
    // The offer must cost more than the coins held, or the purchase would be allowed and the
    // checks below would prove nothing.
    ASSERT_GT(offer.GetCost(), 10);
    gm->BuyShopItem(offer);
    EXPECT_EQ(player().coin, 10);
    EXPECT_FALSE(gm->isBuyItem(offer.id));
    EXPECT_EQ(player().hasCharacterItems[Character::ItemType::ATK][offer.itemLevel], items);
}

TEST_F(ShopListsTest, APurchaseGrantsByKindAndMarksItsList) {
    player().coin = 1000000;
    struct Case {
        ST type;
        Tab tab;
        RT resource;
        bool itemMark, repairMark, resourceMark;
    };
    // The tab, not the type, decides which list is marked: the same wood offer marks the resource
    // list from one tab and the item list from the other.
    for (const Case& c :
         std::vector<Case>{{ST::CHARACTER_ITEM, Tab::ITEM, RT::NONE, true, false, false},
                           {ST::REPAIR, Tab::REPAIR, RT::REPAIR_KIT, false, true, false},
                           {ST::RESOURCE, Tab::RESOURCE, RT::WOOD, false, false, true},
                           {ST::RESOURCE, Tab::ITEM, RT::WOOD, true, false, false},
                           {ST::BUILDING_BOOSTER, Tab::ITEM, RT::NONE, true, false, false}}) {
        // Every case uses offer id 3, so a mark left by the case before would pass for this one's.
        player().currentShopBuyItems.clear();
        player().currentShopBuyRepairItems.clear();
        player().currentShopBuyResourceItems.clear();
        ShopItem::Data d;
        d.id = 3;
        d.type = c.type;
        d.tab = c.tab;
        d.resourceType = c.resource;
        d.itemType = Character::ItemType::HP;
        // A booster's level is the key under which it is counted, here 600.
        d.itemLevel = c.type == ST::BUILDING_BOOSTER ? 600 : 2;
        d.amount = 4;
        gm->BuyShopItem(d);
        EXPECT_EQ(gm->isBuyItem(3), c.itemMark) << static_cast<int>(c.type);
        EXPECT_EQ(gm->isBuyRepairItem(3), c.repairMark) << static_cast<int>(c.type);
        EXPECT_EQ(gm->isBuyResourceItem(3), c.resourceMark) << static_cast<int>(c.type);
    }
    // Only the first case grants a character item, so the count equals that one offer's amount.
    EXPECT_EQ(player().hasCharacterItems[Character::ItemType::HP][2], 4);
    EXPECT_EQ(player().hasBuildingBooster[600], 4);
}

TEST_F(ShopListsTest, ASkillOfferAppliesTheSaleToItsUnitPriceARepairOfferToItsTotal) {
    ShopItem::Data skill;
    skill.type = ST::SKILL;
    skill.itemLevel = 2;
    skill.amount = 3;
    skill.sale = 10;
    // For a skill the 10 percent comes off one unit's price and the result is multiplied by 3. The
    // repair offer below multiplies first and takes the sale off the total, so rounding can make
    // the two orders differ.
    const int unit = gm->GetItemBuyCost(2);
    EXPECT_EQ(skill.GetCost(), GameManager::GetSaleCost(unit, 10) * 3);
    ShopItem::Data repair;
    repair.type = ST::REPAIR;
    repair.resourceType = RT::REPAIR_KIT;
    repair.amount = 3;
    repair.sale = 10;
    EXPECT_EQ(repair.GetCost(),
              GameManager::GetSaleCost(gm->GetResourceCost(RT::REPAIR_KIT, true) * 3, 10));
}

}  // namespace
}  // namespace vosk::test
