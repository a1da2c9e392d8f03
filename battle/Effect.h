/// A pooled one-shot visual effect (hits, deaths, arrivals, pickup arcs, the tap marker): a start
/// (Init) shows it, arms one completion action and plays it; completion runs the action once,
/// forgets it and hides the object. Owners put the effect back into its pool in the action.
///
/// Every start is numbered: a completion that arrives from an earlier start (a tween or a part
/// of a use the owner already restarted) is ignored, so an effect reused mid-flight completes
/// once, for its latest start. An effect that cannot finish by itself (a part missing, a type
/// that plays nothing) completes after `completeTimeout` seconds of game time, so that it still
/// goes back to its pool. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/motion/Ease.h"

namespace vosk {

/// Runs once when an effect completes; the owner returns the effect to its pool in it. Effects
/// start on every hit: an action holding no more than one reference fits the call's own storage
/// and allocates nothing.
using EffectCompleteAction = std::function<void()>;

template <class T>
class ObjectPooler;

/// Stored as its number.
enum class TweenType { NONE = 0, FADE_IN = 1, FADE_OUT = 2, SIZE = 3, MOVE = 4, JUMP = 5 };

class Effect : public engine::Component {
public:
    /// The tween of an effect, template data.
    struct TweenData {
        TweenType type = TweenType::NONE;
        /// Start scale or start local position.
        engine::Vector3 initValue;
        float initDuration = 0;
        engine::Ease initEase = engine::kDefaultEase;
        /// The first leg's offset (MOVE of the base) or the jump's peak height (y).
        engine::Vector3 targetValue;
        /// End scale, end local position, or the second leg's offset (MOVE of the base).
        engine::Vector3 finishValue;
        float finishDuration = 0;
        engine::Ease finishEase = engine::kDefaultEase;
    };

    // --- Settings ---------------------------------------------------------------------------
    /// Effect sound under "Sound/Effect/"; empty: none.
    std::string effectSound;
    TweenData tweenData;
    /// Seconds after which a start that cannot complete by itself completes anyway.
    float completeTimeout = 3;

    // --- State ------------------------------------------------------------------------------
    /// The pending completion, empty when none.
    EffectCompleteAction completeAction;
    /// The pool a pooled start puts the effect back into, while its owner lives (set by the
    /// one who takes the effect from the pool; the completion then needs to hold nothing else).
    ObjectPooler<Effect>* homePool = nullptr;
    engine::Ref<engine::Component> homeOwner;

    /// Shows the effect, arms `action` and plays it.
    virtual void Init(EffectCompleteAction action);
    /// The same at the world point `initPosition` (the base ignores `finishPosition`).
    virtual void Init(engine::Vector3 initPosition, engine::Vector3 finishPosition,
                      EffectCompleteAction action);

    /// Counts the starts; a completion bound to an older number is ignored.
    unsigned generation() const { return generation_; }
    /// A start is armed and has not completed.
    bool pending() const { return pending_; }

protected:
    /// The sound, and for MOVE the base's two relative legs.
    virtual void StartAnimation();
    /// Runs the pending action once, forgets it and hides the object.
    virtual void CompleteAnimation();

    /// Whether the start just made will complete without help; when not, the time-out is armed.
    /// The base completes through its MOVE legs only.
    virtual bool CompletesByItself() const { return tweenData.type == TweenType::MOVE; }

    /// A call that completes this effect only while the start it was made in is the latest and
    /// still pending. It holds the effect by pointer and the number (small enough to take no
    /// storage), so it goes only to tweens of the effect's own object: they end with it, and an
    /// effect removed on its own ends them (OnDestroy).
    std::function<void()> CompleteFor(unsigned generation);
    /// Completes now when the start numbered `generation` is the latest and still pending.
    void CompleteIf(unsigned generation);

    /// Bumps the start number and stops what an earlier start left running.
    virtual void BeginStart();

    void OnDestroy() override;

private:
    void ArmTimeout();
    engine::Routine TimeoutWait(unsigned generation, float seconds);

    unsigned generation_ = 0;
    bool pending_ = false;
    // The second leg of a MOVE, as the start read it.
    engine::Vector3 legTo_;
    float legDuration_ = 0;
    engine::Ease legEase_ = engine::kDefaultEase;
    engine::Coroutine timeout_;
};

}  // namespace vosk

namespace engine {

template <>
struct FieldTraits<vosk::Effect::TweenData> {
    static void Read(vosk::Effect::TweenData& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::Effect::TweenData& dst, const vosk::Effect::TweenData& src,
                     CopyContext&) {
        dst = src;
    }
};

}  // namespace engine
