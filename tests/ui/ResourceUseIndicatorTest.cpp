// The flying resource icon: its picture and amount, the straight one-second flight between two
// points, the arrival action run once before the marker closes, and a flight with no start.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/MarkerFixture.h"
#include "ui/ResourceUseIndicator.h"

namespace vosk {
namespace {

using RT = Resource::Type;

// Builds a marker by hand with just the two parts the tests read, its picture and its amount. The
// start and end points and the reading of positions come from the marker fixture.
class ResourceUseIndicatorTest : public test::MarkerFixture {
protected:
    void SetUp() override {
        MarkerFixture::SetUp();
        icon = MakeMarker<ResourceUseIndicator>("resource_use");
        auto* image = engine::GameObject::Create("Icon", &icon->transform());
        icon->resourceImage = image->AddComponent<engine::Image>();
        auto* text = engine::GameObject::Create("Amount", &icon->transform());
        icon->resourceText = text->AddComponent<engine::Text>();
        // Hidden to begin with, so a marker seen as shown later was shown by SetData.
        icon->gameObject()->SetActive(false);
    }
    bool Shown() const { return icon->gameObject()->activeSelf(); }
    bool AmountShown() const { return icon->resourceText->gameObject()->activeSelf(); }

    ResourceUseIndicator* icon = nullptr;
    int arrivals = 0;
};

TEST_F(ResourceUseIndicatorTest, FliesStraightForOneSecondThenActsOnceAndCloses) {
    icon->SetData(RT::WOOD, 1234, from, to, nullptr, nullptr, [this] { ++arrivals; });
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(AmountShown());
    EXPECT_EQ(icon->resourceText->text(), "1,234");
    ASSERT_TRUE(icon->resourceImage->sprite());
    EXPECT_NEAR(At(icon).x, -200, 1e-3) << "starts on the start point";
    EXPECT_NEAR(At(icon).y, -300, 1e-3);

    Run(0.5f);
    engine::Vector2 mid = At(icon);
    // On the straight line from start to end, part of the way along.
    float u = (mid.x + 200) / 350;
    // The flight runs from (-200, -300) to (150, 400), 350 across and 700 up, so u is the share of
    // the way covered. At u = 0.5 the icon would stand at (-25, 50). The wide bounds leave the
    // pace open, while the check on y holds it to the straight line.
    EXPECT_GT(u, 0.3f);
    EXPECT_LT(u, 0.95f);
    EXPECT_NEAR(mid.y, -300 + u * 700, 0.5);
    EXPECT_EQ(arrivals, 0);
    EXPECT_TRUE(icon->IsFlying());

    // Brings the flight to 1.05 seconds, just past its one second.
    Run(0.55f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(Shown()) << "closed on arrival";
    EXPECT_FALSE(icon->IsFlying());
    // Another second with the icon closed shows that the action does not run again.
    Run(1);
    EXPECT_EQ(arrivals, 1);
}

TEST_F(ResourceUseIndicatorTest, AnAmountOfNothingFliesWithoutANumber) {
    icon->SetData(RT::FOOD, 0, from, to, nullptr, nullptr);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(AmountShown());
    // The same marker is filled again while its first flight is still under way, so the number
    // hidden for the amount 0 has to be switched back on.
    icon->SetData(RT::FOOD, 7, from, to, nullptr, nullptr);
    EXPECT_TRUE(AmountShown()) << "a marker taken again shows its number again";
    EXPECT_EQ(icon->resourceText->text(), "7");
}

TEST_F(ResourceUseIndicatorTest, WithNoStartTheActionRunsAtOnce) {
    icon->SetData(RT::IRON, 5, nullptr, to, nullptr, nullptr, [this] { ++arrivals; });
    // No frame has run yet: the action is called inside SetData itself, and the icon is never
    // shown.
    EXPECT_EQ(arrivals, 1) << "what the icon carries is never lost to the missing picture";
    EXPECT_FALSE(Shown());
}

TEST_F(ResourceUseIndicatorTest, FinishingAFlightLandsItOnceAndStopsItsMove) {
    icon->SetData(RT::WOOD, 3, from, to, nullptr, nullptr, [this] { ++arrivals; });
    Run(0.3f);
    icon->FinishFlight();
    EXPECT_EQ(arrivals, 1);
    engine::Vector2 stopped = At(icon);
    Run(1);
    EXPECT_EQ(arrivals, 1);
    // The position is compared exactly, because even one more frame of the old move would shift
    // it.
    EXPECT_EQ(At(icon), stopped) << "no tween moves it any more";

    icon->SetData(RT::WOOD, 3, from, to, nullptr, nullptr, [this] { ++arrivals; });
    Run(0.3f);
    icon->Close();
    // The count goes from 1 to 2, one for each flight: Close delivers the second flight just as
    // FinishFlight did the first, and the second run afterwards adds nothing.
    EXPECT_EQ(arrivals, 2) << "closed before it landed, it still delivers";
    Run(1);
    EXPECT_EQ(arrivals, 2);
}

}  // namespace
}  // namespace vosk
