/*
 * Checks how Wallet spends, charges and prices things against the player record of the shared
 * economy fixture. The tests write balances straight into that record, call the wallet, then read
 * back the record, the coin boxes collected in popups and, where a refusal or silence matters, the
 * log lines. Prices based on production also need building levels, which are set before the query.
 * Saving is checked apart: the other changes stay in memory until a resource charge writes the
 * record out and carries them along.
 */
#include <gtest/gtest.h>

#include <functional>

#include "foundation/GameClock.h"
#include "foundation/SaveCipher.h"
#include "game/EconomyFixture.h"
#include "game/PrefsKey.h"
#include "game/Wallet.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"
#include "town/BuildingManager.h"

using namespace vosk;
using namespace vosk::test;
using RT = Resource::Type;
using BT = Building::Type;

namespace {

class WalletTest : public EconomyPartsTest {};

TEST_F(WalletTest, UseCoinSpendsOnlyWhatIsOwned) {
    struct Case {
        int coins, cost;
        bool ok;
        int left;
    } cases[] = {{100, 150, false, 100}, {200, 150, true, 50}, {150, 150, true, 0}};
    // The fixture is shared by all rounds, so each one empties the boxes and sets the coins
    // itself. Spending 150 of 150 is allowed and leaves 0.
    for (const auto& c : cases) {
        popups->messages.clear();
        player().coin = c.coins;
        EXPECT_EQ(wallet.UseCoin(c.cost), c.ok) << c.coins << " - " << c.cost;
        EXPECT_EQ(player().coin, c.left);
        EXPECT_EQ(popups->messages.size(), c.ok ? 0u : 1u) << "only a shortfall shows the coin box";
    }
}

TEST_F(WalletTest, NegativeOrZeroAmountsAreRefusedWithAnErrorLine) {
    // A price of 0 coins is no refusal: see APriceOfNoCoinsSucceedsSilently.
    std::vector<std::string> errors;
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    // Each balance starts above zero, so a refusal cannot be mistaken for a shortage. A plain
    // subtraction of -100 would raise 50 coins to 150, which the balance checks below would catch.
    player().coin = 50;
    player().hasResources[RT::WOOD] = 70;
    player().hasBuildingBooster[60] = 4;
    struct Case {
        const char* what;
        std::function<bool()> use;
    };
    // The calls are stored and run one per round, so the errors and boxes counted belong to a
    // single call. INT32_MIN has no positive counterpart in an int: negating it overflows.
    const Case cases[] = {
        {"UseCoin(-100)", [&] { return wallet.UseCoin(-100); }},
        {"UseCoin(INT_MIN)", [&] { return wallet.UseCoin(INT32_MIN); }},
        {"UseResource(WOOD, -50)", [&] { return wallet.UseResource(RT::WOOD, -50); }},
        {"UseResource(WOOD, 0)", [&] { return wallet.UseResource(RT::WOOD, 0); }},
        {"UseBuildingBooster(60, -3)", [&] { return wallet.UseBuildingBooster(60, -3); }},
        {"UseBuildingBooster(60, 0)", [&] { return wallet.UseBuildingBooster(60, 0); }},
    };
    for (const Case& c : cases) {
        errors.clear();
        popups->messages.clear();
        EXPECT_FALSE(c.use()) << c.what;
        EXPECT_EQ(player().coin, 50) << c.what;
        EXPECT_EQ(Stock(RT::WOOD), 70) << c.what;
        EXPECT_EQ(player().hasBuildingBooster.at(60), 4) << c.what;
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        EXPECT_TRUE(popups->messages.empty()) << c.what << ": no coin box for a refusal";
    }
    engine::Debug::RemoveLogListener(listener);
}

TEST_F(WalletTest, APriceOfNoCoinsSucceedsSilently) {
    std::vector<std::string> lines;
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error || t == engine::LogType::Warning) lines.push_back(m);
        });
    for (int coins : {0, 50}) {
        player().coin = coins;
        popups->messages.clear();
        EXPECT_TRUE(wallet.UseCoin(0)) << coins;
        EXPECT_EQ(player().coin, coins);
        EXPECT_TRUE(popups->messages.empty()) << coins;
    }
    // The message is evaluated only when the check fails, and then lines has a first element.
    EXPECT_TRUE(lines.empty()) << lines.front();
    engine::Debug::RemoveLogListener(listener);
}

// A charge fills up to the cap, 1000 here: 980 + 50 stops at 1000, while the forced one reaches
// 1030. Stock already above the cap is left alone, so 1200 is not cut down to 1000.
TEST_F(WalletTest, ChargeIsCutToTheWarehouseCapUnlessForced) {
    struct Case {
        int stock, amount;
        bool force;
        int expected;
    } cases[] = {{980, 50, false, 1000},
                 {1000, 50, false, 1000},
                 {1200, 50, false, 1200},
                 {980, 50, true, 1030},
                 {100, 50, false, 150}};
    for (const auto& c : cases) {
        player().hasResources[RT::WOOD] = c.stock;
        wallet.ChargeResource(RT::WOOD, c.amount, c.force);
        EXPECT_EQ(Stock(RT::WOOD), c.expected)
            << c.stock << " + " << c.amount << (c.force ? " forced" : "");
    }
    ASSERT_FALSE(player().hasResources.contains(RT::AUTO_TICKET));
    wallet.ChargeResource(RT::AUTO_TICKET, 5000);
    EXPECT_EQ(Stock(RT::AUTO_TICKET), 5000) << "a first charge is not capped";
}

TEST_F(WalletTest, StockChecksAndSpending) {
    for (int t = 0; t <= 14; ++t) EXPECT_TRUE(wallet.CheckResource(static_cast<RT>(t), 0)) << t;
    EXPECT_TRUE(wallet.IsFullResource(RT::AUTO_TICKET)) << "a kind never held counts as full";
    EXPECT_FALSE(wallet.CheckResource(RT::AUTO_TICKET, 1));

    player().hasResources[RT::IRON] = 30;
    EXPECT_FALSE(wallet.UseResource(RT::IRON, 31));
    EXPECT_EQ(Stock(RT::IRON), 30);
    EXPECT_FALSE(wallet.UseResource(RT::AUTO_TICKET, 1)) << "no entry, nothing to spend from";
    EXPECT_TRUE(wallet.UseResource(RT::IRON, 30));
    EXPECT_EQ(Stock(RT::IRON), 0);
    // Iron is at 0 by now, so the amount alone meets the cap: filling the warehouse exactly is not
    // over, one more is.
    EXPECT_TRUE(wallet.IsOverChargeResource(RT::IRON, WarehouseCap(0) + 1));
    EXPECT_FALSE(wallet.IsOverChargeResource(RT::IRON, WarehouseCap(0)));
}

// Every round starts from rate 2 with 100 s left. The same rate adds its time, 100 + 600 = 700; a
// higher one replaces both, so the old 100 s are gone; a lower one is ignored.
TEST_F(WalletTest, BoostIsReplacedExtendedOrLost) {
    struct Case {
        int rate;
        int expectRate, expectRemain;
    } cases[] = {{2, 2, 700}, {3, 3, 600}, {1, 2, 100}};
    for (const auto& c : cases) {
        player().boosingRate = 2;
        player().boostingFinishTime = GameClock::CurrentTime() + 100;
        wallet.UseBoosting(c.rate, 600);
        EXPECT_EQ(wallet.GetBoostingResourceRate(), c.expectRate) << "rate " << c.rate;
        EXPECT_EQ(wallet.GetBoostingRemain(), c.expectRemain) << "rate " << c.rate;
    }
    Advance(700);
    EXPECT_FALSE(wallet.IsBoostingResource());
    EXPECT_EQ(wallet.GetBoostingResourceRate(), 1) << "an ended boost falls back to rate 1";
    wallet.UseBoosting(1, 60);
    EXPECT_EQ(wallet.GetBoostingRemain(), 60) << "any boost starts when none runs";
}

TEST_F(WalletTest, BoostAndSalePrices) {
    wallet.boostingCostPerMinute = 7;
    // Whole minutes are charged: 119 s hold one, giving 7, and 59 s hold none.
    EXPECT_EQ(wallet.GetBoostingCost(119), 7);
    EXPECT_EQ(wallet.GetBoostingCost(59), 0);
    // 30 percent off 999 is 699.3 and comes out as 700. A full discount gives exactly 0, and a
    // negative one leaves the price unchanged.
    struct Case {
        int cost, sale, expected;
    } cases[] = {{999, 30, 700}, {999, 0, 999}, {29, 100, 0}, {100, -5, 100}, {57, 100, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Wallet::GetSaleCost(c.cost, c.sale), c.expected) << c.cost << "/" << c.sale;
}

TEST_F(WalletTest, ResourcePricesComeFromTheFirstRow) {
    // The flag picks between a row's two numbers: true takes the last, false the middle one. A
    // kind without a row costs 0.
    wallet.resourceCosts = {{RT::FOOD, 1, 3}, {RT::FOOD, 9, 9}, {RT::AUTO_TICKET, 0, 50}};
    EXPECT_EQ(wallet.GetResourceCost(RT::FOOD, true), 3);
    EXPECT_EQ(wallet.GetResourceCost(RT::FOOD, false), 1);
    EXPECT_EQ(wallet.GetResourceCost(RT::IRON, true), 0);
}

TEST_F(WalletTest, ProductionPricesFollowTheProducersLevelRows) {
    // Farm level 2: 12 food per 60 s. Sawmill level 3 (highest): 30 wood per 120 s.
    SetBuilding(BT::FARM, 2);
    SetBuilding(BT::SAWMILL, 3);
    SetBuilding(BT::MINE, 1);
    // The second argument is a percentage of one period's yield: 50 percent of 12 food is 6.
    // PRODUCT follows the producer with the highest level, so here 50 percent of 30 wood is 15.
    EXPECT_EQ(wallet.GetProductResourceAmount(RT::FOOD, 50), 6);
    EXPECT_EQ(wallet.GetProductResourceAmount(RT::PRODUCT, 50), 15)
        << "PRODUCT is the sawmill's wood";
    EXPECT_EQ(wallet.GetProductResourceAmount(RT::AUTO_TICKET, 37), 37);
    EXPECT_EQ(wallet.GetProductResourceAmount(RT::HP_KIT, 50), 0);
    EXPECT_EQ(wallet.GetProductResourceCost(RT::WOOD, 100), 1) << "120 s cost 1 coin";
    EXPECT_EQ(wallet.GetProductResourceCost(RT::PRODUCT, 200), 3 * 3) << "240 s cost 3, tripled";
    // A full period of 30 wood costs 1 coin, so 5 coins are worth 5 * 30 = 150. Food's period
    // costs 0, which must not become a divisor.
    EXPECT_EQ(wallet.GetCoinResourceCost(5, RT::WOOD), 150);
    EXPECT_EQ(wallet.GetCoinResourceCost(5, RT::FOOD), 0)
        << "a 60 s period is free to finish: no price to convert";
    EXPECT_EQ(wallet.GetProductResourceAmount(RT::IRON, 100), 4);

    SetBuilding(BT::SAWMILL, 2);
    SetBuilding(BT::FARM, 2);
    EXPECT_EQ(wallet.GetProductResourceAmount(RT::PRODUCT, 100), 12) << "a tie goes to the farm";
    player().buildingDatas.erase(static_cast<int>(BT::FARM));
    Feed();
    EXPECT_EQ(wallet.GetProductResourceAmount(RT::FOOD, 100), 0) << "no farm row, no yield";
}

TEST_F(WalletTest, BuildingBoostersAreCountedDown) {
    auto list = wallet.GetBuildingBoosterList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].time, 60);
    EXPECT_EQ(list[0].amount, 20);
    EXPECT_EQ(list[2].time, 3600);
    EXPECT_TRUE(wallet.UseBuildingBooster(60, 20));
    EXPECT_FALSE(wallet.UseBuildingBooster(60, 1));
    EXPECT_FALSE(wallet.UseBuildingBooster(7, 1));
    ASSERT_EQ(wallet.GetBuildingBoosterList().size(), 3u) << "a spent stack keeps its entry";
    EXPECT_EQ(wallet.GetBuildingBoosterList()[0].amount, 0);
}

TEST_F(WalletTest, WorkersAreDefaultPlusBoughtMinusBusy) {
    // 2 bought workers make a total of 5, so the default is 3. Two buildings keep 3 + 1 = 4 busy,
    // which leaves 1, and WORKER as a resource gives that same free count.
    player().hasResources[RT::WORKER_EXTEND] = 2;
    player().buildingDatas[1].workerCount = 3;
    player().buildingDatas[2].workerCount = 1;
    EXPECT_EQ(wallet.GetTotalWorkerCount(), 5);
    EXPECT_EQ(wallet.GetExtendWorkerCount(), 2);
    EXPECT_EQ(wallet.GetRestWorkerCount(), 1);
    EXPECT_EQ(wallet.GetResource(RT::WORKER), 1);
}

TEST_F(WalletTest, OnlyChargingAResourceSaves) {
    // These calls change the record in memory and leave it unsaved. The coins go from 1000 to 1000
    // - 10 + 5 = 995, which the stored copy has to show later.
    EXPECT_TRUE(wallet.UseCoin(10));
    wallet.ChargeCoin(5);
    EXPECT_TRUE(wallet.UseResource(RT::WOOD, 1));
    wallet.UseBoosting(2, 60);
    EXPECT_TRUE(wallet.UseBuildingBooster(60, 1));
    EXPECT_FALSE(Saved()) << "left for the next save";
    wallet.ChargeResource(RT::WOOD, 1);
    ASSERT_TRUE(Saved());
    auto stored =
        PlayerDataFromJson(SaveCipher::Decrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->coin, 995) << "the charge stores the earlier changes too";
}

TEST_F(WalletTest, WithoutARecordNothingIsOwnedOrSpent) {
    // A second set of parts on the same host, with no record adopted. Queries have to fall back to
    // neutral answers, and the charges must not create a record that the flush could write.
    GameParts none(parts.host);
    Wallet& w = none.wallet;
    EXPECT_FALSE(w.UseCoin(1));
    w.ChargeCoin(50);
    w.ChargeResource(RT::WOOD, 50);
    EXPECT_EQ(w.GetResource(RT::WOOD), 0);
    EXPECT_TRUE(w.CheckResource(RT::WOOD, 0));
    EXPECT_FALSE(w.CheckResource(RT::WOOD, 1));
    EXPECT_FALSE(w.UseResource(RT::WOOD, 1));
    EXPECT_TRUE(w.IsFullResource(RT::WOOD));
    EXPECT_EQ(w.GetRestWorkerCount(), w.GetDefaultWorkerCount());
    EXPECT_EQ(w.GetBoostingResourceRate(), 1);
    EXPECT_EQ(w.GetBoostingRemain(), 0);
    EXPECT_TRUE(w.GetBuildingBoosterList().empty());
    EXPECT_FALSE(w.UseBuildingBooster(60, 1));
    none.records.FlushSaves(false);
    EXPECT_FALSE(Saved());
}

}  // namespace
