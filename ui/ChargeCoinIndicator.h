/// The flying coin (template "coin_charge"): a coin flies from a world object into the coin
/// counter over a random duration, its x and y moving with separate eases so its path bends; on
/// arrival of the x move its action runs and it closes. Main thread only.
#pragma once
#include <functional>

#include "platform/motion/Ease.h"
#include "ui/Indicator.h"

namespace vosk {

class ChargeCoinIndicator : public Indicator {
public:
    /// Without a start or an end the coin cannot fly: the action runs at once and the marker
    /// closes.
    void SetData(engine::Transform* from, engine::Transform* target, engine::Camera* fromCamera,
                 engine::Camera* targetCamera, std::function<void()> action);

    // --- Settings -------------------------------------------------------------------------------
    /// Bounds of the flight's duration in seconds (both may be drawn).
    float durationMin = 0.5f, durationMax = 1.f;
    engine::Ease easeX = engine::Ease::Unset;
    engine::Ease easeY = engine::Ease::Unset;
};

}  // namespace vosk
