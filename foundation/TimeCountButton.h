/// A hidden control: `showCount` taps within `checkTime` seconds of the first one switch
/// `showObj` on. The window counts real time, so it works with the game paused. A count cut off
/// by switching the control off starts again from nothing.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace vosk {

class TimeCountButton : public engine::Component {
public:
    int showCount = 5;
    float checkTime = 1.0f;
    engine::Ref<engine::GameObject> showObj;
    /// Taps counted in the running window.
    int currentClick = 0;

    /// Bound to the button.
    void ClickButton();
    void OnDisable() override;

private:
    engine::Routine Watch();
    engine::Coroutine watcher_;
    double firstTap_ = 0;
};

}  // namespace vosk
