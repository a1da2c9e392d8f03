#include <gtest/gtest.h>

#include "foundation/TextManager.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/ObstacleManager.h"
#include "foundation/ShownScene.h"
#include "foundation/SoundManager.h"
#include "foundation/Util.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "game/TutorialManager.h"
#include "platform/device/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"
#include "platform/device/RemoteConfig.h"
#include "platform/core/Runtime.h"
#include "town/BuildingManager.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "ui/TitleButton.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;
std::vector<std::string> calls;

// Recording stand-ins: the managers the game manager reaches, each noting what it was asked.
struct RecHUD : GameUIManager {
    void ResetCurrentIndicators() override { calls.push_back("ResetCurrentIndicators"); }
    void HideUI() override { calls.push_back("HideUI"); }
    void FadeOut(std::function<void()> f) override { calls.push_back("FadeOut"); GameUIManager::FadeOut(f); }
    void FadeIn(std::function<void()> f) override { calls.push_back("FadeIn"); GameUIManager::FadeIn(f); }
    void ShowUI(UIPosition p, bool s) override { calls.push_back("ShowUI " + std::to_string(int(p)) + (s ? " in" : " out")); }
    void UpdateState(PlayerData*) override { calls.push_back("UpdateState"); }
    void UpdatePackagePopup() override { calls.push_back("UpdatePackagePopup"); }
    void ClickOption() override { calls.push_back("ClickOption"); }
    void CloseTitle() override { calls.push_back("CloseTitle"); }
};
struct RecPopups : PopupManager {
    bool popupOpen = false;
    bool ClosePopup() override { calls.push_back("ClosePopup"); return popupOpen; }
    void Loading() override { calls.push_back("Loading"); PopupManager::Loading(); }
    void CloseLoading() override { calls.push_back("CloseLoading"); PopupManager::CloseLoading(); }
    void UpdateAllPopup() override { calls.push_back("UpdateAllPopup"); }
    Popup* Open(const std::string& n) override { calls.push_back("Open " + n); return PopupManager::Open(n); }
    void Message(const std::string& m, bool yesNo, PopupMessage::MessageCallback cb) override {
        calls.push_back("Message " + m + (yesNo ? " yes/no" : ""));
        lastCallback = cb;
    }
    PopupMessage::MessageCallback lastCallback;
};
template <class Base>
struct Kept : Base {
    void Awake() override { Base::Awake(); engine::DontDestroyOnLoad(this->gameObject()); }
};
struct RecRoster : Kept<CharacterManager> {
    void SetData(GameData&, PlayerData&) override { calls.push_back("Character.SetData"); }
};
struct RecBuildings : Kept<BuildingManager> {
    void SetData(GameData&, PlayerData&) override { calls.push_back("Building.SetData"); }
};
struct RecObstacles : Kept<ObstacleManager> {
    void SetModelData(const std::vector<Obstacle::ModelData>&) override { calls.push_back("Obstacle.SetModelData"); }
    void SetCurrentData(std::deque<Obstacle::CurrentData>&) override { calls.push_back("Obstacle.SetCurrentData"); }
};
struct RecQuests : Kept<QuestManager> {
    void SetData(GameData&, PlayerData&) override { calls.push_back("Quest.SetData"); }
    void UpdateQuest() override { calls.push_back("Quest.UpdateQuest"); }
    void Alert() override { calls.push_back("Quest.Alert"); }
};
struct RecTutorial : Kept<TutorialManager> {
    void StartTutorial(int s) override { calls.push_back("StartTutorial " + std::to_string(s)); }
    void Next() override { calls.push_back("Tutorial.Next"); }
};
struct RecSound : SoundManager {
    void PlayCurrentSceneBGM() override { calls.push_back("PlayCurrentSceneBGM"); }
};

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        calls.clear();
        dataDir_ = fs::temp_directory_path() / ("vosk_gm_" + std::to_string(::getpid()));
        fs::create_directories(dataDir_);
        setenv("VOSK_DATA_DIR", dataDir_.c_str(), 1);
        engine::Prefs::Reopen();
        engine::Prefs::DeleteAll();
        engine::RemoteConfig::ResetForTests();
        // The table is shared by the whole process: these tests read messages as their keys.
        TextManager::textData.clear();
        GameManager::hooks() = {};
        GameManager::hooks().saveGame = [] { calls.push_back("SaveGame"); };
        GameManager::hooks().checkUpdateDay = [] { calls.push_back("CheckUpdateDay"); };

        auto* root = engine::GameObject::Create("Managers");
        engine::DontDestroyOnLoad(root);
        auto add = [&](auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            return engine::GameObject::Create(typeid(T).name(), &root->transform())->template AddComponent<T>();
        };
        hud_ = add((RecHUD*)nullptr);
        popups_ = add((RecPopups*)nullptr);
        add((RecRoster*)nullptr);
        add((RecBuildings*)nullptr);
        add((RecObstacles*)nullptr);
        add((RecQuests*)nullptr);
        tutorial_ = add((RecTutorial*)nullptr);
        add((RecSound*)nullptr);
    }
    void TearDown() override {
        GameManager::hooks() = {};
        Util::SetHttpGet(nullptr);
        engine::RemoteConfig::ResetForTests();
        engine::Prefs::Close();
        unsetenv("VOSK_DATA_DIR");
        fs::remove_all(dataDir_);
    }
    // The game manager with its settings applied before its creation hook runs.
    GameManager* MakeGM(std::function<void(GameManager&)> settings = {}) {
        auto* go = engine::GameObject::Create("GameManager");
        go->SetActive(false);
        auto* gm = go->AddComponent<GameManager>();
        gm->gameUIManager = hud_;
        if (settings) settings(*gm);
        go->SetActive(true);
        return gm;
    }
    void WithRecords(GameManager* gm) {
        gm->playerData = std::make_shared<PlayerData>();
        gm->gameData = std::make_shared<GameData>();
    }
    void GoAndWait(GameManager* gm, GameManager::Scene s) {
        gm->GoScene(s);
        for (int i = 0; i < 10 && gm->CurrentScene() != s; ++i) rt_.Step(1.f / 60);
        ASSERT_EQ(gm->CurrentScene(), s);
    }
    bool Called(const std::string& c) const { return std::find(calls.begin(), calls.end(), c) != calls.end(); }

    engine::Runtime rt_;
    fs::path dataDir_;
    RecHUD* hud_ = nullptr;
    RecPopups* popups_ = nullptr;
    RecTutorial* tutorial_ = nullptr;
};

TEST_F(GameManagerTest, SceneChangeToTownRunsStepsInOrder) {
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecords(gm);
    calls.clear();
    gm->GoScene(GameManager::Scene::TOWN);
    EXPECT_EQ(gm->CurrentScene(), GameManager::Scene::NONE);
    EXPECT_EQ(gm->TargetScene(), GameManager::Scene::TOWN);
    for (int i = 0; i < 10 && gm->CurrentScene() != GameManager::Scene::TOWN; ++i) rt_.Step(1.f / 60);
    ASSERT_EQ(gm->CurrentScene(), GameManager::Scene::TOWN);
    EXPECT_EQ(gm->PreScene(), GameManager::Scene::TITLE);
    std::vector<std::string> expected = {
        "ResetCurrentIndicators", "HideUI", "FadeOut",
        "CheckUpdateDay", "Character.SetData", "Building.SetData", "Obstacle.SetModelData",
        "Obstacle.SetCurrentData", "Quest.SetData", "Quest.UpdateQuest", "UpdateState",
        "FadeIn", "UpdatePackagePopup", "PlayCurrentSceneBGM", "ShowUI 1 in", "Quest.Alert"};
    EXPECT_EQ(calls, expected);
    EXPECT_TRUE(engine::IsAlive(gm));
}

TEST_F(GameManagerTest, ArrivalStartsUnfinishedTutorialAndReopensArenaPopup) {
    GameManager* gm = MakeGM([](GameManager& g) { g.TUTORIAL = true; });
    rt_.Step(1.f / 60);
    WithRecords(gm);
    gm->playerData->currentTutorial = 4;
    GoAndWait(gm, GameManager::Scene::ARENA);
    calls.clear();
    GoAndWait(gm, GameManager::Scene::TOWN);
    EXPECT_TRUE(Called("StartTutorial 4"));
    EXPECT_TRUE(Called("Open arena"));
    EXPECT_FALSE(Called("UpdatePackagePopup"));  // only when coming from the title

    gm->playerData->tutorial = true;  // finished
    calls.clear();
    gm->InitGameData();
    EXPECT_FALSE(Called("StartTutorial 4"));
}

TEST_F(GameManagerTest, ResumesBeforeTheTimeArrivesStartOneFetch) {
    std::vector<std::function<void(Util::HttpReply)>> requests;
    Util::SetHttpGet([&](const std::string&, long, std::function<void(Util::HttpReply)> done) {
        requests.push_back(std::move(done));
    });
    GameManager* gm = MakeGM([](GameManager& g) { g.NOCONNECT = false; });
    rt_.Step(1.f / 60);  // the resume notice at start
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(gm->isGetNetworkTime);
    rt_.SendApplicationPause(false);
    rt_.SendApplicationPause(false);
    EXPECT_EQ(requests.size(), 1u);

    Util::HttpReply reply;
    reply.status = 200;
    reply.headers = {{"Date", "Tue, 15 Dec 2026 10:00:00 GMT"}};
    requests[0](reply);
    rt_.Step(1.f / 60);
    EXPECT_FALSE(gm->isGetNetworkTime);
    EXPECT_TRUE(Called("CloseLoading"));
    EXPECT_EQ(gm->GetNetworkTime().ToUniversalTime(), DateTime::FromCivil(2026, 12, 15, 10, 0, 0));
    rt_.SendApplicationPause(false);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(GameManagerTest, NetworkClockCountsWholeRealSeconds) {
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);  // past the resume notice at start, which stores the device clock offline
    DateTime t = DateTime::FromCivil(2026, 1, 1, 12, 0, 0);
    gm->SetNetworkTime(t);
    rt_.Run(2.5f, 0.1f);
    EXPECT_EQ(gm->GetNetworkTime(), t.AddSeconds(2));
}

TEST_F(GameManagerTest, TimeArrivingInTownOutsideBattleReappliesState) {
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecords(gm);
    GoAndWait(gm, GameManager::Scene::TOWN);
    calls.clear();
    gm->SetNetworkTime(DateTime::FromCivil(2026, 1, 2));
    EXPECT_TRUE(Called("CheckUpdateDay"));
    EXPECT_TRUE(Called("UpdateAllPopup"));

    TownManager::Instance()->isBattle = true;
    calls.clear();
    gm->SetNetworkTime(DateTime::FromCivil(2026, 1, 3));
    EXPECT_FALSE(Called("CheckUpdateDay"));
}

TEST_F(GameManagerTest, ALanguageChangeRedrawsTheHudOnceThereIsARecord) {
    auto* go = engine::GameObject::Create("TextManager");
    go->SetActive(false);
    auto* text = go->AddComponent<TextManager>();
    text->forceLocale = true;
    go->SetActive(true);
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    calls.clear();
    text->ChangeLocale(Locale::KOR);
    EXPECT_TRUE(Called("UpdateAllPopup"));
    EXPECT_FALSE(Called("UpdateState")) << "no record adopted yet";

    WithRecords(gm);
    calls.clear();
    text->ChangeLocale(Locale::EN);
    EXPECT_TRUE(Called("UpdateState"));

    engine::DestroyImmediate(gm->gameObject());
    calls.clear();
    text->ChangeLocale(Locale::KOR);
    EXPECT_FALSE(Called("UpdateState")) << "the manager is gone";
    EXPECT_TRUE(Called("UpdateAllPopup"));
    engine::DestroyImmediate(go);
    TextManager::textData.clear();
}

TEST_F(GameManagerTest, TheMusicFollowsTheSceneTheManagerNames) {
    engine::SceneManager::GetActiveScene().buildIndex = 2;
    EXPECT_EQ(ShownScene::Get(), SceneId::EXPLORE) << "no manager: the loaded scene's index";
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecords(gm);
    EXPECT_EQ(ShownScene::Get(), SceneId::TITLE);
    gm->GoScene(GameManager::Scene::TOWN);
    EXPECT_EQ(ShownScene::Get(), SceneId::NONE) << "while the change is under way";
    for (int i = 0; i < 10 && gm->CurrentScene() != GameManager::Scene::TOWN; ++i) {
        EXPECT_EQ(ShownScene::Get(), gm->CurrentScene());
        rt_.Step(1.f / 60);
    }
    EXPECT_EQ(ShownScene::Get(), SceneId::TOWN);
}

struct BackKeyCase {
    const char* name;
    bool tutorial, popupOpen;
    GameManager::Scene scene;
    bool battle;
    std::vector<std::string> expected;
};

TEST_F(GameManagerTest, BackKey) {
    using S = GameManager::Scene;
    const BackKeyCase cases[] = {
        {"tutorial ignores it", true, true, S::TOWN, false, {}},
        {"open popup closes", false, true, S::TOWN, false, {"ClosePopup"}},
        {"town asks to quit", false, false, S::TOWN, false, {"ClosePopup", "Message quit yes/no"}},
        {"battle opens pause", false, false, S::TOWN, true, {"ClosePopup", "ClickOption"}},
        {"explore opens options", false, false, S::EXPLORE, false, {"ClosePopup", "ClickOption"}},
        {"arena opens options", false, false, S::ARENA, false, {"ClosePopup", "ClickOption"}},
    };
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecords(gm);
    for (const auto& c : cases) {
        if (gm->CurrentScene() != c.scene) GoAndWait(gm, c.scene);
        tutorial_->isTutorial = c.tutorial;
        popups_->popupOpen = c.popupOpen;
        if (c.scene == S::TOWN) BattleManager::Instance()->isStartGame = c.battle;
        calls.clear();
        gm->OnEscapeKey();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(GameManagerTest, QuitAnswerYesQuits) {
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecords(gm);
    GoAndWait(gm, GameManager::Scene::TOWN);
    int quits = 0;
    engine::Application::SetQuitHandler([&] { ++quits; });
    gm->OnEscapeKey();
    ASSERT_TRUE(popups_->lastCallback);
    popups_->lastCallback(false);
    EXPECT_EQ(quits, 0);
    popups_->lastCallback(true);
    EXPECT_EQ(quits, 1);
    engine::Application::SetQuitHandler(nullptr);
}

struct PauseCase {
    const char* name;
    GameManager::Scene scene;
    bool townBattle, battleRuns;
    std::vector<std::string> expected;
};

TEST_F(GameManagerTest, Pause) {
    using S = GameManager::Scene;
    engine::RemoteConfig::SetForTests(R"({"PlayStoreLatestVersion": "99.0.0"})");
    const PauseCase cases[] = {
        {"title checks the version", S::TITLE, false, false, {"Message need_update_playstore", "SaveGame"}},
        {"town closes markers", S::TOWN, false, false, {"ResetCurrentIndicators", "SaveGame"}},
        {"deploying closes markers", S::TOWN, true, false, {"ResetCurrentIndicators", "SaveGame"}},
        {"running battle pauses", S::TOWN, true, true, {"ClickOption", "SaveGame"}},
        {"explore pauses", S::EXPLORE, false, false, {"ClickOption", "SaveGame"}},
        {"arena only saves", S::ARENA, false, false, {"SaveGame"}},
    };
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecords(gm);
    for (const auto& c : cases) {
        if (gm->CurrentScene() != c.scene) GoAndWait(gm, c.scene);
        if (c.scene == S::TOWN) {
            TownManager::Instance()->isBattle = c.townBattle;
            BattleManager::Instance()->isStartGame = c.battleRuns;
        }
        calls.clear();
        gm->OnApplicationPause(true);
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

TEST_F(GameManagerTest, LogicalScreen) {
    GameManager* gm = MakeGM();
    struct { int w, h; float x, y; } cases[] = {{1080, 1920, 640, 1137.78f}, {1536, 2048, 852, 1136}, {640, 1136, 640, 1136}};
    for (const auto& c : cases) {
        gm->UpdateScreenSize(c.w, c.h);
        EXPECT_NEAR(gm->currentScreen.x, c.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(gm->currentScreen.y, c.y, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(gm->halfScreen.x, c.x / 2, 0.01);
        EXPECT_NEAR(gm->currentScreenRate.x * c.w, c.x, 0.01);
        EXPECT_NEAR(gm->currentScreenRate.y * c.h, c.y, 0.01);
    }
}

TEST_F(GameManagerTest, ScreenTintWrapsAndIsStored) {
    struct Applied { float amount; engine::Color filter, tint; };
    std::vector<Applied> applied;
    GameManager::hooks().applyFilter = [&](float a, engine::Color f, engine::Color t) { applied.push_back({a, f, t}); };
    const engine::Color warm(1, 0.8f, 0.6f, 1), cold(0.6f, 0.8f, 1, 1), base(0.9f, 0.9f, 0.9f, 1);
    engine::Prefs::SetInt("SCREEN_COLOR", 7);  // beyond the list: back to the normal picture
    GameManager* gm = MakeGM([&](GameManager& g) {
        g.screenColorTints = {engine::Color::white(), warm, cold};
        g.defaultColor = base;
    });
    EXPECT_EQ(gm->screenColor(), 0);
    ASSERT_FALSE(applied.empty());
    EXPECT_FLOAT_EQ(applied.back().amount, 0.5f);
    EXPECT_EQ(applied.back().filter, base);
    EXPECT_EQ(gm->CurrentScreenColor(), gm->grayColor);

    gm->NextScreenColor();
    EXPECT_EQ(gm->screenColor(), 1);
    EXPECT_FLOAT_EQ(applied.back().amount, 1.f);
    EXPECT_EQ(applied.back().filter, warm);
    EXPECT_EQ(gm->CurrentScreenColor(), warm);
    gm->NextScreenColor();
    gm->NextScreenColor();
    EXPECT_EQ(gm->screenColor(), 0);
    EXPECT_EQ(engine::Prefs::GetInt("SCREEN_COLOR", -1), 0);
    gm->SetScreenColor(3);
    EXPECT_EQ(gm->screenColor(), 0);
}

TEST(GameManagerVersions, Compare) {
    struct { const char* running; const char* remote; std::optional<int> order; } cases[] = {
        {"1.2.3", "1.2.3", 0},   {"1.2.3", "1.2.4", -1}, {"1.10.0", "1.9.5", 1}, {"1.9.5", "1.10.0", -1},
        {"2.0", "1.9.9", 1},     {"1.2", "1.2.0", 0},    {"1.2", "1.2.1", -1},   {"1.2.0.1", "1.2", 1},
        {"1.x", "1.2", std::nullopt}, {"1.2", "", std::nullopt}, {"1..2", "1.2", std::nullopt},
        {"1.2", "1.2-beta", std::nullopt},
    };
    for (const auto& c : cases) {
        auto got = GameManager::CompareVersions(c.running, c.remote);
        ASSERT_EQ(got.has_value(), c.order.has_value()) << c.running << " vs " << c.remote;
        if (got) {
            EXPECT_EQ(*got < 0 ? -1 : *got > 0 ? 1 : 0, *c.order) << c.running << " vs " << c.remote;
        }
    }
}

TEST_F(GameManagerTest, UpdatePromptOpensOnceUntilClosedAndMalformedVersionPromptsNothing) {
    int opened = 0;
    engine::Application::SetOpenURLHandlerForTests([&](const std::string&) { ++opened; });
    std::vector<std::string> errors;
    int id = engine::Debug::AddLogListener([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    GameManager* gm = MakeGM();
    auto prompts = [] { return std::count(calls.begin(), calls.end(), "Message need_update_playstore"); };

    engine::RemoteConfig::SetForTests(R"({"PlayStoreLatestVersion": "99.0"})");
    gm->CheckLatestVersion();
    EXPECT_EQ(prompts(), 1);
    EXPECT_TRUE(gm->isCheckingLatestVersion);
    popups_->lastCallback(false);
    EXPECT_FALSE(gm->isCheckingLatestVersion);
    EXPECT_EQ(opened, 1);

    calls.clear();
    engine::RemoteConfig::SetForTests(R"({"PlayStoreLatestVersion": ")" + engine::Application::version() + R"("})");
    EXPECT_EQ(prompts(), 0);
    EXPECT_TRUE(errors.empty());
    engine::RemoteConfig::SetForTests(R"({"PlayStoreLatestVersion": "next"})");
    EXPECT_EQ(prompts(), 0);
    EXPECT_FALSE(errors.empty());
    engine::Debug::RemoveLogListener(id);
    engine::Application::SetOpenURLHandlerForTests(nullptr);
}

TEST_F(GameManagerTest, BeginnerPackageThatIsNotADateIsIgnored) {
    MakeGM();
    std::vector<std::string> errors;
    int id = engine::Debug::AddLogListener([&](const std::string& m, const std::string&, engine::LogType t) {
        if (t == engine::LogType::Error) errors.push_back(m);
    });
    engine::RemoteConfig::SetForTests(R"({"BeginnerPackage": "2020-07-02"})");
    EXPECT_TRUE(errors.empty());
    for (const char* bad : {"soon", "2020-13-01", "2021-02-29", "2020-07-02 25:00:00"}) {
        errors.clear();
        engine::RemoteConfig::SetForTests(std::string(R"({"BeginnerPackage": ")") + bad + "\"}");
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
    engine::Debug::RemoveLogListener(id);
    EXPECT_EQ(GameManager::ParseDate("2024-02-29 23:59:59"), DateTime::FromCivil(2024, 2, 29, 23, 59, 59));
}

TEST_F(GameManagerTest, FirstStartWithTutorialPlaysOpeningCutScene) {
    GameManager* gm = MakeGM([](GameManager& g) { g.TUTORIAL = true; });
    EXPECT_TRUE(Called("CloseTitle"));
    EXPECT_TRUE(Called("Open cut_scene"));
    EXPECT_EQ(engine::Prefs::GetInt("intro", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("LOCAL_PUSH", -1), 0);
    engine::DestroyImmediate(gm->gameObject());
    calls.clear();
    MakeGM([](GameManager& g) { g.TUTORIAL = true; });
    EXPECT_FALSE(Called("Open cut_scene"));
}

TEST_F(GameManagerTest, TitleTapOfflineAdoptsRecordAndGoesToTown) {
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    auto* title = engine::GameObject::Create("Title")->AddComponent<TitleButton>();
    title->Click();
    EXPECT_TRUE(gm->GetPlayerData());
    EXPECT_TRUE(engine::Prefs::HasKey("PLAYERDATA"));
    for (int i = 0; i < 10 && gm->CurrentScene() != GameManager::Scene::TOWN; ++i) rt_.Step(1.f / 60);
    EXPECT_EQ(gm->CurrentScene(), GameManager::Scene::TOWN);
}

}  // namespace
}  // namespace vosk
