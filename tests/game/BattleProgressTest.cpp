// The battle deck, the wave progress and stage select, the deck lines, the coin-drop rate and
// the battle reward lists, run by the game manager's own parts.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/GameClock.h"
#include "game/BattleProgress.h"
#include "game/CharacterManager.h"
#include "game/EconomyFixture.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "town/BuildingManager.h"

namespace vosk::test {
namespace {

// Each test writes the player's record directly, then calls the game manager, which passes the
// work on to its parts. The helpers below only prepare that record, and nothing they set is
// checked until a call reads it.
class BattleProgressTest : public EconomyTest {
protected:
    BattleProgress& progress() { return gm->battle(); }
    // Overwrites whatever the cell held and hands back the stored cell, not the local copy. Keys
    // put the row first: "6_3" is row 6.
    DeployData& Cell(const std::string& key, DeployType type, int id) {
        DeployData d(key);
        d.type = type;
        d.deployId = id;
        return player().currentDeck[key] = d;
    }
    // Adds a mechanic without looking for one with the same id. An hp of 0 makes it destroyed,
    // which the deck layout treats as gone.
    void Owned(int id, int hp) {
        Obstacle::CurrentData m;
        m.id = id;
        m.currentHp = hp;
        m.maxHp = 10;
        player().obstacleDatas.push_back(m);
    }
    /// One wave row of 1,000 coins at half the drop rate, with wave 5 being played after 4 won.
    void WaveOfAThousandCoins() {
        // The row spans days 1 to 100, so wave 3 and wave 5 both find it and differ only in being
        // a replay or a new wave.
        ZombieWaveData row;
        row.startDay = 1;
        row.finishDay = 100;
        row.coin = 1000;
        design().zombieWaveData = {row};
        // Set by hand, so the result does not depend on the headquarters: 1000 coins at 50 percent
        // are 500. A later UpdateCoinDropRate would replace it.
        gm->promotions().currentCoinDropRate = 50;
        player().clearWaves = 4;
        player().currentWaves = 5;
    }
};

// clearWaves is the highest wave won and currentWaves the one being played. Only a win at
// clearWaves + 1 moves them: 6 and 7 become 7 and 8, while winning wave 7 again leaves both as
// they are.
TEST_F(BattleProgressTest, AWaveWonForTheFirstTimeAdvancesAndAReplayChangesNothing) {
    player().clearWaves = 6;
    player().currentWaves = 7;
    gm->ClearWave();
    EXPECT_EQ(player().clearWaves, 7);
    EXPECT_EQ(player().currentWaves, 8);
    EXPECT_TRUE(Saved());

    // The second value is the food cost, 0 here so that the choice cannot be refused.
    gm->SetCurrentStage({7, 0});
    EXPECT_EQ(player().currentWaves, 7);
    gm->ClearWave();
    EXPECT_EQ(player().clearWaves, 7);
    EXPECT_EQ(player().currentWaves, 7);
}

// The newest stage is the one after the last win. With 150 won that is 151, and 100 rows ending
// there begin at 151 - 99 = 52. With none won, stage 1 is the only row.
TEST_F(BattleProgressTest, TheStageSelectOffersTheNewestWaveAndAtMostTheLimitBeforeIt) {
    player().clearWaves = 150;
    auto rows = gm->GetStageSelectData();
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(rows.front().stage, 52);
    EXPECT_EQ(rows.back().stage, 151);

    player().clearWaves = 0;
    rows = gm->GetStageSelectData();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().stage, 1);
}

// With 5 food a cost of 6 is refused and the wave stays 9. A cost of exactly 5 is accepted and
// paid at once, which also shows that the refusal took nothing.
TEST_F(BattleProgressTest, AStageThatCostsMoreFoodThanOwnedIsNotChosen) {
    player().currentWaves = 9;
    player().hasResources[Resource::Type::FOOD] = 5;
    gm->SetCurrentStage({3, 6});
    EXPECT_EQ(player().currentWaves, 9);
    gm->SetCurrentStage({3, 5});
    EXPECT_EQ(player().currentWaves, 3);
    EXPECT_EQ(Stock(Resource::Type::FOOD), 0);
}

// A headquarters under construction counts as one level lower than its record says, because the
// new level is not usable until the work is done.
TEST_F(BattleProgressTest, DeckLinesFollowTheUsableHeadquartersLevel) {
    // Each pair is a line count and the headquarters level that opens it. Usable level 4 has
    // reached only {4, 1}, so four lines are open and the next one comes at level 5.
    progress().deployLineDatas = {{4, 1}, {5, 5}, {6, 10}};
    SetBuilding(Building::Type::HQ, 5, Building::State::BUILDING);  // upgrading 4 -> 5
    EXPECT_EQ(gm->GetCurrentDeployLineCount(), 4);
    EXPECT_EQ(gm->NextUnlockDeployLineHQLevel(), 5);
    SetBuilding(Building::Type::HQ, 5);
    EXPECT_EQ(gm->GetCurrentDeployLineCount(), 5);
    EXPECT_EQ(gm->NextUnlockDeployLineHQLevel(), 10);
    SetBuilding(Building::Type::HQ, 12);
    EXPECT_EQ(gm->GetCurrentDeployLineCount(), 6);
    EXPECT_EQ(gm->NextUnlockDeployLineHQLevel(), 12) << "no line left: the usable level";
    // Building level 1 leaves a usable level of 0, below the first pair, so there is no line at
    // all.
    SetBuilding(Building::Type::HQ, 1, Building::State::BUILDING);
    EXPECT_EQ(gm->GetCurrentDeployLineCount(), 0);
}

// Asking for a cell also repairs it: a unit that can't fight turns its cell to NONE. The cells
// cover a living survivor, one with no hp, one in a bed, and mechanics that are destroyed, intact
// and not owned.
TEST_F(BattleProgressTest, LayingTheDeckOutClearsCellsOfAbsentUnits) {
    Survivor(1, "0_0");
    Survivor(2, "1_0").currentData->currentHp = 0;
    player().characterDatas[1].currentHp = 10;
    // Survivor 3 gets hp so that the bed is the only reason left for clearing the cell.
    player().characterDatas[3].currentHp = 10;
    Cell("2_0", DeployType::CHARACTER, 3);
    player().bedDatas.push_back({0, 3, 0});  // healing
    // Standing before mechanic 8, it makes 8 move to the front when it is erased, so the lookup of
    // "4_0" afterwards has to find 8 at its new place.
    Owned(7, 0);                             // destroyed, first in the list
    Owned(8, 4);
    Cell("3_0", DeployType::MECHANIC, 7);
    Cell("4_0", DeployType::MECHANIC, 8);
    Cell("5_0", DeployType::MECHANIC, 9);  // sold elsewhere

    EXPECT_EQ(gm->GetBattleDeploy("0_0").type, DeployType::CHARACTER);
    EXPECT_EQ(gm->GetBattleDeploy("1_0").type, DeployType::NONE);
    EXPECT_EQ(gm->GetBattleDeploy("2_0").type, DeployType::NONE);
    EXPECT_EQ(gm->GetBattleDeploy("3_0").type, DeployType::NONE);
    ASSERT_EQ(player().obstacleDatas.size(), 1u) << "the destroyed mechanic left the list";
    EXPECT_EQ(player().obstacleDatas.front().id, 8);
    EXPECT_EQ(gm->GetBattleDeploy("4_0").type, DeployType::MECHANIC);
    EXPECT_EQ(gm->GetBattleDeploy("5_0").type, DeployType::NONE);
    // A key without a cell yields a separate value whose row is read from the key. The lookup must
    // not insert, or browsing the grid would fill the saved deck with empty cells.
    DeployData empty = gm->GetBattleDeploy("6_3");
    EXPECT_EQ(empty.type, DeployType::NONE);
    EXPECT_EQ(empty.row, 6);
    EXPECT_EQ(player().currentDeck.count("6_3"), 0u) << "an empty cell is not stored";
}

// The rate is 30 plus 3.5 per level. Level 3 gives 40.5, which goes to the even 40 where ordinary
// rounding would give 41; level 20 gives 30 + 70 = 100.
TEST_F(BattleProgressTest, TheCoinDropRateFollowsTheHeadquartersWithHalvesToEven) {
    EXPECT_EQ(Promotions::CoinDropRate(0), 30);
    EXPECT_EQ(Promotions::CoinDropRate(3), 40);  // 30 + 10.5
    EXPECT_EQ(Promotions::CoinDropRate(20), 100);
    SetBuilding(Building::Type::HQ, 3);
    // The rate is stored, not worked out when read, so it has to be updated after the headquarters
    // changes.
    gm->UpdateCoinDropRate();
    EXPECT_EQ(gm->promotions().currentCoinDropRate, 40);
}

// The first number of a row is its chance: 100 is kept every time, 0 never. The two skill rows
// become one of 2 + 3 = 5, then resources 6 and 8 fill the limit of three and resource 5 is left
// out. The coin row comes on top of the limit.
TEST_F(BattleProgressTest, KeptDropRowsOfOneKindMergeAndCountOnceTowardTheLimit) {
    using T = RewardItem::Type;
    progress().battleSuccesReward = {
        {100, {T::SKILL, 1, 0, 2, false}},    {100, {T::SKILL, 1, 0, 3, false}},
        {100, {T::RESOURCE, 6, 0, 1, false}}, {0, {T::RESOURCE, 7, 0, 1, false}},
        {100, {T::RESOURCE, 8, 0, 1, false}}, {100, {T::RESOURCE, 5, 0, 1, false}}};
    progress().battleSuccessRewardMaxCount = 3;
    auto rows = gm->GetBattleSuccessReward();
    ASSERT_EQ(rows.size(), 4u) << "three drop rows and the coin row";
    EXPECT_EQ(rows[0].amount, 5);
    EXPECT_EQ(rows[1].id, 6);
    EXPECT_EQ(rows[2].id, 8);
    EXPECT_EQ(rows[3].type, T::COIN);
}

// A new wave pays from the full 500 upwards, a replay from 150, the same as a defeat. Both ranges
// are 100 wide.
TEST_F(BattleProgressTest, TheCoinRowOfAWinIsSmallerForAReplayedWave) {
    WaveOfAThousandCoins();
    EXPECT_EQ(progress().BattleCoinRange(true), std::make_pair(500, 600));
    player().currentWaves = 3;
    EXPECT_EQ(progress().BattleCoinRange(true), std::make_pair(150, 250));
    EXPECT_EQ(progress().BattleCoinRange(false), std::make_pair(150, 250));
    // The amount is drawn at random, so only its bounds can be checked. The upper bound is
    // excluded: 249 is the most a range of 150 to 250 can pay.
    auto fail = gm->GetBattleFailReward();
    ASSERT_EQ(fail.size(), 1u);
    EXPECT_GE(fail[0].amount, 150);
    EXPECT_LT(fail[0].amount, 250);
}

// Stage 10 is a multiple of 5 and stage 11 is not. A period of 0 has to be ruled out before the
// remainder is taken, since dividing by zero is undefined; stage 0 gets no exception.
TEST_F(BattleProgressTest, TheDoubledRewardComesEveryBonusPeriodAndNeverForAZeroPeriod) {
    progress().clearBonusStage = 5;
    EXPECT_TRUE(progress().IsClearBonusStage(10));
    EXPECT_FALSE(progress().IsClearBonusStage(11));
    progress().clearBonusStage = 0;
    EXPECT_FALSE(progress().IsClearBonusStage(10));
    EXPECT_FALSE(progress().IsClearBonusStage(0));
}

// One counter serves both questions. While it is below continueAd the advert is offered, and it is
// also the index into continueCost: 0 gives 10, 1 gives 20.
TEST_F(BattleProgressTest, ContinuesCountWithinABattle) {
    progress().continueCost = {10, 20};
    progress().continueAd = 1;
    EXPECT_TRUE(gm->IsContinueAd());
    EXPECT_EQ(gm->GetContinueCost(), 10);
    gm->GameContinue();
    EXPECT_FALSE(gm->IsContinueAd());
    EXPECT_EQ(gm->GetContinueCost(), 20);
    gm->GameContinue();
    EXPECT_EQ(gm->GetContinueCost(), 0) << "past the list's end";
    // The result ends the battle and sets the counter back to 0, so the next battle starts at the
    // first price.
    gm->GameResult();
    EXPECT_EQ(gm->GetContinueCost(), 10);
}

// --- The result's rewards: granted here, only shown by the result panel ----------------------

class BattleRewardTest : public BattleProgressTest {
protected:
    using T = RewardItem::Type;
    // The base set-up has to run first, because progress() goes through the game manager. A win
    // then lists the skill uses, the wood and the coins in that order, after anything picked up.
    void SetUp() override {
        BattleProgressTest::SetUp();
        // Drops kept every time, so the rows are known.
        progress().battleSuccesReward = {{100, {T::SKILL, Skill(), 0, 2, false}},
                                         {100, {T::RESOURCE, Wood(), 0, 10, false}}};
        progress().battleSuccessRewardMaxCount = 3;
        // Coin rows of 150 or more, won or lost.
        WaveOfAThousandCoins();
    }
    // Reward rows hold a plain number as their id, whose meaning depends on the row's type, so the
    // enums are cast.
    static int Skill() { return static_cast<int>(SkillType::AIR_DROP); }
    static int Wood() { return static_cast<int>(Resource::Type::WOOD); }
    int Skills() { return player().hasSkill[SkillType::AIR_DROP]; }
};

// A battle runs Begin, Collect for each pick-up, then Settle. Begin empties the list, and a won
// Settle adds the drops and coins, grants the whole list and saves. A lost Settle lists its coin
// row without paying it.
TEST_F(BattleRewardTest, AWinGrantsEveryRowOnceAndSavesItALossOnlyListsItsRows) {
    progress().BeginBattleRewards();
    progress().CollectBattleReward({T::BUILDING_BOOSTER, 3, 300, 1, false});  // picked up
    const int skills = Skills(), wood = Stock(Resource::Type::WOOD), coins = player().coin;
    // Read after the pick-up, so the booster counted below proves that settling grants the row and
    // collecting does not.
    const int boosters = player().hasBuildingBooster[300];
    const auto& rows = progress().SettleBattleRewards(true);
    ASSERT_EQ(rows.size(), 4u) << "the picked-up row, two drops and the coin row";
    EXPECT_EQ(rows.back().type, T::COIN);
    EXPECT_EQ(Skills(), skills + 2);
    EXPECT_EQ(Stock(Resource::Type::WOOD), wood + 10);
    // A booster row holds its seconds in the level field, here 300, and the record counts boosters
    // by that length.
    EXPECT_EQ(player().hasBuildingBooster[300], boosters + 1) << "counted under its seconds";
    EXPECT_FALSE(player().hasBuildingBooster.contains(3)) << "not under its id";
    EXPECT_EQ(player().coin, coins + rows.back().amount);
    EXPECT_TRUE(Saved()) << "a closed game keeps what the panel showed";

    progress().BeginBattleRewards();
    // Read again because the win has raised both. The lost battle must leave them exactly here,
    // although its row shows 150 coins or more.
    const int coinsBefore = player().coin, skillsBefore = Skills();
    const auto& lost = progress().SettleBattleRewards(false);
    ASSERT_EQ(lost.size(), 1u) << "the rows of the win went with the new battle";
    EXPECT_EQ(lost.front().type, T::COIN);
    EXPECT_GE(lost.front().amount, 150);
    EXPECT_EQ(player().coin, coinsBefore);
    EXPECT_EQ(Skills(), skillsBefore);
    EXPECT_FALSE(progress().DoubleBattleRewards()) << "a loss has nothing to double";
    EXPECT_EQ(player().coin, coinsBefore);
}

// Doubling first grants the rows at their listed amounts, then doubles the list for display. The
// other order would grant 20 wood instead of 10, making 30 in all against the 20 shown.
TEST_F(BattleRewardTest, TheAdvertGrantsAWinOnceMoreAndShowsItDoubledOnlyOnce) {
    progress().BeginBattleRewards();
    progress().SettleBattleRewards(true);
    // Read after settling, so the differences below are the second grant alone.
    const int wood = Stock(Resource::Type::WOOD), skills = Skills();
    ASSERT_TRUE(progress().DoubleBattleRewards());
    EXPECT_EQ(Stock(Resource::Type::WOOD), wood + 10) << "granted again at the shown amount";
    EXPECT_EQ(Skills(), skills + 2);
    // Index 1 is the wood row, since nothing was picked up to stand before the two drops.
    EXPECT_EQ(progress().BattleRewards()[1].amount, 20) << "and shown doubled";
    EXPECT_FALSE(progress().DoubleBattleRewards());
    EXPECT_EQ(Stock(Resource::Type::WOOD), wood + 10) << "once per result";

    progress().BeginBattleRewards();
    EXPECT_FALSE(progress().DoubleBattleRewards()) << "nothing settled in the new battle";
    EXPECT_TRUE(progress().BattleRewards().empty());
}

// The cases share one record and their changes pile up, so a check compares with the copy taken
// just before its grant, or with a value no earlier case touches.
TEST_F(BattleRewardTest, EachKindIsGrantedByTheOperationThatOwnsIt) {
    Character::ModelData medic;
    medic.id = 105;
    medic.path = "survivor_medic";
    medic.hp = 80;
    Character::ModelData rifle = medic;
    rifle.id = 102;
    rifle.path = "survivor_rifle";
    design().characterDatas = {medic, rifle};
    player().characterDatas[102].id = 102;
    player().characterDatas[102].level = 3;
    // The roster joins the models with the saved survivors when it is fed, so both tables have to
    // be filled first. Only 102 gets a saved entry here; 105 is a model waiting to be granted.
    CharacterManager::Instance()->SetData(design(), player());
    // The booster case expects exactly one length in the record, so none may be left from the
    // set-up.
    player().hasBuildingBooster.clear();
    player().boostingFinishTime = 0;
    const int cap = BuildingManager::Instance()->MaxResource(Resource::Type::WOOD);
    // With a limit of 0 the clamped and the forced wood case would both expect 0 and could not be
    // told apart.
    ASSERT_GT(cap, 0);

    const int atk = static_cast<int>(Character::ItemType::ATK);
    const int booster = static_cast<int>(Resource::Type::BOOSTER);
    // What the row changed, read after the grant from the record as it was before.
    using Check = std::function<void(const PlayerData& before)>;
    // Comparing the whole record as JSON also catches a change in a field nobody thought to check.
    const Check nothing = [this](const PlayerData& before) {
        EXPECT_EQ(ToJson(player()), ToJson(before)) << "a display kind grants nothing";
    };
    // force is handed to ChargeReward, and saves tells whether the grant itself is expected to
    // write the record.
    struct Case {
        const char* what;
        RewardItem::Data row;
        bool force;
        bool saves;
        Check check;
    } cases[] = {
        {"none", {T::NONE, 1, 1, 5, false}, false, false, nothing},
        {"coins",
         {T::COIN, 0, 0, 250, false},
         false,
         false,
         [this](const PlayerData& b) { EXPECT_EQ(player().coin, b.coin + 250); }},
        {"a new survivor at the row's level",
         {T::CHARACTER, 105, 2, 1, false},
         false,
         false,
         [this](const PlayerData&) {
             // A failed ASSERT leaves only this lambda, which is enough to keep at() below from
             // throwing for a missing survivor.
             ASSERT_TRUE(player().characterDatas.count(105));
             EXPECT_EQ(player().characterDatas.at(105).level, 2);
             EXPECT_TRUE(CharacterManager::Instance()->GetData(105)) << "the roster knows it";
         }},
        {"a survivor already had is kept",
         {T::CHARACTER, 102, 1, 1, false},
         false,
         false,
         [this](const PlayerData&) { EXPECT_EQ(player().characterDatas.at(102).level, 3); }},
        {"items of the row's level",
         {T::CHARACTER_ITEM, atk, 2, 3, false},
         false,
         true,
         [this](const PlayerData& b) {
             // The copy is const and can't be indexed, so a missing item kind or level has to be
             // read as 0 by hand.
             const auto& had = b.hasCharacterItems;
             const int before =
                 had.count(Character::ItemType::ATK) && had.at(Character::ItemType::ATK).count(2)
                     ? had.at(Character::ItemType::ATK).at(2)
                     : 0;
             EXPECT_EQ(player().hasCharacterItems[Character::ItemType::ATK][2], before + 3);
         }},
        {"mechanics only come from quests", {T::MECHANIC, 1, 1, 2, false}, false, false, nothing},
        {"skill uses",
         {T::SKILL, Skill(), 0, 4, false},
         false,
         false,
         [this](const PlayerData& b) {
             EXPECT_EQ(Skills(), b.hasSkill.at(SkillType::AIR_DROP) + 4);
         }},
        {"wood up to the warehouse",
         {T::RESOURCE, Wood(), 0, cap * 2, false},
         false,
         true,
         [this, cap](const PlayerData&) { EXPECT_EQ(Stock(Resource::Type::WOOD), cap); }},
        {"wood past the warehouse when forced",
         {T::RESOURCE, Wood(), 0, cap * 2, false},
         true,
         true,
         [this, cap](const PlayerData&) { EXPECT_EQ(Stock(Resource::Type::WOOD), cap * 3); }},
        // A boost row: rate in `level`, seconds in `amount`; no resource called BOOSTER stocked.
        {"a production boost",
         {T::RESOURCE, booster, 2, 600, false},
         false,
         false,
         [this](const PlayerData&) {
             // The two fields swap their usual roles: level 2 becomes the rate and the amount of
             // 600 is added to the current time.
             EXPECT_EQ(player().boosingRate, 2);
             EXPECT_EQ(player().boostingFinishTime, GameClock::CurrentTime() + 600);
             EXPECT_FALSE(player().hasResources.count(Resource::Type::BOOSTER));
         }},
        {"a box", {T::BOX, 1, 1, 3, false}, false, false, nothing},
        {"building boosters by their seconds",
         {T::BUILDING_BOOSTER, 7, 3600, 2, false},
         false,
         false,
         [this](const PlayerData&) {
             EXPECT_EQ(player().hasBuildingBooster.size(), 1u);
             EXPECT_EQ(player().hasBuildingBooster[3600], 2) << "not under its id";
         }},
        {"a package's item tile",
         {T::PACKAGE_CHARACTER_ITEM, 1, 1, 5, false},
         true,
         false,
         nothing},
        {"a package's resource tile", {T::PACKAGE_RESOURCE, 1, 1, 5, false}, true, false, nothing},
        {"a package's repair tile", {T::PACKAGE_REPAIR, 1, 1, 5, false}, true, false, nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled again for each case, since the forced one leaves three times the limit. With a
        // limit of 100, a grant of 200 stays at 100 unless forced, then reaches 300.
        player().hasResources[Resource::Type::WOOD] = cap;  // a full warehouse
        const PlayerData before = player();
        // Without this, the save of an earlier case would still be found and would count for this
        // one.
        engine::Prefs::DeleteKey(PrefsKey::PLAYERDATA);
        gm->ChargeReward(c.row, c.force);
        c.check(before);
        EXPECT_EQ(Saved(), c.saves) << "only the item and resource grants save themselves";
    }
}

}  // namespace
}  // namespace vosk::test
