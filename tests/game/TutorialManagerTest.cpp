// The tutorial service against a recording game side: the order of steps and the category stored
// at each, the category set-ups on resuming, the jumps to a battle's end, the wait countdown and
// the time scale, the control lock and its exemptions, the skip, and the focus of MESSAGE steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TextManager.h"
#include "game/FocusObject.h"
#include "game/QuestManager.h"
#include "game/TutorialGame.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/EventTrigger.h"
#include "platform/present/Presentation.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "town/FieldInteractiveObject.h"
#include "ui/Indicator.h"
#include "ui/Popup.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

using T = TutorialManager::Type;
using Step = TutorialManager::Data;

std::vector<std::string> calls;

struct RecGame : TutorialGame {
    void SetTutorial(int c) override { calls.push_back("SetTutorial " + std::to_string(c)); }
    void CompleteTutorial() override { calls.push_back("CompleteTutorial"); }
    void TutorialCompletePlayerData() override { calls.push_back("CompletePlayerData"); }
    void TutorialFreeTown() override { calls.push_back("FreeTown"); }
    void TutorialHealReady() override { calls.push_back("HealReady"); }
    void TutorialProduceMechanicReady() override { calls.push_back("ProduceMechanicReady"); }
    void TutorialBattleReady() override { calls.push_back("BattleReady"); }
    void TutorialWinBattleReady() override { calls.push_back("WinBattleReady"); }
    void TutorialExploreReady() override { calls.push_back("ExploreReady"); }
    void TutorialLevelupReady() override { calls.push_back("LevelupReady"); }
    void TutorialEmployReady() override { calls.push_back("EmployReady"); }
    void PackageOpen(const std::string& id) override { calls.push_back("PackageOpen " + id); }
    void CheckDailyCheck() override { calls.push_back("CheckDailyCheck"); }
};

struct RecPopups : PopupManager {
    Popup* Open(const std::string& name) override {
        calls.push_back("Open " + name);
        return nullptr;
    }
    void Message(const std::string& msg, bool yesNo, PopupMessage::MessageCallback cb) override {
        calls.push_back("Message " + msg + (yesNo ? " yes/no" : ""));
        answer = std::move(cb);
    }
    PopupMessage::MessageCallback answer;
};

struct RecQuests : QuestManager {
    void UpdateQuest() override { calls.push_back("UpdateQuest"); }
};

Step Of(T type) {
    Step s;
    s.type = type;
    return s;
}
Step Message(const std::string& path, InteractionType interaction, std::string path2 = {}) {
    Step s = Of(T::MESSAGE);
    s.targetPath = path;
    s.targetpath2 = std::move(path2);
    s.interaction = interaction;
    return s;
}
/// `n` steps of nothing.
TutorialManager::CategoryData Nones(int n) {
    TutorialManager::CategoryData c;
    for (int i = 0; i < n; ++i) c.datas.push_back(Of(T::NONE));
    return c;
}

class TutorialManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        engine::Time::SetTimeScale(1);
        popups = engine::GameObject::Create("PopupManager")->AddComponent<RecPopups>();
        engine::GameObject::Create("QuestManager")->AddComponent<RecQuests>();
        tutorial = engine::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
        tutorial->SetGame(&game);
        auto* focusObj = engine::GameObject::Create("Focus");
        focus = focusObj->AddComponent<FocusObject>();
        arrow =
            engine::GameObject::Create("Arrow", &focusObj->transform())->AddComponent<Indicator>();
        touch =
            engine::GameObject::Create("Touch", &focusObj->transform())->AddComponent<Indicator>();
        focus->arrowIndicator = arrow;
        focus->touchIndicator = touch;
        focusObj->SetActive(false);
        tutorial->focus = focus;
        rt.Step(1.f / 60);
        calls.clear();
    }
    void TearDown() override { engine::Time::SetTimeScale(1); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }
    /// The calls of `kind` (a prefix), in order.
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    engine::Button* MakeButton(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::GameObject::Create(name, parent)->AddComponent<engine::Button>();
    }
    /// An overlay canvas ("UI") for screen targets: their rectangles are read through it.
    engine::Transform* Canvas() {
        auto* go = engine::GameObject::Create("UI");
        go->AddComponent<engine::RectTransform>();
        go->AddComponent<engine::Canvas>();
        return &go->transform();
    }

    engine::Runtime rt;
    RecGame game;
    RecPopups* popups = nullptr;
    TutorialManager* tutorial = nullptr;
    FocusObject* focus = nullptr;
    Indicator *arrow = nullptr, *touch = nullptr;
};

const std::vector<std::string> kCompletion{"FreeTown",
                                           "CompleteTutorial",
                                           "PackageOpen vosk.beginner",
                                           "PackageOpen vosk.flame_character",
                                           "CheckDailyCheck",
                                           "UpdateQuest"};

TEST_F(TutorialManagerTest, StepsRunInOrderStoringTheCategoryEachTimeThenTheTutorialCompletes) {
    Step dialogue = Of(T::DIALOGUE);
    dialogue.dialogueData.push_back({});
    Step cut = Of(T::CUTSCENE);
    cut.message = "3";
    Step wait = Of(T::WAIT_TIME);
    wait.waitTime = 1;
    tutorial->datas = {{{Of(T::NONE), dialogue, cut}}, {{wait}}};

    tutorial->StartTutorial(0);
    EXPECT_TRUE(tutorial->isTutorial);
    tutorial->Next();  // an event of the script ends the NONE step
    tutorial->Next();  // the dialogue closed
    tutorial->Next();  // the cut scene closed
    EXPECT_EQ(calls,
              (std::vector<std::string>{"SetTutorial 0", "SetTutorial 0", "Open dialogue",
                                        "SetTutorial 0", "Open cut_scene", "SetTutorial 1"}));
    calls.clear();
    Frames(9);  // 0.9 s of the wait's second
    EXPECT_TRUE(calls.empty()) << calls.front();
    Frames(2);
    EXPECT_EQ(calls, kCompletion);
    EXPECT_FALSE(tutorial->isTutorial);

    calls.clear();
    tutorial->Next();  // a late event after the end
    EXPECT_TRUE(calls.empty());
}

TEST_F(TutorialManagerTest, ResumingAtACategoryRunsItsSetUpFirstAndTheHealOnlyOncePerRun) {
    tutorial->battleCategory = {4};
    tutorial->datas.assign(26, Nones(1));
    struct Case {
        int category;
        std::vector<std::string> setUps;
    } cases[] = {{0, {}},
                 {4, {"BattleReady"}},
                 {9, {"HealReady"}},
                 {13, {"ExploreReady"}},
                 {14, {"LevelupReady"}},
                 {21, {"ProduceMechanicReady"}},
                 {23, {"EmployReady"}},
                 {24, {"WinBattleReady"}},
                 {9, {}}};  // a second entry into the heal category in the same run
    for (const Case& c : cases) {
        calls.clear();
        tutorial->isTutorial = false;
        tutorial->StartTutorial(c.category);
        std::vector<std::string> expected{"SetTutorial " + std::to_string(c.category)};
        expected.insert(expected.end(), c.setUps.begin(), c.setUps.end());
        EXPECT_EQ(calls, expected) << "category " << c.category;
        EXPECT_EQ(tutorial->currentIdx, 0);
        EXPECT_EQ(tutorial->IsWinBattle(), c.category == 24);
        EXPECT_EQ(tutorial->IsBattle(), c.category == 4);
    }
    // A category that is also a battle category gets both, in the set-ups' order.
    calls.clear();
    tutorial->battleCategory = {24};
    tutorial->StartTutorial(24);
    EXPECT_EQ(calls, (std::vector<std::string>{"SetTutorial 24", "WinBattleReady", "BattleReady"}));
}

TEST_F(TutorialManagerTest, ARestartResumesAtEveryCategoryWithItsSetUpThenItsFirstStep) {
    // The record keeps only the category: a restart at any of the 25 starts it afresh, its
    // set-up first (the heal too, in a new run of the game), then its first step.
    tutorial->battleCategory = {4};
    TutorialManager::CategoryData category;
    category.datas = {Of(T::DIALOGUE), Of(T::NONE)};
    tutorial->datas.assign(25, category);
    const std::map<int, std::string> setUps{{4, "BattleReady"},           {9, "HealReady"},
                                            {13, "ExploreReady"},         {14, "LevelupReady"},
                                            {21, "ProduceMechanicReady"}, {23, "EmployReady"},
                                            {24, "WinBattleReady"}};
    for (int c = 0; c < 25; ++c) {
        calls.clear();
        tutorial->isTutorial = false;
        tutorial->isHealed = false;  // a new run of the game
        tutorial->StartTutorial(c);
        std::vector<std::string> expected{"SetTutorial " + std::to_string(c)};
        if (auto it = setUps.find(c); it != setUps.end()) expected.push_back(it->second);
        expected.push_back("Open dialogue");
        EXPECT_EQ(calls, expected) << "category " << c;
        EXPECT_EQ(tutorial->currentCategory, c);
        EXPECT_EQ(tutorial->currentIdx, 0);
        EXPECT_TRUE(tutorial->isTutorial);
    }
}

TEST_F(TutorialManagerTest, NextCompleteJumpsPastTheCategorysNextBattleWait) {
    struct Case {
        std::vector<T> steps;
        int from;
        int category, idx;  // where the script stands after
    } cases[] = {
        // Step 5 waits for the battle: from step 2 it goes on at step 6.
        {{T::NONE, T::NONE, T::NONE, T::NONE, T::NONE, T::WAIT_BATTLE_FINISH, T::NONE}, 2, 0, 6},
        // No battle wait from the current step on: one step on.
        {{T::WAIT_BATTLE_FINISH, T::NONE, T::NONE, T::NONE}, 1, 0, 2},
        // The battle wait is the current step.
        {{T::NONE, T::WAIT_BATTLE_FINISH, T::NONE}, 1, 0, 2},
        // The battle wait is the category's last step: the next category.
        {{T::NONE, T::WAIT_BATTLE_FINISH}, 0, 1, 0},
    };
    for (const Case& c : cases) {
        TutorialManager::CategoryData cat;
        for (T t : c.steps) cat.datas.push_back(Of(t));
        tutorial->datas = {cat, Nones(1)};
        tutorial->isTutorial = true;
        tutorial->currentCategory = 0;
        tutorial->currentIdx = c.from;
        tutorial->NextComplete();
        EXPECT_EQ(tutorial->currentCategory, c.category) << "from " << c.from;
        EXPECT_EQ(tutorial->currentIdx, c.idx) << "from " << c.from;
    }
    // BattleFinish at a battle wait steps past it.
    tutorial->datas = {{{Of(T::NONE), Of(T::WAIT_BATTLE_FINISH), Of(T::NONE)}}};
    tutorial->currentCategory = 0;
    tutorial->currentIdx = 1;
    tutorial->BattleFinish();
    EXPECT_EQ(tutorial->currentIdx, 2);
}

TEST_F(TutorialManagerTest, AWaitCompleteStepWaitsForTheCountdownOrIsSkippedWithoutOne) {
    Step waitDone = Of(T::WAIT_COMPLETE);
    waitDone.waitComplete = true;
    tutorial->datas = {{{Of(T::NONE), waitDone, Of(T::NONE), waitDone, Of(T::NONE)}}};
    tutorial->StartTutorial(0);

    // A construction shows its progress marker: three seconds of work under way.
    tutorial->StartWaitTime(3);
    tutorial->Next();
    EXPECT_EQ(tutorial->currentIdx, 1) << "the step waits for the work under way";
    engine::Time::SetTimeScale(0);
    Frames(40);
    EXPECT_EQ(tutorial->currentIdx, 1) << "the countdown stands still at time scale 0";
    engine::Time::SetTimeScale(1);
    Frames(25);
    EXPECT_EQ(tutorial->currentIdx, 1);
    Frames(6);
    EXPECT_EQ(tutorial->currentIdx, 2) << "the end of the countdown advances the script";
    EXPECT_EQ(tutorial->waitTime, 0);

    // A restarted countdown replaces the running one.
    tutorial->StartWaitTime(5);
    tutorial->StartWaitTime(1);
    Frames(11);
    EXPECT_EQ(tutorial->waitTime, 0);
    EXPECT_EQ(tutorial->currentIdx, 2)
        << "a countdown ending off a waitComplete step moves nothing";

    // The construction ended before the step was reached: skipped at once.
    tutorial->Next();
    EXPECT_EQ(tutorial->currentIdx, 4);
}

TEST_F(TutorialManagerTest, APauseStepStopsTheGameAndTheNextStepRunsItAtOne) {
    Step paused = Of(T::NONE);
    paused.pause = true;
    Step wait = Of(T::WAIT_TIME);
    wait.waitTime = 0.5f;
    tutorial->datas = {{{paused, Of(T::NONE), paused, wait, Of(T::NONE)}}};
    engine::Time::SetTimeScale(2);  // the player's game speed
    tutorial->StartTutorial(0);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    tutorial->Next();
    EXPECT_EQ(engine::Time::timeScale(), 1) << "whatever the game speed was";
    tutorial->Next();
    tutorial->Next();  // the wait counts scaled time, standing still while paused elsewhere
    engine::Time::SetTimeScale(0);
    Frames(20);
    EXPECT_EQ(tutorial->currentIdx, 3);
    engine::Time::SetTimeScale(1);
    Frames(6);
    EXPECT_EQ(tutorial->currentIdx, 4);
}

TEST_F(TutorialManagerTest, TheLockSparesItsExemptionsAndReleasesOnlyWhatStillExists) {
    engine::Button* target = MakeButton("Target");
    engine::Button* other = MakeButton("Other");
    engine::Button* test = MakeButton("TestButton");
    engine::Button* gone = MakeButton("Gone");
    target->SetInteractable(false);  // switched on as an exemption
    auto* fi = engine::GameObject::Create("Farm")->AddComponent<FieldInteractiveObject>();
    auto* et = engine::GameObject::Create("Trigger")->AddComponent<engine::EventTrigger>();
    auto* skipButton = MakeButton("Skip");
    tutorial->skipButtonObj = skipButton->gameObject();
    tutorial->testButtons = {"TestButton"};

    tutorial->AllDisableInteration({target->gameObject()});
    EXPECT_TRUE(target->interactable());
    EXPECT_FALSE(other->interactable());
    EXPECT_TRUE(test->interactable()) << "named in testButtons";
    EXPECT_FALSE(fi->enabled());
    EXPECT_FALSE(et->enabled());
    EXPECT_TRUE(skipButton->interactable()) << "the way out stays open";

    tutorial->AllEnableInteration();
    tutorial->AllDisableInteration();  // no exemptions: the test button too
    EXPECT_FALSE(test->interactable());
    EXPECT_FALSE(target->interactable());

    engine::Destroy(gone->gameObject());
    rt.Step(1.f / 60);
    tutorial->AllEnableInteration();  // the destroyed control is skipped
    EXPECT_TRUE(other->interactable());
    EXPECT_TRUE(test->interactable());
    EXPECT_TRUE(fi->enabled());
    EXPECT_TRUE(et->enabled());
    EXPECT_TRUE(tutorial->currentDisableButton.empty());
}

TEST_F(TutorialManagerTest, AMarkerOverTheTargetStaysTappableAndOthersAreLocked) {
    auto* building = engine::GameObject::Create("Farm")->AddComponent<FieldInteractiveObject>();
    auto* elsewhere = engine::GameObject::Create("Mine");
    auto marker = [](const char* name, engine::GameObject* over) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<Indicator>()->SetTarget(&over->transform(), nullptr);
        return go->AddComponent<engine::Button>();
    };
    engine::Button* own = marker("FarmMarker", building->gameObject());
    engine::Button* other = marker("MineMarker", elsewhere);
    tutorial->datas = {{{Message("Farm", InteractionType::ONE), Of(T::NONE)}}};
    tutorial->StartTutorial(0);
    EXPECT_TRUE(building->enabled());
    EXPECT_TRUE(own->interactable());
    EXPECT_FALSE(other->interactable());
    tutorial->AllEnableInteration();
    tutorial->AllDisableInteration();  // nothing exempt: the marker too
    EXPECT_FALSE(own->interactable());
}

TEST_F(TutorialManagerTest, SkippingAsksAndOnYesGivesTheFreeTownAndCompletes) {
    tutorial->datas = {Nones(3)};
    tutorial->skip = true;
    engine::Transform* ui = Canvas();
    auto* skipObj = engine::GameObject::Create("Skip", ui);
    skipObj->SetActive(false);
    tutorial->skipButtonObj = skipObj;
    tutorial->StartTutorial(0);
    EXPECT_TRUE(skipObj->activeSelf());

    calls.clear();
    tutorial->SkipTutorial();
    ASSERT_EQ(calls, (std::vector<std::string>{"Message " + TextManager::Get("ask_skip_tutorial") +
                                               " yes/no"}));
    popups->answer(false);
    EXPECT_TRUE(tutorial->isTutorial);

    tutorial->SkipTutorial();
    calls.clear();
    popups->answer(true);
    std::vector<std::string> expected{"CompletePlayerData"};
    expected.insert(expected.end(), kCompletion.begin(), kCompletion.end());
    EXPECT_EQ(calls, expected);
    EXPECT_FALSE(tutorial->isTutorial);
    EXPECT_FALSE(skipObj->activeSelf());
}

TEST_F(TutorialManagerTest, TheSkipButtonStepsAsideWhileAPopupsFrameCoversIt) {
    auto rectAt = [](engine::GameObject* go, engine::Vector2 at, engine::Vector2 size) {
        auto* r = go->AddComponent<engine::RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
    };
    tutorial->datas = {Nones(3)};
    tutorial->skip = true;
    // The button where the game's own tutorial layer puts it, on the game's screen.
    struct ScreenSize {
        int w = engine::Screen::width(), h = engine::Screen::height();
        ~ScreenSize() { engine::Screen::SetSize(w, h); }
    } restore;
    engine::Screen::SetSize(640, 1136);
    engine::GameObject* layer =
        engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/UI/Tutorial"), nullptr);
    ASSERT_NE(layer, nullptr);
    engine::Transform* skipT = layer->transform().Find("Skip");
    ASSERT_NE(skipT, nullptr);
    engine::GameObject* skipObj = skipT->gameObject();
    tutorial->skipButtonObj = skipObj;
    tutorial->StartTutorial(0);
    ASSERT_TRUE(skipObj->activeSelf());
    engine::Presentation::Ensure()->UpdateLayout();  // the canvases sized to the screen
    const std::optional<engine::Rect> skipBox = engine::ScreenQueries::LaidOutRectOf(skipObj);
    ASSERT_TRUE(skipBox.has_value());
    // Popups on a screen-wide layer: a full-screen dialogue has no frame; a building panel's
    // frame reaches the top corner; a message box's sits in the middle.
    engine::Transform* ui = Canvas();
    auto popup = [&](const char* name, bool frame, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, ui);
        auto* r = go->AddComponent<engine::RectTransform>();
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({1, 1});
        r->SetSizeDelta({0, 0});
        if (frame) rectAt(engine::GameObject::Create("Frame", &go->transform()), {0, 0}, size);
        return engine::Ref<Popup>(go->AddComponent<Popup>());
    };
    auto dialogue = popup("dialogue", false, {});
    auto message = popup("message", true, {500, 300});
    auto panel = popup("building_hospital", true, {600, 1040});
    rt.Step(1.f / 60);
    // The fixture's premise, read from where things are laid out: the panel's frame lies over
    // the button, the message box's does not.
    auto overlaps = [&](Popup& p) {
        const std::optional<engine::Rect> f =
            engine::ScreenQueries::LaidOutRectOf(p.gameObject()->Find("Frame"));
        return f && f->xMin() < skipBox->xMax() && skipBox->xMin() < f->xMax() &&
               f->yMin() < skipBox->yMax() && skipBox->yMin() < f->yMax();
    };
    ASSERT_TRUE(overlaps(*panel)) << "the panel's frame does not reach the button";
    ASSERT_FALSE(overlaps(*message)) << "the message box reaches the button";

    rt.Step(1.f / 60);
    EXPECT_TRUE(skipObj->activeSelf());
    popups->currentPopups = {message, dialogue};
    rt.Step(1.f / 60);
    EXPECT_TRUE(skipObj->activeSelf()) << "nothing over its corner";
    popups->currentPopups = {panel, dialogue};
    rt.Step(1.f / 60);
    EXPECT_FALSE(skipObj->activeSelf()) << "under the panel's frame";
    popups->currentPopups = {dialogue};
    rt.Step(1.f / 60);
    EXPECT_TRUE(skipObj->activeSelf()) << "back once the panel closed";
    // Once the tutorial is over it stays hidden, whatever the popups.
    popups->currentPopups.clear();
    tutorial->CompleteTutorial();
    rt.Step(1.f / 60);
    EXPECT_FALSE(skipObj->activeSelf());
}

// --- The focus of MESSAGE steps
// -------------------------------------------------------------------

TEST_F(TutorialManagerTest, AOneStepWithTwoTargetsEndsOnceOnEitherTap) {
    engine::Button* first = MakeButton("First");
    auto* second = engine::GameObject::Create("Second")->AddComponent<FieldInteractiveObject>();
    engine::Button* other = MakeButton("Other");
    tutorial->datas = {
        {{Message("First", InteractionType::ONE, "Second"), Of(T::WAIT_BATTLE_FINISH),
          Message("First", InteractionType::ALL), Of(T::NONE)}}};
    tutorial->StartTutorial(0);
    EXPECT_TRUE(focus->gameObject()->activeSelf());
    EXPECT_TRUE(touch->gameObject()->activeSelf());
    EXPECT_FALSE(arrow->gameObject()->activeSelf());
    EXPECT_EQ(touch->targetObj.get(), first->gameObject());
    EXPECT_TRUE(first->interactable());
    EXPECT_TRUE(second->enabled());
    EXPECT_FALSE(other->interactable());

    second->clickEvent.Invoke();
    first->onClick.Invoke();  // the other target in the same frame
    EXPECT_EQ(tutorial->currentIdx, 1) << "one step, not two";
    EXPECT_FALSE(focus->gameObject()->activeSelf());
    // WAIT_BATTLE_FINISH locks again; the old targets end nothing any more.
    first->onClick.Invoke();
    second->clickEvent.Invoke();
    EXPECT_EQ(tutorial->currentIdx, 1);
    EXPECT_TRUE(focus->targetButton.empty());
    EXPECT_TRUE(focus->targetInteractive.empty());
}

TEST_F(TutorialManagerTest, TheTouchRingStandsOnASmallTargetsMiddleAndGrazesALargeOnesCorner) {
    touch->size = {96, 96};
    touch->offset = {0, 5};  // the template's own offset is kept under the spot
    engine::Transform* ui = Canvas();
    auto button = [&](const char* name, engine::Vector2 size) {
        engine::Button* b = MakeButton(name, ui);
        auto* r = b->gameObject()->AddComponent<engine::RectTransform>();
        r->SetPivot({0.5f, 0});  // standing on its bottom edge, as the level-up box's OK does
        r->SetSizeDelta(size);
        return b;
    };
    button("Small", {40, 40});
    button("Wide", {220, 84});
    MakeButton("World");  // no rectangle: a world object's own point
    tutorial->datas = {
        {{Message("UI/Small", InteractionType::ONE), Message("UI/Wide", InteractionType::ONE),
          Message("World", InteractionType::ONE), Of(T::NONE)}}};
    tutorial->StartTutorial(0);
    const engine::Vector2 small = touch->offset;
    EXPECT_FLOAT_EQ(small.x, 0);
    EXPECT_GT(small.y, 5) << "raised from the bottom edge to the middle";
    const float scale = (small.y - 5) / 20;  // logical units per pixel: half the small height
    focus->Complete();
    // The ring's centre a quarter ring outside the corner: of the button it covers only the
    // corner's last quarter ring, clear of a label centred on the button.
    const engine::Vector2 wide = touch->offset;
    EXPECT_NEAR(wide.x, 110 * scale + 24, 1e-3) << "right of the right edge";
    EXPECT_NEAR(wide.y, 5 - 24, 1e-3) << "below the bottom edge";
    const float ringLeft = wide.x - 48, buttonRight = 110 * scale;
    EXPECT_GT(ringLeft, buttonRight * 0.5f) << "the label's half of the button stays clear";
    focus->Complete();
    EXPECT_EQ(touch->offset.x, 0);
    EXPECT_EQ(touch->offset.y, 5);
}

TEST_F(TutorialManagerTest, ANoneStepShowsOnlyTheArrowAndNoTapEndsIt) {
    engine::Button* target = MakeButton("Target");
    tutorial->datas = {{{Message("Target", InteractionType::NONE), Of(T::NONE)}}};
    tutorial->StartTutorial(0);
    EXPECT_TRUE(arrow->gameObject()->activeSelf());
    EXPECT_FALSE(touch->gameObject()->activeSelf());
    EXPECT_EQ(arrow->targetObj.get(), target->gameObject());
    EXPECT_FALSE(target->interactable()) << "everything is locked";
    target->onClick.Invoke();
    EXPECT_EQ(tutorial->currentIdx, 0);
    tutorial->Next();  // another event of the script ends it
    EXPECT_TRUE(target->interactable());
}

TEST_F(TutorialManagerTest, ADontNextStepHidesTheFocusOnTheTapAndLeavesTheScriptThere) {
    engine::Button* target = MakeButton("Target");
    engine::Button* other = MakeButton("Other");
    Step step = Message("Target", InteractionType::ONE);
    step.dontNext = true;
    tutorial->datas = {{{step, Of(T::NONE)}}};
    tutorial->StartTutorial(0);
    EXPECT_FALSE(other->interactable());
    target->onClick.Invoke();
    EXPECT_FALSE(focus->gameObject()->activeSelf());
    EXPECT_TRUE(other->interactable()) << "the lock is released";
    EXPECT_EQ(tutorial->currentIdx, 0);
}

TEST_F(TutorialManagerTest, ALateTargetIsFoundWhenItAppearsAndAMissingOneIsSkippedAfterTheTimeOut) {
    focus->targetTimeout = 10;
    tutorial->datas = {{{Message("Late", InteractionType::ONE),
                         Message("Never", InteractionType::ONE), Of(T::NONE)}}};
    tutorial->StartTutorial(0);
    Frames(20, 0.25f);  // five seconds without it
    engine::Button* late = MakeButton("Late");
    Frames(1);
    EXPECT_EQ(touch->targetObj.get(), late->gameObject());
    late->onClick.Invoke();
    ASSERT_EQ(tutorial->currentIdx, 1);

    std::vector<std::string> errors;
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) errors.push_back(m);
        });
    Frames(36, 0.25f);  // nine seconds: still looking
    EXPECT_EQ(tutorial->currentIdx, 1);
    EXPECT_TRUE(errors.empty());
    Frames(5, 0.25f);
    engine::Debug::RemoveLogListener(listener);
    EXPECT_EQ(tutorial->currentIdx, 2) << "the step is skipped";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("TutorialManager: target Never not found"), std::string::npos)
        << errors[0];
    EXPECT_FALSE(focus->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vosk
