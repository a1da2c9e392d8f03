/*
 * Checks the panel that fills a chosen cell: building costs, the shortfall text, buying a mechanic
 * within the warehouse's space, the tabs with their blinking text, and the picture of a model row.
 * A purchase starts from the grid's current cell, passes the space and resource checks, and ends
 * in the player's stock, the list of owned mechanics and the grid. A cell must therefore be chosen
 * before a model is selected.
 */
#include <gtest/gtest.h>

#include "battle/DeployFixture.h"
#include "battle/DeployIndicator.h"
#include "battle/DeployObstacleModelItem.h"
#include "battle/ObstacleManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk::test {
namespace {

// Offers two models with the same cost that differ in storage, 2 and 3, against a warehouse with
// room for 5. The cell is chosen after Show, since Cell finds only cells the grid has already
// listed.
class DeployPanelTest : public DeployTest {
protected:
    void SetUp() override {
        DeployTest::SetUp();
        SetBuilding(Building::Type::WAREHOUSE, 1);  // room for 5 mechanics
        for (int id : {1, 2}) {
            Obstacle::ModelData m;
            m.id = id;
            m.type = Obstacle::Type::OBSTACLE;
            m.path = "barricade_wood";
            m.hp = 50;
            m.resourceWood = 15;
            m.resourceIron = 10;
            m.storage_amount = id == 1 ? 2 : 3;
            design().obstacleDatas.push_back(m);
        }
        ObstacleManager::Instance()->SetModelData(design().obstacleDatas);
        ObstacleManager::Instance()->obstacleResourceCost = 1.5f;
        panel = engine::GameObject::Create("deploy_indicator")->AddComponent<DeployIndicator>();
        Show();
        grid->currentFieldItem = Cell("1_1");
    }
    // Ids start at 1 and the models are added in id order, so id - 1 is the index. This holds only
    // while the fixture's models come first in the table.
    const Obstacle::ModelData& Model(int id) { return design().obstacleDatas[id - 1]; }
    void SetStock(int wood, int iron) {
        player().hasResources[Resource::Type::WOOD] = wood;
        player().hasResources[Resource::Type::IRON] = iron;
    }

    DeployIndicator* panel = nullptr;
};

TEST_F(DeployPanelTest, BuildingCostsRoundUpTheirShare) {
    // The factor is 1.5: wood is 15 * 1.5 = 22.5, rounded up to 23, and iron is 10 * 1.5 = 15,
    // which stays as it is.
    EXPECT_EQ(DeployIndicator::WoodCost(Model(1)), 23);  // 22.5
    EXPECT_EQ(DeployIndicator::IronCost(Model(1)), 15);
}

TEST_F(DeployPanelTest, TheShortfallNamesEveryMissingResourceOnItsOwnLine) {
    const std::string wood =
        TextFormat::Format(TextManager::Get("not_enough_resource"), TextManager::Get("wood"));
    const std::string iron =
        TextFormat::Format(TextManager::Get("not_enough_resource"), TextManager::Get("iron"));
    SetStock(100, 100);
    EXPECT_EQ(DeployIndicator::ShortfallText(23, 15), "");
    // 14 iron and 22 wood are each one below the cost, so they pin the edge of the comparison.
    // With both short, wood comes first and no line break trails the last line.
    SetStock(100, 14);
    EXPECT_EQ(DeployIndicator::ShortfallText(23, 15), iron);
    SetStock(22, 100);
    EXPECT_EQ(DeployIndicator::ShortfallText(23, 15), wood);
    SetStock(0, 0);
    EXPECT_EQ(DeployIndicator::ShortfallText(23, 15), wood + "\n" + iron);
}

TEST_F(DeployPanelTest, AMechanicIsBuiltOnlyWhenItsOwnSpaceFitsTheWarehouse) {
    SetStock(500, 500);
    // 2 of 5 taken: a model of 3 fits exactly, one more of 2 does not.
    player().obstacleDatas.emplace_back(Model(1));
    ASSERT_EQ(gm->GetMechanicStorageCount(), 2);
    // A stock of 500 covers several builds, so in this test only the space can refuse one.
    panel->SelectObstacleModel(Model(2));
    ASSERT_EQ(player().obstacleDatas.size(), 2u);
    EXPECT_EQ(player().hasResources[Resource::Type::WOOD], 500 - 23);
    EXPECT_EQ(player().hasResources[Resource::Type::IRON], 500 - 15);
    // Building also places: the new mechanic, last in the list, already stands on the chosen cell.
    EXPECT_TRUE(grid->IsDeploy("1_1", DeployType::MECHANIC, player().obstacleDatas.back().id));

    popups->opened.clear();
    // A different, empty cell is chosen, so that the refusal cannot come from the cell being
    // taken.
    grid->currentFieldItem = Cell("2_1");
    panel->SelectObstacleModel(Model(1));
    EXPECT_EQ(player().obstacleDatas.size(), 2u);                      // refused: 5 + 2 > 5
    EXPECT_EQ(player().hasResources[Resource::Type::WOOD], 500 - 23);  // nothing spent
    EXPECT_EQ(popups->Notices(), 1);                                   // "not_enough_warehouse"
}

TEST_F(DeployPanelTest, AShortBuildSpendsNothing) {
    // Wood is one short of 23 while iron is plentiful. Iron staying at 500 shows that both
    // resources are checked before either is spent.
    SetStock(22, 500);
    panel->SelectObstacleModel(Model(1));
    EXPECT_TRUE(player().obstacleDatas.empty());
    EXPECT_EQ(player().hasResources[Resource::Type::IRON], 500);
    EXPECT_FALSE(grid->IsDeploy("1_1"));
}

TEST_F(DeployPanelTest, TheChosenTabIsKeptAndTheTextBlinksWhileMechanicsWait) {
    auto* tab = engine::GameObject::Create("obstacle_current");
    auto* text = engine::GameObject::Create("Bling")->AddComponent<engine::Text>();
    panel->blingText = text;
    // The tab is picked by the name of the clicked object, so bare objects with the right names
    // are enough here.
    panel->ClickTab(tab);
    EXPECT_EQ(panel->currentTab, DeployIndicator::Tab::OBSTACLE_CURRENT);
    EXPECT_FALSE(panel->isBling);  // nothing owned waits

    // The id is set through the reference, so the player's own entry carries it when the list goes
    // to SetCurrentData and when its address is passed to SelectObstacle.
    Obstacle::CurrentData& owned = player().obstacleDatas.emplace_back(Model(1));
    owned.id = 7;
    ObstacleManager::Instance()->SetCurrentData(player().obstacleDatas);  // as a delivery does
    // Switching the object off and on stands for closing and opening the panel. The blink is
    // worked out again on opening, while the chosen tab must survive it.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);  // opened again
    EXPECT_EQ(panel->currentTab, DeployIndicator::Tab::OBSTACLE_CURRENT);
    EXPECT_TRUE(panel->isBling);
    EXPECT_TRUE(text->gameObject()->activeSelf());

    panel->SelectObstacle(&owned);  // the last waiting mechanic is placed
    panel->gameObject()->SetActive(true);
    EXPECT_FALSE(panel->isBling);
    EXPECT_FALSE(text->gameObject()->activeSelf());

    panel->ClickTab(engine::GameObject::Create("character"));
    EXPECT_EQ(panel->currentTab, DeployIndicator::Tab::CHARACTER);
    panel->ClickTab(engine::GameObject::Create("obstacle"));
    EXPECT_EQ(panel->currentTab, DeployIndicator::Tab::OBSTACLE);
}

TEST_F(DeployPanelTest, AModelRowWithoutItsAnimationShowsTheModelsFirstFrame) {
    // The town holds no animation for the wooden barricade: the row still shows its picture.
    ASSERT_EQ(ObstacleManager::Instance()->GetAnimationSprites("barricade_wood"), nullptr);
    auto* row = engine::GameObject::Create("Row")->AddComponent<DeployObstacleModelItem>();
    engine::GameObject* picture = engine::GameObject::Create("Picture");
    auto* image = picture->AddComponent<engine::Image>();
    row->ani = picture->AddComponent<UI2DSpriteAnimation>();
    row->SetData(Model(1));
    ASSERT_EQ(row->ani->frames.size(), 1u);
    ASSERT_TRUE(row->ani->frames.front());
    EXPECT_EQ(image->sprite(), row->ani->frames.front());

    Obstacle::ModelData unknown = Model(1);
    unknown.path = "no_such_mechanic";  // no picture at all: an empty row, not a null frame
    // The same row is filled a second time, so the frame left by the previous model has to be
    // cleared as well.
    row->SetData(unknown);
    EXPECT_TRUE(row->ani->frames.empty());
}

}  // namespace
}  // namespace vosk::test
