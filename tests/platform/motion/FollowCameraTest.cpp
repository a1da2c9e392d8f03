/*
 * Runs the follow camera and its companions (rooms, pan and pinch, shake) without a window, by
 * stepping a Runtime at 60 frames per second and comparing positions and sizes. The fixture puts
 * the camera on one object and offers a second as a target; tests add the extra components they
 * need to the camera's object. Because the view is fixed at 10 x 10 world units, the expected
 * numbers can be worked out by hand: a limit or room edge holds the centre 5 units away at the
 * starting size.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/motion/CameraPanZoom.h"
#include "platform/motion/CameraRooms.h"
#include "platform/motion/CameraShake.h"
#include "platform/motion/FollowCamera.h"
#include "platform/motion/Tweens.h"
#include "platform/present/TestInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {
constexpr float kDt = 1.f / 60.f;

// Headless camera: size 5, aspect 1 (half extents 5 x 5), 1000 pixels high.
struct FollowCameraTest : ::testing::Test {
    // Declared first so that the engine is running before the objects below are created, and is
    // destroyed after the other members.
    Runtime rt;
    GameObject* camObj = GameObject::Create("Cam");
    FollowCamera* cam = camObj->AddComponent<FollowCamera>();
    GameObject* hero = GameObject::Create("Hero");
    void SetUp() override {
        cam->SetHeadlessView(1.f, 1000.f);
        // Without smoothing the camera lands on its goal, so tests can compare exact positions
        // after a short run.
        cam->followSmoothness = 0;
    }
    Vector2 CamPos() const { return camObj->transform().position(); }
    void Run(float seconds) { rt.Run(seconds, kDt); }
};
}  // namespace

TEST_F(FollowCameraTest, FollowsWeightedTargets) {
    GameObject* other = GameObject::Create("Other");
    hero->transform().SetPosition({4, 2, 0});
    other->transform().SetPosition({8, 6, 0});
    cam->AddCameraTarget(hero->transform());
    Run(0.1f);
    EXPECT_EQ(CamPos(), Vector2(4, 2));
    // The weights count per axis: x becomes (4 + 8) / 2 = 6, while y ignores the second target and
    // stays at 2.
    cam->AddCameraTarget(other->transform(), 1, 0);  // horizontal pull only
    Run(0.1f);
    EXPECT_NEAR(CamPos().x, 6, 1e-4);
    EXPECT_NEAR(CamPos().y, 2, 1e-4);
    cam->RemoveAllCameraTargets();
    other->transform().SetPosition({50, 50, 0});
    Run(0.1f);
    EXPECT_NEAR(CamPos().x, 6, 1e-4);  // nothing followed: it stays
}

TEST_F(FollowCameraTest, SmoothFollowReportsMovingUntilArrived) {
    cam->followSmoothness = 0.1f;
    hero->transform().SetPosition({10, 0, 0});
    cam->AddCameraTarget(hero->transform());
    rt.Step(kDt);
    EXPECT_TRUE(cam->IsMoving());
    EXPECT_GT(CamPos().x, 0);
    EXPECT_LT(CamPos().x, 10);
    // Three seconds is 30 times the smoothing value, enough to settle and to clear the moving
    // flag.
    Run(3);
    EXPECT_FALSE(cam->IsMoving());
    EXPECT_NEAR(CamPos().x, 10, 1e-3);
}

TEST_F(FollowCameraTest, BoundariesClampTheFollowAndCanBeTweened) {
    cam->useLeftBoundary = cam->useRightBoundary = true;
    cam->SetLeftBoundary(-10);
    cam->SetRightBoundary(20);
    hero->transform().SetPosition({30, 0, 0});
    cam->AddCameraTarget(hero->transform());
    Run(0.1f);
    EXPECT_FLOAT_EQ(CamPos().x, 15);  // right edge of the view on the limit
    hero->transform().SetPosition({-30, 0, 0});
    Run(0.1f);
    // The left limit works the same way: -10 + 5 = -5.
    EXPECT_FLOAT_EQ(CamPos().x, -5);

    Tweens::To([&] { return cam->leftBoundary(); }, [&](float v) { cam->SetLeftBoundary(v); },
               -20.f, 0.5f);
    // Outlasts the 0.5 s tween. The hero at -30 still pulls left, so the camera follows the moving
    // limit to -20 + 5 = -15.
    Run(0.6f);
    EXPECT_FLOAT_EQ(cam->leftBoundary(), -20);
    EXPECT_FLOAT_EQ(CamPos().x, -15);

    cam->SetLeftBoundary(0);
    cam->SetRightBoundary(4);  // narrower than the view
    Run(0.1f);
    // Limits 4 apart cannot hold a view 10 wide, so the camera settles midway: (0 + 4) / 2 = 2.
    EXPECT_FLOAT_EQ(CamPos().x, 2);
}

TEST_F(FollowCameraTest, RoomTransitionReportsStartThenEnd) {
    auto* rooms = camObj->AddComponent<CameraRooms>();
    // The rooms touch at x = 20: town covers -20 to 20 and field 20 to 60. Both are exactly as
    // high as the view, which leaves no vertical play.
    rooms->AddRoom({"town", Rect(-20, -5, 40, 10), 1.f, Ease::Linear});
    rooms->AddRoom({"field", Rect(20, -5, 40, 10), 1.f, Ease::Linear});
    std::vector<std::string> log;
    rooms->onStartedTransition.AddListener([&](int c, int p) {
        log.push_back("start " + std::to_string(c) + "<" + std::to_string(p));
    });
    rooms->onFinishedTransition.AddListener(
        [&](int c, int p) { log.push_back("end " + std::to_string(c) + "<" + std::to_string(p)); });

    cam->AddCameraTarget(hero->transform());
    rt.Step(kDt);
    rt.Step(kDt);  // the first room is entered at once
    // Entering the first room logs both a start and an end, with -1 standing for no previous room.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "start 0<-1");

    hero->transform().SetPosition({40, 0, 0});
    rt.Step(kDt);
    EXPECT_EQ(log.back(), "start 1<0");
    EXPECT_TRUE(cam->IsMoving());
    Run(0.5f);
    // About halfway from 0 to 40; the wide bounds leave room for the exact frame on which the
    // transition began.
    EXPECT_GT(CamPos().x, 5);
    EXPECT_LT(CamPos().x, 35);
    // Brings the total to 1.1 s, just past the one-second transition.
    Run(0.6f);
    EXPECT_EQ(log.back(), "end 1<0");
    EXPECT_EQ(log.size(), 4u);
    EXPECT_FLOAT_EQ(CamPos().x, 40);
    EXPECT_FALSE(cam->IsMoving());

    hero->transform().SetPosition({58, 30, 0});  // beyond the room: the view stays inside
    Run(0.1f);
    // The right edge of field at 60 less half the view gives 55, and y has no play, so it stays at
    // 0.
    EXPECT_FLOAT_EQ(CamPos().x, 55);
    EXPECT_FLOAT_EQ(CamPos().y, 0);
}

TEST_F(FollowCameraTest, EnterRoomWithoutTransitionJumps) {
    auto* rooms = camObj->AddComponent<CameraRooms>();
    rooms->AddRoom({"a", Rect(0, -5, 10, 10)});
    rooms->AddRoom({"b", Rect(100, -5, 10, 10), 2.f, Ease::InOutQuad, false, true, 2.f});
    int ends = 0;
    rooms->onFinishedTransition.AddListener([&](int, int) { ++ends; });
    // Passing false skips the 2 s transition of room b, yet the finished event still fires once.
    rooms->EnterRoom(1, false);
    rt.Step(kDt);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(cam->size(), 2.5f);   // zoomed twice as close
    // The camera comes from x = 0, so it stops at the near side: 100 plus the new half width of
    // 2.5.
    EXPECT_FLOAT_EQ(CamPos().x, 102.5f);  // nearest view inside the room
    rooms->EnterRoom(0, false);
    rt.Step(kDt);
    EXPECT_FLOAT_EQ(cam->size(), 5.f);  // back to the size before the zoomed room
    rooms->EnterRoom(7);                // logged, nothing else
    EXPECT_EQ(rooms->currentRoomIndex(), 0);
}

TEST_F(FollowCameraTest, AnimatedAndDirectZoom) {
    cam->ZoomTo(8, 1.f);
    Run(0.5f);
    // Halfway between 5 and 8 is 6.5; the tolerance allows for a frame of difference.
    EXPECT_NEAR(cam->size(), 6.5f, 0.1f);
    EXPECT_TRUE(cam->IsMoving());
    Time::SetTimeScale(0);  // real time: a paused game still zooms
    Run(0.6f);
    EXPECT_FLOAT_EQ(cam->size(), 8);
    EXPECT_FALSE(cam->IsMoving());
    cam->ZoomTo(3, 1.f);
    // If the animation went on, it would pull the size away from 4 during the next half second.
    cam->SetSize(4);  // stops the animation
    Run(0.5f);
    EXPECT_FLOAT_EQ(cam->size(), 4);
}

TEST_F(FollowCameraTest, PanAndPinchCanBeSwitchedOff) {
    auto* pz = camObj->AddComponent<CameraPanZoom>();
    // A sample holds the number of touches and up to two positions in pixels. Each one is fed just
    // before a step, so one sample makes one frame.
    auto frame = [&](CameraPanZoom::Sample s) {
        pz->Feed(s);
        rt.Step(kDt);
    };
    // The first touch only sets the reference point; movement is measured from the next sample on.
    frame({1, {500, 500}, {}});
    frame({1, {400, 500}, {}});          // finger 100 px left: world moves with it, view goes right
    EXPECT_NEAR(CamPos().x, 1.f, 1e-4);  // 100 px x (10 world / 1000 px)

    pz->SetPanEnabled(false);
    frame({1, {300, 500}, {}});
    EXPECT_NEAR(CamPos().x, 1.f, 1e-4);
    pz->SetPanEnabled(true);
    frame({1, {200, 500}, {}});  // the gesture resumes from here: no jump
    EXPECT_NEAR(CamPos().x, 1.f, 1e-4);
    frame({1, {100, 500}, {}});
    EXPECT_NEAR(CamPos().x, 2.f, 1e-4);

    // Lifting the fingers ends the one-finger gesture, so the pinch below starts from its own
    // first sample.
    frame({0, {}, {}});
    frame({2, {400, 500}, {600, 500}});
    // The gap grows from 200 to 400 pixels, so the size shrinks to 5 x 200 / 400 = 2.5.
    frame({2, {300, 500}, {700, 500}});  // fingers twice as far apart
    EXPECT_FLOAT_EQ(cam->size(), 2.5f);
    pz->SetZoomEnabled(false);
    frame({2, {200, 500}, {800, 500}});
    EXPECT_FLOAT_EQ(cam->size(), 2.5f);

    hero->transform().SetPosition({2, 0, 0});
    cam->AddCameraTarget(hero->transform());
    frame({0, {}, {}});
    frame({1, {500, 500}, {}});
    // With no target this 500 pixel drag would move the view by 2.5 units, so holding at 2 shows
    // that following wins.
    frame({1, {0, 500}, {}});
    EXPECT_FLOAT_EQ(CamPos().x, 2.f);  // a followed camera does not pan
}

TEST_F(FollowCameraTest, ShakeFollowsTheViewAndReturnsToRest) {
    auto* shake = camObj->AddComponent<CameraShake>();
    hero->transform().SetPosition({3, 1, 0});
    cam->AddCameraTarget(hero->transform());
    shake->Shake(0.5f, {0.5f, 0.5f}, 10, 0.1f, -1, 0.1f);
    float maxOff = 0;
    // Twenty frames last a third of a second, inside the 0.5 s shake.
    for (int i = 0; i < 20; ++i) {
        rt.Step(kDt);
        maxOff = std::max(maxOff, Vector2::Distance(CamPos(), {3, 1}));
        // position() gives the followed point, while the transform read by CamPos() carries the
        // shake on top of it.
        EXPECT_EQ(cam->position(), Vector2(3, 1));  // the follow itself is not shaken
    }
    EXPECT_GT(maxOff, 0.05f);
    // A full offset of 0.5 on both axes has length 0.707, just under this bound.
    EXPECT_LT(maxOff, 0.75f);
    Run(0.3f);
    EXPECT_FALSE(shake->IsShaking());
    EXPECT_EQ(CamPos(), Vector2(3, 1));
}

TEST_F(FollowCameraTest, ShakeFollowsTheTimeScale) {
    auto* shake = camObj->AddComponent<CameraShake>();
    shake->Shake(0.2f, {1, 1});
    Time::SetTimeScale(0);
    // A full second of frames, five times the shake's length, uses up none of it while the time
    // scale is 0.
    Run(1);
    EXPECT_TRUE(shake->IsShaking());
    Time::SetTimeScale(1);
    Run(0.3f);
    EXPECT_FALSE(shake->IsShaking());
}

TEST_F(FollowCameraTest, DestroyedTargetIsDropped) {
    hero->transform().SetPosition({5, 0, 0});
    cam->AddCameraTarget(hero->transform());
    Run(0.1f);
    Destroy(hero);
    Run(0.1f);
    EXPECT_EQ(cam->firstTarget(), nullptr);
    // Losing the last target leaves the camera where it was, as removing targets does.
    EXPECT_FLOAT_EQ(CamPos().x, 5);
}

TEST_F(FollowCameraTest, DrivesTheCameraOnItsObject) {
    // The lens is added after the follow camera, which still finds it: size() reads the lens, and
    // the zoom below writes to it.
    auto* lens = camObj->AddComponent<Camera>();
    lens->SetOrthographicSize(4);
    EXPECT_FLOAT_EQ(cam->size(), 4);
    cam->ZoomTo(6, 0.5f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(lens->orthographicSize(), 6);
}

TEST_F(FollowCameraTest, RoomsReadFromTemplateData) {
    auto j = nlohmann::json::parse(R"({"id": "field", "rect": [20, -5, 40, 10],
                                       "transitionDuration": 0, "ease": "InOutQuad", "zoom": true})");
    CameraRooms::Room r;
    ReadContext ctx;
    std::vector<std::string> errors;
    // Read reports problems through this list, so the test can count them.
    ctx.errors = &errors;
    FieldTraits<CameraRooms::Room>::Read(r, j, ctx);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(r.id, "field");
    EXPECT_EQ(r.rect, Rect(20, -5, 40, 10));
    EXPECT_FLOAT_EQ(r.transitionDuration, 0);
    EXPECT_TRUE(r.zoom);
    EXPECT_FLOAT_EQ(r.zoomScale, 1.5f);  // default kept
    // Reads into the same room again. The text is no rectangle, so one error is added and the
    // earlier rect stays.
    FieldTraits<CameraRooms::Room>::Read(r, nlohmann::json::parse(R"({"rect": "wide"})"), ctx);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(r.rect, Rect(20, -5, 40, 10));  // a bad value changes nothing
}

TEST_F(FollowCameraTest, TouchDragFromInputPansTheCamera) {
    camObj->AddComponent<Camera>();
    camObj->AddComponent<CameraPanZoom>();
    TestInput input(rt);
    input.Drag({500, 500}, {300, 500}, 0.2f, 0);
    input.Step(2);
    // The view is 2 x size world units high, so this turns the 200 pixel drag into world units;
    // dragging left moves the view right.
    float expected = 200.f * 2 * cam->size() / static_cast<float>(Screen::height());
    EXPECT_NEAR(CamPos().x, expected, 1e-3);
    EXPECT_NEAR(CamPos().y, 0, 1e-4);
}
