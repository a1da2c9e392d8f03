/*
 * Checks the random point, range and shuffle functions of RandomPick. The point and range tests
 * draw from the seeded generator, then compare the extremes or shares of many draws with fixed
 * bounds. The shuffle tests mostly pass a byte source of their own: scripted bytes show exactly
 * which ones are rejected and which swap they cause, and a seeded stream gives a repeatable
 * chi-square figure. Calls without a source use one that takes no seed, so their bounds must leave
 * room for chance.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "foundation/RandomPick.h"

using namespace vosk;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// --- Random points ----------------------------------------------------------------------------

class RandomPointTest : public ::testing::Test {
protected:
    // Seeding before each test keeps its draws independent of which tests ran earlier in the
    // process.
    void SetUp() override { RandomPick::SetRandomSeed(20260301); }
    const Rect rect{-2, 1, 4, 3};  // x -2..2, y 1..4
};

TEST_F(RandomPointTest, PointsInsideStayInsideAndSpreadToTheEdges) {
    // The start values lie beyond the opposite edges, so the first point replaces all four.
    float minX = 10, maxX = -10, minY = 10, maxY = -10;
    for (int i = 0; i < 5000; ++i) {
        Vector2 p = RandomPick::GetRandomPosition(rect);
        ASSERT_TRUE(RandomPick::IsPosition(rect, p)) << p.x << "," << p.y;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // If the points spread evenly, about 5000 * 0.01 / 4 = 12 of them fall within 0.01 of each
    // vertical edge and about 16 of each horizontal one, so a miss would mean that the range is
    // cut short.
    EXPECT_LT(minX, -1.99f);
    EXPECT_GT(maxX, 1.99f);
    EXPECT_LT(minY, 1.01f);
    EXPECT_GT(maxY, 3.99f);

    // The corner counts as inside, so the bounds are inclusive, and z plays no part: 99 changes
    // nothing.
    EXPECT_TRUE(RandomPick::IsPosition(rect, {-2, 4, 99}));
    EXPECT_FALSE(RandomPick::IsPosition(rect, {2.001f, 2, 0}));
    EXPECT_FALSE(RandomPick::IsPosition(rect, {0, 0.999f, 0}));
}

TEST_F(RandomPointTest, SidePointsLieOnTheirEdge) {
    for (int i = 0; i < 200; ++i) {
        Vector2 top = RandomPick::GetSidePosition(rect, 0),
                left = RandomPick::GetSidePosition(rect, 1);
        Vector2 right = RandomPick::GetSidePosition(rect, 2),
                bottom = RandomPick::GetSidePosition(rect, 3);
        // Exact comparison is meant here: the coordinate across the edge must be the edge itself,
        // and only the other one is random.
        EXPECT_EQ(top.y, 4);
        EXPECT_EQ(left.x, -2);
        EXPECT_EQ(right.x, 2);
        EXPECT_EQ(bottom.y, 1);
        for (Vector2 p : {top, left, right, bottom}) EXPECT_TRUE(RandomPick::IsPosition(rect, p));
    }
    // An index outside 0 to 3 gives the origin, which is not a point of this rect, as its y starts
    // at 1.
    EXPECT_EQ(RandomPick::GetSidePosition(rect, 4), Vector2(0, 0));
    EXPECT_EQ(RandomPick::GetSidePosition(rect, -1), Vector2(0, 0));
}

TEST_F(RandomPointTest, EnabledEdgesAreNotEquallyLikely) {
    // Top off: the start edge is 0, 1 or 2, and 0 falls through to left.
    int left = 0, right = 0, other = 0;
    const int runs = 6000;
    for (int i = 0; i < runs; ++i) {
        Vector2 p = RandomPick::GetSidePosition(rect, false, true, true, true);
        if (p.x == -2)
            ++left;
        else if (p.x == 2)
            ++right;
        else
            ++other;
    }
    EXPECT_EQ(other, 0) << "bottom is never reached";
    // Left collects two of the three start values, its own and the one of the disabled top. With
    // 6000 runs one standard deviation is about 0.006, so 0.03 allows for roughly five.
    EXPECT_NEAR(left / double(runs), 2.0 / 3, 0.03);
    EXPECT_NEAR(right / double(runs), 1.0 / 3, 0.03);

    // No edge enabled: bottom. Only top: always top.
    EXPECT_EQ(RandomPick::GetSidePosition(rect, false, false, false, false).y, 1);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(RandomPick::GetSidePosition(rect, true, false, false, false).y, 4);
}

TEST_F(RandomPointTest, IntegerRangeNeverTakesItsUpperBound) {
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        int v = RandomPick::RandomRange(4, 7);
        ASSERT_GE(v, 4);
        ASSERT_LT(v, 7);
        ++seen[v - 4];
    }
    // Each value is expected 1000 times with a standard deviation near 26, so 800 is only missed
    // by a skewed draw.
    for (int n : seen) EXPECT_GT(n, 800);
    // An empty range returns its lower bound.
    EXPECT_EQ(RandomPick::RandomRange(5, 5), 5);
    EXPECT_EQ(RandomPick::RandomRange(0, 0), 0);
    for (int i = 0; i < 100; ++i) {
        float f = RandomPick::RandomRange(0.1f, 0.3f);
        // Unlike the integer overload, the float one may return its upper bound.
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.3f);
    }
    EXPECT_EQ(RandomPick::RandomRange(2.5f, 2.5f), 2.5f);
}

// --- The shuffle ------------------------------------------------------------------------------

/// Hands out the bytes it was given, then fails.
struct ScriptedBytes {
    std::vector<uint8_t> bytes;
    size_t used = 0;
    bool operator()(uint8_t& b) {
        // On failure the caller's byte is left as it was, and only the result tells that nothing
        // was drawn.
        if (used == bytes.size()) return false;
        b = bytes[used++];
        return true;
    }
};

TEST(ShuffleTest, ShortListsDrawNoByte) {
    ScriptedBytes none;
    std::vector<int> empty, one{7};
    // The source is already dry, so true also shows that it was not asked: a list of 0 or 1
    // elements has nothing to swap.
    EXPECT_TRUE(RandomPick::Shuffle(empty, none));
    EXPECT_TRUE(RandomPick::Shuffle(one, none));
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(none.used, 0u);
    RandomPick::Shuffle(empty);
    RandomPick::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(ShuffleTest, BytesAboveTheLastWholeMultipleAreDrawnAgain) {
    std::vector<int> list{0, 1, 2, 3};
    // n 4: 253 is past 252 and drawn again, 1 swaps 1 with 3; n 3: 5 swaps 2 with itself;
    // n 2: 254 is past 254 - 1 and drawn again, 3 swaps 1 with itself.
    ScriptedBytes bytes{{253, 1, 5, 254, 3}};
    EXPECT_TRUE(RandomPick::Shuffle(list, bytes));
    EXPECT_EQ(list, (std::vector<int>{0, 3, 2, 1}));
    EXPECT_EQ(bytes.used, 5u);

    // A source that runs dry says so.
    std::vector<int> again{0, 1, 2};
    // For n 3 the last whole multiple is 255, so both bytes are rejected and the third request
    // fails.
    ScriptedBytes dry{{255, 255}};
    EXPECT_FALSE(RandomPick::Shuffle(again, dry));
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
    // An order that never came out has no entry in the map, so the loop skips it. Its term would
    // be (0 - expected)^2 / expected, which is just expected, and is added here for each one.
    chi += (24 - static_cast<double>(counts.size())) * expected;
    return chi;
}

TEST(ShuffleTest, EveryOrderIsEquallyLikely) {
    // A fixed byte stream: the same figure on every run (23 degrees of freedom; 49.7 is the
    // 0.1 % bound).
    std::mt19937 seeded(7);
    auto fixed = [&](uint8_t& b) {
        b = static_cast<uint8_t>(seeded() & 0xff);
        return true;
    };
    EXPECT_LT(OrderChiSquare(10000, [&](std::vector<int>& l) { RandomPick::Shuffle(l, fixed); }),
              49.7);
    // The cryptographic source takes no seed; 75 is exceeded by chance once in five million.
    EXPECT_LT(OrderChiSquare(10000, [](std::vector<int>& l) { RandomPick::Shuffle(l); }), 75);
}

TEST(ShuffleTest, ListsLongerThanOneByteReachStillMix) {
    // One byte tells 256 values apart, too few to choose among 300 places.
    std::vector<int> list(300);
    std::iota(list.begin(), list.end(), 0);
    RandomPick::Shuffle(list);
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    // Sorting gives back 0 to 299 exactly when the shuffle neither lost nor doubled an element.
    for (int i = 0; i < 300; ++i) ASSERT_EQ(sorted[i], i);
    EXPECT_NE(list, sorted);
    // The last place takes any element, early ones included.
    int early = 0;
    for (int run = 0; run < 200; ++run) {
        std::iota(list.begin(), list.end(), 0);
        RandomPick::Shuffle(list);
        // Half of the elements are below 150, so about 100 of 200 runs should end on one. The
        // standard deviation is about 7, which puts both bounds more than five deviations away.
        if (list.back() < 150) ++early;
    }
    EXPECT_GT(early, 60);
    EXPECT_LT(early, 140);
}

}  // namespace
