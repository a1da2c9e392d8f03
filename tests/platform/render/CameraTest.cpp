/*
 * These tests check an orthographic camera's conversions between world and screen space, the
 * choice of the main camera, and the logical screen size. A table of window sizes, view sizes,
 * camera positions and viewports drives one parameterised test, which compares projected points
 * with the camera's pixel rectangle and then takes other points there and back. The screen size is
 * static state that outlives a test, so the tests that change it end by setting 450 x 800 again.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {
struct CameraCase {
    // Becomes the suffix of the generated test's name, so it may hold letters and digits but no
    // spaces.
    const char* name;
    int w, h;
    // Half the height of the view in world units: 5 on an 800 pixel high viewport gives 80 pixels
    // per unit.
    float ortho;
    Vector3 camPos;
    Rect viewport;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CameraCase.
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.name << ": " << c.w << "x" << c.h << " px, ortho " << c.ortho << ", camera at ("
        << c.camPos.x << ", " << c.camPos.y << ", " << c.camPos.z << "), viewport (" << c.viewport.x
        << ", " << c.viewport.y << ", " << c.viewport.width << ", " << c.viewport.height << ")";
}

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTrip, WorldScreenWorld) {
    const CameraCase& c = GetParam();
    Runtime rt;
    Screen::SetSize(c.w, c.h);
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(c.camPos);
    auto* cam = go->AddComponent<Camera>();
    cam->SetOrthographicSize(c.ortho);
    cam->SetRect(c.viewport);
    ASSERT_EQ(Camera::main(), cam);
    Rect pr = cam->pixelRect();
    // The camera's position is the viewport's centre; its top edge is ortho above it.
    Vector3 centre = cam->WorldToScreenPoint({c.camPos.x, c.camPos.y, 0});
    EXPECT_NEAR(centre.x, pr.x + pr.width / 2, 1e-3);
    EXPECT_NEAR(centre.y, pr.y + pr.height / 2, 1e-3);
    Vector3 top = cam->WorldToScreenPoint({c.camPos.x, c.camPos.y + c.ortho, 0});
    EXPECT_NEAR(top.y, pr.yMax(), 1e-3);
    // Half the view's width is its half height times the aspect: 3.2 * 1136 / 640 = 5.68 units for
    // the Landscape case.
    Vector3 right = cam->WorldToScreenPoint({c.camPos.x + c.ortho * cam->aspect(), c.camPos.y, 0});
    EXPECT_NEAR(right.x, pr.xMax(), 1e-3);
    // The screen point's z carries the distance from the camera, 3 - (-10) = 13 for the first
    // point in the Portrait case. The way back needs it to recover the world z.
    for (Vector3 w : {Vector3{1.5f, -2.25f, 3}, Vector3{-7, 4, 0}, Vector3{0.1f, 0.2f, -1}}) {
        Vector3 s = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(s.z, w.z - c.camPos.z, 1e-4);
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, w.x, 1e-3);
        EXPECT_NEAR(back.y, w.y, 1e-3);
        EXPECT_NEAR(back.z, w.z, 1e-3);
    }
    Screen::SetSize(450, 800);
}

INSTANTIATE_TEST_SUITE_P(
    SizesAndAspects, CameraRoundTrip,
    ::testing::Values(CameraCase{"Portrait", 450, 800, 5, {0, 0, -10}, {0, 0, 1, 1}},
                      CameraCase{"Landscape", 1136, 640, 3.2f, {4, -2, -10}, {0, 0, 1, 1}},
                      CameraCase{"TabletOffCentre", 768, 1024, 12, {-30, 8, -5}, {0, 0, 1, 1}},
                      CameraCase{
                          "QuarterViewport", 400, 800, 6, {1, 1, -10}, {0.25f, 0.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, DepthOrderAndMainFallback) {
    Runtime rt;
    auto* a = GameObject::Create("A")->AddComponent<Camera>();
    auto* b = GameObject::Create("B")->AddComponent<Camera>();
    // The depths run against the order of creation, so finding b first shows that the list is
    // sorted by depth.
    a->SetDepth(5);
    b->SetDepth(-1);
    ASSERT_EQ(Camera::allCameras().size(), 2u);
    EXPECT_EQ(Camera::allCameras()[0], b);
    // No camera is tagged: the lowest depth stands in for the main one.
    EXPECT_EQ(Camera::main(), b);
    a->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), a);
    // The tag stays on a, but an inactive camera no longer counts, so the choice falls back to b.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
}

TEST(Screen, LogicalScreenFollowsAspect) {
    Screen::SetSize(450, 800);  // taller than 640 x 1136: the height grows
    EXPECT_NEAR(Screen::logicalSize().x, 640, 1e-3);
    // 450 / 800 = 0.5625 is just under 640 / 1136 = 0.5634, so the width stays 640 and the height
    // becomes about 1137.8.
    EXPECT_NEAR(Screen::logicalSize().y, 640.f * 800 / 450, 1e-2);
    Screen::SetSize(1600, 900);  // wider: the width grows
    EXPECT_NEAR(Screen::logicalSize().y, 1136, 1e-3);
    EXPECT_NEAR(Screen::logicalSize().x, 1136.f * 1600 / 900, 1e-2);
    Vector2 l = Screen::ScreenToLogical({800, 450});
    EXPECT_NEAR(l.x, Screen::logicalSize().x / 2, 1e-2);
    Vector2 s = Screen::LogicalToScreen(l);
    EXPECT_NEAR(s.x, 800, 1e-3);
    EXPECT_NEAR(s.y, 450, 1e-3);
    Screen::SetSize(450, 800);
}
}  // namespace
