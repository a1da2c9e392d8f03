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
/// STAND-IN: the battle button (ClickBattle), and the shop and sale package popups, which open a
/// "coming soon" message until those are built. The other popups behind the buttons open once
/// their templates exist and say "coming soon" until then. A charged MECHANIC lands without
/// adding a mechanic (logged) until the mechanic store's ChargeObstacle exists; nothing charges
/// one yet.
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

namespace engine {
class Camera;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace vosk {

struct Character;  // STAND-IN until flow lands

class LogList;
class Popup;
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
    /// Stand-in: the battle flow is not built; a "coming soon" message.
    void ClickBattle();
    engine::GameObject* GetBattleButton() const { return battleButton.get(); }
    void ExploreUI();
    void ChangeScene() {}
    void TestPlayerDataSave() {}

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
    /// The enemy gauge's fill.
    /// STAND-IN until flow lands: shows nothing yet.
    virtual void UpdateEnemyHPGauge(float hp) { (void)hp; }
    /// One more picked-up coin for the run, with no flight and no grant.
    void ChargeCoin();
    int GetBattleGetCoin() const { return battleGetCoinAmount; }
    /// A kit heals or repairs `character` when that kit is ready.
    virtual void RepairCharacterObj(Character* /*character*/) {}  // STAND-IN until flow lands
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
};

}  // namespace vosk
