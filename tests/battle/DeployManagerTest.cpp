/*
 * Checks the deploy grid as a whole: which lines open with the headquarters, what the grid answers
 * about its cells, who may stay on them, and how healing, repair and saving treat the placed
 * units. The player's deck is the lasting record, and Show builds the cells from it, so changes
 * made straight to the deck or to a survivor's state count only after the next Show. Placing
 * through the panel updates the grid's record at once and brings the unit at the end of the frame.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/DeployFixture.h"
#include "battle/DeployManager.h"
#include "game/GameManager.h"
#include "game/SaveManager.h"
#include "services/FBANManager.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

// One headquarters situation and the grid it should give. "open" is the expected columnCount and
// "shown" the number of columns with cells: one more than "open" while a line is still locked, and
// all 8 in a test battle, where columnCount stays at 4.
struct LinesCase {
    const char* name;
    int hqLevel;
    Building::State state;
    bool testBattle;
    int open;
    int shown;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class DeployLinesTest : public DeployTest, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(DeployLinesTest, ShowsTheOpenLinesAndOneLockedLineWhileMoreCanOpen) {
    const LinesCase& c = GetParam();
    SetBuilding(Building::Type::HQ, c.hqLevel, c.state);
    if (c.testBattle) gm->currentCheats.push_back(Cheat::Type::TEST_BATTLE);
    Show();

    EXPECT_EQ(grid->columnCount, c.open);
    // There are seven rows, so level 1 with 5 columns shown gives 35 cells.
    ASSERT_EQ(ShownKeys().size(), static_cast<size_t>(7 * c.shown));
    // Rows first, columns within a row, keys without leading zeros.
    std::vector<std::string> expected;
    for (int r = 0; r < 7; ++r)
        for (int col = 0; col < c.shown; ++col)
            expected.push_back(std::to_string(r) + "_" + std::to_string(col));
    // The sequence is compared, not just the set of keys, so a change in the order of iteration
    // fails here too.
    EXPECT_EQ(ShownKeys(), expected);
    for (int col = 0; col < c.shown; ++col)
        EXPECT_EQ(Cell("3_" + std::to_string(col))->IsOpen(), c.testBattle || col < c.open)
            << "column " << col;
}

INSTANTIATE_TEST_SUITE_P(
    HeadquartersLevels, DeployLinesTest,
    ::testing::Values(
        LinesCase{"Level1FourOpenOneLocked", 1, Building::State::COMPLETE, false, 4, 5},
        LinesCase{"Level3FiveOpen", 3, Building::State::COMPLETE, false, 5, 6},
        LinesCase{"UpgradingTo3CountsAs2", 3, Building::State::BUILDING, false, 4, 5},
        LinesCase{"Level12AllEightNoLocked", 12, Building::State::COMPLETE, false, 8, 8},
        LinesCase{"TestBattleAllOpen", 1, Building::State::COMPLETE, true, 4, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeployTest, NextLineOpensAtTheFirstHigherHeadquartersLevel) {
    SetBuilding(Building::Type::HQ, 4);
    // Level 4 lies between the entries {5, 3} and {6, 6}: five lines are open and the next one
    // needs level 6.
    EXPECT_EQ(gm->GetCurrentDeployLineCount(), 5);
    EXPECT_EQ(gm->NextUnlockDeployLineHQLevel(), 6);
    SetBuilding(Building::Type::HQ, 14);
    EXPECT_EQ(gm->NextUnlockDeployLineHQLevel(), 14);  // no line left: the level itself
}

TEST_F(DeployTest, ABattleNeedsFourSurvivorsOnTheGrid) {
    for (int id = 101; id <= 104; ++id) Hire(id);
    Show();
    Place(101, "0_0");
    Place(102, "1_0");
    Place(103, "2_0");
    popups->opened.clear();
    // The check is not a plain query: with too few survivors it also opens a notice. The popups
    // are cleared before each call so that only its own notice is counted.
    EXPECT_FALSE(grid->isBattleAvailable());
    EXPECT_EQ(popups->Notices(), 1);  // "not_enough_battle_survivor" with 4

    Place(104, "3_0");
    popups->opened.clear();
    EXPECT_TRUE(grid->isBattleAvailable());
    EXPECT_EQ(popups->Notices(), 0);
}

TEST_F(DeployTest, AutoHealFillsTheWeakestFirstFoundOnATie) {
    for (int id = 101; id <= 103; ++id) Hire(id);
    Show();
    Place(101, "0_0");
    Place(102, "0_1");
    Place(103, "1_0");
    Character* a = Cell("0_0")->GetCurrentCharacter();
    Character* b = Cell("0_1")->GetCurrentCharacter();
    Character* c = Cell("1_0")->GetCurrentCharacter();
    ASSERT_TRUE(a && b && c);
    rt.Run(1.f, 0.1f);  // the units have entered
    ASSERT_TRUE(a->alive && b->alive && c->alive);
    // Two units tie at 0.5, and the one at 0.8 stands on the first cell. Its turn coming last
    // shows that health decides before the order of cells does. One call fills one unit.
    b->GetHPObj()->SetHP(0.5f);
    c->GetHPObj()->SetHP(0.5f);
    a->GetHPObj()->SetHP(0.8f);

    EXPECT_TRUE(grid->AutoHeal());
    EXPECT_FLOAT_EQ(b->GetHPObj()->GetHP(), 1.f);  // 0_1 comes before 1_0
    EXPECT_FLOAT_EQ(c->GetHPObj()->GetHP(), 0.5f);
    EXPECT_TRUE(grid->AutoHeal());
    EXPECT_FLOAT_EQ(c->GetHPObj()->GetHP(), 1.f);
    EXPECT_TRUE(grid->AutoHeal());
    EXPECT_FLOAT_EQ(a->GetHPObj()->GetHP(), 1.f);
    EXPECT_FALSE(grid->AutoHeal());    // all full: the kit is kept
    EXPECT_FALSE(grid->AutoRepair());  // no mechanic placed
}

TEST_F(DeployTest, QuestionsAnswerFromTheGridLastShownNotTheDeck) {
    Hire(101);
    Hire(102);
    Survivor(101, "2_1");
    EXPECT_FALSE(grid->IsDeployCharacter(101));  // never shown in this scene
    Show();
    EXPECT_TRUE(grid->IsDeployCharacter(101));
    EXPECT_TRUE(grid->IsDeploy("2_1"));
    EXPECT_TRUE(grid->IsDeploy("2_1", DeployType::CHARACTER, 101));
    // The id alone does not match: a mechanic numbered 101 would be something else than survivor
    // 101, so the type is compared as well.
    EXPECT_FALSE(grid->IsDeploy("2_1", DeployType::MECHANIC, 101));
    EXPECT_FALSE(grid->IsDeploy("6_4"));
    EXPECT_EQ(grid->GetCharacterCount(), 1);
    // A deck entry made after showing is not seen until the grid is shown again.
    Survivor(102, "0_0");
    EXPECT_FALSE(grid->IsDeployCharacter(102));
    Show();
    EXPECT_TRUE(grid->IsDeployCharacter(102));
}

TEST_F(DeployTest, DeadOrHealingSurvivorsLeaveTheirCellsWhenShown) {
    Hire(101);
    Hire(102);
    Hire(103);
    Hire(104);
    Survivor(101, "0_0");
    Survivor(102, "1_0");
    Survivor(103, "2_0");
    Survivor(104, "3_0");
    // Each of the three leaves for a different reason: 101 has no health, 102 lies in a bed
    // although its health is still 100, and 103 waits for a bed with 40.
    player().characterDatas[101].currentHp = 0;
    player().bedDatas.push_back({0, 102, 0});
    player().characterDatas[103].currentHp = 40;
    player().healWaitCharacters = {103};  // waiting for a bed
    Show();
    EXPECT_EQ(grid->GetCharacterCount(), 1) << "only the healthy one stays";
    // The deck itself must be cleared, not just the view of it.
    for (const char* key : {"0_0", "1_0", "2_0"})
        EXPECT_EQ(player().currentDeck[key].type, DeployType::NONE) << key;
    EXPECT_EQ(player().currentDeck["3_0"].type, DeployType::CHARACTER);
}

TEST_F(DeployTest, AReturningSurvivorTakesItsOldCellOnlyWhileItIsFree) {
    Hire(101);
    Hire(102);
    Show();
    Place(101, "2_2");
    Cell("2_2")->ClickItem();  // taken off by the player: the remembered cell stays
    rt.Step(1.f / 60.f);
    EXPECT_FALSE(grid->IsDeployCharacter(101));
    EXPECT_EQ(player().characterDatas[101].deploy, "2_2");

    // CharacterReplace works from the key remembered in the survivor's record, which is why taking
    // a unit off must not erase it. The placement is visible without stepping a frame.
    grid->CharacterReplace(CharacterManager::Instance()->GetCharacterData(101));
    EXPECT_TRUE(grid->IsDeploy("2_2", DeployType::CHARACTER, 101));

    // Frees the cell for 102. Survivor 101 still remembers "2_2", but the newcomer keeps it and
    // 101 is not moved to another cell.
    Cell("2_2")->ClickItem();
    Place(102, "2_2");
    grid->CharacterReplace(CharacterManager::Instance()->GetCharacterData(101));
    EXPECT_TRUE(grid->IsDeploy("2_2", DeployType::CHARACTER, 102));  // occupied: stays off
    EXPECT_FALSE(grid->IsDeployCharacter(101));
}

TEST_F(DeployTest, PlacementSurvivesSaveAndLoad) {
    for (int id = 101; id <= 104; ++id) Hire(id);
    Show();
    Place(101, "0_1");
    Place(102, "3_2");
    Place(103, "6_3");
    Place(104, "4_0");
    gm->SaveGame();
    ASSERT_TRUE(Saved());

    std::shared_ptr<PlayerData> loaded = SaveManager::Instance()->LoadData();
    ASSERT_NE(loaded, nullptr);
    // A placement is stored twice, as the key in the survivor's record and as an entry in the
    // deck, and both have to come back. The key "6_3" reads as row 6, column 3.
    EXPECT_EQ(loaded->characterDatas[102].deploy, "3_2");
    const DeployData& cell = loaded->currentDeck["6_3"];
    EXPECT_EQ(cell.type, DeployType::CHARACTER);
    EXPECT_EQ(cell.deployId, 103);
    EXPECT_EQ(cell.row, 6);
    EXPECT_EQ(cell.column, 3);

    // The order matters: Roster hands the character manager whatever player() holds at that
    // moment, so the loaded data must be set first, and Show then fills the cells from it.
    gm->SetPlayerData(loaded);
    Roster();
    Show();
    EXPECT_TRUE(grid->IsDeploy("0_1", DeployType::CHARACTER, 101));
    EXPECT_TRUE(grid->IsDeploy("4_0", DeployType::CHARACTER, 104));
    EXPECT_EQ(grid->GetCharacterCount(), 4);
    ASSERT_NE(Cell("3_2")->GetCurrentCharacter(), nullptr);
}

TEST_F(DeployTest, RepairAfterABattleAsksThenSpendsOneKit) {
    Hire(101);
    Show();
    Place(101, "0_0");
    Character* unit = Cell("0_0")->GetCurrentCharacter();
    ASSERT_NE(unit, nullptr);
    rt.Run(1.f, 0.1f);
    popups->opened.clear();
    // Unhurt units and a missing kit both end in a notice with no question asked. The empty
    // message list tells these two outcomes from the later one.
    grid->ClickRepair();  // nothing hurt
    EXPECT_EQ(popups->Notices(), 1);
    EXPECT_TRUE(popups->messages.empty());

    unit->GetHPObj()->SetHP(0.4f);
    player().hasResources[Resource::Type::REPAIR_KIT] = 0;
    popups->opened.clear();
    grid->ClickRepair();  // no kit: the notice that leads to the shop
    EXPECT_EQ(popups->Notices(), 1);
    EXPECT_TRUE(popups->messages.empty());

    player().hasResources[Resource::Type::REPAIR_KIT] = 2;
    grid->ClickRepair();
    ASSERT_EQ(popups->messages.size(), 1u);
    // The answer comes through the callback. "No" leaves the kits and the health untouched, and
    // the same callback is then called with "yes", which takes the kits from 2 to 1.
    popups->lastCallback(false);
    EXPECT_EQ(player().hasResources[Resource::Type::REPAIR_KIT], 2);
    EXPECT_LT(unit->GetHPObj()->GetHP(), 1.f);
    popups->lastCallback(true);
    EXPECT_EQ(player().hasResources[Resource::Type::REPAIR_KIT], 1);
    EXPECT_FLOAT_EQ(unit->GetHPObj()->GetHP(), 1.f);
    // The repair also reaches the player's record, so the health is restored in the data that gets
    // saved and not on the unit alone.
    EXPECT_EQ(player().characterDatas[101].currentHp, 100);
    EXPECT_EQ(unit->transform().position(), Cell("0_0")->StandPosition());
}

// Keeps the arguments of each repair event in a list, so the test can read back what was reported.
struct RepairAnalytics : FBANManager {
    void RepairDeploy(int wave, bool clear) override { repairs.push_back({wave, clear}); }
    std::vector<std::pair<int, bool>> repairs;
};

TEST_F(DeployTest, TheRepairEventCarriesTheResultThePanelShowed) {
    // An instance that already exists is destroyed at once, before the recording one is created,
    // so that the two do not compete for the same role.
    if (FBANManager::HasInstance()) engine::DestroyImmediate(FBANManager::Instance()->gameObject());
    auto* analytics = engine::GameObject::Create("FBANManager")->AddComponent<RepairAnalytics>();
    Hire(101);
    Show();
    Place(101, "0_0");
    Character* unit = Cell("0_0")->GetCurrentCharacter();
    ASSERT_NE(unit, nullptr);
    // Wave 5 lost after wave 4 was won, then wave 5 won for the first time: the numbers alone
    // read alike.
    struct Case {
        int cleared, current;
        bool won;
    } cases[] = {{4, 5, false}, {5, 6, true}};
    // In both cases the current wave is the cleared one plus 1, so the result has to come from
    // currentBattleClear. The expected events are (5, false) and (6, true).
    for (const Case& c : cases) {
        player().clearWaves = c.cleared;
        player().currentWaves = c.current;
        hud->battle().currentBattleClear = c.won;
        // The previous round spent the kit and healed the unit, so both are set again. Otherwise
        // ClickRepair would stop at a notice.
        player().hasResources[Resource::Type::REPAIR_KIT] = 1;
        unit->GetHPObj()->SetHP(0.4f);
        popups->messages.clear();
        grid->ClickRepair();
        ASSERT_EQ(popups->messages.size(), 1u);
        popups->lastCallback(true);
        ASSERT_FALSE(analytics->repairs.empty());
        EXPECT_EQ(analytics->repairs.back(), std::make_pair(c.current, c.won)) << c.won;
    }
}

TEST_F(DeployTest, FirstEmptyKeyRunsRowsFirst) {
    // Set by hand, as the grid is not shown here. It bounds the search: with 0_0 and 0_1 taken,
    // 0_2 lies beyond the two open columns and the next candidate is 1_0.
    grid->columnCount = 2;
    std::map<std::string, DeployData> deck;
    for (const char* key : {"0_0", "0_1"}) {
        DeployData d(key);
        d.type = DeployType::CHARACTER;
        deck[key] = d;
    }
    EXPECT_EQ(grid->GetEmptyDeployNum(deck), std::optional<std::string>("1_0"));
    deck["1_0"] = DeployData("1_0");  // NONE counts as empty
    EXPECT_EQ(grid->GetEmptyDeployNum(deck), std::optional<std::string>("1_0"));
}

}  // namespace
}  // namespace vosk::test
