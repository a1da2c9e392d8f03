/// The built-in ad network's "advert" overlay (template "advert"): a five-second stand-in
/// video with a countdown and a skip button. It reports finished when the time has run, skipped
/// when the player skips, and nothing else; the network passes the outcome on. Real time, so a
/// paused game still counts down.
#pragma once
#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "services/AdNetworks.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class PopupAdvert : public Popup {
public:
    using Outcome = std::function<void(ShowResult)>;

    void Awake() override;
    /// Starts the countdown; `outcome` is called once, as the overlay starts closing.
    void SetData(Outcome outcome);
    void ClickSkip();
    void Close() override;

    float duration = 5.f;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::Button> skipButton;

private:
    engine::Routine Play();
    void Finish(ShowResult result);
    Outcome outcome_;
    engine::Coroutine play_;
};

}  // namespace vosk
