/*
 * Supplies what drawn elements share: lookups of the RectTransform and Canvas, a default hit test
 * and the registered properties. The lookups run on each call and keep no pointer here, so callers
 * must handle a null result.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void detail::LogListenerException(std::string_view what) {
    Debug::LogException("event listener", what);
}

RectTransform* Graphic::rectTransform() const {
    return kinds::Find<RectTransform>(gameObject());
}

Canvas* Graphic::canvas() const {
    return kinds::FindInParent<Canvas>(gameObject());
}

// Expects a point already in the rect's local space; without a RectTransform nothing is hit.
bool Graphic::Raycast(Vector2 localPoint) const {
    auto* rt = rectTransform();
    return rt && rt->rect().Contains(localPoint);
}

}  // namespace engine

namespace engine {
ENGINE_COMPONENT(Graphic, "Graphic", ENGINE_PROPERTY(Graphic, "color", color, SetColor),
                 ENGINE_PROPERTY(Graphic, "raycastTarget", raycastTarget, SetRaycastTarget),
                 ENGINE_PROPERTY(Graphic, "material", material, SetMaterial));
}  // namespace engine
