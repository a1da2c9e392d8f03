/*
 * Checks the game manager's side of mechanics: giving out ids, keeping the mechanic count in step
 * with the owned list, selling, pricing, repairing and using skills. The tests put entries
 * straight into the player's record or charge them through the manager, then read back the record,
 * the deck and the sales told to analytics. The store is loaded again when the record was changed
 * behind its back and the count matters.
 */
#include <gtest/gtest.h>

#include "battle/MechanicFixture.h"
#include "game/Mechanics.h"

namespace vosk::test {
namespace {

// A new id is the highest owned one plus one, whatever the order of the list: 5 and 2 give 6. An
// empty list starts at 0.
TEST_F(MechanicTest, NewIdsFollowTheHighestOwned) {
    EXPECT_EQ(gm->GetObstacleID(), 0);
    Own(5, 1, 300);
    Own(2, 1, 300);
    EXPECT_EQ(gm->GetObstacleID(), 6);
    Obstacle::CurrentData* made = gm->ChargeObstacle(10);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->id, 6);
    EXPECT_EQ(made->modelId, 10);
    EXPECT_EQ(made->currentHp, 200);
    EXPECT_EQ(made->maxHp, 200);
    EXPECT_EQ(made->deploy, "");
    EXPECT_EQ(store->GetCurrentData(6), made) << "the store holds the new entry itself";
    // A model the table lacks yields null and adds nothing, so the list stays at three.
    EXPECT_EQ(gm->ChargeObstacle(99), nullptr);
    EXPECT_EQ(player().obstacleDatas.size(), 3u);
}

TEST_F(MechanicTest, TheMechanicCountFollowsTheOwnedList) {
    // A count out of step with the list (as older saves may hold) is set right at load.
    Own(0, 1, 300);
    player().hasResources[Resource::Type::MECHANIC] = 7;
    // Loading counts the list anew: the stored 7 becomes 1.
    Load();
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 1);
    player().obstacleDatas.clear();
    Load();
    // From an empty list the three get ids 0, 1 and 2, which the calls below rely on.
    gm->ChargeObstacle(1);
    gm->ChargeObstacle(2);
    gm->ChargeObstacle(10);
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 3);
    gm->SellMechanicItem(*gm->GetCurrentObstacleData(1));
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 2);
    gm->RemoveMechanic(0);
    gm->RemoveMechanic(42);  // not owned: nothing
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 1);
    // A copy, because removing the mechanic destroys the entry the pointer leads to.
    Obstacle::CurrentData lost = *gm->GetCurrentObstacleData(2);
    lost.currentHp = 0;
    lost.deploy = "4_2";
    gm->RemoveMechanic(2);
    // Repair puts the removed mechanic back under its old id with full health, 200 instead of 0,
    // and into the cell its record names.
    gm->RepairMechanic(lost);
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 1);
    EXPECT_EQ(gm->GetCurrentObstacleData(2)->currentHp, 200);
    EXPECT_EQ(player().currentDeck.at("4_2").type, DeployType::MECHANIC);
    EXPECT_EQ(player().currentDeck.at("4_2").deployId, 2);
    EXPECT_EQ(gm->GetMechanicStorageCount(), 1);
    EXPECT_EQ(gm->GetObstacleAmount(10), 1);
}

TEST_F(MechanicTest, ASaleFreesTheCellAndGrantsNothing) {
    Own(0, 1, 150, "0_3");
    Own(1, 1, 300, "0_4");
    // This call only removes the mechanic. The coins are paid by the store's own sale, after the
    // player has agreed.
    int coins = player().coin;
    gm->SellMechanicItem(*gm->GetCurrentObstacleData(0));
    EXPECT_EQ(player().currentDeck.at("0_3").type, DeployType::NONE);
    EXPECT_EQ(player().currentDeck.at("0_4").type, DeployType::MECHANIC);
    EXPECT_EQ(player().coin, coins);
    ASSERT_EQ(analytics->sales.size(), 1u);
    // Analytics get the share of health, 150 of 300, not the points.
    EXPECT_FLOAT_EQ(analytics->sales[0].hp, 0.5f);
}

// At level 1 the iron gives 50 twice, and the time adds 3: 103. Half health makes 51.5, which
// comes out as 52. At level 3 it is 26 + 26 + 3 = 55.
TEST_F(MechanicTest, SellPriceCountsTheIronTwiceAndScalesByHealth) {
    auto hq = [&](int level) {
        auto& c = player().buildingDatas[static_cast<int>(Building::Type::HQ)];
        c.id = 1;
        c.level = level;
    };
    Obstacle::CurrentData full;
    full.modelId = 1;  // 100 iron, 300 s
    full.maxHp = full.currentHp = 300;
    Obstacle::CurrentData half = full;
    half.currentHp = 150;
    struct Case {
        int hq;
        const Obstacle::CurrentData* data;
        int price;
    };
    // Level 3: ceil(100 / 1.96 x 0.5) = 26 twice, plus 3 for the time.
    for (Case c : {Case{1, &full, 103}, Case{1, &half, 52}, Case{3, &full, 55}}) {
        hq(c.hq);
        EXPECT_EQ(gm->GetMechanicSellCost(*c.data), c.price) << "hq " << c.hq;
    }
    Obstacle::CurrentData broken = full;
    // With no maximum there is no share of health to scale by, so the price is 0.
    broken.maxHp = 0;
    EXPECT_EQ(gm->GetMechanicSellCost(broken), 0);
}

TEST_F(MechanicTest, SkillsAreHeldSpentAndScaledByTheHeadquarters) {
    player().buildingDatas[1].level = 4;
    EXPECT_EQ(gm->GetAirDropDamage(), 120);
    EXPECT_EQ(gm->GetPigDamage(), 60);
    EXPECT_EQ(gm->GetFlameDamage(), 20);
    EXPECT_EQ(gm->GetPigHP(), 10);
    // At level 1 a stat is its base value; level 0 gives 0.
    EXPECT_EQ(GameManager::GetSkillLevelStat(7, 1), 7);
    EXPECT_EQ(GameManager::GetSkillLevelStat(7, 0), 0);

    // With no skills held, the first use must fail. One charge then pays for exactly one use.
    player().hasSkill.clear();
    EXPECT_FALSE(gm->UseSkill(SkillType::PIG));
    gm->ChargeSkill(SkillType::PIG, 1);
    EXPECT_TRUE(gm->UseSkill(SkillType::PIG));
    EXPECT_FALSE(gm->UseSkill(SkillType::PIG));
    EXPECT_EQ(gm->GetSkillCost(SkillType::NONE), 0);
    EXPECT_EQ(Mechanics::GetSkillSpritePath(SkillType::GROUND_FLAME),
              "Graphics/skill/GROUND_FLAME");
}

}  // namespace
}  // namespace vosk::test
