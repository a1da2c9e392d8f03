#include "platform/ui/ComponentKinds.h"

#include <array>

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
namespace {

uint16_t ByCasts(Component* c) {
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

// Type records live as long as the program: a table by address, probed in order. A game has
// some hundred component types; past the table's room the casts answer.
struct Entry {
    const ComponentType* type = nullptr;
    uint16_t bits = 0;
};
constexpr size_t kSlots = 1024;
std::array<Entry, kSlots> g_table;

}  // namespace

uint16_t Of(Component* c) {
    const ComponentType* type = c->type();
    if (!type) return ByCasts(c);
    size_t i = (reinterpret_cast<uintptr_t>(type) >> 4) % kSlots;
    for (size_t probe = 0; probe < 16; ++probe, i = (i + 1) % kSlots) {
        Entry& e = g_table[i];
        if (e.type == type) return e.bits;
        if (!e.type) {
            e.type = type;
            e.bits = ByCasts(c);
            return e.bits;
        }
    }
    return ByCasts(c);
}

}  // namespace engine::kinds
