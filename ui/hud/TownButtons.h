/// The display's part for the town's buttons and where they lead: the button sets of each town
/// camera mode, the option key, and the popups behind the buttons. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "town/TownManager.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace vosk {

class Panels;
class PlayerBar;
class Popup;
class SalePackages;
class StageSelect;

class TownButtons {
public:
    /// `host` keeps the option key's give-back from running on a destroyed display.
    TownButtons(engine::Component& host, PlayerBar& bar, Panels& panels, StageSelect& stages,
                SalePackages& packages)
        : host_(host), bar_(bar), panels_(panels), stages_(stages), packages_(packages) {}
    TownButtons(const TownButtons&) = delete;

    /// The button sets of a town camera mode.
    void ShowTownUI(TownManager::Camera cam);
    void CameraFocusComplete();
    /// The town's leave and mode buttons of the deploy view (the battle flow's deploy-again and
    /// repair come back to it).
    void ShowDeployButtons();
    /// The option key: pause in a battle or outside the town, else the options.
    void ClickOption();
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
    void ExploreUI();
    /// The scavenger key is hidden while its feature is off.
    void ApplyFeatureFlags();

    /// The popup of that template. When it cannot open (logged), `closed` runs at once: what the
    /// popup's own closing would have done.
    static Popup* OpenPopup(const std::string& name, std::function<void()> closed = {});

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> townButton, battleButton, exploreButton, arenaButton,
        shopButton;
    /// The option key and the daily check-in on screen.
    engine::Ref<engine::GameObject> optionButton, dailyCheckButton;
    /// The game services' two screens.
    engine::Ref<engine::GameObject> achievementsButton, leaderboardsButton;
    engine::Ref<engine::GameObject> battleButtonObj, exploreButtonObj, exploreCheckPointObj,
        townStateRightObj, gameSpeedButton, joystick, scavengerButton;

    // --- State --------------------------------------------------------------------------------
    TownManager::Camera currentTownCam = TownManager::Camera::TOWN;
    bool isCameraFocusing = false;
    /// A lost battle's tip waits for the town view.
    bool showTipReady = false;

private:
    engine::Component& host_;
    PlayerBar& bar_;
    Panels& panels_;
    StageSelect& stages_;
    SalePackages& packages_;
};

}  // namespace vosk
