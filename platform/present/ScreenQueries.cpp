/*
 * Finds where an object stands on screen and draws the current frame into a texture on request.
 * Rectangles come from four corners taken to screen pixels, so a rotated object gets its enclosing
 * box; a capture lays out and builds its own draw list.
 */
#include "platform/present/ScreenQueries.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/present/Presentation.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

std::optional<Rect> ScreenQueries::RectOf(const GameObject* go) {
    if (!IsAlive(go) || !go->activeInHierarchy()) return std::nullopt;
    return LaidOutRectOf(go);
}

std::optional<Rect> ScreenQueries::LaidOutRectOf(const GameObject* go) {
    if (!IsAlive(go)) return std::nullopt;
    Vector2 pts[4];
    if (auto* rt = go->GetComponent<RectTransform>()) {
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        if (!canvas) return std::nullopt;
        // Overlay corners are already screen pixels, so only a canvas with a camera needs them
        // converted.
        Camera* cam = canvas->rootCanvas()->drawCamera();
        Vector3 c[4];
        rt->GetWorldCorners(c);
        for (int i = 0; i < 4; ++i)
            pts[i] = cam ? Vector2(cam->WorldToScreenPoint(c[i])) : Vector2(c[i]);
    } else if (auto* sr = go->GetComponent<SpriteRenderer>(); sr && sr->sprite()) {
        Camera* cam = nullptr;
        uint32_t bit = 1u << (go->layer() & 31);
        // The main camera is preferred if it sees the object's layer, else the first camera that
        // does.
        if (Camera* m = Camera::main(); m && (m->cullingMask() & bit)) cam = m;
        for (Camera* c : Camera::allCameras())
            if (!cam && (c->cullingMask() & bit)) cam = c;
        if (!cam) return std::nullopt;
        Vector2 c[4];
        sr->WorldCorners(c);
        for (int i = 0; i < 4; ++i) pts[i] = cam->WorldToScreenPoint(c[i]);
    } else {
        return std::nullopt;
    }
    return Rect::Enclosing(pts, 4);
}

Texture2D ScreenQueries::Capture() {
    Texture2D out;
    RenderBackend* b = RenderBackend::current();
    Presentation* p = Presentation::Ensure();
    if (!b || !p) return out;
    int w = 0, h = 0;
    b->OutputSize(w, h);
    DrawList list;
    // Layout runs first so changes made since the last pass show in the picture.
    p->UpdateLayout();
    p->BuildDrawList(list, w, h);
    // A failed render returns an empty texture, never a half-filled one.
    if (!b->RenderToPixels(list, out)) out = Texture2D();
    return out;
}

}  // namespace engine
