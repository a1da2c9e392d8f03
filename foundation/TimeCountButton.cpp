/*
 * The first tap notes the time and starts a coroutine; later taps just raise the count, which the
 * coroutine checks at the end of each frame. A nonzero currentClick means that a window is open,
 * so each way out sets it back to 0.
 */
#include "foundation/TimeCountButton.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace vosk {

void TimeCountButton::ClickButton() {
    if (currentClick != 0) {
        ++currentClick;
        return;
    }
    currentClick = 1;
    firstTap_ = engine::Time::State().realtimeSinceStartup;
    watcher_ = StartCoroutine(Watch());
}

engine::Routine TimeCountButton::Watch() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        // Tested before the time, so a count reached in the frame where the window closes still
        // switches the object on.
        if (currentClick >= showCount) {
            if (showObj) showObj->SetActive(true);
            currentClick = 0;
            break;
        }
        if (engine::Time::State().realtimeSinceStartup - firstTap_ >= checkTime) {
            currentClick = 0;
            break;
        }
    }
    watcher_ = {};
}

void TimeCountButton::OnDisable() {
    // The watcher stops with the object; taps it leaves behind would never be counted out.
    if (watcher_) StopCoroutine(watcher_);
    watcher_ = {};
    currentClick = 0;
}

ENGINE_COMPONENT(TimeCountButton, "TimeCountButton", ENGINE_FIELD(TimeCountButton, showCount),
                 ENGINE_FIELD(TimeCountButton, checkTime), ENGINE_FIELD(TimeCountButton, showObj));

}  // namespace vosk
