/*
 * Checks how a fixed reference size is fitted to a screen's shape, and the rate that turns device
 * pixels into logical units.
 */
#include <gtest/gtest.h>

#include "game/LogicalScreen.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"

using namespace vosk;

namespace {

TEST(LogicalScreenTest, TheReferenceIsWidenedOrHeightenedToTheScreen) {
    LogicalScreen screen;
    // The reference is 640 by 1136 and one side is always kept. 1080x1920 is narrower, so the
    // height grows to 640 x 1920 / 1080 = 1137.78. 1536x2048 is wider, so the width grows to 1136
    // x 0.75 = 852.
    struct {
        int w, h;
        float x, y;
    } cases[] = {{1080, 1920, 640, 1137.78f}, {1536, 2048, 852, 1136}, {640, 1136, 640, 1136}};
    for (const auto& c : cases) {
        screen.UpdateScreenSize(c.w, c.h);
        EXPECT_NEAR(screen.currentScreen.x, c.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(screen.currentScreen.y, c.y, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(screen.halfScreen.x, c.x / 2, 0.01);
        EXPECT_NEAR(screen.currentScreenRate.x * c.w, c.x, 0.01);
        EXPECT_NEAR(screen.currentScreenRate.y * c.h, c.y, 0.01);
    }
}

TEST(LogicalScreenTest, AScreenWithoutSizeCountsAsTheReference) {
    engine::Debug::SetEchoToStderr(false);
    LogicalScreen screen;
    screen.defaultScreen = {400, 800};
    screen.UpdateScreenSize(0, 1920);
    EXPECT_FLOAT_EQ(screen.currentScreen.x, 400);
    EXPECT_FLOAT_EQ(screen.currentScreen.y, 800);
    EXPECT_FLOAT_EQ(screen.currentScreenRate.x, 1);
}

TEST(LogicalScreenTest, TheDeviceScreenIsRead) {
    // The device size is shared, so it is put back before the checks.
    int w = engine::Screen::width(), h = engine::Screen::height();
    engine::Screen::SetSize(1536, 2048);
    LogicalScreen screen;
    screen.UpdateScreenSize();
    engine::Screen::SetSize(w, h);
    EXPECT_NEAR(screen.currentScreen.x, 852, 0.01);
    EXPECT_NEAR(screen.currentScreen.y, 1136, 0.01);
}

}  // namespace
