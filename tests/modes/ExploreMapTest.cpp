#include <gtest/gtest.h>

#include <deque>

#include "modes/ExploreCost.h"
#include "modes/ExploreMap.h"

using namespace vosk;

namespace {

using Type = ExploreCheckPoint::Type;
using Point = ExplorePointItem::ExplorePointData;

// Coins are weighted picks (the only weighted kind here); the percent picks draw 99 and so
// fall past the rates: empty. Six anchors; every byte of the shuffle is 0.
Point SixAnchorPoint() {
    Point p;
    p.exploreId = 4;
    p.firstMinDrop = 2;
    p.minDrop = 4;
    p.dropItems = {{4, Type::COIN, "", 30, 40}, {4, Type::TRAP, "201", 2, 10}};
    return p;
}

struct Counted {
    int coins = 0, empty = 0, survivors = 0;
};

Counted Count(const std::vector<ExploreCheckPoint::Data>& list) {
    Counted c;
    for (const auto& d : list) {
        c.coins += d.type == Type::COIN;
        c.empty += d.type == Type::NONE;
        c.survivors += d.type == Type::CHARACTER;
    }
    return c;
}

TEST(ExploreMapRoll, WeightedThenPercentPicksShuffledWithTheSurvivorLast) {
    struct Case {
        const char* what;
        bool threeStars;
        int characterId;
        bool owns;
        int coins, empty, survivors;
    };
    for (const Case& c :
         {Case{"first run: two weighted picks", false, 0, false, 2, 4, 0},
          Case{"three stars: minDrop weighted picks", true, 0, false, 4, 2, 0},
          // The shuffle moved a coin to the end; the survivor replaces it.
          Case{"an unowned survivor takes the sixth anchor", false, 107, false, 1, 4, 1},
          Case{"an owned survivor is not placed", false, 107, true, 2, 4, 0}}) {
        SCOPED_TRACE(c.what);
        Point p = SixAnchorPoint();
        p.characterId = c.characterId;
        auto random = [](int n) { return n == 100 ? 99 : 0; };
        int byteCount = 0;
        auto bytes = [&](uint8_t& b) {
            ++byteCount;
            b = 0;
            return true;
        };
        auto list = ExploreMap::RollCheckPoints(p, 6, false, c.threeStars, c.owns, random, bytes);
        ASSERT_EQ(list.size(), 6u);
        Counted n = Count(list);
        EXPECT_EQ(n.coins, c.coins);
        EXPECT_EQ(n.empty, c.empty);
        EXPECT_EQ(n.survivors, c.survivors);
        EXPECT_EQ(byteCount, 5) << "the list was shuffled";
        // Zero bytes carry the first coin to the end: [C, E, E, E, E, C] on a first run.
        EXPECT_EQ(list.front().type, Type::COIN);
        if (c.survivors) {
            EXPECT_EQ(list.back().type, Type::CHARACTER);
            EXPECT_EQ(list.back().targetCharacterId, 107);
            EXPECT_EQ(list.back().getDuration, 8);
        }
    }
}

TEST(ExploreMapRoll, TheTutorialHasItsFixedFourAtOnce) {
    Point p = SixAnchorPoint();
    auto list = ExploreMap::RollCheckPoints(p, 4, true, false, false);
    ASSERT_EQ(list.size(), 4u);
    const char* items[] = {"1_1", "2_1", "3_1"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].type, Type::CHARACTER_ITEM);
        EXPECT_EQ(list[i].targetItemId, items[i]);
        EXPECT_EQ(list[i].getDuration, 0);
    }
    EXPECT_EQ(list[3].type, Type::CHARACTER);
    EXPECT_EQ(list[3].targetCharacterId, 105);
    EXPECT_EQ(list[3].getDuration, 0);
    // Extra anchors of a tutorial map stay empty; fewer anchors take the first contents.
    auto more = ExploreMap::RollCheckPoints(p, 5, true, false, false);
    EXPECT_EQ(more[4].type, Type::NONE);
    EXPECT_EQ(ExploreMap::RollCheckPoints(p, 2, true, false, false).size(), 2u);
}

TEST(ExploreFoodCost, TheFarmLowersTheFoodInSinglePrecisionRoundedHalfToEven) {
    struct Case {
        float food;
        int farmLevel, productAmount;  // level 0: no farm
        int cost;
    };
    for (const Case& c : {Case{2.0f, 3, 10, 18},  // 2 x 0.9025 x 10 = 18.05
                          Case{10.0f, 1, 4, 40},  // level 1: no discount
                          Case{2.5f, 1, 1, 2},    // a half goes to the even 2
                          Case{3.5f, 1, 1, 4},    // and to the even 4
                          Case{10.0f, 0, 0, 10},  // no farm: the row's base food
                          Case{16.5f, 0, 0, 16}}) {
        SCOPED_TRACE(c.food);
        Building::LevelData row;
        row.level = c.farmLevel;
        row.productAmount = c.productAmount;
        EXPECT_EQ(ExploreCost::NeedFood(c.food, c.farmLevel ? &row : nullptr), c.cost);
    }
}

}  // namespace
