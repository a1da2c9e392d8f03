/// The logical screen: the reference size widened or heightened to the device's aspect, half of
/// it, and the logical units per pixel.
#pragma once
#include "platform/core/Math.h"

namespace vosk {

class LogicalScreen {
public:
    /// From the device screen's pixels.
    void UpdateScreenSize();
    /// The same for a screen of `w` x `h` pixels; a screen without size counts as the reference.
    void UpdateScreenSize(int w, int h);

    /// The reference size (setting).
    engine::Vector2 defaultScreen{640, 1136};
    engine::Vector2 currentScreen, halfScreen, currentScreenRate;
};

}  // namespace vosk
