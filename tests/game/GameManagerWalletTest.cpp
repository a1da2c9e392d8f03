/*
 * Checks the player's purse and stores through the game manager: coins, warehouse stock, boosts,
 * prices, boosters and workers. The tests write into the player record or place buildings with the
 * fixture's helpers, call the manager, then read back the return value or the record. Several run
 * a table of cases in one loop, and where a case changes the record the loop sets the starting
 * values again first, so the cases do not depend on one another. Many expected figures rest on the
 * fixture's level rows and capacities and must be worked out anew if those change.
 */
#include <gtest/gtest.h>

#include "game/EconomyFixture.h"
#include "town/BuildingManager.h"

using namespace vosk;
using namespace vosk::test;
using RT = Resource::Type;
using BT = Building::Type;

namespace {

class WalletTest : public EconomyTest {};

TEST_F(WalletTest, UseCoinSpendsOnlyWhatIsOwned) {
    // A refusal takes nothing: 100 against 150 stays 100, with no part payment. An exact 150
    // passes and leaves 0, and a price of 0 passes on an empty purse.
    struct Case {
        int coins, cost;
        bool ok;
        int left;
    } cases[] = {{100, 150, false, 100}, {200, 150, true, 50}, {150, 150, true, 0}, {0, 0, true, 0}};
    for (const auto& c : cases) {
        popups->messages.clear();
        player().coin = c.coins;
        EXPECT_EQ(gm->UseCoin(c.cost), c.ok) << c.coins << " - " << c.cost;
        EXPECT_EQ(player().coin, c.left);
        EXPECT_EQ(popups->messages.size(), c.ok ? 0u : 1u) << "only a shortfall shows the coin box";
    }
}

TEST_F(WalletTest, ChargeIsCutToTheWarehouseCapUnlessForced) {
    // The cap is 1000 here and limits only what is added: 980 + 50 stops at 1000, while a stock
    // already at 1200 is neither raised nor cut back. Forcing skips the cap and gives 1030.
    struct Case {
        int stock, amount;
        bool force;
        int expected;
    } cases[] = {{980, 50, false, 1000}, {1000, 50, false, 1000}, {1200, 50, false, 1200}, {980, 50, true, 1030},
                 {100, 50, false, 150}};
    for (const auto& c : cases) {
        player().hasResources[RT::WOOD] = c.stock;
        gm->ChargeResource(RT::WOOD, c.amount, c.force);
        EXPECT_EQ(Stock(RT::WOOD), c.expected) << c.stock << " + " << c.amount << (c.force ? " forced" : "");
    }
    ASSERT_FALSE(player().hasResources.contains(RT::AUTO_TICKET));
    gm->ChargeResource(RT::AUTO_TICKET, 5000);
    EXPECT_EQ(Stock(RT::AUTO_TICKET), 5000) << "a first charge is not capped";
}

TEST_F(WalletTest, CapsFollowTheWarehouseOnceItsUpgradeCompletes) {
    player().hasResources[RT::FOOD] = 0;
    SetBuilding(BT::WAREHOUSE, 3, Building::State::BUILDING);  // upgrading from 2 to 3
    gm->ChargeResource(RT::FOOD, 5000);
    EXPECT_EQ(Stock(RT::FOOD), WarehouseCap(2));
    SetBuilding(BT::WAREHOUSE, 3);
    gm->ChargeResource(RT::FOOD, 5000);
    EXPECT_EQ(Stock(RT::FOOD), WarehouseCap(3));
}

TEST_F(WalletTest, StockChecksAndSpending) {
    // Asking for 0 passes for the type values 0 to 14, held or not, whereas spending 0 further
    // down fails for a kind without an entry.
    for (int t = 0; t <= 14; ++t) EXPECT_TRUE(gm->CheckResource(static_cast<RT>(t), 0)) << t;
    EXPECT_TRUE(gm->IsFullResource(RT::AUTO_TICKET)) << "a kind never held counts as full";
    EXPECT_FALSE(gm->CheckResource(RT::AUTO_TICKET, 1));

    player().hasResources[RT::IRON] = 30;
    EXPECT_FALSE(gm->UseResource(RT::IRON, 31));
    EXPECT_EQ(Stock(RT::IRON), 30);
    EXPECT_FALSE(gm->UseResource(RT::AUTO_TICKET, 0)) << "no entry, nothing to spend from";
    EXPECT_TRUE(gm->UseResource(RT::IRON, 30));
    EXPECT_EQ(Stock(RT::IRON), 0);
    // The stock is 0 by now, so the amount alone decides: reaching the cap exactly is not yet over
    // it.
    EXPECT_TRUE(gm->IsOverChargeResource(RT::IRON, WarehouseCap(0) + 1));
    EXPECT_FALSE(gm->IsOverChargeResource(RT::IRON, WarehouseCap(0)));
}

TEST_F(WalletTest, BoostIsReplacedExtendedOrLost) {
    // Each case starts from rate 2 with 100 s left and adds 600 s. The same rate extends to 700, a
    // higher one starts afresh at 600, and a lower one changes nothing.
    struct Case {
        int rate;
        int expectRate, expectRemain;
    } cases[] = {{2, 2, 700}, {3, 3, 600}, {1, 2, 100}};
    for (const auto& c : cases) {
        player().boosingRate = 2;
        player().boostingFinishTime = Util::CurrentTime() + 100;
        gm->UseBoosting(c.rate, 600);
        EXPECT_EQ(gm->GetBoostingResourceRate(), c.expectRate) << "rate " << c.rate;
        EXPECT_EQ(gm->GetBoostingRemain(), c.expectRemain) << "rate " << c.rate;
    }
    Advance(700);
    EXPECT_FALSE(gm->IsBoostingResource());
    EXPECT_EQ(gm->GetBoostingResourceRate(), 1) << "an ended boost falls back to rate 1";
    gm->UseBoosting(1, 60);
    EXPECT_EQ(gm->GetBoostingRemain(), 60) << "any boost starts when none runs";
}

TEST_F(WalletTest, BoostAndSalePrices) {
    gm->boostingCostPerMinute = 7;
    // Only whole minutes are charged: 119 s is one minute at 7, and 59 s is none.
    EXPECT_EQ(gm->GetBoostingCost(119), 7);
    EXPECT_EQ(gm->GetBoostingCost(59), 0);
    struct Case {
        // 30 percent off 999 would be 699.3, and the price expected is 700, not 699. A negative
        // sale leaves the price as it is.
        int cost, sale, expected;
    } cases[] = {{999, 30, 700}, {999, 0, 999}, {29, 100, 0}, {100, -5, 100}, {57, 100, 0}};
    for (const auto& c : cases) EXPECT_EQ(GameManager::GetSaleCost(c.cost, c.sale), c.expected) << c.cost << "/" << c.sale;
}

TEST_F(WalletTest, ResourcePricesComeFromTheFirstRow) {
    // The flag picks the column: true reads the last number of the row, false the middle one. The
    // second FOOD row is never reached, and a kind without a row costs 0.
    gm->resourceCosts = {{RT::FOOD, 1, 3}, {RT::FOOD, 9, 9}, {RT::AUTO_TICKET, 0, 50}};
    EXPECT_EQ(gm->GetResourceCost(RT::FOOD, true), 3);
    EXPECT_EQ(gm->GetResourceCost(RT::FOOD, false), 1);
    EXPECT_EQ(gm->GetResourceCost(RT::IRON, true), 0);
}

TEST_F(WalletTest, ProductionPricesFollowTheProducersLevelRows) {
    // Farm level 2: 12 food per 60 s. Sawmill level 3 (highest): 30 wood per 120 s.
    SetBuilding(BT::FARM, 2);
    SetBuilding(BT::SAWMILL, 3);
    SetBuilding(BT::MINE, 1);
    // The second argument is a percentage of one period's yield: 50 percent of 12 food is 6. A
    // ticket has no producer here and gives the number back unchanged.
    EXPECT_EQ(gm->GetProductResourceAmount(RT::FOOD, 50), 6);
    EXPECT_EQ(gm->GetProductResourceAmount(RT::PRODUCT, 50), 15) << "PRODUCT is the sawmill's wood";
    EXPECT_EQ(gm->GetProductResourceAmount(RT::AUTO_TICKET, 37), 37);
    EXPECT_EQ(gm->GetProductResourceAmount(RT::HP_KIT, 50), 0);
    EXPECT_EQ(gm->GetProductResourceCost(RT::WOOD, 100), 1) << "120 s cost 1 coin";
    EXPECT_EQ(gm->GetProductResourceCost(RT::PRODUCT, 200), 3 * 3) << "240 s cost 3, tripled";
    // One period of 30 wood costs 1 coin to finish, so 5 coins are worth 5 x 30 = 150 wood.
    EXPECT_EQ(gm->GetCoinResourceCost(5, RT::WOOD), 150);
    EXPECT_EQ(gm->GetCoinResourceCost(5, RT::FOOD), 0) << "a 60 s period is free to finish: no price to convert";
    EXPECT_EQ(gm->GetProductResourceAmount(RT::IRON, 100), 4);

    SetBuilding(BT::SAWMILL, 2);
    SetBuilding(BT::FARM, 2);
    EXPECT_EQ(gm->GetProductResourceAmount(RT::PRODUCT, 100), 12) << "a tie goes to the farm";
    player().buildingDatas.erase(static_cast<int>(BT::FARM));
    Feed();
    EXPECT_EQ(gm->GetProductResourceAmount(RT::FOOD, 100), 0) << "no farm row, no yield";
}

TEST_F(WalletTest, BuildingBoostersAreCountedDown) {
    auto list = gm->GetBuildingBoosterList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].time, 60);
    EXPECT_EQ(list[0].amount, 20);
    EXPECT_EQ(list[2].time, 3600);
    EXPECT_TRUE(gm->UseBuildingBooster(60, 20));
    EXPECT_FALSE(gm->UseBuildingBooster(60, 1));
    EXPECT_FALSE(gm->UseBuildingBooster(7, 1));
    ASSERT_EQ(gm->GetBuildingBoosterList().size(), 3u) << "a spent stack keeps its entry";
    EXPECT_EQ(gm->GetBuildingBoosterList()[0].amount, 0);
}

TEST_F(WalletTest, WorkersAreDefaultPlusBoughtMinusBusy) {
    // Five in total with two bought means three by default. Buildings 1 and 2 keep 3 + 1 = 4 busy,
    // which leaves one at rest, and reading WORKER as a resource gives that same figure.
    player().hasResources[RT::WORKER_EXTEND] = 2;
    player().buildingDatas[1].workerCount = 3;
    player().buildingDatas[2].workerCount = 1;
    EXPECT_EQ(gm->GetTotalWorkerCount(), 5);
    EXPECT_EQ(gm->GetExtendWorkerCount(), 2);
    EXPECT_EQ(gm->GetRestWorkerCount(), 1);
    EXPECT_EQ(gm->GetResource(RT::WORKER), 1);
}

TEST_F(WalletTest, ResourceSpritePaths) {
    EXPECT_EQ(GameManager::GetResourceSpritePath(RT::FOOD), "Graphics/TownResource/FOOD");
    EXPECT_EQ(GameManager::GetResourceSpritePath(RT::BOOSTER, 2), "Graphics/TownResource/BOOSTER_2");
    EXPECT_EQ(GameManager::GetResourceSpritePath(RT::WORKER_EXTEND), "Graphics/TownResource/WORKER_EXTEND");
}

}  // namespace
