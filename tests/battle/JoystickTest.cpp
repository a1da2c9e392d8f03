/*
 * Drags a joystick to a finger position and compares its value and the knob's place with a table
 * of cases, then checks that ending the drag zeroes the value. With the stick's default settings,
 * the knob follows the finger up to 100 units from the centre, and the value is that share of 100
 * times 0.5.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "battle/Joystick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace vosk::test {
namespace {

// Makes DragTo callable from the test, which then needs no pointer events.
struct OpenStick : Joystick {
    using Joystick::DragTo;
};

struct StickCase {
    std::string name;
    engine::Vector2 finger;  // from the centre, world units
    engine::Vector2 value;
    engine::Vector2 knob;
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages.
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.name;
}

class StickValues : public ::testing::TestWithParam<StickCase> {
protected:
    engine::Runtime rt;
};

TEST_P(StickValues, TheValueIsTheClampedShareOfTheDragTimesTheSpeed) {
    const StickCase& c = GetParam();
    auto* stick = engine::GameObject::Create("stick")->AddComponent<OpenStick>();
    stick->knob = engine::GameObject::Create("knob");
    // A centre away from the origin shows up any mix of absolute and relative positions.
    stick->initPosition = {10, 20};
    stick->DragTo(engine::Vector2{10, 20} + c.finger);
    EXPECT_NEAR(stick->joystickValue.x, c.value.x, 1e-5f);
    EXPECT_NEAR(stick->joystickValue.y, c.value.y, 1e-5f);
    EXPECT_NEAR(stick->knob->transform().position().x, 10 + c.knob.x, 1e-3f);
    EXPECT_NEAR(stick->knob->transform().position().y, 20 + c.knob.y, 1e-3f);
    // EXPECT_NEAR takes -0 and +0 as equal, so the sign bit is compared on its own.
    EXPECT_TRUE(std::signbit(stick->joystickValue.x) == std::signbit(c.value.x))
        << "a finger on the centre line gives +0";
    stick->EndDrag();
    EXPECT_EQ(stick->joystickValue.x, 0);
    EXPECT_EQ(stick->joystickValue.y, 0);
}

// In the diagonal case the drag is 500 long and is cut to 100 along its own direction: (300, 400)
// becomes (60, 80), and the value (0.6, 0.8) x 0.5 = (0.3, 0.4). Clamping each axis alone would
// give (100, 100).
INSTANTIATE_TEST_SUITE_P(
    Default, StickValues,
    ::testing::Values(StickCase{"HalfWayRight", {50, 0}, {0.25f, 0}, {50, 0}},
                      StickCase{"FarRightStopsTheKnob", {200, 0}, {0.5f, 0}, {100, 0}},
                      StickCase{"HalfWayDown", {0, -50}, {0, -0.25f}, {0, -50}},
                      StickCase{"OnTheVerticalLine", {0, 80}, {0, 0.4f}, {0, 80}},
                      StickCase{"DiagonalClampedByLength", {300, 400}, {0.3f, 0.4f}, {60, 80}}),
    [](const ::testing::TestParamInfo<StickCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vosk::test
