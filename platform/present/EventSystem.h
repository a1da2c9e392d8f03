/// Pointer routing. Each pointer event goes first to the UI: canvases top-most first
/// (overlay above camera canvases; higher sorting order and nearer cameras first), then
/// elements in reverse draw order; only raycast-target graphics hit, masks clip, and a canvas
/// group that blocks raycasts off stops the elements under it. When no UI element is hit, the
/// world objects under the pointer are hit through the main camera by the world hit test (by
/// default colliders when the runtime has physics, else sprite bounds).
///
/// Each notice goes to the nearest object, from the hit upward, with a component handling it.
/// Pointer-up goes to the object that received the down; click follows when the pointer is
/// released over it; a drag that begins on another handler (a scroll view) takes the press
/// away. Enter and exit follow the hovered object.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/input/Input.h"
#include "platform/input/PointerEventData.h"

namespace engine {

class Camera;
class GameObject;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Camera* camera = nullptr;  // nullptr for overlay canvases
    Vector3 worldPosition;
    bool isUI = false;
};

class EventSystem {
public:
    /// World hit test: the top-most object under `worldPoint` seen by `camera`, or nullptr.
    using WorldHitTest = std::function<GameObject*(Camera& camera, Vector2 worldPoint)>;
    /// Installs the world hit test; an empty function restores the default one: Physics2D's
    /// PickObject on the camera's culling mask when the runtime has physics, else the
    /// sprite-bounds test.
    static void SetWorldHitTest(WorldHitTest fn);
    /// The default test: enabled sprite renderers on the camera's layers whose world rectangle
    /// holds the point, highest sorting layer and order first (nearest z on ties).
    static GameObject* SpriteBoundsHitTest(Camera& camera, Vector2 worldPoint);

    /// The event system of the current runtime (installed on first use).
    static EventSystem* current();

    /// Top-most hit at a screen point: UI first, then the world. Empty result when nothing.
    RaycastResult Raycast(Vector2 screen) const;
    /// UI element hits only, top-most first.
    void RaycastUI(Vector2 screen, std::vector<RaycastResult>& out) const;
    /// Whether the pointer is over a UI element (the mouse when id is -1).
    bool IsPointerOverUI(int pointerId = -1) const;

    /// Pixels a pointer moves before a press becomes a drag.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float px) { dragThreshold_ = px; }
    /// Switches all pointer routing off and on (input state still updates).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);

    /// Routes one input event (the presentation system calls it).
    void Process(const InputEvent& e);
    /// Sends exits and drag ends for objects going away.
    void OnObjectDestroyed(GameObject* go);

private:
    struct PointerState {
        bool active = false;
        bool down = false;
        PointerEventData data;
        Ref<GameObject> enter, press, drag, rawPress;
        float lastClickTime = -10;
        Ref<GameObject> lastClicked;
    };
    PointerState& StateOf(int id);
    void UpdateHover(PointerState& s, GameObject* hit);
    void Down(PointerState& s, const RaycastResult& hit);
    void Move(PointerState& s, const RaycastResult& hit);
    void Up(PointerState& s, const RaycastResult& hit);
    void Cancel(PointerState& s);
    PointerState pointers_[Input::kMaxTouches + 1];
    float dragThreshold_ = 10;
    bool enabled_ = true;
};

}  // namespace engine
