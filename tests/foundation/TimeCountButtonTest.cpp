/*
 * Checks a button that shows a hidden object after five taps within one second. Taps are direct
 * calls to the click handler, and runtime steps between them supply the passing time. The second
 * is counted from the first tap, in real time, and the count falls back to zero when it ends or
 * when the object is switched off.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/TimeCountButton.h"

namespace vosk {
namespace {

class TimeCountButtonTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The prefab must come with its target already linked and hidden, or the later checks
        // would prove nothing; hence the ASSERTs.
        tap = SpawnWith<TimeCountButton>("secret_tap");
        cheat = tap->transform().Find("Cheat")->gameObject();
        ASSERT_EQ(tap->showObj.get(), cheat);
        ASSERT_FALSE(cheat->activeSelf());
    }
    /// `n` taps, one every `gap` seconds of real time.
    void Taps(int n, float gap) {
        // The first tap comes at time 0 and the last at (n - 1) * gap. Five taps 0.2 s apart end
        // at 0.8 s, inside the window; at 0.3 s the fifth comes at 1.2 s, too late.
        for (int i = 0; i < n; ++i) {
            tap->ClickButton();
            rt.Step(gap);
        }
    }
    TimeCountButton* tap = nullptr;
    engine::GameObject* cheat = nullptr;
};

TEST_F(TimeCountButtonTest, TapsInsideTheWindowShowTheHiddenObject) {
    struct Case {
        const char* what;
        int taps;
        float gap;
        bool shown;
    };
    const Case cases[] = {
        {"five in one frame", 5, 0.01f, true},
        {"five within the second", 5, 0.2f, true},
        {"four within the second", 4, 0.2f, false},
        {"five spread over more than a second", 5, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cheat->SetActive(false);
        tap->currentClick = 0;
        // Taps would step after each tap, so the single-frame case makes all its calls before one
        // step.
        if (c.gap < 0.05f) {
            for (int i = 0; i < c.taps; ++i) tap->ClickButton();
            rt.Step(c.gap);
        } else {
            Taps(c.taps, c.gap);
        }
        EXPECT_EQ(cheat->activeSelf(), c.shown);
        Frames(10);
        EXPECT_EQ(tap->currentClick, 0);
    }
}

TEST_F(TimeCountButtonTest, ATapAfterTheWindowStartsANewCount) {
    Taps(4, 0.1f);
    Frames(10);  // past the window
    EXPECT_EQ(tap->currentClick, 0);
    tap->ClickButton();
    // Had the four earlier taps still counted, this one would have been the fifth.
    EXPECT_EQ(tap->currentClick, 1);
    Taps(4, 0.1f);
    EXPECT_TRUE(cheat->activeSelf());
}

TEST_F(TimeCountButtonTest, TheWindowCountsRealTimeWhilePaused) {
    // The scale is global, so it is set back at the end for the tests that follow.
    engine::Time::SetTimeScale(0);
    Taps(5, 0.2f);
    EXPECT_TRUE(cheat->activeSelf());
    cheat->SetActive(false);
    Taps(3, 0.1f);
    Frames(10);
    EXPECT_EQ(tap->currentClick, 0);
    engine::Time::SetTimeScale(1);
}

TEST_F(TimeCountButtonTest, ACountCutOffBySwitchingOffStartsFromNothing) {
    Taps(2, 0.1f);
    tap->gameObject()->SetActive(false);
    tap->gameObject()->SetActive(true);
    // Checked directly, because five more taps would show the object even if two were left over.
    EXPECT_EQ(tap->currentClick, 0);
    Taps(5, 0.1f);
    EXPECT_TRUE(cheat->activeSelf());
}

}  // namespace
}  // namespace vosk
