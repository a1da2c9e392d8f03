/// The engine classes the frame's layout and drawing look for on every object, told apart by a
/// bit per component type instead of a cast per component: a type's bits are worked out by casts
/// on the first component of the type seen, then kept on the type record (one record is one C++
/// class).
#pragma once
#include <cstdint>
#include <type_traits>

#include "platform/core/GameObject.h"

namespace engine {

class Button;
class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class SpriteRenderer;

namespace kinds {

enum Bit : uint16_t {
    kRectTransform = 1,
    kCanvas = 2,
    kCanvasGroup = 4,
    kRectMask2D = 8,
    kGraphic = 16,
    kButton = 32,
    kLayoutGroup = 64,
    kContentSizeFitter = 128,
    kSpriteRenderer = 256,
};

template <class T>
struct BitOf;
template <>
struct BitOf<RectTransform> : std::integral_constant<uint16_t, kRectTransform> {};
template <>
struct BitOf<Canvas> : std::integral_constant<uint16_t, kCanvas> {};
template <>
struct BitOf<CanvasGroup> : std::integral_constant<uint16_t, kCanvasGroup> {};
template <>
struct BitOf<RectMask2D> : std::integral_constant<uint16_t, kRectMask2D> {};
template <>
struct BitOf<Graphic> : std::integral_constant<uint16_t, kGraphic> {};
template <>
struct BitOf<Button> : std::integral_constant<uint16_t, kButton> {};
template <>
struct BitOf<LayoutGroup> : std::integral_constant<uint16_t, kLayoutGroup> {};
template <>
struct BitOf<ContentSizeFitter> : std::integral_constant<uint16_t, kContentSizeFitter> {};
template <>
struct BitOf<SpriteRenderer> : std::integral_constant<uint16_t, kSpriteRenderer> {};

/// Works the bits of `c` out by casts (first use of its type, or a component without one).
uint16_t OfByCasts(Component* c);

/// The Bit values `c` is an instance of.
inline uint16_t Of(Component* c) {
    const ComponentType* type = c->type();
    if (!type) return OfByCasts(c);
    if (!type->kindBitsKnown) {
        type->kindBits = OfByCasts(c);
        type->kindBitsKnown = true;
    }
    return type->kindBits;
}

/// The Bit values of all the components of `go`, those destroyed this frame too.
/// Kept on the object until its list changes: the layout and the drawing ask it of every UI
/// object every frame, and reading each component of each would cost a miss apiece.
inline uint16_t AllOf(const GameObject* go) {
    GameObject::ComponentBits& kept = go->componentBits();
    if (kept.version == go->componentsVersion()) return kept.bits;
    uint16_t bits = 0;
    for (Component* c : go->components()) bits |= Of(c);
    kept = {go->componentsVersion(), bits};
    return bits;
}

/// `c` as a T (one of the classes above), or nullptr.
template <class T>
T* As(Component* c) {
    return c && (Of(c) & BitOf<T>::value) ? static_cast<T*>(c) : nullptr;
}

/// As GameObject::GetComponent<T>, for the classes above.
template <class T>
T* Find(const GameObject* go) {
    for (Component* c : go->components())
        if (!c->IsDestroyPending() && (Of(c) & BitOf<T>::value)) return static_cast<T*>(c);
    return nullptr;
}

/// As GameObject::GetComponentInParent<T>, for the classes above.
template <class T>
T* FindInParent(const GameObject* go) {
    for (const Transform* t = &go->transform(); t; t = t->parent())
        if (T* c = Find<T>(t->gameObject())) return c;
    return nullptr;
}

/// Whether any component of `go` is one of `bits`, those destroyed this frame too (they are
/// drawn until the frame ends).
inline bool Any(const GameObject* go, uint16_t bits) {
    for (Component* c : go->components())
        if (Of(c) & bits) return true;
    return false;
}

}  // namespace kinds
}  // namespace engine
