/*
 * Holds the steps shared by the concrete layout groups: collecting children, measuring them,
 * aligning content and placing each child. Layout coordinates start at the parent's top-left with
 * y growing downwards, and PlaceChild converts them to anchored positions.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void from_json(const nlohmann::json& j, RectOffset& r) {
    if (j.is_array() && j.size() == 4) {
        r = {JsonToFloat(j[0]), JsonToFloat(j[1]), JsonToFloat(j[2]), JsonToFloat(j[3])};
        return;
    }
    r.left = JsonFloatOr(j, "left", 0.f);
    r.right = JsonFloatOr(j, "right", 0.f);
    r.top = JsonFloatOr(j, "top", 0.f);
    r.bottom = JsonFloatOr(j, "bottom", 0.f);
}

// Replaces the contents of out, keeping child order. Inactive children, those awaiting destruction
// and those opting out take no space.
void LayoutGroup::LayoutChildren(std::vector<RectTransform*>& out) const {
    out.clear();
    for (Transform* t : transform().children()) {
        GameObject* go = t->gameObject();
        if (!go->activeSelf() || go->IsDestroyPending()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout)
            continue;
        out.push_back(rt);
    }
}

// Measuring can resize the child, because its fitter must run before the rect is read. An override
// of 0 counts; a negative one keeps the rect's size.
Vector2 LayoutGroup::PreferredSizeOf(RectTransform* rt) {
    GameObject* go = rt->gameObject();
    if (auto* f = go->GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
    Vector2 s = rt->rect().size();
    if (auto* le = go->GetComponent<LayoutElement>(); le && le->enabled()) {
        if (le->preferredWidth >= 0) s.x = le->preferredWidth;
        if (le->preferredHeight >= 0) s.y = le->preferredHeight;
    }
    return s;
}

void LayoutGroup::PlaceChild(RectTransform* child, float x, float y, Vector2 size) const {
    child->SetAnchorMin({0, 1});
    child->SetAnchorMax({0, 1});
    child->SetSizeDelta(size);
    Vector2 pv = child->pivot();
    // With x 10, y 20, size 100 by 40 and a centred pivot, the position is (60, -40).
    child->SetAnchoredPosition({x + size.x * pv.x, -(y + size.y * (1 - pv.y))});
}

float LayoutGroup::AlignOffset(int axis, float used, float available) const {
    int a = static_cast<int>(childAlignment);
    // Alignment values form rows of three: 5 is column 2, row 1, giving factors 1 and 0.5.
    // Oversized content gets a negative offset unless the factor is 0.
    float k = axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
    return (available - used) * k;
}

}  // namespace engine
