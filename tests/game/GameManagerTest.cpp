// The game manager's wiring: its forwards reach its parts, its settings reach the parts under
// their names, and the engine's notices (frames, pause, quit, log, remote configuration) and the
// building manager's calls reach the rules. The rules themselves are tested on the parts.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "foundation/GameClock.h"
#include "foundation/NetworkTime.h"
#include "foundation/ScreenTint.h"
#include "foundation/ShownScene.h"
#include "foundation/SpriteRendererShadow.h"
#include "foundation/TextManager.h"
#include "game/EconomyFixture.h"
#include "game/ErrorLog.h"
#include "game/GameManager.h"
#include "game/ManagerRecorders.h"
#include "game/PrefsKey.h"
#include "game/SaveManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"
#include "platform/device/RemoteConfig.h"
#include "platform/present/TestInput.h"
#include "platform/render/Material.h"
#include "town/BuildingManager.h"
#include "ui/TitleButton.h"
#include "units/HPObject.h"
#include "units/UnitRules.h"

using namespace vosk;
using namespace vosk::test;
using S = GameManager::Scene;

namespace {

// The record and the design tables are read through the manager but replaced only by its keeper.
static_assert(!std::is_assignable_v<decltype((std::declval<GameManager&>().playerData)),
                                    std::shared_ptr<PlayerData>>);
// The doubled parentheses make decltype look at the member access as an expression, with its
// constness and reference, which is what an assignment from outside would meet.
static_assert(!std::is_assignable_v<decltype((std::declval<GameManager&>().gameData)),
                                    std::shared_ptr<GameData>>);

// Builds a manager on top of the recorded neighbours from the base fixture. The tests clear calls,
// trigger something on the manager or the runtime, and then ask which recorded calls arrived.
class GameManagerTest : public RecordedManagersTest {
protected:
    void TearDown() override {
        // Input state and loaded materials are reached through static calls and would carry over
        // into the next test.
        engine::Input::Reset();
        engine::Material::UnloadAll();
        RecordedManagersTest::TearDown();
    }
    // The game manager with its settings applied before its creation hook runs.
    GameManager* MakeGM(std::function<void(GameManager&)> settings = {}) {
        auto* go = engine::GameObject::Create("GameManager");
        // On an active object AddComponent would run the creation hook at once, before the HUD and
        // the settings are in place. Activating the object last makes the hook see them.
        go->SetActive(false);
        auto* gm = go->AddComponent<GameManager>();
        gm->gameUIManager = hud_;
        if (settings) settings(*gm);
        go->SetActive(true);
        return gm;
    }
    // Adopts a fresh record, for the tests that need one without going through the title screen.
    void WithRecord(GameManager* gm) { gm->SetPlayerData(std::make_shared<PlayerData>()); }
    void GoAndWait(GameManager* gm, S s) {
        // GoScene only starts the change; the current scene becomes s some frames later, so the
        // caller has to wait before relying on it.
        gm->GoScene(s);
        WaitFor([gm] { return gm->CurrentScene(); }, s);
    }
    // The writer is waited for, not the game manager: pause and quit must flush themselves.
    bool Saved() const {
        SaveManager::Flush();
        return engine::Prefs::HasKey(PrefsKey::PLAYERDATA);
    }
};

TEST_F(GameManagerTest, StartUpLoadsTheDesignTablesAndASceneChangeRunsThroughTheFlow) {
    GameManager* gm = MakeGM();
    // Creating the manager does not load the tables; the first step of the runtime does.
    EXPECT_FALSE(gm->gameData);
    rt_.Step(1.f / 60);
    ASSERT_TRUE(gm->gameData) << "loaded before the first frame";
    EXPECT_EQ(gm->gameData, gm->records().gameData());
    WithRecord(gm);
    EXPECT_EQ(gm->GetPlayerData(), gm->records().playerData().get());
    calls.clear();
    gm->GoScene(S::TOWN);
    // While the change is under way no scene is current, and only TargetScene tells where it
    // leads.
    EXPECT_EQ(gm->CurrentScene(), S::NONE);
    EXPECT_EQ(gm->TargetScene(), S::TOWN);
    WaitFor([gm] { return gm->CurrentScene(); }, S::TOWN);
    EXPECT_EQ(gm->PreScene(), S::TITLE);
    EXPECT_TRUE(Called("FadeOut"));
    EXPECT_TRUE(Called("Character.SetData"));
    EXPECT_EQ(gm->playerData->updateDay, GameClock::GetToday())
        << "the town entry rolled the day over";
    EXPECT_TRUE(engine::IsAlive(gm));
}

TEST_F(GameManagerTest, ALanguageChangeRedrawsTheHudOnceThereIsARecord) {
    auto* go = engine::GameObject::Create("TextManager");
    // The object stays inactive until forceLocale is set, so the text manager's creation hook
    // already sees the flag.
    go->SetActive(false);
    auto* text = go->AddComponent<TextManager>();
    text->forceLocale = true;
    go->SetActive(true);
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    calls.clear();
    text->ChangeLocale(Locale::KOR);
    EXPECT_TRUE(Called("UpdateAllPopup"));
    // Popups are redrawn on each change here, but the HUD state is drawn from the record and has
    // to wait until one is adopted.
    EXPECT_FALSE(Called("UpdateState")) << "no record adopted yet";

    WithRecord(gm);
    calls.clear();
    text->ChangeLocale(Locale::EN);
    EXPECT_TRUE(Called("UpdateState"));

    // The text manager outlives the game manager here, so the manager's locale handler must go
    // with it; otherwise the next change would call into a destroyed object.
    engine::DestroyImmediate(gm->gameObject());
    calls.clear();
    text->ChangeLocale(Locale::KOR);
    EXPECT_FALSE(Called("UpdateState")) << "the manager is gone";
    EXPECT_TRUE(Called("UpdateAllPopup"));
    engine::DestroyImmediate(go);
    // The text table is static and stays filled after its component is destroyed, so it is emptied
    // by hand for later tests.
    TextManager::textData.clear();
}

TEST_F(GameManagerTest, TheMusicFollowsTheSceneTheManagerNames) {
    // Without a manager the build index is the scene's number, and 2 stands for EXPLORE.
    engine::SceneManager::GetActiveScene().buildIndex = 2;
    EXPECT_EQ(ShownScene::Get(), SceneId::EXPLORE) << "no manager: the loaded scene's index";
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecord(gm);
    EXPECT_EQ(ShownScene::Get(), SceneId::TITLE);
    gm->GoScene(GameManager::Scene::TOWN);
    EXPECT_EQ(ShownScene::Get(), SceneId::NONE) << "while the change is under way";
    // Ten frames bound the wait, so a change that never ends fails the last check instead of
    // hanging. In each frame the shown scene has to agree with the manager.
    for (int i = 0; i < 10 && gm->CurrentScene() != GameManager::Scene::TOWN; ++i) {
        EXPECT_EQ(ShownScene::Get(), gm->CurrentScene());
        rt_.Step(1.f / 60);
    }
    EXPECT_EQ(ShownScene::Get(), SceneId::TOWN);
}

TEST_F(GameManagerTest, TheSourcesBelowTheGameLiveAsLongAsTheManager) {
    // Which sources are installed now: each is taken out and put back.
    auto installed = [] {
        auto scene = ShownScene::SetSource({});
        auto filter = ScreenTint::SetSource({});
        auto material = ScreenTint::SetMaterialSource({});
        auto explore = SpriteRendererShadow::SetExploreCheck({});
        // A source that was taken out converts to true if it was set. The flags are read before
        // the moves below, which leave the local functions in an unspecified state.
        std::vector<bool> on{bool(scene), bool(filter), bool(material), bool(explore),
                             UnitRules::Installed() != nullptr};
        ShownScene::SetSource(std::move(scene));
        ScreenTint::SetSource(std::move(filter));
        ScreenTint::SetMaterialSource(std::move(material));
        SpriteRendererShadow::SetExploreCheck(std::move(explore));
        return on;
    };
    const std::vector<bool> none(5, false), all(5, true);
    EXPECT_EQ(installed(), none) << "nothing installs them before a manager";
    GameManager* gm = MakeGM();
    EXPECT_EQ(installed(), all) << "its creation hook installs them";
    // The sources must not outlast the manager: code below the game would go on asking an object
    // that no longer exists.
    engine::DestroyImmediate(gm->gameObject());
    EXPECT_EQ(installed(), none) << "they go with it";
}

TEST_F(GameManagerTest, UnitsFollowTheManagersSwitchesWhileItLives) {
    // The value 4 differs from the fallback of 1 seen after the manager is destroyed, so the two
    // checks tell the manager's rules from the default ones.
    GameManager* gm = MakeGM([](GameManager& g) { g.arenaCharacterBuffATK = 4; });
    EXPECT_EQ(UnitRules::Current().ArenaCharacterBuff().atk, 4);
    // The cheat is added after creation, which shows that the rules read the manager's list at
    // each question and not once at the start.
    gm->currentCheats.push_back(Cheat::Type::ATK_BUFF);
    EXPECT_TRUE(UnitRules::Current().IsCheat(Cheat::Type::ATK_BUFF));
    engine::DestroyImmediate(gm->gameObject());
    EXPECT_EQ(UnitRules::Current().ArenaCharacterBuff().atk, 1) << "no game, no buff";
    EXPECT_FALSE(UnitRules::Current().IsCheat(Cheat::Type::ATK_BUFF));
    // The manager's critical rate is the units' own, not a copy.
    EXPECT_EQ(&GameManager::criDamageRate, &HPObject::criDamageRate);
}

TEST_F(GameManagerTest, ResumesFetchTheTimeWhoseReplyReachesTheClock) {
    std::vector<std::function<void(NetworkTime::HttpReply)>> requests;
    NetworkTime::SetHttpGet(
        [&](const std::string&, long, std::function<void(NetworkTime::HttpReply)> done) {
            requests.push_back(std::move(done));
        });
    GameManager* gm = MakeGM([](GameManager& g) { g.NOCONNECT = false; });
    rt_.Step(1.f / 60);  // the resume notice at start
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(gm->clock().isGetNetworkTime);
    // A request is still unanswered, so two more resumes send nothing: isGetNetworkTime holds them
    // back until the reply has been handled.
    rt_.SendApplicationPause(false);
    rt_.SendApplicationPause(false);
    EXPECT_EQ(requests.size(), 1u);

    NetworkTime::HttpReply reply;
    reply.status = 200;
    reply.headers = {{"Date", "Tue, 15 Dec 2026 10:00:00 GMT"}};
    requests[0](reply);
    // The reply is handed over above, and its effects are checked only after a further frame has
    // run.
    rt_.Step(1.f / 60);
    EXPECT_FALSE(gm->clock().isGetNetworkTime);
    EXPECT_TRUE(Called("CloseLoading"));
    EXPECT_EQ(gm->GetNetworkTime().ToUniversalTime(), DateTime::FromCivil(2026, 12, 15, 10, 0, 0));
    EXPECT_EQ(GameClock::GetTimeTick(gm->GetNetworkTime()), GameClock::CurrentTime())
        << "the game clock reads it";
    // With the flag cleared by the reply, a resume may ask again, which makes the second request.
    rt_.SendApplicationPause(false);
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(GameManagerTest, PauseAndQuitSaveTheRecord) {
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    WithRecord(gm);
    GoAndWait(gm, S::ARENA);
    // The key must be absent before the pause; otherwise a save made by the scene change would
    // pass for the one made by pausing.
    ASSERT_FALSE(Saved());
    rt_.SendApplicationPause(true);
    EXPECT_TRUE(Saved());
    // Removes what the pause stored, so that the key can only come back through the quit.
    engine::Prefs::DeleteKey(PrefsKey::PLAYERDATA);
    gm->OnApplicationQuit();
    EXPECT_TRUE(Saved());
}

TEST_F(GameManagerTest, TheBackKeyReachesTheFlow) {
    MakeGM();
    rt_.Step(1.f / 60);
    // Start-up may record calls of its own; they are dropped so that the count belongs to the key
    // press.
    calls.clear();
    engine::TestInput input(rt_);
    input.PressKey(engine::KeyCode::Back);
    // Exactly one call is expected, since a press handled twice would close two popups.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ClosePopup"), 1);
}

TEST_F(GameManagerTest, RuntimeErrorsReachTheErrorLog) {
    MakeGM();
    engine::Debug::LogError("wired");
    EXPECT_NE(ErrorLog::Read().find("wired"), std::string::npos);
}

TEST_F(GameManagerTest, TheRemoteConfigurationReachesItsSettings) {
    std::vector<std::string> errors;
    // The listener refers to the local errors vector, so it is removed again before the vector
    // goes out of scope.
    int id = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    GameManager* gm = MakeGM();
    // The version 99.0 calls for the update message, and "soon" is no date, so it has to produce
    // the single error counted below.
    engine::RemoteConfig::SetForTests(
        R"({"PlayStoreLatestVersion": "99.0", "BeginnerPackage": "soon"})");
    engine::Debug::RemoveLogListener(id);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Message need_update_playstore"), 1);
    EXPECT_TRUE(gm->remoteSettings().isCheckingLatestVersion);
    EXPECT_EQ(errors.size(), 1u) << "the beginner package date is checked";
}

TEST_F(GameManagerTest, StartUpAppliesTheStoredTintTheIntroAndTheStoreDefaults) {
    const engine::Color warm(1, 0.8f, 0.6f, 1);
    // Stored before the manager is created, because the tint is applied during start-up. Index 1
    // picks the second colour of the list, warm.
    engine::Prefs::SetInt(PrefsKey::SCREEN_COLOR, 1);
    GameManager* gm = MakeGM([&](GameManager& g) {
        g.TUTORIAL = true;
        g.screenFilter().screenColorTints = {engine::Color::white(), warm};
    });
    EXPECT_EQ(gm->screenColor(), 1);
    EXPECT_EQ(gm->CurrentScreenColor(), warm);
    EXPECT_EQ(engine::Material::Load("Material/ScreenFilter")->GetColor("_Color"), warm);
    EXPECT_TRUE(Called("Open cut_scene"));
    EXPECT_EQ(engine::Prefs::GetInt("intro", 0), 1);
    // The fallback of -1 tells a missing key from a stored 0, so this proves that the default was
    // written.
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LOCAL_PUSH, -1), 0);
    EXPECT_GT(gm->screen().currentScreen.x, 0) << "the logical screen is measured";
}

TEST_F(GameManagerTest, SettingsAreReadAndCopiedUnderTheirNames) {
    GameManager* gm = MakeGM();
    const engine::ComponentType& type = engine::TypeOf<GameManager>();
    engine::ReadContext ctx;
    auto set = [&](const char* field, const nlohmann::json& value) {
        const engine::FieldInfo* f = type.FindField(field);
        // ASSERT_TRUE returns from the lambda when the name is unknown, so the null field is not
        // used on the next line.
        ASSERT_TRUE(f) << field;
        f->read(gm, value, ctx);
    };
    set("TUTORIAL", true);
    set("LOG", true);
    set("defaultWorker", 5);
    set("buildingLevelLimit", 9);
    set("boostingCostPerMinute", 4);
    set("resourceCosts", nlohmann::json::parse(R"([{"type": 1, "sell": 2, "buy": 3}])"));
    set("deckOrder", nlohmann::json::array({"3_0", "2_0"}));
    set("storePageUrl", "https://example.org/vosk");
    set("defaultScreen", nlohmann::json::array({320, 568}));
    set("screenColorTints", nlohmann::json::array({"#FFFFFFFF", "#FF0000FF"}));
    set("defaultGrayscale", 0.25);
    set("grayscaleMaterial", "Material/GrayScale");
    set("pigDamage", 21);

    // The same checks run on the manager that was set by name and on its copy, so a field that can
    // be read but is not copied fails in the second run.
    auto check = [](const GameManager& g) {
        EXPECT_TRUE(g.TUTORIAL);
        EXPECT_TRUE(g.LOG);
        EXPECT_EQ(g.wallet().defaultWorker, 5);
        EXPECT_EQ(g.GetDefaultWorkerCount(), 5);
        EXPECT_EQ(g.construction().buildingLevelLimit, 9);
        // 120 seconds are 2 minutes, at 4 per minute 8.
        EXPECT_EQ(g.GetBoostingCost(120), 8);
        // The resource entry of type 1 is FOOD, and true asks for its buying price, 3, not the
        // selling price, 2.
        EXPECT_EQ(g.GetResourceCost(Resource::Type::FOOD, true), 3);
        EXPECT_EQ(g.records().deckOrder, (std::vector<std::string>{"3_0", "2_0"}));
        EXPECT_EQ(g.remoteSettings().storePageUrl, "https://example.org/vosk");
        EXPECT_EQ(g.screen().defaultScreen, engine::Vector2(320, 568));
        ASSERT_EQ(g.screenFilter().screenColorTints.size(), 2u);
        EXPECT_EQ(g.screenFilter().screenColorTints[1], engine::Color::red());
        EXPECT_FLOAT_EQ(g.screenFilter().defaultGrayscale, 0.25f);
        EXPECT_EQ(g.screenFilter().grayscaleMaterial, "Material/GrayScale");
        EXPECT_EQ(g.pigDamage, 21);
    };
    check(*gm);

    auto* copyGo = engine::GameObject::Create("Copy");
    // The copy stays inactive, so its creation hook does not run and the values checked come from
    // CopyFields alone.
    copyGo->SetActive(false);
    auto* copy = copyGo->AddComponent<GameManager>();
    engine::CopyContext copying;
    type.CopyFields(copy, gm, copying);
    check(*copy);
}

TEST_F(GameManagerTest, TitleTapOfflineAdoptsRecordAndGoesToTown) {
    GameManager* gm = MakeGM();
    rt_.Step(1.f / 60);
    auto* title = engine::GameObject::Create("Title")->AddComponent<TitleButton>();
    // One click has to do the whole chain: obtain a record, adopt it, save it and start the change
    // to the town.
    title->Click();
    ASSERT_TRUE(gm->GetPlayerData());
    EXPECT_FALSE(gm->playerData->characterDatas.empty())
        << "adopted: the free survivors were added";
    EXPECT_TRUE(engine::Prefs::HasKey("PLAYERDATA"));
    WaitFor([gm] { return gm->CurrentScene(); }, S::TOWN);
}

// --- The building manager's calls reach the economy parts ----------------------------------------

using RT = Resource::Type;
using BT = Building::Type;
using BS = Building::State;

using GameManagerEconomyTest = EconomyTest;

TEST_F(GameManagerEconomyTest, ConstructionRunsOnTheGameClockFromStartToCompletion) {
    Building::Data& hq = View(BT::HQ);
    ASSERT_TRUE(bm->StartBuilding(hq));
    EXPECT_EQ(Stock(RT::WOOD), 120 - 10);
    // Compares addresses: the view must point into the stored map, so that later changes to the
    // record show in it without a refresh.
    EXPECT_EQ(hq.currentData, &player().buildingDatas.at(1))
        << "the view follows the stored record";
    EXPECT_EQ(hq.currentData->state, BS::BUILDING);
    EXPECT_EQ(hq.currentData->finishTime, GameClock::CurrentTime() + 300);
    // One of the three workers is busy until completion, when the count returns to 3.
    EXPECT_EQ(gm->GetRestWorkerCount(), 2);
    // A level under construction does not count yet, so a first build leaves the usable level at
    // 0.
    EXPECT_EQ(hq.UsableLevel(), 0);
    EXPECT_TRUE(Saved());

    // The build takes 300 seconds. Completing at 299 must change nothing, and the one second added
    // below reaches the finish time exactly, which is already enough.
    Advance(299);
    bm->CompleteBuild(hq);
    EXPECT_EQ(hq.currentData->state, BS::BUILDING) << "one second early does nothing";
    Advance(1);
    bm->CompleteBuild(hq);
    EXPECT_EQ(hq.currentData->state, BS::COMPLETE);
    EXPECT_EQ(hq.currentData->workerCount, 0);
    ASSERT_TRUE(hq.currentLevelData);
    EXPECT_EQ(hq.currentLevelData->level, 1);
    ASSERT_TRUE(hq.nextLevelData);
    EXPECT_EQ(hq.nextLevelData->level, 2);
    EXPECT_EQ(gm->GetRestWorkerCount(), 3);
}

TEST_F(GameManagerEconomyTest, TimedRunDeliversItsBatchAndFreesTheCrew) {
    SetBuilding(BT::FARM, 1);
    Character::Data a = Survivor(101, "0_0");
    // The order is 50 food in 600 seconds. The stock stays at 40 through second 599 and becomes 40
    // + 50 = 90 at 600.
    ASSERT_TRUE(bm->StartProduce(View(BT::FARM), {a}, {RT::FOOD, 50, 600}));
    EXPECT_EQ(a.currentData->working, 2);
    Advance(599);
    bm->CompleteProduce(View(BT::FARM));
    EXPECT_EQ(Stock(RT::FOOD), 40);
    Advance(1);
    bm->CompleteProduce(View(BT::FARM));
    EXPECT_EQ(View(BT::FARM).currentData->state, BS::COMPLETE);
    EXPECT_EQ(Stock(RT::FOOD), 90);
    EXPECT_EQ(a.currentData->working, 0);
    // Finishing the run frees the survivor for work but leaves the deck place occupied.
    EXPECT_EQ(player().currentDeck.at("0_0").type, DeployType::CHARACTER);
}

TEST_F(GameManagerEconomyTest, CapsFollowTheWarehouseOnceItsUpgradeCompletes) {
    player().hasResources[RT::FOOD] = 0;
    SetBuilding(BT::WAREHOUSE, 3, BS::BUILDING);  // upgrading from 2 to 3
    // The stock starts at 0 and 5000 is offered, so what remains is the cap itself. The record
    // already says level 3, but while it is being built the cap of level 2 applies.
    gm->ChargeResource(RT::FOOD, 5000);
    EXPECT_EQ(Stock(RT::FOOD), WarehouseCap(2));
    SetBuilding(BT::WAREHOUSE, 3);
    gm->ChargeResource(RT::FOOD, 5000);
    EXPECT_EQ(Stock(RT::FOOD), WarehouseCap(3));
}

TEST_F(GameManagerEconomyTest, TheLevelLimitSettingReachesTheRegistry) {
    gm->construction().buildingLevelLimit = 3;
    // Only one row is given; with a limit of 3 the registry adds three more, which makes the four
    // counted below.
    bm->warehouseDatas = {{0, 500, 4, {}}};
    bm->SetWarehouseData(design().levelDataWAREHOUSE);
    EXPECT_EQ(bm->warehouseDatas.size(), 4u) << "warehouse levels are filled up to the limit";
}

}  // namespace

namespace {

TEST_F(GameManagerTest, TestModeComesOnlyFromARunThatAsksForIt) {
    // The variable belongs to the whole process and may have been set by whoever started the
    // tests, so it is cleared before the first check.
    unsetenv("VOSK_TESTMODE");
    GameManager* gm = MakeGM();
    EXPECT_FALSE(gm->TESTMODE) << "the player's game";
    engine::DestroyImmediate(gm->gameObject());
    setenv("VOSK_TESTMODE", "1", 1);
    // The mode is taken from the environment when a manager is created, so the new value needs a
    // new manager.
    gm = MakeGM();
    EXPECT_TRUE(gm->TESTMODE);
    EXPECT_TRUE(gm->currentCheats.empty()) << "test mode switches nothing on by itself";
    engine::DestroyImmediate(gm->gameObject());
    // Cleared again, since managers created by later tests in this process would otherwise start
    // in test mode.
    unsetenv("VOSK_TESTMODE");
}

}  // namespace
