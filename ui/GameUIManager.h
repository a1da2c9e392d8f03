/// The heads-up display, reached through GameManager::gameUIManager and kept alive for the whole
/// run. The display never reads the model on its own: whoever changes the player record calls
/// the matching update here. Main thread only.
///
/// Every operation forwards to one of the display's parts (ui/hud/), each with its own settings
/// and state; the settings are set on this scene object under their own names:
///
///   PlayerBar     stage texts, coins, the resource bar, workers, skill counts, boosting badge,
///                 the "new" marks
///   Panels        the four edge panels, the fades, the flash, loading, the title screen
///   TownButtons   the town's button sets, the option key, the popups behind the buttons
///   BattleFlow    the battle button's steps, the intro, the gauges, the result panel, the
///                 advert's doubled reward, the repair, the test battle's zombie picker
///   ArenaFlow     the arena's countdown, intro, health gauges and result panel
///   ExploreFlow   the way to the explore scene, its intro, check points, time and stars,
///                 warning, skill gauge and result panel
///   StageSelect   the stage select, the game speed, the kit buttons and taps
///   Markers       the marker pool, flying icons and coins, the run's coin count
///   SalePackages  the sale package buttons and the once-a-run offer
///   DebugLog      the on-screen debug log
///
/// The game's parts reach the display only through the narrow views of game/ it implements
/// (LogView, SceneView, StockView, WorkerView, SkillCountView, StageView).
#pragma once
#include <functional>
#include <string>

#include "game/LogView.h"
#include "game/RewardItem.h"
#include "game/SalePackageData.h"
#include "game/SceneView.h"
#include "game/SkillCountView.h"
#include "game/StageView.h"
#include "game/StockView.h"
#include "game/WorkerView.h"
#include "game/fwd.h"
#include "modes/ArenaBattleView.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "town/Resource.h"
#include "town/TownManager.h"
#include "ui/Indicator.h"
#include "ui/StageSelectList.h"
#include "ui/hud/ArenaFlow.h"
#include "ui/hud/BattleFlow.h"
#include "ui/hud/DebugLog.h"
#include "ui/hud/ExploreFlow.h"
#include "ui/hud/Markers.h"
#include "ui/hud/Panels.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/SalePackages.h"
#include "ui/hud/StageSelect.h"
#include "ui/hud/TownButtons.h"
#include "units/Character.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace vosk {

class GameUIManager : public engine::Component,
                      public LogView,
                      public SceneView,
                      public StockView,
                      public WorkerView,
                      public SkillCountView,
                      public StageView,
                      public ArenaBattleView {
public:
    using UIPosition = vosk::UIPosition;

    // --- Lifecycle ----------------------------------------------------------------------------
    /// Binds the display's buttons to their operations.
    void Awake() override;
    /// Hides the buttons of switched-off features.
    void OnEnable() override;
    void Start() override;

    // --- The parts ----------------------------------------------------------------------------
    PlayerBar& bar() { return bar_; }
    const PlayerBar& bar() const { return bar_; }
    Panels& panels() { return panels_; }
    const Panels& panels() const { return panels_; }
    TownButtons& town() { return town_; }
    const TownButtons& town() const { return town_; }
    BattleFlow& battle() { return battle_; }
    const BattleFlow& battle() const { return battle_; }
    ArenaFlow& arena() { return arena_; }
    const ArenaFlow& arena() const { return arena_; }
    ExploreFlow& explore() { return explore_; }
    const ExploreFlow& explore() const { return explore_; }
    StageSelect& stages() { return stages_; }
    const StageSelect& stages() const { return stages_; }
    Markers& markers() { return markers_; }
    const Markers& markers() const { return markers_; }
    SalePackages& packages() { return packages_; }
    const SalePackages& packages() const { return packages_; }
    DebugLog& debugLog() { return log_; }
    const DebugLog& debugLog() const { return log_; }

    // --- Player state (PlayerBar) -------------------------------------------------------------
    void UpdateState(PlayerData* playerData) override {
        bar_.UpdateState(playerData, town_.currentTownCam == TownManager::Camera::TOWN);
    }
    void UpdateStage(PlayerData* playerData) override { bar_.UpdateStage(playerData); }
    void UpdateCoin(int coin) override { bar_.UpdateCoin(coin); }
    void UpdateResourceUI(PlayerData* playerData) override { bar_.UpdateResourceUI(playerData); }
    void UpdateWorkers() override { bar_.UpdateWorkers(); }
    void UpdateSkillButton(PlayerData* playerData) override { bar_.UpdateSkillButton(playerData); }
    void CheckResourceBoosting() override { bar_.CheckResourceBoosting(); }
    void ResourceActiveBling(Resource::Type type, bool on) { bar_.ResourceActiveBling(type, on); }
    void QuestNew(bool isNew) { bar_.QuestNew(isNew); }
    void DailyCheckNew(bool isNew) { bar_.DailyCheckNew(isNew); }
    static std::string GetResourceNum(int64_t num) { return PlayerBar::GetResourceNum(num); }

    // --- Panels, fades and title (Panels) -----------------------------------------------------
    void ShowUI(UIPosition position, bool show) override { panels_.ShowUI(position, show); }
    void ShowUI() { panels_.ShowUI(); }
    void HideUI() override { panels_.HideUI(); }
    void FadeOut(std::function<void()> completeAction) override {
        panels_.Fade(true, std::move(completeAction));
    }
    void FadeIn(std::function<void()> completeAction) override {
        panels_.Fade(false, std::move(completeAction));
    }
    void Blink() { panels_.Blink(); }
    void ShowLoading(bool show) { panels_.ShowLoading(show); }
    virtual void ShowTitle() { panels_.ShowTitle(); }
    void CloseTitle() override { panels_.CloseTitle(); }
    virtual void ClickTitle() { panels_.ClickTitle(); }
    virtual void GoTitleToTown() { panels_.GoTitleToTown(); }

    // --- Town buttons and navigation (TownButtons) --------------------------------------------
    void ShowTownUI(TownManager::Camera cam) { town_.ShowTownUI(cam); }
    void CameraFocusComplete() { town_.CameraFocusComplete(); }
    void ClickOption() override { town_.ClickOption(); }
    void ClickShopButton() { town_.ClickShopButton(); }
    void ClickQuest() { town_.ClickQuest(); }
    void ClickDailyCheck() { town_.ClickDailyCheck(); }
    void ClickExplore() { town_.ClickExplore(); }
    void ClickOpenScavenger() { town_.ClickOpenScavenger(); }
    void ClickArena() { town_.ClickArena(); }
    void ClickLeaderboards() { town_.ClickLeaderboards(); }
    void ClickAchievements() { town_.ClickAchievements(); }
    void ClickShare() { town_.ClickShare(); }
    engine::GameObject* GetBattleButton() const { return town_.battleButton.get(); }
    void ExploreUI() { town_.ExploreUI(); }
    void ChangeScene() {}
    void TestPlayerDataSave() {}

    // --- Battle flow, intro and result panel (BattleFlow) -------------------------------------
    virtual void ClickBattle() { battle_.ClickBattle(); }
    virtual void ClickDeploy() { battle_.ClickDeploy(); }
    virtual void ClickTown() { battle_.ClickTown(); }
    virtual void BattleStart() { battle_.BattleStart(); }
    virtual void ShowResult(bool clear) { battle_.ShowResult(clear); }
    virtual void ClickBattleResultAdvertise() { battle_.ClickBattleResultAdvertise(); }
    virtual void ClickRepair() { battle_.ClickRepair(); }
    virtual void ReturnGetCoin() { battle_.ReturnGetCoin(); }
    void DefaultGameSpeed() { battle_.DefaultGameSpeed(); }
    virtual void UpdatePlayerHPGauge(float hp) { battle_.UpdatePlayerHPGauge(hp); }
    virtual void UpdateEnemyHPGauge(float hp) { battle_.UpdateEnemyHPGauge(hp); }
    void TestSelectZombie(const Character::Data& data) { battle_.TestSelectZombie(data); }
    int GetBattleRewardItemCount() const { return battle_.GetBattleRewardItemCount(); }
    void GetRewardItems(RewardItem::Type type, int id, int level, int amount) {
        battle_.GetRewardItems(type, id, level, amount);
    }

    // --- Arena battle (ArenaFlow) ---------------------------------------------------------------
    void ArenaBattleCountdown(std::function<void()> callback) override {
        arena_.ArenaBattleCountdown(std::move(callback));
    }
    void ArenaBattleStart(std::function<void()> callback) {
        arena_.ArenaBattleStart(std::move(callback));
    }
    void UpdateArenaPlayerHPGauge(float hp) override { arena_.UpdateArenaPlayerHPGauge(hp); }
    void UpdateArenaEnemyHPGauge(float hp) override { arena_.UpdateArenaEnemyHPGauge(hp); }
    void ArenaShowResult(bool clear, int64_t rank, int arenaPoint) override {
        arena_.ArenaShowResult(clear, rank, arenaPoint);
    }

    // --- Explore run (ExploreFlow) ------------------------------------------------------------
    virtual void GoExplore() { explore_.GoExplore(); }
    virtual void ExploreStart() { explore_.ExploreStart(); }
    virtual void SetExploreCheckPointState(int total, int current) {
        explore_.SetExploreCheckPointState(total, current);
    }
    virtual void SetExploreRemainTime(int remain, int star) {
        explore_.SetExploreRemainTime(remain, star);
    }
    virtual void ShowWarning(bool showHurry) { explore_.ShowWarning(showHurry); }
    virtual void UpdateExploreSkill(int current, int total) {
        explore_.UpdateExploreSkill(current, total);
    }
    void ClickExploreSkill() { explore_.ClickExploreSkill(); }
    virtual void ShowExploreResult(bool clear) { explore_.ShowExploreResult(clear); }

    // --- Stage select, game speed and kit buttons (StageSelect) -------------------------------
    void ClickStageSelect() { stages_.ClickStageSelect(); }
    void ShowStageSelectList() { stages_.ShowStageSelectList(); }
    void UpdateStageList() { stages_.UpdateStageList(); }
    void ClickStageSelectItem(const StageSelectList::Data& data) {
        stages_.ClickStageSelectItem(data);
    }
    static float StageScrollValue(int currentWave, int firstStage, int lastStage) {
        return StageSelect::StageScrollValue(currentWave, firstStage, lastStage);
    }
    virtual void ClickGameSpeed() { stages_.ClickGameSpeed(); }
    void UpdateGameSpeedUI() { stages_.UpdateGameSpeedUI(); }
    static std::string GameSpeedText(float timeScale) {
        return StageSelect::GameSpeedText(timeScale);
    }
    void BattleButtonInitCool() { stages_.BattleButtonInitCool(); }
    virtual void RepairCharacterObj(Character* character) { stages_.RepairCharacterObj(character); }
    bool IsActiveRepairHP() const { return stages_.IsActiveRepairHP(); }
    bool IsActiveRepairMechanic() const { return stages_.IsActiveRepairMechanic(); }
    void UsedRepairHP() { stages_.UsedRepairHP(); }
    void UsedRepairMechanic() { stages_.UsedRepairMechanic(); }
    void ClickBattleHPHeal() { stages_.ClickBattleHPHeal(); }
    void ClickBattleMechanicRepair() { stages_.ClickBattleMechanicRepair(); }

    // --- Sale packages (SalePackages) ---------------------------------------------------------
    void UpdatePackageList() { packages_.UpdatePackageList(); }
    void OpenPackagePopup(const SalePackageData& data) { packages_.OpenPackagePopup(data); }
    void UpdatePackagePopup() override { packages_.UpdatePackagePopup(); }

    // --- Debug log (DebugLog) -----------------------------------------------------------------
    void Log(const std::string& text) override { log_.Log(text); }
    void Log(const std::string& text, engine::Color color) override { log_.Log(text, color); }
    void ClearLogList() { log_.ClearLogList(); }
    void CloseLog() { log_.CloseLog(); }

    // --- Markers and flying icons (Markers) ---------------------------------------------------
    virtual Indicator* GetIndicator(const std::string& path) { return markers_.GetIndicator(path); }
    virtual void PutIndicator(Indicator* indicator) { markers_.PutIndicator(indicator); }
    void ResetCurrentIndicators() override { markers_.ResetCurrentIndicators(); }
    void UseResource(Resource::Type type, int use, engine::Transform* target,
                     engine::Camera* targetCamera) override {
        markers_.UseResource(type, use, target, targetCamera);
    }
    virtual void ChargeResource(Resource::Type type, int charge, engine::Transform* from,
                                engine::Camera* fromCamera) {
        markers_.ChargeResource(type, charge, from, fromCamera);
    }
    virtual void ChargeCoin(engine::Transform* from) { markers_.ChargeCoin(from); }
    void ChargeCoin() { markers_.ChargeCoin(); }
    int GetBattleGetCoin() const { return markers_.battleGetCoinAmount; }
    bool IsChargingResource() const { return markers_.IsChargingResource(); }

private:
    void ApplyFeatureFlags();

    // Each part takes the host (this display) and the parts it calls, declared before it.
    PlayerBar bar_{*this};
    Panels panels_{*this, bar_};
    StageSelect stages_{*this, bar_};
    SalePackages packages_;
    Markers markers_{*this, panels_, bar_};
    DebugLog log_{*this};
    TownButtons town_{*this, bar_, panels_, stages_, packages_};
    BattleFlow battle_{*this, bar_, panels_, town_, stages_, markers_};
    ArenaFlow arena_{*this, panels_, battle_};
    ExploreFlow explore_{*this, bar_, panels_, town_, packages_, markers_, battle_};
};

}  // namespace vosk
