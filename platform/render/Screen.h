/// The screen: its size in pixels, the game's logical screen (640 x 1136 widened or heightened
/// to the screen's aspect) and the conversions. Screen points: pixels, origin bottom-left, y up.
/// Logical points: the same orientation in logical units (screen point x the logical units per
/// pixel). An object's rectangle on screen and a capture need canvases and the presentation:
/// they are ScreenQueries (present/ScreenQueries.h).
#pragma once
#include "platform/core/Math.h"

namespace engine {

class Screen {
public:
    static constexpr Vector2 referenceSize() { return {640, 1136}; }
    static int width();
    static int height();
    /// Set by the window (and by tests); sizes below 1 are raised to 1.
    static void SetSize(int width, int height);

    /// The logical screen: the reference keeps its shorter side and stretches the other one to
    /// the screen's aspect.
    static Vector2 logicalSize();
    /// Logical units per pixel on each axis.
    static Vector2 logicalPerPixel();
    static Vector2 ScreenToLogical(Vector2 screen);
    static Vector2 LogicalToScreen(Vector2 logical);
};

}  // namespace engine
