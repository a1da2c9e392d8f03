// The daily check-in cycle, advert counts and waits, and the sale packages' windows, lists and
// purchases, run by the game manager's own parts over a small town and an injected clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/EconomyFixture.h"
#include "game/Promotions.h"
#include "game/TutorialManager.h"
#include "platform/device/Prefs.h"

namespace vosk::test {
namespace {

using T = RewardItem::Type;

RewardItem::Data Coin(int amount) {
    return {T::COIN, 0, 0, amount, false};
}

// Adds a known seven-day reward table to the economy fixture, and helpers that play a town entry
// as the game would.
class PromotionsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Cleared first, so that the list holds exactly the seven days added below.
        promo().dailyCheckRewards.clear();
        for (int day = 1; day <= 7; ++day)
            promo().dailyCheckRewards.push_back({day, {Coin(10 * day)}});
        // Day n pays 10 * n coins, so an amount tells which day was paid; the bonus of 1000 is
        // more than all seven days together (280).
        promo().dailyCheckTotalReward = {0, {Coin(1000)}};
    }
    Promotions& promo() { return gm->promotions(); }
    int Opened(const std::string& name) const {
        return static_cast<int>(std::count(popups->opened.begin(), popups->opened.end(), name));
    }
    /// A town entry on the day `now` stands on; claims when the check-in opened.
    bool EnterAndClaim() {
        // The list of opened popups keeps growing, so an opening is noticed by comparing the count
        // before and after.
        const int before = Opened("daily_check");
        gm->CheckDailyCheck();
        // No popup means there is nothing to claim today, and the reward call is skipped.
        if (Opened("daily_check") == before) return false;
        gm->RewardDailyCheck();
        return true;
    }
};

TEST_F(PromotionsTest, TheCheckInCycleRunsAcrossAMonthOneClaimPerDayAndStartsOverAfterTheLastDay) {
    std::vector<int> counts, coins;
    int bonuses = 0;
    for (int day = 0; day < 30; ++day) {
        const int before = player().coin;
        ASSERT_TRUE(EnterAndClaim()) << "day " << day;
        counts.push_back(gm->GetCurrentDailyCheckCount());
        // The bonus becomes available only after the seventh claim of a cycle, so in 30 days it
        // comes on days 7, 14, 21 and 28.
        if (gm->IsAvailableTotalDailCheckReward()) {
            gm->RewardTotalDailyCheck();
            ++bonuses;
            EXPECT_FALSE(gm->IsAvailableTotalDailCheckReward()) << "the bonus once a day";
            EXPECT_TRUE(gm->IsRewardTotalDailyCheck());
        }
        // The second entry has to be tried before the date moves on, while today's claim still
        // stands.
        EXPECT_FALSE(EnterAndClaim()) << "a second entry the same day opens nothing to claim";
        coins.push_back(player().coin - before);
        now = now.AddDays(1);
    }
    // 30 days are four full cycles and two days more, which is why the list ends with 1, 2.
    const std::vector<int> expectCounts = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1,
                                           2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2};
    EXPECT_EQ(counts, expectCounts);
    EXPECT_EQ(bonuses, 4);
    EXPECT_EQ(coins[0], 10);
    EXPECT_EQ(coins[6], 70 + 1000) << "the seventh day and the bonus";
    EXPECT_EQ(coins[7], 10) << "a new cycle from the first day";
    // Each of the 30 daily claims and each of the 4 bonuses shows the reward popup once.
    EXPECT_EQ(Opened("reward"), 30 + 4);
}

TEST_F(PromotionsTest, AMissedDayNeitherSkipsNorResetsTheCycle) {
    ASSERT_TRUE(EnterAndClaim());
    now = now.AddDays(1);
    ASSERT_TRUE(EnterAndClaim());
    // The cycle counts claims and not calendar days: this is the fifth day since the start but the
    // third claim, so it pays 3 * 10 = 30 and not 50.
    now = now.AddDays(3);  // two days away
    const int before = player().coin;
    ASSERT_TRUE(EnterAndClaim());
    EXPECT_EQ(gm->GetCurrentDailyCheckCount(), 3);
    EXPECT_EQ(player().coin - before, 30) << "the third day's reward, not the fifth";
}

TEST_F(PromotionsTest, AnUnclaimedBonusIsLostWhenTheNextCycleStarts) {
    // Puts the record in the state after a seventh claim made today, with the bonus still open.
    player().dailyCheckCount = 7;
    player().dailyCheckRewardLastDay = GameClock::GetToday();
    EXPECT_TRUE(gm->IsAvailableTotalDailCheckReward());
    now = now.AddDays(1);
    const int before = player().coin;
    ASSERT_TRUE(EnterAndClaim());
    EXPECT_EQ(gm->GetCurrentDailyCheckCount(), 1);
    EXPECT_FALSE(gm->IsAvailableTotalDailCheckReward());
    // Only the first day's 10 arrives; the 1000 is not paid late.
    EXPECT_EQ(player().coin - before, 10);
}

TEST_F(PromotionsTest, TheCheckInWaitsWhileTheTutorialRuns) {
    TutorialManager::Instance()->isTutorial = true;
    gm->CheckDailyCheck();
    EXPECT_EQ(Opened("daily_check"), 0);
    TutorialManager::Instance()->isTutorial = false;
    // The entry during the tutorial must not use up the day, so the same date still opens the
    // check-in afterwards.
    gm->CheckDailyCheck();
    EXPECT_EQ(Opened("daily_check"), 1);
}

TEST_F(PromotionsTest, AdvertWaitsCountFromTheirStampOnTheLowThirtyTwoBits) {
    struct Case {
        int64_t stamp, now;
        int term, remain;
    };
    // The stamp is 2^32 - 5 and now is 2^32 + 5, whose low 32 bits are just 5. Subtracted in 32
    // bits the difference is still 10, which leaves 300 - 10 = 290.
    const int64_t big = (int64_t{1} << 32) - 5;  // the low bits wrap between stamp and now
    // A stamp of zero or below means no wait. At 700 exactly the 300 of the term have passed, so
    // the wait is over on that second and not one later.
    for (const Case& c : std::vector<Case>{{0, 1000, 300, 0},
                                           {-7, 1000, 300, 0},
                                           {990, 1000, 300, 290},
                                           {700, 1000, 300, 0},
                                           {big, big + 10, 300, 290}}) {
        EXPECT_EQ(Promotions::RemainTime(c.stamp, c.now, c.term), c.remain)
            << c.stamp << " -> " << c.now;
    }
}

TEST_F(PromotionsTest, CoinAdvertsPayTheirListInOrderAndANewDayStartsTheCountsOver) {
    promo().coinRewardAdvertise = {100, 200, 300};
    promo().coinRewardAdvertiseTerm = 300;
    gm->UpdateCoinRewardAdvertise();
    std::vector<int> paid;
    for (int i = 0; i < 4; ++i) {
        const int before = player().coin;
        // The clock stands still through all four calls: this call pays and stamps the time
        // without checking the wait itself, so a caller has to ask for the remaining time first.
        gm->SetCoinRewardAdTime(GameClock::CurrentTime());
        paid.push_back(player().coin - before);
    }
    EXPECT_EQ(paid, (std::vector<int>{100, 200, 300, 300})) << "past the list, the last amount";
    // The count goes on past the list: 3 entries less 4 views gives -1, so a caller must not take
    // the difference for a number of adverts left.
    EXPECT_EQ(gm->GetCoinRewardTotalCount() - gm->GetCoinRewardCurrentCount(), -1);
    Advance(10);
    // 10 of the 300 seconds have passed since the last stamp.
    EXPECT_EQ(gm->GetCoinRewardRemainTime(), 290);

    gm->SetBoostingRewardAdTime(GameClock::CurrentTime());
    EXPECT_EQ(gm->GetBoostingRewardCurrentCount(), 1);
    EXPECT_EQ(player().boosingRate, promo().advertiseRewardData.level);

    gm->UpdateCoinRewardAdvertise();
    EXPECT_EQ(gm->GetCoinRewardCurrentCount(), 4) << "the same day keeps its counts";
    // The new day is noticed only when the update runs; it then clears the counts and waits of
    // both kinds of advert, and the coins start again with the first amount.
    now = now.AddDays(1);
    gm->UpdateCoinRewardAdvertise();
    EXPECT_EQ(gm->GetCoinRewardCurrentCount(), 0);
    EXPECT_EQ(gm->GetBoostingRewardCurrentCount(), 0);
    EXPECT_EQ(gm->GetCoinRewardRemainTime(), 0);
    EXPECT_EQ(gm->GetBoostingRewardRemainTime(), 0);
    EXPECT_EQ(gm->GetCoinRewardCurrentCoin(), 100);
}

class PackageTest : public PromotionsTest {
protected:
    void SetUp() override {
        PromotionsTest::SetUp();
        for (const char* id : {"p.once", "p.other", "p.shop"}) {
            // Sale starts and skip marks live in the device preferences, which outlast a test, so
            // they are removed before each one.
            engine::Prefs::DeleteKey(SalePackageData::StartKey(id));
            engine::Prefs::DeleteKey(SalePackageData::SkipKey(id));
        }
        once.id = "p.once";
        once.originId = "p.once.full";
        once.name = "package";
        once.duration = 3600;
        once.rewardDatas = {{T::RESOURCE, static_cast<int>(Resource::Type::WOOD), 0, 5000, false},
                            Coin(500)};
        other = once;
        other.id = "p.other";
        other.originId.clear();
        // The copy keeps the originId of once, so a purchase under "p.once.full" fits both and
        // still has to be booked on once.
        shop = once;
        shop.id = "p.shop";
        // The two lists follow different rules: packages in packageDatas can be bought once, those
        // in salePackageDatas again and again. The tests reach the first list by index, so its
        // order matters.
        promo().packageDatas = {once, other};
        promo().salePackageDatas = {shop};
    }
    static std::vector<std::string> Ids(const std::vector<SalePackageData>& list) {
        std::vector<std::string> ids;
        for (const auto& d : list) ids.push_back(d.id);
        return ids;
    }
    SalePackageData once, other, shop;
};

TEST_F(PackageTest, APackageRunsItsWindowOnSaleThenWaitsInTheShopUntilBought) {
    EXPECT_TRUE(gm->GetCurrentSalePackageData().empty()) << "nothing opened yet";
    gm->PackageOpen("p.once");
    EXPECT_EQ(promo().packageDatas[0].GetRemainTime(), 3600);
    EXPECT_EQ(Ids(gm->GetCurrentSalePackageData()), std::vector<std::string>{"p.once"});
    EXPECT_TRUE(gm->GetCurrentPackageData().empty());
    // The window ends at exactly its duration: after 3600 seconds the package leaves the sale list
    // and joins the shop list. The package that was never opened appears in neither.
    Advance(3600);
    EXPECT_TRUE(gm->GetCurrentSalePackageData().empty());
    EXPECT_EQ(Ids(gm->GetCurrentPackageData()), std::vector<std::string>{"p.once"});

    // Bought under its full-price id: marked under its own.
    gm->BuyPackage("p.once.full");
    EXPECT_EQ(player().buyPackages, std::vector<std::string>{"p.once"});
    EXPECT_TRUE(gm->GetCurrentPackageData().empty());
    EXPECT_TRUE(gm->GetCurrentSalePackageData().empty());
}

TEST_F(PackageTest, AOneTimePackageIsGrantedOnceAShopPackageEveryTime) {
    const int coins = player().coin;
    const int wood = player().hasResources[Resource::Type::WOOD];
    gm->BuyPackage("p.other");
    // The mark in buyPackages is what stops the second grant, so coins and wood arrive once and
    // the id is listed once.
    gm->BuyPackage("p.other");  // a purchase reported twice
    EXPECT_EQ(player().coin - coins, 500);
    EXPECT_EQ(player().buyPackages, std::vector<std::string>{"p.other"});
    EXPECT_EQ(player().hasResources[Resource::Type::WOOD] - wood, 5000)
        << "not capped by the warehouse";

    gm->BuyPackage("p.shop");
    gm->BuyPackage("p.shop");
    EXPECT_EQ(player().coin - coins, 500 + 2 * 500);
    EXPECT_EQ(player().buyPackages.size(), 1u) << "shop packages are never marked";
    // An id that is in neither list grants nothing and raises no error.
    gm->BuyPackage("no.such.package");
    EXPECT_EQ(player().coin - coins, 1500);
}

TEST_F(PackageTest, AForcedOpenRestartsARunningSaleOnlyAtADateBetweenItsStartAndNow) {
    SalePackageData& d = promo().packageDatas[1];
    const int64_t t0 = GameClock::CurrentTime();  // 2026-03-01 12:00
    // Opened half an hour ago, at 11:30, so half of the 3600 seconds is left.
    d.Open(t0 - 1800);
    ASSERT_EQ(d.GetRemainTime(), 1800);
    d.ForceOpen("2026-03-02");  // later than now: untouched
    EXPECT_EQ(d.GetRemainTime(), 1800);
    d.ForceOpen("2026-03-01 11:20:00");  // before the start (11:30): untouched
    EXPECT_EQ(d.GetRemainTime(), 1800);
    // A restart at 11:45 ends at 12:45, which is 45 minutes or 2700 seconds from now.
    d.ForceOpen("2026-03-01 11:45:00");  // between start and now: restarts there
    EXPECT_EQ(d.GetRemainTime(), 2700);
    // Text that can't be read as a date leaves the running sale alone.
    d.ForceOpen("not a date");
    EXPECT_EQ(d.GetRemainTime(), 2700);

    // Run out: a forced open starts it again at the date, past or future.
    Advance(7200);
    ASSERT_LT(d.GetRemainTime(), 1);
    d.ForceOpen("2026-03-05");
    // Open and remaining time are separate: the package counts as open with nothing left, so it is
    // listed in the shop and not on sale.
    EXPECT_TRUE(d.IsOpen());
    EXPECT_EQ(d.GetRemainTime(), 0) << "a start in the future leaves nothing yet";
    EXPECT_EQ(Ids(gm->GetCurrentPackageData()), std::vector<std::string>{"p.other"});

    d.Open(GameClock::CurrentTime());
    d.Expire();
    // Expiring does not end the sale at once but cuts it down to its last ten seconds.
    EXPECT_EQ(d.GetRemainTime(), 10);
}

TEST_F(PackageTest, OpensAskedForWhileTheTimeIsFetchedWaitAndOnlyTheLastCounts) {
    SalePackageData& d = promo().packageDatas[0];
    // While this flag is set the current time isn't known, so an open is only noted in IsWaitOpen
    // and carried out later by PackageWaitOpen.
    gm->clock().isGetNetworkTime = true;
    d.ForceOpen("2026-03-01 11:00:00");
    d.Open();
    EXPECT_FALSE(d.IsOpen());
    EXPECT_TRUE(d.IsWaitOpen);
    gm->clock().isGetNetworkTime = false;
    gm->PackageWaitOpen();
    EXPECT_FALSE(d.IsWaitOpen);
    // Had the forced open won, the sale would have run from 11:00 to 12:00 and nothing would be
    // left.
    EXPECT_EQ(d.GetRemainTime(), 3600) << "the plain open came last: it opens now";
}

TEST_F(PackageTest, SkipTodayTogglesAndAnEarlierDaysMarkDoesNotCount) {
    SalePackageData& d = promo().packageDatas[0];
    d.SkipToggle();
    EXPECT_TRUE(d.IsSkip());
    d.SkipToggle();
    EXPECT_FALSE(d.IsSkip());
    // Turning the skip off removes the key instead of storing a false value.
    EXPECT_FALSE(engine::Prefs::HasKey(SalePackageData::SkipKey(d.id)));
    d.SkipToggle();
    now = now.AddDays(1);
    EXPECT_FALSE(d.IsSkip());
    // The toggle goes by whether the skip holds today, not by whether a key exists; otherwise this
    // call would only delete yesterday's mark.
    d.SkipToggle();
    EXPECT_TRUE(d.IsSkip()) << "toggling after an old mark stores today's key";
}

}  // namespace
}  // namespace vosk::test
