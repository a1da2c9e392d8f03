/*
 * Checks the Targeting functions on points placed by hand: the searches for near targets, with and
 * without a priority among sides, the flank question, and the turning of angles into facings. Put
 * keeps each target in pool, which owns it, and enters a plain pointer in map, which the searches
 * walk by side and then by order of arrival. Results are compared as pointers, so they name the
 * exact target and not just an equal position.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "foundation/OrderedMap.h"
#include "foundation/Targeting.h"

using namespace vosk;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// --- A small battlefield ------------------------------------------------------------------------

enum class Side { NONE = 0, PLAYER = 1, ZOMBIE = 2, OBSTACLE = 3 };

/// Stands where it is put; found through transform().position() as a unit's health is.
struct Target {
    Vector3 at;
    struct Place {
        Vector3 p;
        Vector3 position() const { return p; }
    };
    Place transform() const { return {at}; }
};

// Sides in number order, IDs in the order they came into range.
using Targets = std::map<Side, OrderedMap<std::string, Target*>>;

class TargetSearchTest : public ::testing::Test {
protected:
    Target* Put(Side side, const std::string& id, Vector3 at) {
        // Each target has its own allocation, so its address holds while the vector grows; plain
        // Targets in the vector would leave the map with dangling pointers.
        pool.push_back(std::make_unique<Target>(Target{at}));
        map[side][id] = pool.back().get();
        return pool.back().get();
    }
    /// A target at `distance` from the origin, at `degrees` from the x axis.
    Target* PutAt(Side side, const std::string& id, float distance, float degrees) {
        float r = degrees * engine::Mathf::Deg2Rad;
        return Put(side, id, {distance * std::cos(r), distance * std::sin(r), 0});
    }
    std::vector<std::unique_ptr<Target>> pool;
    Targets map;
    const Vector3 origin{0, 0, 0};
};

TEST_F(TargetSearchTest, NearestCountsOnlyTargetsStrictlyUnderOneHundred) {
    Put(Side::ZOMBIE, "a", {99.9f, 0, 0});
    Target* near = Put(Side::ZOMBIE, "b", {0, 60, 0});
    // Both are in reach, so b wins by distance although a was entered first.
    EXPECT_EQ(Targeting::GetClosestTransform(origin, map), near);

    map.clear();
    Put(Side::ZOMBIE, "edge", {100, 0, 0});
    EXPECT_EQ(Targeting::GetClosestTransform(origin, map), nullptr);
    // Depth counts too: 80 across and 80 deep is past 100.
    Put(Side::ZOMBIE, "deep", {80, 0, 80});
    EXPECT_EQ(Targeting::GetClosestTransform(origin, map), nullptr);
    EXPECT_EQ(Targeting::GetClosestTransform(origin, Targets{}), nullptr);
}

TEST_F(TargetSearchTest, NearestTieGoesToTheFirstInMapOrder) {
    // All three stand 30 away. PLAYER comes before ZOMBIE, and z came in before y, so z wins
    // although its ID sorts last.
    Target* first = Put(Side::PLAYER, "z", {0, 30, 0});
    Put(Side::ZOMBIE, "a", {30, 0, 0});
    Put(Side::PLAYER, "y", {-30, 0, 0});
    EXPECT_EQ(Targeting::GetClosestTransform(origin, map), first);
}

TEST_F(TargetSearchTest, CountSearchReturnsNearestFirstAndLeavesTheMapAlone) {
    Target* far = Put(Side::ZOMBIE, "far", {50, 0, 0});
    Put(Side::ZOMBIE, "out", {120, 0, 0});
    Target* near = Put(Side::OBSTACLE, "near", {0, 10, 0});
    // Three are asked for, but the one at 120 is out of reach, so two come back. They are sorted
    // across sides: the obstacle at 10 comes before the zombie at 50.
    auto found = Targeting::GetClosestTransform(3, origin, map);
    EXPECT_EQ(found, (std::vector<Target*>{near, far}));
    EXPECT_EQ(map[Side::ZOMBIE].size(), 2u);
    EXPECT_EQ(map[Side::OBSTACLE].size(), 1u);

    EXPECT_EQ(Targeting::GetClosestTransform(1, origin, map), std::vector<Target*>{near});
    EXPECT_TRUE(Targeting::GetClosestTransform(0, origin, map).empty());
    EXPECT_TRUE(Targeting::GetClosestTransform(-2, origin, map).empty());
    // The filling form empties what it is given.
    std::vector<Target*> out{far, far, far};
    Targeting::GetClosestTransform(5, origin, map, out);
    EXPECT_EQ(out, (std::vector<Target*>{near, far}));
}

TEST_F(TargetSearchTest, PriorityPicksTheLowestSideEvenWhenItsTargetsAreOutOfReach) {
    Put(Side::PLAYER, "p", {150, 0, 0});
    Target* zombie = Put(Side::ZOMBIE, "z", {10, 0, 0});
    // The side is chosen before any distance is measured: PLAYER has the lowest number, its target
    // at 150 is too far, and the zombie at 10 is not tried instead.
    EXPECT_EQ(Targeting::GetPriorityClosestTransform(origin, map), nullptr);

    map.erase(Side::PLAYER);
    EXPECT_EQ(Targeting::GetPriorityClosestTransform(origin, map), zombie);

    // A side with an empty list is not present.
    map[Side::PLAYER];
    EXPECT_EQ(Targeting::GetPriorityClosestTransform(origin, map), zombie);

    Target* player = Put(Side::PLAYER, "p2", {50, 0, 0});
    Put(Side::OBSTACLE, "o", {5, 0, 0});
    // The side outranks the distance: the player at 50 is chosen over the zombie at 10 and the
    // obstacle at 5.
    EXPECT_EQ(Targeting::GetPriorityClosestTransform(origin, map), player);
    map.erase(Side::PLAYER);
    EXPECT_EQ(Targeting::GetPriorityClosestTransform(origin, map), zombie)
        << "zombies come before mechanics though the mechanic is nearer";
}

// The standing unit's question, whether the priority search finds anything, answered without the
// search: the same answer on random fields of every mix of sides, near, far and at the edge.
TEST_F(TargetSearchTest, WhetherThePrioritySearchFindsOneIsAnsweredAlike) {
    // The fixed seed gives the same fields on each run with the same standard library, so the
    // field number in the trace leads back to a failing one.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> sides(0, 3), count(0, 4), ring(0, 3);
    std::uniform_real_distribution<float> angle(-180, 180);
    // The two middle values lie on either side of the limit of 100. Rounding in the sine and
    // cosine may shift them a little, which does not matter, as both functions are given the same
    // positions.
    const float distances[] = {5, 99.99f, 100, 150};
    for (int field = 0; field < 400; ++field) {
        // The map goes first because its pointers lead into pool.
        map.clear();
        pool.clear();
        const int n = count(rng);
        for (int i = 0; i < n; ++i)
            PutAt(static_cast<Side>(sides(rng)), "t" + std::to_string(i), distances[ring(rng)],
                  angle(rng));
        SCOPED_TRACE(field);
        EXPECT_EQ(Targeting::HasPriorityTarget(origin, map),
                  Targeting::GetPriorityClosestTransform(origin, map) != nullptr);
    }
}

// Angles in degrees of two targets near the origin and the expected answer; name becomes the end
// of the test's name.
struct FlankCase {
    const char* name;
    float first, second;
    bool flanked;
};
// GoogleTest finds this by argument-dependent lookup and prints it for a case instead of the bytes
// of the struct.
void PrintTo(const FlankCase& c, std::ostream* os) {
    *os << "near targets at " << c.first << " and " << c.second << " degrees";
}

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class FlankTest : public TargetSearchTest, public ::testing::WithParamInterface<FlankCase> {};

TEST_P(FlankTest, TwoNearTargetsMoreThanNinetyDegreesApartFlank) {
    const FlankCase& c = GetParam();
    // Both stand at 2, within the close distance of 3 that is passed below.
    PutAt(Side::ZOMBIE, "a", 2, c.first);
    PutAt(Side::ZOMBIE, "b", 2, c.second);
    PutAt(Side::ZOMBIE, "far", 10, c.first + 180);  // beyond the close distance: ignored
    EXPECT_EQ(Targeting::IsCloseDistanceTwoObject(origin, 3, map), c.flanked);
}

INSTANTIATE_TEST_SUITE_P(Angles, FlankTest,
                         ::testing::Values(FlankCase{"SameSign170And10", 170, 10, true},
                                           FlankCase{"MixedSigns100AndMinus100", 100, -100, false},
                                           FlankCase{"MixedSigns120AndMinus10", 120, -10, true},
                                           FlankCase{"Close30And80", 30, 80, false},
                                           FlankCase{"BothLow", -170, -60, true}),
                         [](const ::testing::TestParamInfo<FlankCase>& i) {
                             // GoogleTest needs names that are unique in the suite and made of
                             // letters, digits and underscores, so the cases spell out a minus
                             // sign.
                             return std::string(i.param.name);
                         });

TEST_F(TargetSearchTest, OneNearTargetNeverFlanks) {
    PutAt(Side::ZOMBIE, "a", 2, 170);
    PutAt(Side::ZOMBIE, "b", 5, -10);
    // At 5, b is beyond the distance of 3 and leaves a single near target. With 6 both count, and
    // they stand 180 degrees apart.
    EXPECT_FALSE(Targeting::IsCloseDistanceTwoObject(origin, 3, map));
    EXPECT_TRUE(Targeting::IsCloseDistanceTwoObject(origin, 6, map));
}

// --- Angles and facings -----------------------------------------------------------------------

TEST(AngleTest, SignedAngleFromTheXAxis) {
    EXPECT_NEAR(Targeting::GetAngle({0, 0}, {1, 1}), 45, 1e-4);
    EXPECT_NEAR(Targeting::GetAngle({0, 0}, {0, -1}), -90, 1e-4);
    EXPECT_NEAR(Targeting::GetAngle({0, 0}, {-1, 0}), 180, 1e-4);
    // The angle runs from the first point to the second: (1, 1) minus (2, 2) is (-1, -1), which
    // points down and left.
    EXPECT_NEAR(Targeting::GetAngle({2, 2}, {1, 1}), -135, 1e-4);
    EXPECT_NEAR(Targeting::GetAngle({5, 1}, {9, 1}), 0, 1e-4);
    // Two equal points have no direction between them, and the answer is exactly 0.
    EXPECT_EQ(Targeting::GetAngle({3, 4}, {3, 4}), 0);

    // True adds 90 and false takes 90 away, and the result is brought back into range by a full
    // turn: 170 + 90 = 260 becomes -100, and -170 - 90 = -260 becomes 100.
    EXPECT_FLOAT_EQ(Targeting::GetPerpendicularAngle(170, true), -100);
    EXPECT_FLOAT_EQ(Targeting::GetPerpendicularAngle(-170, false), 100);
    EXPECT_FLOAT_EQ(Targeting::GetPerpendicularAngle(0, true), 90);
    EXPECT_FLOAT_EQ(Targeting::GetPerpendicularAngle(0, false), -90);
    // Neither end of the range is folded into the other: 90 + 90 stays 180 and -90 - 90 stays
    // -180, though both point the same way.
    EXPECT_FLOAT_EQ(Targeting::GetPerpendicularAngle(90, true), 180);
    EXPECT_FLOAT_EQ(Targeting::GetPerpendicularAngle(-90, false), -180);
}

// An angle with its two expected answers: direction is one of four facings, and side is just RIGHT
// or LEFT.
struct FacingCase {
    float angle;
    FaceDirection direction, side;
};
void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.angle << " degrees";
}

class FacingTest : public ::testing::TestWithParam<FacingCase> {};

TEST_P(FacingTest, BoundariesBelongToTheirSide) {
    EXPECT_EQ(Targeting::GetDirection(GetParam().angle), GetParam().direction);
    EXPECT_EQ(Targeting::GetDirectionSide(GetParam().angle), GetParam().side);
}

using FD = FaceDirection;
// The cases sit on or just past the borders. 45 is still RIGHT but -45 is already FORWARD, and
// both 135 and -135 are LEFT. For the side, 90 counts as LEFT while -90 still counts as RIGHT, and
// -90.01 is the first case below it to be LEFT.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, FacingTest,
    ::testing::Values(FacingCase{45, FD::RIGHT, FD::RIGHT}, FacingCase{45.01f, FD::BACK, FD::RIGHT},
                      FacingCase{-45, FD::FORWARD, FD::RIGHT}, FacingCase{90, FD::BACK, FD::LEFT},
                      FacingCase{-90, FD::FORWARD, FD::RIGHT},
                      FacingCase{-90.01f, FD::FORWARD, FD::LEFT},
                      FacingCase{135, FD::LEFT, FD::LEFT}, FacingCase{-135, FD::LEFT, FD::LEFT},
                      FacingCase{-134.9f, FD::FORWARD, FD::LEFT},
                      FacingCase{0, FD::RIGHT, FD::RIGHT}, FacingCase{180, FD::LEFT, FD::LEFT}),
    [](const ::testing::TestParamInfo<FacingCase>& i) {
        // A test name may hold neither a minus sign nor a dot, so both are replaced; to_string
        // writes six decimals, which turns -45 into m45_000000.
        std::string n = std::to_string(i.param.angle);
        for (char& ch : n)
            if (ch == '-')
                ch = 'm';
            else if (ch == '.')
                ch = '_';
        return n;
    });

}  // namespace
