// The "may I?" rules behind the headquarters' level-up button and the build button, asked
// directly as the wave simulator asks them.
#include <gtest/gtest.h>

#include <string>

#include "game/CharacterManager.h"
#include "town/TownFixture.h"
#include "town/UpgradeRules.h"

namespace vosk {
namespace {

using BT = Building::Type;
using RT = Resource::Type;

class UpgradeRulesTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        CharacterManager::Instance()->levelupCosts = {0, 100, 200, 300};
    }
    void Stock(int wood, int iron, int food, int kits) {
        player().hasResources[RT::WOOD] = wood;
        player().hasResources[RT::IRON] = iron;
        player().hasResources[RT::FOOD] = food;
        player().hasResources[RT::REPAIR_KIT] = kits;
    }
};

TEST_F(UpgradeRulesTest, ALevelUpWantsTheThreeItemsAndTheHeadquartersLevel) {
    struct Case {
        const char* name;
        int level, atk, hp, cri, hq;
        bool allowed;
    };
    const Case cases[] = {
        {"all three items, at the headquarters' level", 2, 1, 1, 1, 2, true},
        {"below the headquarters' level", 1, 2, 1, 3, 2, true},
        {"above the headquarters' level", 3, 1, 1, 1, 2, false},
        {"no attack item", 1, 0, 1, 1, 2, false},
        {"no health item", 1, 1, 0, 1, 2, false},
        {"no critical item", 1, 1, 1, 0, 2, false},
        {"not hired", 0, 1, 1, 1, 2, false},
        {"at the top level", 4, 1, 1, 1, 9, false},  // the costs end with level 3's
    };
    for (const Case& c : cases) {
        Character::CurrentData s;
        s.level = c.level;
        s.itemATK = c.atk, s.itemHP = c.hp, s.itemCRI = c.cri;
        EXPECT_EQ(UpgradeRules::CanLevelup(&s, c.hq), c.allowed) << c.name;
    }
    EXPECT_FALSE(UpgradeRules::CanLevelup(nullptr, 5));
}

TEST_F(UpgradeRulesTest, ABuildWantsEveryCostAFreeWorkerAndTheRequiredBuilding) {
    SetBuilding(BT::HQ, 3);
    SetBuilding(BT::FARM, 2);  // its next row: wood 30, iron 15, food 12, one kit, one builder
    ASSERT_GT(gm->GetRestWorkerCount(), 0);
    Building::Data& farm = View(BT::FARM);
    Stock(30, 15, 12, 1);
    EXPECT_TRUE(UpgradeRules::CanBuild(farm));
    for (int shortOf = 0; shortOf < 4; ++shortOf) {
        Stock(30 - (shortOf == 0), 15 - (shortOf == 1), 12 - (shortOf == 2), 1 - (shortOf == 3));
        EXPECT_FALSE(UpgradeRules::CanBuild(farm)) << "short of cost " << shortOf;
    }
    Stock(30, 15, 12, 1);
    // Every worker busy in production: no builder is free.
    int& mine = player().buildingDatas[static_cast<int>(BT::MINE)].workerCount;
    mine = gm->GetRestWorkerCount();
    EXPECT_FALSE(UpgradeRules::CanBuild(farm));
    mine = 0;
    // A level that asks for a headquarters of a level the town lacks.
    farm.nextLevelData->requireBuildingType = BT::HQ;
    farm.nextLevelData->requireBuildingLevel = 4;
    EXPECT_FALSE(UpgradeRules::CanBuild(farm));
    farm.nextLevelData->requireBuildingLevel = 3;
    EXPECT_TRUE(UpgradeRules::CanBuild(farm));
}

}  // namespace
}  // namespace vosk
