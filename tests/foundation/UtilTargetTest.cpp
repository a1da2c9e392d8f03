/*
 * Checks the target searches, angle rules, random points and shuffles of Util against fixed inputs
 * and bounds. Search tests place targets through the fixture, which owns them in a pool and lists
 * raw pointers by side in a map; most results are then compared with the pointers handed back at
 * placement. Random tests seed the shared generator first, so their counts repeat from run to run.
 * Shuffle tests feed in scripted or seeded bytes where the exact result matters, and use wide
 * statistical bounds where the source takes no seed.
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
#include "foundation/Util.h"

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

// The map holds bare pointers into the pool, so clearing or erasing map entries frees no target
// and pointers kept by a test stay valid until the fixture goes.
class TargetSearchTest : public ::testing::Test {
protected:
    // Sides may be filled in any call order, but within one side the call order is the list order.
    // Reusing an ID on the same side points its entry at the new target, while the old one stays
    // in the pool.
    Target* Put(Side side, const std::string& id, Vector3 at) {
        pool.push_back(std::make_unique<Target>(Target{at}));
        map[side][id] = pool.back().get();
        return pool.back().get();
    }
    /// A target at `distance` from the origin, at `degrees` from the x axis.
    Target* PutAt(Side side, const std::string& id, float distance, float degrees) {
        // The sine and cosine take radians. Distance 2 at 180 degrees gives about (-2, 0, 0).
        float r = degrees * engine::Mathf::Deg2Rad;
        return Put(side, id, {distance * std::cos(r), distance * std::sin(r), 0});
    }
    // Held by unique_ptr so that a target keeps its address when the vector grows; storing targets
    // by value would leave the map with dangling pointers.
    std::vector<std::unique_ptr<Target>> pool;
    Targets map;
    const Vector3 origin{0, 0, 0};
};

TEST_F(TargetSearchTest, NearestCountsOnlyTargetsStrictlyUnderOneHundred) {
    Put(Side::ZOMBIE, "a", {99.9f, 0, 0});
    // Both targets are in range here, 99.9 and 60 away, so the later and nearer one must replace
    // the first candidate.
    Target* near = Put(Side::ZOMBIE, "b", {0, 60, 0});
    EXPECT_EQ(Util::GetClosestTransform(origin, map), near);

    map.clear();
    Put(Side::ZOMBIE, "edge", {100, 0, 0});
    EXPECT_EQ(Util::GetClosestTransform(origin, map), nullptr);
    // Depth counts too: 80 across and 80 deep is past 100.
    Put(Side::ZOMBIE, "deep", {80, 0, 80});
    // The distance is the square root of 12800, about 113. A search that left out z would measure
    // 80 and return this target.
    EXPECT_EQ(Util::GetClosestTransform(origin, map), nullptr);
    EXPECT_EQ(Util::GetClosestTransform(origin, Targets{}), nullptr);
}

// All three stand 30 away. Side 1 is visited before side 2, and "z" came into its list before "y",
// so a candidate may replace the best one only when it is strictly nearer. Sorting by ID would
// wrongly give "y".
TEST_F(TargetSearchTest, NearestTieGoesToTheFirstInMapOrder) {
    Target* first = Put(Side::PLAYER, "z", {0, 30, 0});
    Put(Side::ZOMBIE, "a", {30, 0, 0});
    Put(Side::PLAYER, "y", {-30, 0, 0});
    EXPECT_EQ(Util::GetClosestTransform(origin, map), first);
}

TEST_F(TargetSearchTest, CountSearchReturnsNearestFirstAndLeavesTheMapAlone) {
    Target* far = Put(Side::ZOMBIE, "far", {50, 0, 0});
    Put(Side::ZOMBIE, "out", {120, 0, 0});
    Target* near = Put(Side::OBSTACLE, "near", {0, 10, 0});
    // The count is an upper limit: three are asked for, but one target is at 120, so two come
    // back. The order is by distance, not by side.
    auto found = Util::GetClosestTransform(3, origin, map);
    EXPECT_EQ(found, (std::vector<Target*>{near, far}));
    // A search that takes each found target out of its lists to find the next one must do so on a
    // copy, since callers go on using the map.
    EXPECT_EQ(map[Side::ZOMBIE].size(), 2u);
    EXPECT_EQ(map[Side::OBSTACLE].size(), 1u);

    EXPECT_EQ(Util::GetClosestTransform(1, origin, map), std::vector<Target*>{near});
    EXPECT_TRUE(Util::GetClosestTransform(0, origin, map).empty());
    EXPECT_TRUE(Util::GetClosestTransform(-2, origin, map).empty());
    // The filling form empties what it is given.
    std::vector<Target*> out{far, far, far};
    Util::GetClosestTransform(5, origin, map, out);
    EXPECT_EQ(out, (std::vector<Target*>{near, far}));
}

TEST_F(TargetSearchTest, PriorityPicksTheLowestSideEvenWhenItsTargetsAreOutOfReach) {
    Put(Side::PLAYER, "p", {150, 0, 0});
    Target* zombie = Put(Side::ZOMBIE, "z", {10, 0, 0});
    // The side is chosen before any distance is measured. The player at 150 fixes the choice on
    // side 1, and the search does not fall back to the zombie at 10.
    EXPECT_EQ(Util::GetPriorityClosestTransform(origin, map), nullptr);

    map.erase(Side::PLAYER);
    EXPECT_EQ(Util::GetPriorityClosestTransform(origin, map), zombie);

    // A side with an empty list is not present.
    map[Side::PLAYER];
    EXPECT_EQ(Util::GetPriorityClosestTransform(origin, map), zombie);

    // The player at 50 wins over the zombie at 10 and the obstacle at 5, because distance is
    // compared only within the chosen side.
    Target* player = Put(Side::PLAYER, "p2", {50, 0, 0});
    Put(Side::OBSTACLE, "o", {5, 0, 0});
    EXPECT_EQ(Util::GetPriorityClosestTransform(origin, map), player);
    map.erase(Side::PLAYER);
    EXPECT_EQ(Util::GetPriorityClosestTransform(origin, map), zombie)
        << "zombies come before mechanics though the mechanic is nearer";
}

struct FlankCase {
    const char* name;
    float first, second;
    bool flanked;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as the struct.
void PrintTo(const FlankCase& c, std::ostream* os) {
    *os << "near targets at " << c.first << " and " << c.second << " degrees";
}

// Takes the bare parameter interface because TestWithParam would bring in a second Test base
// beside the one the fixture already has.
class FlankTest : public TargetSearchTest, public ::testing::WithParamInterface<FlankCase> {};

TEST_P(FlankTest, TwoNearTargetsMoreThanNinetyDegreesApartFlank) {
    const FlankCase& c = GetParam();
    PutAt(Side::ZOMBIE, "a", 2, c.first);
    PutAt(Side::ZOMBIE, "b", 2, c.second);
    // This one stands opposite the first target, so counting it would make even the 30 and 80 case
    // flank.
    PutAt(Side::ZOMBIE, "far", 10, c.first + 180);  // beyond the close distance: ignored
    EXPECT_EQ(Util::IsCloseDistanceTwoObject(origin, 3, map), c.flanked);
}

INSTANTIATE_TEST_SUITE_P(Angles, FlankTest,
                         ::testing::Values(FlankCase{"SameSign170And10", 170, 10, true},
                                           FlankCase{"MixedSigns100AndMinus100", 100, -100, false},
                                           FlankCase{"MixedSigns120AndMinus10", 120, -10, true},
                                           FlankCase{"Close30And80", 30, 80, false},
                                           FlankCase{"BothLow", -170, -60, true}),
                         [](const ::testing::TestParamInfo<FlankCase>& i) {
                             // GoogleTest accepts only letters, digits and underscores here, which
                             // is why the case names spell out a minus.
                             return std::string(i.param.name);
                         });

TEST_F(TargetSearchTest, OneNearTargetNeverFlanks) {
    PutAt(Side::ZOMBIE, "a", 2, 170);
    PutAt(Side::ZOMBIE, "b", 5, -10);
    EXPECT_FALSE(Util::IsCloseDistanceTwoObject(origin, 3, map));
    // With the limit at 6 the target at 5 counts as well, and 170 and -10 are 180 degrees apart.
    EXPECT_TRUE(Util::IsCloseDistanceTwoObject(origin, 6, map));
}

// --- Angles and facings -----------------------------------------------------------------------

TEST(AngleTest, SignedAngleFromTheXAxis) {
    // The angle is that of the step from the first point to the second: from (2, 2) to (1, 1) the
    // step is (-1, -1), which gives -135.
    EXPECT_NEAR(Util::GetAngle({0, 0}, {1, 1}), 45, 1e-4);
    EXPECT_NEAR(Util::GetAngle({0, 0}, {0, -1}), -90, 1e-4);
    EXPECT_NEAR(Util::GetAngle({0, 0}, {-1, 0}), 180, 1e-4);
    EXPECT_NEAR(Util::GetAngle({2, 2}, {1, 1}), -135, 1e-4);
    EXPECT_NEAR(Util::GetAngle({5, 1}, {9, 1}), 0, 1e-4);
    // Equal points have no direction; the result is exactly 0, so no tolerance is needed.
    EXPECT_EQ(Util::GetAngle({3, 4}, {3, 4}), 0);

    // True adds 90 and false subtracts 90, then the sum is brought back into -180 to 180: 170 + 90
    // = 260 becomes -100. The last two checks show that 180 and -180 themselves are left as they
    // are.
    EXPECT_FLOAT_EQ(Util::GetPerpendicularAngle(170, true), -100);
    EXPECT_FLOAT_EQ(Util::GetPerpendicularAngle(-170, false), 100);
    EXPECT_FLOAT_EQ(Util::GetPerpendicularAngle(0, true), 90);
    EXPECT_FLOAT_EQ(Util::GetPerpendicularAngle(0, false), -90);
    EXPECT_FLOAT_EQ(Util::GetPerpendicularAngle(90, true), 180);
    EXPECT_FLOAT_EQ(Util::GetPerpendicularAngle(-90, false), -180);
}

struct FacingCase {
    float angle;
    FaceDirection direction, side;
};
void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.angle << " degrees";
}

class FacingTest : public ::testing::TestWithParam<FacingCase> {};

TEST_P(FacingTest, BoundariesBelongToTheirSide) {
    EXPECT_EQ(Util::GetDirection(GetParam().angle), GetParam().direction);
    EXPECT_EQ(Util::GetDirectionSide(GetParam().angle), GetParam().side);
}

using FD = FaceDirection;
// The four-way facing is RIGHT above -45 up to and including 45, BACK from there to below 135,
// FORWARD above -135 up to and including -45, and LEFT for the rest. The two-way side is RIGHT
// from -90 up to but not including 90, so 90 is LEFT while -90 is RIGHT.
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
        // Makes a valid and distinct test name from the number: -45 prints as "-45.000000" and
        // becomes "m45_000000".
        std::string n = std::to_string(i.param.angle);
        for (char& ch : n)
            if (ch == '-')
                ch = 'm';
            else if (ch == '.')
                ch = '_';
        return n;
    });

// --- Random points ----------------------------------------------------------------------------

class RandomPointTest : public ::testing::Test {
protected:
    // Seeding before each test keeps its draws the same whichever tests ran earlier.
    void SetUp() override { Util::SetRandomSeed(20260301); }
    const Rect rect{-2, 1, 4, 3};  // x -2..2, y 1..4
};

TEST_F(RandomPointTest, PointsInsideStayInsideAndSpreadToTheEdges) {
    // The starting values lie beyond the opposite edges, so the first point replaces all four.
    float minX = 10, maxX = -10, minY = 10, maxY = -10;
    for (int i = 0; i < 5000; ++i) {
        Vector2 p = Util::GetRandomPosition(rect);
        ASSERT_TRUE(Util::IsPosition(rect, p)) << p.x << "," << p.y;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // About 12 of the 5000 points are expected in each 0.01 wide strip along x, so a range that
    // stops short of an edge fails.
    EXPECT_LT(minX, -1.99f);
    EXPECT_GT(maxX, 1.99f);
    EXPECT_LT(minY, 1.01f);
    EXPECT_GT(maxY, 3.99f);

    // A corner counts as inside, and the depth of 99 is ignored.
    EXPECT_TRUE(Util::IsPosition(rect, {-2, 4, 99}));
    EXPECT_FALSE(Util::IsPosition(rect, {2.001f, 2, 0}));
    EXPECT_FALSE(Util::IsPosition(rect, {0, 0.999f, 0}));
}

TEST_F(RandomPointTest, SidePointsLieOnTheirEdge) {
    for (int i = 0; i < 200; ++i) {
        Vector2 top = Util::GetSidePosition(rect, 0), left = Util::GetSidePosition(rect, 1);
        Vector2 right = Util::GetSidePosition(rect, 2), bottom = Util::GetSidePosition(rect, 3);
        EXPECT_EQ(top.y, 4);
        EXPECT_EQ(left.x, -2);
        EXPECT_EQ(right.x, 2);
        EXPECT_EQ(bottom.y, 1);
        for (Vector2 p : {top, left, right, bottom}) EXPECT_TRUE(Util::IsPosition(rect, p));
    }
    // An unknown side number gives the zero point, which lies below this rectangle and so cannot
    // pass for an edge point.
    EXPECT_EQ(Util::GetSidePosition(rect, 4), Vector2(0, 0));
    EXPECT_EQ(Util::GetSidePosition(rect, -1), Vector2(0, 0));
}

TEST_F(RandomPointTest, EnabledEdgesAreNotEquallyLikely) {
    // Top off: the start edge is 0, 1 or 2, and 0 falls through to left.
    int left = 0, right = 0, other = 0;
    const int runs = 6000;
    for (int i = 0; i < runs; ++i) {
        Vector2 p = Util::GetSidePosition(rect, false, true, true, true);
        if (p.x == -2)
            ++left;
        else if (p.x == 2)
            ++right;
        else
            ++other;
    }
    EXPECT_EQ(other, 0) << "bottom is never reached";
    // Start edges 0 and 1 both end at left, hence two thirds. The spread over 6000 runs is about
    // 0.006, so 0.03 leaves wide room.
    EXPECT_NEAR(left / double(runs), 2.0 / 3, 0.03);
    EXPECT_NEAR(right / double(runs), 1.0 / 3, 0.03);

    // No edge enabled: bottom. Only top: always top.
    EXPECT_EQ(Util::GetSidePosition(rect, false, false, false, false).y, 1);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Util::GetSidePosition(rect, true, false, false, false).y, 4);
}

TEST_F(RandomPointTest, IntegerRangeNeverTakesItsUpperBound) {
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        int v = Util::RandomRange(4, 7);
        ASSERT_GE(v, 4);
        ASSERT_LT(v, 7);
        // The assertions above end the test before a bad value could index outside the array.
        ++seen[v - 4];
    }
    for (int n : seen) EXPECT_GT(n, 800);
    // An empty range returns its lower bound instead of failing.
    EXPECT_EQ(Util::RandomRange(5, 5), 5);
    EXPECT_EQ(Util::RandomRange(0, 0), 0);
    for (int i = 0; i < 100; ++i) {
        float f = Util::RandomRange(0.1f, 0.3f);
        ASSERT_GE(f, 0.1f);
        // Unlike the integer form, the float form may return its upper bound.
        ASSERT_LE(f, 0.3f);
    }
    EXPECT_EQ(Util::RandomRange(2.5f, 2.5f), 2.5f);
}

// --- The shuffle ------------------------------------------------------------------------------

/// Hands out the bytes it was given, then fails.
struct ScriptedBytes {
    std::vector<uint8_t> bytes;
    // Read after the shuffle, so Util::Shuffle must take the source by reference; a copy would
    // leave this at 0.
    size_t used = 0;
    bool operator()(uint8_t& b) {
        if (used == bytes.size()) return false;
        b = bytes[used++];
        return true;
    }
};

TEST(ShuffleTest, ShortListsDrawNoByte) {
    ScriptedBytes none;
    std::vector<int> empty, one{7};
    // The source is empty and fails on its first call, so success proves that none was made.
    EXPECT_TRUE(Util::Shuffle(empty, none));
    EXPECT_TRUE(Util::Shuffle(one, none));
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(none.used, 0u);
    Util::Shuffle(empty);
    Util::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ShuffleTest, BytesAboveTheLastWholeMultipleAreDrawnAgain) {
    std::vector<int> list{0, 1, 2, 3};
    // n 4: 253 is past 252 and drawn again, 1 swaps 1 with 3; n 3: 5 swaps 2 with itself;
    // n 2: 254 is past 254 - 1 and drawn again, 3 swaps 1 with itself.
    ScriptedBytes bytes{{253, 1, 5, 254, 3}};
    // The remainder picks the place to swap with the last open one: 1 % 4 = 1, 5 % 3 = 2, 3 % 2 =
    // 1. Redrawing keeps the places equally likely: with n 3, accepting 255 would give place 0 86
    // of the 256 bytes and the others 85.
    EXPECT_TRUE(Util::Shuffle(list, bytes));
    EXPECT_EQ(list, (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(bytes.used, 5u);

    // A source that runs dry says so.
    std::vector<int> again{0, 1, 2};
    // For n 3 both bytes are rejected, so the third draw finds nothing and the shuffle reports
    // failure.
    ScriptedBytes dry{{255, 255}};
    EXPECT_FALSE(Util::Shuffle(again, dry));
}

/// Chi-square of how often each order of {0, 1, 2, 3} comes out of `runs` shuffles.
template <class Shuffle>
double OrderChiSquare(int runs, Shuffle shuffle) {
    std::map<std::vector<int>, int> counts;
    for (int i = 0; i < runs; ++i) {
        std::vector<int> list{0, 1, 2, 3};
        shuffle(list);
        ++counts[list];
    }
    EXPECT_EQ(counts.size(), 24u) << "every order comes out";
    double expected = runs / 24.0, chi = 0;
    for (const auto& [order, n] : counts) chi += (n - expected) * (n - expected) / expected;
    // An order that never came out has no map entry, yet its term is (0 - expected)² / expected,
    // which is just expected.
    chi += (24 - static_cast<double>(counts.size())) * expected;
    return chi;
}

TEST(ShuffleTest, EveryOrderIsEquallyLikely) {
    // A fixed byte stream: the same figure on every run (23 degrees of freedom; 49.7 is the
    // 0.1 % bound).
    std::mt19937 seeded(7);
    // The standard fixes the output of mt19937 for a given seed, so the bound cannot fail by
    // chance.
    auto fixed = [&](uint8_t& b) {
        b = static_cast<uint8_t>(seeded() & 0xff);
        return true;
    };
    EXPECT_LT(OrderChiSquare(10000, [&](std::vector<int>& l) { Util::Shuffle(l, fixed); }), 49.7);
    // The cryptographic source takes no seed; 75 is exceeded by chance once in five million.
    EXPECT_LT(OrderChiSquare(10000, [](std::vector<int>& l) { Util::Shuffle(l); }), 75);
}

TEST(ShuffleTest, ListsLongerThanOneByteReachStillMix) {
    std::vector<int> list(300);
    std::iota(list.begin(), list.end(), 0);
    Util::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // The sorted copy must be 0 to 299 again, which shows that no element was lost or doubled.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(sorted[i], i);
    EXPECT_NE(list, sorted);
    // The last place takes any element, early ones included.
    int early = 0;
    for (int run = 0; run < 200; ++run) {
        // Restarting from sorted order makes each run independent of the last shuffle.
        std::iota(list.begin(), list.end(), 0);
        Util::Shuffle(list);
        if (list.back() < 150) ++early;
    }
    // Half of the elements are below 150, so about 100 of 200 runs are expected, with a spread of
    // about 7.
    EXPECT_GT(early, 60);
    EXPECT_LT(early, 140);
}

}  // namespace
