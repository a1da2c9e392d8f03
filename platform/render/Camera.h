/// Orthographic cameras. A camera at its object's position shows a box `orthographicSize`
/// world units high (half-height) at the window's aspect, in its normalized viewport. Cameras
/// draw in order of depth; each draws the renderers on its culling mask's layers, then the
/// canvases bound to it.
///
/// Screen points are pixels with the origin at the bottom-left and y up; z is the distance in
/// front of the camera (world z minus camera z).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

namespace engine {

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };
ENGINE_ENUM_NAMES(CameraClearFlags, {{CameraClearFlags::SolidColor, "SolidColor"},
                                     {CameraClearFlags::Depth, "Depth"},
                                     {CameraClearFlags::Nothing, "Nothing"}})

class Camera : public Component {
public:
    ~Camera() override;
    /// The enabled camera tagged "MainCamera" (lowest depth first); without one, the enabled
    /// camera of lowest depth; nullptr when there is no camera.
    static Camera* main();
    /// Enabled cameras on active objects, by depth (ties: order enabled).
    static const std::vector<Camera*>& allCameras();

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s > 1e-4f ? s : 1e-4f; }
    float depth() const { return depth_; }
    void SetDepth(float d);
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    /// Layers drawn (bit per layer).
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t m) { cullingMask_ = m; }
    /// Viewport in normalized screen coordinates.
    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    Rect pixelRect() const;
    float aspect() const;
    /// World rectangle the camera sees.
    Rect worldRect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    float depth_ = 0;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    uint32_t cullingMask_ = 0xffffffffu;
    Rect rect_{0, 0, 1, 1};
    uint64_t enableSerial_ = 0;
    friend struct CameraAccess;
};

}  // namespace engine
