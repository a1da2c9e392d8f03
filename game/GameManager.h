/// The single game manager, alive for the whole run: start-up, scene changes, the network clock,
/// pause, resume and quit, the back key, remote configuration with the version check, the
/// logical screen, the screen colour filter and the debug log lines. Made with the title scene.
///
/// Sections: scenes / start-up / network clock / back key, remote configuration and version /
/// logical screen and colour filter / debug log / economy operations used by start-up /
/// settings and feature flags / saving and records / wallet and construction / seams.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DateTime.h"
#include "foundation/SceneId.h"
#include "foundation/Singleton.h"
#include "game/GameData.h"
#include "game/Quest.h"
#include "platform/core/Log.h"
#include "ui/PopupDialogue.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/ComponentType.h"  // settings read from the scene
#include "platform/render/Sprite.h"
#include "town/Building.h"
#include "town/BuildingBoosterList.h"
#include "town/ProductTimeList.h"
#include "town/Resource.h"
#include "ui/RewardItem.h"
#include "ui/ShopItem.h"
#include "units/Character.h"

namespace vosk {

struct GameData;
struct PlayerData;
class GameUIManager;

class GameManager : public Singleton<GameManager> {
public:
    /// The value is the scene's index in the engine's scene list.
    using Scene = SceneId;
    enum class InitStep { INIT = 0, LOAD_DATA = 1, LOGIN = 2, LOAD_SCENE = 3, COMPLETE = 4 };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- Scenes -----------------------------------------------------------------------------
    void GoScene(Scene scene);
    /// GoScene(TOWN), for a scene button.
    void GameStart();
    /// The fade-out's completion: starts loading the target scene.
    void LoadCurrentScene();
    engine::Routine LoadScene(Scene scene);
    /// The fade-in's completion.
    void LoadSceneComplete();
    /// Re-applies the record and the design data to the managers.
    void InitGameData();
    Scene CurrentScene() const { return currentScene; }
    Scene TargetScene() const { return targetScene; }
    Scene PreScene() const { return preScene; }

    // --- Start-up ---------------------------------------------------------------------------
    void Init();
    /// Loads the design tables and hands the warehouse table to the building manager.
    void LoadData();
    void SetInitStep(InitStep step, float progress) { (void)step, (void)progress; }
    void SetInitStep(InitStep step) { (void)step; }
    PlayerData* GetPlayerData() const { return playerData.get(); }
    /// The title tap's record: the stored one (made and stored when missing), adopted.
    void AdoptStoredRecord();

    // --- Network clock ----------------------------------------------------------------------
    /// The last network time plus the whole seconds of real time since it was stored.
    DateTime GetNetworkTime() const;
    void SetNetworkTime(DateTime time);
    bool isGetNetworkTime = false;

    // --- Back key, remote configuration and version -----------------------------------------
    void OnEscapeKey();
    void RemoteSettingsUpdated();
    void CheckLatestVersion();
    /// Whole-number components compared in order, missing ones as 0: negative when `running`
    /// is older than `remote`, 0 when equal, positive when newer; nothing when either is not a
    /// version.
    static std::optional<int> CompareVersions(std::string_view running, std::string_view remote);
    /// "yyyy-MM-dd", optionally followed by " HH:mm:ss" or "THH:mm:ss", as a calendar date.
    static std::optional<DateTime> ParseDate(std::string_view text);
    bool isCheckingLatestVersion = false;

    // --- Logical screen and colour filter ---------------------------------------------------
    void UpdateScreenSize();
    /// The same for a screen of `w` x `h` pixels.
    void UpdateScreenSize(int w, int h);
    engine::Vector2 currentScreen, halfScreen, currentScreenRate;

    int screenColor() const { return screenColor_; }
    /// Applies the tint: back to 0 when `v` is not a tint index.
    void SetScreenColor(int v);
    void NextScreenColor();
    engine::Color CurrentScreenColor() const;
    engine::Color grayColor;

    // --- Debug log --------------------------------------------------------------------------
    void Log(const std::string& text, engine::Color color);
    void Log(const std::string& text);
    void ShowPopupTip() {}

    // --- Economy operations used by start-up --------------------------------------------------
    // Stand-ins until the coin-drop, daily check-in and sale package rules are built: they
    // change nothing.
    void UpdateCoinDropRate();
    void CheckDailyCheck();
    void PackageWaitOpen();
    void PackageForceOpen(const std::string& id, const std::string& time);

    // --- Settings and feature flags ---------------------------------------------------------
    bool TUTORIAL = false;
    bool TESTMODE = false;
    /// Offline build: no game-services sign-in, the device clock is the network time. On until
    /// the online services exist.
    bool NOCONNECT = true;
    bool scavenger = false;
    bool arena = false;
    bool EXPLORE_SKILL = false;
    bool LOG = false;
    /// Developer switch: wipes the preference store at every start.
    bool deleteSave = false;

    /// Objects kept alive across scene loads with the game manager (the HUD among them).
    std::vector<engine::Ref<engine::GameObject>> dontDestroies;
    engine::Ref<GameUIManager> gameUIManager;

    engine::Vector2 defaultScreen{640, 1136};
    std::vector<engine::Color> screenColorTints{engine::Color::white()};
    float defaultGrayscale = 0.5f;
    engine::Color defaultColor = engine::Color::white();
    /// The screen filter's material (setting); the tint also goes to the two shared materials
    /// "Material/ProgressBar" and "Material/GrayScale".
    std::string grayscaleMaterial = "Material/ScreenFilter";
    engine::Color criColor{0.7f, 0, 0, 1};
    inline static float criDamageRate = 3;
    inline static float criDuration = 0.3f;
    static constexpr float raycastDistanceRate = 0.65f;
    int arenaEnterLowLevel = 5;
    int arenaEnterMaxLevel = 17;
    int exploreMax = 17;
    int stageSelectMax = 100;
    int battleSuccessRewardMaxCount = 3;
    std::vector<std::string> deckOrder;
    int clearBonusStage = 5;
    int characterResetCost = 1000;
    int airDropDamage = 30;
    int pigDamage = 15;
    int pigHP = 10;
    int flameDamage = 5;
    float flameDuration = 3.0f;
    int defaultWorker = 3;
    int buildingLevelLimit = 16;
    int arenaWinPoint = 100;
    int arenaLosePoint = 50;
    float arenaCharacterBuffATK = 1.0f;
    float arenaCharacterBuffHP = 2.0f;
    engine::Color hpGaugeColor;
    int noTouchLayer = 0;
    int testCharacterRescue = 0;
    /// Opened when the player closes the update prompt.
    std::string storePageUrl = "https://vosk.example.org/store";

    // --- Saving and records -----------------------------------------------------------------
    // (game/GameManagerSave.cpp)
    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<GameData> gameData;
    /// Adopts a loaded or new record, completes it and brings older records up to date.
    void SetPlayerData(std::shared_ptr<PlayerData> data);
    int64_t GetPlayerGameStartTime() const;
    /// The free survivors at level 1, the first ones on the deckOrder cells; only for an empty
    /// roster.
    void InitPlayerCharacterDatas();
    /// Stores the record with the time played added; nothing before a record is adopted or
    /// while the all-survivors developer switch is on.
    void SaveGame();
    void UpdatePlayTime();
    /// Whole seconds of real time since the last count (halves to even); starts a new count.
    int64_t GetPlayTime();
    /// Day roll-over on town entry: the sell allowance and the daily quests.
    void CheckUpdateDay(PlayerData& data);
    /// Day roll-over before a daily quest report; also rebuilds the quest books.
    void CheckDailyQuest();
    void ResetDailyQuest();
    void ResetSellCost();
    void SetPlayerQuestData(const Quest::CurrentData& data);
    void SetPlayerDailyQuestData(const Quest::CurrentData& data);
    /// The runtime's log notice: errors and exceptions go to "ERROR_LOG" (its last 32 KB).
    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type);
    static constexpr size_t kErrorLogLimit = 32 * 1024;
    const std::vector<PopupDialogue::Data>* GetDialogueData(int id) const;
    /// Always nothing: the stat index is never filled.
    const StatData* GetStatData(int id, int level) const;
    // Deck operations the adoption uses; the rest of the battle deck rules come later.
    void DeployCharacter(const std::string& key, int characterId);
    void CheckDestoryedDeploy();
    /// Stand-in for the developer switches: CHARACTER_ALL_UNLOCK is on.
    bool characterAllUnlock = false;
    /// The daily sell allowance.
    int totalSellCost = 1000;
    /// Real time since start at the last play-time count.
    double currentPlayTime = 0;

    // --- Wallet and construction ---------------------------------------------------------------
    // (game/GameManagerWallet.cpp: coins, stock, workers, boost, prices, icons;
    //  game/GameManagerBuild.cpp: construction and production.) None of the wallet operations
    // saves but ChargeResource; the construction operations name their saves.
    /// Coin prices of one resource unit.
    struct ResourceCost {
        Resource::Type type = Resource::Type::NONE;
        int sell = 0;
        int buy = 0;
    };
    std::vector<ResourceCost> resourceCosts;
    int boostingCostPerMinute = 0;

    /// False with the "not_enough_coin" box when short; nothing spent.
    bool UseCoin(int cost);
    void ChargeCoin(int amount);
    /// The stock (0 without an entry); WORKER is the free workers.
    int GetResource(Resource::Type type);
    bool CheckResource(Resource::Type type, int amount);
    /// False, silently and with nothing spent, when the stock is short.
    bool UseResource(Resource::Type type, int amount);
    void ChargeResource(Resource::Type type, int amount);
    /// A first charge creates the entry uncapped; later ones are cut to the warehouse cap
    /// unless forced. Saves.
    void ChargeResource(Resource::Type type, int amount, bool force);
    bool IsFullResource(Resource::Type type);
    bool IsOverChargeResource(Resource::Type type, int amount);
    int GetTotalWorkerCount();
    int GetDefaultWorkerCount() const { return defaultWorker; }
    int GetExtendWorkerCount();
    int GetRestWorkerCount();
    /// A stronger boost replaces the running one, an equal one extends it, a weaker one is lost.
    void UseBoosting(int rate, int seconds);
    /// Seconds left; once over, the rate falls back to 1.
    int GetBoostingRemain();
    bool IsBoostingResource() { return GetBoostingRemain() > 0; }
    int GetBoostingResourceRate() const;
    int GetBoostingCost(int seconds) const;
    std::vector<BuildingBoosterList::Data> GetBuildingBoosterList() const;
    bool UseBuildingBooster(int seconds, int count);
    int GetResourceCost(Resource::Type type, bool buy) const;
    static int GetSaleCost(int cost, int sale);
    /// Units that `percent` of one production period yields.
    int GetProductResourceAmount(Resource::Type type, int percent);
    /// Coin price of `percent` of one production period.
    int GetProductResourceCost(Resource::Type type, int percent);
    /// Units that `coins` buy at the production price; 0 when a period costs nothing to finish.
    int GetCoinResourceCost(int coins, Resource::Type type);
    static std::string GetResourceSpritePath(Resource::Type type);
    static std::string GetResourceSpritePath(Resource::Type type, int level);
    engine::SpritePtr GetResourceSprite(Resource::Type type);
    engine::SpritePtr GetResourceSprite(Resource::Type type, int level);
    engine::SpritePtr GetResourceSprite(const ShopItem::Data& row);
    engine::SpritePtr GetResourceSprite(const RewardItem::Data& row);
    std::vector<engine::SpritePtr> GetResourceSprites(Resource::Type type);

    /// Starts a construction or upgrade to the next level. Every cost is checked before any is
    /// spent: false with nothing spent when one is short, or past buildingLevelLimit
    /// ("need_update"). Saves.
    bool Build(Building::Data& data);
    /// The same with survivors as builders (no level limit, no worker count).
    bool Build(Building::Data& data, const std::vector<Character::Data>& buildCharacters);
    /// After the registry marked the construction complete: frees the builders, reports the
    /// quest and saves.
    void CompleteBuild(Building::Data& data);
    /// One worker more in a farm, mine or sawmill; no save.
    void Produce(Building::Data& building);
    /// One worker less; nothing without a building, record or worker; no save.
    void RemoveProduce(Building::Data* building);
    /// A survivor starts producing in the building; no save.
    void Produce(Building::Data& building, const Character::Data& character);
    void RemoveProduce(Building::Data* building, const Character::Data* character);
    /// A timed run of `timeData`; nothing is paid. Saves.
    bool Produce(Building::Data& data, const std::vector<Character::Data>& produceCharacters,
                 const ProductTimeList::Data& timeData);
    /// The factory's production of a mechanic model; false with nothing spent when a cost is
    /// short. Saves.
    bool Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData);
    bool Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData,
                 const std::vector<Character::Data>& produceCharacters);
    /// After the registry marked the run complete: quest progress, research, save.
    void CompleteProduce(Building::Data& data);
    /// Produced units into the stock up to the cap; all counted in the cumulative totals.
    void ProductResource(Resource::Type type, int amount);
    /// Puts a survivor back on its remembered deck cell when that cell is empty; no save.
    void ReturnDeployCharacter(const Character::Data& data);
    /// Stand-in until the hospital rules are built: settles nothing.
    void UpdateBedState();

    // --- Seams --------------------------------------------------------------------------------
    /// What start-up needs of parts that are still being written (the record operations, the
    /// screen, the back key, materials, tweens). Each hook left empty does the safe
    /// least; each is replaced by a direct call once its part is in. Tests install recorders.
    struct Hooks {
        // The record operations of this class.
        std::function<void(std::shared_ptr<PlayerData>)> setPlayerData;
        std::function<void()> saveGame;
        std::function<void()> checkUpdateDay;
        std::function<void(const std::string& message, const std::string& stackTrace, int type)> handleLog;
        // The screen, keys, materials and tweens of the presentation layer.
        std::function<engine::Vector2()> screenPixels;
        std::function<bool()> backKeyDown;
        std::function<void(float effectAmount, engine::Color filter, engine::Color tint)> applyFilter;
        std::function<void()> initTweens;
    };
    static Hooks& hooks();

private:
    Scene preScene = Scene::NONE;
    Scene targetScene = Scene::TITLE;
    Scene currentScene = Scene::TITLE;
    DateTime currentDateTime;
    double setTime = 0;
    int screenColor_ = 0;
    int remoteListener_ = 0;
    int logListener_ = 0;
    int languageListener_ = 0;
};

VOSK_JSON_RECORD(GameManager::ResourceCost, type, sell, buy)

}  // namespace vosk

template <>
struct engine::FieldTraits<vosk::GameManager::ResourceCost> {
    static void Read(vosk::GameManager::ResourceCost& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("resource cost: ") + e.what());
        }
    }
    static void Copy(vosk::GameManager::ResourceCost& dst, const vosk::GameManager::ResourceCost& src, CopyContext&) {
        dst = src;
    }
};
