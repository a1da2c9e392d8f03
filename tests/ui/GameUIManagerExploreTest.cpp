// The display's explore panels in the running game, in the explore scene without a run: the
// skill gauge, the time and its stars, the intro's real-time length, the warning and the result
// panel of a cleared and of a failed run.
#include <gtest/gtest.h>

#include <string>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/BattleProgress.h"
#include "game/GameManager.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "ui/HudScene.h"
#include "ui/RewardItemList.h"

namespace vosk {
namespace {

using test::HudScene;
using Scene = SceneFlow::Scene;

// Drives the explore panels of the running display from a new game and reads back what is shown.
// Lit turns a row of numbered objects into a string of 0 and 1, so a whole row is compared at
// once, and RewardRows counts the tiles in the result panel. Tests that depend on the scene call
// Go first, because the display answers differently in the town and in the explore scene; the
// others feed the setters directly. The result test also reads the battle's reward list, so the
// panel is checked against its data.
class HudExploreTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        NewGame();
    }
    // Steps the game in kDt slices until the scene is reached, giving up after 5 seconds, then
    // runs half a second more to let the arrival settle. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void Go(Scene scene) {
        gm->GoScene(scene);
        for (float t = 0; t < 5 && gm->CurrentScene() != scene; t += kDt) Run(kDt);
        ASSERT_EQ(gm->CurrentScene(), scene);
        Run(0.5f);
    }
    std::string Lit(const std::string& prefix, int count) const {
        std::string lit;
        for (int i = 0; i < count; ++i) lit += Shown(prefix + std::to_string(i)) ? '1' : '0';
        return lit;
    }
    std::string Gauge() const { return Lit("UIBottom/ExploreControls/Skill/Gauge/Piece", 4); }
    int RewardRows() const {
        return static_cast<int>(hud->explore().exploreRewardItemList->GetList().size());
    }
};

TEST_F(HudExploreTest, GaugePiecesLightWhileTheShareIsAboveTheirPlaceAndFullMakesItReady) {
    struct Case {
        int current, total;
        const char* lit;
        bool ready;
    } cases[] = {{0, 10, "0000", false}, {5, 10, "1100", false}, {6, 10, "1110", false},
                 {10, 10, "1111", true}, {13, 10, "1111", true}, {99, 100, "1111", false}};
    // Piece i lights while current/total is above i/4: 5 of 10 is above 0 and 0.25 but not above
    // 0.5, so two light, and 6 of 10 adds the third. At 99 of 100 all four light, yet ready needs
    // the full total.
    for (const Case& c : cases) {
        hud->UpdateExploreSkill(c.current, c.total);
        EXPECT_EQ(Gauge(), c.lit) << c.current << "/" << c.total;
        EXPECT_EQ(Shown("UIBottom/ExploreControls/Skill/Active"), c.ready) << c.current;
    }
}

TEST_F(HudExploreTest, RemainingTimeLightsTheHeldStarsOnTheDisplayAndInTheResult) {
    hud->SetExploreRemainTime(75, 2);
    EXPECT_EQ(TextOf("ExploreCheckPoint/Time"), "01:15");
    EXPECT_EQ(Lit("ExploreCheckPoint/Stars/Star", 3), "110");
    EXPECT_EQ(Lit("ExploreResult/Stars/Star", 3), "110");
    // No time is left here and three stars still light, so the star count is taken as given and
    // not worked out from the time.
    hud->SetExploreRemainTime(0, 3);
    EXPECT_EQ(Lit("ExploreCheckPoint/Stars/Star", 3), "111");
    hud->SetExploreCheckPointState(3, 1);
    EXPECT_EQ(TextOf("ExploreCheckPoint/CheckPoint"), "1/3");
}

TEST_F(HudExploreTest, TheIntroEndsAfterItsRealTimeWhateverTheSpeedAndShowsTheControls) {
    Go(Scene::EXPLORE);
    // With the scale at 0 only real time can move the intro on: it is still up after 1 second and
    // gone after 1.75.
    engine::Time::SetTimeScale(0);
    hud->ExploreStart();
    EXPECT_TRUE(Shown("ExploreStart"));
    EXPECT_TRUE(Shown("UIBottom/ExploreControls"));
    EXPECT_FALSE(Shown("UIRight/Shop"));
    Run(1.0f);
    EXPECT_EQ(
        TextOf("ExploreStart/Text"),
        TextFormat::Format(TextManager::Get("current_explore_state"), gm->GetCurrentExploreName()));
    EXPECT_FALSE(Shown("ExploreCheckPoint"));
    Run(0.75f);
    EXPECT_FALSE(Shown("ExploreStart"));
    EXPECT_TRUE(Shown("ExploreCheckPoint"));
    EXPECT_TRUE(hud->panels().isPauseReady);
}

TEST_F(HudExploreTest, TheWarningShowsOnlyInTheExploreSceneAndHidesWhenItEnds) {
    Go(Scene::TOWN);
    hud->ShowWarning(true);
    EXPECT_FALSE(Shown("Warning"));
    EXPECT_FALSE(Shown("Hurry"));
    Go(Scene::EXPLORE);
    hud->ShowWarning(true);
    EXPECT_TRUE(Shown("Warning"));
    EXPECT_TRUE(Shown("Hurry"));
    Run(2);
    EXPECT_FALSE(Shown("Warning")) << "hidden once its animation is over";
    hud->ShowWarning(false);
    EXPECT_TRUE(Shown("Warning"));
    EXPECT_FALSE(Shown("Hurry"));
}

TEST_F(HudExploreTest, AClearShowsTheLootAndTheCoinsAFailureOnlyTheCoins) {
    Go(Scene::EXPLORE);
    // The failed run follows the cleared one on the same display, so its single row also proves
    // that the first run's loot is gone.
    for (bool clear : {true, false}) {
        SCOPED_TRACE(clear);
        hud->ExploreStart();
        hud->GetRewardItems(RewardItem::Type::CHARACTER_ITEM, 1, 1, 1);
        hud->GetRewardItems(RewardItem::Type::RESOURCE, 2, 0, 75);
        hud->markers().battleGetCoinAmount = 40;
        hud->SetExploreRemainTime(10, 2);
        hud->ShowExploreResult(clear);
        EXPECT_TRUE(Shown("ExploreResult"));
        EXPECT_EQ(Shown("ExploreResult/Clear"), clear);
        EXPECT_EQ(Shown("ExploreResult/Fail"), !clear);
        EXPECT_EQ(Lit("ExploreResult/Stars/Star", 3), clear ? "110" : "000");
        EXPECT_FALSE(Shown("ExploreCheckPoint"));
        const auto& rows = gm->battle().BattleRewards();
        // Two pickups and the coin row make 3. The coin row comes last in both cases, which
        // rows.back() relies on.
        ASSERT_EQ(rows.size(), clear ? 3u : 1u);
        EXPECT_EQ(rows.back().type, RewardItem::Type::COIN);
        EXPECT_EQ(rows.back().amount, 40);
        EXPECT_EQ(RewardRows(), clear ? 3 : 1);
    }
    // A failed run that picked up no coins shows no coin tile at all.
    hud->ExploreStart();
    hud->markers().battleGetCoinAmount = 0;
    hud->ShowExploreResult(false);
    EXPECT_TRUE(gm->battle().BattleRewards().empty());
    EXPECT_EQ(RewardRows(), 0);
    // The result's town button leads home and closes the panel.
    hud->explore().exploreResultTownButton->GetComponent<engine::Button>()->onClick.Invoke();
    // No frame runs after the tap: the panel closes inside the call, while the town is so far only
    // the target scene.
    EXPECT_FALSE(Shown("ExploreResult"));
    EXPECT_EQ(gm->TargetScene(), Scene::TOWN);
}

}  // namespace
}  // namespace vosk
