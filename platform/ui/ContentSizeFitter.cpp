/*
 * Resizes the object's own RectTransform to a measured preferred size. An enabled LayoutGroup
 * supplies that size first, and otherwise a Graphic does; with neither, nothing changes. Layout
 * groups call Fit on a child before reading its rect, so nested content is sized from the inside
 * out.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace engine {

ENGINE_COMPONENT(ContentSizeFitter, "ContentSizeFitter",
                 ENGINE_FIELD(ContentSizeFitter, horizontalFit),
                 ENGINE_FIELD(ContentSizeFitter, verticalFit));

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained))
        return;
    Vector2 pref;
    if (auto* lg = GetComponent<LayoutGroup>(); lg && lg->enabled()) {
        pref = lg->preferredSize();
    } else if (auto* g = GetComponent<Graphic>()) {
        // Width first: a text's height depends on the width it wraps at.
        if (horizontalFit != FitMode::Unconstrained) {
            pref.x = g->preferredSize().x;
            rt->SetSizeWithCurrentAnchors(0, pref.x);
        }
        // Measured again because the height may have changed with the width just applied.
        pref = g->preferredSize();
    } else {
        return;
    }
    // Differences up to 0.001 are left alone, so repeating a settled fit does not write the rect
    // again.
    if (horizontalFit != FitMode::Unconstrained && std::abs(rt->rect().width - pref.x) > 1e-3f)
        rt->SetSizeWithCurrentAnchors(0, pref.x);
    if (verticalFit != FitMode::Unconstrained && std::abs(rt->rect().height - pref.y) > 1e-3f)
        rt->SetSizeWithCurrentAnchors(1, pref.y);
}

}  // namespace engine
