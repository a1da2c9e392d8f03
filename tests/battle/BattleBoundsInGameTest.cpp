// The town's battle ground as the scene sets it: survivors in battle keep behind the barricade,
// and every cell of the deck lies inside the ground they may move on.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/DeployFieldItem.h"
#include "battle/DeployManager.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "ui/GameUIManager.h"
#include "ui/InGameFixture.h"

namespace vosk {
namespace {

class BattleBoundsInGameTest : public test::InGameTest {
protected:
    BattleBoundsInGameTest() : InGameTest("vosk_battle_bounds") {}
};

TEST_F(BattleBoundsInGameTest, SurvivorsMoveOnlyBetweenTheDefeatLineAndTheBarricade) {
    ASSERT_TRUE(EnterTown());
    GameManager::Instance()->gameUIManager->ClickDeploy();  // the deck beside the barricade
    rt.Run(2.f);

    ASSERT_TRUE(BattleManager::HasInstance());
    ASSERT_TRUE(DeployManager::HasInstance());
    const engine::Rect& ground = BattleManager::Instance()->playerMovingBoundary;
    const engine::GameObject* barricade = engine::FindObjectByPath("TownRoot/Battle/Barricade");
    ASSERT_NE(barricade, nullptr);
    EXPECT_LT(ground.xMax(), barricade->transform().position().x)
        << "a survivor may not walk past the barricade into the zombies' side";
    const auto& cells = DeployManager::Instance()->currentDeployFieldItems;
    ASSERT_FALSE(cells.empty()) << "the deck is shown";
    for (const auto& [key, cell] : cells) {
        ASSERT_TRUE(cell) << key;
        const engine::Vector3 at = cell->transform().position();
        SCOPED_TRACE(key);
        EXPECT_GE(at.x, ground.xMin());
        EXPECT_LE(at.x, ground.xMax()) << "a survivor on this cell would be pulled off it";
        EXPECT_GE(at.y, ground.yMin());
        EXPECT_LE(at.y, ground.yMax());
    }
}

}  // namespace
}  // namespace vosk
