/// The tween phase of the frame loop: a pool of tween records driven from Runtime::OnLateFrame,
/// each on the scaled or the real frame delta. Records are reused, so running tweens allocate
/// nothing per frame. Tweens made inside the tween phase (in callbacks) first advance on the next
/// frame. A tween whose target object has been destroyed ends without a callback and without
/// touching the object. Game code uses Tweens.h; this header is for the facility's own templates.
///
/// Sections: record layout; system (creation, handle operations, frame update).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Tween.h"

namespace engine {

/// Offset of a shake at progress u in [0, 1]: `segments` straight legs between waypoints on
/// alternating sides, each turned by up to `randomnessDeg`, shrinking to nothing with `fadeOut`.
/// Starts and ends at rest; the same seed gives the same path.
Vector2 ShakeOffset(float u, int segments, Vector2 strength, float randomnessDeg,
                    float startAngleDeg, bool fadeOut, uint32_t seed);

using TweenGetter = void (*)(void* target, float* out);
using TweenSetter = void (*)(void* target, const float* value);

enum class TweenKind : uint8_t { Value, Shake, Sequence, Callback };

struct TweenRecord {
    struct Item {
        uint32_t slot = 0;  // child record (a Callback record for AppendCallback)
        float at = 0;
        float last = -1e30f;  // the child's local time at the last render
        bool done = false;
    };

    uint32_t gen = 1;
    bool alive = false;  // handle valid: running, waiting, or owned by a running sequence
    bool started = false;
    bool inSequence = false;
    bool ignoreTimeScale = false;
    bool relative = false;
    bool hasLink = false;
    TweenKind kind = TweenKind::Value;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    uint8_t channels = 1;
    int loops = 1;
    int lastPass = 0;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;  // seconds past the delay
    float waited = 0;   // seconds of the delay gone

    ObjectHandle link;              // liveness of the target
    const void* key = nullptr;      // what Tweens::Kill(target) compares
    const void* linkObj = nullptr;  // ... and the object it is tied to
    void* target = nullptr;
    TweenGetter get = nullptr;
    TweenSetter set = nullptr;
    float from[4] = {}, to[4] = {}, change[4] = {};

    // Shakes: strength per axis in `to`, start position in `from`.
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    uint32_t seed = 0;

    // Cold: not read on a plain tween's frame.
    std::function<void(float*)> customGet;
    std::function<void(const float*)> customSet;
    std::function<void()> onStart, onComplete;

    std::vector<Item> items;  // sequences
    float seqLength = 0;
    float lastAt = 0;

    /// Length of one run including every pass; infinite for endless loops.
    float FullDuration() const;
};

class TweenSystem final : public System {
public:
    /// The system of the current runtime, made and plugged in on first use; nullptr outside a
    /// runtime.
    static TweenSystem* Get();

    int order() const override { return 0; }
    void OnLateFrame() override;

    // Creation (used by Tweens.h).
    Tween NewValue(void* target, const Object* link, const void* key, int channels, TweenGetter get,
                   TweenSetter set, const float* to, float duration);
    Tween NewCustom(int channels, std::function<void(float*)> get,
                    std::function<void(const float*)> set, const float* to, float duration);
    Tween NewShake(void* target, const Object* link, const void* key, TweenGetter get,
                   TweenSetter set, float duration, const float* strength, int vibrato,
                   float randomness, bool fadeOut);
    Sequence NewSequence();

    bool defaultIgnoreTimeScale = false;

    // Handle operations.
    TweenRecord* Find(const Tween& t);
    const TweenRecord* Find(const Tween& t) const;
    void Kill(const Tween& t, bool complete);
    int KillTarget(const void* key, bool complete);
    void AddToSequence(Sequence& s, Tween t, float at, bool join);
    void AppendCallback(Sequence& s, std::function<void()> fn);
    /// Running top-level tweens (sequence children not counted).
    int ActiveCount() const;

private:
    uint32_t Alloc(TweenKind kind);
    void Free(uint32_t slot);
    void Advance(uint32_t slot, float dt);
    void StartRecord(uint32_t slot);
    /// Shows `slot` at `t` seconds past its delay. False when the target is gone.
    bool RenderAt(uint32_t slot, float t);
    bool ApplyValue(TweenRecord& r, float e);
    bool RenderSequence(uint32_t slot, float local, int pass);
    void CompleteRecord(uint32_t slot);
    void Finish(uint32_t slot);
    bool TargetAlive(const TweenRecord& r) const;

    // Records in fixed chunks: addresses stay put while callbacks add records.
    static constexpr uint32_t kChunkBits = 8;
    TweenRecord& Rec(uint32_t slot) const {
        return chunks_[slot >> kChunkBits][slot & ((1u << kChunkBits) - 1)];
    }
    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    uint32_t count_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;  // top-level records in creation order
    bool inPhase_ = false;
    uint32_t seedCounter_ = 0x9e3779b9u;
};

}  // namespace engine
