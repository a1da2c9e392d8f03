// The radial timer: its fill follows game time toward full and stays just under it.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "ui/MarkerFixture.h"
#include "ui/TimeIndicator.h"

namespace vosk {
namespace {

// The image starts full, so the empty fill read right after SetTime can only come from SetTime.
class TimeIndicatorTest : public test::MarkerFixture {
protected:
    void SetUp() override {
        MarkerFixture::SetUp();
        timer = MakeMarker<TimeIndicator>("reloading");
        timer->timeImage =
            engine::GameObject::Create("Fill", &timer->transform())->AddComponent<engine::Image>();
        timer->timeImage->SetFillAmount(1);
    }
    float Fill() const { return timer->timeImage->fillAmount(); }
    TimeIndicator* timer = nullptr;
};

TEST_F(TimeIndicatorTest, FillsOverGameTimeAndStaysJustUnderFull) {
    timer->SetTime(2);
    EXPECT_FLOAT_EQ(Fill(), 0) << "starts empty";
    Run(1);
    EXPECT_NEAR(Fill(), 0.5f, 0.02f);
    engine::Time::SetTimeScale(0);
    Run(1);
    EXPECT_NEAR(Fill(), 0.5f, 0.02f) << "stands still at time scale 0";
    engine::Time::SetTimeScale(1);
    // With the second before the pause this makes 2.5 seconds of game time for a 2 second fill, so
    // the end has surely been reached and the fill has to hold between 0.98 and 1.
    Run(1.5f);
    EXPECT_LT(Fill(), 1);
    EXPECT_GT(Fill(), 0.98f);
    EXPECT_TRUE(timer->gameObject()->activeSelf()) << "its owner closes it";
}

TEST_F(TimeIndicatorTest, ANewTimeStartsOverAndNoTimeFillsNothing) {
    timer->SetTime(2);
    Run(1);
    timer->SetTime(4);
    EXPECT_FLOAT_EQ(Fill(), 0);
    Run(1);
    // One second of the new four gives 1 / 4 = 0.25. The old 2 second fill, still running, would
    // have pulled it elsewhere.
    EXPECT_NEAR(Fill(), 0.25f, 0.02f) << "only the new fill runs";

    timer->timeImage->SetFillAmount(0.6f);
    // The 4 second fill is only a quarter done here, so a time of 0 has to stop it as well as
    // start nothing. The 0.6 set by hand must be neither cleared nor moved.
    timer->SetTime(0);
    Run(0.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.6f);
}

}  // namespace
}  // namespace vosk
