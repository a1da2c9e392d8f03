/*
 * Checks the small script language that drives the game: ParseScript turns text into steps and a
 * list of errors, and a ScriptPlayer runs those steps on a Runtime. The parser tests need no
 * runtime and pin how lines are split, which numbers are accepted and how errors are worded. The
 * run tests load a scene from the test data, play short scripts and compare the failure text,
 * which is empty on success and otherwise starts with the line of the failing step. Several also
 * compare the clocks before and after, to show how many seconds of frames a step used.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/present/ScriptPlayer.h"

using namespace engine;
using Kind = ScriptStep::Kind;

TEST(ScriptParserTest, GoodLinesBecomeSteps) {
    struct Case {
        const char* line;
        Kind kind;
        // Fields a step does not use are expected to be 0. In `seconds`, -1 marks an expect-scene
        // line that gave no number, which keeps it apart from a real 0.
        float x1, y1, x2, y2, seconds;
        const char* path;
        const char* text;
    };
    // A path ends at the first space and the rest of the line is the text, so "1,200 coins" stays
    // whole. Quotes around the whole text are removed and keep its outer spaces; quotes inside it,
    // as in the JSON after `run fight`, stay as they are.
    const Case cases[] = {
        {"tap 320 568", Kind::Tap, 320, 568, 0, 0, 0, "", ""},
        {"  tap 1.5 -2", Kind::Tap, 1.5f, -2, 0, 0, 0, "", ""},
        {"tap-object HUD/Bottom/BattleButton", Kind::TapObject, 0, 0, 0, 0, 0,
         "HUD/Bottom/BattleButton", ""},
        {"drag 10 20 30 40 0.5", Kind::Drag, 10, 20, 30, 40, 0.5f, "", ""},
        {"key back", Kind::Key, 0, 0, 0, 0, 0, "back", ""},
        {"wait 2", Kind::Wait, 0, 0, 0, 0, 2, "", ""},
        {"wait-real 0.25", Kind::WaitReal, 0, 0, 0, 0, 0.25f, "", ""},
        {"wait-active 90 HUD/Result/Clear", Kind::WaitActive, 0, 0, 0, 0, 90, "HUD/Result/Clear",
         ""},
        {"screenshot out/town.png", Kind::Screenshot, 0, 0, 0, 0, 0, "out/town.png", ""},
        {"dump objects.json", Kind::Dump, 0, 0, 0, 0, 0, "objects.json", ""},
        {"expect-active Popup/message", Kind::ExpectActive, 0, 0, 0, 0, 0, "Popup/message", ""},
        {"expect-inactive Tutorial/Skip", Kind::ExpectInactive, 0, 0, 0, 0, 0, "Tutorial/Skip", ""},
        {"expect-text HUD/Top/Coin 1,200 coins", Kind::ExpectText, 0, 0, 0, 0, 0, "HUD/Top/Coin",
         "1,200 coins"},
        {"expect-text A/B \"  padded \"", Kind::ExpectText, 0, 0, 0, 0, 0, "A/B", "  padded "},
        {"expect-scene Town", Kind::ExpectScene, 0, 0, 0, 0, -1, "Town", ""},
        {"expect-scene Town 3", Kind::ExpectScene, 0, 0, 0, 0, 3, "Town", ""},
        {"run reset", Kind::Run, 0, 0, 0, 0, 0, "reset", ""},
        {"run fight {\"rank\": 1}", Kind::Run, 0, 0, 0, 0, 0, "fight", "{\"rank\": 1}"},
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
    // Covers missing and surplus arguments, words in place of numbers, values that are not finite,
    // negative times and unknown names. A negative time is refused although a negative coordinate,
    // as in "tap 1.5 -2" above, is fine. 86401 is one second more than a day.
    const char* bad[] = {
        "tap 10",
        "tap ten 20",
        "tap 1 2 3",
        "tap nan 2",
        "tap-object",
        "drag 1 2 3 4",
        "drag 1 2 3 4 -1",
        "key enter",
        "wait",
        "wait -1",
        "wait 1s",
        "wait-active",
        "wait-active 5",
        "wait-active soon HUD/Result",
        "wait-active -1 HUD/Result",
        "screenshot",
        "expect-active",
        "expect-inactive",
        "expect-text",
        "expect-scene",
        "expect-scene Town soon",
        "run",
        "jump 1 2",
        // Beyond a day: the frame count would not fit an int.
        "wait 1e30",
        "wait-real 86401",
        "drag 1 2 3 4 3e9",
        "expect-scene Town 1e12",
        "wait inf",
    };
    for (const char* line : bad) {
        ParsedScript p = ParseScript(std::string("wait 1\n") + line + "\n");
        ASSERT_EQ(p.errors.size(), 1u) << line;
        // rfind with position 0 tests only the start of the string, so the wording after the line
        // number is left open.
        EXPECT_EQ(p.errors[0].rfind("line 2: ", 0), 0u) << p.errors[0];
        EXPECT_EQ(p.steps.size(), 1u) << line;  // the good line is still read
    }
}

TEST(ScriptParserTest, AScriptWithoutStepsIsRefused) {
    for (const char* text : {"", "\n\n", "# only a comment\n  # and another\n", "   \t\r\n"}) {
        ParsedScript p = ParseScript(text);
        EXPECT_TRUE(p.steps.empty());
        EXPECT_EQ(p.errors, (std::vector<std::string>{"the script has no steps"})) << text;
    }
    // A script with a bad line reports the line, not the missing steps.
    EXPECT_EQ(ParseScript("jump\n").errors,
              (std::vector<std::string>{"line 1: unknown step 'jump'"}));
}

TEST(ScriptParserTest, ErrorsShowControlCharactersEscaped) {
    // The tab between `key` and its argument only separates them, so it is not shown in the
    // message, while the control character attached to `back` is part of the word and appears
    // escaped.
    ParsedScript p = ParseScript("wait 1\njump\x01\x1b[2J\x7f\n key \tback\x07\n");
    ASSERT_EQ(p.errors.size(), 2u);
    EXPECT_EQ(p.errors[0], "line 2: unknown step 'jump\\x01\\x1b[2J\\x7f'");
    EXPECT_EQ(p.errors[1], "line 3: unknown key 'back\\x07' (known: back)");
    // The unsigned type matters: with a signed char, bytes from 0x80 up would be negative and fail
    // the comparison.
    for (const std::string& e : p.errors)
        for (unsigned char c : e) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << e;
}

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"

namespace {
struct ScriptRunTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        // The root must be set before the scene is loaded, so that the load finds the test data.
        // It is static, so TearDown puts it back.
        Resources::SetRoot(VOSK_SOURCE_DIR "/tests/platform/data");
        rt.LoadScene(0);
    }
    void TearDown() override { Resources::SetRoot(VOSK_RESOURCE_DIR); }
    // Runs a script that must parse without errors and returns the failure text, empty when it
    // passed. Each call has a new player but the same Runtime, so scene changes and elapsed time
    // carry over to the next call.
    std::string RunScript(const std::string& text) {
        ParsedScript p = ParseScript(text);
        EXPECT_TRUE(p.errors.empty());
        ScriptPlayer player(rt);
        // Keeps the test for a scene that never comes short.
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
    // Only the start of each message is compared, since the scene failure goes on to say how long
    // it waited.
    for (const Case& c : cases) {
        std::string f = RunScript(c.script);
        EXPECT_EQ(f.rfind(c.failure, 0), 0u) << c.script << " -> " << f;
    }
}

TEST_F(ScriptRunTest, ExpectInactiveWantsTheObjectThereAndSwitchedOff) {
    GameObject* world = FindObjectByPath("World");
    GameObject* thing = FindObjectByPath("World/Thing");
    ASSERT_TRUE(world && thing);
    EXPECT_EQ(RunScript("expect-inactive World/Thing\n"), "line 1: 'World/Thing' is still active");
    thing->SetActive(false);
    // A leading slash names the same object as the path without it.
    EXPECT_EQ(RunScript("expect-inactive World/Thing\nexpect-inactive /World/Thing\n"), "");
    EXPECT_EQ(RunScript("expect-active World/Thing\n"),
              "line 1: no active object at 'World/Thing'");
    // Off through its parent counts too.
    thing->SetActive(true);
    // Thing itself is switched on again at this point, so only its parent makes it inactive.
    world->SetActive(false);
    EXPECT_EQ(RunScript("expect-inactive World/Thing\n"), "");
    // A path that names nothing is a mistake in the script, not a hidden object.
    EXPECT_EQ(RunScript("expect-inactive World/Thingy\n"),
              "line 1: no object at 'World/Thingy', active or not");
    world->SetActive(true);
}

TEST_F(ScriptRunTest, WaitsStepTheClockAndPassingScriptHasNoFailure) {
    double t0 = Time::State().time;
    EXPECT_EQ(
        RunScript("expect-scene First\nexpect-active World/Thing\nwait 0.5\nwait-real 0.25\n"), "");
    // 0.5 and 0.25 add up to 0.75, so wait-real moves game time too and the two expect steps use
    // next to none.
    EXPECT_NEAR(Time::State().time - t0, 0.75, 0.02);
    // With a scale of 0 the frames add no game time, so a wait could never end; the step has to
    // notice this and fail.
    Time::SetTimeScale(0);
    EXPECT_EQ(RunScript("wait 1\n").rfind("line 1: game time did not advance", 0), 0u);
    Time::SetTimeScale(1);
}

namespace {
// Switches a hidden object on once `after` seconds of game time have passed.
class LateSwitch : public Component {
public:
    GameObject* target = nullptr;
    double after = 0;
    // The delay counts from the component's first frame, not from the start of the runtime, whose
    // clock has already moved by then.
    void Start() override { start_ = Time::State().time; }
    void Update() override {
        if (target && !target->activeSelf() && Time::State().time - start_ >= after)
            target->SetActive(true);
    }

private:
    double start_ = 0;
};
}  // namespace

TEST_F(ScriptRunTest, WaitActiveEndsWhenTheObjectComesAndFailsWhenItDoesNot) {
    // The switch sits on the parent, which stays active, so it keeps updating while Late itself is
    // off.
    auto* host = GameObject::Create("LateHost");
    auto* late = GameObject::Create("Late", &host->transform());
    late->SetActive(false);
    auto* sw = host->AddComponent<LateSwitch>();
    sw->target = late;
    sw->after = 1.0;
    double t0 = Time::State().time;
    // The 30 seconds are an upper limit: the step ends about 1 second in, when the switch turns
    // the object on.
    EXPECT_EQ(RunScript("wait-active 30 LateHost/Late\n"), "");
    EXPECT_NEAR(Time::State().time - t0, 1.0, 0.1) << "no frames are stepped after it came";
    // Already there: not a frame more.
    t0 = Time::State().time;
    EXPECT_EQ(RunScript("wait-active 30 LateHost/Late\n"), "");
    // Exact equality is meant here, as a single frame would already change the time.
    EXPECT_EQ(Time::State().time, t0);
    // Never there: the whole time passes, then the step fails saying what it waited for.
    t0 = Time::State().time;
    EXPECT_EQ(RunScript("wait-active 0.5 LateHost/Never\n"),
              "line 1: no active object at 'LateHost/Never' within 0.5 s of game time");
    EXPECT_NEAR(Time::State().time - t0, 0.5, 0.02);
    Time::SetTimeScale(0);
    EXPECT_EQ(
        RunScript("wait-active 1 LateHost/Never\n").rfind("line 1: game time did not advance", 0),
        0u);
    Time::SetTimeScale(1);
}

TEST_F(ScriptRunTest, WaitRealAlsoLetsTheWallClockPassUpToItsCap) {
    using Clock = std::chrono::steady_clock;
    // Work another thread posts arrives while the frames go by.
    bool seen = false;
    // The thread only posts; the flag is set when the runtime runs the posted call, within the
    // frames that wait-real steps. The reply comes after 0.1 s, well inside the 0.3 s wait.
    std::thread network([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        rt.Post([&] { seen = true; });
    });
    auto start = Clock::now();
    EXPECT_EQ(RunScript("wait-real 0.3\n"), "");
    double took = std::chrono::duration<double>(Clock::now() - start).count();
    // A std::thread must be joined before it is destroyed, or the program is terminated. The
    // checks come afterwards.
    network.join();
    EXPECT_GE(took, 0.29);
    EXPECT_TRUE(seen) << "the reply came while the script waited";

    ParsedScript p = ParseScript("wait-real 3\n");
    ScriptPlayer player(rt);
    // With the cap at 0.1, a 3 second wait still steps 3 seconds of frames but takes only about
    // 0.1 s of real time. The wide limit of 2 s leaves room for a slow machine.
    player.realWaitCap = 0.1f;
    double t0 = Time::State().unscaledTime;
    start = Clock::now();
    ASSERT_TRUE(player.Run(p.steps));
    took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_NEAR(Time::State().unscaledTime - t0, 3.0, 0.02) << "all the frames still run";
    EXPECT_LT(took, 2.0) << "the wall clock is capped";
    EXPECT_GE(took, 0.09);
}

TEST_F(ScriptRunTest, RunCallsTheNamedCommandWithTheRestOfTheLine) {
    std::vector<std::string> heard;
    // A command gets the rest of the line after its name and returns false to fail the step. What
    // it writes to the second argument becomes the failure text.
    ScriptCommands commands{
        {"say",
         [&](const std::string& args, std::string&) {
             heard.push_back(args);
             return true;
         }},
        {"refuse",
         [&](const std::string& args, std::string& why) {
             why = "refused " + args;
             return false;
         }},
        {"quiet", [&](const std::string&, std::string&) { return false; }},
    };
    // Like the fixture's RunScript, but hands the commands to the player before the run.
    auto run = [&](const std::string& text) {
        ParsedScript p = ParseScript(text);
        EXPECT_TRUE(p.errors.empty());
        ScriptPlayer player(rt);
        player.SetCommands(commands);
        player.Run(p.steps);
        return player.failure();
    };
    EXPECT_EQ(run("run say hello there\nrun say\n"), "");
    // A command with nothing after its name is still called, with an empty string.
    EXPECT_EQ(heard, (std::vector<std::string>{"hello there", ""}));
    EXPECT_EQ(run("run say a\nrun refuse b\nrun say c\n"), "line 2: refused b");
    EXPECT_EQ(heard.back(), "a") << "the script stops at the failing command";
    // A command that fails without giving a reason gets a general message with its name.
    EXPECT_EQ(run("run quiet\n"), "line 1: 'quiet' failed");
    EXPECT_EQ(run("run jump\n"), "line 1: no command 'jump'");
}
