/// The tweening facility: verb-first functions that start a tween and return its handle.
///
///   Tweens::LocalMove(tr, {0, 2, 0}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f);
///   Tweens::Fade(image, 0.f, 0.5f).OnComplete([&] { ... });
///   auto s = Tweens::NewSequence(); s.Append(Tweens::LocalMoveY(tr, 1, .2f)).Append(...);
///
/// Every tween reads its start value when it starts (after its delay) and writes its target each
/// frame in the tween phase (after LateUpdate). It follows the time scale or ignores it, as the
/// global default said when it was made (SetDefaultIgnoreTimeScale) unless SetUpdate changes it.
/// Targets are held by handle: a tween whose object is destroyed ends by itself, touching nothing.
/// Kill(target) reaches the tweens made on that pointer (a Transform, a component, SetTarget's
/// object) and those tied to that object (Kill(gameObject) also ends its transform tweens).
///
/// Shortcuts (T is any component with these members):
///   Color / Fade:      T::color(), T::SetColor(Color)   (sprite renderer, image, text)
///   Fade:              T::alpha(), T::SetAlpha(float)   (group alpha) -- preferred when present
///   AnchorPos:         T::anchoredPosition(), T::SetAnchoredPosition(Vector2)   (rect transform)
#pragma once
#include <functional>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/motion/Tween.h"
#include "platform/motion/TweenSystem.h"

namespace engine::Tweens {

/// Makes sure the facility runs in the current runtime and resets its defaults (follows the
/// time scale). The game calls it once at start.
void Init();
/// The update mode new tweens take: true = ignore the time scale. Tweens already made keep theirs.
void SetDefaultIgnoreTimeScale(bool ignore);
bool DefaultIgnoreTimeScale();

// Transforms (position in world or local space, scale, rotation about z in degrees).
Tween Move(Transform& t, Vector3 to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, Vector3 to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween Scale(Transform& t, Vector3 to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween Rotate(Transform& t, float degrees, float duration);
Tween LocalRotate(Transform& t, float degrees, float duration);
/// Shakes the local position around where it is when the shake starts, and ends there.
/// `vibrato` legs per second, each turned by up to `randomness` degrees; `fadeOut` shrinks it.
Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);

// Any value through a getter and a setter.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
         float duration);
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
         float duration);
Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);

Sequence NewSequence();

/// Ends every top-level tween made on `target`; with `complete` they jump to their end first.
/// Returns how many there were.
int Kill(const void* target, bool complete = false);
/// Running top-level tweens of the current runtime.
int ActiveCount();

// ---- shortcuts over component types ----

namespace detail {
template <class T>
concept HasAlpha = requires(T& t) {
    { t.alpha() } -> std::convertible_to<float>;
    t.SetAlpha(1.f);
};
template <class T>
concept HasColor = requires(T& t) {
    { t.color() } -> std::convertible_to<engine::Color>;
    t.SetColor(engine::Color{});
};
template <class T>
concept HasAnchoredPosition = requires(T& t) {
    { t.anchoredPosition() } -> std::convertible_to<Vector2>;
    t.SetAnchoredPosition(Vector2{});
};

template <class T>
void GetColor(void* p, float* o) {
    engine::Color c = static_cast<T*>(p)->color();
    o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
}
template <class T>
void SetColor(void* p, const float* v) {
    static_cast<T*>(p)->SetColor(engine::Color{v[0], v[1], v[2], v[3]});
}
template <class T>
void GetAlpha(void* p, float* o) {
    if constexpr (HasAlpha<T>)
        o[0] = static_cast<T*>(p)->alpha();
    else
        o[0] = static_cast<T*>(p)->color().a;
}
template <class T>
void SetAlpha(void* p, const float* v) {
    if constexpr (HasAlpha<T>) {
        static_cast<T*>(p)->SetAlpha(v[0]);
    } else {
        engine::Color c = static_cast<T*>(p)->color();
        c.a = v[0];
        static_cast<T*>(p)->SetColor(c);
    }
}
template <class T>
void GetAnchored(void* p, float* o) {
    Vector2 a = static_cast<T*>(p)->anchoredPosition();
    o[0] = a.x, o[1] = a.y;
}
template <class T>
void SetAnchored(void* p, const float* v) {
    static_cast<T*>(p)->SetAnchoredPosition(Vector2{v[0], v[1]});
}
Tween Make(void* target, const Object* link, int channels, TweenGetter get, TweenSetter set,
           const float* to, float duration);
}  // namespace detail

/// Tweens the colour (all four channels).
template <detail::HasColor T>
Tween Color(T* target, engine::Color to, float duration) {
    float v[4] = {to.r, to.g, to.b, to.a};
    return detail::Make(target, target, 4, &detail::GetColor<T>, &detail::SetColor<T>, v, duration);
}

/// Tweens the alpha: group alpha where the type has one, else the colour's alpha.
template <class T>
requires detail::HasAlpha<T> || detail::HasColor<T> Tween Fade(T* target, float to,
                                                               float duration) {
    return detail::Make(target, target, 1, &detail::GetAlpha<T>, &detail::SetAlpha<T>, &to,
                        duration);
}

/// Tweens a rect transform's anchored position.
template <detail::HasAnchoredPosition T>
Tween AnchorPos(T* target, Vector2 to, float duration) {
    float v[2] = {to.x, to.y};
    return detail::Make(target, target, 2, &detail::GetAnchored<T>, &detail::SetAnchored<T>, v,
                        duration);
}

}  // namespace engine::Tweens
