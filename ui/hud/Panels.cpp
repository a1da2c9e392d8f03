/*
 * Slides the edge panels and plays the full-screen overlays with tweens, and starts the change
 * from title to town. Every slide goes through the one-panel ShowUI, which also refreshes the
 * state tied to the top and left panels. Fade and Blink set the colour, switch the image on and
 * leave the rest to a completion that runs later, so completions test an engine::Ref before they
 * touch an object. A tap reaches GoTitleToTown from here only when NOCONNECT is set.
 */
#include "ui/hud/Panels.h"

#include "platform/motion/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/GPManager.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;
using Scene = SceneFlow::Scene;

engine::RectTransform* Panels::Panel(UIPosition position) const {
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

void Panels::ShowUI(UIPosition position, bool show) {
    if (position == UIPosition::NONE) return;
    GameManager* gm = Game();
    if (position == UIPosition::TOP) {
        // While a scene loads the current scene is none: the option key waits for the arrival,
        // so a back key cannot pause the fade-in.
        isPauseReady =
            !gm || (gm->TargetScene() != Scene::EXPLORE && gm->CurrentScene() != Scene::NONE);
    } else if (position == UIPosition::LEFT && gm) {
        // Runs for a slide in either direction and before the panel is looked up, so the mark is
        // refreshed even when uiLeft is unset.
        bar_.DailyCheckNew(!gm->IsRewardDailyCheck() || !gm->IsRewardTotalDailyCheck());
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
                // Only LEFT gets here: NONE returned at the top and Panel gave null for any other
                // value. Each offset points off the screen: LEFT ends at (-400, 0), BOTTOM at (0,
                // -400).
                to = {-uiMoveScale, 0};
                break;
        }
    }
    engine::Tweens::AnchorPos(panel, to, uiTweenDuration);
}

void Panels::ShowUI() {
    bar_.ShowQuestButton();
    if (GameManager* gm = Game())
        bar_.DailyCheckNew(!gm->IsRewardDailyCheck() || !gm->IsRewardTotalDailyCheck());
    // The top panel's slide decides the option key, as for every other caller.
    for (UIPosition p : {UIPosition::TOP, UIPosition::BOTTOM, UIPosition::RIGHT, UIPosition::LEFT})
        ShowUI(p, true);
}

void Panels::HideUI() {
    isPauseReady = false;
    for (UIPosition p : {UIPosition::TOP, UIPosition::BOTTOM, UIPosition::RIGHT, UIPosition::LEFT})
        ShowUI(p, false);
}

void Panels::Fade(bool out, std::function<void()> completeAction) {
    engine::Image* fade = fadeImage.get();
    if (!fade) {
        // Nothing to fade: the scene change still has to go on.
        if (completeAction) completeAction();
        return;
    }
    // The start alpha is set before the image is switched on, so it is not drawn with the alpha an
    // earlier fade left.
    fade->SetColor({0, 0, 0, out ? 0.f : 1.f});
    fade->gameObject()->SetActive(true);
    engine::Ref<engine::Component> self(&host_);
    engine::Tweens::Fade(fade, out ? 1.f : 0.f, fadeDuration)
        .OnComplete([self, this, out, action = std::move(completeAction)] {
            // The action runs even when the host is gone, since a waiting scene change must go on.
            // It may itself destroy the display, so `self` is tested after it and before a member
            // is read.
            if (action) action();
            if (!self) return;
            if (!out) {
                if (fadeImage) fadeImage->gameObject()->SetActive(false);
                return;
            }
            GameManager* gm = Game();
            if (engine::Image* shade = shadeImage.get();
                shade && !(gm && gm->CurrentScene() == Scene::TITLE))
                shade->gameObject()->SetActive(true);
        });
}

void Panels::Blink() {
    engine::Image* flash = blinkImage.get();
    if (!flash) return;
    flash->SetColor(engine::Color::white());
    flash->gameObject()->SetActive(true);
    // Captured instead of `this`, so the completion does not depend on the display.
    engine::Ref<engine::Image> image(flash);
    engine::Tweens::Fade(flash, 0.f, 0.5f).OnComplete([image] {
        if (image) image->gameObject()->SetActive(false);
    });
}

void Panels::ShowLoading(bool show) {
    Show(loadingObj, show);
}

void Panels::ShowTitle() {
    Show(titleObj, true);
}

void Panels::CloseTitle() {
    Show(titleObj, false);
}

void Panels::ClickTitle() {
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

void Panels::GoTitleToTown() {
    if (engine::CanvasGroup* group = titleGroup.get()) {
        engine::Ref<engine::Image> image = titleImage;
        engine::Tweens::Fade(group, 0.f, 1.f).OnComplete([image] {
            if (image) image->gameObject()->SetActive(false);
        });
    } else {
        ShowOf(titleImage, false);
    }
    // The change does not wait for the one-second fade, which is why the completion above holds
    // its own reference to the title image.
    GameManager::Instance()->GoScene(Scene::TOWN);
}

}  // namespace vosk
