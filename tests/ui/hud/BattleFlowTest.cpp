// The battle flow part on its own: the gauges' fills, and a battle without a game manager
// showing no rewards and counting the run's coins from zero.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

class BattleFlowTest : public HudPartsTest {
protected:
    BattleFlow& flow() { return parts().battle; }
};

TEST_F(BattleFlowTest, EachGaugeFillsFromItsOwnValue) {
    flow().playerGaugeImage = Make<engine::Image>("Player");
    flow().enemyGaugeImage = Make<engine::Image>("Enemy");
    flow().UpdatePlayerHPGauge(0.25f);
    flow().UpdateEnemyHPGauge(0.75f);
    EXPECT_FLOAT_EQ(flow().playerGaugeImage->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(flow().enemyGaugeImage->fillAmount(), 0.75f);
}

TEST_F(BattleFlowTest, ANewBattleCountsItsCoinsFromZeroAndShowsNoRewardsWithoutAGame) {
    parts().markers.ChargeCoin();
    parts().markers.ChargeCoin();
    flow().BattleStart();
    EXPECT_EQ(parts().markers.battleGetCoinAmount, 0);
    flow().GetRewardItems(RewardItem::Type::COIN, 0, 0, 5);  // no game to collect it
    EXPECT_EQ(flow().GetBattleRewardItemCount(), 0);
}

}  // namespace
}  // namespace vosk::test
