/// The screen colour filter: the player's choice of tint (stored), the screen filter's material
/// and the two shared materials "Material/ProgressBar" and "Material/GrayScale" it tints, the
/// greyscale texts that follow it, and the colour sprites take under it.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace vosk {

class ScreenFilter {
public:
    /// At start-up: the grey of the first tint, and the stored choice applied.
    void Restore();
    int screenColor() const { return screenColor_; }
    /// Applies the tint: back to 0 when `v` is not a tint index.
    void SetScreenColor(int v);
    /// The next tint, wrapping to the first; the choice is stored.
    void NextScreenColor();
    /// The tint; the grey of the first tint while the tint is white.
    engine::Color CurrentScreenColor() const;

    // Settings.
    std::vector<engine::Color> screenColorTints{engine::Color::white()};
    float defaultGrayscale = 0.5f;
    engine::Color defaultColor = engine::Color::white();
    /// The screen filter's material.
    std::string grayscaleMaterial = "Material/ScreenFilter";

    engine::Color grayColor;

private:
    int screenColor_ = 0;
};

}  // namespace vosk
