// The stage select, game speed and kits part on its own: where the list scrolls to, the speed
// label, and the kit buttons' checks without a battle.
#include <gtest/gtest.h>

#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

TEST(HudStageScroll, TheCurrentWaveScrollsBetweenTheFirstAndLastRow) {
    EXPECT_FLOAT_EQ(StageSelect::StageScrollValue(151, 52, 151), 1);
    EXPECT_FLOAT_EQ(StageSelect::StageScrollValue(52, 52, 151), 0);
    EXPECT_NEAR(StageSelect::StageScrollValue(101, 52, 151), 49.f / 99.f, 1e-6);
    EXPECT_FLOAT_EQ(StageSelect::StageScrollValue(1, 1, 1), 1) << "a single row";
    EXPECT_FLOAT_EQ(StageSelect::StageScrollValue(200, 52, 151), 1) << "past the last row";
}

TEST(HudGameSpeed, TheLabelRoundsTheSpeedUp) {
    struct {
        float scale;
        const char* text;
    } cases[] = {{1, "X1"}, {1.5f, "X2"}, {2, "X2"}, {3, "X3"}};
    for (const auto& c : cases) EXPECT_EQ(StageSelect::GameSpeedText(c.scale), c.text) << c.scale;
}

class StageSelectTest : public HudPartsTest {};

TEST_F(StageSelectTest, KitsAreOffWithoutARunningBattleOrTheirButtons) {
    StageSelect& stages = parts().stages;
    EXPECT_FALSE(stages.IsActiveRepairMechanic());
    EXPECT_FALSE(stages.IsActiveRepairHP()) << "no explore heal button set";
    stages.RepairCharacterObj(nullptr);  // nobody tapped: nothing happens
    stages.UsedRepairHP();               // no button: no cool-down to start
    stages.BattleButtonInitCool();
}

}  // namespace
}  // namespace vosk::test
