// The game manager's wiring: its lifecycle hooks call the parts, its listeners reach them, and
// the settings of the scene object are registered under their names.
#include "game/GameManager.h"

#include "battle/ObstacleManager.h"
#include "foundation/DevLog.h"
#include "foundation/GameClock.h"
#include "foundation/NetworkTime.h"
#include "foundation/ShownScene.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameUnitRules.h"
#include "game/PlayerData.h"
#include "game/SaveManager.h"
#include "game/ScreenTintSources.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/device/Application.h"
#include "platform/device/RemoteConfig.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "ui/PopupReward.h"

namespace vosk {

// Hands a part one narrow view of the display, so the part need not know the whole GameUIManager.
// The return is an implicit pointer conversion, which compiles only for a View that GameUIManager
// can convert to; with no display the result is null, so callers must test it.
template <class View>
View* GameManager::Hud() const {
    return gameUIManager.get();
}
// The template body lives in this source file, so other files can link only against the views
// instantiated here. A new view type needs its own line in this list.
template LogView* GameManager::Hud<LogView>() const;
template SceneView* GameManager::Hud<SceneView>() const;
template StockView* GameManager::Hud<StockView>() const;
template WorkerView* GameManager::Hud<WorkerView>() const;
template SkillCountView* GameManager::Hud<SkillCountView>() const;
template StageView* GameManager::Hud<StageView>() const;

// Each lambda looks the display up when it is called, not when it is made, so the set can be built
// before Start has found a display. They capture the bare manager pointer and must not be called
// after it is gone. Without a display the charging test answers false.
TutorialSetup::Views GameManager::TutorialViews() {
    return {[this] { return Hud<SceneView>(); }, [this] { return Hud<StockView>(); },
            [this] { return gameUIManager && gameUIManager->IsChargingResource(); }};
}

// The sprite file is named exactly like the enumerator: PACKAGE_REPAIR loads
// "Graphics/TownResource/PACKAGE_REPAIR". Any other reward type gives a null sprite without trying
// to load.
engine::SpritePtr GameManager::GetPackageSprite(RewardItem::Type type) {
    using T = RewardItem::Type;
    const char* name = type == T::PACKAGE_CHARACTER_ITEM ? "PACKAGE_CHARACTER_ITEM"
                       : type == T::PACKAGE_RESOURCE     ? "PACKAGE_RESOURCE"
                       : type == T::PACKAGE_REPAIR       ? "PACKAGE_REPAIR"
                                                         : nullptr;
    return name ? engine::Sprite::Load(std::string("Graphics/TownResource/") + name) : nullptr;
}

// --- Start-up -------------------------------------------------------------------------------

namespace {

// The parts below the game read this manager through these while it lives.
void InstallSources() {
    // The music and the other parts below the game follow the scene this manager names.
    ShownScene::SetSource([]() -> std::optional<SceneId> {
        // The manager is looked up on each call rather than captured, so the source never holds a
        // pointer to a manager that has gone. No manager means no scene, not a default one.
        if (!GameManager::HasInstance()) return std::nullopt;
        return GameManager::Instance()->CurrentScene();
    });
    // The arena record is made from the adopted player record.
    SaveManager::SetArenaDataFactory([]() -> std::shared_ptr<PlayerArenaData> {
        // The arena record is built from a reference to the player record, so the factory answers
        // null until one has been adopted.
        if (!GameManager::HasInstance() || !GameManager::Instance()->playerData) return nullptr;
        return std::make_shared<PlayerArenaData>(*GameManager::Instance()->playerData);
    });
    InstallScreenTintSources();
    // Units follow the game's switches (UnitRules) through these.
    InstallGameUnitRules();
}

// Undoes InstallSources, with an empty function standing for no source. A source added there needs
// its counterpart here, or it stays installed after the manager is destroyed.
void ClearSources() {
    ShownScene::SetSource({});
    SaveManager::SetArenaDataFactory({});
    ClearScreenTintSources();
    ClearGameUnitRules();
}

}  // namespace

void GameManager::Awake() {
    Singleton::Awake();
    // Only ever raises the flag: when the environment does not ask for test mode, the value set in
    // the scene stays. This comes before the parts run, so they already see the final value.
    if (TestModeAsked()) TESTMODE = true;
    InstallSources();
    records_.PrepareStore();
    scenes_.PlayIntroOnce();
    records_.SetStoreDefaults();

    UpdateScreenSize();

    // The manager and the objects listed in dontDestroies outlive scene changes; empty slots in
    // the list are skipped.
    engine::DontDestroyOnLoad(gameObject());
    for (auto& keep : dontDestroies)
        if (keep) engine::DontDestroyOnLoad(keep.get());

    // The callbacks below hold this reference and test it before use, so one that fires after the
    // manager has gone does nothing, or in the clock's case returns a default DateTime. OnDestroy
    // removes the two listeners by their ids; the clock, log and network hooks rely on this test
    // alone.
    engine::Ref<GameManager> self(this);
    remoteListener_ = engine::RemoteConfig::AddUpdatedListener([self] {
        if (self) self->RemoteSettingsUpdated();
    });
    // The HUD shows the record's texts: a language change redraws it.
    languageListener_ = TextManager::AddLanguageChangedListener([self] {
        // The language can change before the record is loaded or the display is found, so both are
        // needed before a redraw.
        if (self && self->playerData && self->gameUIManager)
            self->gameUIManager->UpdateState(self->playerData.get());
    });

    // The game clock and the debug lines of the helpers read this manager.
    GameClock::SetNetworkClock([self] { return self ? self->GetNetworkTime() : DateTime(); });
    DevLog::SetLogSink([self](std::string_view text, bool error) {
        if (!self) return;
        if (error)
            self->Log(std::string(text), engine::Color::red());
        else
            self->Log(std::string(text));
    });
    // Lets the network time code work without knowing the manager or the popups: in order, the
    // hooks take over a fetched time, ask the player a question and pass the answer back, look up
    // a text, and start another fetch as a coroutine on this manager.
    NetworkTime::SetNetworkTimeHooks(NetworkTime::NetworkTimeHooks{
        [self](DateTime t) {
            if (self) self->SetNetworkTime(t);
        },
        [](const std::string& text, std::function<void(bool)> answer) {
            PopupManager::Instance()->Message(text, std::move(answer));
        },
        [](const std::string& key) { return TextManager::Get(key); },
        [self] {
            if (self) self->StartCoroutine(NetworkTime::GetNetworkTime());
        }});

    filter_.Restore();
}

void GameManager::OnEnable() {
    engine::Ref<GameManager> self(this);
    // Listens only while enabled, since OnDisable removes the listener; enabling again registers a
    // new one under a new id.
    logListener_ = engine::Application::AddLogMessageListener(
        [self](const std::string& message, const std::string& stack, engine::LogType type) {
            if (self) self->HandleLog(message, stack, type);
        });
}

void GameManager::OnDisable() {
    engine::Application::RemoveLogMessageListener(logListener_);
    logListener_ = 0;
}

void GameManager::Start() {
    // A display already set on the scene object is kept, and the search is only the fallback. It
    // has to come before Init, so that loading the data can already reach the display.
    if (!gameUIManager) gameUIManager = engine::FindObjectOfType<GameUIManager>();
    Init();
}

void GameManager::Init() {
    engine::Tweens::Init();
    LoadData();
}

// Fills the number of the current explore area into the "area" text of the current language.
// Without a player record the name is empty.
std::string GameManager::GetCurrentExploreName() const {
    const PlayerData* player = GetPlayerData();
    if (!player) return {};
    return TextFormat::Format(TextManager::Get("area"), player->currentExplore);
}

// Takes down this class's own hooks before the base class's part, the reverse of Awake, where the
// base goes first.
void GameManager::OnDestroy() {
    engine::RemoteConfig::RemoveUpdatedListener(remoteListener_);
    remoteListener_ = 0;
    TextManager::RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
    ClearSources();
    Singleton::OnDestroy();
}

// --- Per frame and application notices -------------------------------------------------------

void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Back)) OnEscapeKey();
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) {
        // Pausing the scene goes before the flush, so a save it asks for is still among those
        // written.
        scenes_.Pause();
        records_.FlushSaves();  // the game may not come back: written before the pause ends
    } else {
        clock_.Resume();
    }
}

void GameManager::OnApplicationQuit() {
    // The save is made first and then flushed, so the final state is part of what gets written
    // before the application ends.
    SaveGame();
    records_.FlushSaves(false);
    Singleton::OnApplicationQuit();
}

// --- Settings --------------------------------------------------------------------------------

namespace {

// A flag of the GameFlags base, registered on the manager under its own name.
#define GAME_FLAG(member) ::engine::MakeField<GameManager, bool>(#member, &GameManager::member)

// A setting that lives in one of the parts, registered on the manager under its own name.
#define PART_FIELD(accessor, Part, member) ENGINE_PART_FIELD(GameManager, accessor, Part, member)

}  // namespace

// --- Arena fights and rewards
// ---------------------------------------------------------------------

void GameManager::StartArenaFight(const PlayerArenaData& player, const PlayerArenaData& enemy) {
    // The attempt is counted when the fight starts, not when it ends, so a fight that is abandoned
    // still uses one up. Without a player record nothing is counted, but the fight starts all the
    // same.
    engine::Debug::Log("GameManager.StartArenaFight   " + player.id + "//" + enemy.id);
    if (PlayerData* p = GetPlayerData()) {
        // Today's count first, so a count kept from another day starts over.
        p->arenaFightCount = GetPlayerArenaFightCount() + 1;
        // Stamped only after the count has been read: with today already stored as the day,
        // yesterday's 3 would pass for today's and become 4 instead of 1.
        p->arenaFightTime = GameClock::CurrentStandardTime();
        p->arenaFightDay = GameClock::GetDayString(GameClock::CurrentStandardDateTime());
    }
    // Both sides are stored before the scene change, so the arena scene can read them as soon as
    // it loads.
    currentPlayerArenaData = player;
    currentEnemyArenaData = enemy;
    GoScene(Scene::ARENA);
}

int GameManager::GetArenaRewardMaxPoint() const {
    // Takes the last row as the highest, so arenaRewardDatas must be kept in ascending order of
    // points: rows at 10, 30 and 50 give 50. An empty list gives 0.
    return arenaRewardDatas.empty() ? 0 : arenaRewardDatas.back().point;
}

void GameManager::RewardArenaPoint(const ArenaPointRewardData& data) {
    PlayerData* p = GetPlayerData();
    // Checked before anything is shown or paid, so a call for a row that is not available changes
    // nothing.
    if (!p || !data.IsRewardAvailable()) return;
    // The cast gives null when no reward popup could be opened. Only the display is skipped then;
    // the rewards are still paid below.
    if (auto* shown = dynamic_cast<PopupReward*>(PopupManager::Instance()->Open("reward")))
        shown->SetData({TextManager::Get("reward_message"), data.rewardDatas});
    for (const RewardItem::Data& row : data.rewardDatas) ChargeReward(row, true);
    p->arenaPointRewarded.push_back(data.id);
    // Taking the top row starts a new round. With rows at 10, 30 and 50, taking 30 only adds its
    // id to the list, while taking 50 sets the points to 0 and empties the list, including the id
    // just added. Points above 50 are not carried over, so 57 also becomes 0.
    if (data.point == GetArenaRewardMaxPoint()) {
        p->arenaPoint = 0;
        p->arenaPointRewarded.clear();
    }
    // Comes last, so open popups redraw from the changed points and list of taken rows.
    PopupManager::Instance()->UpdateAllPopup();
}

void GameManager::RewardArena(const PlayerArenaData& data) {
    // Read once at the top, so the logged value and the test below agree.
    bool taken = IsRewardArena();
    engine::Debug::Log("GameManager.RewardArena  " + std::to_string(data.rank) + "//" +
                       (taken ? "True" : "False"));
    PlayerData* p = GetPlayerData();
    const GameData* d = records_.gameData().get();
    if (taken || !p || !d) return;
    // The first row that holds the rank pays and ends the search, so where ranges overlap the
    // earlier row wins. With rows for ranks 1 to 1 and 2 to 10, rank 5 passes over the first and
    // is paid by the second. If no row holds the rank, nothing is paid and the reward day stays as
    // it was.
    for (size_t i = 0; i < d->arenaRankData.size(); ++i) {
        const ArenaRankRewardData& row = d->arenaRankData[i];
        engine::Debug::Log("i : " + std::to_string(i) + " || " + std::to_string(row.topRank) +
                           "//" + std::to_string(row.lowRank));
        if (!row.Holds(data.rank)) continue;
        std::vector<RewardItem::Data> rewards = row.GetRewardData();
        if (auto* shown = dynamic_cast<PopupReward*>(PopupManager::Instance()->Open("reward")))
            shown->SetData({TextManager::Get("reward_message"), rewards});
        for (const RewardItem::Data& reward : rewards) ChargeReward(reward, true);
        // Stamped only once a row has paid, in the same day format that StartArenaFight uses for
        // arenaFightDay.
        p->arenaRewardDay = GameClock::GetDayString(GameClock::CurrentStandardDateTime());
        return;
    }
}

// Makes the settings readable from the scene object, all as fields of the manager even where a
// part stores the value. GAME_FLAG takes the registered name from the member's spelling, so
// renaming a flag also changes the name the scene must use. It spells out its template arguments
// because the flags belong to the GameFlags base, and deduction would pick that class instead of
// GameManager. A new setting has to be added here before a scene can set it.
ENGINE_COMPONENT(
    GameManager, "GameManager", GAME_FLAG(TUTORIAL), GAME_FLAG(TESTMODE), GAME_FLAG(NOCONNECT),
    GAME_FLAG(scavenger), GAME_FLAG(arena), GAME_FLAG(EXPLORE_SKILL), GAME_FLAG(LOG),
    GAME_FLAG(deleteSave), ENGINE_FIELD(GameManager, dontDestroies),
    ENGINE_FIELD(GameManager, gameUIManager), PART_FIELD(screen, LogicalScreen, defaultScreen),
    PART_FIELD(screenFilter, ScreenFilter, screenColorTints),
    PART_FIELD(screenFilter, ScreenFilter, defaultGrayscale),
    PART_FIELD(screenFilter, ScreenFilter, defaultColor),
    PART_FIELD(screenFilter, ScreenFilter, grayscaleMaterial),
    PART_FIELD(supportMail, SupportMail, supportAddress), ENGINE_FIELD(GameManager, criColor),
    ENGINE_FIELD(GameManager, arenaEnterLowLevel), ENGINE_FIELD(GameManager, arenaEnterMaxLevel),
    PART_FIELD(modes, ModeProgress, exploreMax), ENGINE_FIELD(GameManager, exploreHitLayerMask),
    ENGINE_FIELD(GameManager, exploreHitCount), PART_FIELD(battle, BattleProgress, stageSelectMax),
    PART_FIELD(battle, BattleProgress, battleSuccessRewardMaxCount),
    PART_FIELD(records, RecordKeeper, deckOrder),
    PART_FIELD(battle, BattleProgress, clearBonusStage),
    PART_FIELD(battle, BattleProgress, deployLineDatas),
    PART_FIELD(battle, BattleProgress, battleSuccesReward),
    PART_FIELD(battle, BattleProgress, continueCost),
    PART_FIELD(battle, BattleProgress, continueAd),
    PART_FIELD(survivors, Survivors, characterResetCost),
    PART_FIELD(survivors, Survivors, itemBuyCosts), PART_FIELD(survivors, Survivors, itemSellCosts),
    PART_FIELD(survivors, Survivors, itemCraftCosts), ENGINE_FIELD(GameManager, airDropDamage),
    ENGINE_FIELD(GameManager, pigDamage), ENGINE_FIELD(GameManager, pigHP),
    ENGINE_FIELD(GameManager, flameDamage), ENGINE_FIELD(GameManager, flameDuration),
    PART_FIELD(wallet, Wallet, defaultWorker), PART_FIELD(mechanics, Mechanics, skillCostAirDrop),
    PART_FIELD(mechanics, Mechanics, skillCostPig),
    PART_FIELD(mechanics, Mechanics, skillCostGroundFlame),
    PART_FIELD(construction, Construction, buildingLevelLimit),
    PART_FIELD(construction, Construction, buildingRewardAdvertiseTerm),
    PART_FIELD(scavenging, Scavenging, scavengerDatas),
    PART_FIELD(modes, ModeProgress, arenaWinPoint), PART_FIELD(modes, ModeProgress, arenaLosePoint),
    ENGINE_FIELD(GameManager, arenaBotDatas), ENGINE_FIELD(GameManager, arenaRewardDatas),
    ENGINE_FIELD(GameManager, battleDragTutorialDatas),
    ENGINE_FIELD(GameManager, arenaCharacterBuffATK),
    ENGINE_FIELD(GameManager, arenaCharacterBuffHP), ENGINE_FIELD(GameManager, hpGaugeColor),
    ENGINE_FIELD(GameManager, noTouchLayer), ENGINE_FIELD(GameManager, testCharacterRescue),
    PART_FIELD(remoteSettings, RemoteSettings, storePageUrl),
    PART_FIELD(wallet, Wallet, resourceCosts), PART_FIELD(wallet, Wallet, boostingCostPerMinute),
    PART_FIELD(promotions, Promotions, dailyCheckRewards),
    PART_FIELD(promotions, Promotions, dailyCheckTotalReward),
    PART_FIELD(promotions, Promotions, coinRewardAdvertise),
    PART_FIELD(promotions, Promotions, boostingRewardTotalCount),
    PART_FIELD(promotions, Promotions, coinRewardAdvertiseTerm),
    PART_FIELD(promotions, Promotions, boostingRewardAdvertiseTerm),
    PART_FIELD(promotions, Promotions, advertiseRewardData),
    PART_FIELD(promotions, Promotions, packageDatas),
    PART_FIELD(promotions, Promotions, salePackageDatas),
    PART_FIELD(shopLists, ShopLists, shopItemNum),
    PART_FIELD(shopLists, ShopLists, shopRepairItemNum),
    PART_FIELD(shopLists, ShopLists, shopResourceItemNum),
    PART_FIELD(shopLists, ShopLists, itemRefreshFreeCount),
    PART_FIELD(shopLists, ShopLists, repairItemRefreshFreeCount),
    PART_FIELD(shopLists, ShopLists, resourceItemRefreshFreeCount),
    PART_FIELD(shopLists, ShopLists, itemRefreshCosts),
    PART_FIELD(shopLists, ShopLists, repairItemRefreshCosts),
    PART_FIELD(shopLists, ShopLists, resourceItemRefreshCosts),
    PART_FIELD(shopLists, ShopLists, boostItemRefreshCosts),
    PART_FIELD(shopLists, ShopLists, numRates));

}  // namespace vosk
