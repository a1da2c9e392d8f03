/*
 * Lays children out along one main axis, chosen by axis_, and aligns each one separately on the
 * cross axis. ChildSize gives the natural size to both preferredSize and SetLayout; only SetLayout
 * then stretches sizes, since stretching depends on the rect already assigned. SetLayout works in
 * two passes, because the total length must be known before the first child can be positioned.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace engine {

// One shared field list keeps the row and column components registered with the same names.
#define ENGINE_HV_FIELDS(C)                                                              \
    ENGINE_FIELD(C, padding), ENGINE_FIELD(C, childAlignment), ENGINE_FIELD(C, spacing), \
        ENGINE_FIELD(C, childControlWidth), ENGINE_FIELD(C, childControlHeight),         \
        ENGINE_FIELD(C, childForceExpandWidth), ENGINE_FIELD(C, childForceExpandHeight), \
        ENGINE_FIELD(C, reverseArrangement)
ENGINE_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup", ENGINE_HV_FIELDS(VerticalLayoutGroup));
ENGINE_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup",
                 ENGINE_HV_FIELDS(HorizontalLayoutGroup));

namespace {
// Starts from the fitted or overridden size, then lets the graphic's preference replace it on
// controlled axes. A preference of 0 means none and leaves the earlier size.
Vector2 ChildSize(RectTransform* rt, bool controlW, bool controlH) {
    Vector2 s = LayoutGroup::PreferredSizeOf(rt);
    if (controlW || controlH) {
        // Controlled sizes come from what the element itself prefers (text, image).
        if (Graphic* g = rt->gameObject()->GetComponent<Graphic>()) {
            Vector2 p = g->preferredSize();
            if (controlW && p.x > 0) s.x = p.x;
            if (controlH && p.y > 0) s.y = p.y;
        }
    }
    return s;
}
}  // namespace

// Sums sizes along the main axis and takes the largest across it. A row of widths 50 and 70 with
// spacing 10 and side paddings of 5 prefers 50 + 70 + 10 + 10 = 140.
Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
    std::vector<RectTransform*>& kids = measureKids_;
    LayoutChildren(kids);
    float main = 0, cross = 0;
    for (RectTransform* k : kids) {
        Vector2 s = ChildSize(k, childControlWidth, childControlHeight);
        main += axis_ == 0 ? s.x : s.y;
        cross = std::max(cross, axis_ == 0 ? s.y : s.x);
    }
    if (kids.size() > 1) main += spacing * static_cast<float>(kids.size() - 1);
    float pm = axis_ == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float pc = axis_ == 0 ? padding.top + padding.bottom : padding.left + padding.right;
    return axis_ == 0 ? Vector2{main + pm, cross + pc} : Vector2{cross + pc, main + pm};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*>& kids = placeKids_;
    LayoutChildren(kids);
    // Reverses the scratch list of pointers; the children's order in the hierarchy stays as it
    // was.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Rect r = self->rect();
    float innerW = r.width - padding.left - padding.right,
          innerH = r.height - padding.top - padding.bottom;
    std::vector<Vector2>& sizes = placeSizes_;
    sizes.clear();
    float total = 0;
    for (RectTransform* k : kids) {
        Vector2 s = ChildSize(k, childControlWidth, childControlHeight);
        // Stretch across the other axis when both controlled and expanded.
        if (axis_ == 1 && childControlWidth && childForceExpandWidth) s.x = innerW;
        if (axis_ == 0 && childControlHeight && childForceExpandHeight) s.y = innerH;
        sizes.push_back(s);
        total += axis_ == 0 ? s.x : s.y;
    }
    if (kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
    float avail = axis_ == 0 ? innerW : innerH;
    bool expandMain = axis_ == 0 ? childControlWidth && childForceExpandWidth
                                 : childControlHeight && childForceExpandHeight;
    // Spare room is shared equally, whatever each child's size. Two children of 50 with spacing 10
    // in 210 total 110, so each gains 50 and the total becomes 210. Children that overflow are not
    // shrunk.
    if (expandMain && !kids.empty() && total < avail) {
        float extra = (avail - total) / static_cast<float>(kids.size());
        for (auto& s : sizes) (axis_ == 0 ? s.x : s.y) += extra;
        total = avail;
    }
    // After expansion the total equals the available length, so this offset is 0 and the alignment
    // has no effect on the main axis.
    float pos = AlignOffset(axis_, total, avail);
    for (size_t i = 0; i < kids.size(); ++i) {
        Vector2 s = sizes[i];
        float x, y;
        if (axis_ == 0) {
            x = padding.left + pos;
            // Cross alignment uses this child's own size, so children of different heights can
            // each be centred or set against an edge.
            y = padding.top + AlignOffset(1, s.y, innerH);
            pos += s.x + spacing;
        } else {
            x = padding.left + AlignOffset(0, s.x, innerW);
            y = padding.top + pos;
            pos += s.y + spacing;
        }
        PlaceChild(kids[i], x, y, s);
    }
}

}  // namespace engine
