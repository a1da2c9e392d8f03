/*
 * Drives taps, drags, key presses and touches through a live Runtime and checks where they end up.
 * A TestInput feeds the input and steps the frames; world objects report what reached them by
 * adding "name.event" strings to one shared log, while UI elements count clicks through listeners.
 * The fixture fixes the screen size and the camera, so the pixel positions used in the tests can
 * be worked out by hand from world positions. Comparing the whole log pins the order of the events
 * as well as their targets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/EventTrigger.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/present/EventSystem.h"
#include "platform/present/TestInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;

namespace {
// One log for all Tappable objects, so events on different objects keep their relative order. It
// outlives the fixture, which is why SetUp empties it.
std::vector<std::string> g_log;

// A world object that logs what it receives.
class Tappable : public Component {
public:
    void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + ".down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + ".up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".click"); }
    // Entering is not logged, so an expected list can hold an exit with no matching entry before
    // it.
    void OnPointerExit(PointerEventData&) override { g_log.push_back(name() + ".exit"); }
};

class Routing : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Input::Reset();
        // The camera's size of 4 shows 8 world units over these 800 pixels, hence 100 pixels per
        // unit. World (0, 0) falls on pixel (200, 400), and the 400 pixel width shows x from -2 to
        // 2.
        Screen::SetSize(400, 800);
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(4);  // 100 pixels per unit
        auto* cgo = GameObject::Create("Canvas");
        canvas = cgo->AddComponent<Canvas>();
    }
    void TearDown() override {
        Input::Reset();
        // The screen size is set through a static call and outlives the fixture, so it is put back
        // for whatever test runs next.
        Screen::SetSize(450, 800);
    }
    // The 100 pixel sprite is one world unit wide, so a box at world x covers the pixels within 50
    // of 200 + 100x; x = 0.3 gives 180 to 280. `order` decides which box is hit where boxes
    // overlap.
    GameObject* WorldBox(const char* name, Vector3 pos, int order) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(pos);
        auto tex = std::make_shared<Texture2D>(100, 100);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::Create(tex, {0, 0, 100, 100}));
        sr->SetSortingOrder(order);
        go->AddComponent<Tappable>();
        return go;
    }
    // A UI panel centred at the screen point, `size` logical units.
    GameObject* Panel(const char* name, Transform* parent, Vector2 screenCentre, Vector2 size) {
        // A null parent puts the panel directly under the fixture's canvas.
        auto* go = GameObject::Create(name, parent ? parent : &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        // The position is turned into an offset from the middle of the screen: {200, 400} gives
        // {0, 0}. This suits a parent that is centred on the screen, as the canvas is.
        Vector2 logical = Screen::ScreenToLogical(screenCentre) - Screen::logicalSize() * 0.5f;
        rt->SetAnchoredPosition(logical);
        go->AddComponent<Image>();
        return go;
    }
    // Built before SetUp runs, so a runtime is live when the first object is created. gtest makes
    // a new fixture, and with it a new Runtime, for each test.
    Runtime rt;
    Camera* cam = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(Routing, WorldTapGoesToTopSprite) {
    // Low covers x pixels 150 to 250 and High 180 to 280, so 210 lies in both and 155 in Low
    // alone.
    WorldBox("Low", {0, 0, 0}, 1);
    WorldBox("High", {0.3f, 0, 0}, 5);
    TestInput in(rt);
    in.Tap({210, 400});  // over both: the higher sorting order wins
    EXPECT_EQ(g_log, (std::vector<std::string>{"High.down", "High.up", "High.click"}));
    g_log.clear();
    in.Tap({155, 400});  // only the low one; the mouse leaves the high one on the way
    EXPECT_EQ(g_log, (std::vector<std::string>{"High.exit", "Low.down", "Low.up", "Low.click"}));
}

TEST_F(Routing, UiBlocksTheWorldAndAGroupCanLetItThrough) {
    WorldBox("Box", {0, 0, 0}, 0);
    auto* panel = Panel("Popup", nullptr, {200, 400}, {300, 300});
    int clicks = 0;
    auto* b = panel->AddComponent<Button>();
    b->onClick.AddListener([&] { ++clicks; });
    TestInput in(rt);
    in.Tap({200, 400});
    EXPECT_EQ(clicks, 1);
    // The box lies under the tapped pixel too, so an empty log shows that the panel kept the tap
    // from it.
    EXPECT_TRUE(g_log.empty());
    // A group that does not block raycasts lets the tap reach the world underneath.
    panel->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    in.Tap({200, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Box.down", "Box.up", "Box.click"}));
}

TEST_F(Routing, NonRaycastTargetAndInteractableGroup) {
    auto* back = Panel("Back", nullptr, {200, 400}, {300, 300});
    int clicks = 0;
    back->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    auto* deco = Panel("Deco", nullptr, {200, 400}, {300, 300});  // drawn above the button
    // Without this the later sibling would take the tap, as it covers the same area as the button.
    deco->GetComponent<Image>()->SetRaycastTarget(false);
    TestInput in(rt);
    in.Tap({200, 400});
    EXPECT_EQ(clicks, 1);
    back->AddComponent<CanvasGroup>()->SetInteractable(false);
    in.Tap({200, 400});
    // The count staying at 1 shows that a group switched to not interactable also stops the button
    // on its own object.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, UpGoesToTheDownTargetAndClickNeedsReleaseOverIt) {
    // A covers x pixels 50 to 150 and B 250 to 350, so the move from 100 to 300 goes from one box
    // to the other.
    auto* a = WorldBox("A", {-1, 0, 0}, 0);
    WorldBox("B", {1, 0, 0}, 0);
    (void)a;
    TestInput in(rt);
    // Down on A, released over B: A gets its up and nobody a click; the finger leaves B.
    in.PointerDown({100, 400}, 0);
    // Stepping after each action gives press, move and release a frame of their own. The move's
    // frame is what puts A.exit ahead of A.up.
    in.Step();
    in.PointerMove({300, 400}, 0);
    in.Step();
    in.PointerUp({300, 400}, 0);
    in.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.down", "A.exit", "A.up", "B.exit"}));
}

TEST_F(Routing, ButtonListenersAddedAndRemoved) {
    auto* panel = Panel("Ok", nullptr, {200, 400}, {200, 100});
    auto* b = panel->AddComponent<Button>();
    int first = 0, second = 0;
    int id = b->onClick.AddListener([&] { ++first; });
    b->onClick.AddListener([&] { ++second; });
    TestInput in(rt);
    ASSERT_TRUE(in.TapObject(panel));
    b->onClick.RemoveListener(id);
    ASSERT_TRUE(in.TapObject("Canvas/Ok"));
    EXPECT_EQ(first, 1);
    // The second listener heard both taps, the first only the one before its removal by id.
    EXPECT_EQ(second, 2);
    b->onClick.RemoveAllListeners();
    b->SetInteractable(false);
    in.TapObject(panel);
    EXPECT_EQ(second, 2);
}

TEST_F(Routing, DragOnTriggerAndScrollTakesThePress) {
    auto* area = Panel("Stick", nullptr, {200, 200}, {300, 200});
    auto* trig = area->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    Vector2 last;
    for (auto t :
         {EventTriggerType::PointerDown, EventTriggerType::BeginDrag, EventTriggerType::Drag,
          EventTriggerType::EndDrag, EventTriggerType::PointerUp, EventTriggerType::PointerClick})
        trig->AddListener(t, [&seen, &last, t](PointerEventData& e) {
            // A drag spans several frames and repeats its event, so equal neighbours are folded
            // into one entry. The entries are the enum's integer values, which makes the expected
            // list depend on both the numbering and the order.
            if (seen.empty() || seen.back() != std::to_string(static_cast<int>(t)))
                seen.push_back(std::to_string(static_cast<int>(t)));
            last = e.position;
        });
    TestInput in(rt);
    in.Drag({150, 200}, {250, 220}, 0.2f);
    // The drag stays on the pressed element, so the release over it still clicks.
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "13", "5", "3", "4", "14"}));
    EXPECT_EQ(last, (Vector2{250, 220}));

    // A button inside a scroll view: dragging scrolls and the button gets no click.
    auto* view = Panel("View", nullptr, {200, 600}, {400, 200});
    auto* content = GameObject::Create("Content", &view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->SetSizeDelta({400, 600});
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = crt;
    sr->horizontal = false;
    // With no limits on the movement and no inertia, the content's shift comes from the drag alone
    // and can be compared with the pointer's path.
    sr->movementType = MovementType::Unrestricted;
    sr->inertia = false;
    auto* btn = GameObject::Create("Row", &content->transform());
    btn->AddComponent<RectTransform>()->SetSizeDelta({400, 600});
    btn->AddComponent<Image>();
    int clicks = 0;
    btn->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    float before = crt->anchoredPosition().y;
    in.Drag({200, 600}, {200, 650}, 0.2f);
    EXPECT_EQ(clicks, 0);
    float moved = crt->anchoredPosition().y - before;
    // The content follows the pointer from where the drag began (past the drag threshold).
    EXPECT_GT(moved, 35 * Screen::logicalPerPixel().y);
    EXPECT_LE(moved, 50 * Screen::logicalPerPixel().y + 0.5f);
    // A plain tap on the same spot still clicks, so it was the drag that took the earlier press
    // from the button.
    in.Tap({200, 600});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, BackKeyWentDownThisFrameOnly) {
    class KeyWatcher : public Component {
    public:
        int downs = 0, held = 0;
        void Update() override {
            // The press is read as Back here and as Escape below, so the test also needs both
            // codes to answer to the same key.
            downs += Input::GetKeyDown(KeyCode::Back);
            held += Input::GetKey(KeyCode::Escape);
        }
    };
    auto* w = GameObject::Create("W")->AddComponent<KeyWatcher>();
    TestInput in(rt);
    in.PressKey(KeyCode::Back);
    in.Step(3);
    // Three frames are stepped but each counter reaches only 1: the key is down for a single
    // frame.
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(w->held, 1);
}

TEST_F(Routing, TouchesPerFrame) {
    TestInput in(rt);
    in.PointerDown({10, 20}, 0);
    in.PointerDown({30, 40}, 3);
    in.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Touches are read by index, not by finger: finger 3 is the second touch and sits at index 1.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{30, 40}));
    in.PointerMove({15, 20}, 0);
    in.PointerUp({30, 40}, 3);
    in.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is the move since the last frame: {15, 20} less {10, 20}.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, 0}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    in.Step();
    // A lifted finger is still listed in the frame that reports Ended and drops out in the next
    // one, leaving finger 0.
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(Routing, WorldHitTestHook) {
    auto* target = GameObject::Create("Collider");
    target->AddComponent<Tappable>();
    // The hook gets a world point: pixel 300 is x = 1 and hits, pixel 100 is x = -1 and misses.
    // The target has no sprite, so only the hook can find it.
    EventSystem::SetWorldHitTest([&](Camera&, Vector2 wp) { return wp.x > 0 ? target : nullptr; });
    TestInput in(rt);
    in.Tap({300, 400});
    in.Tap({100, 400});
    // The hook is static and its lambda refers to this test's local `target`, so it must be
    // cleared before the test returns.
    EventSystem::SetWorldHitTest(nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Collider.down", "Collider.up", "Collider.click",
                                               "Collider.exit"}));
}

TEST_F(Routing, WorldTapHitsCollidersOnceTheRuntimeHasPhysics) {
    WorldBox("Sprite", {0, 0, 0}, 0);  // screen (150..250, 350..450)
    auto* body = GameObject::Create("Body");
    body->transform().SetPosition({1.5f, 0, 0});  // screen x 300..400, no sprite
    body->AddComponent<Tappable>();
    TestInput in(rt);
    ASSERT_EQ(Physics2D::Current(), nullptr);
    // Body has a handler but neither sprite nor collider, so the tap finds nothing and adds
    // nothing to the log.
    in.Tap({350, 400});  // nothing drawn there
    in.Tap({200, 400});
    EXPECT_EQ(g_log, (std::vector<std::string>{"Sprite.down", "Sprite.up", "Sprite.click"}));

    g_log.clear();
    body->AddComponent<BoxCollider2D>();  // the first collider installs the physics
    ASSERT_NE(Physics2D::Current(), nullptr);
    // Sprite still gets its exit, as it was under the pointer after the earlier tap, but no down,
    // up or click.
    in.Tap({200, 400});  // the sprite has no collider: a miss now
    in.Tap({350, 400});
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"Sprite.exit", "Body.down", "Body.up", "Body.click"}));
}
}  // namespace
