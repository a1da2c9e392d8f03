// The arena's rows and the game manager's arena bookkeeping: bot records, reward rows, the point
// reward cycle, the weekly rank reward, the fight stamp; and the lobby's fight gate.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/GameManager.h"
#include "game/RosterFixture.h"
#include "modes/ArenaFightGate.h"
#include "modes/ArenaModelData.h"
#include "modes/ArenaPointRewardData.h"
#include "modes/ArenaRankRewardData.h"
#include "modes/PlayerArenaData.h"

namespace vosk::test {
namespace {

// Adds to RosterTest a count of reward popups. The popup list keeps growing for the length of a
// test, so expectations on RewardPopups are running totals, not differences.
class ArenaRulesTest : public RosterTest {
protected:
    int RewardPopups() const {
        return static_cast<int>(std::count(popups->opened.begin(), popups->opened.end(), "reward"));
    }
};

TEST_F(ArenaRulesTest, ABotTakesCellsOneToFiveAlwaysAndSixOrSevenOnlyWithAKind) {
    FeedRoster();
    ArenaModelData bot;
    bot.rank = 12;
    bot.level = 7;
    bot.name = "Rat King";
    bot.characterPosition1 = "0_0", bot.characterId1 = 101, bot.characterLevel1 = 3;
    bot.characterPosition2 = "1_1", bot.characterId2 = 0;  // kept: cells 1 to 5 are always there
    bot.characterPosition3 = "2_2", bot.characterId3 = 103;
    bot.characterPosition4 = "3_3", bot.characterId4 = 104;
    bot.characterPosition5 = "4_0", bot.characterId5 = 105;
    // Kind 0 drops cell 6, while the same 0 in cell 2 keeps its entry. Five fixed cells plus cell
    // 7 give the six entries expected below.
    bot.characterPosition6 = "4_1", bot.characterId6 = 0;
    bot.characterPosition7 = "4_2", bot.characterId7 = 102, bot.characterLevel7 = 2;
    PlayerArenaData r(bot);
    EXPECT_EQ(r.id, "bot_12");
    EXPECT_EQ(r.rank, 12);
    EXPECT_EQ(r.level, 7);
    EXPECT_EQ(r.nickName, "Rat King");
    ASSERT_EQ(r.characterDatas.size(), 6u);
    EXPECT_EQ(r.characterDatas.count("4_1"), 0u);
    EXPECT_EQ(r.characterDatas.at("1_1").id, 0);
    const auto& seventh = r.characterDatas.at("4_2");
    EXPECT_EQ(seventh.id, 102);
    EXPECT_EQ(seventh.level, 2);
    // The expected attack comes from the roster for the same cell, kind and level, so a change in
    // the stat tables does not break this check.
    EXPECT_EQ(seventh.statData.atk, roster->GetCharacterArenaData("4_2", 102, 2).statData.atk);
    EXPECT_GT(r.characterDatas.at("0_0").statData.hp, 0);
}

TEST_F(ArenaRulesTest, RankRewardRowsNameTheirKindOrNoneAndMissingNumbersAreZero) {
    ArenaRankRewardData band;
    // The four lists are read by index, and rewardType alone sets the number of rows. Row 3 has no
    // id or amount at its index, so both read as 0 while its level is 2.
    band.rewardType = {"COIN", "PACKAGE_RESOURCE", "RESOURCE", "BOX"};
    band.rewardId = {0, 4, 8};
    band.rewardAmount = {500};
    band.rewardLevel = {0, 0, 0, 2};
    auto rows = band.GetRewardData();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].type, RewardItem::Type::COIN);
    EXPECT_EQ(rows[0].amount, 500);
    // A type name without a kind still yields a row, so the rows after it keep their index.
    EXPECT_EQ(rows[1].type, RewardItem::Type::NONE);
    EXPECT_EQ(rows[1].amount, 0);
    EXPECT_EQ(rows[2].type, RewardItem::Type::RESOURCE);
    EXPECT_EQ(rows[2].id, 8);
    EXPECT_EQ(rows[3].type, RewardItem::Type::BOX);
    EXPECT_EQ(rows[3].id, 0);
    EXPECT_EQ(rows[3].level, 2);

    ArenaRankRewardData one;
    // Both ends of a band belong to it, so a band from 4 to 4 holds exactly one rank.
    one.topRank = one.lowRank = 4;
    EXPECT_FALSE(one.Holds(3));
    EXPECT_TRUE(one.Holds(4));
    EXPECT_FALSE(one.Holds(5));
}

// Builds a box that pays one coin row at a point mark. The tests give each box a different payout,
// so the coin total shows which boxes have paid.
ArenaPointRewardData Box(int id, int point, int coins) {
    ArenaPointRewardData b;
    b.id = id;
    b.point = point;
    RewardItem::Data coin;
    coin.type = RewardItem::Type::COIN;
    coin.amount = coins;
    b.rewardDatas = {coin};
    return b;
}

TEST_F(ArenaRulesTest, PointBoxesOpenAtTheirMarkOnceAndTheLastStartsANewCycle) {
    gm->arenaRewardDatas = {Box(1, 300, 10), Box(2, 600, 20), Box(3, 1000, 40)};
    EXPECT_EQ(gm->GetArenaRewardMaxPoint(), 1000);
    // At 599 the 300 mark is passed and the 600 mark is missed by one. At 650 the second box
    // opens, yet it is left untaken for the rest of the test.
    player().arenaPoint = 599;
    EXPECT_TRUE(gm->arenaRewardDatas[0].IsRewardAvailable());
    EXPECT_FALSE(gm->arenaRewardDatas[1].IsRewardAvailable()) << "one point short";
    player().arenaPoint = 650;
    EXPECT_TRUE(gm->arenaRewardDatas[1].IsRewardAvailable());

    int coins = player().coin;
    gm->RewardArenaPoint(gm->arenaRewardDatas[0]);
    EXPECT_EQ(player().coin, coins + 10);
    EXPECT_TRUE(gm->arenaRewardDatas[0].IsRewarded());
    gm->RewardArenaPoint(gm->arenaRewardDatas[0]);
    EXPECT_EQ(player().coin, coins + 10) << "taken once a cycle";
    gm->RewardArenaPoint(gm->arenaRewardDatas[2]);
    EXPECT_EQ(player().coin, coins + 10) << "not reached";
    EXPECT_EQ(RewardPopups(), 1) << "only a granted box shows the reward popup";

    // Taking the last box adds 40 to the earlier 10, hence 50. It also sets the points to 0 and
    // forgets the taken boxes, so the 20 coins of the untaken second box are not paid out on the
    // way.
    player().arenaPoint = 1000;
    gm->RewardArenaPoint(gm->arenaRewardDatas[2]);
    EXPECT_EQ(player().coin, coins + 50);
    EXPECT_EQ(player().arenaPoint, 0);
    EXPECT_TRUE(player().arenaPointRewarded.empty());
    EXPECT_FALSE(gm->arenaRewardDatas[0].IsRewarded());
    EXPECT_FALSE(gm->arenaRewardDatas[0].IsRewardAvailable()) << "locked again at 0 points";

    // Without boxes there is no highest mark, and the maximum must come back as 0.
    gm->arenaRewardDatas.clear();
    EXPECT_EQ(gm->GetArenaRewardMaxPoint(), 0);
}

TEST_F(ArenaRulesTest, TheRankRewardIsTheFirstBandHoldingTheRankOncePerArenaDay) {
    // The top rank is the smaller number: a band from 11 to 50 has topRank 11 and lowRank 50.
    auto band = [](int id, int64_t top, int64_t low, int coins) {
        ArenaRankRewardData b;
        b.id = id;
        b.topRank = top;
        b.lowRank = low;
        b.rewardType = {"COIN"};
        b.rewardAmount = {coins};
        return b;
    };
    design().arenaRankData = {band(1, 1, 1, 3000), band(2, 2, 10, 1500), band(3, 11, 50, 700)};
    PlayerArenaData me;
    // Rank 15 lies outside 1 to 1 and 2 to 10 and inside 11 to 50, so the third band pays 700.
    me.rank = 15;
    int coins = player().coin;
    gm->RewardArena(me);
    EXPECT_EQ(player().coin, coins + 700);
    EXPECT_TRUE(gm->IsRewardArena());
    // Rank 1 would earn 3000, but the reward of this arena day is already taken, so a better rank
    // later in the day changes nothing.
    me.rank = 1;
    gm->RewardArena(me);
    EXPECT_EQ(player().coin, coins + 700) << "once per arena day";

    Advance(24 * 3600);
    EXPECT_FALSE(gm->IsRewardArena());
    me.rank = 0;  // before the store answered: in no band
    // A call that finds no band must leave the day unmarked. Otherwise the following call at rank
    // 1 could not pay its 3000, which with the earlier 700 makes 3700.
    gm->RewardArena(me);
    EXPECT_EQ(player().coin, coins + 700);
    EXPECT_FALSE(gm->IsRewardArena()) << "still to be taken";
    me.rank = 1;
    gm->RewardArena(me);
    EXPECT_EQ(player().coin, coins + 3700);
    EXPECT_EQ(RewardPopups(), 2) << "each granted band shows the reward popup";
}

TEST_F(ArenaRulesTest, AFightStartCountsTodayStampsTheCoolDownAndKeepsBothRecords) {
    player().arenaFightCount = 4;
    player().arenaFightDay = "1999_1";  // another day: today starts at 0
    PlayerArenaData me, them;
    me.id = "me";
    them.id = "bot_3";
    them.rank = 3;
    // The stored count belongs to the stored day. As that day differs from the current one, the
    // old 4 is discarded and this fight makes 1, not 5.
    gm->StartArenaFight(me, them);
    EXPECT_EQ(player().arenaFightCount, 1);
    EXPECT_EQ(gm->GetPlayerArenaFightCount(), 1);
    EXPECT_EQ(gm->GetPlayerArenaFightTime(), GameClock::CurrentStandardTime());
    EXPECT_EQ(gm->GetEnemyArenaData().id, "bot_3");
    EXPECT_EQ(gm->GetPlayerArenaData().id, "me");
}

TEST(ArenaFightGate, TheOpponentWindowFollowsTheRankGrades) {
    ArenaFightGate gate;
    gate.rankGrades = {10, 50, 100, 500};
    struct Case {
        int64_t rank, high, low;
        int count;
    };
    // The window ends at the own rank and starts two grades up, or at 1 when fewer than two grades
    // lie above. Rank 70 has 50 and 10 above it, so it starts at 10; rank 30 has just 10, so it
    // starts at 1. The count is the number of other ranks in the window, at most 3: rank 3 has 2,
    // and rank 1 has none.
    for (Case c : {Case{70, 10, 70, 3}, Case{30, 1, 30, 3}, Case{5, 1, 5, 3},
                   Case{600, 100, 600, 3}, Case{1, 1, 1, 0}, Case{3, 1, 3, 2}}) {
        SCOPED_TRACE(c.rank);
        auto w = gate.FightWindow(c.rank);
        EXPECT_EQ(w.highRank, c.high);
        EXPECT_EQ(w.lowRank, c.low);
        EXPECT_EQ(w.count, c.count);
    }
    gate.rankGrades.clear();
    EXPECT_EQ(gate.FightWindow(70).highRank, 1);
    EXPECT_EQ(gate.FightWindow(70).lowRank, 70);
}

TEST(ArenaFightGate, FightsStopAtTheDaysCountAndForTenMinutesAfterEachStart) {
    ArenaFightGate gate;
    const int64_t noon = 1'000'000;
    // The first argument is the current time and the second the last start. What remains is 600
    // minus the seconds between them, so 599 seconds later 1 is left.
    EXPECT_EQ(gate.GetFightCoolTime(noon, noon), 600);
    EXPECT_EQ(gate.GetFightCoolTime(noon + 599, noon), 1);
    EXPECT_EQ(gate.GetFightCoolTime(noon + 600, noon), 0);
    EXPECT_FALSE(gate.CanFight(0, noon + 599, noon));
    // The first argument is the number of fights already started today, so 4 still allows the
    // fifth fight.
    EXPECT_TRUE(gate.CanFight(4, noon + 600, noon));
    EXPECT_FALSE(gate.CanFight(5, noon + 600, noon)) << "the sixth fight of the day";
    EXPECT_TRUE(gate.CanFight(0, noon, 0)) << "no fight started";
}

TEST(ArenaFightGate, SundayIsTheRewardDayAndTheCountdownsEndAtMidnight) {
    ArenaFightGate gate;  // endDay Saturday
    for (int w = 0; w < 7; ++w) EXPECT_EQ(gate.IsFightDay(w), w != 0) << w;
    DateTime saturday = DateTime::FromCivil(2026, 3, 7, 23, 59, 50);
    ASSERT_EQ(saturday.DayOfWeek(), 6);
    EXPECT_EQ(gate.GetRewardRemainTime(saturday), 10);
    // Exactly at midnight the countdown has already turned to the following week and gives seven
    // days, not 0. The completion countdown ends with the same Sunday, one day later.
    DateTime sunday = DateTime::FromCivil(2026, 3, 8, 0, 0, 0);
    EXPECT_EQ(gate.GetRewardRemainTime(sunday), 7 * 86400) << "to the next Sunday";
    EXPECT_EQ(ArenaFightGate::GetRewardCompleteRemainTime(sunday), 86400);
    DateTime wednesday = DateTime::FromCivil(2026, 3, 4, 12, 0, 0);
    // Twelve hours finish Wednesday, then Thursday, Friday and Saturday add three full days.
    EXPECT_EQ(gate.GetRewardRemainTime(wednesday), 3 * 86400 + 12 * 3600);
}

}  // namespace
}  // namespace vosk::test
