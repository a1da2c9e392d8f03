/// The screen: its size in pixels, the game's logical screen (640 x 1136 widened or heightened
/// to the screen's aspect), conversions, the on-screen rectangle of an object and capture.
/// Screen points: pixels, origin bottom-left, y up. Logical points: the same orientation in
/// logical units (screen point x the logical units per pixel). The size and the conversions are
/// defined here in render; RectOf and Capture are defined by the presentation module
/// (present/ScreenQueries.cpp), as they need canvases and the presentation's drawing.
#pragma once
#include <optional>

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace engine {

class GameObject;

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

    /// The object's rectangle on screen in pixels: a UI element's rect through its canvas, a
    /// sprite's bounds through the camera that draws it. Empty when it has neither, or it is
    /// not shown by any camera.
    static std::optional<Rect> RectOf(const GameObject* go);

    /// The current frame as pixels (rows from the top), drawn now through the installed
    /// backend; an empty picture when there is none.
    static Texture2D Capture();
};

}  // namespace engine
