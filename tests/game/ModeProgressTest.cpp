// Explore stars and the next point, and the arena's points and daily fight count, kept in the
// player record by the game manager's parts.
#include <gtest/gtest.h>

#include "game/EconomyFixture.h"
#include "game/GameManager.h"
#include "game/ModeProgress.h"
#include "game/PlayerData.h"
#include "platform/core/GameObject.h"
#include "services/CloudManager.h"
#include "services/EmbeddedArenaStore.h"

namespace vosk::test {
namespace {

// Seeds three explore points on top of the economy fixture, so that each test starts with the same
// star needs and time windows.
class ModeProgressTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        for (int id = 1; id <= 3; ++id) {
            ExplorePointItem::ExplorePointData row;
            row.exploreId = id;
            // The needs are 0, 3 and 6 stars: point 1 is open from the start, and a single
            // three-star clear of point 1 is enough for point 2.
            row.unlockStar = 3 * (id - 1);
            // The windows add up: a clear within 60 is worth three stars, within 60 + 30 = 90 two,
            // and a slower one still gets one.
            row.exploreTime = {60, 30, 30};
            design().explorePointData.push_back(row);
        }
    }
};

TEST_F(ModeProgressTest, StarsFollowTheClearTimeAgainstThePointsWindows) {
    struct Case {
        int time, stars;
    } cases[] = {{60, 3}, {61, 2}, {90, 2}, {91, 1}};
    for (const Case& c : cases) {
        // Only the stored time is written, which shows that the stars are worked out from it on
        // each call and not kept beside it.
        player().clearExploreTimes[1] = c.time;
        EXPECT_EQ(gm->GetExploreStar(1), c.stars) << c.time;
    }
    EXPECT_EQ(gm->GetExploreStar(2), 0) << "no time stored";
}

TEST_F(ModeProgressTest, AClearKeepsTheBestTimeAndOpensTheNextPointWhenTheStarsReachIt) {
    gm->ClearExplore(1, 100);  // one star: point 2 needs three
    EXPECT_TRUE(gm->isClearExplore(1));
    EXPECT_EQ(gm->GetcurrentExplore(), 1);
    // 50 lies inside the first window of 60, so point 1 goes from one star to three and meets the
    // 3 that point 2 asks for.
    gm->ClearExplore(1, 50);
    EXPECT_EQ(player().clearExploreTimes[1], 50);
    EXPECT_EQ(gm->GetcurrentExplore(), 2);
    gm->ClearExplore(1, 200);
    EXPECT_EQ(player().clearExploreTimes[1], 50) << "a slower clear keeps the best time";
    // Three clears of the same point leave one entry; a repeat must not add the id again.
    EXPECT_EQ(player().clearExplores.size(), 1u);
    // Id 0 is no seeded point, yet it counts as cleared.
    EXPECT_TRUE(gm->isClearExplore(0));

    // Point 3 would add three stars by itself, giving 6 if the count ran past the gap.
    player().clearExploreTimes[3] = 10;  // point 2 has no stars: the count stops there
    EXPECT_EQ(gm->GetTotalExploreStar(), 3);
}

TEST_F(ModeProgressTest, TheArenaCountsFightsPerDayAndSellsAFreshStart) {
    gm->ArenaResult(true);
    gm->ArenaResult(false);
    EXPECT_EQ(gm->GetCurrentArenaPoint(), 150);

    player().arenaFightCount = 4;
    player().arenaFightDay = "1999_1";
    player().arenaFightTime = 77;
    EXPECT_EQ(gm->GetPlayerArenaFightCount(), 0) << "another day";
    // The count is set again so that the checks below start from a known 4 after the read that
    // found another day.
    player().arenaFightCount = 4;
    player().coin = 30;
    // 30 coins do not cover 50. The refusal must take nothing, because the later 10 and 20 have to
    // add up to exactly those 30.
    EXPECT_FALSE(gm->RechargeArenaFightCount(50));
    EXPECT_EQ(player().arenaFightCount, 4);
    EXPECT_TRUE(gm->RemoveArenaFightCoolTime(10));
    EXPECT_EQ(gm->GetPlayerArenaFightTime(), 0);
    EXPECT_EQ(player().arenaFightCount, 4);
    EXPECT_TRUE(gm->RechargeArenaFightCount(20));
    EXPECT_EQ(player().arenaFightCount, 0);
    EXPECT_EQ(player().coin, 0);
}

/// Counts the paid gate resets the arena store hears of.
class GateStore : public EmbeddedArenaStore {
public:
    GateStore() : EmbeddedArenaStore(":memory:") {}
    CloudWriteReply RechargeFightCount() override {
        ++recharges;
        return {CloudStatus::Ok, {}};
    }
    CloudWriteReply ClearFightCoolTime() override {
        ++coolRemovals;
        return {CloudStatus::Ok, {}};
    }
    // Atomic, so the store may be called on another thread than the one that reads the counts.
    std::atomic<int> recharges{0}, coolRemovals{0};
};

TEST_F(ModeProgressTest, APaidGateResetReachesTheArenaStoreAndARefusedOneDoesNot) {
    auto store = std::make_shared<GateStore>();
    CloudManager* cloud = CloudManager::Instance();
    cloud->UseBackend(store);
    // 60 - 50 leaves 10, so the second recharge and the removal for 50 are refused, and the
    // removal for 10 spends the rest.
    player().coin = 60;
    EXPECT_TRUE(gm->RechargeArenaFightCount(50));
    EXPECT_FALSE(gm->RechargeArenaFightCount(50)) << "10 coins left";
    EXPECT_FALSE(gm->RemoveArenaFightCoolTime(50));
    EXPECT_TRUE(gm->RemoveArenaFightCoolTime(10));
    // Flush has to come before the counts are read, or a write still pending would be missed.
    cloud->Flush();
    EXPECT_EQ(store->recharges.load(), 1);
    EXPECT_EQ(store->coolRemovals.load(), 1);
    // The manager is a shared instance; destroying it keeps this store out of later tests.
    engine::DestroyImmediate(cloud->gameObject());
}

TEST_F(ModeProgressTest, AStartPaysItsFoodAndKeepsThePointAndTheCrew) {
    const auto& point = design().explorePointData[1];
    struct Case {
        int food, need;
        bool cheat, started;
        int foodAfter;
    } cases[] = {
        {20, 20, false, true, 0},    // exactly enough
        {19, 20, false, false, 19},  // short: nothing changes
        {5, 20, true, true, 5},      // the developer switch runs it free
    };
    for (const Case& c : cases) {
        // The cases share one player, so food and crew are set afresh, while the current point
        // carries over from the case before.
        player().hasResources[Resource::Type::FOOD] = c.food;
        player().exploreCharacters = {7};
        // The toggle only flips the switch, so it is called just when the state differs from the
        // one wanted.
        if (c.cheat != gm->IsCheat(Cheat::Type::EXPLORE)) gm->ToggleCheat(Cheat::Type::EXPLORE);
        // Remembered because a refused start must leave the point as it was: the second case still
        // has the one set by the first.
        const bool hadPoint = gm->GetCurrentExplorePointData() != nullptr;
        EXPECT_EQ(gm->GoExplore(point, c.need, {103, 101}), c.started) << c.food;
        EXPECT_EQ(Stock(Resource::Type::FOOD), c.foodAfter) << c.food;
        const std::vector<int> crew = c.started ? std::vector<int>{103, 101} : std::vector<int>{7};
        EXPECT_EQ(gm->GetExploreCharacters(), crew) << c.food;
        if (c.started) {
            ASSERT_NE(gm->GetCurrentExplorePointData(), nullptr);
            EXPECT_EQ(gm->GetCurrentExplorePointData()->exploreId, point.exploreId);
        } else {
            EXPECT_EQ(gm->GetCurrentExplorePointData() != nullptr, hadPoint);
        }
    }
    EXPECT_EQ(gm->GetExplorePointData(3)->exploreId, 3);
    EXPECT_EQ(gm->GetExplorePointData(9), nullptr);
}

}  // namespace
}  // namespace vosk::test
