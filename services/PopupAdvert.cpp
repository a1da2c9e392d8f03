/*
 * Runs a timed overlay that reports one outcome to a callback, and lets an ad network show it for
 * a placement. Show opens the overlay, tells the listener of the start and gives SetData the
 * callback, which starts the Play coroutine. The end of the countdown, the skip button and Close
 * all meet in Finish.
 */
#include "services/PopupAdvert.h"

#include <cmath>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PopupManager.h"

namespace vosk {

void PopupAdvert::Awake() {
    if (engine::Button* b = skipButton.get()) b->onClick.AddListener([this] { ClickSkip(); });
}

void PopupAdvert::SetData(Outcome outcome) {
    outcome_ = std::move(outcome);
    StopCoroutine(play_);
    play_ = StartCoroutine(Play());
}

engine::Routine PopupAdvert::Play() {
    const double start = engine::Time::State().realtimeSinceStartup;
    for (;;) {
        const double elapsed = engine::Time::State().realtimeSinceStartup - start;
        // The loop goes on only below duration, so the text never reaches 0: with 5 seconds,
        // elapsed 4.2 shows 1 and fills 0.84. A duration of 0 finishes at the first check.
        if (elapsed >= duration) break;
        if (engine::Text* t = countText.get())
            t->SetText(std::to_string(static_cast<int>(std::ceil(duration - elapsed))));
        if (engine::Image* img = progressImage.get())
            img->SetFillAmount(static_cast<float>(elapsed / duration));
        co_await engine::WaitForEndOfFrame();
    }
    Finish(ShowResult::Finished);
}

void PopupAdvert::ClickSkip() {
    if (isClosing()) return;
    Finish(ShowResult::Skipped);
}

// outcome_ is emptied before anything else runs, so a second Finish has nothing to call.
// Popup::Close is named in full because the override would come back here.
void PopupAdvert::Finish(ShowResult result) {
    Outcome outcome = std::move(outcome_);
    outcome_ = nullptr;
    Popup::Close();
    StopCoroutine(play_);
    if (outcome) outcome(result);
}

void PopupAdvert::Close() {
    // The back key counts as a skip.
    if (isClosing()) return;
    Finish(ShowResult::Skipped);
}

void LocalPlacementNetwork::Show(const std::string& placement) {
    PopupAdvert* overlay = nullptr;
    if (PopupManager::HasInstance())
        overlay = dynamic_cast<PopupAdvert*>(PopupManager::Instance()->Open("advert"));
    if (!overlay) {
        if (*listener_) (*listener_)->OnAdsDidFinish(placement, ShowResult::Failed);
        return;
    }
    if (*listener_) (*listener_)->OnAdsDidStart(placement);
    // The callback looks into the listener cell again when the ad ends, so a listener cleared
    // meanwhile is not called.
    overlay->SetData([cell = listener_, placement](ShowResult r) {
        if (*cell) (*cell)->OnAdsDidFinish(placement, r);
    });
}

void LocalRewardedNetwork::Load(const std::string&) {
    if (events_.failedToLoad) events_.failedToLoad("no fill");
}

ENGINE_COMPONENT_BASE(PopupAdvert, "PopupAdvert", "Popup", ENGINE_FIELD(PopupAdvert, duration),
                      ENGINE_FIELD(PopupAdvert, countText),
                      ENGINE_FIELD(PopupAdvert, progressImage),
                      ENGINE_FIELD(PopupAdvert, skipButton));

}  // namespace vosk
