#include <gtest/gtest.h>

#include "platform/present/ScriptPlayer.h"

using namespace engine;
using Kind = ScriptStep::Kind;

TEST(ScriptParserTest, GoodLinesBecomeSteps) {
    struct Case {
        const char* line;
        Kind kind;
        float x1, y1, x2, y2, seconds;
        const char* path;
        const char* text;
    };
    const Case cases[] = {
        {"tap 320 568", Kind::Tap, 320, 568, 0, 0, 0, "", ""},
        {"  tap 1.5 -2", Kind::Tap, 1.5f, -2, 0, 0, 0, "", ""},
        {"tap-object HUD/Bottom/BattleButton", Kind::TapObject, 0, 0, 0, 0, 0,
         "HUD/Bottom/BattleButton", ""},
        {"drag 10 20 30 40 0.5", Kind::Drag, 10, 20, 30, 40, 0.5f, "", ""},
        {"key back", Kind::Key, 0, 0, 0, 0, 0, "back", ""},
        {"wait 2", Kind::Wait, 0, 0, 0, 0, 2, "", ""},
        {"wait-real 0.25", Kind::WaitReal, 0, 0, 0, 0, 0.25f, "", ""},
        {"screenshot out/town.png", Kind::Screenshot, 0, 0, 0, 0, 0, "out/town.png", ""},
        {"dump objects.json", Kind::Dump, 0, 0, 0, 0, 0, "objects.json", ""},
        {"expect-active Popup/message", Kind::ExpectActive, 0, 0, 0, 0, 0, "Popup/message", ""},
        {"expect-text HUD/Top/Coin 1,200 coins", Kind::ExpectText, 0, 0, 0, 0, 0, "HUD/Top/Coin",
         "1,200 coins"},
        {"expect-text A/B \"  padded \"", Kind::ExpectText, 0, 0, 0, 0, 0, "A/B", "  padded "},
        {"expect-scene Town", Kind::ExpectScene, 0, 0, 0, 0, -1, "Town", ""},
        {"expect-scene Town 3", Kind::ExpectScene, 0, 0, 0, 0, 3, "Town", ""},
    };
    for (const Case& c : cases) {
        ParsedScript p = ParseScript(std::string("# header\n\n") + c.line + "\n");
        ASSERT_TRUE(p.errors.empty()) << c.line << ": " << p.errors.front();
        ASSERT_EQ(p.steps.size(), 1u) << c.line;
        const ScriptStep& s = p.steps[0];
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.line, 3) << c.line;
        EXPECT_FLOAT_EQ(s.x1, c.x1) << c.line;
        EXPECT_FLOAT_EQ(s.y1, c.y1) << c.line;
        EXPECT_FLOAT_EQ(s.x2, c.x2) << c.line;
        EXPECT_FLOAT_EQ(s.y2, c.y2) << c.line;
        EXPECT_FLOAT_EQ(s.seconds, c.seconds) << c.line;
        EXPECT_EQ(s.path, c.path) << c.line;
        EXPECT_EQ(s.text, c.text) << c.line;
    }
}

TEST(ScriptParserTest, BadLinesAreReportedWithTheirLineNumber) {
    const char* bad[] = {
        "tap 10",        "tap ten 20",   "tap 1 2 3",       "tap nan 2",
        "tap-object",    "drag 1 2 3 4", "drag 1 2 3 4 -1", "key enter",
        "wait",          "wait -1",      "wait 1s",         "screenshot",
        "expect-active", "expect-text",  "expect-scene",    "expect-scene Town soon",
        "jump 1 2",
    };
    for (const char* line : bad) {
        ParsedScript p = ParseScript(std::string("wait 1\n") + line + "\n");
        ASSERT_EQ(p.errors.size(), 1u) << line;
        EXPECT_EQ(p.errors[0].rfind("line 2: ", 0), 0u) << p.errors[0];
        EXPECT_EQ(p.steps.size(), 1u) << line;  // the good line is still read
    }
}

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"

namespace {
struct ScriptRunTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Resources::SetRoot(VOSK_SOURCE_DIR "/tests/platform/data");
        rt.LoadScene(0);
    }
    void TearDown() override { Resources::SetRoot(VOSK_RESOURCE_DIR); }
    std::string RunScript(const std::string& text) {
        ParsedScript p = ParseScript(text);
        EXPECT_TRUE(p.errors.empty());
        ScriptPlayer player(rt);
        player.sceneWait = 0.5f;
        player.Run(p.steps);
        return player.failure();
    }
    Runtime rt;
};
}  // namespace

TEST_F(ScriptRunTest, FailingStepsNameTheirLineAndReason) {
    struct Case {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"expect-active Manager\nexpect-active World/Nothing\n",
         "line 2: no active object at 'World/Nothing'"},
        {"\n\nexpect-scene Second\n", "line 3: scene 'Second' did not come within"},
        {"tap-object Nowhere\n", "line 1: no active object at 'Nowhere'"},
        {"expect-text Manager hello\n",
         "line 1: 'Manager' does not show \"hello\" (it has no text)"},
    };
    for (const Case& c : cases) {
        std::string f = RunScript(c.script);
        EXPECT_EQ(f.rfind(c.failure, 0), 0u) << c.script << " -> " << f;
    }
}

TEST_F(ScriptRunTest, WaitsStepTheClockAndPassingScriptHasNoFailure) {
    double t0 = Time::State().time;
    EXPECT_EQ(
        RunScript("expect-scene First\nexpect-active World/Thing\nwait 0.5\nwait-real 0.25\n"), "");
    EXPECT_NEAR(Time::State().time - t0, 0.75, 0.02);
    Time::SetTimeScale(0);
    EXPECT_EQ(RunScript("wait 1\n").rfind("line 1: game time did not advance", 0), 0u);
    Time::SetTimeScale(1);
}
