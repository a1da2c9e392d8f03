/// The heads-up display, reached through GameManager::gameUIManager and kept alive for the whole
/// run: the player's state (stage texts, coins, the resource bar, workers, skill counts, the
/// boosting badge, the "new" marks), the four edge panels, the screen fades, the title screen,
/// the town's button sets and the popups behind its buttons, the sale package buttons and the
/// on-screen debug log. The display never reads the model on its own: whoever changes the
/// player record calls the matching update here. Main thread only.
///
/// STAND-IN: flying icons (UseResource, ChargeResource: a charge is added at once), the battle
/// button (ClickBattle), and the shop and
/// sale package popups, which open a "coming soon" message until those are built. The other
/// popups behind the buttons open once their templates exist and say "coming soon" until then.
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

    // --- Screen markers and flying icons (the flights are stand-ins) ------------------------
    /// The marker of template `path` from the pool, under `indicatorParent` (the display itself
    /// when unset, below its panels), counted as current; null when the template is missing.
    virtual Indicator* GetIndicator(const std::string& path);
    /// Takes a marker off the current ones and puts it back into the pool.
    virtual void PutIndicator(Indicator* indicator);
    /// In the town outside a battle the buildings close their markers themselves; then every
    /// marker still current is hidden and put back without its own close.
    virtual void ResetCurrentIndicators();
    /// Icons of a spent amount fly from the bar to `target`.
    virtual void UseResource(Resource::Type type, int amount, engine::Transform* target,
                             engine::Camera* camera);
    /// Icons fly from `from` to the bar; the amount is charged on arrival.
    virtual void ChargeResource(Resource::Type type, int amount, engine::Transform* from,
                                engine::Camera* camera);

    // --- Screen markers ------------------------------------------------------------------------
    ObjectPooler<Indicator> indicatorPooler{"Prefabs/Indicator/"};
    /// Parent of every marker (setting).
    engine::Ref<engine::GameObject> indicatorParent;
    /// The markers taken and not yet returned.
    std::vector<engine::Ref<Indicator>> currentIndicators;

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

    // --- State ---------------------------------------------------------------------------------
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
};

}  // namespace vosk
