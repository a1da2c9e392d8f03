/*
 * Checks when the screen log passes a line on to the display and in which colour. The log asks a
 * callback for the display on each line and reads the flags live, so a test can attach a display
 * or switch the flag after the log is built. A recording display keeps the lines in order, and the
 * tests compare their text and colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameFlags.h"
#include "game/LogView.h"
#include "game/ScreenLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

using namespace vosk;

namespace {

// The display as the screen log sees it: its lines, nothing else.
struct LineHUD : LogView {
    struct Line {
        std::string text;
        engine::Color color;
    };
    std::vector<Line> lines;
    void Log(const std::string& text, engine::Color color) override {
        lines.push_back({text, color});
    }
    // A plain line carries no colour tag; it shows in the panel's own (white) colour.
    void Log(const std::string& text) override { lines.push_back({text, engine::Color::white()}); }
};

struct ScreenLogTest : ::testing::Test {
    engine::Runtime rt;
    // Declared before the log, which is constructed with it and sees later changes to LOG.
    GameFlags flags;
    LineHUD* hud = nullptr;
    // The lambda reads the pointer at call time, so a null display is a normal state and not an
    // error.
    ScreenLog log{[this] { return hud; }, flags};
};

TEST_F(ScreenLogTest, LinesShowOnlyWhileTheFlagIsOnAndADisplayIsThere) {
    flags.LOG = true;
    // With the flag on but no display, the line is dropped and not kept for later: the list is
    // still empty after a display has been attached.
    log.Log("no display yet");
    LineHUD display;
    hud = &display;
    LineHUD* lines = hud;
    flags.LOG = false;
    log.Log("flag off");
    log.Echo("flag off", engine::LogType::Error);
    EXPECT_TRUE(lines->lines.empty());
    flags.LOG = true;
    log.Log("shown");
    log.Log("red", engine::Color::red());
    // This has to stop the test on a wrong size, since the next checks index the list.
    ASSERT_EQ(lines->lines.size(), 2u);
    EXPECT_EQ(lines->lines[0].text, "shown");
    EXPECT_EQ(lines->lines[0].color, engine::Color::white());
    EXPECT_EQ(lines->lines[1].color, engine::Color::red());
}

TEST_F(ScreenLogTest, RuntimeLinesTakeTheColourOfTheirKind) {
    LineHUD display;
    hud = &display;
    LineHUD* lines = hud;
    flags.LOG = true;
    const engine::Color yellow(1, 0.92f, 0.016f, 1);
    struct {
        engine::LogType type;
        engine::Color color;
    } cases[] = {{engine::LogType::Error, engine::Color::red()},
                 {engine::LogType::Exception, engine::Color::red()},
                 {engine::LogType::Warning, yellow},
                 {engine::LogType::Log, engine::Color::green()}};
    for (const auto& c : cases) {
        // Clearing between cases keeps index 0 pointing at the line just echoed.
        lines->lines.clear();
        log.Echo("line", c.type);
        ASSERT_EQ(lines->lines.size(), 1u) << static_cast<int>(c.type);
        EXPECT_EQ(lines->lines[0].color, c.color) << static_cast<int>(c.type);
    }
}

}  // namespace
