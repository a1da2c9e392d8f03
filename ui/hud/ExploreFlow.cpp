/*
 * Takes the display through an explore run: GoExplore leaves the town, ExploreStart empties the
 * coin count and reward rows and plays the intro, and ShowExploreResult closes the run. In
 * between, the setters put the run's values straight into the widgets. The result panel object
 * belongs to BattleFlow and the coin count to Markers, so both are shared with the wave battle.
 * Two coroutines on the host handle what takes time, the intro and the end of the warning.
 */
#include "ui/hud/ExploreFlow.h"

#include "battle/SkillButton.h"
#include "foundation/SoundManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "modes/ExploreManager.h"
#include "platform/core/Component.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "ui/RewardItemList.h"
#include "ui/SalePackageList.h"
#include "ui/hud/BattleFlow.h"
#include "ui/hud/Markers.h"
#include "ui/hud/Panels.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/SalePackages.h"
#include "ui/hud/TownButtons.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;
using Scene = SceneFlow::Scene;

namespace {

// Lights the first stars and puts out the rest: with 3 stars and lit at 2, indexes 0 and 1 show
// and 2 is hidden. Zero puts all of them out.
void Light(const std::vector<engine::Ref<engine::GameObject>>& stars, int lit) {
    for (size_t i = 0; i < stars.size(); ++i) Show(stars[i], static_cast<int>(i) < lit);
}

}  // namespace

void ExploreFlow::GoExplore() {
    panels_.ShowUI(UIPosition::LEFT, false);
    panels_.ShowUI(UIPosition::BOTTOM, false);
    GameManager* gm = Game();
    if (gm) bar_.UpdateState(gm->playerData.get(), false);
    if (gm) gm->GoScene(Scene::EXPLORE);
    if (SkillButton* hp = bar_.skillButtonExploreHP.get()) hp->InitCool();
    ShowOf(packages_.salePackageList, false);
}

void ExploreFlow::ExploreStart() {
    markers_.battleGetCoinAmount = 0;
    // The explore run collects into the same reward rows as a wave battle, so rows left from a
    // battle would otherwise turn up in the explore result.
    if (GameManager* gm = Game()) gm->battle().BeginBattleRewards();
    bar_.ShowResourceFrame(false);
    Show(town_.battleButton, false);
    Show(town_.battleButtonObj, false);
    Show(town_.shopButton, false);
    Show(town_.townButton, false);
    Show(town_.exploreButton, false);
    Show(town_.arenaButton, false);
    if (GameManager* gm = Game(); gm && gm->scavenger) Show(town_.scavengerButton, false);
    Show(town_.exploreButtonObj, true);
    Show(battle_.exploreResultObj, false);
    if (!IsTutorial()) panels_.ShowUI(UIPosition::BOTTOM, true);
    // Keeps a restarted run from having two intros working on the same widgets.
    host_.StopCoroutine(introRoutine_);
    introRoutine_ = host_.StartCoroutine(IntroRoutine());
}

engine::Routine ExploreFlow::IntroRoutine() {
    engine::Ref<engine::Component> self(&host_);
    // Keeps the fades in step with the realtime waits whatever the game speed; it is set back at
    // the end because other tweens share this default.
    engine::Tweens::SetDefaultIgnoreTimeScale(true);
    if (engine::Image* bg = exploreStartBgImage.get()) {
        bg->SetColor({0, 0, 0, 0});
        bg->gameObject()->SetActive(true);
        engine::Tweens::Fade(bg, 0.5f, kIntroFadeIn);
    }
    Replay(exploreStartAni);
    co_await engine::WaitForSecondsRealtime(kIntroFadeIn);
    if (!self) co_return;
    if (engine::Text* t = exploreStartText.get()) {
        GameManager* gm = Game();
        t->SetText(TextFormat::Format(TextManager::Get("current_explore_state"),
                                      gm ? gm->GetCurrentExploreName() : std::string()));
        t->gameObject()->SetActive(true);
    }
    co_await engine::WaitForSecondsRealtime(kIntroText);
    if (!self) co_return;
    ShowOf(exploreStartText, false);
    if (engine::Image* bg = exploreStartBgImage.get()) engine::Tweens::Fade(bg, 0.f, kIntroFadeOut);
    co_await engine::WaitForSecondsRealtime(kIntroFadeOut);
    if (!self) co_return;
    ShowOf(exploreStartBgImage, false);
    ShowOf(exploreStartAni, false);
    // The check point display and the pause key wait for the end of the intro, so neither is
    // available while the screen is still dimmed.
    Show(town_.exploreCheckPointObj, true);
    panels_.isPauseReady = true;
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    introRoutine_ = {};
}

// The total comes first in the arguments but last in the text: a total of 5 with 2 reached gives
// "2/5".
void ExploreFlow::SetExploreCheckPointState(int total, int current) {
    SetText(exploreCheckPointText, std::to_string(current) + "/" + std::to_string(total));
}

// The result panel's stars are kept up to date during the run, so a clear finds the last star
// count already lit there.
void ExploreFlow::SetExploreRemainTime(int remain, int star) {
    SetText(exploreRemainTime, TimeText::GetTimeString(remain));
    Light(exploreStarObjs, star);
    Light(exploreResultStarObjs, star);
}

void ExploreFlow::ShowWarning(bool showHurry) {
    GameManager* gm = Game();
    if (!gm || gm->CurrentScene() != Scene::EXPLORE) return;
    if (SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(host_.gameObject(), "explore_warning", 1, true);
    // Restarted before the watcher is, since the watcher takes an animation that is not playing as
    // the end of the warning.
    Replay(warningAni1);
    // The earlier watcher would end alongside the new one and stop the sound a second time, so a
    // repeated warning leaves just one running.
    host_.StopCoroutine(warningWatch_);
    warningWatch_ = host_.StartCoroutine(WarningWatch());
    if (showHurry)
        Replay(warningAni2);
    else
        ShowOf(warningAni2, false);
}

// Looks once at the end of each frame whether the warning still plays. The sound loops and would
// not end by itself, so this routine is what stops it.
engine::Routine ExploreFlow::WarningWatch() {
    engine::Ref<engine::Component> self(&host_);
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!self) co_return;
        UI2DSpriteAnimation* ani = warningAni1.get();
        // Also ends when the animation is hidden through one of its parents, so the sound does not
        // go on under a warning nobody can see.
        if (ani && ani->isPlaying() && ani->gameObject()->activeInHierarchy()) continue;
        ShowOf(warningAni1, false);
        if (SoundManager::HasInstance()) SoundManager::Instance()->StopEffect(host_.gameObject());
        warningWatch_ = {};
        co_return;
    }
}

void ExploreFlow::UpdateExploreSkill(int current, int total) {
    // A gauge without a size counts as full once anything is gathered.
    const int n = static_cast<int>(exploreSkillGaugeObj.size());
    // With 5 pieces and 7 of 30 gathered, 35 is compared with 0, 30 and 60, so two pieces light
    // up. Nothing gathered lights none, as 0 is not above 0. The products are taken in 64 bits so
    // large counts cannot overflow.
    for (int i = 0; i < n; ++i) {
        // current / total > i / n, in whole numbers.
        bool lit = total > 0 ? int64_t{current} * n > int64_t{i} * total : current > 0;
        Show(exploreSkillGaugeObj[i], lit);
    }
    const bool full = total > 0 ? current >= total : current > 0;
    // This object's visibility doubles as the ready state: ClickExploreSkill reads it and ignores
    // the tap while it is hidden.
    Show(exploreSkillActiveObj, full);
    if (engine::GameObject* go = bar_.exploreSkillButton.get())
        if (SkillButton* button = go->GetComponent<SkillButton>()) button->Active(full);
}

void ExploreFlow::ClickExploreSkill() {
    if (!Shown(exploreSkillActiveObj)) return;
    if (ExploreManager::HasInstance()) ExploreManager::Instance()->Skill();
}

void ExploreFlow::ShowExploreResult(bool clear) {
    town_.showTipReady = !clear;
    Show(battle_.exploreResultObj, true);
    GameManager* gm = Game();
    if (clear) {
        ShowOf(exploreFailAni, false);
        Replay(exploreClearAni);
    } else {
        Replay(exploreFailAni);
        ShowOf(exploreClearAni, false);
        Light(exploreResultStarObjs, 0);
        // Empties the loot rows after a failure. It has to happen before the coins are added
        // below, or their row would be wiped as well.
        if (gm) gm->battle().BeginBattleRewards();
    }
    Show(town_.exploreCheckPointObj, false);
    Show(town_.joystick, false);
    // Without a game manager the panel and its animation still appear, but there are no rows to
    // fill.
    if (!gm) return;
    // The coins picked up on the run; a run that picked none shows no "0" coin tile.
    if (markers_.battleGetCoinAmount > 0) {
        // Markers::GrantCoin credits the coins one by one; this row gathers their total into a
        // single tile for the list.
        RewardItem::Data coins;
        coins.type = RewardItem::Type::COIN;
        coins.amount = markers_.battleGetCoinAmount;
        gm->battle().CollectBattleReward(coins);
    }
    if (RewardItemList* list = exploreRewardItemList.get())
        list->UpdateList(gm->battle().BattleRewards());
}

}  // namespace vosk
