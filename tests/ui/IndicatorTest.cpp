// Screen markers on a 720 x 1280 screen (a logical screen of 640 x 1137.78): where a marker
// stands for a target seen through a camera, the keep-on-screen clamp and the turn toward a
// target held at the edge, following and fixed points, the lifetime, the place among the
// popups, and the pixel follower; then markers of the town's display pool: following, kept
// inside the screen, returned once by their close and all by the reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "town/TownFixture.h"
#include "ui/Indicator.h"
#include "ui/IndicatorObject.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// Places markers through SetTarget and compares where they stand with positions worked out from
// the camera's scale. SetTarget places a marker at once; later frames move it only while it
// follows a transform, and a fixed point is not looked at again. Size, margin, offset and lifetime
// are therefore set before that call. The first fixture builds its own camera and canvas, while
// the town fixture takes markers from the display's pool, where closing and resetting give them
// back. The two marker types scale differently: Indicator by the logical screen, IndicatorObject
// by 1136 over the height in pixels.
constexpr float kDt = 1.f / 60.f;
// Half the logical screen: 720 pixels become 640 units, so 1280 pixels become 1280 * 640 / 720 =
// 1137.78.
constexpr float kHalfW = 320, kHalfH = 1137.7778f / 2;

/// An overlay canvas with one marker, and a main camera showing 5 world units up from the
/// centre, so one world unit is 128 pixels.
class IndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        auto* camObj = engine::GameObject::Create("Main Camera");
        camObj->SetTag("MainCamera");
        camObj->transform().SetPosition({0, 0, -10});
        cam = camObj->AddComponent<engine::Camera>();
        // The orthographic size is half the height of the view, so 10 world units span the 1280
        // pixels.
        cam->SetOrthographicSize(5);
        ui = engine::GameObject::Create("UI");
        ui->AddComponent<engine::Canvas>();
        marker = MakeMarker<Indicator>("marker", &ui->transform());
        target = engine::GameObject::Create("target");
    }
    void TearDown() override {
        // Time scale and screen size are global, so a value left here would carry over into the
        // tests that follow.
        engine::Time::SetTimeScale(1);
        engine::Screen::SetSize(640, 1136);
    }

    // The component type is a parameter because both Indicator and IndicatorObject are built this
    // way.
    template <class T>
    T* MakeMarker(const std::string& name, engine::Transform* parent) {
        auto* go = engine::GameObject::Create(name, parent);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<T>();
    }
    /// The marker's place in logical units from the screen centre (its parent is the canvas).
    engine::Vector2 At() const { return marker->transform().localPosition(); }
    // Degrees counted from pointing down: 90 faces right, 180 up and 270 left.
    float Turn() const { return marker->transform().localRotation(); }
    void Run(float seconds) { rt.Run(seconds, kDt); }

    engine::Runtime rt;
    engine::Camera* cam = nullptr;
    engine::GameObject* ui = nullptr;
    engine::GameObject* target = nullptr;
    Indicator* marker = nullptr;
};

TEST_F(IndicatorTest, ATargetAtTheScreenCentreStandsAtTheOrigin) {
    target->transform().SetPosition({0, 0, 0});
    // No frame runs in this test, so the positions checked come from SetTarget alone.
    marker->SetTarget(&target->transform(), cam);
    EXPECT_NEAR(At().x, 0, 1e-3);
    EXPECT_NEAR(At().y, 0, 1e-3);
    EXPECT_FLOAT_EQ(marker->transform().localPosition().z, 0);

    marker->SetOffset({10, -20, 99});
    // The second call takes up the new offset; the target itself has not moved, so the marker's
    // place is now the offset alone.
    marker->SetTarget(&target->transform(), cam);
    EXPECT_NEAR(At().x, 10, 1e-3) << "the offset is logical units";
    EXPECT_NEAR(At().y, -20, 1e-3);
}

// One world unit is 128 pixels, 113.78 logical units.
struct EdgeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    engine::Vector3 world;
    bool alwaysScreen;
    engine::Vector2 at;  // expected, logical
    float turn;          // expected degrees
};
// GoogleTest finds this overload through the argument's namespace and prints the name in place of
// the raw bytes.
void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << c.name;
}

class IndicatorEdgeTest : public IndicatorTest, public ::testing::WithParamInterface<EdgeCase> {};

// size 60 x 60, margin 20 x 100: the marker stays within x +-270 and y +-438.89.
constexpr float kLimX = kHalfW - 20 - 30, kLimY = kHalfH - 100 - 30;
// Logical units per world unit: the view's 10 units of height share 1137.78, which is also 128
// pixels * 640 / 720.
constexpr float kUnit = 1137.7778f / 10;

TEST_P(IndicatorEdgeTest, ClampsAndTurnsTowardTheTarget) {
    const EdgeCase& c = GetParam();
    marker->alwaysScreen = c.alwaysScreen;
    marker->isRotate = true;
    marker->size = {60, 60};
    // Despite its name this is the margin kept free at the screen's edges; the limits for the
    // centre also take off half of the marker's size.
    marker->screenSize = {20, 100};
    target->transform().SetPosition(c.world);
    marker->SetTarget(&target->transform(), cam);
    EXPECT_NEAR(At().x, c.at.x, 0.05);
    EXPECT_NEAR(At().y, c.at.y, 0.05);
    EXPECT_NEAR(Turn(), c.turn, 0.5);
}

// A marker turns only where the clamp has moved it. For up_right the target is at (11377.8,
// 11377.8) and the marker is held at (270, 438.9); the line between them rises 44.6 degrees from
// the right, and 90 + 44.6 gives 134.6. At 2.3 units the target is at 261.7, still within 270, so
// the marker stands exactly on it, unturned. Without alwaysScreen there is neither clamp nor turn,
// even with isRotate set.
INSTANTIATE_TEST_SUITE_P(
    Targets, IndicatorEdgeTest,
    ::testing::Values(EdgeCase{"centre", {0, 0, 0}, true, {0, 0}, 0},
                      EdgeCase{"on_screen", {2, -3, 0}, true, {2 * kUnit, -3 * kUnit}, 0},
                      EdgeCase{"far_right", {100, 0, 0}, true, {kLimX, 0}, 90},
                      EdgeCase{"far_left", {-100, 0, 0}, true, {-kLimX, 0}, 270},
                      EdgeCase{"far_up", {0, 100, 0}, true, {0, kLimY}, 180},
                      // Drawn pointing down, a marker under which the target lies needs no turn.
                      EdgeCase{"far_down", {0, -100, 0}, true, {0, -kLimY}, 0},
                      EdgeCase{"up_right", {100, 100, 0}, true, {kLimX, kLimY}, 134.6f},
                      EdgeCase{"right_edge_inside", {2.3f, 0, 0}, true, {2.3f * kUnit, 0}, 0},
                      EdgeCase{"far_right_unclamped", {100, 0, 0}, false, {100 * kUnit, 0}, 0}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(IndicatorTest, FollowsItsTargetEveryFrameAndTurnsBackOnceItIsOnScreen) {
    marker->alwaysScreen = true;
    marker->isRotate = true;
    marker->size = {60, 60};
    marker->screenSize = {20, 100};
    target->transform().SetPosition({100, 0, 0});
    marker->SetTarget(&target->transform(), cam);
    EXPECT_NEAR(Turn(), 90, 0.5);
    // One unit each way is 113.78, within both limits, so the clamp lets go and the earlier 90
    // degrees must be cleared, not kept.
    target->transform().SetPosition({1, 1, 0});
    Run(kDt);
    EXPECT_NEAR(At().x, kUnit, 0.05);
    EXPECT_NEAR(At().y, kUnit, 0.05);
    EXPECT_FLOAT_EQ(Turn(), 0);

    // The marker outlives what it follows: it has to notice that the target is gone and keep its
    // last place, still active.
    engine::Destroy(target);
    Run(kDt);
    Run(kDt);
    EXPECT_NEAR(At().x, kUnit, 0.05) << "a destroyed target leaves the marker where it was";
    EXPECT_TRUE(marker->gameObject()->activeSelf());
}

TEST_F(IndicatorTest, AFixedPointIsPlacedOnceAndActivatesTheMarker) {
    marker->gameObject()->SetActive(false);
    marker->SetTarget(engine::Vector3{1, 0, 0}, cam);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_NEAR(At().x, kUnit, 0.05);
    // With the camera one unit to the right, the same point would now be drawn at the centre; the
    // marker staying at 113.78 shows that it is not placed again.
    cam->transform().SetPosition({1, 0, -10});
    Run(kDt);
    EXPECT_NEAR(At().x, kUnit, 0.05) << "a fixed point is not followed";

    // Without a target the last fixed point stands.
    marker->SetTarget(static_cast<engine::Transform*>(nullptr), cam);
    // The point (1, 0, 0) is kept and projected anew through the moved camera, which now looks
    // straight at it, hence 0 and not 113.78.
    EXPECT_NEAR(At().x, 0, 0.05);
}

TEST_F(IndicatorTest, LifetimeCountsGameTimeFromEachEnabling) {
    marker->gameObject()->SetActive(false);
    marker->lifeTime = 2;
    marker->SetTarget(engine::Vector3{0, 0, 0}, cam);
    // The frames add up to 1.9 of the 2 seconds. The 5 seconds at time scale 0 add nothing, and
    // 0.15 more brings the count to 2.05, past the limit.
    Run(1.9f);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    engine::Time::SetTimeScale(0);
    Run(5);
    EXPECT_TRUE(marker->gameObject()->activeSelf()) << "stands still at time scale 0";
    engine::Time::SetTimeScale(1);
    Run(0.15f);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(marker->tracking);

    // Setting a target switches the marker on again and restarts its count. With the old count
    // kept, it would be gone within the next 1.5 seconds; from zero it lasts until the 0.6 after
    // that makes 2.1.
    marker->SetTarget(engine::Vector3{0, 0, 0}, cam);
    Run(1.5f);
    EXPECT_TRUE(marker->gameObject()->activeSelf()) << "the count starts over";
    Run(0.6f);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(IndicatorTest, AmongThePopupsTheMainCameraPutsItBelowTheUiAndAnotherAbove) {
    auto* popupsObj = engine::GameObject::Create("PopupManager", &ui->transform());
    auto* popups = popupsObj->AddComponent<PopupManager>();
    auto* first = engine::GameObject::Create("first", &popupsObj->transform());
    auto* uiRef = engine::GameObject::Create("ui", &popupsObj->transform());
    engine::GameObject::Create("popup", &popupsObj->transform());
    // The marker's place is judged against this object, which has one sibling before it and one
    // after it.
    popups->uiTransform = uiRef;
    auto* m = MakeMarker<Indicator>("m", &popupsObj->transform());

    m->SetTarget(&target->transform(), cam);
    // Siblings are drawn in order, so a lower index lies underneath. The marker was created last
    // and has to move ahead of both the first child and the ui object.
    EXPECT_LT(m->transform().GetSiblingIndex(), uiRef->transform().GetSiblingIndex());
    EXPECT_LE(m->transform().GetSiblingIndex(), first->transform().GetSiblingIndex());

    auto* other = engine::GameObject::Create("Tutorial Camera")->AddComponent<engine::Camera>();
    // This camera has no MainCamera tag and a depth of its own; a marker seen through it goes to
    // the last place, over the popups.
    other->SetDepth(5);
    m->SetTarget(&target->transform(), other);
    EXPECT_EQ(m->transform().GetSiblingIndex(), popupsObj->transform().childCount() - 1);
}

// --- The pixel follower -------------------------------------------------------------------------

struct PixelCase {
    const char* name;
    // The point is handed to CalculatePosition directly, so each case is independent of where the
    // target stands.
    float sx, sy;  // screen point, pixels
    float x, y;    // expected held point, pixels
};
void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.name;
}

class IndicatorObjectEdgeTest : public IndicatorTest,
                                public ::testing::WithParamInterface<PixelCase> {};

// Pixels count from the lower left corner, so half the screen, (360, 640), is taken off before
// scaling. For left_off the point is held at x = 40, which gives (40 - 360) * 0.8875 = -284.
TEST_P(IndicatorObjectEdgeTest, HoldsAPointOffScreenASpriteMarginInside) {
    const PixelCase& c = GetParam();
    auto* follower = MakeMarker<IndicatorObject>("follower", &ui->transform());
    follower->spriteSize = {40, 50};
    follower->SetTarget(&target->transform(), cam);  // sets the rate: 1136 / 1280
    follower->CalculatePosition({c.sx, c.sy, 0});
    // This is 0.8875, where an Indicator scales by 640 / 720 = 0.8889; the tolerance is tight
    // enough to tell them apart.
    constexpr float rate = 1136.f / 1280;
    EXPECT_NEAR(follower->transform().localPosition().x, (c.x - 360) * rate, 1e-3);
    EXPECT_NEAR(follower->transform().localPosition().y, (c.y - 640) * rate, 1e-3);
}

// The margin applies only to a point that has left the screen. A point at x = 1 stays at 1, while
// one at -30 is held at 40, so the follower jumps inward as its target crosses the edge. On the
// far sides the margin is taken from the full size: 720 - 40 = 680 and 1280 - 50 = 1230.
INSTANTIATE_TEST_SUITE_P(Points, IndicatorObjectEdgeTest,
                         ::testing::Values(PixelCase{"inside", 100, 200, 100, 200},
                                           PixelCase{"left_off", -30, 200, 40, 200},
                                           PixelCase{"one_pixel_inside_left", 1, 200, 1, 200},
                                           PixelCase{"right_off", 730, 200, 680, 200},
                                           PixelCase{"below", 100, -1, 100, 50},
                                           PixelCase{"above", 100, 1300, 100, 1230}),
                         [](const ::testing::TestParamInfo<PixelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(IndicatorTest, ThePixelFollowerTracksUntilSwitchedOff) {
    auto* follower = MakeMarker<IndicatorObject>("follower", &ui->transform());
    // This offset is in pixels and is scaled with the point, so 20 becomes 17.75, unlike an
    // Indicator's offset in logical units.
    follower->offset = {0, 20};
    target->transform().SetPosition({1, 0, 0});
    follower->SetTarget(&target->transform(), cam);
    constexpr float rate = 1136.f / 1280;
    EXPECT_NEAR(follower->transform().localPosition().x, 128 * rate, 1e-3) << "placed at once";
    EXPECT_NEAR(follower->transform().localPosition().y, 20 * rate, 1e-3);
    target->transform().SetPosition({2, 0, 0});
    Run(kDt);
    EXPECT_NEAR(follower->transform().localPosition().x, 256 * rate, 1e-3);
    follower->gameObject()->SetActive(false);
    EXPECT_FALSE(follower->tracking);
    target->transform().SetPosition({0, 0, 0});
    // Switching the object back on does not resume the following: the target now stands at the
    // centre, yet the follower keeps the 227.2 of its last tracked frame.
    follower->gameObject()->SetActive(true);
    Run(kDt);
    EXPECT_NEAR(follower->transform().localPosition().x, 256 * rate, 1e-3)
        << "switched off it stops following until set again";
}

// --- In the town, through the display's pool -----------------------------------------------------

class IndicatorInTownTest : public test::TownSceneTest {
protected:
    // Takes a marker from the display's pool under the one name these tests share, so a marker
    // given back can be handed out again.
    Indicator& Take() {
        Indicator* m = hud->GetIndicator("building_name");
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static engine::Vector2 At(const Indicator& m) {
        engine::Vector3 p = m.transform().position();  // the display's root stands at the origin
        return {p.x, p.y};
    }
    // Compares addresses, so it finds this very marker and not another one of the same name.
    bool Current(const Indicator& m) const {
        return std::any_of(hud->markers().currentIndicators.begin(),
                           hud->markers().currentIndicators.end(),
                           [&](const engine::Ref<Indicator>& r) { return r.get() == &m; });
    }
};

TEST_F(IndicatorInTownTest, FollowsItsTargetThroughTheCamera) {
    auto* target = engine::GameObject::Create("Target");
    Indicator& m = Take();
    m.offset = {0, 40};
    m.SetTarget(&target->transform(), camera);
    EXPECT_EQ(At(m), engine::Vector2(0, 40)) << "a target at the view's centre";
    // Half the view's height up: a quarter of the logical screen's height.
    target->transform().SetPosition({0, 2.5f, 0});
    rt.Step(1.f / 60.f);
    // The view is 10 world units high, so 2.5 units are 284 of the 1136, and the offset adds 40.
    EXPECT_NEAR(At(m).y, 1136 / 4.f + 40, 0.5f) << "placed again every frame";

    m.SetTarget(engine::Vector3{-2.5f, 0, 0}, camera);
    EXPECT_NEAR(At(m).x, -1136 / 4.f, 0.5f) << "a fixed point";
    // Setting a point has replaced the transform as the target, so moving the transform must no
    // longer matter.
    target->transform().SetPosition({3, 3, 0});
    rt.Step(1.f / 60.f);
    EXPECT_NEAR(At(m).x, -1136 / 4.f, 0.5f) << "stays while it stands over a point";
}

TEST_F(IndicatorInTownTest, StaysInsideTheScreenWhenAsked) {
    auto* target = engine::GameObject::Create("Target");
    target->transform().SetPosition({-40, 40, 0});  // far off the top left
    Indicator& m = Take();
    m.alwaysScreen = true;
    m.size = {200, 100};
    m.screenSize = {10, 20};
    m.SetTarget(&target->transform(), camera);
    // Half the screen less the margin and half the marker: 320 - 10 - 100 = 210 to the left and
    // 568 - 20 - 50 = 498 up.
    EXPECT_EQ(At(m), engine::Vector2(-(320 - 10 - 100), 568 - 20 - 50));
    m.alwaysScreen = false;
    // The marker is placed anew without the clamp; 40 units to the left is far beyond the edge at
    // -320.
    m.SetTarget(&target->transform(), camera);
    EXPECT_LT(At(m).x, -320) << "off the screen when not asked";
}

TEST_F(IndicatorInTownTest, CloseReturnsItOnce) {
    Indicator& m = Take();
    m.SetTarget(engine::Vector3{}, camera);
    ASSERT_TRUE(Current(m));
    m.Close();
    EXPECT_FALSE(m.gameObject()->activeSelf());
    EXPECT_FALSE(Current(m));
    // The marker is already back in the pool; a second entry for it would hand the same marker to
    // two users.
    m.Close();
    // The first request gets the returned marker back, and the next one must get a different
    // marker.
    EXPECT_EQ(hud->GetIndicator("building_name"), &m);
    EXPECT_NE(hud->GetIndicator("building_name"), &m) << "in the pool once, not twice";
}

TEST_F(IndicatorInTownTest, TheResetReturnsEveryCurrentMarker) {
    Indicator& a = Take();
    Indicator& b = Take();
    a.SetTarget(engine::Vector3{}, camera);
    b.SetTarget(engine::Vector3{}, camera);
    // Unlike Close, which gives back one marker, this empties the whole list and switches off both
    // markers taken above.
    hud->ResetCurrentIndicators();
    EXPECT_TRUE(hud->markers().currentIndicators.empty());
    EXPECT_FALSE(a.gameObject()->activeSelf());
    EXPECT_FALSE(b.gameObject()->activeSelf());
}

}  // namespace
}  // namespace vosk
