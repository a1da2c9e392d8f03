/*
 * Turns the battle display from one phase to the next around isBattle, which tells ClickBattle
 * whether a press opens the deploy grid or starts the wave. BattleStart empties the run's coin
 * count and rewards, then runs the intro as a coroutine that brings up the gauges and the pause
 * key. ShowResult settles the rewards before listing them, and from its panel the player repairs,
 * deploys again or returns to town. The camera flag in TownButtons holds back presses during a
 * move, and resultSerial_ ties a late advert answer to the panel it was asked on.
 */
#include "ui/hud/BattleFlow.h"

#include <memory>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/ObstacleManager.h"
#include "battle/ReplayManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/Component.h"
#include "platform/core/Resources.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "services/AdvertiseManager.h"
#include "services/FBANManager.h"
#include "town/BuildingManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"
#include "ui/PopupTutorial.h"
#include "ui/RewardItemList.h"
#include "ui/hud/Markers.h"
#include "ui/hud/Panels.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/StageSelect.h"
#include "ui/hud/TownButtons.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;
using RT = Resource::Type;
using Scene = SceneFlow::Scene;

namespace {

// Null when there is no instance, so callers test the result before using it; Battle() below
// follows the same rule.
TownManager* Town() {
    return TownManager::HasInstance() ? TownManager::Instance() : nullptr;
}

BattleManager* Battle() {
    return BattleManager::HasInstance() ? BattleManager::Instance() : nullptr;
}

}  // namespace

// Covers the explore panel as well as the battle one, so no old result stays over the view that
// comes next.
void BattleFlow::HideResultPanels() {
    Show(resultObj, false);
    Show(exploreResultObj, false);
}

// The two directions differ: showing touches the battle gauges alone, while hiding also puts the
// arena gauge away.
void BattleFlow::ShowBattleGauges(bool show) {
    Show(battleGaugeObj, show);
    if (!show) Show(arenaGaugeObj, false);
}

// Reads the rows from the battle progress on each call and keeps no copy, so it has to run after a
// change to them: ShowResult calls it after settling, the advert answer after doubling.
void BattleFlow::ShowRewards() {
    GameManager* gm = Game();
    if (RewardItemList* list = rewardItemList.get(); list && gm)
        list->UpdateList(gm->battle().BattleRewards());
}

void BattleFlow::ClickBattle() {
    if (town_.isCameraFocusing) return;
    if (!isBattle) {
        // Set before the camera is sent off, so a second press during the move stops at the check
        // above instead of falling through to the wave start.
        town_.isCameraFocusing = true;
        markers_.ResetCurrentIndicators();
        if (TownManager* town = Town()) town->SetDeployCamera();
        isBattle = true;
        DeployManager::Instance()->SetBattleDeployFieldItem();
        if (BattleManager* battle = Battle()) battle->InitTownBarricade();
        return;
    }
    // The tutorial starts its wave without asking the deploy manager; otherwise an unavailable
    // battle makes the press do nothing.
    if (!IsTutorial() && !DeployManager::Instance()->isBattleAvailable()) return;
    GameManager* gm = GameManager::Instance();
    // Tested before anything is changed: without wave data the player gets the notice, the grid
    // stays open, isBattle stays true, and the next press tries the wave start again.
    if (!gm->GetZombieWaveData()) {
        PopupManager::Instance()->MessageDialogue(TextManager::Get("need_update"));
        return;
    }
    HideResultPanels();
    town_.isCameraFocusing = true;
    markers_.ResetCurrentIndicators();
    if (TownManager* town = Town()) town->SetBattleCamera();
    // The wave starts before the grid closes, so the placed mechanics stay on the field.
    if (BattleManager* battle = Battle()) battle->GameStart();
    stages_.BattleButtonInitCool();
    ObstacleManager::Instance()->ClearDestroyed();
    DeployManager::Instance()->CompleteDeploy();
}

// Unlike the first step of ClickBattle, this sends no camera itself and does not wait for one; it
// brings up the deploy buttons and the deploy view's UI directly.
void BattleFlow::ClickDeploy() {
    HideResultPanels();
    markers_.ResetCurrentIndicators();
    isBattle = true;
    DeployManager::Instance()->SetBattleDeployFieldItem();
    town_.ShowDeployButtons();
    if (BattleManager* battle = Battle()) battle->InitTownBarricade();
    town_.ShowTownUI(TownManager::Camera::DEPLOY);
}

void BattleFlow::ClickTown() {
    GameManager* gm = GameManager::Instance();
    // A scene counts from the moment it is the target, so a press while the explore or arena scene
    // is still being entered already takes that scene's branch.
    auto in = [gm](Scene s) { return gm->CurrentScene() == s || gm->TargetScene() == s; };
    if (in(Scene::EXPLORE)) {
        Show(town_.joystick, false);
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
    // Comes after the explore and arena branches, so a camera flag that is still set holds back
    // only the return from a wave battle and never the way out of those scenes.
    if (town_.isCameraFocusing) return;
    BattleManager* battle = Battle();
    if (battle) battle->DefaultGameSpeed();
    town_.isCameraFocusing = true;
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
    markers_.ResetCurrentIndicators();
    BuildingManager::Instance()->UpdateBuildings();
    Show(zombieCreateList, false);
    ObstacleManager::Instance()->ClearDestroyed();
    Show(stages_.stageSelectObj, false);
}

void BattleFlow::BattleStart() {
    // ReturnGetCoin takes back whatever this counter holds, so it must start at zero or coins kept
    // from an earlier run would be taken too.
    markers_.battleGetCoinAmount = 0;
    if (GameManager* gm = Game()) gm->battle().BeginBattleRewards();
    // An intro still waiting from an earlier start would go on to hide or show the same widgets in
    // the middle of the new one, so it is stopped first.
    host_.StopCoroutine(introRoutine_);
    introRoutine_ = host_.StartCoroutine(IntroRoutine());
}

// Runs in steps parted by realtime waits. The host can be destroyed during any wait, so each one
// is followed by a test of self before a member is touched, and the widgets are fetched again
// through their refs instead of being held across the wait.
engine::Routine BattleFlow::IntroRoutine() {
    engine::Ref<engine::Component> self(&host_);
    engine::Image* bg = battleStartBgImage.get();
    // Makes the fades ignore the time scale as the realtime waits do; otherwise a changed game
    // speed would pull the two apart. The default is shared by other tweens, so it is set back
    // once the gauges are up.
    engine::Tweens::SetDefaultIgnoreTimeScale(true);
    if (bg) {
        // Starts from fully transparent black, so the fade to 0.5 darkens the field gradually from
        // nothing.
        bg->SetColor({0, 0, 0, 0});
        bg->gameObject()->SetActive(true);
        engine::Tweens::Fade(bg, 0.5f, kIntroFadeIn);
    }
    Replay(battleStartAni);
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
    // In a test battle the picker appears and the recording begins in the same step, so zombies
    // chosen through TestSelectZombie fall within the recording.
    if (gm && gm->IsCheat(Cheat::Type::TEST_BATTLE)) {
        Show(zombieCreateList, true);
        if (ReplayManager::HasInstance()) ReplayManager::Instance()->StartRecording();
        panels_.ShowUI(UIPosition::RIGHT, true);
    } else {
        Show(zombieCreateList, false);
    }
    ShowBattleGauges(true);
    // Set only now, so the pause key is not ready while the intro is still playing.
    panels_.isPauseReady = true;
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    // The tutorial ends the routine here, before the drag hint is looked at, so the hint is
    // neither shown nor marked as seen by a tutorial battle.
    if (IsTutorial()) {
        TutorialManager::Instance()->AllDisableInteration();
        co_return;
    }
    // The drag hint counts as seen once shown; while its popup does not exist it waits.
    if (gm && gm->playerData && !gm->playerData->dragTutorial &&
        engine::Resources::Exists(std::string(PopupManager::POPUP_PATH) + "popupTutorial")) {
        // Marked before the wait, so another intro that gets here in the meantime does not open
        // the hint a second time.
        gm->playerData->dragTutorial = true;
        co_await engine::WaitForSeconds(0.5f);
        if (!self) co_return;
        if (auto* hint =
                dynamic_cast<PopupTutorial*>(PopupManager::Instance()->Open("popupTutorial")))
            hint->SetData(GameManager::Instance()->GetBattleDragTutorialDatas());
    }
}

void BattleFlow::ShowResult(bool clear) {
    // From here on an advert answer that belongs to an earlier panel no longer matches. With the
    // serial at 3 when the video was asked for, this makes it 4 and the late answer is dropped.
    ++resultSerial_;
    currentBattleClear = clear;
    DefaultGameSpeed();
    Show(resultObj, true);
    // Hidden first for every result, since the button may still be showing from an earlier win;
    // only the bonus case further down brings it back.
    Show(battleAdvertiseButtonObj, false);
    town_.showTipReady = !clear;
    GameManager* gm = GameManager::Instance();
    PlayerData* p = gm->playerData.get();
    // The two animations exclude each other, so the other one is hidden before the wanted one
    // restarts.
    auto play = [](const engine::Ref<UI2DSpriteAnimation>& shown,
                   const engine::Ref<UI2DSpriteAnimation>& hidden) {
        ShowOf(hidden, false);
        Replay(shown);
    };
    if (clear)
        play(clearAni, failAni);
    else
        play(failAni, clearAni);
    // After a loss the field can be repaired for another try, or left.
    Show(repairObj, !clear);
    Show(battleResultButtonObj, true);
    // Must come before ShowRewards below, which lists the rows as they stand after settling.
    gm->battle().SettleBattleRewards(clear);
    // The wave just won advanced the progress when it was the newest one.
    if (clear && p && p->clearWaves < p->currentWaves &&
        gm->battle().IsClearBonusStage(p->clearWaves)) {
        // Reached only when the cleared count is behind the current wave and is itself a bonus
        // stage. With 9 cleared and 10 current, stage 9 decides; with 10 and 10, as on a replayed
        // wave, no doubling is offered.
        Show(battleAdvertiseButtonObj, true);
        SetText(battleAdvertiseRewardText, "(" + TextManager::Get("reward") + " x2)");
    }
    if (p) bar_.UpdateRepairTicket(*p);
    stages_.ShowStageSelectList();
    ShowRewards();
    ShowBattleGauges(false);
}

void BattleFlow::ClickBattleResultAdvertise() {
    engine::Ref<engine::Component> self(&host_);
    int serial = resultSerial_;
    // Held by a shared pointer so that copies of the callback see one flag; a plain captured bool
    // would be separate in each copy, and a repeated answer could double the rewards again.
    auto granted = std::make_shared<bool>(false);
    AdvertiseManager::Instance()->ShowRewardVideo([self, this, serial, granted](bool rewarded) {
        // Only the first success of this click, and only for the panel it was asked on.
        if (!rewarded || *granted || !self || resultSerial_ != serial) return;
        *granted = true;
        // The button goes before the doubling is tried, so it is gone even if DoubleBattleRewards
        // refuses; the list is redrawn only when the rows did change.
        Show(battleAdvertiseButtonObj, false);
        if (GameManager::Instance()->battle().DoubleBattleRewards()) ShowRewards();
    });
}

// Checks in order that there is damage, that a kit is owned, and that the player agrees. The kit
// is spent only inside the answer, so saying no costs nothing.
void BattleFlow::ClickRepair() {
    DeployManager* deploy = DeployManager::Instance();
    if (!deploy->IsNeedRepair()) {
        PopupManager::Instance()->MessageDialogue(TextManager::Get("no_need_recovery"));
        return;
    }
    GameManager* gm = GameManager::Instance();
    if (gm->GetResource(RT::REPAIR_KIT) < 1) {
        // The shop opens on its repair category when the notice closes.
        if (auto* notice =
                dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom")))
            notice->SetData(TextFormat::Format(TextManager::Get("not_enough_resource"),
                                               TextManager::Get("repair_kit")),
                            [] { PopupShop::OpenAt("shop", PopupShop::Category::REPAIR); });
        return;
    }
    // The answer comes later, when the host may be gone. The captured this is usable only while
    // self is alive, which is why the callback tests it before touching a member.
    engine::Ref<engine::Component> self(&host_);
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("recovery_desc"), 1), true, [self, this](bool yes) {
            if (!yes || !self) return;
            GameManager* gm = GameManager::Instance();
            // The last kit may have gone elsewhere while the question was open.
            if (!gm->UseResource(RT::REPAIR_KIT, 1)) return;
            // Passes on whether the last result was a win, which ShowResult stored in
            // currentBattleClear.
            FBANManager::Instance()->RepairDeploy(gm->GetCurrentWave(), currentBattleClear);
            HideResultPanels();
            isBattle = false;
            BattleManager* battle = Battle();
            if (battle)
                if (ZombieManager* zombies = battle->zombieManager.get()) zombies->Init();
            ShowBattleGauges(false);
            Show(zombieCreateList, false);
            if (battle) battle->InitTownBarricade();
            town_.ShowTownUI(TownManager::Camera::DEPLOY);
            ObstacleManager::Instance()->Repair();
            DeployManager* deploy = DeployManager::Instance();
            deploy->Repair();
            deploy->SetBattleDeployFieldItem();
            // The kit was spent above, so the resource bar is refreshed to show the new count.
            bar_.UpdateResourceUI(gm->playerData.get());
            isBattle = true;
            town_.ShowDeployButtons();
            if (TownManager* town = Town()) town->SetRepairCamera();
            panels_.Blink();
        });
}

// Markers::ChargeCoin raises the count by one for each coin. After 12 coins, 12 are taken back and
// the count returns to zero, so a second call takes nothing.
void BattleFlow::ReturnGetCoin() {
    // No coins picked up: nothing to take back.
    if (markers_.battleGetCoinAmount > 0)
        GameManager::Instance()->UseCoin(markers_.battleGetCoinAmount);
    markers_.battleGetCoinAmount = 0;
}

void BattleFlow::DefaultGameSpeed() {
    if (BattleManager* battle = Battle()) battle->DefaultGameSpeed();
}

// The value goes straight to the image's fill, so it is a share and not a number of hit points:
// 0.25 fills a quarter of the gauge.
void BattleFlow::UpdatePlayerHPGauge(float hp) {
    if (engine::Image* gauge = playerGaugeImage.get()) gauge->SetFillAmount(hp);
}

void BattleFlow::UpdateEnemyHPGauge(float hp) {
    if (engine::Image* gauge = enemyGaugeImage.get()) gauge->SetFillAmount(hp);
}

void BattleFlow::TestSelectZombie(const Character::Data& data) {
    if (BattleManager* battle = Battle())
        if (ZombieManager* zombies = battle->zombieManager.get()) zombies->SpawnZombie(data);
    if (ReplayManager::HasInstance()) ReplayManager::Instance()->AddZombie(data.id);
}

// Zero also when there is no game manager, so callers need no test of their own.
int BattleFlow::GetBattleRewardItemCount() const {
    GameManager* gm = Game();
    return gm ? static_cast<int>(gm->battle().BattleRewards().size()) : 0;
}

// Only adds the row to the battle progress; whether it is paid out is decided when ShowResult
// settles the run.
void BattleFlow::GetRewardItems(RewardItem::Type type, int id, int level, int amount) {
    if (GameManager* gm = Game())
        gm->battle().CollectBattleReward({type, id, level, amount, false});
}

}  // namespace vosk
