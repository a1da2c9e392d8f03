/*
 * Keeps the list of enabled canvases and works out, for each tree, the root, the camera that draws
 * it and its scale. Mode and camera are read from the root, so nested canvases follow it.
 * UpdatePlacement must run again when the screen or camera changes, because it stores computed
 * values in the transform.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(Canvas, "Canvas", ENGINE_PROPERTY(Canvas, "renderMode", renderMode, SetRenderMode),
                 ::engine::MakeField("worldCamera", &Canvas::worldCameraRef),
                 ENGINE_PROPERTY(Canvas, "planeDistance", planeDistance, SetPlaneDistance),
                 ENGINE_PROPERTY(Canvas, "sortingOrder", sortingOrder, SetSortingOrder),
                 ENGINE_PROPERTY(Canvas, "sortingLayerName", sortingLayerName, SetSortingLayerName),
                 ENGINE_PROPERTY(Canvas, "overrideSorting", overrideSorting, SetOverrideSorting),
                 ENGINE_PROPERTY(Canvas, "referencePixelsPerUnit", referencePixelsPerUnit,
                                 SetReferencePixelsPerUnit));

namespace {
std::vector<Canvas*>& List() {
    static std::vector<Canvas*> l;
    return l;
}
}  // namespace

// Covers a canvas destroyed without OnDisable, which would leave a dangling pointer in the list;
// erasing twice does no harm.
Canvas::~Canvas() {
    std::erase(List(), this);
}

const std::vector<Canvas*>& Canvas::all() {
    return List();
}

void Canvas::OnEnable() {
    Runtime::EnsureSystem(SystemSlot::Presentation);
    if (std::find(List().begin(), List().end(), this) == List().end()) List().push_back(this);
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    UpdatePlacement();
}

void Canvas::OnDisable() {
    std::erase(List(), this);
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !kinds::FindInParent<Canvas>(p->gameObject());
}

// Walks to the top without stopping, so the outermost canvas wins, or this one if none is above.
Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    for (Transform* p = transform().parent(); p; p = p->parent())
        if (auto* pc = kinds::Find<Canvas>(p->gameObject())) c = pc;
    return const_cast<Canvas*>(c);
}

Camera* Canvas::drawCamera() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
    Camera* cam = root->worldCameraRef.get();
    if (cam && cam->isActiveAndEnabled()) return cam;
    // A world canvas without its own camera is seen by the main camera.
    return root->renderMode_ == RenderMode::WorldSpace ? Camera::main() : nullptr;
}

// An orthographic camera shows 2 * orthographicSize world units over its pixel height. With a root
// scale of 0.01, 1600 pixels and size 5, a UI unit is 0.01 * 1600 / 10 = 1.6 pixels. Without a
// camera, world units are taken as pixels.
float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    Camera* cam = root->drawCamera();
    float worldPerUnit = root->transform().lossyScale().y;
    if (!cam) return worldPerUnit;
    Rect pr = cam->pixelRect();
    return worldPerUnit * pr.height / (2 * cam->orthographicSize());
}

// Nested and world canvases keep their own placement. The scale maps the logical height to the
// camera's view or to the screen: 1600 pixels over 1136 units is about 1.41. A camera canvas whose
// camera is missing or inactive is placed like an overlay.
void Canvas::UpdatePlacement() {
    if (!isRootCanvas() || renderMode_ == RenderMode::WorldSpace) return;
    auto* rt = kinds::Find<RectTransform>(gameObject());
    if (!rt) return;
    Vector2 logical = Screen::logicalSize();
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(logical);
    Camera* cam = worldCameraRef.get();
    if (renderMode_ == RenderMode::ScreenSpaceCamera && cam && cam->isActiveAndEnabled()) {
        Rect wr = cam->worldRect();
        Vector3 cp = cam->transform().position();
        float s = wr.height / logical.y;
        transform().SetPosition({wr.center().x, wr.center().y, cp.z + planeDistance_});
        transform().SetRotation(0);
        transform().SetLocalScale({s, s, s});
    } else {
        float s = static_cast<float>(Screen::height()) / logical.y;
        transform().SetPosition({Screen::width() * 0.5f, Screen::height() * 0.5f, 0});
        transform().SetRotation(0);
        transform().SetLocalScale({s, s, s});
    }
}

}  // namespace engine
