/*
 * Shows an arena battle's stages. The countdown leads into the intro, which runs the caller's
 * callback at its end; the callback is moved along from routine to routine. Both routines run on
 * the host component, and starting either again stops its former run. Gauge updates and the result
 * panel are direct calls that need no routine.
 */
#include "ui/hud/ArenaFlow.h"

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/Component.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "ui/hud/BattleFlow.h"
#include "ui/hud/Panels.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;

namespace {
void Fill(const engine::Ref<engine::Image>& image, float amount) {
    if (engine::Image* i = image.get()) i->SetFillAmount(amount);
}
}  // namespace

// Clears what a former battle left, the result panel and the start animation, then resets names
// and gauges. Without a game manager the names are blank.
void ArenaFlow::ArenaBattleCountdown(std::function<void()> callback) {
    ShowOf(arenaStartAni, false);
    Show(arenaResultObj, false);
    if (engine::Image* bg = arenaStartBgImage.get()) {
        bg->SetColor({0, 0, 0, 0});
        bg->gameObject()->SetActive(true);
    }
    Show(battle_.arenaGaugeObj, true);
    GameManager* gm = Game();
    SetText(arenaPlayerNameText, gm ? gm->GetPlayerArenaData().nickName : std::string());
    SetText(arenaEnemyNameText, gm ? gm->GetEnemyArenaData().nickName : std::string());
    Fill(arenaPlayerGaugeImage, 1.f);
    Fill(arenaEnemyGaugeImage, 1.f);
    host_.StopCoroutine(countdown_);
    countdown_ = host_.StartCoroutine(CountdownRoutine(std::move(callback)));
}

engine::Routine ArenaFlow::CountdownRoutine(std::function<void()> callback) {
    // The host may be destroyed during a wait, so this reference is tested after each one, before
    // any member is touched.
    engine::Ref<engine::Component> self(&host_);
    for (const char* count : {"3", "2", "1"}) {
        SetText(arenaCountText, count);
        ShowOf(arenaCountText, true);
        co_await engine::WaitForSeconds(kCountStep);
        if (!self) co_return;
    }
    ShowOf(arenaCountText, false);
    ArenaBattleStart(std::move(callback));
}

void ArenaFlow::ArenaBattleStart(std::function<void()> callback) {
    host_.StopCoroutine(intro_);
    intro_ = host_.StartCoroutine(IntroRoutine(std::move(callback)));
}

engine::Routine ArenaFlow::IntroRoutine(std::function<void()> callback) {
    engine::Ref<engine::Component> self(&host_);
    // Makes the fades below ignore the game speed, as the waits do. It is switched back before the
    // callback, so tweens started there get the usual default.
    engine::Tweens::SetDefaultIgnoreTimeScale(true);
    if (engine::Image* bg = arenaStartBgImage.get()) {
        bg->SetColor({0, 0, 0, 0});
        bg->gameObject()->SetActive(true);
        engine::Tweens::Fade(bg, 0.5f, kIntroFadeIn);
    }
    Replay(arenaStartAni);
    // The waits are 0.5 + 0.875 = 1.375 seconds, then 0.25 for the fade out, so the callback comes
    // after about 1.625 seconds of real time.
    co_await engine::WaitForSecondsRealtime(kIntroFadeIn + kIntroHold);
    if (!self) co_return;
    if (engine::Image* bg = arenaStartBgImage.get()) engine::Tweens::Fade(bg, 0.f, kIntroFadeOut);
    co_await engine::WaitForSecondsRealtime(kIntroFadeOut);
    if (!self) co_return;
    ShowOf(arenaStartBgImage, false);
    ShowOf(arenaStartAni, false);
    panels_.isPauseReady = true;
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
    if (callback) callback();
}

void ArenaFlow::UpdateArenaPlayerHPGauge(float hp) {
    Fill(arenaPlayerGaugeImage, hp);
}

void ArenaFlow::UpdateArenaEnemyHPGauge(float hp) {
    Fill(arenaEnemyGaugeImage, hp);
}

void ArenaFlow::HideResult() {
    Show(arenaResultObj, false);
}

// Puts the game speed back to its default, then swaps the battle's gauges for the result panel.
void ArenaFlow::ArenaShowResult(bool clear, int64_t rank, int arenaPoint) {
    battle_.DefaultGameSpeed();
    Show(arenaResultObj, true);
    // Hides the other outcome's animation first, since an earlier result may have left it showing.
    auto play = [](const engine::Ref<UI2DSpriteAnimation>& shown,
                   const engine::Ref<UI2DSpriteAnimation>& hidden) {
        ShowOf(hidden, false);
        Replay(shown);
    };
    if (clear)
        play(arenaClearAni, arenaFailAni);
    else
        play(arenaFailAni, arenaClearAni);
    Show(battle_.arenaGaugeObj, false);
    // Two lines: the points, then the rank.
    SetText(arenaResultText,
            TextFormat::Format(TextManager::Get("arena_result_point_reward"), arenaPoint) + "\n" +
                TextFormat::Format(TextManager::Get("arena_result_rank"), rank));
}

}  // namespace vosk
