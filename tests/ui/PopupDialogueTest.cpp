/*
 * Opens dialogue popups through the popup manager and plays them as a player would. SetData hands
 * over a line or a list of rows, the following frames type the text out, and Next then completes
 * the line, moves to the next row or starts the closing. Which of these happens hangs on
 * isTextComplete, so most tests finish a line before they call Next. The completion action and the
 * tutorial step belong to the start of the closing, while the popup leaves the manager some frames
 * later. The portraits are checked for tint, fade and drawing order as the focus changes from row
 * to row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupFixture.h"
#include "game/TutorialManager.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PopupDialogue.h"

namespace vosk {
namespace {

// Counts the steps in place of taking them, so a test can tell exactly how many a closing caused.
struct DialogueCountingTutorial : TutorialManager {
    int nexts = 0;
    void Next() override { ++nexts; }
};

class DialogueTest : public RealPopups {
protected:
    PopupDialogue* OpenDialogue(const char* name = "dialogue") {
        auto* d = dynamic_cast<PopupDialogue*>(manager->Open(name));
        EXPECT_NE(d, nullptr);
        return d;
    }
    // One row with a fixed name; a character index of -1 leaves that side without a portrait.
    static PopupDialogue::Data Row(int left, int right, PopupDialogue::Focus focus,
                                   std::string message = "m") {
        PopupDialogue::Data r;
        r.leftCharacter = left;
        r.rightCharacter = right;
        r.focus = focus;
        r.name = "n";
        r.message = std::move(message);
        return r;
    }
    // Lets the line finish typing.
    void Finish(PopupDialogue* d) {
        // The limit of 400 steps, 8 seconds of frames, ends the loop even if the line never
        // completes; the test's next expectations then fail where it would otherwise hang.
        for (int i = 0; i < 400 && !d->isTextComplete; ++i) rt.Step(0.02f);
    }
    engine::Image* Left(PopupDialogue* d) { return d->characterImageLeft.get(); }
};

// Typing runs on real time: the game may be paused under the dialogue.
TEST_F(DialogueTest, TypesOneCharacterPerTickOnRealTimeWithTheBlankJoiningTheNextCharacter) {
    // Game time stands still from here on, so only real time can move the typing.
    engine::Time::SetTimeScale(0);
    PopupDialogue* d = OpenDialogue("dialogue_bottom");
    d->SetData("hello world");
    std::vector<std::string> shown{d->messageText->text()};
    // Each step is just over 0.05 s, one tick, and the surplus adds up to only 0.001 s over ten
    // steps, so no frame types twice. The eleven characters need ten ticks because the sixth goes
    // from "hello" straight to "hello w".
    for (int tick = 0; tick < 10; ++tick) {
        rt.Step(0.0501f);
        shown.push_back(d->messageText->text());
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{"", "h", "he", "hel", "hell", "hello", "hello w",
                                        "hello wo", "hello wor", "hello worl", "hello world"}));
    EXPECT_TRUE(d->isTextComplete);
}

TEST_F(DialogueTest, TypingNeverSplitsACharacter) {
    PopupDialogue* d = OpenDialogue("dialogue_bottom");
    // Each of these characters takes several bytes in UTF-8, so typing byte by byte would show a
    // broken one after the first tick.
    d->SetData("가나");
    rt.Step(0.0501f);
    EXPECT_EQ(d->messageText->text(), "가");
}

TEST_F(DialogueTest, ATapShowsTheLineAndTheNextTapMovesOn) {
    PopupDialogue* d = OpenDialogue();
    d->SetData(
        std::vector<PopupDialogue::Data>{Row(0, 1, PopupDialogue::Focus::LEFT, "first_line"),
                                         Row(0, 1, PopupDialogue::Focus::RIGHT, "second_line")});
    // A single tick leaves the line half typed, so the coming Next meets unfinished text.
    rt.Step(0.0501f);
    d->Next();
    // The tap only asks for the whole line; the text is filled in by the next frame, not inside
    // Next.
    EXPECT_FALSE(d->isTextComplete);
    rt.Step(0.0501f);
    EXPECT_EQ(d->messageText->text(), "first_line");  // a missing key shows itself
    // The line is complete now, so the same call moves on to row 1, whose typing starts afresh and
    // clears the flag.
    d->Next();
    EXPECT_EQ(d->currentIdx, 1);
    EXPECT_FALSE(d->isTextComplete);
    Finish(d);
    d->Next();
    EXPECT_TRUE(d->isClosing());
}

struct EmphasisCase {
    const char* name;
    PopupDialogue::Focus focus;
    float tint;  // the left portrait's red channel once the change is over
};

void PrintTo(const EmphasisCase& c, std::ostream* os) {
    *os << c.name << ": left portrait tint " << c.tint;
}

class DialogueEmphasisTest : public DialogueTest,
                             public ::testing::WithParamInterface<EmphasisCase> {};

// The same character again only changes its tint: no fade.
TEST_P(DialogueEmphasisTest, SameCharacterChangesOnlyTheTint) {
    PopupDialogue* d = OpenDialogue();
    // Both rows keep character 2 on the left and nobody on the right, so the focus is the only
    // thing that changes.
    d->SetData(std::vector<PopupDialogue::Data>{Row(2, -1, PopupDialogue::Focus::LEFT),
                                                Row(2, -1, GetParam().focus)});
    Run(0.6f);
    Finish(d);
    ASSERT_TRUE(Left(d)->gameObject()->activeSelf());
    auto sprite = Left(d)->sprite();
    d->Next();
    // A quarter of a second is in the middle of the change, where a fade would have lowered the
    // alpha; the tint is read only after 0.55 s, when it has settled.
    Run(0.25f);
    EXPECT_EQ(Left(d)->color().a, 1.f);
    EXPECT_EQ(Left(d)->sprite(), sprite);
    Run(0.3f);
    EXPECT_NEAR(Left(d)->color().r, GetParam().tint, 0.01);
}

// The left portrait keeps its full tint of 1 when the focus includes it and drops to 0.5 when the
// focus is on the other side or on nobody.
INSTANTIATE_TEST_SUITE_P(
    Focus, DialogueEmphasisTest,
    ::testing::Values(EmphasisCase{"LeftSpeaks", PopupDialogue::Focus::LEFT, 1.f},
                      EmphasisCase{"AllSpeak", PopupDialogue::Focus::ALL, 1.f},
                      EmphasisCase{"RightSpeaks", PopupDialogue::Focus::RIGHT, 0.5f},
                      EmphasisCase{"NoneSpeaks", PopupDialogue::Focus::NONE, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogueTest, AMissingPortraitFadesOutOnRealTimeAndLeavesTheDefaultAlone) {
    PopupDialogue* d = OpenDialogue();
    d->SetData(std::vector<PopupDialogue::Data>{Row(0, 1, PopupDialogue::Focus::LEFT),
                                                Row(-1, 1, PopupDialogue::Focus::RIGHT)});
    Run(0.6f);
    Finish(d);
    // Paused only after the first row has settled, so the fade under test runs entirely at time
    // scale 0.
    engine::Time::SetTimeScale(0);
    d->Next();
    // The fade must ask for real time for itself: a changed default would let unrelated tweens run
    // on through a pause.
    EXPECT_FALSE(engine::Tweens::DefaultIgnoreTimeScale());
    // After 0.3 s the portrait is visibly fainter but still active, and it is switched off only
    // once the fade is over, by 0.6 s.
    rt.Run(0.3f, 0.02f);
    EXPECT_TRUE(Left(d)->gameObject()->activeSelf());
    EXPECT_LT(Left(d)->color().a, 0.9f);
    rt.Run(0.3f, 0.02f);
    EXPECT_FALSE(Left(d)->gameObject()->activeSelf());
}

TEST_F(DialogueTest, TheSpeakingPortraitStandsInFront) {
    PopupDialogue* d = OpenDialogue();
    engine::Transform& left = d->characterImageLeft->transform();
    engine::Transform& right = d->characterImageRight->transform();
    d->SetData(std::vector<PopupDialogue::Data>{Row(0, 1, PopupDialogue::Focus::LEFT),
                                                Row(0, 1, PopupDialogue::Focus::RIGHT)});
    // Later siblings are drawn over earlier ones. The order is read with no frame in between, so
    // SetData and Next have to set it themselves.
    EXPECT_GT(left.GetSiblingIndex(), right.GetSiblingIndex());
    Finish(d);
    d->Next();
    EXPECT_GT(right.GetSiblingIndex(), left.GetSiblingIndex());
    // Both stay behind the text box.
    EXPECT_LT(right.GetSiblingIndex(), d->messageText->transform().parent()->GetSiblingIndex());
}

TEST_F(DialogueTest, CompletionActionRunsOnceWhenTheClosingStarts) {
    PopupDialogue* d = OpenDialogue("dialogue_bottom");
    int done = 0;
    bool onTop = false;
    d->SetData("Not enough iron", [&] {
        ++done;
        // Notes whether the popup was still the manager's current one when the action ran, that
        // is, before the closing removed it.
        onTop = manager->GetCurrentPopup() == d;
    });
    Finish(d);
    d->Next();
    // This call and the ClosePopup after it arrive while the popup is already closing, and neither
    // may run the action again.
    d->Next();
    manager->ClosePopup();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(onTop);
    Run(0.5f);
    EXPECT_FALSE(manager->HasPopup());
    EXPECT_EQ(done, 1);
}

TEST_F(DialogueTest, NoRowsCloseAtOnceWithoutAnEarlierAction) {
    PopupDialogue* d = OpenDialogue();
    int done = 0;
    d->SetData("first", [&] { ++done; });
    Finish(d);
    d->Next();
    Run(0.5f);
    ASSERT_EQ(done, 1);
    // The pooled instance has already carried an action, which must not come back with its next
    // use.
    ASSERT_EQ(OpenDialogue(), d);  // the same instance from the pool
    // With no row to show, the closing starts within SetData itself, and the count stays at 1.
    d->SetData(std::vector<PopupDialogue::Data>{});
    EXPECT_TRUE(d->isClosing());
    EXPECT_EQ(done, 1);
}

TEST_F(DialogueTest, ClosingANoticeAdvancesARunningTutorial) {
    auto* tutorial =
        engine::GameObject::Create("TutorialManager")->AddComponent<DialogueCountingTutorial>();
    // The notices must find this counting service through Instance, or the counts below would mean
    // nothing.
    ASSERT_EQ(TutorialManager::Instance(), tutorial);
    manager->MessageDialogue("Tap the farm");
    auto* notice = dynamic_cast<PopupDialogue*>(manager->GetCurrentPopup());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->name(), "dialogue_bottom");
    Finish(notice);
    EXPECT_EQ(notice->messageText->text(), "Tap the farm");
    notice->Next();
    EXPECT_EQ(tutorial->nexts, 0);  // not while no tutorial runs

    tutorial->isTutorial = true;
    // The same kind of notice again, now with the tutorial flag set, so the flag alone accounts
    // for the different count.
    manager->MessageDialogue("Build a farm");
    notice = dynamic_cast<PopupDialogue*>(manager->GetCurrentPopup());
    Finish(notice);
    // A tap through the input takes the place of a direct Next, so the way from touch to dialogue
    // is covered as well.
    ASSERT_TRUE(input.TapObject(notice->gameObject()));
    EXPECT_EQ(tutorial->nexts, 1);
}

}  // namespace
}  // namespace vosk
