// The pause popup in the running game: a battle stands still under it, keeping its clock, its
// zombies and its speed, and resumes where it was; the retreat asks first, then ends the battle
// as lost without a result and takes the picked-up coins back; outside the town it shows the
// explore state.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "battle/ZombieManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/PlayerData.h"
#include "platform/core/Time.h"
#include "ui/HudScene.h"
#include "ui/PopupMessage.h"
#include "ui/PopupPause.h"

namespace vosk {
namespace {

// Brings a new game into the town and clears it of popups and tutorial hints, so the pause popup
// is the first thing to stop time in each test.
class PopupPauseTest : public test::HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        NewGame().tutorial = true;  // the town's own battles, not the tutorial's
        gm->GoScene(SceneFlow::Scene::TOWN);
        // The scene change takes some frames, so the game is stepped until it arrives, for at most
        // five simulated seconds. The assertion after the loop tells an arrival from a timeout.
        for (float t = 0; t < 5 && gm->CurrentScene() != SceneFlow::Scene::TOWN; t += kDt) Run(kDt);
        ASSERT_EQ(gm->CurrentScene(), SceneFlow::Scene::TOWN);
        // The check-in popup needs time to appear. Closing the popups at once would miss it, and
        // it would then lie over the battle.
        Run(1.5f);
        popups->CloseAll();  // the day's check-in opened on arrival
        p = gm->GetPlayerData();
        p->dragTutorial = true;  // the first battle's drag hint would pause it first
        battle = BattleManager::Instance();
    }
    /// A running battle at `speed`, some seconds in.
    void RunningBattle(float speed) {
        // `GameStart` is called directly instead of through the HUD, so the HUD's own battle flag
        // has to be set by hand.
        hud->battle().isBattle = true;
        battle->GameStart();
        Run(4.f);  // past the intro
        engine::Time::SetTimeScale(speed);
        Run(2.f);
        ASSERT_TRUE(battle->isStartGame);
    }
    // Opens the pause as the option button does, after marking the button ready by hand. The
    // result is null if another kind of popup is on top, so callers check it before use.
    PopupPause* Pause() {
        hud->panels().isPauseReady = true;
        hud->ClickOption();
        Run(0.3f);
        return dynamic_cast<PopupPause*>(popups->GetCurrentPopup());
    }
    // Returns -1 when there is no zombie manager, so that a missing manager is not mistaken for a
    // battle with 0 zombies.
    int Zombies() const {
        ZombieManager* z = battle->zombieManager.get();
        return z ? static_cast<int>(z->currentZombies.size()) : -1;
    }

    PlayerData* p = nullptr;
    BattleManager* battle = nullptr;
};

TEST_F(PopupPauseTest, ABattleStandsStillUnderThePauseAndResumesAtItsSpeed) {
    RunningBattle(2);
    PopupPause* pause = Pause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->stateText->text(),
              TextFormat::Format(TextManager::Get("current_battle_state"), gm->GetCurrentWave()));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    // These three figures are taken once time has stopped. Six seconds pass before they are
    // compared, long enough for a running clock to show.
    int clock = battle->battleTime;
    int zombies = Zombies();
    int remain = battle->zombieManager ? battle->zombieManager->remainZombieCount : -1;
    Run(6.f);
    EXPECT_EQ(battle->battleTime, clock) << "the clock stands still";
    EXPECT_EQ(Zombies(), zombies) << "nothing spawns";
    EXPECT_EQ(battle->zombieManager ? battle->zombieManager->remainZombieCount : -1, remain);
    EXPECT_TRUE(battle->isStartGame);

    pause->Close();
    // Read straight after `Close`, with no frames in between, so the speed must return when the
    // closing begins. A value of 2 rather than 1 shows that the earlier speed was remembered.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 2) << "double speed again";
    EXPECT_TRUE(hud->panels().isPauseReady);
    Run(3.f);
    EXPECT_GT(battle->battleTime, clock) << "the clock runs on from where it stood";
    EXPECT_TRUE(battle->isStartGame);
}

TEST_F(PopupPauseTest, RetreatAsksThenLosesTheBattleWithoutAResultAndTakesTheCoinsBack) {
    RunningBattle(1);
    int wave = gm->GetCurrentWave();
    // Imitates 30 coins picked up in battle: they are paid to the player and also entered in the
    // HUD's running total. `coins` is read after the payment, so `coins - 30` is the balance from
    // before it.
    gm->ChargeCoin(30);
    hud->markers().battleGetCoinAmount = 30;
    int coins = p->coin;
    PopupPause* pause = Pause();
    ASSERT_NE(pause, nullptr);

    pause->ClickTown();
    auto* box = dynamic_cast<PopupMessage*>(popups->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(TopMessage(), TextManager::Get("retreat_confirm"));
    box->ClickNo();
    Run(0.3f);
    EXPECT_TRUE(battle->isStartGame) << "no: the battle goes on";
    EXPECT_EQ(popups->GetCurrentPopup(), pause) << "still paused";
    // Answering no returns to the pause, not to the battle, so time must still be stopped.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);

    pause->ClickTown();
    // The second click opens a new question, so the box is looked up again rather than using the
    // pointer to the one already answered.
    box = dynamic_cast<PopupMessage*>(popups->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    box->ClickYes();
    Run(0.5f);
    EXPECT_FALSE(battle->isStartGame) << "the battle ended";
    EXPECT_FALSE(hud->battle().resultObj->activeSelf()) << "without a result panel";
    EXPECT_FALSE(hud->battle().isBattle);
    EXPECT_EQ(p->coin, coins - 30) << "the run's picked-up coins are taken back";
    EXPECT_EQ(hud->markers().battleGetCoinAmount, 0);
    EXPECT_EQ(gm->GetCurrentWave(), wave) << "a loss does not advance the wave";
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    // Answering yes must close the pause along with the question, otherwise a popup would be left
    // over the town.
    EXPECT_FALSE(popups->HasPopup());
}

// Leaves out the trip to the town, so the popup opens in the scene that `HudScene` starts in.
class PopupPauseOutsideTownTest : public test::HudScene {};

TEST_F(PopupPauseOutsideTownTest, OutsideTheTownItStopsTimeAndShowsTheExploreState) {
    NewGame();
    hud->panels().isPauseReady = true;
    hud->ClickOption();
    Run(0.3f);
    auto* pause = dynamic_cast<PopupPause*>(popups->GetCurrentPopup());
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(
        pause->stateText->text(),
        TextFormat::Format(TextManager::Get("current_explore_state"), gm->GetCurrentExploreName()));
    pause->Close();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace vosk
