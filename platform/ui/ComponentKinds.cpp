/*
 * Supplies the slow, cast-based classification behind the cached kind bits, kept here because
 * dynamic_cast needs the full class definitions.
 */
#include "platform/ui/ComponentKinds.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

namespace engine::kinds {

// The tests are independent, so a class gets a bit for each listed base it has; null gives 0. A
// new kind needs its Bit, its BitOf and a line here.
uint16_t OfByCasts(Component* c) {
    uint16_t bits = 0;
    if (dynamic_cast<RectTransform*>(c)) bits |= kRectTransform;
    if (dynamic_cast<Canvas*>(c)) bits |= kCanvas;
    if (dynamic_cast<CanvasGroup*>(c)) bits |= kCanvasGroup;
    if (dynamic_cast<RectMask2D*>(c)) bits |= kRectMask2D;
    if (dynamic_cast<Graphic*>(c)) bits |= kGraphic;
    if (dynamic_cast<Button*>(c)) bits |= kButton;
    if (dynamic_cast<LayoutGroup*>(c)) bits |= kLayoutGroup;
    if (dynamic_cast<ContentSizeFitter*>(c)) bits |= kContentSizeFitter;
    if (dynamic_cast<SpriteRenderer*>(c)) bits |= kSpriteRenderer;
    return bits;
}

}  // namespace engine::kinds
