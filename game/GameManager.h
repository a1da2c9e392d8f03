/// The single game manager, alive for the whole run and made with the title scene. It owns the
/// game's parts and wires them to the engine: start-up, the per-frame back key, pause, resume
/// and quit, the runtime's log and the remote configuration's notices. Every rule lives in a
/// part; the operations here forward to the part that owns them, so callers reach the game
/// through one manager:
///
///   RecordKeeper    the player record and the design tables, saving, the day roll-over, errors
///   Wallet          coins, stock and caps, workers, boosts, prices   (ResourceIcons: icons)
///   Construction    construction and production
///   SceneFlow       scenes, the town entry, the back key, the pause notice
///   NetworkClock    the network time           RemoteSettings  remote configuration, version
///   LogicalScreen   the logical screen size     ScreenFilter    the screen colour filter
///   ScreenLog       the on-screen debug lines   Promotions      coin drops, check-in, packages
///   DevSwitches     developer switches, test operations (test-mode runs only)
///   SupportMail     the support mail            QuestRewards    claiming a quest's rewards
///   TutorialSetup   the tutorial's category, set-ups, end and free town
///
/// The feature flags (GameFlags) and the settings of other subsystems are fields here; the
/// settings of a part are fields of the part, set on the scene object under their own names.
#pragma once
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/DateTime.h"
#include "foundation/Singleton.h"
#include "game/BattleProgress.h"
#include "game/Cheat.h"
#include "game/Construction.h"
#include "game/DevSwitches.h"
#include "game/GameData.h"
#include "game/GameFlags.h"
#include "game/LogicalScreen.h"
#include "game/Mechanics.h"
#include "game/ModeProgress.h"
#include "game/NetworkClock.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/Quest.h"
#include "game/QuestRewards.h"
#include "game/RecordKeeper.h"
#include "game/RemoteSettings.h"
#include "game/ResourceIcons.h"
#include "game/RewardItem.h"
#include "game/Scavenging.h"
#include "game/SceneFlow.h"
#include "game/ScreenFilter.h"
#include "game/ScreenLog.h"
#include "game/ShopItem.h"
#include "game/ShopLists.h"
#include "game/SupportMail.h"
#include "game/Survivors.h"
#include "game/TutorialPageData.h"
#include "game/TutorialSetup.h"
#include "game/Wallet.h"
#include "modes/ArenaModelData.h"
#include "modes/ArenaPointRewardData.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/ComponentType.h"  // settings read from the scene
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "town/Building.h"
#include "town/BuildingBoosterList.h"
#include "town/ProductTimeList.h"
#include "town/Resource.h"
#include "ui/PopupDialogue.h"
#include "units/Character.h"

namespace vosk {

struct GameData;
struct PlayerData;
// Named here without its header because this class needs no more than a `Ref` to it; a source file
// that calls into the display has to include the display's own header. This keeps the display's
// code out of every file that includes the manager.
class GameUIManager;

// Public inheritance from GameFlags is what lets the constructor pass `*this` to parts that read
// the flags, so a flag changed on the manager is seen by each part holding that reference. The
// object has to stay at one address: its parts are given references to it and to one another,
// their lambdas capture `this`, and the public handles at the end are references into its own
// parts. Those reference members also rule out copy assignment.
class GameManager : public Singleton<GameManager>, public GameFlags {
public:
    using Scene = SceneFlow::Scene;
    enum class InitStep { INIT = 0, LOAD_DATA = 1, LOGIN = 2, LOAD_SCENE = 3, COMPLETE = 4 };
    using ResourceCost = Wallet::ResourceCost;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    // One callback serves both directions: `paused` is true when the application goes to the
    // background and false when it comes back, so the body has to branch on it and not treat each
    // call as a pause.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // --- The parts ----------------------------------------------------------------------------
    RecordKeeper& records() { return records_; }
    // The accessors come in pairs so that constness carries through: a const manager yields a
    // const part, which can be read but not changed. Keep the pair when adding a part, or code
    // holding a `const GameManager&` loses access to it.
    const RecordKeeper& records() const { return records_; }
    Wallet& wallet() { return wallet_; }
    const Wallet& wallet() const { return wallet_; }
    Construction& construction() { return construction_; }
    const Construction& construction() const { return construction_; }
    SceneFlow& scenes() { return scenes_; }
    const SceneFlow& scenes() const { return scenes_; }
    NetworkClock& clock() { return clock_; }
    const NetworkClock& clock() const { return clock_; }
    RemoteSettings& remoteSettings() { return remote_; }
    const RemoteSettings& remoteSettings() const { return remote_; }
    LogicalScreen& screen() { return screen_; }
    const LogicalScreen& screen() const { return screen_; }
    ScreenFilter& screenFilter() { return filter_; }
    const ScreenFilter& screenFilter() const { return filter_; }
    // There is no const twin here, since writing a line changes the log. Code holding a const
    // manager cannot reach it, and neither `Log` overload can be called there.
    ScreenLog& screenLog() { return log_; }
    Promotions& promotions() { return promotions_; }
    const Promotions& promotions() const { return promotions_; }
    ShopLists& shopLists() { return shop_; }
    const ShopLists& shopLists() const { return shop_; }
    BattleProgress& battle() { return battle_; }
    const BattleProgress& battle() const { return battle_; }
    ModeProgress& modes() { return modes_; }
    const ModeProgress& modes() const { return modes_; }
    Scavenging& scavenging() { return scavenging_; }
    const Scavenging& scavenging() const { return scavenging_; }

    // --- Scenes (SceneFlow) -------------------------------------------------------------------
    void GoScene(Scene scene) { scenes_.GoScene(scene); }
    void GameStart() { scenes_.GameStart(); }
    void LoadCurrentScene() { scenes_.LoadCurrentScene(); }
    // Hands the routine back to the caller, whereas GoScene returns nothing. Use this form where
    // the caller has to run the load as a step of its own routine.
    engine::Routine LoadScene(Scene scene) { return scenes_.LoadScene(scene); }
    void LoadSceneComplete() { scenes_.LoadSceneComplete(); }
    void InitGameData() { scenes_.InitGameData(); }
    Scene CurrentScene() const { return scenes_.CurrentScene(); }
    Scene TargetScene() const { return scenes_.TargetScene(); }
    Scene PreScene() const { return scenes_.PreScene(); }

    // --- Start-up -----------------------------------------------------------------------------
    /// Starts the tweens and loads the design data.
    void Init();
    // Fills the tables that `gameData` refers to. Look-ups that depend on design rows, such as
    // GetStatData or GetDialogueData, belong after this call.
    void LoadData() { records_.LoadDesignData(); }
    void SetInitStep(InitStep step, float progress) { (void)step, (void)progress; }
    void SetInitStep(InitStep step) { (void)step; }
    // A raw view of the adopted record, null while none is adopted. It does not share ownership:
    // after SetPlayerData puts another record in place, a pointer kept from before may point at a
    // destroyed one. Fetch it again for each piece of work, or copy the `playerData` shared
    // pointer to hold the record across a change. The method is const, yet the record it yields
    // can be edited.
    PlayerData* GetPlayerData() const { return records_.playerData().get(); }
    void AdoptStoredRecord() { records_.AdoptStored(); }

    // --- Network clock (NetworkClock) ---------------------------------------------------------
    DateTime GetNetworkTime() const { return clock_.GetNetworkTime(); }
    void SetNetworkTime(DateTime time) { clock_.SetNetworkTime(time); }

    // --- Back key (SceneFlow), remote configuration and version (RemoteSettings) --------------
    void OnEscapeKey() { scenes_.OnEscapeKey(); }
    void RemoteSettingsUpdated() { remote_.RemoteSettingsUpdated(); }
    void CheckLatestVersion() { remote_.CheckLatestVersion(); }
    // Static, so it needs no manager and can run before one exists. The optional needs care: `if
    // (result)` asks whether there is a result at all, not whether the versions differ. A present
    // 0 passes that test, so check for a value first and then look at the number inside.
    static std::optional<int> CompareVersions(std::string_view running, std::string_view remote) {
        return RemoteSettings::CompareVersions(running, remote);
    }
    // Returns an empty optional instead of a made-up date when there is no date to give, so test
    // it before reading the value. Treating an absent date as the default DateTime would mix up
    // "no date" with a very early one.
    static std::optional<DateTime> ParseDate(std::string_view text) {
        return RemoteSettings::ParseDate(text);
    }

    // --- Logical screen (LogicalScreen) and colour filter (ScreenFilter) ----------------------
    void UpdateScreenSize() { screen_.UpdateScreenSize(); }
    void UpdateScreenSize(int w, int h) { screen_.UpdateScreenSize(w, h); }
    int screenColor() const { return filter_.screenColor(); }
    void SetScreenColor(int v) { filter_.SetScreenColor(v); }
    void NextScreenColor() { filter_.NextScreenColor(); }
    engine::Color CurrentScreenColor() const { return filter_.CurrentScreenColor(); }

    // --- Debug log (ScreenLog) ----------------------------------------------------------------
    void Log(const std::string& text, engine::Color color) { log_.Log(text, color); }
    void Log(const std::string& text) { log_.Log(text); }
    void ShowPopupTip() {}
    /// The localised "area" with the record's current explore point; empty without a record.
    std::string GetCurrentExploreName() const;

    // --- Coin drops, daily check-in, advert rewards and sale packages (Promotions) -----------
    using DailyReward = Promotions::DailyReward;
    void UpdateCoinDropRate() { promotions_.UpdateCoinDropRate(); }
    bool IsCoinDrop() const { return promotions_.IsCoinDrop(); }
    void CheckDailyCheck() { promotions_.CheckDailyCheck(); }
    bool IsRewardDailyCheck() const { return promotions_.IsRewardDailyCheck(); }
    bool IsRewardTotalDailyCheck() const { return promotions_.IsRewardTotalDailyCheck(); }
    bool IsAvailableTotalDailCheckReward() const {
        return promotions_.IsAvailableTotalDailCheckReward();
    }
    int GetCurrentDailyCheckCount() const { return promotions_.GetCurrentDailyCheckCount(); }
    std::vector<DailyReward> GetDailyRewards() const { return promotions_.GetDailyRewards(); }
    void RewardDailyCheck() { promotions_.RewardDailyCheck(); }
    void RewardTotalDailyCheck() { promotions_.RewardTotalDailyCheck(); }
    void UpdateCoinRewardAdvertise() { promotions_.UpdateCoinRewardAdvertise(); }
    int GetCoinRewardRemainTime() const { return promotions_.GetCoinRewardRemainTime(); }
    int GetBoostingRewardRemainTime() const { return promotions_.GetBoostingRewardRemainTime(); }
    int GetCoinRewardTotalCount() const { return promotions_.GetCoinRewardTotalCount(); }
    int GetBoostingRewardTotalCount() const { return promotions_.GetBoostingRewardTotalCount(); }
    int GetCoinRewardCurrentCount() const { return promotions_.GetCoinRewardCurrentCount(); }
    int GetBoostingRewardCurrentCount() const {
        return promotions_.GetBoostingRewardCurrentCount();
    }
    int GetCoinRewardCurrentCoin() const { return promotions_.GetCoinRewardCurrentCoin(); }
    int GetBoostringRewardCurrent() const { return promotions_.GetBoostringRewardCurrent(); }
    void SetCoinRewardAdTime(int64_t time) { promotions_.SetCoinRewardAdTime(time); }
    void SetBoostingRewardAdTime(int64_t time) { promotions_.SetBoostingRewardAdTime(time); }
    const RewardItem::Data& GetAdvertiseRewardData() const {
        return promotions_.GetAdvertiseRewardData();
    }
    int64_t GetAdRewardTime() const { return promotions_.GetAdRewardTime(); }
    void SetAdRewardTime(int64_t time) { promotions_.SetAdRewardTime(time); }
    // The id alone is enough here, while the overload below also takes the time as a number.
    // PackageForceOpen differs again in taking its time as text, so a number has to be formatted
    // before it goes there.
    void PackageOpen(const std::string& id) { promotions_.PackageOpen(id); }
    void PackageOpen(const std::string& id, int64_t time) { promotions_.PackageOpen(id, time); }
    void PackageForceOpen(const std::string& id, const std::string& time) {
        promotions_.PackageForceOpen(id, time);
    }
    void PackageWaitOpen() { promotions_.PackageWaitOpen(); }
    // This and the two package lists below return vectors by value. Sorting or editing the result
    // changes the caller's copy and nothing else; to act on a package, pass its row or its id to
    // one of the buy or open calls.
    std::vector<SalePackageData> GetCurrentPackageData() const {
        return promotions_.GetCurrentPackageData();
    }
    std::vector<SalePackageData> GetCurrentSalePackageData() const {
        return promotions_.GetCurrentSalePackageData();
    }
    std::vector<SalePackageData> GetSalePackageDatas() const {
        return promotions_.GetSalePackageDatas();
    }
    void BuyPackage(const std::string& id) { promotions_.BuyPackage(id); }
    void BuyPackageData(const SalePackageData& data) { promotions_.BuyPackageData(data); }
    void BuySalePackageData(const SalePackageData& data) { promotions_.BuySalePackageData(data); }
    /// "Graphics/TownResource/{kind}" of a package reward kind.
    static engine::SpritePtr GetPackageSprite(RewardItem::Type type);

    // --- Shop lists (ShopLists) ---------------------------------------------------------------
    std::vector<ShopItem::Data> GetShopItemData() { return shop_.GetShopItemData(); }
    // This list and the resource list are const reads, while GetShopItemData is not const and
    // cannot be called through a const manager. Treat that one as a call that may change the
    // shop's state, and avoid it in code that is meant to look without touching.
    std::vector<ShopItem::Data> GetShopRepairItemData() const {
        return shop_.GetShopRepairItemData();
    }
    std::vector<ShopItem::Data> GetShopResourceItemData() const {
        return shop_.GetShopResourceItemData();
    }
    std::vector<ShopItem::Data> CreateShopItemList() { return shop_.CreateShopItemList(); }
    std::vector<ShopItem::Data> CreateShopRepairItemList() {
        return shop_.CreateShopRepairItemList();
    }
    std::vector<ShopItem::Data> CreateShopResourceItemList() {
        return shop_.CreateShopResourceItemList();
    }
    void RefreshShopItems() { shop_.RefreshShopItems(); }
    void RefreshShopRepairItems() { shop_.RefreshShopRepairItems(); }
    void RefreshShopResourceItems() { shop_.RefreshShopResourceItems(); }
    int GetShopItemRefreshCost() const { return shop_.GetShopItemRefreshCost(); }
    int GetShopRepairItemRefreshCost() const { return shop_.GetShopRepairItemRefreshCost(); }
    int GetShopResourceItemRefreshCost() const { return shop_.GetShopResourceItemRefreshCost(); }
    int GetShopItemRefreshRemainTime() const { return shop_.GetShopItemRefreshRemainTime(); }
    int GetShopRepairItemRefreshRemainTime() const {
        return shop_.GetShopRepairItemRefreshRemainTime();
    }
    std::string GetShopItemRefreshText() const { return shop_.GetShopItemRefreshText(); }
    std::string GetShopRepairItemRefreshText() const {
        return shop_.GetShopRepairItemRefreshText();
    }
    std::string GetShopResourceItemRefreshText() const {
        return shop_.GetShopResourceItemRefreshText();
    }
    // Chooses from the rows passed in `datas` and returns the chosen row by value, so the caller
    // decides which candidates are in play and can change the result without altering them.
    ShopItem::Data GetRandomShopItem(const std::vector<ShopItem::Data>& datas, ShopItem::Tab tab,
                                     int id) const {
        return shop_.GetRandomShopItem(datas, tab, id);
    }
    int GetRandomSkillItemNum() const { return shop_.GetRandomSkillItemNum(); }
    bool isBuyItem(int id) const { return shop_.isBuyItem(id); }
    bool isBuyRepairItem(int id) const { return shop_.isBuyRepairItem(id); }
    bool isBuyResourceItem(int id) const { return shop_.isBuyResourceItem(id); }
    bool isBuyBoostItem(int id) const { return shop_.isBuyBoostItem(id); }
    void BuyShopItem(const ShopItem::Data& data) { shop_.BuyShopItem(data); }

    // --- Battle deck, waves and battle rewards (BattleProgress) -----------------------------
    using DeployLineData = BattleProgress::DeployLineData;
    using BattleDropData = BattleProgress::BattleDropData;
    // Returns a reference to a deployment, not a copy. Take it with `auto&` to go on editing that
    // object; a plain `auto` makes a separate copy, and later edits to the copy never reach the
    // deck.
    DeployData& SetBattleDeploy(const std::string& key, const DeployData& deploy) {
        return battle_.SetBattleDeploy(key, deploy);
    }
    // Not const, because the reference it gives allows edits. Code that merely wants to look at a
    // deployment should bind it to a `const DeployData&`, which avoids the copy and blocks a stray
    // write.
    DeployData& GetBattleDeploy(const std::string& key) { return battle_.GetBattleDeploy(key); }
    void DeployObstacle(const std::string& key, int obstacleId) {
        battle_.DeployObstacle(key, obstacleId);
    }
    int GetCurrentDeployLineCount() const { return battle_.GetCurrentDeployLineCount(); }
    int NextUnlockDeployLineHQLevel() const { return battle_.NextUnlockDeployLineHQLevel(); }
    void UpgradeDeploy(const DeployData&) {}
    int GetCurrentWave() const { return battle_.GetCurrentWave(); }
    void SetCurrentWave(int stage) { battle_.SetCurrentWave(stage); }
    int CurrentClearStage() const { return battle_.CurrentClearStage(); }
    void ClearWave() { battle_.ClearWave(); }
    void FailWave() { battle_.FailWave(); }
    void KilledZombie() { battle_.KilledZombie(); }
    std::vector<StageSelectList::Data> GetStageSelectData() const {
        return battle_.GetStageSelectData();
    }
    void SetCurrentStage(const StageSelectList::Data& data) { battle_.SetCurrentStage(data); }
    // This and GetCurrentWaveData return optionals: the value, when there is one, belongs to the
    // caller and stays valid after the wave moves on. An empty optional has to be handled before
    // the wave's rows are read.
    std::optional<ZombieWaveData> GetZombieWaveData() const { return battle_.GetZombieWaveData(); }
    std::optional<std::vector<EnemySpawnData>> GetCurrentWaveData() const {
        return battle_.GetCurrentWaveData();
    }
    // Unlike its two neighbours above, this gives a pointer to an object owned elsewhere. Test it
    // for null, and do not store it beyond the current step, because nothing here keeps its target
    // alive.
    const ZombieCreateData* GetCurrentWaveZombieDatas() const {
        return battle_.GetCurrentWaveZombieDatas();
    }
    // The first argument's type picks the look-up: text selects this overload by path and an
    // integer selects the one below by id. For example, GetZombieData(3, 5) asks for id 3 at level
    // 5. Both answer with an optional copy, so raising a stat on the result affects that one
    // enemy's data and not the table behind it.
    std::optional<Character::Data> GetZombieData(const std::string& path, int level) const {
        return battle_.GetZombieData(path, level);
    }
    std::optional<Character::Data> GetZombieData(int id, int level) const {
        return battle_.GetZombieData(id, level);
    }
    std::vector<Character::Data> GetAllZombieDatas() const { return battle_.GetAllZombieDatas(); }
    std::vector<RewardItem::Data> GetBattleSuccessReward() const {
        return battle_.GetBattleSuccessReward();
    }
    std::vector<RewardItem::Data> GetBattleFailReward() const {
        return battle_.GetBattleFailReward();
    }
    bool IsContinueAd() const { return battle_.IsContinueAd(); }
    int GetContinueCost() const { return battle_.GetContinueCost(); }
    void GameContinue() { battle_.GameContinue(); }
    void GameResult() { battle_.GameResult(); }
    /// One reward row into the record (the battle progress holds the rule).
    void ChargeReward(const RewardItem::Data& data, bool force) {
        battle_.ChargeReward(data, force);
    }
    /// A quest's rewards, once (QuestRewards).
    void RewardQuest(Quest::Data* quest) { questRewards_.RewardQuest(quest); }
    void ForceRewardQuest(Quest::Data* quest) { questRewards_.ForceRewardQuest(quest); }

    // --- Explore and arena progress (ModeProgress) ------------------------------------------
    int ExploreMax() const { return modes_.exploreMax; }
    int GetcurrentExplore() const { return modes_.GetcurrentExplore(); }
    void SetCurrentExplore(int exploreId) { modes_.SetCurrentExplore(exploreId); }
    bool isClearExplore(int exploreId) const { return modes_.isClearExplore(exploreId); }
    int GetExploreStar(int id) const { return modes_.GetExploreStar(id); }
    int GetTotalExploreStar() const { return modes_.GetTotalExploreStar(); }
    void ClearExplore(int exploreId, int clearTime) { modes_.ClearExplore(exploreId, clearTime); }
    const ExplorePointItem::ExplorePointData* GetExplorePointData(int id) const {
        return modes_.GetExplorePointData(id);
    }
    /// Pays the food (nothing under the EXPLORE switch), keeps the point and the crew.
    bool GoExplore(const ExplorePointItem::ExplorePointData& data, int needFood,
                   const std::vector<int>& characters) {
        // ModeProgress is built from the record and the wallet alone and knows nothing of the
        // developer switches, so the manager reads the switch at each call and passes the answer
        // as the last argument. With `needFood` at 12 and the switch off, 12 food is the price;
        // with it on, the same call charges none. Toggling the switch takes effect on the next run
        // without telling the part.
        return modes_.GoExplore(data, needFood, characters, IsCheat(Cheat::Type::EXPLORE));
    }
    const ExplorePointItem::ExplorePointData* GetCurrentExplorePointData() const {
        return modes_.GetCurrentExplorePointData();
    }
    std::vector<int> GetExploreCharacters() const { return modes_.GetExploreCharacters(); }
    int GetCurrentArenaPoint() const { return modes_.GetCurrentArenaPoint(); }
    void ArenaResult(bool win) { modes_.ArenaResult(win); }
    // Not const, unlike the fight time below, so asking for the count may change state and cannot
    // be done through a const manager. Do not assume that two reads around a day change give the
    // same number.
    int GetPlayerArenaFightCount() { return modes_.GetPlayerArenaFightCount(); }
    int64_t GetPlayerArenaFightTime() const { return modes_.GetPlayerArenaFightTime(); }
    // The price comes from the caller here and in the cool-down call below. Show and charge the
    // same figure by computing it once, and check the returned bool before treating the recharge
    // as done.
    bool RechargeArenaFightCount(int cost) { return modes_.RechargeArenaFightCount(cost); }
    bool RemoveArenaFightCoolTime(int cost) { return modes_.RemoveArenaFightCoolTime(cost); }
    bool IsRewardArena() const { return modes_.IsRewardArena(); }
    /// Counts and stamps the fight (today's count, the cool-down mark, the day key), keeps both
    /// records for the arena scene and goes there.
    void StartArenaFight(const PlayerArenaData& player, const PlayerArenaData& enemy);
    // Returns a reference to the field that StartArenaFight fills, so the arena scene can read
    // both sides after the scene change. Before the first fight it shows a default record, and a
    // later fight overwrites the same object; copy it if the old opponents are still needed.
    const PlayerArenaData& GetPlayerArenaData() const { return currentPlayerArenaData; }
    const PlayerArenaData& GetEnemyArenaData() const { return currentEnemyArenaData; }
    int GetArenaWinPoint() const { return modes_.arenaWinPoint; }
    int GetArenaLosePoint() const { return modes_.arenaLosePoint; }
    const std::vector<ArenaPointRewardData>& GetArenaRewardDatas() const {
        return arenaRewardDatas;
    }
    /// The point of the last reward row (the end of a point cycle); 0 without rows.
    int GetArenaRewardMaxPoint() const;
    /// Grants an available point reward box and marks it taken; the last box starts a new cycle.
    void RewardArenaPoint(const ArenaPointRewardData& data);
    /// Grants the weekly rank reward of the band holding `data.rank`, once per arena day.
    void RewardArena(const PlayerArenaData& data);

    // This field and the next form one pair: StartArenaFight keeps both before going to the arena
    // scene, which reads them through the two getters. Changing one alone would match a player
    // with an enemy from another fight.
    PlayerArenaData currentPlayerArenaData;
    PlayerArenaData currentEnemyArenaData;
    /// Bots that seed a new embedded arena store (scene setting).
    ArenaModelDatas arenaBotDatas;
    /// The point reward boxes, ascending by point (scene setting).
    std::vector<ArenaPointRewardData> arenaRewardDatas;

    // --- The first battle's drag hint ----------------------------------------------------------
    /// The pages the tutorial popup shows at the first battle after the tutorial.
    const std::vector<TutorialPageData>& GetBattleDragTutorialDatas() const {
        return battleDragTutorialDatas;
    }
    /// Scene setting: the drag hint's pages, in order.
    std::vector<TutorialPageData> battleDragTutorialDatas;

    // --- Scavenger runs (Scavenging) ----------------------------------------------------------
    const std::vector<ScavengerData>& GetScavengerDatas() const {
        return scavenging_.GetScavengerDatas();
    }
    bool StartScavenger(const ScavengerData& data, const std::vector<Character::Data>& characters) {
        return scavenging_.StartScavenger(data, characters);
    }
    // The result is a pointer so that it can stand for "no current run"; test it before reading
    // the row. It has the type that GetScavengerRemain takes, while GetCurrentScavengerRemain
    // saves the caller from passing it on.
    const ScavengerData* GetCurrentScavengerData() const {
        return scavenging_.GetCurrentScavengerData();
    }
    int GetScavengerRemain(const ScavengerData* data) const {
        return scavenging_.GetScavengerRemain(data);
    }
    int GetCurrentScavengerRemain() const { return scavenging_.GetCurrentScavengerRemain(); }
    int GetScavengerCharacterCount() const { return scavenging_.GetScavengerCharacterCount(); }
    int GetScavengerCompleteCost() { return scavenging_.GetScavengerCompleteCost(); }
    // Static and driven by its three arguments alone, so it can be used without a run or a
    // manager. All three are plain ints, and the compiler will not notice if the limits and the
    // step are swapped.
    static int GetScavengerRewardCoin(int min, int max, int step) {
        return Scavenging::GetScavengerRewardCoin(min, max, step);
    }
    // The rewards come back by value, so the caller can still show them once the run itself is
    // closed.
    std::vector<RewardItem::Data> CompleteScavenger() { return scavenging_.CompleteScavenger(); }

    // --- Developer switches and test operations (DevSwitches) ----------------------------------
    DevSwitches& switches() { return switches_; }
    // Asked at the moment of use and not cached, which is why a switch takes effect without a
    // restart. The public `currentCheats` handle at the end of the class names the list inside the
    // same part, so there is no second copy to keep in step.
    bool IsCheat(Cheat::Type type) const { return switches_.IsCheat(type); }
    void ToggleCheat(Cheat::Type type) { switches_.ToggleCheat(type); }
    void CheatBuildingLevelup() { switches_.CheatBuildingLevelup(); }
    void TestRewardDay() { switches_.TestRewardDay(); }
    void TestCharacterUpgrade() { switches_.TestCharacterUpgrade(); }
    void TestExpirePackage(const std::string& id) { switches_.TestExpirePackage(id); }

    // --- Support mail (SupportMail) -----------------------------------------------------------
    SupportMail& supportMail() { return mail_; }
    const SupportMail& supportMail() const { return mail_; }
    void SendingBugReport() { mail_.SendingBugReport(); }
    // Builds a new string and leaves the input as it is. Escape each piece of a mail link
    // separately: escaping a finished link would also encode the separators that give it its
    // structure.
    static std::string EscapeURL(std::string_view text) { return SupportMail::EscapeURL(text); }

    // --- Saving and records (RecordKeeper) ----------------------------------------------------
    void SetPlayerData(std::shared_ptr<PlayerData> data) { records_.Adopt(std::move(data)); }
    int64_t GetPlayerGameStartTime() const { return records_.GetPlayerGameStartTime(); }
    void InitPlayerCharacterDatas() { records_.InitPlayerCharacterDatas(); }
    void SaveGame() { records_.SaveGame(); }
    void UpdatePlayTime() { records_.UpdatePlayTime(); }
    int64_t GetPlayTime() { return records_.GetPlayTime(); }
    // Takes the record as an argument, while the daily calls beside it work without one. This lets
    // the day check run on whichever record the caller names, so pass the one that is meant to be
    // changed.
    void CheckUpdateDay(PlayerData& data) { records_.CheckUpdateDay(data); }
    void CheckDailyQuest() { records_.CheckDailyQuest(); }
    void ResetDailyQuest() { records_.ResetDailyQuest(); }
    void ResetSellCost() { records_.ResetSellCost(); }
    void SetPlayerQuestData(const Quest::CurrentData& data) { records_.SetPlayerQuestData(data); }
    void SetPlayerDailyQuestData(const Quest::CurrentData& data) {
        records_.SetPlayerDailyQuestData(data);
    }
    void HandleLog(const std::string& message, const std::string& stackTrace,
                   engine::LogType type) {
        records_.HandleLog(message, stackTrace, type);
    }
    // A pointer to const rows: null has to be ruled out first, and the rows can be read but not
    // edited. Copy them if a popup has to change its lines.
    const std::vector<PopupDialogue::Data>* GetDialogueData(int id) const {
        return records_.GetDialogueData(id);
    }
    // Takes the id first and the level second, both ints, so a swap compiles and quietly asks for
    // another row. The result is a pointer and has to be tested, since an id and level pair need
    // not have a row.
    const StatData* GetStatData(int id, int level) const { return records_.GetStatData(id, level); }
    void DeployCharacter(const std::string& key, int characterId) {
        records_.DeployCharacter(key, characterId);
    }
    void CheckDestoryedDeploy() { records_.CheckDestoryedDeploy(); }

    // --- Wallet (Wallet, ResourceIcons) -------------------------------------------------------
    bool UseCoin(int cost) { return wallet_.UseCoin(cost); }
    // Adding coins reports nothing, whereas UseCoin and UseResource answer with a bool. Hand over
    // what was bought after that answer has been checked, never before it, or a refused payment
    // still delivers the goods.
    void ChargeCoin(int amount) { wallet_.ChargeCoin(amount); }
    int GetResource(Resource::Type type) { return wallet_.GetResource(type); }
    bool CheckResource(Resource::Type type, int amount) {
        return wallet_.CheckResource(type, amount);
    }
    bool UseResource(Resource::Type type, int amount) { return wallet_.UseResource(type, amount); }
    void ChargeResource(Resource::Type type, int amount) { wallet_.ChargeResource(type, amount); }
    // The overload with `force` is passed on as a separate call and not folded into a default
    // argument, so the wallet alone decides what a charge without the flag means. Name the flag
    // explicitly wherever the choice matters, because dropping the third argument still compiles.
    void ChargeResource(Resource::Type type, int amount, bool force) {
        wallet_.ChargeResource(type, amount, force);
    }
    bool IsFullResource(Resource::Type type) { return wallet_.IsFullResource(type); }
    bool IsOverChargeResource(Resource::Type type, int amount) {
        return wallet_.IsOverChargeResource(type, amount);
    }
    int GetTotalWorkerCount() { return wallet_.GetTotalWorkerCount(); }
    int GetDefaultWorkerCount() const { return wallet_.GetDefaultWorkerCount(); }
    int GetExtendWorkerCount() { return wallet_.GetExtendWorkerCount(); }
    int GetRestWorkerCount() { return wallet_.GetRestWorkerCount(); }
    /// Warehouse space the owned mechanics take: their models' storage amounts (0 for a
    /// mechanic whose model is missing).
    int GetMechanicStorageCount() { return mechanics_.GetMechanicStorageCount(); }
    // Rate comes first and duration second, in seconds: UseBoosting(2, 3600) asks for rate 2 over
    // one hour. Both are ints, so the swapped call compiles and would ask for rate 3600 over two
    // seconds.
    void UseBoosting(int rate, int seconds) { wallet_.UseBoosting(rate, seconds); }
    int GetBoostingRemain() { return wallet_.GetBoostingRemain(); }
    bool IsBoostingResource() { return wallet_.IsBoostingResource(); }
    int GetBoostingResourceRate() const { return wallet_.GetBoostingResourceRate(); }
    int GetBoostingCost(int seconds) const { return wallet_.GetBoostingCost(seconds); }
    std::vector<BuildingBoosterList::Data> GetBuildingBoosterList() const {
        return wallet_.GetBuildingBoosterList();
    }
    // Here the duration comes first, the reverse of UseBoosting: UseBuildingBooster(300, 4) means
    // the 300-second booster, four of them. The bool has to be checked before the build time is
    // shown as shortened.
    bool UseBuildingBooster(int seconds, int count) {
        return wallet_.UseBuildingBooster(seconds, count);
    }
    int GetResourceCost(Resource::Type type, bool buy) const {
        return wallet_.GetResourceCost(type, buy);
    }
    static int GetSaleCost(int cost, int sale) { return Wallet::GetSaleCost(cost, sale); }
    int GetProductResourceAmount(Resource::Type type, int percent) {
        return wallet_.GetProductResourceAmount(type, percent);
    }
    int GetProductResourceCost(Resource::Type type, int percent) {
        return wallet_.GetProductResourceCost(type, percent);
    }
    // The coin amount leads and the resource follows, while the percentage calls above put the
    // resource first.
    int GetCoinResourceCost(int coins, Resource::Type type) {
        return wallet_.GetCoinResourceCost(coins, type);
    }
    // ResourceIcons has no object among the parts: these path and sprite calls go to its functions
    // directly and use nothing stored in the manager. The path forms are static and can be used
    // without a manager.
    static std::string GetResourceSpritePath(Resource::Type type) {
        return ResourceIcons::GetResourceSpritePath(type);
    }
    static std::string GetResourceSpritePath(Resource::Type type, int level) {
        return ResourceIcons::GetResourceSpritePath(type, level);
    }
    // Forwards to the same stateless functions as the path forms but is an ordinary non-const
    // member, so it needs a manager that is not const. The overloads are told apart by argument: a
    // type, a type with a level, a shop row or a reward row.
    engine::SpritePtr GetResourceSprite(Resource::Type type) {
        return ResourceIcons::GetResourceSprite(type);
    }
    engine::SpritePtr GetResourceSprite(Resource::Type type, int level) {
        return ResourceIcons::GetResourceSprite(type, level);
    }
    engine::SpritePtr GetResourceSprite(const ShopItem::Data& row) {
        return ResourceIcons::GetResourceSprite(row);
    }
    engine::SpritePtr GetResourceSprite(const RewardItem::Data& row) {
        return ResourceIcons::GetResourceSprite(row);
    }
    std::vector<engine::SpritePtr> GetResourceSprites(Resource::Type type) {
        return ResourceIcons::GetResourceSprites(type);
    }

    // --- Mechanics and skills (Mechanics) -----------------------------------------------------
    Mechanics& mechanics() { return mechanics_; }
    const Mechanics& mechanics() const { return mechanics_; }
    // With a model id this returns a pointer to the obstacle's current data, which has to be
    // tested before use. The overload below takes no argument and returns nothing, so leaving out
    // the id changes which operation runs instead of causing an error.
    Obstacle::CurrentData* ChargeObstacle(int modelId) {
        return mechanics_.ChargeObstacle(modelId);
    }
    void ChargeObstacle() { mechanics_.ChargeObstacle(); }
    int GetObstacleID() const { return mechanics_.GetObstacleID(); }
    // Returns the live container, so a caller's insert or erase changes the stock itself. With a
    // std::deque, adding at either end leaves references to existing elements valid but
    // invalidates iterators, and erasing in the middle invalidates both. Finish a loop over it
    // before calling anything that may remove an entry.
    std::deque<Obstacle::CurrentData>& GetCurrentObstacleDatas() {
        return mechanics_.GetCurrentObstacleDatas();
    }
    // The pointer allows edits in place and is not an owner. Look it up again by id after a sale,
    // drop or removal, since the entry it pointed at may be gone or moved.
    Obstacle::CurrentData* GetCurrentObstacleData(int id) {
        return mechanics_.GetCurrentObstacleData(id);
    }
    int GetObstacleAmount(int modelId) const { return mechanics_.GetObstacleAmount(modelId); }
    void UpdateMechanicItem(const Obstacle::CurrentData& data) {
        mechanics_.UpdateMechanicItem(data);
    }
    void SellMechanicItem(const Obstacle::CurrentData& data) { mechanics_.SellMechanicItem(data); }
    void DropMechanic(const Obstacle::CurrentData& data) { mechanics_.DropMechanic(data); }
    void RemoveMechanic(int id) { mechanics_.RemoveMechanic(id); }
    void RepairMechanic(const Obstacle::CurrentData& data) { mechanics_.RepairMechanic(data); }
    int GetMechanicSellCost(const Obstacle::CurrentData& data) const {
        return mechanics_.GetMechanicSellCost(data);
    }
    bool IsAvailableBuyObject(int id) const { return mechanics_.IsAvailableBuyObject(id); }
    void BuyMechanicItem(const DeployData& data) { mechanics_.BuyMechanicItem(data); }
    void ChargeSkill(SkillType type, int num) { mechanics_.ChargeSkill(type, num); }
    bool UseSkill(SkillType type) { return mechanics_.UseSkill(type); }
    int GetSkillCost(SkillType type) const { return mechanics_.GetSkillCost(type); }
    engine::SpritePtr GetSkillSprite(SkillType type) const {
        return mechanics_.GetSkillSprite(type);
    }
    // Works on its two arguments alone, which lets the three damage getters below share one
    // scaling rule. A change to the rule in Mechanics therefore reaches all of them together.
    static int GetSkillLevelStat(int defaultStat, int level) {
        return Mechanics::GetSkillLevelStat(defaultStat, level);
    }
    // The damage is worked out at each call from the base setting and the current HQ level, and
    // never stored, so an HQ upgrade counts from the next strike. With the default base of 30 and
    // an HQ level of 4, this returns GetSkillLevelStat(30, 4). Battle code should come through
    // here, because the bare field leaves out the level.
    int GetAirDropDamage() const { return GetSkillLevelStat(airDropDamage, mechanics_.HQLevel()); }
    int GetPigDamage() const { return GetSkillLevelStat(pigDamage, mechanics_.HQLevel()); }
    int GetFlameDamage() const { return GetSkillLevelStat(flameDamage, mechanics_.HQLevel()); }
    // Returned exactly as set, 10 by default, and so is the flame duration below. Neither passes
    // through GetSkillLevelStat, so an HQ upgrade raises the pig's damage but not its hit points.
    int GetPigHP() const { return pigHP; }
    float GetFlameDuration() const { return flameDuration; }

    // --- Construction and production (Construction) -------------------------------------------
    bool Build(Building::Data& data) { return construction_.Build(data); }
    // Adds a crew to the plain build call. The building comes by non-const reference because the
    // build may change it: pass the row that is kept in the record, since changes made to a local
    // copy would be lost. The bool tells the caller whether to go on, so do not show a started
    // build before checking it.
    bool Build(Building::Data& data, const std::vector<Character::Data>& buildCharacters) {
        return construction_.Build(data, buildCharacters);
    }
    void CompleteBuild(Building::Data& data) { construction_.CompleteBuild(data); }
    void Produce(Building::Data& building) { construction_.Produce(building); }
    void RemoveProduce(Building::Data* building) { construction_.RemoveProduce(building); }
    // Assigns one survivor to a building and, like the overload that takes a building alone,
    // returns nothing. The three production overloads further down return a bool that has to be
    // checked. Its counterpart is the RemoveProduce overload that takes a survivor.
    void Produce(Building::Data& building, const Character::Data& character) {
        construction_.Produce(building, character);
    }
    void RemoveProduce(Building::Data* building, const Character::Data* character) {
        construction_.RemoveProduce(building, character);
    }
    // The position of the crew differs between overloads: with a production time the crew comes
    // second, with an obstacle model it comes third. The last argument's type settles which
    // production is started.
    bool Produce(Building::Data& data, const std::vector<Character::Data>& produceCharacters,
                 const ProductTimeList::Data& timeData) {
        return construction_.Produce(data, produceCharacters, timeData);
    }
    bool Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData) {
        return construction_.Produce(buildingData, obstacleData);
    }
    bool Produce(Building::Data& buildingData, const Obstacle::ModelData& obstacleData,
                 const std::vector<Character::Data>& produceCharacters) {
        return construction_.Produce(buildingData, obstacleData, produceCharacters);
    }
    void CompleteProduce(Building::Data& data) { construction_.CompleteProduce(data); }
    void ProductResource(Resource::Type type, int amount) {
        construction_.ProductResource(type, amount);
    }
    void ReturnDeployCharacter(const Character::Data& data) {
        construction_.ReturnDeployCharacter(data);
    }

    // --- Hospital (Construction; the bed question is BattleProgress's) -----------------------
    std::deque<BedData>& GetBedDatas() { return construction_.GetBedDatas(); }
    bool HealCharacter(const Character::Data& data, int food) {
        return construction_.HealCharacter(data, food);
    }
    // Takes a pointer, while HealCharacter takes a reference. If it points into a list that the
    // call shortens, it is not to be used again afterwards; keep the survivor's id beforehand if
    // it is still needed.
    void RemoveHealWaitCharacter(const Character::Data* data) {
        construction_.RemoveHealWaitCharacter(data);
    }
    /// The survivor lies in a bed (the queue does not count).
    bool IsHealCharacter(int id) const { return battle_.IsHealCharacter(id); }
    /// The survivor waits for a bed.
    bool IsHealWaitCharacter(int id) const { return battle_.IsHealWaitCharacter(id); }
    /// In a bed or in the queue: the survivor is the hospital's, not the town's or the deck's.
    bool IsInHospital(int id) const { return IsHealCharacter(id) || IsHealWaitCharacter(id); }
    // Returns a fresh list of ids, as does the waiting list below. Since these are copies, a
    // caller can heal or remove survivors while looping over them without upsetting the loop.
    std::vector<int> GetHealingCharacters() const { return construction_.GetHealingCharacters(); }
    std::vector<int> GetHealWaitCharacters() const { return construction_.GetHealWaitCharacters(); }
    void CheckBedState() { construction_.CheckBedState(); }
    void UpdateBedState() { construction_.UpdateBedState(); }
    int GetHealTotalTime() { return construction_.GetHealTotalTime(); }
    // `bed` is taken by value and moved on, so the calculation owns a list it may use up while the
    // caller's list stays intact; `wait` is merely read and goes by const reference. It needs no
    // hospital state, so a planned set of beds can be timed before anyone is admitted.
    static int GetHealTime(std::vector<int> bed, const std::vector<int>& wait) {
        return Construction::GetHealTime(std::move(bed), wait);
    }
    void CompleteHeal() { construction_.CompleteHeal(); }
    void FastHealing() { construction_.FastHealing(); }
    int GetBuildingRewardRemainTime() const { return construction_.GetBuildingRewardRemainTime(); }
    void SetBuildingAdReawrdTime() { construction_.SetBuildingAdReawrdTime(); }

    // --- Survivors and survivor items (Survivors) ---------------------------------------------
    Survivors& survivors() { return survivors_; }
    const Survivors& survivors() const { return survivors_; }
    // Despite the verb this looks nothing up: it returns void and acts on the roster with the
    // given model and level. To read an owned survivor, use GetCharacterCurrentData below.
    void GetCharacter(const Character::ModelData& data, int level) {
        survivors_.GetCharacter(data, level);
    }
    bool HasCharacter(int id) const { return survivors_.HasCharacter(id); }
    bool IsUnlockCharacter(int id) const { return survivors_.IsUnlockCharacter(id); }
    // Gives a pointer for editing a survivor in place, so check it for null when the id may not be
    // owned. Do not keep it across calls that change the roster, such as a purchase or the
    // CHARACTER_ALL_UNLOCK switch, which sets the player's own roster aside.
    Character::CurrentData* GetCharacterCurrentData(int id) {
        return survivors_.GetCharacterCurrentData(id);
    }
    int GetHasCharacterCount() const { return survivors_.GetHasCharacterCount(); }
    void BuyCharacter(const Character::ModelData& data) { survivors_.BuyCharacter(data); }
    std::vector<ShopItem::Data> GetShopCharacters() const { return survivors_.GetShopCharacters(); }
    void BuyShopCharacter(const ShopItem::Data& data) { survivors_.BuyShopCharacter(data); }
    int GetCharacterResetCost() const { return survivors_.GetCharacterResetCost(); }
    void ResetCharacter(int id) { survivors_.ResetCharacter(id); }
    void ChargeCharacterItem(Character::ItemType type, int level, int amount) {
        survivors_.ChargeCharacterItem(type, level, amount);
    }
    bool UseCharacterItem(Character::ItemType type, int level) {
        return survivors_.UseCharacterItem(type, level);
    }
    // Item type and level together name the item, and `id` names the survivor. The returned
    // pointer lets a screen show the new state without a second look-up; test it before use.
    // Taking an item off needs no level, as the type alone is passed.
    Character::CurrentData* CharacterEquipItem(int id, Character::ItemType type, int level) {
        return survivors_.CharacterEquipItem(id, type, level);
    }
    Character::CurrentData* CharacterUnEuqipItem(int id, Character::ItemType type) {
        return survivors_.CharacterUnEuqipItem(id, type);
    }
    // A copy of the matching items, so a screen may sort or filter it freely. It does not follow
    // later changes: ask again after equipping, selling or crafting.
    std::vector<Character::ItemData> GetCharacterItemDatas(Character::ItemType type) const {
        return survivors_.GetCharacterItemDatas(type);
    }
    int GetItemBuyCost(int level) const { return survivors_.GetItemBuyCost(level); }
    int GetItemSellCost(int level) const { return survivors_.GetItemSellCost(level); }
    int GetItemCraftCost(int level) const { return survivors_.GetItemCraftCost(level); }
    int GetRemainSellCost() const { return survivors_.GetRemainSellCost(); }
    void SellItem(const Character::ItemData& item) { survivors_.SellItem(item); }
    // Three items go in and at most one comes out. An empty optional means there is no crafted
    // item to show, so test it before reading. The inputs are const references and stay readable
    // in the caller, which is no sign that the player still owns them.
    std::optional<Character::ItemData> CraftItem(const Character::ItemData& item1,
                                                 const Character::ItemData& item2,
                                                 const Character::ItemData& item3) {
        return survivors_.CraftItem(item1, item2, item3);
    }
    // The sprite call goes to a static function of Survivors, as does the item sprite below, so
    // neither depends on the roster. GetCharacterItemFocusObj, by contrast, asks the part object
    // itself.
    engine::SpritePtr GetCharacterStatSprite(Character::ItemType type) {
        return Survivors::GetCharacterStatSprite(type);
    }
    engine::SpritePtr GetCharacterItemSprite(Character::ItemType type, int level) {
        return Survivors::GetCharacterItemSprite(type, level);
    }
    const engine::GameObject* GetCharacterItemFocusObj() {
        return survivors_.GetCharacterItemFocusObj();
    }

    // --- Tutorial (TutorialSetup) --------------------------------------------------------------
    TutorialSetup& tutorial() { return tutorial_; }
    void SetTutorial(int category) { tutorial_.SetTutorial(category); }
    void CompleteTutorial() { tutorial_.CompleteTutorial(); }
    void TutorialCompletePlayerData() { tutorial_.TutorialCompletePlayerData(); }
    void TutorialHealReady() { tutorial_.TutorialHealReady(); }
    void TutorialProduceMechanicReady() { tutorial_.TutorialProduceMechanicReady(); }
    void TutorialBattleReady() { tutorial_.TutorialBattleReady(); }
    void TutorialTestDeploy(int mechanicId, int modelId, const std::string& key) {
        tutorial_.TutorialTestDeploy(mechanicId, modelId, key);
    }
    void TutorialTestDeployClear(const std::string& key) { tutorial_.TutorialTestDeployClear(key); }
    void TutorialWinBattleReady() { tutorial_.TutorialWinBattleReady(); }
    void TutorialExploreReady() { tutorial_.TutorialExploreReady(); }
    void TutorialLevelupReady() { tutorial_.TutorialLevelupReady(); }
    void TutorialEmployReady() { tutorial_.TutorialEmployReady(); }
    // Takes the survivor's id first and the time second; both are ints, so a swap goes unnoticed.
    // The returned pointer has to be tested before the tutorial reads from it.
    Character::CurrentData* TutorialHealing(int id, int time) {
        return tutorial_.TutorialHealing(id, time);
    }

    // --- Settings of other subsystems ---------------------------------------------------------
    /// Objects kept alive across scene loads with the game manager (the heads-up display among
    /// them).
    std::vector<engine::Ref<engine::GameObject>> dontDestroies;
    engine::Ref<GameUIManager> gameUIManager;

    engine::Color criColor{0.7f, 0, 0, 1};
    // A reference, not a copy: it is another name for HPObject's own rate, so writing through
    // either name changes the one value that both show. Making this a plain float would split
    // them, and tuning the manager would no longer affect hits.
    inline static float& criDamageRate = HPObject::criDamageRate;
    // One value shared by the whole program and changeable at run time, unlike the constexpr rate
    // below, which is fixed when the program is built. Being static, neither can differ between
    // objects.
    inline static float criDuration = 0.3f;
    static constexpr float raycastDistanceRate = 0.65f;
    int arenaEnterLowLevel = 5;
    int arenaEnterMaxLevel = 17;
    /// On explore runs: what stops the line-of-sight rays, and the rays of one fan.
    uint32_t exploreHitLayerMask = engine::LayerMask::GetMask({"Wall"});
    int exploreHitCount = 16;
    // The bases for airdrop, pig and flame damage, before the HQ level is applied. Tune them here
    // and read them through the matching getters.
    int airDropDamage = 30;
    int pigDamage = 15;
    // Used without level scaling, so the number set here is the number the battle gets.
    int pigHP = 10;
    int flameDamage = 5;
    float flameDuration = 3.0f;
    float arenaCharacterBuffATK = 1.0f;
    float arenaCharacterBuffHP = 2.0f;
    engine::Color hpGaugeColor;
    int noTouchLayer = 0;
    int testCharacterRescue = 0;

private:
    /// The display as the view a part draws on; null without a display.
    template <class View>
    View* Hud() const;
    // Called while the manager is still being constructed, to supply the last argument of
    // `tutorial_`. At that moment the parts declared above `tutorial_` exist, but the screen, the
    // filter, the listener fields and the public handles do not, so the body must not touch those.
    // A view that needs the display should look it up when used, not here.
    TutorialSetup::Views TutorialViews();

    // The parts, after the fields they refer to and before the handles below that refer into
    // them. Each takes the flags (this manager), the view of the display it draws on and the
    // parts it calls.
    Promotions promotions_;
    ShopLists shop_;
    // The log gets a function and not a pointer because the display may be absent now and present
    // later; the lambda asks again at each use, and its answer can be null. `*this` is usable as
    // the flags already, since base classes are built before members. The log stands ahead of the
    // record keeper, which takes a reference to it.
    ScreenLog log_{[this] { return Hud<LogView>(); }, *this};
    // The record keeper comes this early because most parts below take a reference to it, and the
    // public `playerData` and `gameData` handles are bound to it. The trailing `this` is a manager
    // still under construction, fit to be stored for later but not to be called from the
    // constructor.
    RecordKeeper records_{*this, log_, promotions_, this};
    // The manager is passed twice because it fills two roles at once. Both arguments are the same
    // object, so a change made through one is visible through the other.
    RemoteSettings remote_{*this, *this, promotions_};
    // Built after the records, the promotions and the remote settings it refers to, and before the
    // clock and the wallet, which refer to it. Members are constructed in the order they are
    // declared, whatever order an initialiser list uses, so moving a line here changes what
    // already exists when a part starts.
    SceneFlow scenes_{*this,  [this] { return Hud<SceneView>(); }, *this, records_, promotions_,
                      remote_};
    NetworkClock clock_{*this, *this, scenes_, promotions_};
    // Sits below the records and scenes it needs and above the parts that pay through it:
    // construction, battle, modes, quests, survivors, scavenging and the tutorial.
    Wallet wallet_{records_, scenes_, [this] { return Hud<StockView>(); }};
    Construction construction_{records_, wallet_, promotions_,
                               [this] { return Hud<WorkerView>(); }};
    Mechanics mechanics_{records_, [this] { return Hud<SkillCountView>(); }};
    // `survivors_` is declared further down, so at this point it has an address but has not been
    // constructed. Storing the reference is allowed; calling a method on it from this constructor
    // is not. The same holds at the end: members are destroyed in reverse order, so the survivors
    // go before the battle progress, whose destructor must not use them.
    BattleProgress battle_{records_, wallet_, survivors_, mechanics_, scenes_, promotions_, [this] {
                               return Hud<StageView>();
                           }};
    ModeProgress modes_{records_, wallet_};
    // Quest rewards reach the player through the wallet, the mechanics and the battle progress, so
    // this part has to come after all three.
    QuestRewards questRewards_{records_, wallet_, mechanics_, battle_};
    Survivors survivors_{records_, wallet_};
    Scavenging scavenging_{*this, records_, wallet_, construction_, battle_};
    // The public `currentCheats` and `originCharacterData` handles are bound to fields of this
    // object. It must therefore stay above them, and it cannot be replaced by another object while
    // they are in use.
    DevSwitches switches_{records_, scenes_, promotions_};
    // Takes the manager's address during construction, so it may keep the pointer but must wait
    // until the manager is complete before calling through it.
    SupportMail mail_{records_, this};
    // The last part that depends on others. Its arguments are evaluated here, including the
    // TutorialViews call, so the battle progress and the survivors it prepares already exist.
    TutorialSetup tutorial_{records_, wallet_, battle_, survivors_, promotions_, TutorialViews()};
    // The logical screen and the colour filter take no other part, so their order relative to each
    // other does not matter. They do come after the tutorial, which is why nothing used to build
    // the tutorial may read them.
    LogicalScreen screen_;
    ScreenFilter filter_;

    // One id for each listener the manager registers, all 0 until then. They are kept separate so
    // that each listener can be removed on its own, and they belong to the manager because it, not
    // a part, connects the game to the engine.
    int remoteListener_ = 0;
    int logListener_ = 0;
    int languageListener_ = 0;

public:
    // --- The record and the design tables (read-only handles; see RecordKeeper) ----------------
    /// The adopted player record; changed in place, replaced only through SetPlayerData.
    const std::shared_ptr<PlayerData>& playerData = records_.playerData();
    /// The design tables; loaded by LoadData.
    const std::shared_ptr<GameData>& gameData = records_.gameData();
    /// The developer switches that are on; empty at every start.
    std::vector<Cheat::Type>& currentCheats = switches_.currentCheats;
    /// The player's own roster while CHARACTER_ALL_UNLOCK is on.
    std::map<int, Character::CurrentData>& originCharacterData = switches_.originCharacterData;
};

}  // namespace vosk
