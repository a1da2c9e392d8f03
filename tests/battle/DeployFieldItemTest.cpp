/*
 * Checks how the cells of the deploy grid look and answer taps, and how a survivor's unit moves
 * between the town and a cell. The tests show the grid, tap a cell or place a survivor, then
 * compare the cell, the player's deck and the display's markers. Placing is recorded at once but
 * the unit arrives at the end of the frame, so Show and Place step one frame before a test looks
 * for it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BuyDeployLineIndicator.h"
#include "battle/DeployFieldItem.h"
#include "battle/DeployFixture.h"
#include "game/GameManager.h"
#include "platform/ui/Text.h"
#include "town/TownManager.h"
#include "units/CharacterPatrol.h"

namespace vosk::test {
namespace {

// Empty entries, other kinds of marker and markers whose object is switched off are left out, so
// the result is the number of line markers in use.
int LineMarkers(GameUIManager& hud) {
    return static_cast<int>(
        std::count_if(hud.markers().currentIndicators.begin(),
                      hud.markers().currentIndicators.end(), [](const auto& m) {
                          return m && dynamic_cast<BuyDeployLineIndicator*>(m.get()) &&
                                 m->gameObject()->activeSelf();
                      }));
}

TEST_F(DeployTest, OnlyTheFirstLockedCellCarriesTheLineMarker) {
    Show();
    // At headquarters level 1 the fixture opens four lines, columns 0 to 3. Column 4 is the first
    // locked one, and its entry {5, 3} is where the "Lv.3" in the marker's text comes from.
    ASSERT_FALSE(Cell("0_4")->IsOpen());
    EXPECT_TRUE(Cell("0_3")->IsOpen());
    ASSERT_EQ(LineMarkers(*hud), 1);
    auto* marker =
        dynamic_cast<BuyDeployLineIndicator*>(hud->markers().currentIndicators.back().get());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->targetObj.get(), Cell("0_4")->gameObject());
    std::string text = marker->costText->text();
    EXPECT_NE(text.find(" Lv.3"), std::string::npos) << text;
}

TEST_F(DeployTest, ShowingTheGridAgainKeepsOneLineMarker) {
    Show();
    Show();
    Show();
    EXPECT_EQ(LineMarkers(*hud), 1);
    // Once the display has taken its markers back, the next showing takes one anew.
    hud->ResetCurrentIndicators();
    Show();
    EXPECT_EQ(LineMarkers(*hud), 1);
    // The line opens: the marker goes.
    SetBuilding(Building::Type::HQ, 12);
    // Level 12 reaches the last entry, {8, 12}, so no locked column is left to carry a marker.
    Show();
    EXPECT_EQ(LineMarkers(*hud), 0);
}

TEST_F(DeployTest, ALockedCellOnlyAnswersWithTheUnlockCondition) {
    Show();
    popups->opened.clear();
    Cell("2_4")->ClickItem();
    EXPECT_EQ(popups->opened, std::vector<std::string>{"dialogue_bottom"});
    EXPECT_EQ(grid->currentFieldItem.get(), nullptr);
}

TEST_F(DeployTest, AnEmptyOpenCellOpensThePanelOverIt) {
    Hire(101);
    Show();
    Cell("1_1")->ClickItem();
    EXPECT_EQ(grid->currentFieldItem.get(), Cell("1_1"));
    bool shown = std::any_of(hud->markers().currentIndicators.begin(),
                             hud->markers().currentIndicators.end(), [&](const auto& m) {
                                 return m && m->gameObject()->name() == "deploy_indicator" &&
                                        m->targetObj.get() == Cell("1_1")->gameObject();
                             });
    EXPECT_TRUE(shown);
}

TEST_F(DeployTest, TappingAPlacedSurvivorSendsItBackToTheTown) {
    Hire(101);
    // With a single patrol area, the one the unit gets on its return can be compared directly at
    // the end of the test.
    town->patrolAreas = {engine::Rect(-2, -2, 4, 4)};
    town->UpdateCharacters();
    Character* inTown = town->GetCharacter(101);
    ASSERT_NE(inTown, nullptr);
    Show();
    Place(101, "3_1");
    DeployFieldItem* cell = Cell("3_1");
    Character* unit = cell->GetCurrentCharacter();
    EXPECT_EQ(unit, inTown) << "the cell holds the survivor's own town unit";
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->isBattle);
    EXPECT_TRUE(unit->gameObject()->activeSelf());
    EXPECT_EQ(unit->transform().position(), cell->StandPosition());

    cell->ClickItem();
    // The cell and the deck are checked separately: showing the grid reads the deck, so an entry
    // left there would bring the survivor back onto the cell.
    EXPECT_EQ(cell->data->type, DeployType::NONE);
    EXPECT_EQ(player().currentDeck["3_1"].type, DeployType::NONE);
    EXPECT_EQ(cell->GetCurrentCharacter(), nullptr);
    EXPECT_TRUE(unit->gameObject()->activeSelf()) << "back in the town, not hidden";
    EXPECT_FALSE(unit->isBattle);
    EXPECT_EQ(unit->patrol->patrolArea, town->patrolAreas[0]);
    engine::Vector3 at = unit->transform().position();
    EXPECT_TRUE(town->patrolAreas[0].Contains({at.x, at.y}));
}

TEST_F(DeployTest, TheUnitIsBroughtAtTheEndOfTheFrame) {
    Hire(101);
    Show();
    grid->currentFieldItem = Cell("0_0");
    // Called directly rather than through Place, which would step the frame and hide the moment
    // when the record exists without its unit.
    grid->ClickDeployItem(CharacterManager::Instance()->GetCharacterData(101));
    EXPECT_EQ(Cell("0_0")->GetCurrentCharacter(), nullptr);
    EXPECT_TRUE(grid->IsDeployCharacter(101));  // the record is there already
    rt.Step(1.f / 60.f);
    EXPECT_NE(Cell("0_0")->GetCurrentCharacter(), nullptr);
}

}  // namespace
}  // namespace vosk::test
