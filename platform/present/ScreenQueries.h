/// Screen queries that need the layers above render: the on-screen rectangle of an object
/// (through its canvas or the camera that draws it) and a capture of the presented frame.
/// Screen points as in render/Screen.h: pixels, origin bottom-left, y up.
#pragma once
#include <optional>

#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace engine {

class GameObject;

class ScreenQueries {
public:
    /// The object's rectangle on screen in pixels: a UI element's rect through its canvas, a
    /// sprite's bounds through the camera that draws it. Empty when it has neither, or it is
    /// not shown by any camera.
    static std::optional<Rect> RectOf(const GameObject* go);
    /// The same rectangle whether or not the object is switched on: where its layout puts it
    /// (a control hidden while something covers it asks where it would stand).
    static std::optional<Rect> LaidOutRectOf(const GameObject* go);

    /// The current frame as pixels (rows from the top), drawn now through the installed
    /// backend; an empty picture when there is none.
    static Texture2D Capture();
};

}  // namespace engine
