/*
 * Keeps one shared, sorted list of enabled cameras and converts points between world, viewport and
 * screen space. Enabling, disabling, destroying or changing the depth of a camera updates the list
 * at once, so its readers need not sort. The conversions go through the normalized viewport, using
 * the camera's position, half-height and pixel rectangle; the object's rotation and scale play no
 * part.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Screen.h"

namespace engine {

ENGINE_COMPONENT(Camera, "Camera",
                 ENGINE_PROPERTY(Camera, "orthographicSize", orthographicSize, SetOrthographicSize),
                 ENGINE_PROPERTY(Camera, "depth", depth, SetDepth),
                 ENGINE_PROPERTY(Camera, "backgroundColor", backgroundColor, SetBackgroundColor),
                 ENGINE_PROPERTY(Camera, "clearFlags", clearFlags, SetClearFlags),
                 ENGINE_PROPERTY(Camera, "cullingMask", cullingMask, SetCullingMask),
                 ENGINE_PROPERTY(Camera, "rect", rect, SetRect));

struct CameraAccess {
    // A function-local static is built on first use, so the list exists however early a camera
    // asks for it.
    static std::vector<Camera*>& List() {
        static std::vector<Camera*> l;
        return l;
    }
    static uint64_t& Serial() {
        static uint64_t s = 0;
        return s;
    }
    static void Sort() {
        std::stable_sort(List().begin(), List().end(), [](Camera* a, Camera* b) {
            if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
            return a->enableSerial_ < b->enableSerial_;
        });
    }
};

Camera::~Camera() {
    // Does nothing if OnDisable has already removed the camera; otherwise it keeps a dangling
    // pointer out of the list.
    std::erase(CameraAccess::List(), this);
}

// This is the live list, not a copy: enabling, disabling or changing depth while looping over it
// can invalidate the loop.
const std::vector<Camera*>& Camera::allCameras() {
    return CameraAccess::List();
}

Camera* Camera::main() {
    const auto& l = CameraAccess::List();
    // The list is in depth order, so the first tagged camera is the lowest one.
    for (Camera* c : l)
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return l.empty() ? nullptr : l.front();
}

void Camera::SetDepth(float d) {
    depth_ = d;
    // A disabled camera is not in the list; its new depth counts when OnEnable inserts it.
    CameraAccess::Sort();
}

void Camera::OnEnable() {
    Runtime::EnsureSystem(SystemSlot::Presentation);
    auto& l = CameraAccess::List();
    if (std::find(l.begin(), l.end(), this) == l.end()) {
        // A fresh serial on each enabling puts the camera behind others of equal depth: of serials
        // 1 and 2, re-enabling the first makes it 3 and it now comes second.
        enableSerial_ = ++CameraAccess::Serial();
        l.push_back(this);
        CameraAccess::Sort();
    }
}

void Camera::OnDisable() {
    std::erase(CameraAccess::List(), this);
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // Edges are clamped rather than the size, so a part off screen is cut away: x = -0.25 with
    // width 1 on 640 pixels gives 0 to 480. The max below turns a negative size into an empty
    // rectangle.
    float x0 = std::clamp(rect_.x, 0.f, 1.f), y0 = std::clamp(rect_.y, 0.f, 1.f);
    float x1 = std::clamp(rect_.x + rect_.width, 0.f, 1.f),
          y1 = std::clamp(rect_.y + rect_.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.f;
}

Rect Camera::worldRect() const {
    Vector3 p = transform().position();
    float hh = orthographicSize_, hw = orthographicSize_ * aspect();
    return {p.x - hw, p.y - hh, 2 * hw, 2 * hh};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 p = transform().position();
    float hh = orthographicSize_, hw = orthographicSize_ * aspect();
    // With half-height 5 and the camera at y = 2, world y = 7 gives 5 / 10 + 0.5 = 1, the top
    // edge.
    return {(world.x - p.x) / (2 * hw) + 0.5f, (world.y - p.y) / (2 * hh) + 0.5f, world.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 p = transform().position();
    float hh = orthographicSize_, hw = orthographicSize_ * aspect();
    return {p.x + (v.x - 0.5f) * 2 * hw, p.y + (v.y - 0.5f) * 2 * hh, p.z + v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    // An empty viewport has no size to divide by, so the point falls on the camera's centre.
    Vector3 v{r.width > 0 ? (screen.x - r.x) / r.width : 0.5f,
              r.height > 0 ? (screen.y - r.y) / r.height : 0.5f, screen.z};
    return ViewportToWorldPoint(v);
}

}  // namespace engine
