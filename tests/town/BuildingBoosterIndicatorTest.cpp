// The finish-now overlays' price and advert, and the booster overlay they lead to: the rows
// and their max counts, spending boosters one at a time and all at once, and the close when
// the time is used up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameClock.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "services/AdvertiseManager.h"
#include "town/BuildingBoosterIndicator.h"
#include "town/BuildingBoosterItem.h"
#include "town/CoinCompleteIndicator.h"
#include "town/TownFixture.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;
using Row = BuildingBoosterListData;

/// Adverts that always reward, counting how often they were shown.
class RewardingAdverts : public AdvertiseManager {
public:
    // Runs the callback before returning, so the reward has already been applied when
    // FastShowRewardVideo comes back and the test can read the new finish time without running any
    // frames.
    void ShowRewardVideo(AdvertiseCompleteCallback callback) override {
        ++shown;
        if (callback) callback(true);
    }
    int shown = 0;
};

// Rows takes the owned boosters in any order and returns one row per duration, sorted by time.
// Only the row whose duration matches the last one clicked gets a max: the smaller of the whole
// boosters that fit into the remaining time and the number owned. With 19 of 60 seconds and 540
// left, that is min(540 / 60, 19) = 9.
TEST(BoosterRows, TheUsedRowOffersWhatFitsIntoTheRemainingTimeShortestFirst) {
    const std::vector<Row> owned = {{3600, 1, 0}, {60, 19, 0}, {300, 5, 0}};
    struct Case {
        int clickTime, remain;
        std::vector<int> max;  // per row, shortest first
    } cases[] = {
        {60, 540, {9, 0, 0}},    // 540 / 60
        {300, 1000, {0, 3, 0}},  // 1000 / 300 in whole numbers, not the 5 owned
        {60, 5000, {0, 0, 0}},   // capped at... see below
        {3600, 100, {0, 0, 0}},  // less than one booster left to fit
        {0, 5000, {0, 0, 0}},    // nothing used one at a time yet
        {120, 5000, {0, 0, 0}},  // a duration nobody owns
    };
    cases[2].max = {19, 0, 0};  // 5000 / 60 = 83, capped at the 19 owned
    for (const Case& c : cases) {
        std::vector<Row> rows = BuildingBoosterIndicator::Rows(owned, c.clickTime, c.remain);
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].time, 60);
        EXPECT_EQ(rows[1].time, 300);
        EXPECT_EQ(rows[2].time, 3600);
        // Checks the rows that must stay at 0 as well, since a max on a row that was not clicked
        // would offer a bulk use the player never started.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(rows[i].maxAmount, c.max[i])
                << c.clickTime << "/" << c.remain << " row " << i;
    }
}

class BoosterOverlayTest : public test::TownSceneTest {
protected:
    /// Taps the farm while its construction has `remain` seconds to go.
    CoinCompleteIndicator* TapFarm(int remain) {
        // The finish time is written after SetBuilding has put the farm under construction. It is
        // an absolute moment on the game clock, so the remaining seconds are added to the current
        // time.
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::FARM, 2, BS::BUILDING);
        View(BT::FARM).currentData->finishTime = GameClock::CurrentTime() + remain;
        Object(BT::FARM).ClickEvent();
        return Current<CoinCompleteIndicator>();
    }
    // Finds the first active overlay of type T among the current markers. The cast passes over
    // markers of other types, and the activeSelf check passes over an overlay that has closed but
    // is still listed, so a null result means none is open.
    template <class T>
    T* Current() {
        for (const engine::Ref<Indicator>& m : hud->markers().currentIndicators)
            if (auto* overlay = dynamic_cast<T*>(m.get());
                overlay && overlay->gameObject()->activeSelf())
                return overlay;
        return nullptr;
    }
    // Looks a row up by its duration, so tests do not depend on its position. ADD_FAILURE only
    // records the failure and does not leave the function, which is why a reference to some row is
    // still returned after it.
    BuildingBoosterItem& RowOf(BuildingBoosterIndicator& o, int time) {
        for (auto* row : o.list->GetList())
            if (row->GetData().time == time) return *dynamic_cast<BuildingBoosterItem*>(row);
        ADD_FAILURE() << "no row of " << time;
        return *dynamic_cast<BuildingBoosterItem*>(o.list->GetList().front());
    }
    // Seconds until the farm is due. The result is signed on purpose: a booster longer than the
    // rest drives it below zero.
    int64_t FinishIn() { return View(BT::FARM).currentData->finishTime - GameClock::CurrentTime(); }
};

TEST_F(BoosterOverlayTest, ThePriceFallsToFreeAtSixtySecondsAndTheDayFormatShowsWholeDays) {
    // The first 60 seconds cost nothing and every started minute after them costs one coin: 61
    // leaves 1 second and costs 1, 121 leaves 61 seconds and costs 2, 3660 leaves 3600 and costs
    // 60.
    struct Case {
        int remain;
        std::string price;
    } cases[] = {{60, TextManager::Get("free")}, {61, "1"},   {120, "1"}, {121, "2"},
                 {1, TextManager::Get("free")},  {3660, "60"}};
    for (const Case& c : cases) {
        // Clears the overlay of the previous case first. Current returns the first active match,
        // so an old overlay left open could be read in place of the new one.
        hud->ResetCurrentIndicators();
        CoinCompleteIndicator* overlay = TapFarm(c.remain);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->coinCompleteCostText->text(), c.price) << c.remain;
    }
    hud->ResetCurrentIndicators();
    CoinCompleteIndicator* overlay = TapFarm(86400);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->remainTimeText->text(), TimeText::GetTimeDayString(86400));
    EXPECT_NE(overlay->remainTimeText->text().find("00"), std::string::npos);
}

TEST_F(BoosterOverlayTest, TheAdvertTakesItsTimeOffOncePerCoolDown) {
    // The overlay is never handed this component; the count in shown proves that the request
    // reached it.
    auto* adverts = engine::GameObject::Create("Adverts")->AddComponent<RewardingAdverts>();
    CoinCompleteIndicator* overlay = TapFarm(2000);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->adViewText->text(), TextManager::Get("view_advertise"))
        << "no advert watched yet";
    overlay->FastShowRewardVideo();
    EXPECT_EQ(adverts->shown, 1);
    EXPECT_EQ(FinishIn(), 1400) << "600 seconds off; the work keeps running";
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::BUILDING);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    // The moment of the reward is saved with the player, not with the building, and the cool-down
    // runs from it.
    EXPECT_EQ(player().buildingAdRewardTime, GameClock::CurrentTime());

    // Tapped again within the cool-down: the label counts it down and the button does nothing.
    overlay = TapFarm(1400);
    ASSERT_NE(overlay, nullptr);
    // Read before any frames run, so the label can later be compared with this starting value
    // minus the seconds passed.
    const int term = gm->GetBuildingRewardRemainTime();
    ASSERT_GT(term, 0);
    EXPECT_EQ(overlay->adViewText->text(), TimeText::GetTimeString(term));
    overlay->FastShowRewardVideo();
    EXPECT_EQ(adverts->shown, 1);
    EXPECT_EQ(FinishIn(), 1400);
    // A little over two seconds lets two whole countdown steps happen without reaching a third.
    rt.Run(2.05f);
    EXPECT_EQ(overlay->adViewText->text(), TimeText::GetTimeString(term - 2));
}

TEST_F(BoosterOverlayTest, OneTapThenMaxUsesTheTimeUpAndTheOverlayCloses) {
    player().hasBuildingBooster = {{3600, 1}, {60, 20}, {300, 5}};
    CoinCompleteIndicator* coin = TapFarm(600);
    ASSERT_NE(coin, nullptr);
    coin->ClickBoosting();
    EXPECT_FALSE(coin->gameObject()->activeSelf()) << "the booster overlay takes its place";
    auto* booster = Current<BuildingBoosterIndicator>();
    ASSERT_NE(booster, nullptr);
    std::vector<int> times;
    for (auto* row : booster->list->GetList()) {
        times.push_back(row->GetData().time);
        EXPECT_FALSE(dynamic_cast<BuildingBoosterItem*>(row)->maxButtonObj->activeSelf())
            << "no max before a single use";
    }
    EXPECT_EQ(times, (std::vector<int>{60, 300, 3600}));

    // One booster of 60 takes 600 down to 540 and the stock from 20 to 19. This single use is also
    // what makes 60 the clicked duration, which the max button needs.
    RowOf(*booster, 60).ClickItem();
    EXPECT_EQ(FinishIn(), 540);
    EXPECT_EQ(player().hasBuildingBooster[60], 19);
    // The row is fetched again after the click, so the test does not rely on the row object
    // surviving a refresh of the list.
    BuildingBoosterItem& sixty = RowOf(*booster, 60);
    ASSERT_TRUE(sixty.maxButtonObj->activeSelf());
    EXPECT_EQ(sixty.maxAmountText->text(), "9");
    EXPECT_FALSE(RowOf(*booster, 300).maxButtonObj->activeSelf());

    // Nine boosters of 60 cover the 540 seconds exactly, so the time reaches 0 and 19 - 9 = 10
    // stay in stock.
    sixty.ClickMax();
    EXPECT_EQ(FinishIn(), 0);
    EXPECT_EQ(player().hasBuildingBooster[60], 10);
    EXPECT_FALSE(booster->gameObject()->activeSelf()) << "no time left";
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::BUILDING) << "due, completed by a tap";
}

TEST_F(BoosterOverlayTest, ABoosterLongerThanTheRestIsSpentWholeAndRowsOfNoneRefuse) {
    // An entry with a count of 0 still gets a row, which lets the test tap it and see the refusal.
    player().hasBuildingBooster = {{300, 1}, {60, 0}};
    CoinCompleteIndicator* coin = TapFarm(200);
    ASSERT_NE(coin, nullptr);
    coin->ClickBoosting();
    auto* booster = Current<BuildingBoosterIndicator>();
    ASSERT_NE(booster, nullptr);
    RowOf(*booster, 60).ClickItem();
    EXPECT_EQ(FinishIn(), 200) << "none owned: nothing happens";
    EXPECT_TRUE(booster->gameObject()->activeSelf());
    // 200 - 300 = -100: the surplus is neither cut off at zero nor given back, and the overlay
    // closes on a negative rest just as it does on zero.
    RowOf(*booster, 300).ClickItem();
    EXPECT_EQ(FinishIn(), -100);
    EXPECT_EQ(player().hasBuildingBooster[300], 0);
    EXPECT_FALSE(booster->gameObject()->activeSelf());
}

TEST_F(BoosterOverlayTest, TheMaxFollowsTheOverlaysOwnCountdown) {
    player().hasBuildingBooster = {{60, 20}};
    CoinCompleteIndicator* coin = TapFarm(185);
    ASSERT_NE(coin, nullptr);
    coin->ClickBoosting();
    auto* booster = Current<BuildingBoosterIndicator>();
    ASSERT_NE(booster, nullptr);
    RowOf(*booster, 60).ClickItem();  // 125 left: max 2
    EXPECT_EQ(RowOf(*booster, 60).maxAmountText->text(), "2");
    rt.Run(6.05f);  // the overlay counts 6 seconds by itself: 119 left, max 1
    EXPECT_EQ(booster->remainTimeText->text(), TimeText::GetTimeDayString(119));
    EXPECT_EQ(RowOf(*booster, 60).maxAmountText->text(), "1");
}

}  // namespace
}  // namespace vosk
