/*
 * Finds the screen box of a mask and tests points against it, climbing from an object through its
 * parents and stopping at the root canvas.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(RectMask2D, "RectMask2D");

Rect RectMask2D::screenRect() const {
    auto* rt = GetComponent<RectTransform>();
    Canvas* c = GetComponentInParent<Canvas>();
    if (!rt || !c) return {};
    Camera* cam = c->drawCamera();
    Vector3 w[4];
    rt->GetWorldCorners(w);
    // The box starts inside out, so the first corner sets all four limits. A rotated mask gives
    // the upright box around its corners.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : w) {
        Vector2 s = cam ? Vector2(cam->WorldToScreenPoint(p)) : Vector2(p);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectMask2D::PassesMasks(const GameObject* go, Vector2 screen) {
    for (const Transform* t = &go->transform(); t; t = t->parent()) {
        auto* m = t->gameObject()->GetComponent<RectMask2D>();
        if (m && m->enabled() && !m->screenRect().Contains(screen)) return false;
        // Tested after the mask check, so a mask on the root canvas object itself still counts.
        if (t->gameObject()->GetComponent<Canvas>() &&
            t->gameObject()->GetComponent<Canvas>()->isRootCanvas())
            break;
    }
    return true;
}

}  // namespace engine
