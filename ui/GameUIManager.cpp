// Sections: helpers / lifecycle / player state / panels, fades and title / town buttons and
// navigation / sale packages / debug log / markers and flying icons / settings.
#include "ui/GameUIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/ObstacleManager.h"
#include "battle/ReplayManager.h"
#include "battle/SkillButton.h"
#include "foundation/SoundManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "services/AdvertiseManager.h"
#include "services/FBANManager.h"
#include "services/GPManager.h"
#include "town/BuildingManager.h"
#include "town/ResourceListItem.h"
#include "ui/ChargeCoinIndicator.h"
#include "ui/LogList.h"
#include "ui/PopupManager.h"
#include "ui/ResourceUseIndicator.h"
#include "ui/RewardItemList.h"
#include "ui/SalePackageList.h"
#include "units/HPObject.h"

namespace vosk {

// --- Helpers ----------------------------------------------------------------------------------

namespace {

using RT = Resource::Type;
using Scene = SceneFlow::Scene;

/// The game manager when one is registered; the display never makes one.
GameManager* Game() {
    return GameManager::HasInstance() ? GameManager::Instance() : nullptr;
}

bool IsTutorial() {
    return TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
}

void Show(const engine::Ref<engine::GameObject>& obj, bool show) {
    if (engine::GameObject* go = obj.get()) go->SetActive(show);
}

template <class C>
void ShowOf(const engine::Ref<C>& c, bool show) {
    if (C* comp = c.get()) comp->gameObject()->SetActive(show);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

/// Binds the Button on `obj`, when it has one, to `action`.
void Bind(const engine::Ref<engine::GameObject>& obj, std::function<void()> action) {
    engine::GameObject* go = obj.get();
    if (!go) return;
    if (auto* button = go->GetComponent<engine::Button>())
        button->onClick.AddListener(std::move(action));
}

int Owned(const PlayerData& p, RT type) {
    auto it = p.hasResources.find(type);
    return it == p.hasResources.end() ? 0 : it->second;
}

/// `scaled` counts units of 10^-decimals; shown with that many digits after the point at most
/// and no trailing zeros: 113 hundredths -> "1.13", 150 hundredths -> "1.5", 100 -> "1".
std::string Decimal(int64_t scaled, int decimals) {
    int64_t unit = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    std::string text = std::to_string(scaled / unit);
    int64_t frac = scaled % unit;
    if (frac == 0) return text;
    std::string digits = std::to_string(frac);
    digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

/// The camera the popups and the display are seen by; none for overlay canvases.
engine::Camera* PopupCamera() {
    return PopupManager::HasInstance() ? PopupManager::Instance()->popupCamera.get() : nullptr;
}

}  // namespace

// --- Lifecycle --------------------------------------------------------------------------------

void GameUIManager::Awake() {
    Bind(optionButton, [this] { ClickOption(); });
    Bind(questButtonObj, [this] { ClickQuest(); });
    Bind(dailyCheckButton, [this] { ClickDailyCheck(); });
    Bind(shopButton, [this] { ClickShopButton(); });
    Bind(exploreButton, [this] { ClickExplore(); });
    Bind(scavengerButton, [this] { ClickOpenScavenger(); });
    Bind(arenaButton, [this] { ClickArena(); });
    Bind(battleButton, [this] { ClickBattle(); });
    Bind(townButton, [this] { ClickTown(); });
    Bind(gameSpeedButton, [this] { ClickGameSpeed(); });
    Bind(battleAdvertiseButtonObj, [this] { ClickBattleResultAdvertise(); });
    Bind(repairObj, [this] { ClickRepair(); });
    Bind(deployAgainButton, [this] { ClickDeploy(); });
    Bind(resultTownButton, [this] { ClickTown(); });
    Bind(stageSelectButton, [this] { ClickStageSelect(); });
    Bind(logButton, [this] { CloseLog(); });
}

void GameUIManager::OnEnable() {
    ApplyFeatureFlags();
}

void GameUIManager::Start() {
    // The first enabling may come before the game manager of the same scene registered.
    ApplyFeatureFlags();
}

void GameUIManager::ApplyFeatureFlags() {
    GameManager* gm = Game();
    if (!gm) return;
    if (!gm->scavenger) Show(scavengerButton, false);
    if (!gm->LOG) Show(logButton, false);
    if (!gm->EXPLORE_SKILL) {
        Show(exploreSkillObj, false);
        Show(exploreSkillButton, false);
    }
}

// --- Player state -----------------------------------------------------------------------------

void GameUIManager::UpdateState(PlayerData* playerData) {
    if (!playerData) return;
    Show(questButtonObj, !IsTutorial());
    UpdateStage(playerData);
    UpdateResourceUI(playerData);
    UpdateSkillButton(playerData);
    UpdateCoin(playerData->coin);
    GameManager* gm = Game();
    if (gm && gm->CurrentScene() == Scene::TOWN && currentTownCam == TownManager::Camera::TOWN)
        CheckResourceBoosting();
}

void GameUIManager::UpdateStage(PlayerData* playerData) {
    if (!playerData) return;
    SetText(battleText,
            TextFormat::Format(TextManager::Get("current_battle_state"), playerData->currentWaves));
    GameManager* gm = Game();
    SetText(exploreText, TextFormat::Format(TextManager::Get("current_explore_state"),
                                            gm ? gm->GetCurrentExploreName() : std::string()));
}

void GameUIManager::UpdateCoin(int coin) {
    SetText(coinText, TextFormat::Thousands(coin));
}

void GameUIManager::UpdateResourceUI(PlayerData* playerData) {
    if (!playerData) return;
    if (resources.empty() && resourceParent) {
        engine::Transform& parent = resourceParent->transform();
        int children = parent.childCount();
        if (children != static_cast<int>(topResources.size()))
            engine::Debug::LogError("GameUIManager: the resource bar has " +
                                    std::to_string(children) + " entries for " +
                                    std::to_string(topResources.size()) + " kinds");
        for (int i = 0; i < children && i < static_cast<int>(topResources.size()); ++i)
            if (auto* item = parent.GetChild(i)->gameObject()->GetComponent<ResourceListItem>())
                resources[topResources[static_cast<size_t>(i)]] = item;
    }
    GameManager* gm = Game();
    BuildingManager* buildings = BuildingManager::Instance();
    for (auto& [kind, entry] : resources) {
        ResourceListItem* item = entry.get();
        if (!item) continue;
        std::string text;
        if (kind == RT::MECHANIC) {
            text = std::to_string(gm ? gm->GetMechanicStorageCount() : 0) + "/" +
                   std::to_string(buildings->MaxMechanic());
        } else if (kind == RT::WORKER) {
            text = std::to_string(gm ? gm->GetRestWorkerCount() : 0) + "/" +
                   std::to_string(gm ? gm->GetTotalWorkerCount() : 0);
        } else {
            text = GetResourceNum(Owned(*playerData, kind)) + "/" +
                   GetResourceNum(buildings->MaxResource(kind));
        }
        item->SetData(kind, text);
    }
    SetText(repairTicketText, "(" + std::to_string(Owned(*playerData, RT::REPAIR_KIT)) + "/" +
                                  std::to_string(buildings->MaxResource(RT::REPAIR_KIT)) + ")");
}

void GameUIManager::UpdateWorkers() {
    GameManager* gm = Game();
    if (!gm) return;
    TownManager* town = TownManager::HasInstance() ? TownManager::Instance() : nullptr;
    if (ResourceListItem* item = workerResourceItem.get(); item && town)
        item->SetData(RT::WORKER, std::to_string(town->GetDefaultWorkerRestCount()) + "/" +
                                      std::to_string(gm->GetDefaultWorkerCount()));
    ResourceListItem* extend = extendWorkerResourceItem.get();
    if (!extend) return;
    int extended = gm->GetExtendWorkerCount();
    extend->gameObject()->SetActive(extended > 0);
    if (extended > 0 && town)
        extend->SetData(RT::WORKER_EXTEND, std::to_string(town->GetExtendWorkerRestCount()) + "/" +
                                               std::to_string(extended));
}

void GameUIManager::UpdateSkillButton(PlayerData* playerData) {
    if (!playerData) return;
    auto skill = [&](SkillType type) {
        auto it = playerData->hasSkill.find(type);
        return it == playerData->hasSkill.end() ? 0 : it->second;
    };
    if (SkillButton* b = skillButtonAirDrop.get()) b->SetData(skill(SkillType::AIR_DROP));
    if (SkillButton* b = skillButtonPig.get()) b->SetData(skill(SkillType::PIG));
    if (SkillButton* b = skillButtonGround.get()) b->SetData(skill(SkillType::GROUND_FLAME));
    BuildingManager* buildings = BuildingManager::Instance();
    int hpKits = Owned(*playerData, RT::HP_KIT);
    int hpMax = buildings->MaxResource(RT::HP_KIT);
    if (SkillButton* b = skillButtonHP.get()) b->SetData(hpKits, hpMax);
    if (SkillButton* b = skillButtonExploreHP.get()) b->SetData(hpKits, hpMax);
    if (SkillButton* b = skillButtonMechanic.get())
        b->SetData(Owned(*playerData, RT::MECHANIC_KIT), buildings->MaxResource(RT::MECHANIC_KIT));
}

void GameUIManager::CheckResourceBoosting() {
    StopCoroutine(checkBoostCoroutine_);
    checkBoostCoroutine_ = {};
    GameManager* gm = Game();
    if (!gm || !gm->IsBoostingResource()) {
        Show(resourceBoostingObj, false);
        return;
    }
    Show(resourceBoostingObj, true);
    if (engine::Image* badge = resourceBoostingImage.get()) {
        badge->SetSprite(gm->GetResourceSprite(RT::BOOSTER, gm->GetBoostingResourceRate()));
        if (badge->sprite()) badge->SetNativeSize();
    }
    checkBoostCoroutine_ = StartCoroutine(BoostingCountdown());
}

engine::Routine GameUIManager::BoostingCountdown() {
    for (;;) {
        GameManager* gm = Game();
        // The wallet reports an ended boost as 0 seconds left, never below.
        int remain = gm ? gm->GetBoostingRemain() : 0;
        if (remain <= 0) {
            Show(resourceBoostingObj, false);
            co_return;
        }
        SetText(resourceBoostingRemain, TimeText::GetTimeString(remain));
        co_await engine::WaitForSeconds(1);
    }
}

void GameUIManager::ResourceActiveBling(Resource::Type type, bool on) {
    auto it = resources.find(type);
    if (it == resources.end()) return;
    if (ResourceListItem* item = it->second.get()) item->Bling(on);
}

void GameUIManager::QuestNew(bool isNew) {
    Show(questNewObj, false);
    if (isNew) Show(questNewObj, true);
}

void GameUIManager::DailyCheckNew(bool isNew) {
    Show(dailyCheckNewObj, false);
    if (isNew) Show(dailyCheckNewObj, true);
}

std::string GameUIManager::GetResourceNum(int64_t num) {
    // Whole-number steps: a binary fraction of 1,130 / 1,000 rounds down to 1.12.
    if (num < 1000) return std::to_string(num);
    if (num < 1000000) {
        if (num >= 100000) return std::to_string(num / 1000) + "K";
        if (num >= 10000) return Decimal(num / 100, 1) + "K";
        return Decimal(num / 10, 2) + "K";
    }
    if (num >= 100000000) return std::to_string(num / 1000000) + "M";
    if (num >= 10000000) return Decimal(num / 100000, 1) + "M";
    return Decimal(num / 10000, 2) + "M";
}

// --- Panels, fades and title ------------------------------------------------------------------

engine::RectTransform* GameUIManager::Panel(UIPosition position) const {
    switch (position) {
        case UIPosition::TOP:
            return uiTop.get();
        case UIPosition::BOTTOM:
            return uiBottom.get();
        case UIPosition::RIGHT:
            return uiRight.get();
        case UIPosition::LEFT:
            return uiLeft.get();
        default:
            return nullptr;
    }
}

void GameUIManager::ShowUI(UIPosition position, bool show) {
    if (position == UIPosition::NONE) return;
    GameManager* gm = Game();
    if (position == UIPosition::TOP) {
        // While a scene loads the current scene is none: the option key waits for the arrival,
        // so a back key cannot pause the fade-in.
        isPauseReady =
            !gm || (gm->TargetScene() != Scene::EXPLORE && gm->CurrentScene() != Scene::NONE);
    } else if (position == UIPosition::LEFT && gm) {
        DailyCheckNew(!gm->IsRewardDailyCheck() || !gm->IsRewardTotalDailyCheck());
    }
    engine::RectTransform* panel = Panel(position);
    if (!panel) return;
    engine::Vector2 to{0, 0};
    if (!show) {
        switch (position) {
            case UIPosition::TOP:
                to = {0, uiMoveScale};
                break;
            case UIPosition::BOTTOM:
                to = {0, -uiMoveScale};
                break;
            case UIPosition::RIGHT:
                to = {uiMoveScale, 0};
                break;
            default:
                to = {-uiMoveScale, 0};
                break;
        }
    }
    engine::Tweens::AnchorPos(panel, to, uiTweenDuration);
}

void GameUIManager::ShowUI() {
    Show(questButtonObj, !IsTutorial());
    if (GameManager* gm = Game())
        DailyCheckNew(!gm->IsRewardDailyCheck() || !gm->IsRewardTotalDailyCheck());
    // The top panel's slide decides the option key, as for every other caller.
    for (UIPosition p : {UIPosition::TOP, UIPosition::BOTTOM, UIPosition::RIGHT, UIPosition::LEFT})
        ShowUI(p, true);
}

void GameUIManager::HideUI() {
    isPauseReady = false;
    for (UIPosition p : {UIPosition::TOP, UIPosition::BOTTOM, UIPosition::RIGHT, UIPosition::LEFT})
        ShowUI(p, false);
}

void GameUIManager::FadeOut(std::function<void()> completeAction) {
    engine::Image* fade = fadeImage.get();
    if (!fade) {
        // Nothing to fade: the scene change still has to go on.
        if (completeAction) completeAction();
        return;
    }
    fade->SetColor({0, 0, 0, 0});
    fade->gameObject()->SetActive(true);
    engine::Ref<GameUIManager> self(this);
    engine::Tweens::Fade(fade, 1.f, fadeDuration)
        .OnComplete([self, action = std::move(completeAction)] {
            if (action) action();
            if (!self) return;
            GameManager* gm = Game();
            if (engine::Image* shade = self->shadeImage.get();
                shade && !(gm && gm->CurrentScene() == Scene::TITLE))
                shade->gameObject()->SetActive(true);
        });
}

void GameUIManager::FadeIn(std::function<void()> completeAction) {
    engine::Image* fade = fadeImage.get();
    if (!fade) {
        if (completeAction) completeAction();
        return;
    }
    fade->SetColor({0, 0, 0, 1});
    fade->gameObject()->SetActive(true);
    engine::Ref<GameUIManager> self(this);
    engine::Tweens::Fade(fade, 0.f, fadeDuration)
        .OnComplete([self, action = std::move(completeAction)] {
            if (action) action();
            if (self && self->fadeImage) self->fadeImage->gameObject()->SetActive(false);
        });
}

void GameUIManager::Blink() {
    engine::Image* flash = blinkImage.get();
    if (!flash) return;
    flash->SetColor(engine::Color::white());
    flash->gameObject()->SetActive(true);
    engine::Ref<engine::Image> image(flash);
    engine::Tweens::Fade(flash, 0.f, 0.5f).OnComplete([image] {
        if (image) image->gameObject()->SetActive(false);
    });
}

void GameUIManager::ShowLoading(bool show) {
    Show(loadingObj, show);
}

void GameUIManager::ShowTitle() {
    Show(titleObj, true);
}

void GameUIManager::CloseTitle() {
    Show(titleObj, false);
}

void GameUIManager::ClickTitle() {
    // A second tap would adopt the record again and start a second scene change.
    if (isClickTitle) return;
    isClickTitle = true;
    GameManager* gm = GameManager::Instance();
    if (!gm->NOCONNECT) {
        GPManager::Instance()->SignInGamePlayService();
        return;
    }
    gm->AdoptStoredRecord();
    if (gm->CurrentScene() == Scene::TITLE) GoTitleToTown();
}

void GameUIManager::GoTitleToTown() {
    if (engine::CanvasGroup* group = titleGroup.get()) {
        engine::Ref<engine::Image> image = titleImage;
        engine::Tweens::Fade(group, 0.f, 1.f).OnComplete([image] {
            if (image) image->gameObject()->SetActive(false);
        });
    } else {
        ShowOf(titleImage, false);
    }
    GameManager::Instance()->GoScene(Scene::TOWN);
}

// --- Town buttons and navigation ----------------------------------------------------------------

void GameUIManager::ShowTownUI(TownManager::Camera cam) {
    using Cam = TownManager::Camera;
    currentTownCam = cam;
    GameManager* gm = Game();
    bool scavengerOn = gm && gm->scavenger;
    bool tutorial = IsTutorial();
    Show(resourceFrameObj, true);
    Show(joystick, false);
    switch (cam) {
        case Cam::BATTLE:
            Show(townButton, false);
            Show(battleButton, false);
            Show(exploreButton, false);
            Show(arenaButton, false);
            if (scavengerOn) Show(scavengerButton, false);
            Show(battleButtonObj, !(tutorial && TutorialManager::Instance()->IsWinBattle()));
            Show(exploreCheckPointObj, false);
            Show(shopButton, false);
            Show(townStateRightObj, false);
            if (!tutorial) Show(gameSpeedButton, true);
            Show(stageSelectObj, false);
            ShowOf(salePackageList, false);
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
            ShowStageSelectList();
            ShowOf(salePackageList, false);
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
            CheckResourceBoosting();
            Show(gameSpeedButton, false);
            Show(stageSelectObj, false);
            ShowOf(salePackageList, true);
            if (!tutorial) UpdatePackageList();
            if (showTipReady && gm) gm->ShowPopupTip();
            ShowUI(UIPosition::LEFT, true);
            break;
    }
    Show(exploreButtonObj, false);
    ShowUI(UIPosition::BOTTOM, true);
    ShowUI(UIPosition::RIGHT, true);
}

void GameUIManager::CameraFocusComplete() {
    isCameraFocusing = false;
    ShowUI(UIPosition::BOTTOM, true);
    ShowUI(UIPosition::RIGHT, true);
}

void GameUIManager::ClickOption() {
    if (!isPauseReady) return;
    isPauseReady = false;
    if (IsTutorial()) return;
    GameManager* gm = GameManager::Instance();
    // The pause and options popups give the key back when they close; so does the message
    // that stands in for them.
    engine::Ref<GameUIManager> self(this);
    auto giveBack = [self] {
        if (self) self->isPauseReady = true;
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
    if (popups->HasPopup()) popups->CloseAll();
    GPManager::Instance()->SaveScreenshot([self, giveBack] {
        if (self) self->OpenPopup("option", giveBack);
    });
}

void GameUIManager::ClickShopButton() {
    // The shop opens on its item category; until the shop is built it is coming soon.
    ComingSoon();
}

void GameUIManager::ClickQuest() {
    OpenPopup("quest");
}

void GameUIManager::ClickDailyCheck() {
    OpenPopup("daily_check");
}

void GameUIManager::ClickExplore() {
    OpenPopup("explore");
}

void GameUIManager::ClickOpenScavenger() {
    OpenPopup("scavenger");
}

void GameUIManager::ClickArena() {
    GameManager* gm = GameManager::Instance();
    if (gm->arena && gm->TESTMODE) {
        OpenPopup("arena");
        return;
    }
    if (gm->arena) {
        const Building::Data* hq = BuildingManager::Instance()->GetData(Building::Type::HQ);
        int level = hq && hq->currentLevelData ? hq->currentLevelData->level : 0;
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

void GameUIManager::ClickLeaderboards() {
    GPManager::Instance()->ShowLeaderboards();
}

void GameUIManager::ClickAchievements() {
    GPManager::Instance()->ShowAchievements();
}

void GameUIManager::ClickShare() {
    GPManager::Instance()->NativeSharing();
}

void GameUIManager::ExploreUI() {
    Show(resourceFrameObj, false);
    Show(shopButton, false);
    Show(townButton, false);
    Show(battleButton, false);
    if (engine::RectTransform* left = uiLeft.get()) left->gameObject()->SetActive(false);
    ShowOf(salePackageList, false);
}

Popup* GameUIManager::OpenPopup(const std::string& name, std::function<void()> closed) {
    if (engine::Resources::Exists(std::string(PopupManager::POPUP_PATH) + name))
        return PopupManager::Instance()->Open(name);
    ComingSoon(std::move(closed));
    return nullptr;
}

void GameUIManager::ComingSoon(std::function<void()> closed) {
    PopupManager::Instance()->Message(TextManager::Get("coming_soon"),
                                      [closed = std::move(closed)](bool) {
                                          if (closed) closed();
                                      });
}

// --- Battle flow, intro and result panel -------------------------------------------------------

namespace {

TownManager* Town() {
    return TownManager::HasInstance() ? TownManager::Instance() : nullptr;
}

BattleManager* Battle() {
    return BattleManager::HasInstance() ? BattleManager::Instance() : nullptr;
}

}  // namespace

void GameUIManager::HideResultPanels() {
    Show(resultObj, false);
    Show(exploreResultObj, false);
}

void GameUIManager::ShowBattleGauges(bool show) {
    Show(battleGaugeObj, show);
    if (!show) Show(arenaGaugeObj, false);
}

void GameUIManager::ClickBattle() {
    if (isCameraFocusing) return;
    if (!isBattle) {
        isCameraFocusing = true;
        ResetCurrentIndicators();
        if (TownManager* town = Town()) town->SetDeployCamera();
        isBattle = true;
        DeployManager::Instance()->SetBattleDeployFieldItem();
        if (BattleManager* battle = Battle()) battle->InitTownBarricade();
        return;
    }
    if (!IsTutorial() && !DeployManager::Instance()->isBattleAvailable()) return;
    GameManager* gm = GameManager::Instance();
    if (!gm->GetZombieWaveData()) {
        PopupManager::Instance()->MessageDialogue(TextManager::Get("need_update"));
        return;
    }
    HideResultPanels();
    isCameraFocusing = true;
    ResetCurrentIndicators();
    if (TownManager* town = Town()) town->SetBattleCamera();
    // The wave starts before the grid closes, so the placed mechanics stay on the field.
    if (BattleManager* battle = Battle()) battle->GameStart();
    BattleButtonInitCool();
    ObstacleManager::Instance()->ClearDestroyed();
    DeployManager::Instance()->CompleteDeploy();
}

void GameUIManager::ClickDeploy() {
    HideResultPanels();
    ResetCurrentIndicators();
    isBattle = true;
    DeployManager::Instance()->SetBattleDeployFieldItem();
    Show(townButton, true);
    Show(exploreButton, false);
    Show(arenaButton, false);
    if (GameManager* gm = Game(); gm && gm->scavenger) Show(scavengerButton, false);
    if (BattleManager* battle = Battle()) battle->InitTownBarricade();
    ShowTownUI(TownManager::Camera::DEPLOY);
}

void GameUIManager::ClickTown() {
    GameManager* gm = GameManager::Instance();
    auto in = [gm](Scene s) { return gm->CurrentScene() == s || gm->TargetScene() == s; };
    if (in(Scene::EXPLORE)) {
        Show(joystick, false);
        Show(exploreResultObj, false);
        Show(resultObj, false);
        gm->GoScene(Scene::TOWN);
        return;
    }
    if (in(Scene::ARENA)) {
        Show(arenaGaugeObj, false);
        gm->GoScene(Scene::TOWN);
        return;
    }
    if (isCameraFocusing) return;
    BattleManager* battle = Battle();
    if (battle) battle->DefaultGameSpeed();
    isCameraFocusing = true;
    if (battle) battle->FailWave(false);
    HideResultPanels();
    isBattle = false;
    if (TownManager* town = Town()) {
        town->SetTownCamera();
        town->UpdateCharacters();
    }
    DeployManager::Instance()->CompleteDeploy();
    if (battle)
        if (ZombieManager* zombies = battle->zombieManager.get()) zombies->Init();
    ShowBattleGauges(false);
    ResetCurrentIndicators();
    BuildingManager::Instance()->UpdateBuildings();
    Show(zombieCreateList, false);
    ObstacleManager::Instance()->ClearDestroyed();
    Show(stageSelectObj, false);
}

void GameUIManager::BattleStart() {
    battleGetCoinAmount = 0;
    battleRewardItems.clear();
    StopCoroutine(introRoutine_);
    introRoutine_ = StartCoroutine(IntroRoutine());
}

engine::Routine GameUIManager::IntroRoutine() {
    engine::Ref<GameUIManager> self(this);
    engine::Image* bg = battleStartBgImage.get();
    engine::Tweens::SetDefaultIgnoreTimeScale(true);
    if (bg) {
        bg->SetColor({0, 0, 0, 0});
        bg->gameObject()->SetActive(true);
        engine::Tweens::Fade(bg, 0.5f, kIntroFadeIn);
    }
    if (UI2DSpriteAnimation* ani = battleStartAni.get()) {
        ani->gameObject()->SetActive(true);
        ani->ResetToBeginning();
        ani->Play();
    }
    co_await engine::WaitForSecondsRealtime(kIntroFadeIn);
    if (!self) co_return;
    if (engine::Text* t = battleStartText.get()) {
        GameManager* gm = Game();
        t->SetText(TextFormat::Format(TextManager::Get("current_battle_state"),
                                      gm ? gm->GetCurrentWave() : 0));
        t->gameObject()->SetActive(true);
    }
    co_await engine::WaitForSecondsRealtime(kIntroText);
    if (!self) co_return;
    ShowOf(battleStartText, false);
    if (engine::Image* image = battleStartBgImage.get())
        engine::Tweens::Fade(image, 0.f, kIntroFadeOut);
    co_await engine::WaitForSecondsRealtime(kIntroFadeOut);
    if (!self) co_return;
    ShowOf(battleStartBgImage, false);
    ShowOf(battleStartAni, false);
    GameManager* gm = Game();
    if (gm && gm->IsCheat(Cheat::Type::TEST_BATTLE)) {
        Show(zombieCreateList, true);
        if (ReplayManager::HasInstance()) ReplayManager::Instance()->StartRecording();
        ShowUI(UIPosition::RIGHT, true);
    } else {
        Show(zombieCreateList, false);
    }
    ShowBattleGauges(true);
    isPauseReady = true;
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    if (IsTutorial()) {
        TutorialManager::Instance()->AllDisableInteration();
        co_return;
    }
    // The drag hint counts as seen once shown; while its popup does not exist it waits.
    if (gm && gm->playerData && !gm->playerData->dragTutorial &&
        engine::Resources::Exists(std::string(PopupManager::POPUP_PATH) + "popupTutorial")) {
        gm->playerData->dragTutorial = true;
        co_await engine::WaitForSeconds(0.5f);
        if (self) PopupManager::Instance()->Open("popupTutorial");
    }
}

void GameUIManager::ShowResult(bool clear) {
    ++resultSerial_;
    currentBattleClear = clear;
    DefaultGameSpeed();
    Show(resultObj, true);
    Show(battleAdvertiseButtonObj, false);
    showTipReady = !clear;
    GameManager* gm = GameManager::Instance();
    PlayerData* p = gm->playerData.get();
    if (clear) {
        ShowOf(failAni, false);
        if (UI2DSpriteAnimation* ani = clearAni.get()) {
            ani->gameObject()->SetActive(true);
            ani->ResetToBeginning();
            ani->Play();
        }
        Show(repairObj, false);
        Show(battleResultButtonObj, true);
        for (const auto& row : gm->GetBattleSuccessReward()) battleRewardItems.push_back(row);
        for (const auto& row : battleRewardItems) gm->ChargeReward(row, false);
        // The grant is saved at once: a closed game must not lose the rewards it showed.
        gm->SaveGame();
        // The wave just won advanced the progress when it was the newest one.
        if (p && p->clearWaves < p->currentWaves && gm->battle().IsClearBonusStage(p->clearWaves)) {
            Show(battleAdvertiseButtonObj, true);
            SetText(battleAdvertiseRewardText, "(" + TextManager::Get("reward") + " x2)");
        }
    } else {
        if (UI2DSpriteAnimation* ani = failAni.get()) {
            ani->gameObject()->SetActive(true);
            ani->ResetToBeginning();
            ani->Play();
        }
        ShowOf(clearAni, false);
        // After a loss the field can be repaired for another try, or left.
        Show(repairObj, true);
        Show(battleResultButtonObj, true);
        for (const auto& row : gm->GetBattleFailReward()) battleRewardItems.push_back(row);
    }
    if (p) {
        SetText(repairTicketText,
                "(" + std::to_string(Owned(*p, RT::REPAIR_KIT)) + "/" +
                    std::to_string(BuildingManager::Instance()->MaxResource(RT::REPAIR_KIT)) + ")");
    }
    ShowStageSelectList();
    if (RewardItemList* list = rewardItemList.get()) list->UpdateList(battleRewardItems);
    ShowBattleGauges(false);
}

void GameUIManager::ClickBattleResultAdvertise() {
    engine::Ref<GameUIManager> self(this);
    int serial = resultSerial_;
    auto granted = std::make_shared<bool>(false);
    AdvertiseManager::Instance()->ShowRewardVideo([self, serial, granted](bool rewarded) {
        // Only the first success of this click, and only for the panel it was asked on.
        if (!rewarded || *granted || !self || self->resultSerial_ != serial) return;
        *granted = true;
        Show(self->battleAdvertiseButtonObj, false);
        GameManager* gm = GameManager::Instance();
        for (auto& row : self->battleRewardItems) {
            gm->ChargeReward(row, false);
            row.amount *= 2;
        }
        gm->SaveGame();
        if (RewardItemList* list = self->rewardItemList.get())
            list->UpdateList(self->battleRewardItems);
    });
}

void GameUIManager::ClickRepair() {
    DeployManager* deploy = DeployManager::Instance();
    if (!deploy->IsNeedRepair()) {
        PopupManager::Instance()->MessageDialogue(TextManager::Get("no_need_recovery"));
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm->GetResource(RT::REPAIR_KIT) < 1) {
        PopupManager::Instance()->MessageDialogue(TextFormat::Format(
            TextManager::Get("not_enough_resource"), TextManager::Get("repair_kit")));
        // The shop opens on its repair category once it exists; until then nothing follows.
        return;
    }
    engine::Ref<GameUIManager> self(this);
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("recovery_desc"), 1), true, [self](bool yes) {
            if (!yes || !self) return;
            GameManager* gm = GameManager::Instance();
            // The last kit may have gone elsewhere while the question was open.
            if (!gm->UseResource(RT::REPAIR_KIT, 1)) return;
            FBANManager::Instance()->RepairDeploy(gm->GetCurrentWave(), self->currentBattleClear);
            self->HideResultPanels();
            self->isBattle = false;
            BattleManager* battle = Battle();
            if (battle)
                if (ZombieManager* zombies = battle->zombieManager.get()) zombies->Init();
            self->ShowBattleGauges(false);
            Show(self->zombieCreateList, false);
            if (battle) battle->InitTownBarricade();
            self->ShowTownUI(TownManager::Camera::DEPLOY);
            ObstacleManager::Instance()->Repair();
            DeployManager* deploy = DeployManager::Instance();
            deploy->Repair();
            deploy->SetBattleDeployFieldItem();
            self->UpdateResourceUI(gm->playerData.get());
            self->isBattle = true;
            Show(self->townButton, true);
            Show(self->exploreButton, false);
            Show(self->arenaButton, false);
            if (gm->scavenger) Show(self->scavengerButton, false);
            if (TownManager* town = Town()) town->SetRepairCamera();
            self->Blink();
        });
}

void GameUIManager::ReturnGetCoin() {
    GameManager::Instance()->UseCoin(battleGetCoinAmount);
    battleGetCoinAmount = 0;
}

void GameUIManager::DefaultGameSpeed() {
    if (BattleManager* battle = Battle()) battle->DefaultGameSpeed();
}

void GameUIManager::UpdatePlayerHPGauge(float hp) {
    if (engine::Image* gauge = playerGaugeImage.get()) gauge->SetFillAmount(hp);
}

void GameUIManager::UpdateEnemyHPGauge(float hp) {
    if (engine::Image* gauge = enemyGaugeImage.get()) gauge->SetFillAmount(hp);
}

void GameUIManager::TestSelectZombie(const Character::Data& data) {
    if (BattleManager* battle = Battle())
        if (ZombieManager* zombies = battle->zombieManager.get()) zombies->SpawnZombie(data);
    if (ReplayManager::HasInstance()) ReplayManager::Instance()->AddZombie(data.id);
}

// --- Stage select, game speed and kit buttons ---------------------------------------------------

void GameUIManager::ClickStageSelect() {
    engine::GameObject* obj = stageSelectObj.get();
    if (obj && obj->activeSelf()) {
        obj->SetActive(false);
        return;
    }
    Show(stageSelectObj, true);
    if (StageSelectList* list = stageSelectList.get()) {
        engine::Ref<GameUIManager> self(this);
        list->SetEvent([self](const StageSelectList::Data& row) {
            if (self) self->ClickStageSelectItem(row);
        });
        list->UpdateList(GameManager::Instance()->GetStageSelectData());
    }
}

void GameUIManager::ShowStageSelectList() {
    Show(stageSelectObj, true);
    UpdateStageList();
}

void GameUIManager::UpdateStageList() {
    StageSelectList* list = stageSelectList.get();
    if (!list) return;
    engine::Ref<GameUIManager> self(this);
    list->SetEvent([self](const StageSelectList::Data& row) {
        if (self) self->ClickStageSelectItem(row);
    });
    list->UpdateList(GameManager::Instance()->GetStageSelectData());
    StopCoroutine(stageScrollRoutine_);
    stageScrollRoutine_ = StartCoroutine(ScrollStageListAtFrameEnd());
}

float GameUIManager::StageScrollValue(int currentWave, int firstStage, int lastStage) {
    // One row only: it is both the first and the newest, shown at the end.
    if (lastStage <= firstStage) return 1.f;
    float v =
        static_cast<float>(currentWave - firstStage) / static_cast<float>(lastStage - firstStage);
    return std::clamp(v, 0.f, 1.f);
}

engine::Routine GameUIManager::ScrollStageListAtFrameEnd() {
    co_await engine::WaitForEndOfFrame{};
    GameManager* gm = Game();
    engine::Scrollbar* bar = stageScrollbar.get();
    if (!gm || !bar) co_return;
    std::vector<StageSelectList::Data> rows = gm->GetStageSelectData();
    if (rows.empty()) co_return;
    bar->SetValue(StageScrollValue(gm->GetCurrentWave(), rows.front().stage, rows.back().stage));
}

void GameUIManager::ClickStageSelectItem(const StageSelectList::Data& data) {
    GameManager* gm = GameManager::Instance();
    gm->SetCurrentStage(data);
    UpdateStage(gm->playerData.get());
}

void GameUIManager::ClickGameSpeed() {
    if (BattleManager* battle = Battle()) battle->ToggleGameSpeed();
    engine::Prefs::SetFloat("GAME_SPEED", engine::Time::timeScale());
}

std::string GameUIManager::GameSpeedText(float timeScale) {
    return "X" + std::to_string(static_cast<int>(std::ceil(timeScale)));
}

void GameUIManager::UpdateGameSpeedUI() {
    float scale = engine::Time::timeScale();
    SetText(currentGameSpeedText, GameSpeedText(scale));
    UI2DSpriteAnimation* ani = gameSpeedAni.get();
    if (scale <= 1) {
        if (engine::Image* icon = gameSpeedImage.get(); icon && ani && !ani->frames.empty())
            icon->SetSprite(ani->frames.front());
        if (ani) ani->SetEnabled(false);
    } else if (ani) {
        ani->SetEnabled(true);
    }
}

void GameUIManager::BattleButtonInitCool() {
    for (const auto* button : {&skillButtonAirDrop, &skillButtonPig, &skillButtonGround,
                               &skillButtonHP, &skillButtonMechanic})
        if (SkillButton* b = button->get()) b->InitCool();
}

bool GameUIManager::IsActiveRepairHP() const {
    GameManager* gm = Game();
    if (gm && gm->CurrentScene() == Scene::TOWN) {
        BattleManager* battle = Battle();
        if (!battle || !battle->isStartGame) return false;
        const SkillButton* b = skillButtonHP.get();
        return b && b->IsActive();
    }
    const SkillButton* b = skillButtonExploreHP.get();
    return b && b->IsActive();
}

bool GameUIManager::IsActiveRepairMechanic() const {
    BattleManager* battle = Battle();
    if (!battle || !battle->isStartGame) return false;
    const SkillButton* b = skillButtonMechanic.get();
    return b && b->IsActive();
}

void GameUIManager::UsedRepairHP() {
    GameManager* gm = Game();
    bool town = gm && gm->CurrentScene() == Scene::TOWN;
    if (SkillButton* b = (town ? skillButtonHP : skillButtonExploreHP).get()) b->StartCool();
}

void GameUIManager::UsedRepairMechanic() {
    if (SkillButton* b = skillButtonMechanic.get()) b->StartCool();
}

void GameUIManager::RepairCharacterObj(Character* character) {
    if (!character || !character->hpObject) return;
    HPObject* hp = character->hpObject.get();
    if (hp->GetHP() >= 1) return;
    GameManager* gm = GameManager::Instance();
    // The button's check comes first, then the kit is spent, and only then the unit restored:
    // without stock nothing happens.
    if (character->deployType == DeployType::MECHANIC) {
        if (!IsActiveRepairMechanic() || !gm->UseResource(RT::MECHANIC_KIT, 1)) return;
        hp->ChargeFull();
        UsedRepairMechanic();
    } else if (character->deployType == DeployType::CHARACTER) {
        if (!IsActiveRepairHP() || !gm->UseResource(RT::HP_KIT, 1)) return;
        hp->ChargeFull();
        UsedRepairHP();
    }
}

namespace {

/// One kit of `kind` taken for `restore`; given back when nothing was restored. Without stock
/// nothing is restored at all.
void SpendKitFor(RT kind, const std::function<bool()>& restore, GameUIManager& hud) {
    GameManager* gm = GameManager::Instance();
    if (!gm->UseResource(kind, 1)) return;
    if (restore()) return;
    if (PlayerData* p = gm->playerData.get()) {
        p->hasResources[kind] += 1;
        hud.UpdateSkillButton(p);
    }
}

}  // namespace

void GameUIManager::ClickBattleHPHeal() {
    SpendKitFor(
        RT::HP_KIT, [] { return DeployManager::Instance()->AutoHeal(); }, *this);
}

void GameUIManager::ClickBattleMechanicRepair() {
    SpendKitFor(
        RT::MECHANIC_KIT, [] { return DeployManager::Instance()->AutoRepair(); }, *this);
}

// --- Sale packages ------------------------------------------------------------------------------

void GameUIManager::UpdatePackageList() {
    GameManager* gm = Game();
    currentPackageDatas = gm ? gm->GetCurrentSalePackageData() : std::vector<SalePackageData>{};
    if (SalePackageList* list = salePackageList.get()) {
        list->SetEvent([this](const SalePackageData& d) { OpenPackagePopup(d); });
        list->UpdateList(currentPackageDatas);
    }
}

void GameUIManager::OpenPackagePopup(const SalePackageData&) {
    if (IsTutorial()) return;
    // The package popup shows the package; until it is built the offer is coming soon.
    ComingSoon();
}

void GameUIManager::UpdatePackagePopup() {
    if (isOpenPackagePopup || PopupManager::Instance()->HasPopup()) return;
    isOpenPackagePopup = true;
    UpdatePackageList();
    for (const SalePackageData& d : currentPackageDatas)
        if (!d.IsSkip()) {
            OpenPackagePopup(d);
            return;
        }
}

// --- Debug log ----------------------------------------------------------------------------------

void GameUIManager::Log(const std::string& text) {
    GameManager* gm = Game();
    if (!gm || !gm->LOG) return;
    if (!currentLogObj) {
        const engine::GameObject* tpl = engine::Resources::LoadTemplate(logObj);
        if (!tpl) return;
        engine::GameObject* panel = engine::Instantiate(tpl, &transform());
        // Just below the last child, which stays in front of it.
        panel->transform().SetSiblingIndex(std::max(0, transform().childCount() - 2));
        currentLogObj = panel;
        logList = panel->GetComponentInChildren<LogList>(true);
    }
    logs.push_back(text);
    if (LogList* list = logList.get()) list->UpdateList(logs);
}

void GameUIManager::Log(const std::string& text, engine::Color color) {
    auto channel = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", channel(color.r), channel(color.g),
                  channel(color.b), channel(color.a));
    Log("<color=#" + std::string(hex) + ">" + text + "</color>");
}

void GameUIManager::ClearLogList() {
    logs.clear();
    if (LogList* list = logList.get()) list->UpdateList(logs);
}

void GameUIManager::CloseLog() {
    if (engine::GameObject* panel = currentLogObj.get()) panel->SetActive(!panel->activeSelf());
}

// --- Markers and flying icons ------------------------------------------------------------------

Indicator* GameUIManager::GetIndicator(const std::string& path) {
    engine::Transform* parent = indicatorParent ? &indicatorParent->transform() : &transform();
    // At the parent's centre: the middle of the screen, as a new marker stands until placed.
    Indicator* indicator =
        indicatorPooler.Get(path, parent, engine::Vector3::one(), engine::Vector3::zero(), true);
    if (!indicator) return nullptr;
    // The newest marker on top; under the display itself every marker lies below the panels.
    if (indicatorParent)
        indicator->transform().SetAsLastSibling();
    else
        indicator->transform().SetAsFirstSibling();
    indicator->pooled_ = false;
    currentIndicators.emplace_back(indicator);
    return indicator;
}

template <class T>
T* GameUIManager::TakeIndicator(const std::string& path) {
    Indicator* indicator = GetIndicator(path);
    if (!indicator) return nullptr;
    if (auto* kind = dynamic_cast<T*>(indicator)) return kind;
    engine::Debug::LogError("GameUIManager: the marker '" + path + "' is no " +
                            engine::TypeOf<T>().name);
    indicator->gameObject()->SetActive(false);
    PutIndicator(indicator);
    return nullptr;
}

void GameUIManager::PutIndicator(Indicator* indicator) {
    if (!engine::IsAlive(indicator)) return;
    auto it = std::find(currentIndicators.begin(), currentIndicators.end(), indicator);
    if (it != currentIndicators.end()) {
        *it = std::move(currentIndicators.back());
        currentIndicators.pop_back();
    }
    // A marker closed twice (its lifetime, then its owner) would otherwise be handed out twice.
    if (indicator->pooled_) return;
    indicator->pooled_ = true;
    indicatorPooler.Put(indicator);
}

void GameUIManager::ResetCurrentIndicators() {
    GameManager* gm = Game();
    if (gm && gm->CurrentScene() == Scene::TOWN && TownManager::HasInstance()) {
        TownManager* town = TownManager::Instance();
        if (!town->isBattle) town->CloseBuildingIndicator();
    }
    // Taken out first: an arrival's work may take a new marker, which stays current.
    std::vector<engine::Ref<Indicator>> markers = std::move(currentIndicators);
    currentIndicators.clear();
    for (const engine::Ref<Indicator>& ref : markers) {
        Indicator* indicator = ref.get();
        if (!indicator || indicator->pooled_) continue;
        indicator->FinishFlight();
        indicator->gameObject()->SetActive(false);
        indicator->pooled_ = true;
        indicatorPooler.Put(indicator);
    }
}

void GameUIManager::LiftAbovePanels(Indicator* marker) {
    // Flights land on the counters of the panels, while the other markers lie below them.
    int above = -1;
    for (const auto* panel : {&uiTop, &uiBottom, &uiRight, &uiLeft})
        if (engine::RectTransform* p = panel->get(); p && p->transform().parent() == &transform())
            above = std::max(above, p->transform().GetSiblingIndex());
    if (above < 0) return;
    marker->transform().SetParent(&transform(), false);
    marker->transform().SetSiblingIndex(above + 1);
}

engine::Transform* GameUIManager::ResourceEntry(Resource::Type type) const {
    auto it = resources.find(type);
    if (it == resources.end()) return nullptr;
    ResourceListItem* item = it->second.get();
    return item ? &item->transform() : nullptr;
}

void GameUIManager::UseResource(Resource::Type type, int use, engine::Transform* target,
                                engine::Camera* targetCamera) {
    engine::Transform* entry = ResourceEntry(type);
    if (!entry) return;
    auto* icon = TakeIndicator<ResourceUseIndicator>("resource_use");
    if (!icon) return;
    LiftAbovePanels(icon);
    icon->SetData(type, use, entry, target, PopupCamera(), targetCamera);
}

void GameUIManager::ChargeResource(Resource::Type type, int charge, engine::Transform* from,
                                   engine::Camera* fromCamera) {
    engine::Transform* entry = ResourceEntry(type);
    auto* icon = entry ? TakeIndicator<ResourceUseIndicator>("resource_use") : nullptr;
    if (!icon) {
        // Only the decoration is missing: the batch is still the player's.
        GrantResource(type, charge);
        return;
    }
    LiftAbovePanels(icon);
    isChargingResource_ = true;
    engine::Ref<GameUIManager> self(this);
    icon->SetData(type, charge, from, entry, fromCamera, PopupCamera(), [self, type, charge] {
        if (!self) return;
        self->GrantResource(type, charge);
        self->isChargingResource_ = false;
    });
}

void GameUIManager::GrantResource(Resource::Type type, int charge) {
    GameManager* gm = Game();
    if (!gm) return;
    if (type == RT::MECHANIC) {
        engine::Debug::LogError(
            "GameUIManager.ChargeResource: no mechanic store yet; the mechanic is not added");
        return;
    }
    gm->ChargeResource(type, charge);
}

void GameUIManager::ChargeCoin(engine::Transform* from) {
    auto* coin = TakeIndicator<ChargeCoinIndicator>("coin_charge");
    ++battleGetCoinAmount;
    engine::GameObject* target = coinChargeTargetTransform.get();
    if (!coin) {
        GrantCoin();
        return;
    }
    LiftAbovePanels(coin);
    engine::Ref<GameUIManager> self(this);
    coin->SetData(from, target ? &target->transform() : nullptr, engine::Camera::main(),
                  PopupCamera(), [self] {
                      if (self) self->GrantCoin();
                  });
}

void GameUIManager::ChargeCoin() {
    ++battleGetCoinAmount;
}

void GameUIManager::GrantCoin() {
    if (GameManager* gm = Game()) gm->ChargeCoin(1);
    // On the shared effect source, not the display's own: that one may be looping the explore
    // warning, which a coin would cut off.
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlayEffect(nullptr, "coin", 0.7f);
}

// --- Settings -----------------------------------------------------------------------------------

ENGINE_COMPONENT(
    GameUIManager, "GameUIManager", ENGINE_FIELD(GameUIManager, coinText),
    ENGINE_FIELD(GameUIManager, resourceFrameObj), ENGINE_FIELD(GameUIManager, resourceParent),
    ENGINE_FIELD(GameUIManager, topResources), ENGINE_FIELD(GameUIManager, workerResourceItem),
    ENGINE_FIELD(GameUIManager, extendWorkerResourceItem), ENGINE_FIELD(GameUIManager, battleText),
    ENGINE_FIELD(GameUIManager, exploreText), ENGINE_FIELD(GameUIManager, repairTicketText),
    ENGINE_FIELD(GameUIManager, skillButtonAirDrop), ENGINE_FIELD(GameUIManager, skillButtonPig),
    ENGINE_FIELD(GameUIManager, skillButtonGround), ENGINE_FIELD(GameUIManager, skillButtonHP),
    ENGINE_FIELD(GameUIManager, skillButtonMechanic),
    ENGINE_FIELD(GameUIManager, skillButtonExploreHP), ENGINE_FIELD(GameUIManager, questButtonObj),
    ENGINE_FIELD(GameUIManager, questNewObj), ENGINE_FIELD(GameUIManager, dailyCheckNewObj),
    ENGINE_FIELD(GameUIManager, resourceBoostingObj),
    ENGINE_FIELD(GameUIManager, resourceBoostingImage),
    ENGINE_FIELD(GameUIManager, resourceBoostingRemain),
    ENGINE_FIELD(GameUIManager, scavengerButton), ENGINE_FIELD(GameUIManager, logButton),
    ENGINE_FIELD(GameUIManager, exploreSkillObj), ENGINE_FIELD(GameUIManager, exploreSkillButton),
    ENGINE_FIELD(GameUIManager, uiTop), ENGINE_FIELD(GameUIManager, uiBottom),
    ENGINE_FIELD(GameUIManager, uiRight), ENGINE_FIELD(GameUIManager, uiLeft),
    ENGINE_FIELD(GameUIManager, uiTweenDuration), ENGINE_FIELD(GameUIManager, isPauseReady),
    ENGINE_FIELD(GameUIManager, fadeImage), ENGINE_FIELD(GameUIManager, shadeImage),
    ENGINE_FIELD(GameUIManager, fadeDuration), ENGINE_FIELD(GameUIManager, blinkImage),
    ENGINE_FIELD(GameUIManager, loadingObj), ENGINE_FIELD(GameUIManager, titleObj),
    ENGINE_FIELD(GameUIManager, titleImage), ENGINE_FIELD(GameUIManager, titleGroup),
    ENGINE_FIELD(GameUIManager, townButton), ENGINE_FIELD(GameUIManager, battleButton),
    ENGINE_FIELD(GameUIManager, exploreButton), ENGINE_FIELD(GameUIManager, arenaButton),
    ENGINE_FIELD(GameUIManager, shopButton), ENGINE_FIELD(GameUIManager, optionButton),
    ENGINE_FIELD(GameUIManager, dailyCheckButton), ENGINE_FIELD(GameUIManager, battleButtonObj),
    ENGINE_FIELD(GameUIManager, exploreButtonObj),
    ENGINE_FIELD(GameUIManager, exploreCheckPointObj),
    ENGINE_FIELD(GameUIManager, townStateRightObj), ENGINE_FIELD(GameUIManager, gameSpeedButton),
    ENGINE_FIELD(GameUIManager, stageSelectObj), ENGINE_FIELD(GameUIManager, joystick),
    ENGINE_FIELD(GameUIManager, salePackageList), ENGINE_FIELD(GameUIManager, logObj),
    ENGINE_FIELD(GameUIManager, showTipReady), ENGINE_FIELD(GameUIManager, indicatorParent),
    ENGINE_FIELD(GameUIManager, coinChargeTargetTransform),
    // The battle flow.
    ENGINE_FIELD(GameUIManager, resultObj), ENGINE_FIELD(GameUIManager, rewardItemList),
    ENGINE_FIELD(GameUIManager, failAni), ENGINE_FIELD(GameUIManager, clearAni),
    ENGINE_FIELD(GameUIManager, repairObj), ENGINE_FIELD(GameUIManager, battleResultButtonObj),
    ENGINE_FIELD(GameUIManager, battleAdvertiseButtonObj),
    ENGINE_FIELD(GameUIManager, battleAdvertiseRewardText),
    ENGINE_FIELD(GameUIManager, battleStartBgImage), ENGINE_FIELD(GameUIManager, battleStartAni),
    ENGINE_FIELD(GameUIManager, battleStartText), ENGINE_FIELD(GameUIManager, battleGaugeObj),
    ENGINE_FIELD(GameUIManager, arenaGaugeObj), ENGINE_FIELD(GameUIManager, exploreResultObj),
    ENGINE_FIELD(GameUIManager, playerGaugeImage), ENGINE_FIELD(GameUIManager, enemyGaugeImage),
    ENGINE_FIELD(GameUIManager, zombieCreateList), ENGINE_FIELD(GameUIManager, stageSelectList),
    ENGINE_FIELD(GameUIManager, stageScrollbar), ENGINE_FIELD(GameUIManager, currentGameSpeedText),
    ENGINE_FIELD(GameUIManager, gameSpeedImage), ENGINE_FIELD(GameUIManager, gameSpeedAni),
    ENGINE_FIELD(GameUIManager, deployAgainButton), ENGINE_FIELD(GameUIManager, resultTownButton),
    ENGINE_FIELD(GameUIManager, stageSelectButton));

}  // namespace vosk
