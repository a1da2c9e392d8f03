/*
 * Looks up a graphic's rectangle and canvas afresh on each call, tests points against that
 * rectangle, and sends exceptions from event listeners to the log.
 */
#include "platform/Graphic.h"

#include "platform/Canvas.h"
#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"

namespace engine {

void detail::LogListenerException(std::string_view what) {
    Debug::LogException("event listener", what);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(Vector2 localPoint) const {
    // A graphic without a RectTransform has no area and is never hit. The raycastTarget flag is
    // not consulted here.
    auto* rt = rectTransform();
    return rt && rt->rect().Contains(localPoint);
}

}  // namespace engine

namespace engine {
ENGINE_COMPONENT(Graphic, "Graphic", ENGINE_PROPERTY(Graphic, "color", color, SetColor),
                 ENGINE_PROPERTY(Graphic, "raycastTarget", raycastTarget, SetRaycastTarget),
                 ENGINE_PROPERTY(Graphic, "material", material, SetMaterial));
}  // namespace engine
