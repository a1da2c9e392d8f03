// Taps on a world object through the camera: a press that moves up to 100 screen pixels taps,
// further is a drag of the camera; leaving the object cancels; an up counts only after a down
// of the same pointer on the object.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/present/TestInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "town/FieldInteractiveObject.h"

namespace vosk {
namespace {

// Most tests send simulated pointer input through the camera to the collider; the last one calls
// the handlers directly. The listeners only count, so presses and taps can be compared.
class FieldInteractiveObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Input and screen are shared by the whole process, so both are set here before the camera
        // and the object exist. The camera stands at z -10 looking at the origin, where the object
        // lies, so a press at the middle of the screen hits it.
        engine::Debug::SetEchoToStderr(false);
        engine::Input::Reset();
        engine::Screen::SetSize(640, 1136);
        auto* cam = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        cam->gameObject()->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        object = MakeTapObject("Farm", {6, 6});
        object->clickEvent.AddListener([this] { ++taps; });
        object->pressEvent.AddListener([this] { ++presses; });
        rt.Step(1.f / 60.f);
    }
    // Keeps a pointer left down by one test from reaching the next.
    void TearDown() override { engine::Input::Reset(); }
    FieldInteractiveObject* MakeTapObject(const char* name, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name);
        go->AddComponent<engine::BoxCollider2D>()->size = size;
        return go->AddComponent<FieldInteractiveObject>();
    }

    // Half of the 640 by 1136 screen.
    const engine::Vector2 centre{320, 568};
    engine::Runtime rt;
    // Built from rt, so rt has to be declared first: members are initialised in the order of
    // declaration.
    engine::TestInput input{rt};
    FieldInteractiveObject* object = nullptr;
    int taps = 0, presses = 0;
};

TEST_F(FieldInteractiveObjectTest, ATapMayMoveAHundredPixels) {
    // The limit is inclusive: 100 pixels still taps and 101 does not. The press event fires in
    // every case, even at 300 pixels, because it belongs to the down and does not wait for the
    // outcome.
    struct Case {
        float moved;
        int taps;
    } cases[] = {{0, 1}, {60, 1}, {100, 1}, {101, 0}, {300, 0}};
    for (const Case& c : cases) {
        // One object serves all cases, so the counts start again for each.
        taps = presses = 0;
        input.Drag(centre, centre + engine::Vector2{0, c.moved}, 0.1f);
        EXPECT_EQ(presses, 1) << c.moved;
        EXPECT_EQ(taps, c.taps) << c.moved << " pixels";
    }
}

TEST_F(FieldInteractiveObjectTest, LeavingTheObjectCancelsTheTap) {
    // Small enough that 60 pixels lead off it. That distance is within the 100 a tap may move, so
    // only leaving the object can be what cancels.
    FieldInteractiveObject* small = MakeTapObject("Well", {0.5f, 0.5f});
    int smallTaps = 0;
    small->clickEvent.AddListener([&] { ++smallTaps; });
    small->transform().SetPosition({0, 0, -1});  // over the big object, nearer the camera
    rt.Step(1.f / 60.f);
    input.PointerDown(centre);
    input.Step();
    input.PointerMove(centre + engine::Vector2{60, 0});  // off the well, still over the farm
    input.Step();
    // The pointer comes back before it goes up, so the release is over the well with no net
    // movement. There is still no tap: leaving is remembered until the next down.
    input.PointerMove(centre);
    input.Step();
    input.PointerUp(centre);
    input.Step();
    EXPECT_EQ(smallTaps, 0) << "the pointer left the object before going up";
    EXPECT_EQ(taps, 0) << "the farm never had the down";
    // A new down clears the cancelled state. The farm lies under the same point but gets nothing,
    // as the nearer well takes the pointer.
    input.Tap(centre);
    EXPECT_EQ(smallTaps, 1) << "a tap that stays on it";
    EXPECT_EQ(taps, 0);
}

TEST_F(FieldInteractiveObjectTest, AnUpTapsOnlyAfterItsOwnDown) {
    // Calling the handlers directly gives orders of events that simulated input would not produce,
    // such as an up without a down.
    engine::PointerEventData e;
    e.pointerId = 0;
    e.position = centre;
    object->OnPointerUp(e);
    EXPECT_EQ(taps, 0) << "no down on this object";
    object->OnPointerDown(e);
    object->OnPointerUp(e);
    EXPECT_EQ(taps, 1);
    // The up before this one has used the down, so a second up finds nothing to complete.
    object->OnPointerUp(e);
    EXPECT_EQ(taps, 1) << "one down, one tap";
    object->OnPointerDown(e);
    // The down came from pointer 0 and the up now comes from pointer 1, so they do not match.
    e.pointerId = 1;
    object->OnPointerUp(e);
    EXPECT_EQ(taps, 1) << "another finger's up";
}

}  // namespace
}  // namespace vosk
