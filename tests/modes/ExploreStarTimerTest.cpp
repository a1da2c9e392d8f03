/*
 * Drives the star timer by hand, one Tick per second of play with no frames or clock, and compares
 * what each step reports with the state left in the timer. A long run covers ordinary windows and
 * the warning after them, a table covers odd window lists, and the last test reuses a spent timer.
 */
#include <gtest/gtest.h>

#include <map>

#include "modes/ExploreStarTimer.h"

using namespace vosk;

namespace {

using Warning = ExploreStarTimer::Warning;

TEST(ExploreStarTimer, WindowsDropAStarEachThenTheWarningRepeatsEveryFiveSeconds) {
    ExploreStarTimer t;
    t.Start({60, 60, 60}, false);
    EXPECT_EQ(t.Remain(), 60);
    EXPECT_EQ(t.starCount, 3);
    // What selected steps show (before the step's drop) and hold after it.
    struct Want {
        int remain, shownStar, starAfter;
        Warning warning;
    };
    // The edges of the 60 s windows. Step 60 reports 0 s and still 3 stars while the timer already
    // holds 2, and step 61 opens the next window at 59 s. Step 180 ends the last window with no
    // star left to take, so it gives START instead.
    const std::map<int, Want> checks{
        {1, {59, 3, 3, Warning::NONE}},   {59, {1, 3, 3, Warning::NONE}},
        {60, {0, 3, 2, Warning::NONE}},   {61, {59, 2, 2, Warning::NONE}},
        {120, {0, 2, 1, Warning::NONE}},  {179, {1, 1, 1, Warning::NONE}},
        {180, {0, 1, 1, Warning::START}}, {181, {0, 1, 1, Warning::NONE}},
        {184, {0, 1, 1, Warning::NONE}},  {185, {0, 1, 1, Warning::FLASH}},
        {190, {0, 1, 1, Warning::FLASH}}, {194, {0, 1, 1, Warning::NONE}},
        {195, {0, 1, 1, Warning::FLASH}},
    };
    int starts = 0, flashes = 0;
    // Goes on past 195, the last step in the table, so the totals also catch a warning on a step
    // the table leaves out.
    for (int step = 1; step <= 200; ++step) {
        ExploreStarTimer::Step s = t.Tick();
        starts += s.warning == Warning::START;
        flashes += s.warning == Warning::FLASH;
        EXPECT_EQ(t.flowTime, step);
        if (auto it = checks.find(step); it != checks.end()) {
            SCOPED_TRACE(step);
            EXPECT_EQ(s.remain, it->second.remain);
            EXPECT_EQ(s.star, it->second.shownStar);
            EXPECT_EQ(t.starCount, it->second.starAfter);
            EXPECT_EQ(s.warning, it->second.warning);
        }
    }
    EXPECT_EQ(starts, 1) << "the warning starts once";
    EXPECT_EQ(flashes, 4) << "185, 190, 195, 200";
    EXPECT_TRUE(t.startWarning);
    EXPECT_EQ(t.starCount, 1) << "never below one";
}

TEST(ExploreStarTimer, EmptyAndMissingWindowsAndTheDeveloperRun) {
    struct Case {
        const char* what;
        std::vector<int> windows;
        bool developer;
        std::vector<int> starsAfterEachStep;
    };
    // With {0, 2, 5} step 1 leaves the empty window and steps 2 and 3 use up the second, hence 2,
    // 2, 1.
    const std::vector<Case> cases{
        {"a window of 0 s is left after one step", {0, 2, 5}, false, {2, 2, 1}},
        {"a row of two windows: the third is empty", {1, 1}, false, {2, 1, 1}},
        {"the developer run has 600 s a window", {1, 1, 1}, true, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExploreStarTimer t;
        t.Start(c.windows, c.developer);
        for (size_t i = 0; i < c.starsAfterEachStep.size(); ++i) {
            t.Tick();
            EXPECT_EQ(t.starCount, c.starsAfterEachStep[i]) << "step " << i + 1;
        }
    }
    // The two-window row reaches the warning on its third step.
    ExploreStarTimer t;
    t.Start({1, 1}, false);
    t.Tick();
    t.Tick();
    EXPECT_EQ(t.Tick().warning, Warning::START);
}

TEST(ExploreStarTimer, StartingAgainForgetsTheLastRun) {
    ExploreStarTimer t;
    t.Start({1, 1, 1}, false);
    // Three steps use up the windows and raise the warning; the fourth runs past it, so the time,
    // stars and flag all differ from a fresh start.
    for (int i = 0; i < 4; ++i) t.Tick();
    ASSERT_TRUE(t.startWarning);
    t.Start({30, 20, 10}, false);
    EXPECT_EQ(t.starCount, 3);
    EXPECT_EQ(t.flowTime, 0);
    EXPECT_FALSE(t.startWarning);
    EXPECT_EQ(t.Remain(), 30);
}

}  // namespace
