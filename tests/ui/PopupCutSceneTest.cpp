// The cut scene: the strip's scroll by game time, the arrow's and the held view's speeds, the
// one closing fade and what follows it (the title back, the tutorial's next step), the strip's
// sounds and subtitles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudScene.h"
#include "foundation/CheckScrollDragging.h"
#include "foundation/TextManager.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "ui/CutSceneObject.h"
#include "ui/GameUIManager.h"
#include "ui/PopupCutScene.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

struct CountingTutorial : TutorialManager {
    int nexts = 0;
    void Next() override { ++nexts; }
};

// --- The scroll, on a bare popup with the code's own speeds ------------------------------------

struct ScrollCase {
    const char* name;
    bool arrowHeld;
    bool viewHeld;
    float timeScale;
    float seconds;  // real seconds of frames
    float value;    // the scroll value then
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.name;
}

class CutSceneScrollTest : public ::testing::TestWithParam<ScrollCase> {
protected:
    void SetUp() override {
        engine::GameObject* go = engine::GameObject::Create("cut_scene");
        cut = go->AddComponent<PopupCutScene>();
        cut->scrollBar = go->AddComponent<engine::Scrollbar>();
        cut->scroll = go->AddComponent<CheckScrollDragging>();
    }
    void TearDown() override { engine::Time::SetTimeScale(1); }
    engine::Runtime rt;
    PopupCutScene* cut = nullptr;
};

TEST_P(CutSceneScrollTest, TheStripScrollsByGameTime) {
    const ScrollCase& c = GetParam();
    cut->SetData(0);
    ASSERT_EQ(cut->GetScrollValue(), 1.f);
    if (c.arrowHeld) cut->PressArrow();
    cut->scroll->isDown = c.viewHeld;
    engine::Time::SetTimeScale(c.timeScale);
    rt.Run(c.seconds, 1.f / 60.f);
    EXPECT_NEAR(cut->GetScrollValue(), c.value, 2e-3);
    EXPECT_EQ(cut->isClose, c.value == 0.f);
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, CutSceneScrollTest,
    ::testing::Values(ScrollCase{"HalfWayInHalfASecond", false, false, 1, 0.5f, 0.5f},
                      ScrollCase{"TopToBottomInOneSecond", false, false, 1, 1.05f, 0.f},
                      ScrollCase{"GameTimeNotRealTime", false, false, 0.5f, 1.f, 0.5f},
                      ScrollCase{"ArrowHeldSlowsTo005PerSecond", true, false, 1, 2.f, 0.9f},
                      ScrollCase{"ViewHeldStandsStill", false, true, 1, 2.f, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutSceneScrollTest, ReleasingTheArrowGoesBackToTheOwnSpeed) {
    cut->SetData(0);
    cut->PressArrow();
    rt.Run(1.f, 1.f / 60.f);
    cut->ReleaseArrow();
    rt.Run(0.5f, 1.f / 60.f);
    EXPECT_NEAR(cut->GetScrollValue(), 0.95f - 0.5f, 2e-3);
}

// --- The real popup in the running title scene -------------------------------------------------

class CutSceneTest : public test::HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        // The scene's tutorial service gives way to one that counts its steps.
        engine::DestroyImmediate(TutorialManager::Instance()->gameObject());
        tutorial = engine::GameObject::Create("TutorialManager")->AddComponent<CountingTutorial>();
        ASSERT_EQ(TutorialManager::Instance(), tutorial);
    }
    PopupCutScene* OpenStrip(int idx) {
        hud->CloseTitle();  // as the first start does
        auto* cut = dynamic_cast<PopupCutScene*>(popups->Open("cut_scene"));
        EXPECT_NE(cut, nullptr);
        if (cut) cut->SetData(idx);
        return cut;
    }
    bool Open(const PopupCutScene* cut) const {
        for (const auto& p : popups->currentPopups)
            if (p.get() == cut) return true;
        return false;
    }
    CountingTutorial* tutorial = nullptr;
};

TEST_F(CutSceneTest, OnlyTheChosenStripShowsFromItsTop) {
    PopupCutScene* cut = OpenStrip(1);
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(cut->cutScenes.size(), 3u);
    std::vector<bool> shown;
    for (const auto& strip : cut->cutScenes) shown.push_back(strip && strip->activeSelf());
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(cut->GetScrollValue(), 1.f);
    Run(0.5f);
    EXPECT_NEAR(cut->GetScrollValue(), 1 - 0.5f * cut->autoScrollSpeed, 2e-3);
    EXPECT_TRUE(cut->scrollArrow->activeSelf());
    EXPECT_FALSE(cut->isClose);
}

// The strip's end starts the fade; a skip during it adds nothing: one close, one tutorial step,
// the title back in the title scene.
TEST_F(CutSceneTest, TheEndClosesOnceAndGoesOn) {
    tutorial->isTutorial = true;
    PopupCutScene* cut = OpenStrip(0);
    ASSERT_NE(cut, nullptr);
    cut->autoScrollSpeed = 1;
    Run(1.05f);
    ASSERT_TRUE(cut->isClose);
    EXPECT_FALSE(cut->scrollArrow->activeSelf());
    EXPECT_TRUE(Open(cut)) << "the popup stays while the screen fades out";
    cut->Skip();
    cut->Close();
    Run(1.5f);
    EXPECT_FALSE(Open(cut));
    EXPECT_EQ(tutorial->nexts, 1);
    EXPECT_TRUE(hud->panels().titleObj->activeSelf());
}

TEST_F(CutSceneTest, SkipFadesOutAndBringsTheTitleBackWithoutATutorialStep) {
    PopupCutScene* cut = OpenStrip(0);
    ASSERT_NE(cut, nullptr);
    Run(0.2f);
    ASSERT_GT(cut->GetScrollValue(), 0.f);
    cut->Skip();
    EXPECT_TRUE(cut->isClose);
    EXPECT_TRUE(Open(cut));
    Run(1.5f);
    EXPECT_FALSE(Open(cut));
    EXPECT_EQ(tutorial->nexts, 0);
    EXPECT_TRUE(hud->panels().titleObj->activeSelf());
}

// The back key reaches the popup's Close, which waits for the strip's end.
TEST_F(CutSceneTest, TheBackKeyDoesNothingWhileTheStripScrolls) {
    PopupCutScene* cut = OpenStrip(0);
    ASSERT_NE(cut, nullptr);
    Run(0.2f);
    float before = cut->GetScrollValue();
    EXPECT_TRUE(popups->ClosePopup());
    Run(0.5f);
    EXPECT_FALSE(cut->isClose);
    EXPECT_TRUE(Open(cut));
    EXPECT_LT(cut->GetScrollValue(), before);
}

// Closing every popup at once takes the cut scene too, with no fade and no step.
TEST_F(CutSceneTest, CloseAllTakesItAtOnce) {
    tutorial->isTutorial = true;
    PopupCutScene* cut = OpenStrip(0);
    ASSERT_NE(cut, nullptr);
    Run(0.2f);
    popups->CloseAll();
    EXPECT_FALSE(Open(cut));
    Run(1.f);
    EXPECT_EQ(tutorial->nexts, 0);
}

// --- The strip: subtitles and sounds -------------------------------------------------------------

class CutSceneStripTest : public CutSceneTest {
protected:
    void SetUp() override {
        CutSceneTest::SetUp();
        cut = OpenStrip(0);
        ASSERT_NE(cut, nullptr);
        strip = cut->cutScenes[0]->GetComponent<CutSceneObject>();
        ASSERT_NE(strip, nullptr);
        strip->contentHeight = 1000;
        strip->subtitleDatas = {{0, 200, "first_row"}, {200, 400, "second_row"}};
        cut->autoScrollSpeed = 0;  // the test sets the value itself
        Run(0.1f);
    }
    void TearDown() override {
        TextManager::Instance()->locale = Locale::EN;
        CutSceneTest::TearDown();
    }
    // The subtitle shown at scroll value v: its text, or "" while hidden.
    std::string SubtitleAt(float v) {
        cut->scrollBar->SetValue(v);
        Run(2 * kDt);
        if (!strip->subtitleObj->activeSelf()) return "";
        return strip->subtitleText->text();
    }
    PopupCutScene* cut = nullptr;
    CutSceneObject* strip = nullptr;
};

TEST_F(CutSceneStripTest, TheRowWhoseSpanHoldsTheValueShows) {
    EXPECT_EQ(cut, strip->popup.get()) << "the strip found its popup on top";
    std::vector<std::string> shown;
    for (float v : {0.95f, 0.81f, 0.79f, 0.61f, 0.59f, 0.3f}) shown.push_back(SubtitleAt(v));
    EXPECT_EQ(shown, (std::vector<std::string>{"first_row", "first_row", "second_row", "second_row",
                                               "", ""}));
}

TEST_F(CutSceneStripTest, NoSubtitleInTheKoreanLocale) {
    EXPECT_EQ(SubtitleAt(0.9f), "first_row");
    TextManager::Instance()->locale = Locale::KOR;
    EXPECT_EQ(SubtitleAt(0.7f), "first_row") << "the box keeps its state";
    cut->scrollBar->SetValue(0.3f);
    Run(2 * kDt);
    EXPECT_TRUE(strip->subtitleObj->activeSelf());
}

TEST_F(CutSceneStripTest, EachSoundPlaysOnceWhenTheStripReachesItOnePerFrame) {
    strip->scrollEffects = {{0.8f, nullptr}, {0.7f, nullptr}, {0.2f, nullptr}};
    strip->currentEffectIdx = 0;
    cut->scrollBar->SetValue(0.9f);
    Run(3 * kDt);
    EXPECT_EQ(strip->currentEffectIdx, 0) << "not reached yet";
    cut->scrollBar->SetValue(0.65f);
    rt.Step(kDt);
    EXPECT_EQ(strip->currentEffectIdx, 1) << "one per frame";
    rt.Step(kDt);
    EXPECT_EQ(strip->currentEffectIdx, 2);
    Run(5 * kDt);
    EXPECT_EQ(strip->currentEffectIdx, 2) << "the next lies further down";
}

}  // namespace
}  // namespace vosk
