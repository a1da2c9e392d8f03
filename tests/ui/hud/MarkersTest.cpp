// The markers part on its own: the pool and its current markers, a marker returned twice, a
// reset that pools every current marker, the layer flights fly in, and the run's coin count.
#include <gtest/gtest.h>

#include "platform/ui/RectTransform.h"
#include "ui/ChargeCoinIndicator.h"
#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

// Takes markers from the pool by template name, hands them back one at a time or through a reset,
// then takes more and compares the pointers to learn what the pool held. The parts are built on
// the first call of `parts()` in a test, so each test starts with an empty list of markers in use,
// and Current() reads the length of that list.
class MarkersTest : public HudPartsTest {
protected:
    Markers& markers() { return parts().markers; }
    int Current() { return static_cast<int>(markers().currentIndicators.size()); }
};

TEST_F(MarkersTest, AMarkerReturnedTwiceIsHandedOutOnceAndAResetPoolsEveryCurrentOne) {
    Indicator* a = markers().GetIndicator("coin_charge");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform().parent(), &host->transform()) << "no marker layer: the display";
    EXPECT_EQ(Current(), 1);
    markers().PutIndicator(a);
    // The second return must not queue the marker again. With `a` in the pool twice, the next two
    // takes would both give `a`, and two owners would share one object.
    markers().PutIndicator(a);  // its lifetime, then its owner
    EXPECT_EQ(Current(), 0);
    Indicator* b = markers().GetIndicator("coin_charge");
    Indicator* c = markers().GetIndicator("coin_charge");
    EXPECT_EQ(b, a) << "reused from the pool";
    EXPECT_NE(c, a) << "queued once only";
    EXPECT_EQ(Current(), 2);

    markers().ResetCurrentIndicators();
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_FALSE(c->gameObject()->activeSelf());
    // The reset has already pooled `b` and `c`. If this return queued `b` once more, the three
    // takes below would yield `b`, `c`, `b` and `d` would equal `f`.
    markers().PutIndicator(b);  // closed again after the reset: still pooled once
    Indicator* d = markers().GetIndicator("coin_charge");
    Indicator* e = markers().GetIndicator("coin_charge");
    Indicator* f = markers().GetIndicator("coin_charge");
    EXPECT_NE(d, e);
    EXPECT_NE(e, f);
    EXPECT_NE(d, f);
}

TEST_F(MarkersTest, AMissingTemplateGivesNoMarkerAndAMarkerLayerTakesTheNewestOnTop) {
    EXPECT_EQ(markers().GetIndicator("no_such_marker"), nullptr);
    EXPECT_EQ(Current(), 0);
    engine::GameObject* layer = Make("Markers");
    markers().indicatorParent = layer;
    Indicator* first = markers().GetIndicator("coin_charge");
    Indicator* second = markers().GetIndicator("coin_charge");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->transform().parent(), &layer->transform());
    EXPECT_GT(second->transform().GetSiblingIndex(), first->transform().GetSiblingIndex());
}

TEST_F(MarkersTest, AFlyingCoinCountsForTheRunAtOnceAndFliesAboveThePanels) {
    Panels& panels = parts().panels;
    panels.uiTop = Make("Top")->GetComponent<engine::RectTransform>();
    panels.uiBottom = Make("Bottom")->GetComponent<engine::RectTransform>();
    // Another sibling after both panels, so the coin cannot reach the expected place by being
    // appended last: Top is 0, Bottom 1, and the coin has to land at 2, before this one.
    Make("Above the panels");
    markers().indicatorParent = Make("Markers");
    markers().ChargeCoin(&Make("Pickup")->transform());
    // Without a pickup to fly from, the coin is counted but gets no marker, hence a count of 2
    // beside one current marker.
    markers().ChargeCoin();
    EXPECT_EQ(markers().battleGetCoinAmount, 2);
    ASSERT_EQ(Current(), 1);
    Indicator* coin = markers().currentIndicators.front().get();
    EXPECT_TRUE(dynamic_cast<ChargeCoinIndicator*>(coin));
    EXPECT_EQ(coin->transform().parent(), &host->transform()) << "lifted out of the marker layer";
    EXPECT_EQ(coin->transform().GetSiblingIndex(),
              panels.uiBottom->transform().GetSiblingIndex() + 1);
}

}  // namespace
}  // namespace vosk::test
