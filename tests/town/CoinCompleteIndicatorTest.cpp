// The finish-now overlays tapped open over a running construction: their own countdown, the
// price it brings down to "free", and the close when the count reaches the finish time.
#include <gtest/gtest.h>

#include <string>

#include "foundation/GameClock.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "platform/ui/Text.h"
#include "town/BuildingCoinCompleteIndicator.h"
#include "town/CoinCompleteIndicator.h"
#include "town/TownFixture.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;

// Opens the overlays the way a player does, by tapping a building under construction, and reads
// their labels as time runs.
class CoinCompleteIndicatorTest : public test::TownSceneTest {
protected:
    /// Taps `kind` while its construction has `remain` seconds to go; the overlay it opens.
    CoinCompleteIndicator* Tap(BT kind, int remain) {
        // When `kind` is the headquarters itself, the next call sets the same building again, now
        // at level 2 and under construction.
        SetBuilding(BT::HQ, 4);
        SetBuilding(kind, 2, BS::BUILDING);
        // Must be set before the tap, because the overlay takes its starting count from the finish
        // time when it opens.
        View(kind).currentData->finishTime = GameClock::CurrentTime() + remain;
        Object(kind).ClickEvent();
        // Returns the first overlay among the current markers, so one left from an earlier tap
        // could be found instead of the new one.
        for (const engine::Ref<Indicator>& m : hud->markers().currentIndicators)
            if (auto* overlay = dynamic_cast<CoinCompleteIndicator*>(m.get())) return overlay;
        return nullptr;
    }
};

TEST_F(CoinCompleteIndicatorTest, TheOverlayCountsItsOwnSecondsDownToFreeAndClosesAtTheEnd) {
    // The two kinds write the same seconds in different formats, so each case brings the formatter
    // its label is compared with.
    struct Case {
        BT kind;
        std::string (*format)(int);
    } cases[] = {{BT::FARM, [](int s) { return TimeText::GetTimeDayString(s); }},
                 {BT::HQ, [](int s) { return TimeText::GetTimeHourString(s); }}};
    for (const Case& c : cases) {
        // Drops the overlay of the previous case, which Tap could otherwise return.
        hud->ResetCurrentIndicators();
        CoinCompleteIndicator* overlay = Tap(c.kind, 125);
        ASSERT_NE(overlay, nullptr) << static_cast<int>(c.kind);
        EXPECT_EQ(c.kind == BT::HQ,
                  dynamic_cast<BuildingCoinCompleteIndicator*>(overlay) != nullptr);
        // Both lambdas read the label anew on each call, so they follow the countdown.
        auto time = [&] { return overlay->remainTimeText->text(); };
        auto price = [&] { return overlay->coinCompleteCostText->text(); };
        EXPECT_EQ(time(), c.format(125));
        EXPECT_EQ(price(), "2") << "121 seconds and more cost 2 coins";

        // The game clock stands still here: the overlay counts by itself.
        rt.Run(5.05f);
        // 125 less 5 whole seconds is 120, just under the 121 at which the second coin starts. The
        // extra 0.05 s carries over, so the later runs of 60, 59 and 1 s also end just past a
        // whole second and not on its edge.
        EXPECT_EQ(time(), c.format(120));
        EXPECT_EQ(price(), "1");
        rt.Run(60.f);
        // At 60 seconds left the price has already become "free", yet the overlay stays open:
        // being free does not finish the construction by itself.
        EXPECT_EQ(time(), c.format(60));
        EXPECT_EQ(price(), TextManager::Get("free"));
        EXPECT_TRUE(overlay->gameObject()->activeSelf());
        rt.Run(59.f);
        EXPECT_TRUE(overlay->gameObject()->activeSelf()) << "one second left";
        // The last second takes the count from 1 to 0, and the overlay closes without a tap.
        rt.Run(1.f);
        EXPECT_FALSE(overlay->gameObject()->activeSelf()) << "its count reached the finish time";
    }
}

TEST_F(CoinCompleteIndicatorTest, AFreeFinishCompletesWithoutCoinsOrWords) {
    // 40 seconds lies below the 60 that already read as free in the countdown test.
    CoinCompleteIndicator* overlay = Tap(BT::FARM, 40);
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(overlay->coinCompleteCostText->text(), TextManager::Get("free"));
    // Coins are noted and old messages dropped before the click, so whatever differs afterwards
    // comes from the click itself.
    const int coins = player().coin;
    popups->messages.clear();
    overlay->ClickCoinComplete();
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE);
    EXPECT_EQ(player().coin, coins);
    EXPECT_TRUE(popups->messages.empty());
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
}

TEST_F(CoinCompleteIndicatorTest, TheAdvertWaitReadsAsAPlainTimeAndEndsOnTheOffer) {
    // The wait between adverts works out at 600 seconds: 598 have passed, so 2 remain. The
    // construction has 300 seconds to go, which keeps the overlay open well past the wait.
    player().buildingAdRewardTime = GameClock::CurrentTime() - 598;  // the next advert in 2 s
    CoinCompleteIndicator* overlay = Tap(BT::FARM, 300);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->adViewText->text(), "00:02");
    rt.Run(1.05f);
    EXPECT_EQ(overlay->adViewText->text(), "00:01");
    // The wait runs out here, and the same label changes from a time to the offer.
    rt.Run(1.f);
    EXPECT_EQ(overlay->adViewText->text(), TextManager::Get("view_advertise"));
}

}  // namespace
}  // namespace vosk
