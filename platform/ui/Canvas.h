/// Root of a UI tree. A root canvas sizes its RectTransform to the logical screen (640 x 1136
/// widened to the screen's aspect) and places itself: overlay canvases map to screen pixels
/// and draw above every camera; camera canvases sit `planeDistance` in front of their camera,
/// scaled so the logical screen fills its view, and draw with that camera's frame (above its
/// sprites). Canvases draw by sorting layer and order; children in sibling order. A nested
/// canvas with `overrideSorting` draws on its own order.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/render/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
ENGINE_ENUM_NAMES(RenderMode, {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                               {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                               {RenderMode::WorldSpace, "WorldSpace"}})

class Canvas : public Component {
public:
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    /// The camera of a camera canvas (falls back to overlay without one).
    Camera* worldCamera() const { return worldCameraRef.get(); }
    void SetWorldCamera(Camera* c) { worldCameraRef = c; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string n) { sortingLayerName_ = std::move(n); }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool o) { overrideSorting_ = o; }
    /// Sprite pixels per UI unit at native size.
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v > 0 ? v : 100; }

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    /// The camera that draws this canvas (nullptr for overlay).
    Camera* drawCamera() const;
    /// Screen pixels per UI unit of the root.
    float scaleFactor() const;

    /// Places and sizes root canvases for the current screen (the layout pass calls it).
    void UpdatePlacement();

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<Canvas*>& all();

    Ref<Camera> worldCameraRef;  // template field "worldCamera": path of the camera's object

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float planeDistance_ = 100;
    int sortingOrder_ = 0;
    std::string sortingLayerName_ = "Default";
    bool overrideSorting_ = false;
    float referencePixelsPerUnit_ = 100;
    int index_ = -1;
};

}  // namespace engine
