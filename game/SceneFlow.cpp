// Sections: scene changes / arrival in the town / first start, back key and pause.
#include "game/SceneFlow.h"

#include "battle/BattleManager.h"
#include "battle/DeployIndicator.h"
#include "battle/DeployManager.h"
#include "battle/ObstacleManager.h"
#include "foundation/SoundManager.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/Promotions.h"
#include "game/QuestManager.h"
#include "game/RecordKeeper.h"
#include "game/RemoteSettings.h"
#include "game/TutorialManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"
#include "town/BuildingManager.h"
#include "town/TownManager.h"
#include "ui/PopupCutScene.h"
#include "ui/PopupManager.h"

namespace vosk {

// --- Scene changes ----------------------------------------------------------------------------

void SceneFlow::GameStart() {
    GoScene(Scene::TOWN);
}

void SceneFlow::GoScene(Scene scene) {
    // While the change runs currentScene_ is NONE, so Pause only saves and the back key does not
    // ask about quitting; LoadScene sets it again after loading. preScene_ keeps where the player
    // came from for the steps on arrival.
    preScene_ = currentScene_;
    targetScene_ = scene;
    currentScene_ = Scene::NONE;
    // The host owns this flow: while it lives, so does the flow.
    engine::Ref<engine::Component> host(&host_);
    // The fade may finish after the host is gone; the Ref then tests false and the load is
    // dropped.
    auto next = [host, this] {
        if (host) LoadCurrentScene();
    };
    SceneView* view = view_();
    if (!view) {
        engine::Debug::LogError(
            "GameManager.GoScene: no heads-up display; changing scene without a fade");
        // Without a display there is no fade to call back, so the load is started directly.
        next();
        return;
    }
    view->ResetCurrentIndicators();
    view->HideUI();
    view->FadeOut(next);
}

void SceneFlow::LoadCurrentScene() {
    host_.StartCoroutine(LoadScene(targetScene_));
}

engine::Routine SceneFlow::LoadScene(Scene scene) {
    // A null operation skips the wait, and the arrival steps still run.
    auto op = engine::SceneManager::LoadSceneAsync(static_cast<int>(scene));
    while (op && !op->isDone()) co_await engine::NextFrame();
    currentScene_ = targetScene_;
    if (currentScene_ == Scene::TOWN) {
        // Done before the fade-in starts, so the managers have the record's data by the time the
        // town is seen.
        InitGameData();
        if (preScene_ == Scene::ARENA) PopupManager::Instance()->Open("arena");
    }
    engine::Ref<engine::Component> host(&host_);
    auto done = [host, this] {
        if (host) LoadSceneComplete();
    };
    if (SceneView* view = view_())
        view->FadeIn(done);
    else
        done();
}

void SceneFlow::LoadSceneComplete() {
    if (currentScene_ == Scene::TOWN) {
        TutorialManager* tutorial = TutorialManager::Instance();
        // Coming back from exploring is itself a step of the tutorial, which moves on here.
        if (tutorial->isTutorial && preScene_ == Scene::EXPLORE) tutorial->Next();
        SceneView* view = view_();
        // Only on the way in from the title, not on each return to the town, and not over a
        // running tutorial.
        if (preScene_ == Scene::TITLE && !tutorial->isTutorial && view) view->UpdatePackagePopup();
    }
    SoundManager::Instance()->PlayCurrentSceneBGM();
    if (SceneView* view = view_()) view->ShowUI(UIPosition::TOP, true);
    QuestManager::Instance()->Alert();
}

// --- Arrival in the town ----------------------------------------------------------------------

void SceneFlow::InitGameData() {
    const std::shared_ptr<PlayerData>& player = records_.playerData();
    const std::shared_ptr<GameData>& design = records_.gameData();
    if (!player || !design) {
        engine::Debug::LogError(std::string("GameManager.InitGameData: no ") +
                                (!player ? "player record" : "design tables") +
                                "; nothing applied");
        return;
    }
    // Comes first so that the managers below are filled from the record after the day change.
    records_.CheckUpdateDay(*player);
    CharacterManager::Instance()->SetData(*design, *player);
    BuildingManager::Instance()->SetData(*design, *player);
    ObstacleManager* obstacles = ObstacleManager::Instance();
    obstacles->SetModelData(design->obstacleDatas);
    obstacles->SetCurrentData(player->obstacleDatas);
    QuestManager* quests = QuestManager::Instance();
    quests->SetData(*design, *player);
    quests->UpdateQuest();
    if (SceneView* view = view_()) view->UpdateState(player.get());
    promotions_.UpdateCoinDropRate();
    TutorialManager* tutorial = TutorialManager::Instance();
    // Starts at the step stored in the record; the isTutorial test keeps a second arrival from
    // restarting a tutorial already under way.
    if (flags_.TUTORIAL && !tutorial->isTutorial && !player->tutorial)
        tutorial->StartTutorial(player->currentTutorial);
    promotions_.CheckDailyCheck();
}

// --- First start, back key and pause ------------------------------------------------------------

void SceneFlow::PlayIntroOnce() {
    if (!flags_.TUTORIAL || engine::Prefs::HasKey("intro")) return;
    // Set and saved before the scene plays, so quitting in the middle does not bring it back on
    // the next start.
    engine::Prefs::SetInt("intro", 1);
    engine::Prefs::Save();
    // A stored record is a game under way (a restored or carried-over save), not a first start:
    // its player has seen the opening already; only the mark is set.
    if (engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) return;
    if (SceneView* view = view_()) view->CloseTitle();
    // The cast gives null when Open returns nothing or another kind of popup; SetData is skipped
    // then.
    if (auto* cut = dynamic_cast<PopupCutScene*>(PopupManager::Instance()->Open("cut_scene")))
        cut->SetData(0);
}

void SceneFlow::OnEscapeKey() {
    // Each step that applies returns, so one press does one thing: a running tutorial swallows it,
    // then come popup, deck panel, options and the quit question.
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial) return;
    if (PopupManager::Instance()->ClosePopup()) return;
    // The deck's panel is a screen marker, not a popup, but the player sees it as one.
    if (auto* panel = engine::FindObjectOfType<DeployIndicator>()) {
        panel->Close();
        return;
    }
    bool battleRuns = BattleManager::HasInstance() && BattleManager::Instance()->isStartGame;
    // NONE, during a scene change, counts as outside the town too.
    if (currentScene_ != Scene::TOWN || battleRuns) {
        if (SceneView* view = view_()) view->ClickOption();
        return;
    }
    PopupManager::Instance()->Message(TextManager::Get("quit"), true, [](bool yes) {
        if (yes) engine::Application::Quit();
    });
}

void SceneFlow::Pause() {
    auto battleRuns = [] {
        return BattleManager::HasInstance() && BattleManager::Instance()->isStartGame;
    };
    if (currentScene_ == Scene::TOWN) {
        bool townInBattle = TownManager::HasInstance() && TownManager::Instance()->isBattle;
        // A town battle that is set up but not yet started takes the other branch: its markers are
        // cleared and no options open.
        if (townInBattle && battleRuns()) {
            if (SceneView* view = view_()) view->ClickOption();
            // Comes before the SaveGame at the end, so that whatever this changes in the record is
            // part of the save.
            if (DeployManager::HasInstance()) DeployManager::Instance()->UpdateCharacterDatas();
        } else if (SceneView* view = view_()) {
            view->ResetCurrentIndicators();
        }
    } else if (currentScene_ == Scene::EXPLORE) {
        if (SceneView* view = view_()) view->ClickOption();
        // Ahead of the save for the same reason as in the town battle.
        if (ExploreManager::HasInstance()) ExploreManager::Instance()->UpdateCurrentCharacters();
    } else if (currentScene_ == Scene::TITLE) {
        remote_.CheckLatestVersion();
    }
    // Reached from every scene, also during a scene change, when none of the branches applies.
    records_.SaveGame();
}

}  // namespace vosk
