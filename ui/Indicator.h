/// The base of every screen marker that stands over something in the world: it converts the
/// screen point of its target (a followed object, or a fixed world point, seen through a camera)
/// into logical units from the centre of the screen, adds its offset and places itself there on
/// the display, once at SetTarget and again every frame while it follows an object. Markers are
/// pooled by the heads-up display by template name (GameUIManager::GetIndicator); Close, the
/// one operation a marker kind extends, hides the marker and hands it back to that pool.
/// Main thread only.
///
/// STAND-IN: following, keeping inside the screen and closing only. Turning the marker toward a
/// target it cannot reach, the lifetime and the debug lines (the settings isRotate, lifeTime,
/// isDebug) are left for the screen markers' own issue.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace vosk {

class Indicator : public engine::Component {
public:
    /// Follows `target` seen through `cam`, placed at once; without a target the marker stands
    /// over the last fixed point.
    void SetTarget(engine::GameObject* target, engine::Camera* cam);
    /// Stands over a fixed world point (shown first).
    void SetTarget(engine::Vector3 position, engine::Camera* cam);
    /// `offset` from the x and y of `v`.
    void SetOffset(engine::Vector3 v) { offset = {v.x, v.y}; }
    /// Hides the marker and returns it to the display's pool; nothing for a hidden marker.
    virtual void Close();

    void LateUpdate() override;
    void OnDisable() override { tracking = false; }

    engine::Ref<engine::GameObject> targetObj;
    engine::Vector3 targetPosition;
    engine::Ref<engine::Camera> cam;
    bool tracking = true;
    /// Added to the converted position, in logical units (setting).
    engine::Vector2 offset;
    /// Keep the marker, `size` logical units large, inside the screen less a margin of
    /// `screenSize` at each edge (settings).
    bool alwaysScreen = false;
    engine::Vector2 size;
    engine::Vector2 screenSize;

protected:
    /// Places the marker over the target (or the fixed point) as seen now.
    void PlaceOverTarget();
    /// Places the marker from a screen point in pixels (origin bottom-left).
    void CalculatePosition(engine::Vector2 screenPoint);
};

}  // namespace vosk
