/*
 * Runs a radial fill in a coroutine, one step per frame; a new SetTime replaces the running one.
 */
#include "ui/TimeIndicator.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace vosk {

void TimeIndicator::SetTime(float seconds) {
    StopCoroutine(fill_);
    fill_ = StartCoroutine(Fill(seconds));
}

// Over 2 seconds with half-second frames it sets 0, 0.25, 0.5 and 0.75. Zero seconds skips the
// loop and its division.
engine::Routine TimeIndicator::Fill(float seconds) {
    float count = 0;
    while (count < seconds && gameObject()->activeInHierarchy()) {
        if (engine::Image* image = timeImage.get()) image->SetFillAmount(count / seconds);
        co_await engine::WaitForEndOfFrame();
        count += engine::Time::deltaTime();
    }
    fill_ = {};
}

ENGINE_COMPONENT_BASE(TimeIndicator, "TimeIndicator", "Indicator",
                      ENGINE_FIELD(TimeIndicator, timeImage));

}  // namespace vosk
