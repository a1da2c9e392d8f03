// Sections: shake path; records (pool, free list); creation; running (start, render, sequences,
// finish); handles (Tween and Sequence members).
#include "platform/motion/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
// Stored as an item's `last`, this reads as a playhead coming from before the child, so after a
// restart a child whose whole span is jumped over in one frame still passes the span test and is
// shown at its end.
constexpr float kNever = -std::numeric_limits<float>::infinity();

// Scrambles the bits so that neighbouring inputs, such as successive waypoint numbers, give
// unrelated values. It keeps no state, so a shake can be worked out afresh for any progress.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}
}  // namespace

Vector2 ShakeOffset(float u, int segments, Vector2 strength, float randomnessDeg,
                    float startAngleDeg, bool fadeOut, uint32_t seed) {
    if (segments < 1) segments = 1;
    u = std::clamp(u, 0.f, 1.f);
    // Waypoint k of segments + 1: rest at both ends, alternating sides in between.
    auto waypoint = [&](int k) -> Vector2 {
        // Both ends must be zero for the target to start and finish exactly at its own position.
        // With one segment both waypoints are ends and nothing moves.
        if (k <= 0 || k >= segments) return {};
        float jitter = (Mix(seed + static_cast<uint32_t>(k) * 0x9e3779b9u) / 4294967295.f) * 2 - 1;
        // Half a turn per k puts neighbours on opposite sides. With 4 segments and fadeOut,
        // waypoints 1, 2 and 3 have magnitudes 0.75, 0.5 and 0.25.
        float deg = startAngleDeg + 180.f * static_cast<float>(k) + jitter * randomnessDeg;
        float mag = fadeOut ? 1.f - static_cast<float>(k) / static_cast<float>(segments) : 1.f;
        float rad = deg * Mathf::Deg2Rad;
        return {std::cos(rad) * strength.x * mag, std::sin(rad) * strength.y * mag};
    };
    float s = u * static_cast<float>(segments);
    // At u = 1, s equals segments; the cap keeps k on the last leg with f = 1, which lands on the
    // resting end point.
    int k = std::min(static_cast<int>(s), segments - 1);
    float f = s - static_cast<float>(k);
    Vector2 a = waypoint(k), b = waypoint(k + 1);
    return a + (b - a) * f;
}

// The delay is not included: three loops of 2 s give 6 s whatever the delay. An infinite result
// keeps the `>= full` tests in Advance and RenderAt false, so an endless tween never finishes by
// time.
float TweenRecord::FullDuration() const {
    if (kind == TweenKind::Callback) return 0;
    if (loops < 0) return std::numeric_limits<float>::infinity();
    return duration * static_cast<float>(std::max(loops, 1));
}

TweenSystem* TweenSystem::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (auto* s = rt->FindSystem<TweenSystem>()) return s;
    return rt->AddOwnedSystem(std::make_unique<TweenSystem>());
}

// ---- records ----

uint32_t TweenSystem::Alloc(TweenKind kind) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = count_++;
        // With 256 records to a chunk, slot 255 is the last of chunk 0 and slot 256 opens chunk 1.
        if ((slot >> kChunkBits) >= chunks_.size())
            chunks_.push_back(std::make_unique<TweenRecord[]>(size_t{1} << kChunkBits));
    }
    TweenRecord& r = Rec(slot);
    // The generation must outlive the reset below; starting again at 1 could let an old handle to
    // this slot match the new tween.
    uint32_t gen = r.gen;
    std::vector<TweenRecord::Item> items = std::move(r.items);  // keep its capacity
    items.clear();
    r = TweenRecord{};
    r.gen = gen;
    r.items = std::move(items);
    r.alive = true;
    r.kind = kind;
    r.ignoreTimeScale = defaultIgnoreTimeScale;
    // A callback record runs only as an item of its sequence, so the frame loop must not see it.
    if (kind != TweenKind::Callback) active_.push_back(slot);
    return slot;
}

void TweenSystem::Free(uint32_t slot) {
    TweenRecord& r = Rec(slot);
    // A killed or finished record has had its generation raised already. This covers children
    // still alive when their sequence goes, whose handles must turn stale too.
    if (r.alive) {
        r.alive = false;
        ++r.gen;
    }
    // Children are not in active_, so their slots come back only here, together with the sequence.
    for (const auto& it : r.items) Free(it.slot);
    r.items.clear();
    r.onStart = nullptr;
    r.onComplete = nullptr;
    r.customGet = nullptr;
    r.customSet = nullptr;
    r.target = nullptr;
    free_.push_back(slot);
}

TweenRecord* TweenSystem::Find(const Tween& t) {
    // The slot is checked against count_ before Rec, which indexes the chunks without a check.
    if (t.gen_ == 0 || t.slot_ >= count_) return nullptr;
    TweenRecord& r = Rec(t.slot_);
    return r.alive && r.gen == t.gen_ ? &r : nullptr;
}

const TweenRecord* TweenSystem::Find(const Tween& t) const {
    return const_cast<TweenSystem*>(this)->Find(t);
}

// A tween without a link counts as alive for as long as it runs, so whoever makes it must see that
// what it writes to lives long enough.
bool TweenSystem::TargetAlive(const TweenRecord& r) const {
    return !r.hasLink || detail::HandleAlive(r.link);
}

// ---- creation ----

Tween TweenSystem::NewValue(void* target, const Object* link, const void* key, int channels,
                            TweenGetter get, TweenSetter set, const float* to, float duration) {
    uint32_t slot = Alloc(TweenKind::Value);
    TweenRecord& r = Rec(slot);
    r.target = target;
    r.key = key;
    if (link) {
        r.hasLink = true;
        // The handle tells whether the object still exists; linkObj is only compared by address
        // and never followed.
        r.link = link->handle();
        r.linkObj = link;
    }
    r.get = get;
    r.set = set;
    // Clamped before the copy because the record's arrays hold four floats; `to` must supply at
    // least this many.
    r.channels = static_cast<uint8_t>(std::clamp(channels, 1, 4));
    std::copy(to, to + r.channels, r.to);
    // A negative, infinite or NaN duration becomes 0, and the tween then shows its end value as
    // soon as it starts.
    r.duration = std::isfinite(duration) ? std::max(duration, 0.f) : 0.f;
    return Tween(slot, r.gen);
}

Tween TweenSystem::NewCustom(int channels, std::function<void(float*)> get,
                             std::function<void(const float*)> set, const float* to,
                             float duration) {
    // The plain accessors stay null, which is what sends StartRecord and ApplyValue to customGet
    // and customSet. Without a key or link, KillTarget cannot find the tween until SetTarget gives
    // it one.
    Tween t = NewValue(nullptr, nullptr, nullptr, channels, nullptr, nullptr, to, duration);
    TweenRecord& r = Rec(t.slot_);
    r.customGet = std::move(get);
    r.customSet = std::move(set);
    return t;
}

Tween TweenSystem::NewShake(void* target, const Object* link, const void* key, TweenGetter get,
                            TweenSetter set, float duration, const float* strength, int vibrato,
                            float randomness, bool fadeOut) {
    // Built as a value tween whose `to` holds the strength; the change of kind below makes
    // StartRecord and ApplyValue treat it that way.
    Tween t = NewValue(target, link, key, 3, get, set, strength, duration);
    TweenRecord& r = Rec(t.slot_);
    r.kind = TweenKind::Shake;
    r.vibrato = std::max(vibrato, 1);
    r.randomness = std::clamp(randomness, 0.f, 180.f);
    r.fadeOut = fadeOut;
    // The counter moves on with each shake, so shakes running together get different seeds.
    r.seed = Mix(seedCounter_++);
    r.ease = Ease::Linear;
    return t;
}

Sequence TweenSystem::NewSequence() {
    uint32_t slot = Alloc(TweenKind::Sequence);
    return Sequence(slot, Rec(slot).gen);
}

void TweenSystem::AddToSequence(Sequence& s, Tween t, float at, bool join) {
    TweenRecord* seq = Find(s);
    TweenRecord* child = Find(t);
    if (!seq || !child || seq == child) {
        Debug::LogWarning("Sequence: the sequence or the tween is no longer active");
        return;
    }
    // The child's place must be known before either timeline runs, and inSequence keeps a child
    // from being driven and freed by two sequences.
    if (seq->started || child->started || child->inSequence) {
        Debug::LogError("Sequence: add tweens in the frame they are made, before they start");
        return;
    }
    // An infinite child would make seqLength infinite, and nothing appended after it would be
    // reached.
    if (child->loops < 0) {
        Debug::LogWarning("Sequence: an endless tween inside a sequence plays once");
        child->loops = 1;
    }
    // From here the sequence drives the child; left in active_ it would be advanced twice and its
    // slot freed twice.
    std::erase(active_, t.slot_);
    child->inSequence = true;
    // Append passes -1, meaning the current end. Insert moves lastAt as well, so a Join after an
    // Insert starts with the inserted tween.
    if (join)
        at = seq->lastAt;
    else if (at < 0)
        at = seq->seqLength;
    seq->items.push_back({t.slot_, at, false});
    seq->lastAt = at;
    // A child at 2 s with a 0.5 s delay and three loops of 1 s stretches the sequence to at least
    // 5.5 s. The sum is taken once, so a delay or loop count changed later does not alter the
    // length.
    seq->seqLength = std::max(seq->seqLength, at + child->delay + child->FullDuration());
    seq->duration = seq->seqLength;
}

void TweenSystem::AppendCallback(Sequence& s, std::function<void()> fn) {
    TweenRecord* seq = Find(s);
    if (!seq || seq->started) {
        Debug::LogError("Sequence: add callbacks before the sequence starts");
        return;
    }
    uint32_t slot = Alloc(TweenKind::Callback);
    TweenRecord& cb = Rec(slot);
    cb.onComplete = std::move(fn);
    cb.inSequence = true;
    seq = Find(s);  // the pool may have grown
    // The callback sits at the current end and takes no time. lastAt is left alone, so a following
    // Join still lines up with the last tween.
    seq->items.push_back({slot, seq->seqLength, false});
}

// ---- running ----

void TweenSystem::StartRecord(uint32_t slot) {
    TweenRecord& r = Rec(slot);
    // Set before any outside code runs, so SetDelay and SetRelative called from the getter or
    // OnStart are ignored.
    r.started = true;
    if (r.kind == TweenKind::Value || r.kind == TweenKind::Shake) {
        if (!TargetAlive(r)) {
            r.alive = false;
            ++r.gen;
            return;
        }
        if (r.get)
            r.get(r.target, r.from);
        else if (r.customGet)
            r.customGet(r.from);
        // From 3 to 5 the change is 2; with relative it is 5 and the tween ends at 8. A shake
        // leaves it at 0, since its `to` is a strength.
        for (int i = 0; i < r.channels; ++i)
            r.change[i] =
                r.kind == TweenKind::Shake ? 0 : (r.relative ? r.to[i] : r.to[i] - r.from[i]);
    } else if (r.kind == TweenKind::Sequence) {
        r.lastPass = 0;
        for (auto& it : r.items) it.done = false;
    }
    if (r.onStart) {
        // Moved out so that it runs once, even in a looping tween. It may kill this tween, which
        // is why callers look at alive again after StartRecord.
        auto fn = std::move(r.onStart);
        fn();
    }
}

bool TweenSystem::ApplyValue(TweenRecord& r, float e) {
    // Checked on every render because the object can go between any two frames; on false, Advance
    // ends the tween without callbacks.
    if (!TargetAlive(r)) return false;
    float v[4];
    // The number of legs grows with the duration: vibrato 10 gives 5 legs over 0.5 s, but a
    // single, motionless one over 0.1 s or less.
    if (r.kind == TweenKind::Shake) {
        // `e` is the plain progress here.
        Vector2 off =
            ShakeOffset(e, static_cast<int>(std::lround(r.vibrato * std::max(r.duration, 0.1f))),
                        {r.to[0], r.to[1]}, r.randomness, 0, r.fadeOut, r.seed);
        v[0] = r.from[0] + off.x;
        v[1] = r.from[1] + off.y;
        // The offset has only x and y, so z is written back at its start value.
        v[2] = r.from[2];
    } else {
        for (int i = 0; i < r.channels; ++i) v[i] = r.from[i] + r.change[i] * e;
    }
    if (r.set)
        r.set(r.target, v);
    else if (r.customSet)
        r.customSet(v);
    return true;
}

bool TweenSystem::RenderAt(uint32_t slot, float t) {
    TweenRecord& r = Rec(slot);
    if (r.kind == TweenKind::Callback) return true;
    float d = r.duration;
    int pass;
    float local;
    // With no length, the last pass is shown at its end, and 1 for both values avoids dividing by
    // zero. Two Yoyo loops still finish on the start value, as pass 1 turns local into 0.
    if (d <= 0) {
        pass = std::max(r.loops, 1) - 1;
        local = 1, d = 1;
    } else {
        float full = r.FullDuration();
        if (t >= full) {
            // At exactly t = full the division would open one more pass at its start; holding the
            // last pass at d keeps the end value.
            pass = r.loops - 1;
            local = d;
        } else {
            // With d = 2, t = 2.5 gives pass 1 and local 0.5; under Yoyo that pass runs backwards,
            // so local becomes 1.5 and u 0.75.
            pass = static_cast<int>(t / d);
            local = t - static_cast<float>(pass) * d;
        }
    }
    if (r.loopType == LoopType::Yoyo && pass % 2 == 1) local = d - local;
    float u = local / d;
    switch (r.kind) {
        case TweenKind::Sequence:
            return RenderSequence(slot, local, pass);
        case TweenKind::Shake:
            return ApplyValue(r, u);
        default:
            return ApplyValue(r, Evaluate(r.ease, u));
    }
}

bool TweenSystem::RenderSequence(uint32_t slot, float local, int pass) {
    if (pass != Rec(slot).lastPass) {
        TweenRecord& r = Rec(slot);
        bool restart = r.loopType == LoopType::Restart;
        r.lastPass = pass;
        // Yoyo clears the flags only when a forward pass begins, so a callback does not run again
        // on the way back.
        if (restart || pass % 2 == 0)
            for (auto& it : r.items) it.done = false;
        if (restart) {
            // Back to the start values, first child last so it wins on a shared property.
            for (size_t i = r.items.size(); i-- > 0;) {
                r.items[i].last = kNever;
                const TweenRecord& c = Rec(r.items[i].slot);
                // Children not yet started have no start value to go back to.
                if (c.alive && c.started) RenderAt(r.items[i].slot, 0);
            }
        }
    }
    // A child's completion is called from a moved-out handle and put back after, for a
    // looping sequence to call again: a copy of a larger closure would allocate in the frame.
    // The record may be freed or reused by the call (its generation then differs).
    auto callKept = [this](uint32_t child) {
        std::function<void()> fn = std::move(Rec(child).onComplete);
        const uint32_t gen = Rec(child).gen;
        fn();
        TweenRecord& r = Rec(child);
        if (r.gen == gen && !r.onComplete) r.onComplete = std::move(fn);
    };
    // Children are shown in the order they were added, so a later one wins where two spans write
    // the same property.
    for (size_t i = 0; i < Rec(slot).items.size(); ++i) {
        TweenRecord::Item& item = Rec(slot).items[i];
        TweenRecord& c = Rec(item.slot);
        // A child killed or completed through its own handle stays in the list and is passed over.
        if (!c.alive) continue;
        float cl = local - item.at;
        float prev = item.last;
        item.last = cl;
        if (c.kind == TweenKind::Callback) {
            if (cl < 0 || item.done) continue;
            item.done = true;
            if (c.onComplete) callKept(item.slot);
            continue;
        }
        // Render only while the playhead is in the child's span or has just crossed it, so a
        // child waiting its turn does not overwrite the one that runs.
        float lo = c.delay, full = c.FullDuration(), hi = lo + full;
        // For a child at 1 with duration 2 and no delay, moving the playhead from 2.9 to 3.1 gives
        // prev 1.9 and cl 2.1: it is rendered once more, clamped to its end at 2. On the next
        // frame both times exceed hi and it is left alone.
        if (std::max(prev, cl) < lo || std::min(prev, cl) > hi) continue;
        // Starting a child only when the playhead reaches it lets its start value include what
        // earlier children did.
        if (!c.started) {
            if (cl < lo) continue;
            StartRecord(item.slot);
            if (!Rec(item.slot).alive) continue;
        }
        RenderAt(item.slot, std::clamp(cl - lo, 0.f, full));
        if (cl >= hi && !item.done && Rec(item.slot).alive) {
            item.done = true;
            if (Rec(item.slot).onComplete) callKept(item.slot);
        }
    }
    // The result of a child's render is not passed on, so losing one child's target does not end
    // the whole sequence.
    return true;
}

void TweenSystem::Finish(uint32_t slot) {
    TweenRecord& r = Rec(slot);
    if (!r.alive) return;
    // The handle goes stale before the callback runs, so inside it IsActive() is false and Kill
    // does nothing. The slot itself is not freed until the sweep in OnLateFrame.
    auto fn = std::move(r.onComplete);
    r.alive = false;
    ++r.gen;
    if (fn) fn();
}

void TweenSystem::Advance(uint32_t slot, float dt) {
    TweenRecord& r = Rec(slot);  // chunks never move, so this holds across callbacks
    if (!r.started) {
        r.waited += dt;
        if (r.waited < r.delay) return;
        // Only the time beyond the delay counts: with a delay of 0.5, 0.48 waited and a step of
        // 0.04, the tween starts 0.02 s in.
        dt = r.waited - r.delay;
        StartRecord(slot);
        if (!r.alive) return;
    }
    r.elapsed += dt;
    float full = r.FullDuration();
    // Taking off whole pairs of passes keeps the pass number odd or even as it was, which Yoyo
    // needs to keep its direction.
    if (r.loops < 0 && r.duration > 0 && r.elapsed >= 2 * r.duration)
        r.elapsed = std::fmod(r.elapsed, 2 * r.duration);  // endless: keep the float precise
    if (!RenderAt(slot, std::min(r.elapsed, full))) {
        r.alive = false;  // target destroyed: end quietly
        ++r.gen;
        return;
    }
    if (r.alive && r.elapsed >= full) Finish(slot);
}

void TweenSystem::CompleteRecord(uint32_t slot) {
    if (!Rec(slot).alive) return;
    // Starting first reads the start value, without which a relative end is unknown, and runs
    // OnStart.
    if (!Rec(slot).started) {
        StartRecord(slot);
        if (!Rec(slot).alive) return;
    }
    TweenRecord& r = Rec(slot);
    float end = r.FullDuration();
    if (!std::isfinite(end)) {
        // Endless: end the pass under way.
        float d = std::max(r.duration, 1e-6f);
        // With d = 2 and 5 s elapsed, the pass under way is the third, so end is 6 and loops
        // becomes 3. A finite count is what makes RenderAt hold that pass at its end.
        end = (std::floor(r.elapsed / d) + 1) * d;
        r.loops = static_cast<int>(std::lround(end / d));
    }
    if (!RenderAt(slot, end)) {
        Rec(slot).alive = false;
        ++Rec(slot).gen;
        return;
    }
    Finish(slot);
}

void TweenSystem::Kill(const Tween& t, bool complete) {
    TweenRecord* r = Find(t);
    if (!r) return;
    if (complete) {
        CompleteRecord(t.slot_);
        return;
    }
    // Only marks the record; the slot is given back by the next sweep, or with the sequence that
    // owns it.
    r->alive = false;
    ++r->gen;
}

int TweenSystem::KillTarget(const void* key, bool complete) {
    // Tweens without a target have a null key, so a null argument would match them.
    if (!key) return 0;
    int n = 0;
    // Only top-level tweens are searched; a child inside a sequence is not reached through its
    // target.
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t slot = active_[i];
        TweenRecord& r = Rec(slot);
        if (!r.alive || (r.key != key && r.linkObj != key)) continue;
        ++n;
        if (complete)
            CompleteRecord(slot);
        else {
            r.alive = false;
            ++r.gen;
        }
    }
    return n;
}

int TweenSystem::ActiveCount() const {
    int n = 0;
    for (uint32_t slot : active_) n += Rec(slot).alive ? 1 : 0;
    return n;
}

void TweenSystem::OnLateFrame() {
    const TimeState& ts = Time::State();
    inPhase_ = true;
    size_t n = active_.size();  // tweens made in callbacks wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = active_[i];
        const TweenRecord& r = Rec(slot);
        if (r.alive) Advance(slot, r.ignoreTimeScale ? ts.unscaledDeltaTime : ts.deltaTime);
    }
    inPhase_ = false;
    // Slots are freed only after the loop, so none is reused while callbacks run, and the
    // remaining tweens keep their creation order.
    std::erase_if(active_, [this](uint32_t slot) {
        if (Rec(slot).alive) return false;
        Free(slot);
        return true;
    });
}

// ---- handles ----

namespace {
// The shared path of the setters: with no runtime or a stale handle, `f` is not called.
template <class F>
void WithRecord(const Tween& t, F&& f) {
    if (TweenSystem* s = TweenSystem::Get())
        if (TweenRecord* r = s->Find(t)) f(*r);
}
}  // namespace

Tween& Tween::SetEase(Ease e) {
    WithRecord(*this, [&](TweenRecord& r) {
        if (r.kind == TweenKind::Value) r.ease = e;
    });
    return *this;
}
Tween& Tween::SetDelay(float s) {
    WithRecord(*this, [&](TweenRecord& r) {
        if (!r.started) r.delay = std::isfinite(s) ? std::max(s, 0.f) : 0.f;
    });
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    WithRecord(*this, [&](TweenRecord& r) {
        // -1 stays endless, while -3 and 0 both become 1.
        r.loops = loops == -1 ? -1 : std::max(loops, 1);
        if (r.inSequence && r.loops < 0) r.loops = 1;
        r.loopType = type;
    });
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    WithRecord(*this, [&](TweenRecord& r) {
        // The change is worked out at the start, so a later switch could have no effect.
        if (!r.started) r.relative = relative;
    });
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    WithRecord(*this, [&](TweenRecord& r) { r.ignoreTimeScale = ignoreTimeScale; });
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    WithRecord(*this, [&](TweenRecord& r) {
        // Replaces the key given at creation, so KillTarget then finds the tween by this object
        // only. What the tween writes to stays the same, and null unties it.
        r.key = r.linkObj = target;
        r.hasLink = target != nullptr;
        r.link = target ? target->handle() : ObjectHandle{};
    });
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    WithRecord(*this, [&](TweenRecord& r) { r.onStart = std::move(fn); });
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    WithRecord(*this, [&](TweenRecord& r) { r.onComplete = std::move(fn); });
    return *this;
}
void Tween::Kill(bool complete) {
    if (TweenSystem* s = TweenSystem::Get()) s->Kill(*this, complete);
}
void Tween::Complete() {
    Kill(true);
}
bool Tween::IsActive() const {
    TweenSystem* s = TweenSystem::Get();
    return s && s->Find(*this);
}
// A child that has played its span stays alive for further passes, so this can remain true until
// its sequence ends.
bool Tween::IsPlaying() const {
    TweenSystem* s = TweenSystem::Get();
    const TweenRecord* r = s ? s->Find(*this) : nullptr;
    return r && r->started;
}

Sequence& Sequence::Append(Tween t) {
    if (TweenSystem* s = TweenSystem::Get()) s->AddToSequence(*this, t, -1, false);
    return *this;
}
Sequence& Sequence::Join(Tween t) {
    if (TweenSystem* s = TweenSystem::Get()) s->AddToSequence(*this, t, 0, true);
    return *this;
}
Sequence& Sequence::Insert(float seconds, Tween t) {
    if (TweenSystem* s = TweenSystem::Get())
        s->AddToSequence(*this, t, std::max(seconds, 0.f), false);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    WithRecord(*this, [&](TweenRecord& r) {
        // Adds length without an item, so an interval at the end still lengthens each pass. The
        // comparison also turns away NaN.
        if (!r.started && seconds > 0) {
            r.seqLength += seconds;
            r.duration = r.seqLength;
        }
    });
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenSystem* s = TweenSystem::Get()) s->AppendCallback(*this, std::move(fn));
    return *this;
}

}  // namespace engine
