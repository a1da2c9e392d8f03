/*
 * Exercises the popup stack, its pool, the loading overlay and the toast line on a manager built
 * bare in code, without its template. Tests put idle popups into the pool, open them by name and
 * step the runtime past the closing animation; probe popups write what happens to them into a
 * shared log, whose order is then compared. A closing popup stays on the stack until its animation
 * completes, which is why many checks come in pairs, one before and one after a run. Time scale,
 * the scene source and the text table outlive a test, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ShownScene.h"
#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "town/TownManager.h"
#include "ui/Loading.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

// Shared by all probe popups so that the order between different popups can be checked; SetUp
// empties it for each test.
std::vector<std::string> g_log;

// A popup that notes its operations, written the way the game's popups are: base first.
class ProbePopup : public Popup {
public:
    // Tells apart instances pooled under the same name.
    std::string tag;
    void Open(engine::Vector3 p) override {
        Popup::Open(p);
        g_log.push_back("open " + tag);
    }
    void UpdatePopup() override { g_log.push_back("update " + tag); }
    void Close() override {
        // Checked before the base call, which starts the closing; a repeated close therefore
        // leaves no second entry in the log.
        if (isClosing()) return;
        Popup::Close();
        g_log.push_back("close " + tag);
    }
    void CloseComplete() override {
        // Logged ahead of the base call, so the entry is already there when the base finishes the
        // closing.
        g_log.push_back("complete " + tag);
        Popup::CloseComplete();
    }
};
ENGINE_COMPONENT_BASE(ProbePopup, "ProbePopup", "Popup");

constexpr float kDt = 1.f / 60.f;

class PopupManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        g_log.clear();
        // Nothing but the component is created, so a test that needs the overlay, the toast labels
        // or the popup camera attaches them itself.
        manager = engine::GameObject::Create("PopupManager")->AddComponent<PopupManager>();
    }
    // An idle popup queued in the manager's pool under `name`, as a closed one would be.
    template <class T = ProbePopup>
    T* Pool(const std::string& name, const std::string& tag = "",
            PopupShowType hide = PopupShowType::MOVING) {
        // The object's name is what Open looks up. Only a probe has a tag, hence the compile-time
        // check, and an empty tag falls back to the name.
        auto* go = engine::GameObject::Create(name, &manager->transform());
        auto* p = go->AddComponent<T>();
        if constexpr (std::is_same_v<T, ProbePopup>) p->tag = tag.empty() ? name : tag;
        p->hideType = hide;
        // The closing slide lasts 0.2 s, so a run of 0.1 s lands in the middle of it and one of
        // 0.3 s after its end.
        p->hideDuration = 0.2f;
        p->hideCompleteValue = {0, -500};
        go->SetActive(false);
        manager->popupPooler.Put(p);
        return p;
    }
    void Run(float seconds) { rt.Run(seconds, kDt); }

    engine::Runtime rt;
    PopupManager* manager = nullptr;
};

// The town manager's pan switch, noting each call.
class PanRecordingTown : public TownManager {
public:
    // One entry for each call, true for pause and false for resume, repeats included.
    std::vector<bool> calls;
    void PausePan(bool pause) override { calls.push_back(pause); }
};
ENGINE_COMPONENT_BASE(PanRecordingTown, "PanRecordingTown", "TownManager");

TEST_F(PopupManagerTest, InTheTownOpenPopupsPauseTheCameraPanAndTheLastOneResumesIt) {
    auto* town = engine::GameObject::Create("TownManager")->AddComponent<PanRecordingTown>();
    // The lambda captures this variable by reference, so assigning to it later changes the scene
    // that the manager sees. SetSource returns the earlier source, which is put back at the end.
    SceneId shown = SceneId::TOWN;
    ShownScene::Source previous = ShownScene::SetSource([&] { return shown; });
    Pool("a");
    Pool("b");
    manager->Open("a");
    manager->Open("b");
    EXPECT_EQ(town->calls, (std::vector<bool>{true, true}));
    manager->ClosePopup();
    Run(0.5f);
    EXPECT_EQ(town->calls.back(), true) << "one popup is still open";
    manager->ClosePopup();
    Run(0.5f);
    EXPECT_EQ(town->calls.back(), false) << "the last one closed";
    manager->Open("a");
    manager->CloseAll();
    // In order: two openings, the first close with one popup left, the last close, the third
    // opening, and a single resume from CloseAll.
    EXPECT_EQ(town->calls, (std::vector<bool>{true, true, true, false, true, false}));
    manager->Loading();
    manager->CloseLoading();
    EXPECT_EQ(town->calls.back(), false);

    // In another scene the town camera is not told.
    shown = SceneId::TITLE;
    size_t before = town->calls.size();
    manager->Open("a");
    manager->CloseAll();
    EXPECT_EQ(town->calls.size(), before);
    ShownScene::SetSource(previous);
}

TEST_F(PopupManagerTest, NewestOpensOnTopAndTheSameNameGivesASecondInstance) {
    Pool("shop", "shop1");
    Pool("quest");
    Pool("shop", "shop2");
    Popup* first = manager->Open("shop");
    manager->Open("quest");
    Popup* second = manager->Open("shop");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(manager->GetPopupCount(), 3);
    EXPECT_EQ(manager->GetCurrentPopup(), second);
    EXPECT_TRUE(second->gameObject()->activeSelf());
    // Drawn above its siblings.
    EXPECT_EQ(second->transform().GetSiblingIndex(), manager->transform().childCount() - 1);
    // "shop1" comes out before "shop2", so among idle popups of one name the pool hands out the
    // one queued first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"open shop1", "open quest", "open shop2"}));

    manager->ClosePopup();
    Run(0.3f);
    EXPECT_EQ(manager->GetPopupCount(), 2);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_TRUE(first->gameObject()->activeSelf());
    // The closed one is reused by the next opening of its name.
    EXPECT_EQ(manager->Open("shop"), second);
}

TEST_F(PopupManagerTest, ClosePopupKeepsThePopupOnTopUntilItsAnimationEnds) {
    // With an empty stack there is nothing to close, and the call reports that by returning false.
    EXPECT_FALSE(manager->ClosePopup());
    EXPECT_FALSE(manager->HasPopup());
    Pool("below");
    Pool("top");
    Popup* below = manager->Open("below");
    Popup* top = manager->Open("top");
    // Switched off by hand so that the later check proves the manager turns the uncovered popup on
    // again.
    below->gameObject()->SetActive(false);  // some popups hide the one under them

    EXPECT_TRUE(manager->ClosePopup());
    EXPECT_EQ(g_log.back(), "close top");
    // 0.1 s is half of the 0.2 s slide, so "top" still counts as current; the next 0.15 s bring
    // the total to 0.25 s and past its end.
    Run(0.1f);
    EXPECT_EQ(manager->GetCurrentPopup(), top);
    Run(0.15f);
    EXPECT_EQ(manager->GetCurrentPopup(), below);
    EXPECT_TRUE(below->gameObject()->activeSelf());
    EXPECT_EQ(g_log.back(), "complete top");
}

TEST_F(PopupManagerTest, ASecondCloseOfAClosingPopupClosesNothingMore) {
    Pool("below");
    Pool("top");
    manager->Open("below");
    manager->Open("top");
    EXPECT_TRUE(manager->ClosePopup());
    // Returns true although nothing new closes, because the closing popup is still on the stack.
    // "below" must not be taken in its place.
    EXPECT_TRUE(manager->ClosePopup());  // the back key again, while "top" still slides out
    Run(0.5f);
    EXPECT_EQ(manager->GetPopupCount(), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "close top"), 1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "complete top"), 1);
}

TEST_F(PopupManagerTest, CompletionOfAPopupNotOnTheStackOnlyRestoresTopAndDepth) {
    auto* cam = engine::GameObject::Create("PopupCamera")->AddComponent<engine::Camera>();
    manager->popupCamera = cam;
    manager->defaultDepth = 5;
    Pool("a");
    Pool("stray");
    Popup* a = manager->Open("a");
    Popup* stray = manager->Open("stray");
    manager->ClosePopup();
    Run(0.3f);
    a->gameObject()->SetActive(false);
    // Moves the depth away from the default of 5, so that finding 5 again later proves it was
    // restored rather than never changed.
    manager->SetDepth(9);

    // "stray" already left the stack when its own closing ended; this second completion must not
    // remove "a" or queue "stray" again.
    manager->CloseComplete(stray);
    EXPECT_EQ(manager->GetPopupCount(), 1);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    // Had "stray" been queued twice, the pool would hold it two times ahead of the new instance
    // added below, and both openings would return the same object.
    EXPECT_EQ(cam->depth(), 5);
    // Not queued twice: the next two openings of "stray" are two instances.
    Pool("stray");
    EXPECT_NE(manager->Open("stray"), manager->Open("stray"));
}

TEST_F(PopupManagerTest, RefreshesTopFirstOrOnlyTheTop) {
    manager->UpdateCurrentPopup();  // nothing open: nothing to do
    Pool("a");
    Pool("b");
    Pool("c");
    manager->Open("a");
    manager->Open("b");
    manager->Open("c");
    g_log.clear();
    manager->UpdateAllPopup();
    // The log was emptied after the openings, so it holds the refreshes alone, from the newest
    // popup down to the oldest.
    EXPECT_EQ(g_log, (std::vector<std::string>{"update c", "update b", "update a"}));
    g_log.clear();
    manager->UpdateCurrentPopup();
    EXPECT_EQ(g_log, (std::vector<std::string>{"update c"}));
}

TEST_F(PopupManagerTest, ALanguageChangeRedrawsTheOpenPopupsWhileTheManagerLives) {
    auto* go = engine::GameObject::Create("TextManager");
    // Kept inactive while the component is added, so forceLocale is already set when the object is
    // switched on.
    go->SetActive(false);
    auto* text = go->AddComponent<TextManager>();
    text->forceLocale = true;  // leaves the preference store alone
    go->SetActive(true);
    Pool("a");
    Pool("b");
    manager->Open("a");
    manager->Open("b");
    g_log.clear();
    text->ChangeLocale(Locale::KOR);
    EXPECT_EQ(g_log, (std::vector<std::string>{"update b", "update a"}));

    // After the manager is destroyed a further language change must reach no popup, which the
    // empty log shows.
    engine::DestroyImmediate(manager->gameObject());
    g_log.clear();
    text->ChangeLocale(Locale::EN);
    EXPECT_EQ(g_log, std::vector<std::string>{});
    engine::DestroyImmediate(go);
    TextManager::textData.clear();  // shared by the process: other tests read keys
}

// One row of the animation table; `name` also becomes the suffix of the generated test's name.
struct AnimationCase {
    const char* name;
    PopupShowType type;
    bool moves;  // the animated part leaves its resting place
};

// GoogleTest finds this overload by argument lookup and prints the sentence instead of the raw
// bytes of the struct.
void PrintTo(const AnimationCase& c, std::ostream* os) {
    *os << c.name << (c.moves ? ": the part moves" : ": the part stays");
}

// Joins the bare manager and its Pool helper with the table row that GetParam returns.
class PopupAnimationTest : public PopupManagerTest,
                           public ::testing::WithParamInterface<AnimationCase> {};

// Opening and closing by type, on real time: they finish at time scale 0 too.
TEST_P(PopupAnimationTest, OpensAndClosesByType) {
    const AnimationCase& c = GetParam();
    auto* p = Pool("p");
    // The tween works on this child, not on the popup's root, so the resting position 0 and scale
    // 1 are read from it.
    auto* part = engine::GameObject::Create("Part", &p->transform());
    p->tweenTransform = part;
    p->showType = c.type;
    p->showDuration = 0.2f;
    // The same field is a scale for SIZE and an offset for the other types: 0.5 means half size,
    // -400 means that far below the resting place.
    p->showInitValue =
        c.type == PopupShowType::SIZE ? engine::Vector2{0.5f, 0.5f} : engine::Vector2{0, -400};
    p->hideType = c.type;
    p->hideCompleteValue = p->showInitValue;
    // Stops game time before the popup opens; an animation that counted scaled time would never
    // finish here.
    engine::Time::SetTimeScale(0);

    manager->Open("p");
    // One frame of 1/60 s is a small part of the 0.2 s opening, so a moving or growing part is
    // still clearly away from rest.
    rt.Step(kDt);
    engine::Vector3 pos = part->transform().localPosition();
    engine::Vector3 scale = part->transform().localScale();
    bool away = pos.y < -1 || scale.x < 0.99f;
    EXPECT_EQ(away, c.moves);
    Run(0.3f);
    EXPECT_NEAR(part->transform().localPosition().y, 0, 1e-3);
    EXPECT_NEAR(part->transform().localScale().x, 1, 1e-3);

    manager->ClosePopup();
    rt.Step(kDt);
    EXPECT_EQ(manager->HasPopup(), c.moves);  // without animation it is gone within the frame
    Run(0.3f);
    EXPECT_FALSE(manager->HasPopup());
    // The part is left at the end value of its closing: scale 0.5 for SIZE, y -400 for MOVING.
    if (c.type == PopupShowType::SIZE) {
        EXPECT_NEAR(part->transform().localScale().x, 0.5f, 1e-3);
    }
    if (c.type == PopupShowType::MOVING) {
        EXPECT_NEAR(part->transform().localPosition().y, -400, 1e-3);
    }
    // The time scale is global, so it goes back to 1 for the tests that follow.
    engine::Time::SetTimeScale(1);
}

// ALPHA is expected to behave like NONE: the part stays at rest, and the popup is gone within one
// frame of closing.
INSTANTIATE_TEST_SUITE_P(Types, PopupAnimationTest,
                         ::testing::Values(AnimationCase{"None", PopupShowType::NONE, false},
                                           AnimationCase{"Moving", PopupShowType::MOVING, true},
                                           AnimationCase{"Size", PopupShowType::SIZE, true},
                                           AnimationCase{"AlphaIsNone", PopupShowType::ALPHA,
                                                         false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupManagerTest, SizePopupGrowsFromItsStartAndShrinksBackThere) {
    auto* p = Pool("p");
    p->showType = p->hideType = PopupShowType::SIZE;
    p->showInitValue = p->hideCompleteValue = {0.2f, 0.2f};
    auto* from = engine::GameObject::Create("Button");
    from->transform().SetPosition({120, -300, 7});

    // The start point comes from the button's position with its z dropped, so (120, -300, 7)
    // becomes (120, -300, 0). The popup itself travels from there to the centre and returns there
    // on closing.
    manager->Open("p", &from->transform());
    EXPECT_EQ(p->initPosition, (engine::Vector3{120, -300, 0}));
    Run(0.5f);
    EXPECT_NEAR(p->transform().localPosition().x, 0, 1e-3);
    manager->ClosePopup();
    Run(0.5f);
    EXPECT_NEAR(p->transform().localPosition().x, 120, 1e-3);
    EXPECT_NEAR(p->transform().localPosition().y, -300, 1e-3);
}

TEST_F(PopupManagerTest, CloseAllSkipsAnimationsButRunsEachPopupsCloseWork) {
    Pool("probe");
    Pool<PopupMessage>("message");
    Pool<PopupDialogue>("dialogue_bottom");
    std::vector<std::string> answers;
    manager->Open("probe");
    manager->Message("Sell it?", true, [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
    auto* notice = dynamic_cast<PopupDialogue*>(manager->Open("dialogue_bottom"));
    ASSERT_NE(notice, nullptr);
    notice->SetData("Not enough food", [&] { answers.push_back("notice done"); });

    manager->CloseAll();
    EXPECT_FALSE(manager->HasPopup());
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    // Newest first: the notice reports done before the message box answers. A box closed without a
    // press answers "no".
    EXPECT_EQ(answers, (std::vector<std::string>{"notice done", "no"}));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "close probe"), 1);
    Run(0.5f);  // no closing animation finishes later
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "complete probe"), 0);
    EXPECT_EQ(answers.size(), 2u);

    // Reopened from the pool, a popup opens and closes normally again.
    Popup* again = manager->Open("probe");
    // CloseAll skips the completion step, so the closing mark has to be cleared by the time the
    // popup is opened again.
    EXPECT_FALSE(again->isClosing());
    manager->ClosePopup();
    Run(0.5f);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "complete probe"), 1);
}

TEST_F(PopupManagerTest, APopupOpenedByCloseWorkDuringCloseAllStaysOpen) {
    Pool<PopupMessage>("message");
    Pool("follow");
    // The callback runs in the middle of CloseAll and opens a new popup. A loop that went on until
    // the stack was empty would close that one too.
    manager->Message("Leave?", true, [&](bool) { manager->Open("follow"); });
    manager->CloseAll();
    ASSERT_EQ(manager->GetPopupCount(), 1);
    EXPECT_EQ(manager->GetCurrentPopup()->name(), "follow");
    EXPECT_TRUE(manager->GetCurrentPopup()->gameObject()->activeSelf());
}

TEST_F(PopupManagerTest, OverlappingLoadingCallsAreCounted) {
    auto* overlay = engine::GameObject::Create("Loading", &manager->transform());
    overlay->SetActive(false);
    manager->loadingObject = overlay;

    manager->Loading();  // sign-in
    manager->Loading();  // time fetch
    // Two waits were started, so the first close brings the count from 2 to 1 and the overlay
    // stays; the second brings it to 0 and hides it.
    manager->CloseLoading();
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(manager->isLoading);
    manager->CloseLoading();
    EXPECT_FALSE(overlay->activeSelf());
    // A stray close does not bank a credit against the next wait.
    manager->CloseLoading();
    // If the extra close had taken the count to -1, this call would bring it to 0 and the overlay
    // would stay hidden.
    manager->Loading();
    EXPECT_TRUE(overlay->activeSelf());
}

TEST_F(PopupManagerTest, ANewToastGetsItsFullTime) {
    auto* line = engine::GameObject::Create("Toast", &manager->transform());
    manager->simpleMessageLabel1 = line->AddComponent<engine::Text>();
    // A child of the first label's object, so switching that object off hides both labels
    // together.
    auto* second =
        engine::GameObject::Create("Front", &line->transform())->AddComponent<engine::Text>();
    manager->simpleMessageLabel2 = second;
    line->SetActive(false);

    manager->SimpleMessage("Saved");
    EXPECT_TRUE(line->activeSelf());
    Run(1.f);
    manager->SimpleMessage("Not enough wood");
    EXPECT_EQ(manager->simpleMessageLabel1->text(), "Not enough wood");
    EXPECT_EQ(second->text(), "Not enough wood");
    // The second toast is now 1.5 s old and still showing. The 0.6 s further on make it 2.1 s old
    // and hidden, so a timer left over from the first toast would have hidden the line before this
    // check.
    Run(1.5f);  // 2.5 s after the first toast
    EXPECT_TRUE(line->activeSelf());
    Run(0.6f);
    EXPECT_FALSE(line->activeSelf());
}

TEST(LoadingTextTest, CyclesItsTextsOnGameTime) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Loading");
    auto* label = go->AddComponent<engine::Text>();
    auto* loading = go->AddComponent<Loading>();
    loading->loadingLabel = label;
    loading->texts = {"a", "b", "c"};
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        // Slightly more than half a second per pass, so successive samples find successive texts,
        // and the fourth wraps round to "a".
        rt.Run(0.52f, 0.02f);
        seen.push_back(label->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a"}));
    engine::Time::SetTimeScale(0);
    // With the time scale at 0 two seconds pass without a change, so the label still shows the
    // last text.
    rt.Run(2.f, 0.02f);
    EXPECT_EQ(label->text(), "a");
    engine::Time::SetTimeScale(1);
}

}  // namespace
}  // namespace vosk
