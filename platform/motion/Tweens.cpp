/*
 * Turns calls on transforms and on getter and setter functions into records of the current
 * runtime's TweenSystem, which does the running. Transform tweens pass pairs of plain accessor
 * functions that carry values to and from float arrays, while the To overloads wrap the caller's
 * functions in closures of the same shape. The end values are copied into the record during the
 * call, so the local arrays used here need not outlive it. Without a runtime the creating
 * functions log a warning and return an empty handle, on which later setters do nothing.
 */
#include "platform/motion/Tweens.h"

#include "platform/core/Log.h"

namespace engine::Tweens {
namespace {
TweenSystem* System() {
    TweenSystem* s = TweenSystem::Get();
    if (!s) Debug::LogWarning("Tweens: no runtime is running; the tween does nothing");
    return s;
}

// Transform accessors for the record's plain function pointers.
Transform& Tr(void* p) {
    return *static_cast<Transform*>(p);
}
void GetPos(void* p, float* o) {
    Vector3 v = Tr(p).position();
    o[0] = v.x, o[1] = v.y, o[2] = v.z;
}
void SetPos(void* p, const float* v) {
    Tr(p).SetPosition({v[0], v[1], v[2]});
}
template <int Axis>
void GetPosAxis(void* p, float* o) {
    Vector3 v = Tr(p).position();
    o[0] = Axis == 0 ? v.x : v.y;
}
template <int Axis>
void SetPosAxis(void* p, const float* v) {
    // The position is read afresh and only one axis replaced, so an X tween and a Y tween can run
    // on the same transform without undoing each other.
    Vector3 w = Tr(p).position();
    (Axis == 0 ? w.x : w.y) = v[0];
    Tr(p).SetPosition(w);
}
void GetLocal(void* p, float* o) {
    Vector3 v = Tr(p).localPosition();
    o[0] = v.x, o[1] = v.y, o[2] = v.z;
}
void SetLocal(void* p, const float* v) {
    Tr(p).SetLocalPosition({v[0], v[1], v[2]});
}
template <int Axis>
void GetLocalAxis(void* p, float* o) {
    Vector3 v = Tr(p).localPosition();
    o[0] = Axis == 0 ? v.x : v.y;
}
template <int Axis>
void SetLocalAxis(void* p, const float* v) {
    // As for the world position, the other axes keep what they hold at this moment.
    Vector3 w = Tr(p).localPosition();
    (Axis == 0 ? w.x : w.y) = v[0];
    Tr(p).SetLocalPosition(w);
}
void GetScale(void* p, float* o) {
    Vector3 v = Tr(p).localScale();
    o[0] = v.x, o[1] = v.y, o[2] = v.z;
}
void SetScale(void* p, const float* v) {
    Tr(p).SetLocalScale({v[0], v[1], v[2]});
}
void GetRot(void* p, float* o) {
    o[0] = Tr(p).rotation();
}
void SetRot(void* p, const float* v) {
    Tr(p).SetRotation(v[0]);
}
void GetLocalRot(void* p, float* o) {
    o[0] = Tr(p).localRotation();
}
void SetLocalRot(void* p, const float* v) {
    Tr(p).SetLocalRotation(v[0]);
}

Tween OnTransform(Transform& t, int channels, TweenGetter get, TweenSetter set, const float* to,
                  float duration) {
    TweenSystem* s = System();
    if (!s) return {};
    // The transform is both the target and the key, and its game object is the link. Kill
    // therefore finds the tween by either, and the tween ends once the game object is destroyed.
    return s->NewValue(&t, t.gameObject(), &t, channels, get, set, to, duration);
}
Tween V3(Transform& t, Vector3 to, TweenGetter get, TweenSetter set, float d) {
    float v[3] = {to.x, to.y, to.z};
    return OnTransform(t, 3, get, set, v, d);
}
}  // namespace

// Affects only tweens made afterwards, as each record copies the default when it is created.
void Init() {
    if (TweenSystem* s = System()) s->defaultIgnoreTimeScale = false;
}
void SetDefaultIgnoreTimeScale(bool ignore) {
    if (TweenSystem* s = System()) s->defaultIgnoreTimeScale = ignore;
}
bool DefaultIgnoreTimeScale() {
    // Asks the system directly, because a mere query outside a runtime needs no warning; the
    // answer is then false.
    TweenSystem* s = TweenSystem::Get();
    return s && s->defaultIgnoreTimeScale;
}

Tween Move(Transform& t, Vector3 to, float d) {
    return V3(t, to, &GetPos, &SetPos, d);
}
Tween MoveX(Transform& t, float to, float d) {
    return OnTransform(t, 1, &GetPosAxis<0>, &SetPosAxis<0>, &to, d);
}
Tween MoveY(Transform& t, float to, float d) {
    return OnTransform(t, 1, &GetPosAxis<1>, &SetPosAxis<1>, &to, d);
}
Tween LocalMove(Transform& t, Vector3 to, float d) {
    return V3(t, to, &GetLocal, &SetLocal, d);
}
Tween LocalMoveX(Transform& t, float to, float d) {
    return OnTransform(t, 1, &GetLocalAxis<0>, &SetLocalAxis<0>, &to, d);
}
Tween LocalMoveY(Transform& t, float to, float d) {
    return OnTransform(t, 1, &GetLocalAxis<1>, &SetLocalAxis<1>, &to, d);
}
Tween Scale(Transform& t, Vector3 to, float d) {
    return V3(t, to, &GetScale, &SetScale, d);
}
// Sets all three axes, z included.
Tween Scale(Transform& t, float to, float d) {
    return Scale(t, Vector3{to, to, to}, d);
}
// The angle is interpolated as a plain number with no shortest way round: from 350 to 10 it turns
// back through 340 degrees.
Tween Rotate(Transform& t, float deg, float d) {
    return OnTransform(t, 1, &GetRot, &SetRot, &deg, d);
}
Tween LocalRotate(Transform& t, float deg, float d) {
    return OnTransform(t, 1, &GetLocalRot, &SetLocalRot, &deg, d);
}

Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    TweenSystem* s = System();
    if (!s) return {};
    float v[3] = {strength.x, strength.y, strength.z};
    // Works on the local position, so a parent can move during the shake. The offset is added to
    // the position read at the start, so another tween of the same local position would be
    // overwritten or overwrite it. Of the strength, only x and y have an effect.
    return s->NewShake(&t, t.gameObject(), &t, &GetLocal, &SetLocal, duration, v, vibrato,
                       randomness, fadeOut);
}

Tween To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    TweenSystem* s = System();
    // An empty function is refused here, since calling it later from the frame loop would throw.
    if (!s || !get || !set) return {};
    return s->NewCustom(
        1, [g = std::move(get)](float* o) { o[0] = g(); },
        [st = std::move(set)](const float* v) { st(v[0]); }, &to, d);
}
// No object is tied to these tweens, so whatever the functions capture must live until the tween
// ends, or SetTarget must name the object it depends on.
Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float d) {
    TweenSystem* s = System();
    if (!s || !get || !set) return {};
    float v[2] = {to.x, to.y};
    return s->NewCustom(
        2,
        [g = std::move(get)](float* o) {
            Vector2 a = g();
            o[0] = a.x, o[1] = a.y;
        },
        [st = std::move(set)](const float* x) {
            st({x[0], x[1]});
        },
        v, d);
}
Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float d) {
    TweenSystem* s = System();
    if (!s || !get || !set) return {};
    float v[3] = {to.x, to.y, to.z};
    return s->NewCustom(
        3,
        [g = std::move(get)](float* o) {
            Vector3 a = g();
            o[0] = a.x, o[1] = a.y, o[2] = a.z;
        },
        [st = std::move(set)](const float* x) {
            st({x[0], x[1], x[2]});
        },
        v, d);
}
Tween To(std::function<engine::Color()> get, std::function<void(engine::Color)> set,
         engine::Color to, float d) {
    TweenSystem* s = System();
    if (!s || !get || !set) return {};
    // Four channels is the most a record can hold. Alpha is interpolated like the colours.
    float v[4] = {to.r, to.g, to.b, to.a};
    return s->NewCustom(
        4,
        [g = std::move(get)](float* o) {
            engine::Color c = g();
            o[0] = c.r, o[1] = c.g, o[2] = c.b, o[3] = c.a;
        },
        [st = std::move(set)](const float* x) {
            st({x[0], x[1], x[2], x[3]});
        },
        v, d);
}

Sequence NewSequence() {
    TweenSystem* s = System();
    return s ? s->NewSequence() : Sequence{};
}

// Returns how many tweens were stopped or completed; outside a runtime that is 0, without a
// warning.
int Kill(const void* target, bool complete) {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->KillTarget(target, complete) : 0;
}

int ActiveCount() {
    TweenSystem* s = TweenSystem::Get();
    return s ? s->ActiveCount() : 0;
}

namespace detail {
Tween Make(void* target, const Object* link, int channels, TweenGetter get, TweenSetter set,
           const float* to, float duration) {
    TweenSystem* s = System();
    if (!s || !target) return {};
    // The target doubles as the key for Kill. With a null link nothing watches its lifetime, so
    // the caller must keep it valid or kill the tween first.
    return s->NewValue(target, link, target, channels, get, set, to, duration);
}
}  // namespace detail

}  // namespace engine::Tweens
