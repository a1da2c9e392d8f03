/*
 * Checks the town's rules against buildings set up by hand: what finishing early costs, how much
 * the warehouse holds, when an upgrade may begin, and how long healing takes. The tests change a
 * building through the fixture and ask the manager again, whose answers follow the new level and
 * state. Views point into the player's saved entries, so a finish time written through one is what
 * the manager then reads. A building under construction counts at the level below its target,
 * which decides several of the expected numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/GameClock.h"
#include "game/EconomyFixture.h"
#include "platform/core/Log.h"
#include "town/BuildingManager.h"

using namespace vosk;
using namespace vosk::test;
using RT = Resource::Type;
using BT = Building::Type;
using BS = Building::State;

namespace {

class BuildingManagerTest : public EconomyTest {
protected:
    /// A construction of `type` to `level` that is due in `remain` seconds.
    Building::Data& Running(BT type, int level, int64_t remain) {
        // The building has to be set first and its finish time written afterwards, through the
        // view that belongs to the new state. A negative or zero rest makes the construction due
        // already.
        SetBuilding(type, level, BS::BUILDING);
        View(type).currentData->finishTime = GameClock::CurrentTime() + remain;
        return View(type);
    }
};

TEST_F(BuildingManagerTest, CoinPriceOfARemainingTime) {
    // The free 60 seconds are taken off first and the rest is rounded up to whole minutes: 121 -
    // 60 = 61 seconds is 2 coins, 3600 - 60 = 3540 seconds is 59. A time already past costs
    // nothing and never gives a negative price.
    struct Case {
        int64_t time;
        int price;
    } cases[] = {{-5, 0}, {0, 0}, {60, 0}, {61, 1}, {120, 1}, {121, 2}, {3600, 59}};
    for (const auto& c : cases) EXPECT_EQ(bm->GetCoinCompleteCost(c.time), c.price) << c.time;
    // Without free time, 61 seconds are two started minutes, and at 3 coins each that makes 6.
    bm->coinCompleteCost = 3;
    bm->freeCompleteTime = 0;
    EXPECT_EQ(bm->GetCoinCompleteCost(61), 6) << "settings change the rule";
}

TEST_F(BuildingManagerTest, CoinCompletion) {
    Building::Data& farm = Running(BT::FARM, 2, 30);
    // An empty purse shows that a free completion does not ask for coins at all.
    player().coin = 0;
    EXPECT_TRUE(bm->CoinComplete(farm)) << "30 seconds are free";
    EXPECT_EQ(farm.currentData->state, BS::COMPLETE);

    Building::Data& mine = Running(BT::MINE, 2, 3600);
    player().coin = 58;
    // Kept to show that a refused payment changes nothing: finish time, state and coins stay, and
    // one message tells the player why.
    int64_t due = mine.currentData->finishTime;
    EXPECT_FALSE(bm->CoinComplete(mine));
    EXPECT_EQ(mine.currentData->finishTime, due);
    EXPECT_EQ(mine.currentData->state, BS::BUILDING);
    EXPECT_EQ(player().coin, 58);
    EXPECT_EQ(popups->messages.size(), 1u);
    // Exactly the price is enough, so the balance may end at 0.
    player().coin = 59;
    EXPECT_TRUE(bm->CoinComplete(mine));
    EXPECT_EQ(player().coin, 0);
    EXPECT_EQ(mine.currentData->state, BS::COMPLETE);
}

TEST_F(BuildingManagerTest, AdvertTakesItsTimeOffAndFinishesWhenDue) {
    Building::Data& farm = Running(BT::FARM, 2, 500);
    // The advert takes off 600 seconds, which is more than the 500 left, so the same call also
    // completes the building. With 1000 left it only shortens the work to 400.
    bm->FastProcessing(farm);
    EXPECT_EQ(farm.currentData->state, BS::COMPLETE);

    Building::Data& mine = Running(BT::MINE, 2, 1000);
    bm->FastProcessing(mine);
    EXPECT_EQ(mine.currentData->state, BS::BUILDING);
    EXPECT_EQ(mine.currentData->finishTime - GameClock::CurrentTime(), 400);
}

TEST_F(BuildingManagerTest, CapsFollowTheWarehousesUsableLevel) {
    EXPECT_EQ(bm->MaxResource(RT::FOOD), WarehouseCap(0)) << "not built: the level-0 entry";
    // Level 3 is still being built, so the warehouse holds what level 2 holds: that level's wood
    // cap, 4 + 2 mechanics and a default of 500 + 2.
    SetBuilding(BT::WAREHOUSE, 3, BS::BUILDING);
    EXPECT_EQ(bm->MaxResource(RT::WOOD), WarehouseCap(2));
    EXPECT_EQ(bm->MaxMechanic(), 4 + 2);
    EXPECT_EQ(bm->MaxResource(RT::AUTO_TICKET), 500 + 2) << "a kind without its own limit";
    // Level 20 lies past the last entry, which is 16, so its default and mechanic cap apply: 500 +
    // 16 and 4 + 16.
    SetBuilding(BT::WAREHOUSE, 20);
    EXPECT_EQ(bm->MaxResource(RT::WOOD), 500 + 16) << "no entry: the last entry's default";
    EXPECT_EQ(bm->MaxMechanic(), 4 + 16);
}

TEST_F(BuildingManagerTest, MissingWarehouseLevelsAreFilledFromBelowAtLoad) {
    // Only levels 2 and 16 are given. SetWarehouseData must fill the gaps so that levels 0 to 16
    // make 17 entries, and a gap takes its default from the nearest entry below, not from the
    // generous top one.
    bm->warehouseDatas = {{2, 700, 9, {}}, {16, 9999, 99, {}}};
    bm->SetWarehouseData(gm->gameData->levelDataWAREHOUSE);
    EXPECT_EQ(bm->warehouseDatas.size(), 17u);
    EXPECT_EQ(bm->MaxResource(RT::FOOD), WarehouseCap(0)) << "not the top caps";
    EXPECT_EQ(bm->MaxMechanic(), 9) << "level 0 borrows the lowest entry's mechanic cap";
    SetBuilding(BT::WAREHOUSE, 5);
    EXPECT_EQ(bm->MaxResource(RT::AUTO_TICKET), 700) << "level 5 borrows level 2's default";
    EXPECT_EQ(bm->MaxResource(RT::IRON), WarehouseCap(5));
}

TEST_F(BuildingManagerTest, UsableLevelAndUpgradeGates) {
    SetBuilding(BT::FARM, 4, BS::BUILDING);
    // Requiring no building is met at any level, even 99.
    EXPECT_TRUE(bm->IsBuildingLevel(BT::NONE, 99));
    EXPECT_TRUE(bm->IsBuildingLevel(BT::FARM, 3));
    EXPECT_FALSE(bm->IsBuildingLevel(BT::FARM, 4));

    EXPECT_FALSE(bm->UpgradeAvailable(0)) << "no HQ yet";
    EXPECT_EQ(popups->messages.size(), 1u);
    // A building may rise only while its level is below that of the headquarters: with the
    // headquarters at 4, level 3 passes and level 4 does not.
    SetBuilding(BT::HQ, 4);
    EXPECT_TRUE(bm->UpgradeAvailable(3));
    EXPECT_FALSE(bm->UpgradeAvailable(4));
    // A headquarters at work blocks every upgrade, although its usable level 4 would be enough for
    // a building at level 3.
    SetBuilding(BT::HQ, 5, BS::BUILDING);
    EXPECT_FALSE(bm->UpgradeAvailable(3));
    EXPECT_EQ(popups->messages.size(), 1u) << "an HQ under construction says nothing";
}

TEST_F(BuildingManagerTest, HqWaitsForEveryOtherBuilding) {
    SetBuilding(BT::HQ, 2);
    for (int id = 2; id <= 7; ++id) SetBuilding(static_cast<BT>(id), 2);
    EXPECT_TRUE(bm->HqUpgradeAvialable());
    EXPECT_EQ(bm->GetNeedUpgradeBuilding(), nullptr);
    SetBuilding(BT::MINE, 2, BS::BUILDING);
    EXPECT_FALSE(bm->HqUpgradeAvialable()) << "under construction, even at the HQ's level";
    EXPECT_EQ(bm->GetNeedUpgradeBuilding(), &View(BT::MINE));
    EXPECT_EQ(bm->GetUpgradingBuildings(), std::vector<Building::Data*>{&View(BT::MINE)});
}

TEST_F(BuildingManagerTest, BedsAndHealTimes) {
    std::vector<std::string> errors;
    // The listener writes into the local errors list by reference, so it is removed at the end of
    // the test, before that list goes away.
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    // Beds per hospital level, starting at level 0. Slots count from 0, so slot 1 is the second
    // bed and first appears at level 3; slot 3 would need a fourth bed, which no level has, and
    // gives -1.
    bm->bedSlots = {0, 1, 1, 2, 3};
    bm->bedUseFoods = {10, 20};
    EXPECT_EQ(bm->GetBedSlotLevel(1), 3);
    EXPECT_EQ(bm->GetBedSlotLevel(3), -1);
    EXPECT_EQ(bm->GetBedUseFood(5), 20);
    EXPECT_EQ(bm->GetTotalBedAmount(), 3);
    SetBuilding(BT::HOSPITAL, 9);
    EXPECT_EQ(bm->GetBedAmount(), 3) << "levels past the table use the last entry";
    bm->bedUseFoods.clear();
    EXPECT_EQ(bm->GetBedUseFood(0), 0);

    // The patient only points at this record, so changing saved.currentHp changes the patient.
    // Missing 60 points at 5 per 10 seconds take 12 steps, or 120 seconds; 20 seconds after the
    // start, 100 remain.
    Character::CurrentData saved;
    saved.currentHp = 40;
    Character::Data patient;
    patient.currentData = &saved;
    patient.statData.hp = 100;
    // A hospital row of 5 hit points per 10 seconds (level 1).
    SetBuilding(BT::HOSPITAL, 1);
    EXPECT_EQ(bm->GetHealTotalTime(patient), 120);
    EXPECT_EQ(bm->GetHealRemainTime(patient, GameClock::CurrentTime() - 20), 100);
    saved.currentHp = 100;
    EXPECT_EQ(bm->GetHealTotalTime(patient), 0) << "nothing to heal";
    saved.currentHp = 40;
    // The missing points come to about 4.3 billion and the time to about 8.6 billion seconds. The
    // result has to be capped one below kNoHealing, or a very slow patient would be taken for one
    // who cannot heal.
    patient.statData.hp = INT32_MAX;
    saved.currentHp = INT32_MIN;
    EXPECT_EQ(bm->GetHealTotalTime(patient), BuildingManager::kNoHealing - 1)
        << "a time beyond an int stops below the never-heals mark";
    patient.statData.hp = 100;
    saved.currentHp = 40;

    // Without a usable row nobody heals: a time of 0 would free the bed at once.
    for (int level : {0, 9}) {
        // Cleared before SetBuilding because the missing row is reported while the building is
        // loaded, not when a healing time is asked for.
        errors.clear();
        SetBuilding(BT::HOSPITAL, level, level ? BS::COMPLETE : BS::NONE);
        EXPECT_EQ(bm->GetHealTotalTime(patient), BuildingManager::kNoHealing) << level;
        // The start lies 100000 seconds back, yet the mark must come through unchanged:
        // subtracting the elapsed time from it would turn it into an ordinary remaining time.
        EXPECT_EQ(bm->GetHealRemainTime(patient, GameClock::CurrentTime() - 100000),
                  BuildingManager::kNoHealing)
            << level;
        bool named = std::any_of(errors.begin(), errors.end(), [](const std::string& e) {
            return e.find("hospital's level 9 has no row in levelDataHOSPITAL") !=
                   std::string::npos;
        });
        EXPECT_EQ(named, level == 9) << "a built hospital without its row is named at load";
    }
    engine::Debug::RemoveLogListener(listener);
}

TEST_F(BuildingManagerTest, ViewsShareTheSavedEntries) {
    SetBuilding(BT::FARM, 2);
    // Compares addresses, not values: the view has to use the very entry that is saved, or changes
    // made through it would be lost to the player's data.
    EXPECT_EQ(View(BT::FARM).currentData, &player().buildingDatas.at(2));
    EXPECT_EQ(View(BT::FARM).currentLevelData->level, 2);
    EXPECT_EQ(View(BT::FARM).nextLevelData->level, 3);
    EXPECT_FALSE(player().HasBuilding(6));
    EXPECT_EQ(View(BT::HOSPITAL).currentData->state, BS::NONE)
        << "a fresh entry for an unbuilt kind";
    EXPECT_FALSE(View(BT::HOSPITAL).currentLevelData);
    SetBuilding(BT::FARM, 5);
    EXPECT_FALSE(View(BT::FARM).nextLevelData) << "no next row at the top";
    // The warehouse has a row for level 0, so an unbuilt one can still be looked up, while a
    // lookup without a building type gives null.
    EXPECT_EQ(bm->GetLevelData(BT::WAREHOUSE, 0)->level, 0);
    EXPECT_EQ(bm->GetLevelData(BT::NONE, 1), nullptr);
}

}  // namespace
