// The hospital's beds and queue as the game manager runs them: beds by level, laying down and
// queuing, due beds and the queue filling, the total time, coins and the advert, the deck, and
// what the record keeps.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/GameClock.h"
#include "foundation/TextManager.h"
#include "game/PrefsKey.h"
#include "game/RosterFixture.h"
#include "game/SaveManager.h"
#include "platform/device/Prefs.h"
#include "town/BuildingManager.h"

using namespace vosk;
using namespace vosk::test;
using BT = Building::Type;
using RT = Resource::Type;

namespace {

/// A hospital of level 1 (0.5 hit points a second; level 2 heals 1 a second), beds opening at
/// levels 1, 2 and 4, two places in the queue and five wounded survivors of 100 full hit points.
class HospitalTest : public RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        // Indexed by the hospital's level, with entry 0 for no hospital: level 3 repeats the two
        // beds of level 2, and the third bed comes at level 4.
        bm->bedSlots = {0, 1, 2, 2, 3};
        bm->bedUseFoods = {10, 20, 30};
        bm->bedWaitSlots = 2;
        SetBuilding(BT::HOSPITAL, 1);
        // Each survivor lacks 50 hit points, which takes 100 s at level 1 and 50 s at level 2. The
        // times in the tests below follow from this.
        for (int id = 101; id <= 105; ++id) Save(id, 1, 50);
        FeedRoster();
        player().hasResources[RT::FOOD] = 100;
        SavedSinceLast();  // what the set-up saved
    }
    // Hands out a copy, so a test holds the values as they were at the call. The id must be known
    // to the roster, since the result is dereferenced unchecked.
    Character::Data Entry(int id) { return *roster->GetData(id); }
    int Hp(int id) { return player().characterDatas.at(id).currentHp; }
    /// Puts survivor `id` on deck cell `cell`, remembering it as its cell.
    void OnDeck(int id, const std::string& cell) {
        // Both sides are written, the survivor's own cell and the deck's entry. The hospital
        // clears the entry but keeps the survivor's cell, which is how a healed survivor finds the
        // way back.
        player().characterDatas.at(id).deploy = cell;
        DeployData d(cell);
        d.type = DeployType::CHARACTER;
        d.deployId = id;
        player().currentDeck[cell] = d;
    }
    const DeployData& Cell(const std::string& key) { return player().currentDeck.at(key); }
    /// Whether the record was saved since the last look; forgets the save.
    bool SavedSinceLast() {
        // The answer is taken before the key is deleted. Without the deletion an older save would
        // still answer for the next look.
        bool saved = Saved();
        engine::Prefs::DeleteKey(PrefsKey::PLAYERDATA);
        return saved;
    }
    int64_t Now() { return GameClock::CurrentTime(); }
    // Lists the patients in bed order, with 0 for an empty bed, so one comparison checks both who
    // lies down and where.
    std::vector<int> BedIds() {
        std::vector<int> ids;
        for (const auto& b : player().bedDatas) ids.push_back(b.characterId);
        return ids;
    }
};

TEST_F(HospitalTest, BedsOpenWithTheHospitalsLevelAndNeverGoAway) {
    struct Case {
        int level;
        size_t beds;
    };
    // Past the table's end the last entry holds.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{9, 3}}) {
        // The cases must rise in level, because the list only grows: a lower level after a higher
        // one would still show the larger count.
        SetBuilding(BT::HOSPITAL, c.level);
        const auto& beds = gm->GetBedDatas();
        ASSERT_EQ(beds.size(), c.beds) << "level " << c.level;
        for (size_t i = 0; i < beds.size(); ++i) {
            EXPECT_EQ(beds[i].id, static_cast<int>(i));
            EXPECT_EQ(beds[i].characterId, 0);
            EXPECT_EQ(beds[i].startTime, 0);
        }
    }
    EXPECT_FALSE(SavedSinceLast()) << "growing the list is not saved by itself";
    bm->bedSlots = {0, 1};
    EXPECT_EQ(gm->GetBedDatas().size(), 3u) << "a smaller table takes no bed away";
}

TEST_F(HospitalTest, ASurvivorLiesDownForFoodOrWaitsForFreeAndLeavesTheDeck) {
    OnDeck(101, "0_0");
    OnDeck(102, "1_0");
    // True means a bed was given. False covers both a place in the queue and a refusal, so the
    // checks after each false call tell the two apart.
    EXPECT_TRUE(roster->HealCharacter(Entry(101), 10));
    EXPECT_EQ(BedIds(), std::vector<int>{101});
    EXPECT_EQ(player().bedDatas[0].startTime, Now());
    EXPECT_EQ(gm->GetResource(RT::FOOD), 90);
    EXPECT_EQ(Cell("0_0").type, DeployType::NONE);
    EXPECT_EQ(player().characterDatas.at(101).deploy, "0_0") << "the cell is remembered";
    EXPECT_TRUE(SavedSinceLast());
    EXPECT_TRUE(gm->IsHealCharacter(101));

    // The only bed is taken: the queue, for no food.
    EXPECT_FALSE(roster->HealCharacter(Entry(102), 20));
    EXPECT_EQ(gm->GetHealWaitCharacters(), std::vector<int>{102});
    EXPECT_EQ(gm->GetResource(RT::FOOD), 90);
    EXPECT_EQ(Cell("1_0").type, DeployType::NONE);
    EXPECT_FALSE(gm->IsHealCharacter(102)) << "the queue is no bed";
    EXPECT_TRUE(gm->IsHealWaitCharacter(102));
    EXPECT_TRUE(gm->IsInHospital(102));
    EXPECT_TRUE(SavedSinceLast());

    // Nobody is booked twice.
    EXPECT_FALSE(roster->HealCharacter(Entry(101), 0));
    EXPECT_FALSE(roster->HealCharacter(Entry(102), 0));
    EXPECT_EQ(gm->GetHealWaitCharacters(), std::vector<int>{102});

    // 102 already holds the first of the two places, so 103 takes the last one and 104 is turned
    // away.
    EXPECT_FALSE(roster->HealCharacter(Entry(103), 0));
    EXPECT_FALSE(roster->HealCharacter(Entry(104), 0));
    EXPECT_EQ(gm->GetHealWaitCharacters(), (std::vector<int>{102, 103}))
        << "the queue holds two; the third stays out";
    EXPECT_TRUE(SavedSinceLast()) << "a full queue still saves";

    roster->RemoveHealWaitCharacter(nullptr);
    EXPECT_FALSE(SavedSinceLast()) << "nobody given: nothing done";
    // The call takes a pointer, so the copy needs a name. Removal works from a copy, which shows
    // that the survivor is not matched by the address of the roster's own entry.
    Character::Data first = Entry(102);
    roster->RemoveHealWaitCharacter(&first);
    EXPECT_EQ(gm->GetHealWaitCharacters(), std::vector<int>{103});
    EXPECT_TRUE(SavedSinceLast());
}

TEST_F(HospitalTest, NotEnoughFoodAdmitsNobody) {
    // The bed is free but 5 food does not cover 10. The survivor is not sent to the queue instead,
    // although the queue is free of charge, and unlike a full queue this refusal saves nothing.
    player().hasResources[RT::FOOD] = 5;
    EXPECT_FALSE(roster->HealCharacter(Entry(101), 10));
    EXPECT_EQ(BedIds(), std::vector<int>{0});
    EXPECT_TRUE(gm->GetHealWaitCharacters().empty());
    EXPECT_EQ(gm->GetResource(RT::FOOD), 5);
    EXPECT_EQ(popups->Notices(), 1);
    EXPECT_FALSE(SavedSinceLast());
}

TEST_F(HospitalTest, TheQueueTakesTheBedUsedLongestAgo) {
    struct Case {
        std::vector<int64_t> freeSince;  // start times of the free beds' last patients
        size_t bed;                      // the bed the queued survivor takes
    };
    SetBuilding(BT::HOSPITAL, 4);  // three beds
    // The smallest start time wins and a tie goes to the lower bed. A bed never used has 0 and so
    // comes first: {500, 0, 0} gives bed 1, and {400, 400, 100} gives bed 2.
    for (Case c : {Case{{500, 0, 0}, 1}, Case{{0, 0, 0}, 0}, Case{{300, 100, 200}, 1},
                   Case{{400, 400, 100}, 2}, Case{{200, 200, 200}, 0}}) {
        player().bedDatas.clear();
        for (size_t i = 0; i < c.freeSince.size(); ++i)
            player().bedDatas.push_back({static_cast<int>(i), 0, c.freeSince[i]});
        // The queue is filled directly, so no food is spent and the check alone has to move the
        // survivor.
        player().healWaitCharacters = {104};
        gm->CheckBedState();
        std::vector<int> expected(3, 0);
        expected[c.bed] = 104;
        EXPECT_EQ(BedIds(), expected) << ::testing::PrintToString(c.freeSince);
        // These beds stood empty before the check, so healing starts now and not at the old stamp,
        // which belongs to the last patient.
        EXPECT_EQ(player().bedDatas[c.bed].startTime, Now());
        EXPECT_TRUE(player().healWaitCharacters.empty());
    }
}

TEST_F(HospitalTest, DueBedsFinishAndTheQueueMovesUpInOrder) {
    SetBuilding(BT::HOSPITAL, 2);  // two beds, one hit point a second
    OnDeck(101, "0_0");
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 0));  // 50 s
    // With 90 hit points 102 lacks only 10 and is due well before 101, so the second bed frees
    // first.
    Save(102, 1, 90);
    FeedRoster();
    ASSERT_TRUE(roster->HealCharacter(Entry(102), 0));  // 10 s
    ASSERT_FALSE(roster->HealCharacter(Entry(103), 0));
    ASSERT_FALSE(roster->HealCharacter(Entry(104), 0));

    Advance(9);
    gm->CheckBedState();
    EXPECT_EQ(BedIds(), (std::vector<int>{101, 102})) << "nobody is due yet";
    Advance(1);
    gm->CheckBedState();
    EXPECT_EQ(Hp(102), 100);
    EXPECT_EQ(BedIds(), (std::vector<int>{101, 103})) << "the first queued takes the freed bed";
    EXPECT_EQ(gm->GetHealWaitCharacters(), std::vector<int>{104});
    EXPECT_EQ(player().bedDatas[1].startTime, Now());

    // This is 50 s after the start, when 101 is due. 103 lay down at 10 s and needs until 60 s, so
    // it stays in the second bed while 104 takes the first.
    Advance(40);
    gm->CheckBedState();
    EXPECT_EQ(Hp(101), 100);
    EXPECT_EQ(Cell("0_0").type, DeployType::CHARACTER) << "back on its free deck cell";
    EXPECT_EQ(Cell("0_0").deployId, 101);
    EXPECT_EQ(BedIds(), (std::vector<int>{104, 103}));
    EXPECT_TRUE(gm->GetHealWaitCharacters().empty());
    EXPECT_EQ(Hp(104), 50) << "lying down is not healing";
}

TEST_F(HospitalTest, ABedThatFinishedUnseenCostsTheNextPatientNoTime) {
    // One bed: 101 needs 100 s, 102 waits and needs 100 s too.
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 0));
    ASSERT_FALSE(roster->HealCharacter(Entry(102), 0));
    const int64_t start = Now();
    // 100 s for the patient in the bed, then 100 s for the one waiting, since they share a single
    // bed.
    EXPECT_EQ(gm->GetHealTotalTime(), 200);

    // Nobody looks for 150 s; the next look settles what happened meanwhile.
    Advance(150);
    // The first patient was done at 100 s, so the second is entered as lying since then and has 50
    // of its 100 s behind it. Starting it at the moment of the look would stretch the promised 200
    // s to 250.
    gm->CheckBedState();
    EXPECT_EQ(Hp(101), 100);
    EXPECT_EQ(BedIds(), std::vector<int>{102});
    EXPECT_EQ(player().bedDatas[0].startTime, start + 100) << "lying since the bed freed";
    EXPECT_EQ(gm->GetHealTotalTime(), 50) << "the total promised at the start holds";

    // Both done long ago: one look heals them both.
    Advance(1000);
    gm->CheckBedState();
    EXPECT_EQ(Hp(102), 100);
    EXPECT_EQ(BedIds(), std::vector<int>{0});
}

TEST_F(HospitalTest, AFullSurvivorLaidDownIsFinishedByTheNextCheck) {
    // Nothing is missing, so the healing time is 0. The survivor is still admitted, and the check
    // frees the bed without the clock moving.
    Save(101, 1, 100);
    FeedRoster();
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 0));
    gm->CheckBedState();
    EXPECT_EQ(BedIds(), std::vector<int>{0});
}

TEST_F(HospitalTest, TotalTimeSchedulesTheQueueOntoTheBedThatFreesFirst) {
    struct Case {
        std::vector<int> bed, wait;
        int total;
    };
    constexpr int kNever = BuildingManager::kNoHealing;
    // In the first case the queue's 50 goes to the bed free at 100 and ends at 150. The 400 then
    // takes that same bed, since 150 comes before 300, and ends at 550. An overdue bed counts its
    // lateness: -20 + 30 = 10. A time of kNever stays exactly kNever when a wait is added to it.
    for (const Case& c : {Case{{100, 300}, {50, 400}, 550}, Case{{}, {}, 0}, Case{{}, {30}, 0},
                          Case{{0, 0}, {}, 0}, Case{{-20, 10}, {30}, 10}, Case{{-20, 10}, {}, 10},
                          Case{{kNever}, {100}, kNever}, Case{{5, kNever}, {kNever}, kNever}}) {
        EXPECT_EQ(GameManager::GetHealTime(c.bed, c.wait), c.total)
            << ::testing::PrintToString(c.bed) << " " << ::testing::PrintToString(c.wait);
    }

    // The whole hospital: a queue with no bed at all never empties.
    SetBuilding(BT::HOSPITAL, 0, Building::State::NONE);
    // With an empty bed list GetHealTime answers 0 even when someone waits, so the total for the
    // whole hospital has to treat this case on its own.
    player().healWaitCharacters = {101};
    EXPECT_EQ(gm->GetHealTotalTime(), kNever);
}

TEST_F(HospitalTest, CoinsHealEveryBedAndTheWholeQueueAtOnce) {
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 0));   // 100 s
    ASSERT_FALSE(roster->HealCharacter(Entry(102), 0));  // then 100 s more
    SavedSinceLast();
    // The price covers bed and queue together, 100 + 100 = 200 s. One coin less must heal nobody,
    // not even the patient already in the bed.
    const int price = bm->GetCoinCompleteCost(200);
    ASSERT_GT(price, 0);

    player().coin = price - 1;
    gm->CompleteHeal();
    ASSERT_FALSE(popups->messages.empty());
    EXPECT_EQ(popups->messages.back(), TextManager::Get("not_enough_coin"));
    EXPECT_EQ(BedIds(), std::vector<int>{101});
    EXPECT_EQ(Hp(101), 50);
    EXPECT_TRUE(SavedSinceLast()) << "saved anyway";

    player().coin = price + 5;
    // 102 is healed straight from the queue without ever getting the bed.
    gm->CompleteHeal();
    EXPECT_EQ(player().coin, 5);
    EXPECT_EQ(Hp(101), 100);
    EXPECT_EQ(Hp(102), 100);
    EXPECT_EQ(BedIds(), std::vector<int>{0});
    EXPECT_TRUE(gm->GetHealWaitCharacters().empty());
    EXPECT_EQ(deploy->replaced, (std::vector<int>{101, 102})) << "both go back to the deck";
    EXPECT_TRUE(SavedSinceLast());
}

TEST_F(HospitalTest, ATimeWithinTheFreeFinishHealsForNothing) {
    SetBuilding(BT::HOSPITAL, 2);
    Save(101, 1, 70);  // 30 s at one hit point a second
    FeedRoster();
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 0));
    // Guards the premise: if 30 s were to cost coins, the test would no longer show a free finish.
    ASSERT_EQ(bm->GetCoinCompleteCost(gm->GetHealTotalTime()), 0);
    const int coins = player().coin;
    gm->CompleteHeal();
    EXPECT_EQ(Hp(101), 100);
    EXPECT_EQ(player().coin, coins);
}

TEST_F(HospitalTest, AnAdvertTakesItsTimeOffEveryBed) {
    bm->advertiseFastTime = 60;
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 0));  // 100 s
    ASSERT_FALSE(roster->HealCharacter(Entry(102), 0));
    Advance(50);
    SavedSinceLast();
    // The time comes off first and the beds are settled in the same call, so 101 leaves and 102
    // moves up without a separate check.
    gm->FastHealing();
    EXPECT_EQ(Hp(101), 100) << "50 s lain and 60 s taken off: due";
    EXPECT_EQ(BedIds(), std::vector<int>{102});
    EXPECT_TRUE(SavedSinceLast());

    // The advert's wait: none before the first, then the term.
    gm->construction().buildingRewardAdvertiseTerm = 300;
    EXPECT_EQ(gm->GetBuildingRewardRemainTime(), 0);
    gm->SetBuildingAdReawrdTime();
    Advance(10);
    EXPECT_EQ(gm->GetBuildingRewardRemainTime(), 290);
    Advance(290);
    EXPECT_EQ(gm->GetBuildingRewardRemainTime(), 0);
    // The clock now stands 100 s before the advert's stamp (10 + 290 - 400). The plain difference
    // would be a wait of 400 s, and it is held to the term of 300.
    Advance(-400);
    EXPECT_EQ(gm->GetBuildingRewardRemainTime(), 300) << "a clock set back waits one term";
}

TEST_F(HospitalTest, TheHospitalsSurvivorsStayOffTheDeck) {
    OnDeck(101, "0_0");
    OnDeck(102, "1_0");
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 0));
    ASSERT_FALSE(roster->HealCharacter(Entry(102), 0));
    std::vector<int> free = Ids(roster->GetDeployAvailableCharacter());
    EXPECT_EQ(std::count(free.begin(), free.end(), 101), 0);
    EXPECT_EQ(std::count(free.begin(), free.end(), 102), 0);

    // A record from before keeps a queued survivor on its cell: the grid shows the cell empty.
    player().currentDeck["1_0"].type = DeployType::CHARACTER;
    EXPECT_EQ(gm->GetBattleDeploy("1_0").type, DeployType::NONE);
}

TEST_F(HospitalTest, BedsAndQueueSurviveASaveAndALoad) {
    SetBuilding(BT::HOSPITAL, 2);
    ASSERT_TRUE(roster->HealCharacter(Entry(101), 20));
    // Sets the two start times 7 s apart, so a load that mixed up the beds would be noticed.
    Advance(7);
    ASSERT_TRUE(roster->HealCharacter(Entry(102), 20));
    ASSERT_FALSE(roster->HealCharacter(Entry(103), 0));
    ASSERT_TRUE(Saved());
    std::shared_ptr<PlayerData> loaded = SaveManager::Instance()->LoadData();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->bedDatas.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded->bedDatas[i].id, player().bedDatas[i].id);
        EXPECT_EQ(loaded->bedDatas[i].characterId, player().bedDatas[i].characterId);
        EXPECT_EQ(loaded->bedDatas[i].startTime, player().bedDatas[i].startTime);
    }
    EXPECT_EQ(loaded->healWaitCharacters, std::vector<int>{103});
    // Two beds at 20 food each leave 60 of 100; the queued third paid nothing.
    EXPECT_EQ(loaded->hasResources[RT::FOOD], 60);
}

}  // namespace
