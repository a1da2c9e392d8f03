/*
 * Turns the drop rows of an explore point into check-point contents, reward items and auto-explore
 * loot, with each random draw scripted. A weighted pick draws over the summed rates of the kinds
 * it accepts, while a percent pick draws over 100 and walks all rows, so a refused kind leaves a
 * gap. Draws supplies the values and records the range asked for, which tells the two picks apart.
 * Row and PointOf build the tables, and the auto-explore tests at the end combine both picks.
 */
#include <gtest/gtest.h>

#include <deque>

#include "modes/ExplorePointItem.h"

using namespace vosk;

namespace {

using Type = ExploreCheckPoint::Type;
using RT = RewardItem::Type;
using Point = ExplorePointItem::ExplorePointData;

// The leading 1 equals the exploreId that PointOf sets, so the rows and their point carry the same
// number.
ExplorePointItem::DropItem Row(Type type, std::string itemId, int amount, int rate) {
    return {1, type, std::move(itemId), amount, rate};
}

// Hands out the given draws in order and keeps the range each was drawn from.
struct Draws {
    explicit Draws(std::deque<int> v = {}) : values(std::move(v)) {}
    std::deque<int> values;
    std::vector<int> ranges;
    // The returned function keeps a pointer to this object, so the Draws must stay alive and in
    // place while a pick uses it. The range is stored before the check for values, so even an
    // unexpected draw shows up in ranges.
    Point::RandomInt Source() {
        return [this](int n) {
            ranges.push_back(n);
            EXPECT_FALSE(values.empty()) << "more draws than expected";
            // The expectation above does not stop the function, and front on an empty deque is
            // undefined, so an exhausted script answers 0.
            if (values.empty()) return 0;
            int v = values.front();
            values.pop_front();
            return v;
        };
    }
};

// The pick counts keep their defaults here; tests of auto explore set minDrop and firstMinDrop
// themselves.
Point PointOf(std::vector<ExplorePointItem::DropItem> rows) {
    Point p;
    p.exploreId = 1;
    p.dropItems = std::move(rows);
    return p;
}

TEST(ExplorePointRolls, WeightedPickSplitsTheDrawByRunningRateAmongItsKinds) {
    // A trap between the coin and the item: not a candidate of the default kinds.
    Point p = PointOf({Row(Type::COIN, "", 40, 30), Row(Type::TRAP, "201", 3, 50),
                       Row(Type::CHARACTER_ITEM, "2_3", 1, 70)});
    struct Case {
        int r;
        Type type;
        std::string itemId;
        int amount;
    };
    // Coin 30 and item 70 make a range of 100: 0 to 29 is the coin, 30 to 99 the item. Draws 29
    // and 30 sit on either side of the border. If the trap's 50 were counted, the range would be
    // 150 and 30 would fall on the trap.
    for (const Case& c :
         {Case{0, Type::COIN, "", 40}, Case{29, Type::COIN, "", 40},
          Case{30, Type::CHARACTER_ITEM, "2_3", 1}, Case{99, Type::CHARACTER_ITEM, "2_3", 1}}) {
        SCOPED_TRACE(c.r);
        Draws d({c.r});
        ExploreCheckPoint::Data got = p.GetDropItemData(d.Source());
        EXPECT_EQ(d.ranges, std::vector<int>{100}) << "drawn over the candidates' rates only";
        EXPECT_EQ(got.type, c.type);
        EXPECT_EQ(got.targetItemId, c.itemId);
        EXPECT_EQ(got.amount, c.amount);
        EXPECT_EQ(got.getDuration, 5);
        EXPECT_EQ(got.id, 0);
    }
    // The trap alone as the kind: its weight is the whole range.
    Draws d({49});
    EXPECT_EQ(p.GetDropItemData({Type::TRAP}, d.Source()).type, Type::TRAP);
    EXPECT_EQ(d.ranges, std::vector<int>{50});
}

TEST(ExplorePointRolls, WeightedPickWithoutCandidatesIsEmpty) {
    // Neither a trap nor a resource is among the default kinds, so the total weight is 0. The pick
    // then returns an empty content with the usual duration of 5 and takes no random number.
    Point p = PointOf({Row(Type::TRAP, "201", 3, 50), Row(Type::RESOURCE, "2", 75, 15)});
    Draws d;
    ExploreCheckPoint::Data got = p.GetDropItemData(d.Source());
    EXPECT_EQ(got.type, Type::NONE);
    EXPECT_EQ(got.getDuration, 5);
    EXPECT_TRUE(d.ranges.empty()) << "nothing to draw over";
}

TEST(ExplorePointRolls, PercentPickWalksEveryRowAndLeavesTheRestEmpty) {
    Point p = PointOf({Row(Type::TRAP, "203", 3, 20), Row(Type::COIN, "", 50, 50)});
    struct Case {
        int r;
        Type all;        // no kinds given
        Type coinsOnly;  // restricted to COIN
    };
    // The trap covers 0 to 19, the coin 20 to 69, and 70 to 99 is past both rates. Restricting the
    // kinds does not move these borders: a draw of 0 still lands on the trap and is refused, so
    // coins keep their 50 percent.
    for (const Case& c : {Case{0, Type::TRAP, Type::NONE}, Case{19, Type::TRAP, Type::NONE},
                          Case{20, Type::COIN, Type::COIN}, Case{69, Type::COIN, Type::COIN},
                          Case{70, Type::NONE, Type::NONE}, Case{99, Type::NONE, Type::NONE}}) {
        SCOPED_TRACE(c.r);
        // Each of the two picks below uses up one value, so the same draw is listed twice.
        Draws d({c.r, c.r});
        EXPECT_EQ(p.GetDropItemRandomData(d.Source()).type, c.all);
        EXPECT_EQ(p.GetDropItemRandomData({Type::COIN}, d.Source()).type, c.coinsOnly);
        EXPECT_EQ(d.ranges, (std::vector<int>{100, 100}));
    }
}

TEST(ExplorePointRolls, RewardsOfContentsAndRows) {
    struct Case {
        Type type;
        const char* itemId;
        int amount;
        RT reward;
        int id, level, rewardAmount;
    };
    // The text holds the id, and for a character item also the level: "3_2" is id 3 at level 2. A
    // character item counts as 1 even where the row says 5, while coins and resources keep their
    // amount. A trap gives an all-zero reward of type NONE.
    for (const Case& c : {Case{Type::CHARACTER, "106", 1, RT::CHARACTER, 106, 0, 1},
                          Case{Type::CHARACTER_ITEM, "3_2", 5, RT::CHARACTER_ITEM, 3, 2, 1},
                          Case{Type::COIN, "", 45, RT::COIN, 0, 0, 45},
                          Case{Type::RESOURCE, "2", 75, RT::RESOURCE, 2, 0, 75},
                          Case{Type::TRAP, "201", 3, RT::NONE, 0, 0, 0},
                          Case{Type::NONE, "", 0, RT::NONE, 0, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ExplorePointItem::DropItem row = Row(c.type, c.itemId, c.amount, 10);
        ExploreCheckPoint::Data content{0, c.type, 0, c.itemId, c.amount, 5};
        // A table row and a rolled content must lead to the same reward, so both overloads face
        // the same expectations.
        for (const RewardItem::Data& r :
             {Point::GetRewardItemData(row), Point::GetRewardItemData(content)}) {
            EXPECT_EQ(r.type, c.reward);
            EXPECT_EQ(r.id, c.id);
            EXPECT_EQ(r.level, c.level);
            EXPECT_EQ(r.amount, c.rewardAmount);
        }
    }
}

TEST(ExplorePointRolls, SurvivorCheckPointTakesThePointsSurvivorAndLonger) {
    Point p;
    p.characterId = 107;
    ExploreCheckPoint::Data got = p.GetCharacterData();
    EXPECT_EQ(got.type, Type::CHARACTER);
    EXPECT_EQ(got.targetCharacterId, 107);
    EXPECT_EQ(got.getDuration, 8);
}

TEST(ExplorePointRolls, PossibleLootListsEachKindOnceAndSkipsRatelessRows) {
    Point p = PointOf({Row(Type::CHARACTER_ITEM, "1_1", 1, 10), Row(Type::COIN, "", 20, 0),
                       Row(Type::CHARACTER_ITEM, "1_2", 1, 10), Row(Type::TRAP, "201", 3, 10),
                       Row(Type::RESOURCE, "3", 40, 10), Row(Type::COIN, "", 60, 10),
                       Row(Type::RESOURCE, "3", 90, 10), Row(Type::CHARACTER_ITEM, "2_1", 1, 10)});
    auto list = p.GetRewardAvailableItems({Type::CHARACTER_ITEM, Type::COIN, Type::RESOURCE});
    struct Want {
        RT type;
        int id, level, amount;
    };
    // Two rows are the same loot when type and id agree, and the first one with a rate is kept. So
    // "1_2" is dropped after "1_1", and resource 3 shows 40, not 90. The coin row of 20 has rate
    // 0, which leaves the later row of 60 to stand for coins.
    std::vector<Want> want{{RT::CHARACTER_ITEM, 1, 1, 1},
                           {RT::RESOURCE, 3, 0, 40},
                           {RT::COIN, 0, 0, 60},
                           {RT::CHARACTER_ITEM, 2, 1, 1}};
    ASSERT_EQ(list.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list[i].type, want[i].type);
        EXPECT_EQ(list[i].id, want[i].id);
        EXPECT_EQ(list[i].level, want[i].level);
        EXPECT_EQ(list[i].amount, want[i].amount);
    }
    EXPECT_TRUE(p.GetRewardAvailableItems({Type::CHARACTER}).empty());
}

TEST(ExplorePointRolls, AutoExploreMakesWeightedThenPercentPicks) {
    // Weights: coin 30, item 70, resource 20 (weighted totals 120 with the item, 50 without);
    // percent walk: coin 0-29, item 30-99 (refused), nothing past.
    Point p = PointOf({Row(Type::COIN, "", 25, 30), Row(Type::CHARACTER_ITEM, "1_4", 1, 70),
                       Row(Type::RESOURCE, "2", 60, 20)});
    struct Want {
        RT type;
        int id;
    };
    struct Case {
        const char* what;
        // firstMinDrop is the number of picks in total and minDrop how many of them are weighted;
        // the rest are percent picks.
        int minDrop, firstMinDrop;
        std::deque<int> draws;
        std::vector<int> ranges;
        std::vector<Want> loot;
    };
    // In the first case 40 of 120 falls on the item (30 to 99). Without items the range is 50, and
    // 35 is the resource (30 to 49). Then 10 of 100 is a coin, and 50 hits the refused item and
    // adds nothing, so four picks give three rewards.
    const std::vector<Case> cases{
        {"item first: the second weighted pick goes without items",
         2,
         4,
         {40, 35, 10, 50},
         {120, 50, 100, 100},
         {{RT::CHARACTER_ITEM, 1}, {RT::RESOURCE, 2}, {RT::COIN, 0}}},
        {"coin first keeps items in the second pick",
         2,
         4,
         {0, 110, 95, 29},
         {120, 120, 100, 100},
         {{RT::COIN, 0}, {RT::RESOURCE, 2}, {RT::COIN, 0}}},
        {"more weighted picks than picks: all weighted",
         5,
         4,
         {100, 30, 49, 0},
         {120, 120, 50, 50},
         {{RT::RESOURCE, 2}, {RT::CHARACTER_ITEM, 1}, {RT::RESOURCE, 2}, {RT::COIN, 0}}},
        {"no picks", 2, 0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes a copy, so the shared rows and counts stay as they were for the next
        // one.
        Point q = p;
        q.minDrop = c.minDrop;
        q.firstMinDrop = c.firstMinDrop;
        Draws d(c.draws);
        auto loot = q.GetAutoReward(d.Source());
        EXPECT_EQ(d.ranges, c.ranges);
        ASSERT_EQ(loot.size(), c.loot.size());
        for (size_t i = 0; i < loot.size(); ++i) {
            EXPECT_EQ(loot[i].type, c.loot[i].type) << i;
            EXPECT_EQ(loot[i].id, c.loot[i].id) << i;
        }
    }
}

TEST(ExplorePointRolls, AutoExploreOfAPointWithoutLootKeepsEmptyWeightedPicksOnly) {
    // Only a trap: weighted picks find nothing and still append; percent picks append nothing.
    Point p = PointOf({Row(Type::TRAP, "201", 3, 60)});
    p.minDrop = 1;
    p.firstMinDrop = 3;
    Draws d({0, 70});  // the trap (refused), then past the rates
    auto loot = p.GetAutoReward(d.Source());
    // Three picks make just two draws, because the weighted one has no candidates. Its empty
    // result is the single entry of the loot.
    EXPECT_EQ(d.ranges, (std::vector<int>{100, 100}));
    ASSERT_EQ(loot.size(), 1u);
    EXPECT_EQ(loot[0].type, RT::NONE);
    EXPECT_EQ(loot[0].amount, 0);
}

}  // namespace
