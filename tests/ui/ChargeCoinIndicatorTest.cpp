// The flying coin: its random duration within the template's bounds, the bent path of separate
// x and y eases, and one arrival per coin.
#include <gtest/gtest.h>

#include "foundation/RandomPick.h"
#include "ui/ChargeCoinIndicator.h"
#include "ui/MarkerFixture.h"

namespace vosk {
namespace {

class ChargeCoinIndicatorTest : public test::MarkerFixture {
protected:
    // Makes a coin with the given duration bounds; equal bounds leave nothing to chance and fix
    // the duration.
    ChargeCoinIndicator* Coin(float min, float max) {
        auto* coin = MakeMarker<ChargeCoinIndicator>("coin_charge");
        coin->durationMin = min;
        coin->durationMax = max;
        return coin;
    }
};

TEST_F(ChargeCoinIndicatorTest, CoinsOfDifferentDurationsArriveApartEachOnce) {
    int fast = 0, slow = 0;
    Coin(0.5f, 0.5f)->SetData(from, to, nullptr, nullptr, [&] { ++fast; });
    Coin(1, 1)->SetData(from, to, nullptr, nullptr, [&] { ++slow; });
    // The first check falls at 0.52 s, just past the fast coin's 0.5, the second at 1.02 s, just
    // past the slow one's 1. The last second shows that neither arrives again.
    Run(0.52f);
    EXPECT_EQ(fast, 1);
    EXPECT_EQ(slow, 0);
    Run(0.5f);
    EXPECT_EQ(fast, 1);
    EXPECT_EQ(slow, 1);
    Run(1);
    EXPECT_EQ(fast + slow, 2);
}

TEST_F(ChargeCoinIndicatorTest, TheDurationIsDrawnWithinItsBounds) {
    // A fixed seed draws the same durations on every run.
    RandomPick::SetRandomSeed(7);
    for (int i = 0; i < 20; ++i) {
        int arrived = 0;
        ChargeCoinIndicator* coin = Coin(0.5f, 1);
        coin->SetData(from, to, nullptr, nullptr, [&] { ++arrived; });
        // 0.45 s is short of the minimum 0.5, and 0.45 + 0.6 = 1.05 s is past the maximum 1, so
        // any duration within the bounds arrives between the checks.
        Run(0.45f);
        EXPECT_EQ(arrived, 0);
        Run(0.6f);
        EXPECT_EQ(arrived, 1);
        EXPECT_FALSE(coin->gameObject()->activeSelf());
    }
}

TEST_F(ChargeCoinIndicatorTest, SeparateEasesBendThePath) {
    ChargeCoinIndicator* coin = Coin(1, 1);
    coin->easeX = engine::Ease::InQuad;
    coin->easeY = engine::Ease::OutQuad;
    coin->SetData(from, to, nullptr, nullptr, [] {});
    Run(0.5f);
    engine::Vector2 at = At(coin);
    // Turns the position into the share of the way covered on each axis. Halfway through, InQuad
    // gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.25 = 0.75.
    float ux = (at.x + 200) / 350, uy = (at.y + 300) / 700;
    EXPECT_NEAR(ux, 0.25f, 0.03f) << "x eases in";
    EXPECT_NEAR(uy, 0.75f, 0.03f) << "y eases out";
}

TEST_F(ChargeCoinIndicatorTest, WithNoCounterToLandOnTheActionRunsAtOnce) {
    int arrived = 0;
    ChargeCoinIndicator* coin = Coin(0.5f, 1);
    // Without a target the action runs inside SetData, so no frame is stepped before the checks.
    coin->SetData(from, nullptr, nullptr, nullptr, [&] { ++arrived; });
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vosk
