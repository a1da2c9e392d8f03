/*
 * Checks the rules for building, upgrading and producing: what a start costs, who works on it,
 * when it ends and whether it is saved. The tests write stock and building entries straight into
 * the player's record, call Construction, then read the same record back through View, Stock and
 * the deck. Survivor views and the views of stored buildings point into that record, so a change
 * made by Construction shows in them at once. The injected clock stands still, so start and finish
 * times compare exactly. No game manager is made, so warehouse caps stay at level 0, which is 1000
 * units.
 */
#include <gtest/gtest.h>

#include "foundation/GameClock.h"
#include "game/Construction.h"
#include "game/EconomyFixture.h"
#include "game/PrefsKey.h"
#include "game/TutorialManager.h"
#include "platform/device/Prefs.h"
#include "town/BuildingManager.h"

using namespace vosk;
using namespace vosk::test;
using RT = Resource::Type;
using BT = Building::Type;
using BS = Building::State;

namespace {

class ConstructionTest : public EconomyPartsTest {
protected:
    // Reads the deck itself rather than the survivor's record, because the two must be kept in
    // step by Construction. A cell that was never filled throws from at() and fails the test.
    DeployType Cell(const std::string& key) { return player().currentDeck.at(key).type; }
};

TEST_F(ConstructionTest, AConstructionSpendsItsCostsStoresTheRecordTakesItsWorkersAndSaves) {
    Building::Data& hq = View(BT::HQ);
    ASSERT_FALSE(player().HasBuilding(1));
    ASSERT_TRUE(construction.Build(hq));
    EXPECT_EQ(Stock(RT::WOOD), 120 - 10);
    EXPECT_EQ(Stock(RT::IRON), 165 - 5);
    EXPECT_EQ(Stock(RT::FOOD), 40) << "level 1 costs no food";
    ASSERT_TRUE(player().HasBuilding(1)) << "the first construction stores the record";
    // Before the first construction there was no entry to point at. Comparing addresses proves
    // that the view refers to the stored entry and not to a copy that would miss later changes.
    EXPECT_EQ(hq.currentData, &player().buildingDatas.at(1))
        << "the view follows the stored record";
    EXPECT_EQ(hq.currentData->state, BS::BUILDING);
    EXPECT_EQ(hq.currentData->level, 1);
    EXPECT_EQ(hq.currentData->startTime, GameClock::CurrentTime());
    // Build time is 300 seconds per level, so level 1 takes 300.
    EXPECT_EQ(hq.currentData->finishTime, GameClock::CurrentTime() + 300);
    EXPECT_EQ(wallet.GetRestWorkerCount(), 2);
    EXPECT_TRUE(Saved());
}

TEST_F(ConstructionTest, ALevelThatCostsNoWoodStillNeedsTheEntryAndSpendsTheRest) {
    // Row 0 is level 1, the level a first construction reaches.
    design().levelDataHQ[0].resourceWood = 0;
    Feed();
    // Free, but a kind never held is still a kind the player cannot pay with.
    player().hasResources.erase(RT::WOOD);
    EXPECT_FALSE(construction.Build(View(BT::HQ)));
    EXPECT_EQ(Stock(RT::IRON), 165);
    player().hasResources[RT::WOOD] = 120;
    ASSERT_TRUE(construction.Build(View(BT::HQ)));
    EXPECT_EQ(Stock(RT::WOOD), 120);
    EXPECT_EQ(Stock(RT::IRON), 165 - 5);
}

TEST_F(ConstructionTest, ARefusedConstructionSpendsNothing) {
    // Level 3 costs 30 wood, 15 iron, 12 food and 1 repair kit.
    struct Case {
        RT shortOf;
        int have;
    } cases[] = {{RT::WOOD, 29}, {RT::IRON, 14}, {RT::FOOD, 11}, {RT::REPAIR_KIT, 0}};
    for (const auto& c : cases) {
        // Each round starts again from level 2, so level 3 is always the one asked for. One
        // resource is then set a single unit below its cost, 29 wood against 30 for example, while
        // the others are ample, so only that shortage can explain the refusal.
        SetBuilding(BT::FARM, 2);
        player().hasResources = {
            {RT::WOOD, 100}, {RT::IRON, 100}, {RT::FOOD, 100}, {RT::REPAIR_KIT, 5}};
        player().hasResources[c.shortOf] = c.have;
        auto before = player().hasResources;
        EXPECT_FALSE(construction.Build(View(BT::FARM))) << static_cast<int>(c.shortOf);
        for (auto t : {RT::WOOD, RT::IRON, RT::FOOD, RT::REPAIR_KIT})
            EXPECT_EQ(Stock(t), before.at(t)) << "short of " << static_cast<int>(c.shortOf);
        EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE);
        EXPECT_EQ(View(BT::FARM).currentData->level, 2);
    }
    // Checked once after all four refusals. Saved() first writes the saves still waiting, so even
    // a save that was only asked for would show here.
    EXPECT_FALSE(Saved());
}

TEST_F(ConstructionTest, UpgradesStopAtTheLevelLimit) {
    player().hasResources = {
        {RT::WOOD, 10000}, {RT::IRON, 10000}, {RT::FOOD, 10000}, {RT::REPAIR_KIT, 10}};
    // The HQ table has 17 rows, so a row for level 17 exists and is affordable. The refusal can
    // therefore come only from the limit.
    SetBuilding(BT::HQ, 16);
    EXPECT_FALSE(construction.Build(View(BT::HQ)));
    EXPECT_EQ(popups->Notices(), 1);
    EXPECT_EQ(Stock(RT::WOOD), 10000);
    // SetBuilding overwrites level and state, so the start tried before does not stand in the way
    // of the next one.
    SetBuilding(BT::HQ, 15);
    EXPECT_TRUE(construction.Build(View(BT::HQ)));
    EXPECT_EQ(View(BT::HQ).currentData->level, 16);

    construction.buildingLevelLimit = 5;
    SetBuilding(BT::HQ, 4);
    EXPECT_TRUE(construction.Build(View(BT::HQ)));
    SetBuilding(BT::HQ, 5);
    EXPECT_FALSE(construction.Build(View(BT::HQ))) << "the limit is a setting";
    // The count runs over the whole test: one notice from level 16 and one from level 5. The two
    // accepted upgrades add none.
    EXPECT_EQ(popups->Notices(), 2);
}

TEST_F(ConstructionTest, EveryRunLastsTwoSecondsDuringTheTutorial) {
    TutorialManager::Instance()->isTutorial = true;
    ASSERT_TRUE(construction.Build(View(BT::HQ)));
    // Outside the tutorial this construction would take 300 seconds, and the factory run below
    // asks for 900. Both shrink to the same 2.
    EXPECT_EQ(View(BT::HQ).currentData->finishTime, GameClock::CurrentTime() + 2);

    SetBuilding(BT::FACTORY, 1);
    Obstacle::ModelData wall;
    wall.id = 9;
    wall.produceTime = 900;
    ASSERT_TRUE(construction.Produce(View(BT::FACTORY), wall));
    EXPECT_EQ(View(BT::FACTORY).currentData->finishTime, GameClock::CurrentTime() + 2);
}

TEST_F(ConstructionTest, WorkersJoinAndLeaveAFarm) {
    // The HQ entry holds two of the town's three workers, which leaves exactly one for the farm.
    SetBuilding(BT::HQ, 1, BS::BUILDING);
    player().buildingDatas.at(1).workerCount = 2;
    SetBuilding(BT::FARM, 1);
    // Taken after the last SetBuilding, since each call feeds the registry again and rebuilds what
    // the views show.
    Building::Data& farm = View(BT::FARM);

    construction.Produce(farm);
    EXPECT_EQ(farm.currentData->state, BS::PRODUCING);
    EXPECT_EQ(farm.currentData->workerCount, 1);
    EXPECT_EQ(farm.currentData->startTime, GameClock::CurrentTime());
    EXPECT_EQ(wallet.GetRestWorkerCount(), 0);

    construction.Produce(farm);
    EXPECT_EQ(farm.currentData->workerCount, 1) << "no free worker";
    EXPECT_EQ(popups->Notices(), 1);

    // Taking off the last worker also ends production, so the state goes back to COMPLETE.
    construction.RemoveProduce(&farm);
    EXPECT_EQ(farm.currentData->workerCount, 0);
    EXPECT_EQ(farm.currentData->state, BS::COMPLETE);
    construction.RemoveProduce(&farm);
    EXPECT_EQ(farm.currentData->workerCount, 0) << "nothing to take off";
    // A null building must be ignored without a crash.
    construction.RemoveProduce(nullptr);

    // The removed worker is free again, so the full food store, 1000 at level 0, is the only
    // reason left to refuse.
    player().hasResources[RT::FOOD] = WarehouseCap(0);
    construction.Produce(farm);
    EXPECT_EQ(farm.currentData->workerCount, 0) << "a full store takes no worker";
    EXPECT_EQ(popups->Notices(), 2);
    EXPECT_FALSE(Saved()) << "workers coming and going are not saved";
}

TEST_F(ConstructionTest, SurvivorsProduceUpToTheLevelsSeatsAndLeaveTheDeck) {
    SetBuilding(BT::FARM, 1);  // one seat
    Building::Data& farm = View(BT::FARM);
    Character::Data a = Survivor(101, "0_0"), b = Survivor(102, "1_0");

    construction.Produce(farm, a);
    // The working field holds the building's id, 2 for the farm, and 0 when the survivor is idle.
    EXPECT_EQ(a.currentData->working, 2);
    EXPECT_EQ(farm.currentData->workCharacters, std::vector<int>{101});
    EXPECT_EQ(farm.currentData->state, BS::PRODUCING);
    EXPECT_EQ(Cell("0_0"), DeployType::NONE);
    construction.Produce(farm, b);
    EXPECT_EQ(b.currentData->working, 0) << "the seats are taken";
    // A refused survivor must keep the deck cell; clearing it before the seat check would lose
    // them from the deck.
    EXPECT_EQ(Cell("1_0"), DeployType::CHARACTER);

    construction.RemoveProduce(&farm, &a);
    EXPECT_EQ(a.currentData->working, 0);
    EXPECT_TRUE(farm.currentData->workCharacters.empty());
    EXPECT_EQ(farm.currentData->state, BS::COMPLETE);
}

TEST_F(ConstructionTest, BuildersAreFreedAndReturnToTheirFreeDeckCell) {
    SetBuilding(BT::MINE, 1);
    Character::Data a = Survivor(101, "0_0"), b = Survivor(102, "1_0");
    ASSERT_TRUE(construction.Build(View(BT::MINE), {a, b}));
    // Builders are marked in their own field, apart from working; 3 is the mine's id.
    EXPECT_EQ(a.currentData->building, 3);
    EXPECT_EQ(View(BT::MINE).currentData->workCharacters, (std::vector<int>{101, 102}));
    EXPECT_EQ(Cell("0_0"), DeployType::NONE);
    EXPECT_EQ(wallet.GetRestWorkerCount(), 3) << "survivors build instead of workers";
    // Someone else took b's cell meanwhile.
    player().currentDeck.at("1_0").type = DeployType::MECHANIC;

    // Completion frees both builders, but only a cell that is still NONE is filled again. Survivor
    // 101 returns to 0_0, while 102 is freed without pushing the mechanic out of 1_0.
    construction.CompleteBuild(View(BT::MINE));
    EXPECT_EQ(a.currentData->building, 0);
    EXPECT_EQ(b.currentData->building, 0);
    EXPECT_EQ(Cell("0_0"), DeployType::CHARACTER);
    EXPECT_EQ(player().currentDeck.at("0_0").deployId, 101);
    EXPECT_EQ(Cell("1_0"), DeployType::MECHANIC) << "an occupied cell is left alone";
    EXPECT_TRUE(View(BT::MINE).currentData->workCharacters.empty());
}

TEST_F(ConstructionTest, SurvivorsProducingInABuildingStopWhenItsUpgradeStarts) {
    SetBuilding(BT::FARM, 2);  // two seats
    Character::Data a = Survivor(101, "0_0"), builder = Survivor(103, "2_0");
    construction.Produce(View(BT::FARM), a);
    ASSERT_EQ(a.currentData->working, 2);
    ASSERT_TRUE(construction.Build(View(BT::FARM), {builder}));
    EXPECT_EQ(a.currentData->working, 0);
    // The crew list is replaced, not extended. If 101 stayed in it, the upgrade would count a
    // survivor who is no longer at work there.
    EXPECT_EQ(View(BT::FARM).currentData->workCharacters, std::vector<int>{103});
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::BUILDING);
}

TEST_F(ConstructionTest, TimedRunStartsWithItsCrewAndBatch) {
    SetBuilding(BT::FARM, 1);
    Character::Data a = Survivor(101, "0_0");
    // The batch gives the resource, the amount and the seconds. Its 600 seconds set the finish
    // time, not the 60 of the farm's level row.
    ASSERT_TRUE(construction.Produce(View(BT::FARM), {a}, {RT::FOOD, 50, 600}));
    const Building::CurrentData& c = *View(BT::FARM).currentData;
    EXPECT_EQ(c.state, BS::PRODUCING);
    EXPECT_EQ(c.amount, 50);
    EXPECT_EQ(c.finishTime, GameClock::CurrentTime() + 600);
    EXPECT_EQ(a.currentData->working, 2);
    EXPECT_EQ(Cell("0_0"), DeployType::NONE);
    EXPECT_EQ(Stock(RT::FOOD), 40) << "nothing is paid";
    EXPECT_TRUE(Saved());
}

TEST_F(ConstructionTest, FactoryRunChecksEveryCostAndRecordsResearchOnCompletion) {
    SetBuilding(BT::FACTORY, 1);
    Obstacle::ModelData gun;
    gun.id = 12;
    gun.path = "gun";
    gun.level = 2;
    gun.produceTime = 900;
    gun.productCharacter = 2;
    gun.resourceWood = 50;
    gun.resourceIron = 50;
    gun.resourceFood = 50;  // 40 food owned
    // Wood and iron would suffice, but food is 10 short. All costs must be checked before the
    // first is paid, or the refusal would already have taken wood and iron.
    EXPECT_FALSE(construction.Produce(View(BT::FACTORY), gun));
    EXPECT_EQ(Stock(RT::WOOD), 120);
    EXPECT_EQ(Stock(RT::IRON), 165);
    EXPECT_EQ(View(BT::FACTORY).currentData->state, BS::COMPLETE);
    EXPECT_FALSE(Saved());

    // Owning exactly the price is enough, and the stock ends at 0.
    gun.resourceFood = 40;
    ASSERT_TRUE(construction.Produce(View(BT::FACTORY), gun));
    EXPECT_EQ(Stock(RT::FOOD), 0);
    EXPECT_EQ(View(BT::FACTORY).currentData->workerCount, 2);
    EXPECT_EQ(player().currentProduceObstalce, 12);
    // The run keeps the model's id, 12, so the table must hold the gun by the time completion
    // looks up its path and level.
    design().obstacleDatas = {gun};
    construction.CompleteProduce(View(BT::FACTORY));
    EXPECT_EQ(player().researchObjects.at("gun"), 2);
}

TEST_F(ConstructionTest, FactoryRunWithSurvivorsPaysNoFood) {
    SetBuilding(BT::FACTORY, 1);
    Character::Data a = Survivor(101, "0_0");
    Obstacle::ModelData gun;
    gun.id = 12;
    gun.resourceWood = 20;
    // Far above the 40 owned, so the run could not start if food counted. Wood is still paid: 120
    // - 20 = 100.
    gun.resourceFood = 500;
    ASSERT_TRUE(construction.Produce(View(BT::FACTORY), gun, {a}));
    EXPECT_EQ(Stock(RT::WOOD), 100);
    EXPECT_EQ(Stock(RT::FOOD), 40);
    EXPECT_EQ(a.currentData->working, 7);
    EXPECT_EQ(player().currentProduceObstalce, 12);
}

TEST_F(ConstructionTest, ProducedUnitsAreCappedButAllCounted) {
    player().hasResources[RT::WOOD] = WarehouseCap(0) - 10;
    // The store has room for 10 of the 30 units and stops at 1000, yet the running total grows by
    // all 30. The next 5 find no room at all and still raise the total to 35.
    construction.ProductResource(RT::WOOD, 30);
    EXPECT_EQ(Stock(RT::WOOD), WarehouseCap(0));
    EXPECT_EQ(player().comulativeResources.at(RT::WOOD), 30);
    construction.ProductResource(RT::WOOD, 5);
    EXPECT_EQ(Stock(RT::WOOD), WarehouseCap(0));
    EXPECT_EQ(player().comulativeResources.at(RT::WOOD), 35);
}

}  // namespace
