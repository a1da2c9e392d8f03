/// What a pointer notice carries: the pointer, where it is and was pressed, and the objects
/// involved. Object pointers are valid during the notice only.
#pragma once
#include "platform/core/Math.h"

namespace engine {

class Camera;
class GameObject;

struct PointerEventData {
    /// -1 for the mouse, 0..9 for touches.
    int pointerId = -1;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 delta;          // movement since the last notice of this pointer
    Vector2 pressPosition;  // where it went down
    /// World point of the hit (world objects) or of the pointer on the element's canvas plane.
    Vector3 worldPosition;
    GameObject* pointerEnter = nullptr;     // object under the pointer
    GameObject* pointerPress = nullptr;     // object that received the down
    GameObject* rawPointerPress = nullptr;  // object hit at the down, handler or not
    GameObject* pointerDrag = nullptr;      // object receiving drags
    Camera* pressEventCamera = nullptr;     // camera of the element pressed (nullptr: overlay)
    Camera* enterEventCamera = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = 0;
    bool used = false;
    void Use() { used = true; }
};

}  // namespace engine
