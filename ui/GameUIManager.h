/// The heads-up display, reached through GameManager::gameUIManager and kept alive for the whole
/// run: the player's state (stage texts, coins, the resource bar, workers, skill counts, the
/// boosting badge, the "new" marks), the four edge panels, the screen fades, the title screen,
/// the town's button sets and the popups behind its buttons, the sale package buttons and the
/// on-screen debug log. The display never reads the model on its own: whoever changes the
/// player record calls the matching update here. Main thread only.
///
/// The display also owns the one pool of screen markers ("Prefabs/Indicator/" + name), flies
/// resource icons and coins between the world and its counters, and counts the coins picked up
/// in the current battle or explore run.
///
/// The battle flow runs from here too: the battle button's two steps, the deploy-again and town
/// buttons, the battle intro, the gauges, the result panel with its rewards, the doubled reward
/// and the repair; the stage select, the game speed and the kit buttons and taps.
///
/// STAND-IN: the shop and sale package popups, which open a "coming soon" message until those
/// are built. The test battle's zombie picker is shown and hidden but not filled (until the
/// character list widget exists); the explore heal button waits for the explore run. The other
/// popups behind the buttons open once their templates exist and say "coming soon" until then. A
/// charged MECHANIC lands without adding a mechanic (logged) until the mechanic store's
/// ChargeObstacle exists; nothing charges one yet.
///
/// Sections: lifecycle; player state; panels, fades and title; town buttons and navigation;
/// sale packages; debug log; markers and flying icons.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "game/fwd.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "town/Resource.h"
#include "town/TownManager.h"
#include "ui/Indicator.h"
#include "ui/RewardItem.h"
#include "ui/SalePackageData.h"
#include "ui/StageSelectList.h"
#include "units/Character.h"

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Scrollbar;
class Text;
class Transform;
}  // namespace engine

namespace vosk {

class LogList;
class Popup;
class RewardItemList;
class UI2DSpriteAnimation;
class ResourceListItem;
class SalePackageList;
class SkillButton;

class GameUIManager : public engine::Component {
public:
    enum class UIPosition { NONE = 0, TOP = 1, BOTTOM = 2, RIGHT = 3, LEFT = 4 };

    // --- Lifecycle ----------------------------------------------------------------------------
    /// Binds the display's buttons to their operations.
    void Awake() override;
    /// Hides the buttons of switched-off features.
    void OnEnable() override;
    void Start() override;

    // --- Player state -------------------------------------------------------------------------
    /// Quest button, stage texts, resource bar, skill counts and coins; in the town view also
    /// the boosting badge.
    virtual void UpdateState(PlayerData* playerData);
    void UpdateStage(PlayerData* playerData);
    virtual void UpdateCoin(int coin);
    /// Every bar entry (owned/cap) and the repair ticket text. The bar's entries are taken
    /// once, on the first call, from the children of `resourceParent`.
    virtual void UpdateResourceUI(PlayerData* playerData);
    /// The idle default and extended worker entries.
    virtual void UpdateWorkers();
    virtual void UpdateSkillButton(PlayerData* playerData);
    /// The boosting badge and its countdown (at most one runs).
    virtual void CheckResourceBoosting();
    /// The blinking copy of the bar entry of `type`; a kind not on the bar is ignored.
    void ResourceActiveBling(Resource::Type type, bool on);
    /// With true the mark is switched off and on again, so its animation starts over.
    void QuestNew(bool isNew);
    void DailyCheckNew(bool isNew);
    /// An amount in at most three significant digits and a unit, always rounded down so it
    /// never shows more than there is: 1,130 -> "1.13K", 12,345,678 -> "12.3M"; below 1,000
    /// (negative too) the plain number.
    static std::string GetResourceNum(int64_t num);

    // --- Panels, fades and title --------------------------------------------------------------
    /// Slides one panel in or out over `uiTweenDuration`; a later slide of the same panel ends
    /// last and decides where it stays.
    virtual void ShowUI(UIPosition position, bool show);
    /// Every panel in.
    void ShowUI();
    /// The option key off, then every panel out.
    virtual void HideUI();
    virtual void FadeOut(std::function<void()> completeAction);
    virtual void FadeIn(std::function<void()> completeAction);
    /// A white flash fading out over half a second.
    void Blink();
    void ShowLoading(bool show);
    virtual void ShowTitle();
    virtual void CloseTitle();
    /// The title tap: the sign-in online, else the stored record at once; then on to the town.
    /// Only the first tap acts.
    virtual void ClickTitle();
    /// Fades the title out and changes to the town.
    virtual void GoTitleToTown();
    /// The option key's permission: the option key, the back key and the application pause
    /// open nothing while it is false.
    bool isPauseReady = false;

    // --- Town buttons and navigation ----------------------------------------------------------
    /// The button sets of a town camera mode.
    void ShowTownUI(TownManager::Camera cam);
    void CameraFocusComplete();
    /// The option key: pause in a battle or outside the town, else the options.
    virtual void ClickOption();
    void ClickShopButton();
    void ClickQuest();
    void ClickDailyCheck();
    void ClickExplore();
    void ClickOpenScavenger();
    /// The arena opens for a headquarters level from arenaEnterLowLevel to arenaEnterMaxLevel.
    void ClickArena();
    void ClickLeaderboards();
    void ClickAchievements();
    void ClickShare();
    engine::GameObject* GetBattleButton() const { return battleButton.get(); }
    void ExploreUI();
    void ChangeScene() {}
    void TestPlayerDataSave() {}

    // --- Battle flow, intro and result panel ----------------------------------------------------
    /// First press: the deploy view and grid; second press: the wave starts. Ignored while the
    /// camera moves.
    virtual void ClickBattle();
    /// Back to the deploy grid for another try.
    virtual void ClickDeploy();
    /// Leaves the battle (a running wave is lost without a result), the explore or the arena.
    virtual void ClickTown();
    /// The battle intro, 1.625 s whatever the game speed; then the gauges and the pause key.
    virtual void BattleStart();
    /// The result panel; a win grants its rewards at once.
    virtual void ShowResult(bool clear);
    /// A rewarded video doubles the win rewards, once per result panel.
    virtual void ClickBattleResultAdvertise();
    /// Repairs the deploy field for one repair kit, after a yes.
    virtual void ClickRepair();
    /// Takes back the coins picked up in the run.
    virtual void ReturnGetCoin();
    void DefaultGameSpeed();
    virtual void UpdatePlayerHPGauge(float hp);
    /// The enemy gauge's fill (0 to 1).
    virtual void UpdateEnemyHPGauge(float hp);
    void TestSelectZombie(const Character::Data& data);
    /// The rewards of the result panel shown now.
    int GetBattleRewardItemCount() const { return static_cast<int>(battleRewardItems.size()); }
    void GetRewardItems(RewardItem::Type type, int id, int level, int amount) {
        battleRewardItems.push_back({type, id, level, amount, false});
    }

    // --- Stage select, game speed and kit buttons ---------------------------------------------
    /// Shows (and fills) or hides the stage list.
    void ClickStageSelect();
    void ShowStageSelectList();
    /// Refills the list and, at the end of the frame, scrolls to the current wave.
    void UpdateStageList();
    void ClickStageSelectItem(const StageSelectList::Data& data);
    /// The scroll position of the current wave among the rows: 0 the first, 1 the last (1 with
    /// a single row).
    static float StageScrollValue(int currentWave, int firstStage, int lastStage);
    /// The next game speed, stored as "GAME_SPEED".
    virtual void ClickGameSpeed();
    /// "X" and the time scale rounded up; the icon animates above 1.
    void UpdateGameSpeedUI();
    static std::string GameSpeedText(float timeScale);
    void BattleButtonInitCool();
    /// A tap on a hurt unit: one kit restores it when the button allows; nothing else.
    virtual void RepairCharacterObj(Character* character);
    bool IsActiveRepairHP() const;
    bool IsActiveRepairMechanic() const;
    void UsedRepairHP();
    void UsedRepairMechanic();
    void ClickBattleHPHeal();
    void ClickBattleMechanicRepair();

    // --- Sale packages ------------------------------------------------------------------------
    void UpdatePackageList();
    void OpenPackagePopup(const SalePackageData& data);
    /// Once per run, when no popup is open: the first package on sale not skipped today.
    virtual void UpdatePackagePopup();

    // --- Debug log ----------------------------------------------------------------------------
    virtual void Log(const std::string& text);
    virtual void Log(const std::string& text, engine::Color color);
    void ClearLogList();
    /// Switches the log panel's visibility.
    void CloseLog();

    // --- Markers and flying icons --------------------------------------------------------------
    // Markers lie in `indicatorParent`, below the edge panels; flying icons and coins fly just
    // above the panels, to be seen landing on the counters.
    static constexpr const char* INDICATOR_PATH = "Prefabs/Indicator/";
    /// The marker of template `path` from the pool, under `indicatorParent` at its centre, among
    /// the current markers; the pool does not switch it on. Null (logged) when the template is
    /// missing.
    virtual Indicator* GetIndicator(const std::string& path);
    /// Back into the pool (and off the current markers when it is there); a marker already idle
    /// in the pool is not queued twice.
    virtual void PutIndicator(Indicator* indicator);
    /// Every current marker back into the pool at once, without its own close (in the town, not
    /// in battle, the buildings close their markers first). A flight under way lands first, so
    /// its grant is made once and no tween of it moves the marker after it is pooled.
    virtual void ResetCurrentIndicators();
    /// An icon of `type` with the amount `use` flies from the bar entry to `target` (the caller
    /// spends it); nothing when the bar has no entry for `type`.
    virtual void UseResource(Resource::Type type, int use, engine::Transform* target,
                             engine::Camera* targetCamera);
    /// An icon flies from `from` into the bar entry and `charge` is added on arrival. Without a
    /// bar entry, a marker or a start it is added at once: the grant never depends on the icon.
    virtual void ChargeResource(Resource::Type type, int charge, engine::Transform* from,
                                engine::Camera* fromCamera);
    /// A coin flies from `from` (main camera) into the coin counter; one more coin for the run
    /// now, one coin in the wallet and the coin sound on arrival.
    virtual void ChargeCoin(engine::Transform* from);
    /// One more picked-up coin for the run, with no flight and no grant.
    void ChargeCoin();
    int GetBattleGetCoin() const { return battleGetCoinAmount; }
    /// A charged resource icon is in flight (the first arrival of two clears it).
    bool IsChargingResource() const { return isChargingResource_; }

    // --- Settings: player state ---------------------------------------------------------------
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::GameObject> resourceFrameObj;
    /// Its children are the bar's entries, of the kinds in `topResources` in child order.
    engine::Ref<engine::GameObject> resourceParent;
    std::vector<Resource::Type> topResources;
    engine::Ref<ResourceListItem> workerResourceItem;
    engine::Ref<ResourceListItem> extendWorkerResourceItem;
    engine::Ref<engine::Text> battleText;
    engine::Ref<engine::Text> exploreText;
    engine::Ref<engine::Text> repairTicketText;
    engine::Ref<SkillButton> skillButtonAirDrop, skillButtonPig, skillButtonGround, skillButtonHP,
        skillButtonMechanic, skillButtonExploreHP;
    engine::Ref<engine::GameObject> questButtonObj, questNewObj, dailyCheckNewObj;
    engine::Ref<engine::GameObject> resourceBoostingObj;
    engine::Ref<engine::Image> resourceBoostingImage;
    engine::Ref<engine::Text> resourceBoostingRemain;
    engine::Ref<engine::GameObject> scavengerButton, logButton, exploreSkillObj, exploreSkillButton;

    // --- Settings: panels, fades and title ----------------------------------------------------
    /// Each is shown at anchored position (0, 0) and hidden `uiMoveScale` off its edge.
    engine::Ref<engine::RectTransform> uiTop, uiBottom, uiRight, uiLeft;
    float uiTweenDuration = 0.5f;
    static constexpr float uiMoveScale = 400;
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Image> shadeImage;
    float fadeDuration = 0.5f;
    engine::Ref<engine::Image> blinkImage;
    engine::Ref<engine::GameObject> loadingObj;
    engine::Ref<engine::GameObject> titleObj;
    engine::Ref<engine::Image> titleImage;
    engine::Ref<engine::CanvasGroup> titleGroup;

    // --- Settings: town buttons ---------------------------------------------------------------
    engine::Ref<engine::GameObject> townButton, battleButton, exploreButton, arenaButton,
        shopButton;
    /// The option key and the daily check-in on screen.
    engine::Ref<engine::GameObject> optionButton, dailyCheckButton;
    engine::Ref<engine::GameObject> battleButtonObj, exploreButtonObj, exploreCheckPointObj,
        townStateRightObj, gameSpeedButton, stageSelectObj, joystick;
    engine::Ref<SalePackageList> salePackageList;
    /// Template path of the debug log panel.
    std::string logObj;

    // --- Settings: battle flow ----------------------------------------------------------------
    engine::Ref<engine::GameObject> resultObj;
    engine::Ref<RewardItemList> rewardItemList;
    engine::Ref<UI2DSpriteAnimation> failAni, clearAni;
    engine::Ref<engine::GameObject> repairObj, battleResultButtonObj, battleAdvertiseButtonObj;
    engine::Ref<engine::Text> battleAdvertiseRewardText;
    engine::Ref<engine::Image> battleStartBgImage;
    engine::Ref<UI2DSpriteAnimation> battleStartAni;
    engine::Ref<engine::Text> battleStartText;
    engine::Ref<engine::GameObject> battleGaugeObj, arenaGaugeObj, exploreResultObj;
    engine::Ref<engine::Image> playerGaugeImage, enemyGaugeImage;
    /// The test battle's zombie picker.
    engine::Ref<engine::GameObject> zombieCreateList;
    engine::Ref<StageSelectList> stageSelectList;
    engine::Ref<engine::Scrollbar> stageScrollbar;
    engine::Ref<engine::Text> currentGameSpeedText;
    engine::Ref<engine::Image> gameSpeedImage;
    engine::Ref<UI2DSpriteAnimation> gameSpeedAni;
    /// The result panel's deploy-again and town buttons, and the stage button.
    engine::Ref<engine::GameObject> deployAgainButton, resultTownButton, stageSelectButton;
    /// The intro's timing: the fade to half black, the wave text, the fade out.
    static constexpr float kIntroFadeIn = 0.5f, kIntroText = 0.875f, kIntroFadeOut = 0.25f;

    // --- Settings: markers -------------------------------------------------------------------
    /// Parent of every marker (the display itself when unset).
    engine::Ref<engine::GameObject> indicatorParent;
    /// Where flying coins land, on the coin counter.
    engine::Ref<engine::GameObject> coinChargeTargetTransform;

    // --- State ---------------------------------------------------------------------------------
    ObjectPooler<Indicator> indicatorPooler{INDICATOR_PATH};
    /// The markers taken and not yet returned.
    std::vector<engine::Ref<Indicator>> currentIndicators;
    /// Coins picked up in the current battle or explore run.
    int battleGetCoinAmount = 0;
    /// Reward rows collected in the current run.
    std::vector<RewardItem::Data> battleRewardItems;
    TownManager::Camera currentTownCam = TownManager::Camera::TOWN;
    bool isCameraFocusing = false;
    /// The town is in its deploy or battle state.
    bool isBattle = false;
    /// The last result was a win.
    bool currentBattleClear = false;
    bool showTipReady = false;
    std::vector<SalePackageData> currentPackageDatas;
    bool isOpenPackagePopup = false;
    std::vector<std::string> logs;
    engine::Ref<engine::GameObject> currentLogObj;
    engine::Ref<LogList> logList;
    /// The bar's entries by kind, taken on the first UpdateResourceUI.
    std::map<Resource::Type, engine::Ref<ResourceListItem>> resources;
    /// The title tap was taken.
    bool isClickTitle = false;

private:
    void ApplyFeatureFlags();
    engine::RectTransform* Panel(UIPosition position) const;
    /// The popup of that template, or, while it does not exist yet, a "coming soon" message
    /// whose closing runs `closed` (what the popup's own closing would have done).
    Popup* OpenPopup(const std::string& name, std::function<void()> closed = {});
    void ComingSoon(std::function<void()> closed = {});
    engine::Routine BoostingCountdown();
    engine::Coroutine checkBoostCoroutine_;
    /// A marker of kind T from the pool; one of another kind goes back (logged).
    template <class T>
    T* TakeIndicator(const std::string& path);
    /// Moves a flying marker just above the edge panels (same frame as the marker layer).
    void LiftAbovePanels(Indicator* marker);
    /// The bar entry of `type`, when the bar has one that still exists.
    engine::Transform* ResourceEntry(Resource::Type type) const;
    /// Adds a charged amount: a mechanic to the store, any other kind to the warehouse.
    void GrantResource(Resource::Type type, int charge);
    void GrantCoin();
    bool isChargingResource_ = false;

    engine::Routine IntroRoutine();
    engine::Routine ScrollStageListAtFrameEnd();
    void HideResultPanels();
    void ShowBattleGauges(bool show);
    engine::Coroutine introRoutine_, stageScrollRoutine_;
    /// Rises with every result panel, so an advert answer for an older panel grants nothing.
    int resultSerial_ = 0;
};

}  // namespace vosk
