// The battle's start, win and loss against recording spawner, grid, display, quests and
// analytics; the clock, the game speed, the camera limits and shake, and the barricade.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/GameOverTrigger.h"
#include "battle/ReplayManager.h"
#include "battle/ZombieManager.h"
#include "game/EconomyFixture.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "platform/motion/FollowCamera.h"
#include "platform/physics/BoxCollider2D.h"
#include "services/FBANManager.h"
#include "ui/GameUIManager.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

// One list for all recorders, so the order of calls across different components can be compared.
// It outlives each test, which is why SetUp empties it.
std::vector<std::string> battleCalls;
void Note(std::string s) {
    battleCalls.push_back(std::move(s));
}

// Like the other recorders here, it does not call its base: no zombies spawn, and a test sees only
// what the battle manager itself does.
struct RecZombies : ZombieManager {
    void GameStart() override { Note("zombies.GameStart"); }
};
struct RecDeploy : DeployManager {
    void CharactersBattleStart() override { Note("deploy.CharactersBattleStart"); }
    void FinishBattle() override { Note("deploy.FinishBattle"); }
    // No expected list holds this call, so a battle step that made it would fail the exact
    // comparisons.
    void CompleteDeploy() override { Note("deploy.CompleteDeploy"); }
};
struct RecHud : GameUIManager {
    void BattleStart() override { Note("hud.BattleStart"); }
    void ShowResult(bool clear) override {
        Note(std::string("hud.ShowResult ") + (clear ? "win" : "loss"));
    }
};
struct RecAnalytics : FBANManager {
    void StartBattle() override { Note("analytics.StartBattle"); }
    // Only the wave and the outcome are noted; the other figures are left unchecked.
    void EndBattle(int wave, bool clear, int, int, int, int) override {
        Note("analytics.EndBattle wave " + std::to_string(wave) + (clear ? " clear" : " fail"));
    }
};
struct RecQuests : QuestManager {
    // The quest type is noted as its number, so the "quest.Daily 8 +1" in the expected lists
    // depends on the order of Quest::Type.
    void CheckDailyQuest(Quest::Type type, int, int step) override {
        Note("quest.Daily " + std::to_string(int(type)) + " +" + std::to_string(step));
    }
};
struct RecBarricade : Character {
    // Since the real Init does not run, the health the barricade test reads must have been set by
    // the battle manager.
    void Init() override { Note("barricade.Init"); }
};

class BattleManagerTest : public EconomyTest {
protected:
    // The base goes first because it provides `gm` and the player record. Stored preferences are
    // wiped, since a GAME_SPEED left by another test would change the speed at which a battle
    // starts.
    void SetUp() override {
        EconomyTest::SetUp();
        battleCalls.clear();
        engine::Prefs::DeleteAll();
        auto* root = engine::GameObject::Create("Battle");
        zombies = root->AddComponent<RecZombies>();
        deploy = engine::GameObject::Create("Deploy")->AddComponent<RecDeploy>();
        hud = engine::GameObject::Create("HUD")->AddComponent<RecHud>();
        gm->gameUIManager = hud;
        engine::GameObject::Create("Analytics")->AddComponent<RecAnalytics>();
        engine::GameObject::Create("Quests")->AddComponent<RecQuests>();
        battle = root->AddComponent<BattleManager>();
        battle->zombieManager = zombies;
        auto* wall = engine::GameObject::Create("Barricade");
        barricadeHp = wall->AddComponent<HPObject>();
        barricade = wall->AddComponent<RecBarricade>();
        barricade->hpObject = barricadeHp;
        battle->townBarricade = barricade;
        battle->townBarricadeHP = {100, 110, 120, 130, 140, 150};
        // Wave 7 is the one about to be fought and 6 the last one cleared; the win and loss tests
        // count from these.
        player().currentWaves = 7;
        player().clearWaves = 6;
        rt.Run(0.02f, 1.f / 60);  // the barricade's own start-up
        // The components' own start-up may already have noted calls, such as the barricade's Init,
        // which would otherwise head every expected list.
        battleCalls.clear();
    }
    // The time scale and the preferences are shared by the whole process, so a speed left behind
    // would carry over into the next test.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::Prefs::DeleteAll();
        EconomyTest::TearDown();
    }
    std::vector<std::string> Calls() const { return battleCalls; }
    // Starts a battle and drops the calls of the start, so that a test sees only those of the end.
    void Start() {
        battle->GameStart();
        battleCalls.clear();
    }

    RecZombies* zombies = nullptr;
    RecDeploy* deploy = nullptr;
    RecHud* hud = nullptr;
    BattleManager* battle = nullptr;
    HPObject* barricadeHp = nullptr;
    RecBarricade* barricade = nullptr;
};

TEST_F(BattleManagerTest, AStartRunsItsStepsInOrderAndStartsTheClock) {
    battle->GameStart();
    EXPECT_TRUE(battle->isStartGame);
    std::vector<std::string> expected = {"zombies.GameStart", "barricade.Init",
                                         "deploy.CharactersBattleStart", "hud.BattleStart",
                                         "analytics.StartBattle"};
    EXPECT_EQ(Calls(), expected);
    // The extra 0.05 seconds keeps the check clear of the moment the clock ticks, where the
    // rounding of 1/60 steps could decide the result.
    rt.Run(3.05f, 1.f / 60);
    EXPECT_EQ(battle->battleTime, 3);
    // A paused game stops the clock.
    engine::Time::SetTimeScale(0);
    rt.Run(2.f, 1.f / 60);
    EXPECT_EQ(battle->battleTime, 3);
}

// After 2.05 + 1 seconds a single clock shows 3. A second one started by the repeated call would
// have added its own tick and shown 4.
TEST_F(BattleManagerTest, ASecondStartWhileRunningIsIgnored) {
    battle->GameStart();
    rt.Run(2.05f, 1.f / 60);
    battleCalls.clear();
    battle->GameStart();
    EXPECT_TRUE(Calls().empty()) << "no second spawn, banner or event";
    EXPECT_EQ(battle->battleTime, 2) << "the clock runs on";
    rt.Run(1.f, 1.f / 60);
    EXPECT_EQ(battle->battleTime, 3) << "one clock, not two";
}

TEST_F(BattleManagerTest, AWinRunsItsStepsInOrderReportsTheFoughtWaveAndAdvances) {
    Start();
    battle->ClearWave();
    // Analytics comes first and still says wave 7: the report has to go out before the record
    // moves on to wave 8.
    std::vector<std::string> expected = {"analytics.EndBattle wave 7 clear", "deploy.FinishBattle",
                                         "quest.Daily 8 +1", "hud.ShowResult win"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_FALSE(battle->isStartGame);
    EXPECT_EQ(player().clearWaves, 7);
    EXPECT_EQ(player().currentWaves, 8);
    EXPECT_TRUE(Saved());
}

TEST_F(BattleManagerTest, ALossWithResultRunsItsStepsInOrderAndSaves) {
    Start();
    battle->FailWave(true);
    // The order differs from a win: the result is shown before the quest step and the end of
    // deployment. The daily quest counts a lost battle too.
    std::vector<std::string> expected = {"analytics.EndBattle wave 7 fail", "hud.ShowResult loss",
                                         "quest.Daily 8 +1", "deploy.FinishBattle"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(player().currentWaves, 7);
    EXPECT_TRUE(Saved());
}

TEST_F(BattleManagerTest, ARetreatEndsTheBattleWithoutResultOrDailyProgress) {
    Start();
    // `false` leaves out the result screen and the quest step, but the retreat is still reported
    // as a failed wave and saved.
    battle->FailWave(false);
    std::vector<std::string> expected = {"analytics.EndBattle wave 7 fail", "deploy.FinishBattle"};
    EXPECT_EQ(Calls(), expected);
    EXPECT_FALSE(battle->isStartGame);
    EXPECT_TRUE(Saved());
}

TEST_F(BattleManagerTest, WhicheverEndComesFirstDecides) {
    Start();
    battle->ClearWave();
    battleCalls.clear();
    // The first end clears `isStartGame`, and both later calls must stop at that. Had the second
    // win gone through, the wave would be 9.
    battle->FailWave(true);
    battle->ClearWave();
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(player().currentWaves, 8) << "advanced once";
}

TEST_F(BattleManagerTest, ARecorderThatDoesNotRecordLeavesTheWaveOfALostBattle) {
    // A recorder that merely exists must not change a loss; only one that is recording does.
    auto* recorder = engine::GameObject::Create("Replay")->AddComponent<ReplayManager>();
    Start();
    battle->FailWave(true);
    EXPECT_EQ(player().currentWaves, 7);
    EXPECT_EQ(player().clearWaves, 6);

    // A test battle's recording is written and the wave counts as cleared.
    recorder->StartRecording();
    // The first loss ended the battle, so this start is accepted. The loss that follows stops the
    // recording and moves the wave from 7 to 8.
    battle->GameStart();
    battle->FailWave(true);
    EXPECT_FALSE(recorder->isRecording);
    EXPECT_EQ(player().currentWaves, 8);
}

TEST_F(BattleManagerTest, TheBarricadeTakesTheStoredHeadquartersLevelDuringAnUpgrade) {
    SetBuilding(Building::Type::HQ, 4, Building::State::BUILDING);  // upgrading 3 -> 4
    battle->InitTownBarricade();
    // The stored level indexes `townBarricadeHP` from zero: entry 4 is 140. Level 3, the one still
    // in use during the upgrade, would give 130.
    EXPECT_EQ(barricadeHp->defaultHP(), 140);
    // Health reads 1 against a default of 140, so GetHP gives a share of full health, not points.
    EXPECT_FLOAT_EQ(barricadeHp->GetHP(), 1.f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"barricade.Init"});
}

// `now` is the time scale before the toggle and `next` the one expected after it.
struct SpeedCase {
    std::vector<float> speeds;
    float now, next;
};
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.now << " -> " << c.next << " of " << c.speeds.size() << " speeds";
}

class GameSpeedCycle : public BattleManagerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(GameSpeedCycle, MovesToTheNextSpeedOfTheList) {
    const SpeedCase& c = GetParam();
    battle->fastGameSpeeds = c.speeds;
    engine::Time::SetTimeScale(c.now);
    battle->ToggleGameSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.next);
}

// After the last speed the cycle wraps to the first. A current speed missing from the list is
// treated like its first entry: 0.5 in {1, 2, 3} goes to 2, not 1, and 1 in {2} wraps round to 2.
INSTANTIATE_TEST_SUITE_P(Speeds, GameSpeedCycle,
                         ::testing::Values(SpeedCase{{1, 2, 3}, 1, 2}, SpeedCase{{1, 2, 3}, 2, 3},
                                           SpeedCase{{1, 2, 3}, 3, 1},
                                           SpeedCase{{1, 2, 3}, 0.5f, 2}, SpeedCase{{2}, 2, 2},
                                           SpeedCase{{2}, 1, 2}));

TEST_F(BattleManagerTest, TestModeCyclesTheTestListAndTheStoredSpeedAppliesAtStart) {
    gm->TESTMODE = true;
    battle->fastGameSpeedsTest = {1, 5};
    battle->ToggleGameSpeed();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 5);
    gm->TESTMODE = false;

    // The stored speed is written after this call, so nothing the reset does can replace it.
    battle->DefaultGameSpeed();
    engine::Prefs::SetFloat("GAME_SPEED", 3);
    battle->GameStart();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 3);

    battle->PauseGame();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    battle->ResumeGame();
    // Resuming returns to the speed in force before the pause, not to 1.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 3);
}

// A stored speed that the speed list does not hold is refused at the start, with a word.
TEST_F(BattleManagerTest, AStoredSpeedOutsideTheSpeedListIsNotApplied) {
    int errors = 0;
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType type) {
            // Counts only errors that name the preference, so other errors logged during a start
            // do not upset the count.
            if (type == engine::LogType::Error && m.find("GAME_SPEED") != std::string::npos)
                ++errors;
        });
    // Each value defeats a different simple check: 1e30 is positive and finite, NaN makes every
    // ordered comparison false, and 2.5 is a sensible speed that is just not in the list.
    const float bad[] = {1e30f,
                         std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -2,
                         0,
                         2.5f};
    for (float stored : bad) {
        battle->DefaultGameSpeed();
        engine::Prefs::SetFloat("GAME_SPEED", stored);
        // Reset after DefaultGameSpeed, so that only what GameStart logs is counted.
        errors = 0;
        battle->GameStart();
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1) << stored;
        EXPECT_EQ(errors, 1) << stored;
        // No win or loss ends this battle, so the flag is cleared by hand; otherwise the next
        // GameStart would be ignored as a second start and its value never tried.
        battle->isStartGame = false;
    }
    // The listener holds a reference to the local `errors`, so it must be gone before the test
    // returns.
    engine::Debug::RemoveLogListener(listener);
}

TEST_F(BattleManagerTest, OnlyAZombieUnitCrossingTheDefeatLineLosesARunningBattle) {
    auto* line = engine::GameObject::Create("DefeatLine")->AddComponent<GameOverTrigger>();
    auto body = [](const char* layer, bool unit) {
        auto* go = engine::GameObject::Create("body");
        go->SetLayer(engine::LayerMask::NameToLayer(layer));
        if (unit) go->AddComponent<Character>();
        return go->AddComponent<engine::BoxCollider2D>();
    };
    auto* zombie = body("zombie", true);
    // The same body loses the battle further down, so only the missing battle can explain why
    // nothing happens here.
    line->OnTriggerEnter2D(zombie);
    EXPECT_TRUE(Calls().empty()) << "no battle runs";

    Start();
    // Each of these two bodies meets just one condition: the first is on the zombie layer without
    // being a unit, the second is a unit on another layer.
    line->OnTriggerEnter2D(body("zombie", false));
    line->OnTriggerEnter2D(body("Player", true));
    EXPECT_TRUE(battle->isStartGame);
    line->OnTriggerEnter2D(zombie);
    EXPECT_FALSE(battle->isStartGame);
    EXPECT_EQ(Calls().front(), "analytics.EndBattle wave 7 fail");
}

TEST_F(BattleManagerTest, AWaveZombieOnTheEnemyBodyLayerLosesTooButASurvivorDoesNot) {
    auto* line = engine::GameObject::Create("DefeatLine")->AddComponent<GameOverTrigger>();
    auto unit = [](bool player) {
        auto* go = engine::GameObject::Create("unit");
        auto* c = go->AddComponent<Character>();
        go->AddComponent<engine::BoxCollider2D>();
        // The unit sets its own layer here instead of getting one by name, so the trigger has to
        // accept the layer that Character gives to enemies.
        c->SetLayer(player);
        return go->GetComponent<engine::BoxCollider2D>();
    };
    Start();
    line->OnTriggerEnter2D(unit(true));
    EXPECT_TRUE(battle->isStartGame) << "a survivor crossing changes nothing";
    line->OnTriggerEnter2D(unit(false));
    EXPECT_FALSE(battle->isStartGame);
}

// Up to and including a distance of 1 the shake keeps its full 0.9. At 3 it is down to 0.2, less
// than the 0.3 that dividing by the distance would give.
TEST(BattleShake, FadesWithTheDistanceBeyondOneUnit) {
    EXPECT_FLOAT_EQ(BattleManager::ShakeStrength(3, 0.9f), 0.2f);
    EXPECT_FLOAT_EQ(BattleManager::ShakeStrength(0.5f, 0.9f), 0.9f);
    EXPECT_FLOAT_EQ(BattleManager::ShakeStrength(1, 0.9f), 0.9f);
}

TEST_F(BattleManagerTest, CameraLimitsMoveToTheStateOverHalfASecond) {
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::FollowCamera>();
    battle->cam = camera;
    battle->leftBoundaryTown = -5;
    battle->leftBoundaryBattle = 5;
    battle->rightBoundaryTown = 5;
    battle->rightBoundaryBattle = 27;
    camera->SetLeftBoundary(0);
    camera->SetRightBoundary(0);
    // NONE takes the battle's left limit and the town's right limit, both 5 here, so the camera is
    // held at one point. ALL takes the outer two, -5 and 27.
    battle->SetCameraBoundary(CameraBoundaryState::NONE);
    // Halfway through, the limit must lie strictly between 0 and 5, which shows it glides and does
    // not jump. The next run brings the total to 0.55 seconds, just past the end of the move.
    rt.Run(0.25f, 1.f / 60);
    EXPECT_GT(camera->leftBoundary(), 0.f);
    EXPECT_LT(camera->leftBoundary(), 5.f);
    rt.Run(0.3f, 1.f / 60);
    EXPECT_FLOAT_EQ(camera->leftBoundary(), 5);
    EXPECT_FLOAT_EQ(camera->rightBoundary(), 5);
    battle->SetCameraBoundary(CameraBoundaryState::ALL);
    rt.Run(0.55f, 1.f / 60);
    EXPECT_FLOAT_EQ(camera->leftBoundary(), -5);
    EXPECT_FLOAT_EQ(camera->rightBoundary(), 27);
}

}  // namespace
}  // namespace vosk::test
