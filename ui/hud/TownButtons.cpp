/*
 * Decides which town buttons are on screen and what a press leads to. ShowTownUI sets the buttons
 * for one camera mode and calls on the player bar, stage select, sale packages and panels for
 * their share; ShowDeployButtons, ExploreUI and ApplyFeatureFlags change only some of them. Many
 * presses go through OpenPopup, and the option key also takes a lock, isPauseReady, that lives in
 * the panels and is returned through a callback.
 */
#include "ui/hud/TownButtons.h"

#include "battle/BattleManager.h"
#include "battle/ReplayManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "platform/core/Component.h"
#include "platform/core/Resources.h"
#include "platform/ui/RectTransform.h"
#include "services/GPManager.h"
#include "town/BuildingManager.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"
#include "ui/SalePackageList.h"
#include "ui/hud/Panels.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/SalePackages.h"
#include "ui/hud/StageSelect.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;
using Scene = SceneFlow::Scene;

void TownButtons::ShowTownUI(TownManager::Camera cam) {
    using Cam = TownManager::Camera;
    currentTownCam = cam;
    GameManager* gm = Game();
    // While the feature is off, the modes below leave the scavenger button untouched, so the
    // hiding done by ApplyFeatureFlags stands.
    bool scavengerOn = gm && gm->scavenger;
    bool tutorial = IsTutorial();
    bar_.ShowResourceFrame(true);
    Show(joystick, false);
    switch (cam) {
        case Cam::BATTLE:
            Show(townButton, false);
            Show(battleButton, false);
            Show(exploreButton, false);
            Show(arenaButton, false);
            if (scavengerOn) Show(scavengerButton, false);
            // Hidden in the tutorial once its battle is won, shown otherwise. The tutorial test
            // comes first, so the manager is asked only when it is there.
            Show(battleButtonObj, !(tutorial && TutorialManager::Instance()->IsWinBattle()));
            Show(exploreCheckPointObj, false);
            Show(shopButton, false);
            Show(townStateRightObj, false);
            if (!tutorial) Show(gameSpeedButton, true);
            Show(stages_.stageSelectObj, false);
            ShowOf(packages_.salePackageList, false);
            break;
        case Cam::DEPLOY:
            Show(townButton, true);
            Show(battleButton, true);
            Show(exploreButton, false);
            Show(arenaButton, false);
            if (scavengerOn) Show(scavengerButton, false);
            Show(battleButtonObj, false);
            Show(exploreCheckPointObj, false);
            Show(shopButton, false);
            Show(townStateRightObj, false);
            Show(gameSpeedButton, false);
            stages_.ShowStageSelectList();
            ShowOf(packages_.salePackageList, false);
            break;
        case Cam::TOWN:
            Show(townButton, false);
            Show(battleButton, true);
            Show(exploreButton, true);
            Show(arenaButton, true);
            if (scavengerOn) Show(scavengerButton, true);
            Show(battleButtonObj, false);
            Show(exploreCheckPointObj, false);
            Show(shopButton, true);
            Show(townStateRightObj, true);
            bar_.CheckResourceBoosting();
            Show(gameSpeedButton, false);
            Show(stages_.stageSelectObj, false);
            ShowOf(packages_.salePackageList, true);
            // The list is switched on in the tutorial too, but its packages are not fetched then.
            if (!tutorial) packages_.UpdatePackageList();
            if (showTipReady && gm) gm->ShowPopupTip();
            panels_.ShowUI(UIPosition::LEFT, true);
            break;
    }
    // From here on the steps hold for each mode; the left panel is asked for only in the town
    // view.
    Show(exploreButtonObj, false);
    panels_.ShowUI(UIPosition::BOTTOM, true);
    panels_.ShowUI(UIPosition::RIGHT, true);
}

void TownButtons::CameraFocusComplete() {
    isCameraFocusing = false;
    panels_.ShowUI(UIPosition::BOTTOM, true);
    panels_.ShowUI(UIPosition::RIGHT, true);
}

// Touches four buttons at most and leaves the others as they are, unlike the DEPLOY case of
// ShowTownUI.
void TownButtons::ShowDeployButtons() {
    Show(townButton, true);
    Show(exploreButton, false);
    Show(arenaButton, false);
    if (GameManager* gm = Game(); gm && gm->scavenger) Show(scavengerButton, false);
}

void TownButtons::ClickOption() {
    // A second press while the key is taken ends here, so it cannot open another popup.
    if (!panels_.isPauseReady) return;
    panels_.isPauseReady = false;
    if (IsTutorial()) return;
    GameManager* gm = GameManager::Instance();
    // The pause and options popups give the key back when they close; a popup that cannot open
    // gives it back at once.
    engine::Ref<engine::Component> self(&host_);
    Panels* panels = &panels_;
    // Holds the host as well as the panels: when the host is gone, the pointer to the panels is
    // not used.
    auto giveBack = [self, panels] {
        if (self) panels->isPauseReady = true;
    };
    if (gm->CurrentScene() != Scene::TOWN) {
        OpenPopup("pause", giveBack);
        return;
    }
    if (BattleManager::HasInstance() && BattleManager::Instance()->isStartGame) {
        OpenPopup("pause", giveBack);
        // Only a running recording is written; a recorder left in ordinary play clears nothing.
        if (ReplayManager::HasInstance() && ReplayManager::Instance()->isRecording)
            ReplayManager::Instance()->StopRecording();
        return;
    }
    PopupManager* popups = PopupManager::Instance();
    // Open popups are closed before the screenshot is asked for, and the options open only from
    // its callback. The host is checked again there because it may be gone by then.
    if (popups->HasPopup()) popups->CloseAll();
    GPManager::Instance()->SaveScreenshot([self, giveBack] {
        if (self) OpenPopup("option", giveBack);
    });
}

void TownButtons::ClickShopButton() {
    PopupShop::OpenAt("shop", PopupShop::Category::ITEM);
}

void TownButtons::ClickQuest() {
    OpenPopup("quest");
}

void TownButtons::ClickDailyCheck() {
    OpenPopup("daily_check");
}

void TownButtons::ClickExplore() {
    OpenPopup("explore");
}

void TownButtons::ClickOpenScavenger() {
    OpenPopup("scavenger");
}

void TownButtons::ClickArena() {
    GameManager* gm = GameManager::Instance();
    // Test mode skips the level limits, but not the arena flag.
    if (gm->arena && gm->TESTMODE) {
        OpenPopup("arena");
        return;
    }
    if (gm->arena) {
        const Building::Data* hq = BuildingManager::Instance()->GetData(Building::Type::HQ);
        // Missing headquarters data counts as level 0, which fails an entry level above 0.
        int level = hq && hq->currentLevelData ? hq->currentLevelData->level : 0;
        // With limits 5 and 10, level 4 gets the message naming 5, levels 5 to 10 open the arena,
        // and 11 falls through to need_update, as does an arena that is off.
        if (level < gm->arenaEnterLowLevel) {
            PopupManager::Instance()->Message(TextFormat::Format(
                TextManager::Get("arena_enter_low_level"), gm->arenaEnterLowLevel));
            return;
        }
        if (level <= gm->arenaEnterMaxLevel) {
            OpenPopup("arena");
            return;
        }
    }
    PopupManager::Instance()->Message(TextManager::Get("need_update"));
}

void TownButtons::ClickLeaderboards() {
    GPManager::Instance()->ShowLeaderboards();
}

void TownButtons::ClickAchievements() {
    GPManager::Instance()->ShowAchievements();
}

void TownButtons::ClickShare() {
    GPManager::Instance()->NativeSharing();
}

void TownButtons::ExploreUI() {
    bar_.ShowResourceFrame(false);
    Show(shopButton, false);
    Show(townButton, false);
    Show(battleButton, false);
    if (engine::RectTransform* left = panels_.uiLeft.get()) left->gameObject()->SetActive(false);
    ShowOf(packages_.salePackageList, false);
}

void TownButtons::ApplyFeatureFlags() {
    // This only hides: showing the key is left to the town mode of ShowTownUI. Without a game
    // manager nothing changes.
    if (GameManager* gm = Game(); gm && !gm->scavenger) Show(scavengerButton, false);
}

Popup* TownButtons::OpenPopup(const std::string& name, std::function<void()> closed) {
    // A missing template is logged by the popup manager; whatever waited on the popup's closing
    // (the option key) is given back at once, so the button is not left dead.
    Popup* popup = PopupManager::Instance()->Open(name);
    // When the popup does open, closed is dropped without being run, so the popup's own closing
    // has to do that work.
    if (!popup && closed) closed();
    return popup;
}

}  // namespace vosk
