/*
 * Drives scene changes, the back key, pausing and the opening cut scene against recording
 * managers, and compares the calls each of them makes. A scene change takes time: GoScene sets the
 * target at once, while the current scene stays NONE until the load has finished, so tests wait
 * for arrival before going on. Arrival feeds the managers from the design and player records,
 * which therefore have to be adopted first. The call log is shared, and tests clear it after their
 * preparations so that only the step in question is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "foundation/GameClock.h"
#include "game/GameParts.h"
#include "game/ManagerRecorders.h"
#include "game/PrefsKey.h"
#include "game/SceneFlow.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"
#include "platform/device/RemoteConfig.h"
#include "town/TownManager.h"

using namespace vosk;
using namespace vosk::test;
using S = SceneFlow::Scene;

namespace {

class SceneFlowTest : public RecordedManagersTest {
protected:
    void SetUp() override {
        RecordedManagersTest::SetUp();
        parts.hud = hud_;
    }
    void TearDown() override {
        // The quit test installs a handler that refers to a local counter, so it must not survive
        // the test.
        engine::Application::SetQuitHandler(nullptr);
        RecordedManagersTest::TearDown();
    }
    // Arrival needs both records; with only the design data in place nothing is applied.
    void WithRecords() {
        parts.records.AdoptDesignData(std::make_shared<GameData>());
        parts.records.Adopt(std::make_shared<PlayerData>());
    }
    void GoAndWait(S s) {
        scenes.GoScene(s);
        WaitFor([this] { return scenes.CurrentScene(); }, s);
    }
    // Forces any pending save out and then looks for its key. The answer means something only if
    // the key was deleted beforehand.
    bool Saved() {
        parts.records.FlushSaves(false);
        return engine::Prefs::HasKey(PrefsKey::PLAYERDATA);
    }

    PartsHost& host = PartsHost::Make();
    GameParts parts{host};
    SceneFlow& scenes = parts.scenes;
};

TEST_F(SceneFlowTest, SceneChangeToTownRunsStepsInOrder) {
    WithRecords();
    scenes.GoScene(S::TOWN);
    // Between the request and the arrival there is no current scene; only the target is known.
    EXPECT_EQ(scenes.CurrentScene(), S::NONE);
    EXPECT_EQ(scenes.TargetScene(), S::TOWN);
    WaitFor([this] { return scenes.CurrentScene(); }, S::TOWN);
    EXPECT_EQ(scenes.PreScene(), S::TITLE);
    // The town scene's manager starts the town view, with its music, before the load resumes.
    std::vector<std::string> expected = {"ResetCurrentIndicators",
                                         "HideUI",
                                         "FadeOut",
                                         "PlayCurrentSceneBGM",
                                         "Character.SetData",
                                         "Building.SetData",
                                         "Obstacle.SetModelData",
                                         "Obstacle.SetCurrentData",
                                         "Quest.SetData",
                                         "Quest.UpdateQuest",
                                         "UpdateState",
                                         "FadeIn",
                                         "UpdatePackagePopup",
                                         "PlayCurrentSceneBGM",
                                         "ShowUI 1 in",
                                         "Quest.Alert"};
    // The whole list is compared, so order and repeats count: the music call appears once for the
    // town view and once for the resumed load.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(roster_->dayAtFeed, GameClock::GetToday())
        << "the day rolled over before the roster was fed";
    // The host has to survive the scene load, because it carries the flow that is still running.
    EXPECT_TRUE(engine::IsAlive(&host));
}

TEST_F(SceneFlowTest, WithoutADisplayTheSceneChangesWithoutAFade) {
    parts.hud = nullptr;
    WithRecords();
    GoAndWait(S::EXPLORE);
    EXPECT_FALSE(Called("FadeOut"));
    EXPECT_TRUE(Called("PlayCurrentSceneBGM"));
}

TEST_F(SceneFlowTest, ArrivalStartsUnfinishedTutorialAndReopensArenaPopup) {
    parts.flags.TUTORIAL = true;
    WithRecords();
    parts.records.playerData()->currentTutorial = 4;
    // Visits the arena first so that the town is entered from there, which is what reopens the
    // arena popup; the calls of this first trip are then cleared.
    GoAndWait(S::ARENA);
    calls.clear();
    GoAndWait(S::TOWN);
    EXPECT_TRUE(Called("StartTutorial 4"));
    EXPECT_TRUE(Called("Open arena"));
    EXPECT_FALSE(Called("UpdatePackagePopup"));  // only when coming from the title

    // The step number is still 4, so only the finished flag can keep the tutorial from starting
    // again.
    parts.records.playerData()->tutorial = true;  // finished
    calls.clear();
    // Repeats the arrival work directly, without another scene change.
    scenes.InitGameData();
    EXPECT_FALSE(Called("StartTutorial 4"));
}

TEST_F(SceneFlowTest, ArrivalWithoutRecordsAppliesNothing) {
    scenes.InitGameData();
    parts.records.AdoptDesignData(std::make_shared<GameData>());
    // The second attempt has design data but still no player record.
    scenes.InitGameData();
    EXPECT_TRUE(calls.empty());
}

struct BackKeyCase {
    const char* name;
    bool tutorial, popupOpen;
    S scene;
    bool battle;
    std::vector<std::string> expected;
};

TEST_F(SceneFlowTest, BackKey) {
    // ClosePopup is expected even where no popup is open: the key tries to close one first and
    // turns to the scene's own action only if there was none. During the tutorial not even that is
    // tried.
    const BackKeyCase cases[] = {
        {"tutorial ignores it", true, true, S::TOWN, false, {}},
        {"open popup closes", false, true, S::TOWN, false, {"ClosePopup"}},
        {"town asks to quit", false, false, S::TOWN, false, {"ClosePopup", "Message quit yes/no"}},
        {"battle opens pause", false, false, S::TOWN, true, {"ClosePopup", "ClickOption"}},
        {"explore opens options", false, false, S::EXPLORE, false, {"ClosePopup", "ClickOption"}},
        {"arena opens options", false, false, S::ARENA, false, {"ClosePopup", "ClickOption"}},
    };
    WithRecords();
    for (const auto& c : cases) {
        if (scenes.CurrentScene() != c.scene) GoAndWait(c.scene);
        tutorial_->isTutorial = c.tutorial;
        popups_->popupOpen = c.popupOpen;
        // Set for every town case, since the flag would otherwise carry over from the case before.
        if (c.scene == S::TOWN) BattleManager::Instance()->isStartGame = c.battle;
        calls.clear();
        scenes.OnEscapeKey();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(SceneFlowTest, QuitAnswerYesQuits) {
    WithRecords();
    GoAndWait(S::TOWN);
    int quits = 0;
    engine::Application::SetQuitHandler([&] { ++quits; });
    scenes.OnEscapeKey();
    ASSERT_TRUE(popups_->lastCallback);
    // One recorded callback is answered twice: no must leave the game running, and yes must then
    // quit exactly once.
    popups_->lastCallback(false);
    EXPECT_EQ(quits, 0);
    popups_->lastCallback(true);
    EXPECT_EQ(quits, 1);
}

struct PauseCase {
    const char* name;
    S scene;
    bool townBattle, battleRuns;
    std::vector<std::string> expected;
};

TEST_F(SceneFlowTest, PauseSettlesTheSceneThenSaves) {
    // A version far above the running one, so that the title case has an update to announce.
    engine::RemoteConfig::SetForTests(R"({"PlayStoreLatestVersion": "99.0.0"})");
    const PauseCase cases[] = {
        {"title checks the version", S::TITLE, false, false, {"Message need_update_playstore"}},
        {"town closes markers", S::TOWN, false, false, {"ResetCurrentIndicators"}},
        {"deploying closes markers", S::TOWN, true, false, {"ResetCurrentIndicators"}},
        {"running battle pauses", S::TOWN, true, true, {"ClickOption"}},
        {"explore pauses", S::EXPLORE, false, false, {"ClickOption"}},
        {"arena only saves", S::ARENA, false, false, {}},
    };
    WithRecords();
    for (const auto& c : cases) {
        if (scenes.CurrentScene() != c.scene) GoAndWait(c.scene);
        if (c.scene == S::TOWN) {
            // The two flags are separate: a town battle that has not started is still deploying
            // and only closes its markers, while a started one opens the pause menu.
            TownManager::Instance()->isBattle = c.townBattle;
            BattleManager::Instance()->isStartGame = c.battleRuns;
        }
        parts.records.FlushSaves(false);  // nothing of the scene change left to land later
        // With the key gone, Saved can succeed only if Pause itself asked for a save.
        engine::Prefs::DeleteKey(PrefsKey::PLAYERDATA);
        calls.clear();
        scenes.Pause();
        EXPECT_EQ(calls, c.expected) << c.name;
        EXPECT_TRUE(Saved()) << c.name;
    }
}

TEST_F(SceneFlowTest, FirstStartWithTutorialPlaysOpeningCutSceneOnce) {
    scenes.PlayIntroOnce();
    EXPECT_TRUE(calls.empty()) << "without the tutorial";
    // The mark must stay unset here, or the opening would be lost once the tutorial is switched
    // on.
    EXPECT_FALSE(engine::Prefs::HasKey("intro"));

    parts.flags.TUTORIAL = true;
    scenes.PlayIntroOnce();
    EXPECT_TRUE(Called("CloseTitle"));
    EXPECT_TRUE(Called("Open cut_scene"));
    EXPECT_EQ(engine::Prefs::GetInt("intro", 0), 1);
    calls.clear();
    // The stored mark now blocks the opening, although the tutorial flag is still set and there is
    // no player record.
    scenes.PlayIntroOnce();
    EXPECT_TRUE(calls.empty());
}

TEST_F(SceneFlowTest, AStoredRecordIsNoFirstStart) {
    parts.flags.TUTORIAL = true;
    // Arbitrary text is enough, because the presence of a stored record marks a game under way.
    engine::Prefs::SetString(PrefsKey::PLAYERDATA, "kept");
    scenes.PlayIntroOnce();
    EXPECT_FALSE(Called("Open cut_scene")) << "a game under way skips the opening";
    EXPECT_FALSE(Called("CloseTitle"));
    EXPECT_EQ(engine::Prefs::GetInt("intro", 0), 1) << "and it stays skipped";
}

}  // namespace
