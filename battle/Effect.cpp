/*
 * Plays an effect once: it shows the object, starts its sound and an optional move in two legs,
 * then calls the completion action and hides the object. Completion can come from the end of the
 * second leg or from a timeout, and pending_ lets only the first of them through. generation_ goes
 * up with each start, so calls left over from an earlier use no longer match and do nothing. Both
 * Init forms follow the same order: clear the old run, show, store the action, animate, then arm
 * the timeout.
 */
#include "battle/Effect.h"

#include <stdexcept>

#include "foundation/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/motion/TweenSystem.h"
#include "platform/motion/Tweens.h"

namespace vosk {

void Effect::Init(EffectCompleteAction action) {
    BeginStart();
    gameObject()->SetActive(true);
    // Replaces the action of a start that hasn't completed; that earlier action is then never
    // called.
    completeAction = std::move(action);
    pending_ = true;
    // StartAnimation may already finish the effect or start it again. The number and pending_
    // reveal both, so that no timeout is armed for a run that is over.
    const unsigned gen = generation_;
    StartAnimation();
    if (gen == generation_ && pending_ && !CompletesByItself()) ArmTimeout();
}

// The second vector is ignored. The position is set before the object is activated, so the effect
// doesn't appear at its old place first.
void Effect::Init(engine::Vector3 initPosition, engine::Vector3, EffectCompleteAction action) {
    BeginStart();
    transform().SetPosition(initPosition);
    gameObject()->SetActive(true);
    completeAction = std::move(action);
    pending_ = true;
    const unsigned gen = generation_;
    StartAnimation();
    if (gen == generation_ && pending_ && !CompletesByItself()) ArmTimeout();
}

void Effect::BeginStart() {
    // Raised before anything is stopped: a call made for run 4 that still arrives during run 5
    // fails its comparison.
    ++generation_;
    // Legs and waits of an earlier use must not move or finish this one.
    engine::Tweens::Kill(gameObject());
    if (timeout_) StopCoroutine(timeout_);
    timeout_ = {};
}

void Effect::StartAnimation() {
    if (!effectSound.empty() && SoundManager::HasInstance())
        SoundManager::Instance()->PlayEffect(gameObject(), effectSound, 1, false);
    // Other types have no tween here, so their completion has to come from the timeout or from a
    // call to CompleteAnimation.
    if (tweenData.type != TweenType::MOVE) return;
    engine::Transform& tr = transform();
    const TweenData& d = tweenData;
    // The second leg is copied at the start, so changing tweenData during the first leg doesn't
    // alter a move under way.
    legTo_ = d.finishValue;
    legDuration_ = d.finishDuration;
    legEase_ = d.finishEase;
    // Both legs move this object, so their calls may hold the effect by pointer (see
    // CompleteFor); they hold nothing more and take no storage.
    engine::Tweens::LocalMove(tr, d.targetValue, d.initDuration)
        .SetRelative()
        .SetEase(d.initEase)
        .OnComplete([self = this, gen = generation_] {
            // Both legs are relative and add up: a target of (0, 2, 0) followed by a finish of (1,
            // 0, 0) ends at (1, 2, 0) from the starting point.
            if (gen != self->generation_) return;
            engine::Tweens::LocalMove(self->transform(), self->legTo_, self->legDuration_)
                .SetRelative()
                .SetEase(self->legEase_)
                .OnComplete(self->CompleteFor(gen));
        });
}

void Effect::OnDestroy() {
    // Its tweens' calls hold it by pointer; an effect removed from a living object ends them.
    if (engine::TweenSystem* tweens = engine::TweenSystem::Get())
        tweens->KillTarget(gameObject(), false);
}

void Effect::CompleteAnimation() {
    // Cleared first, so that a second completion arriving while the action runs is turned away by
    // CompleteIf.
    pending_ = false;
    if (timeout_) StopCoroutine(timeout_);
    timeout_ = {};
    const unsigned gen = generation_;
    // The action is moved out before it is called because it may call Init, which stores a new one
    // in this member. The explicit null is needed since a moved-from function has no defined
    // content.
    EffectCompleteAction action = std::move(completeAction);
    completeAction = nullptr;
    // The action may also destroy the effect; the Ref shows this, and no member is touched
    // afterwards.
    engine::Ref<Effect> self(this);
    if (action) action();
    // The action may have started the effect again: that start keeps it shown.
    if (!self || gen != generation_) return;
    gameObject()->SetActive(false);
}

std::function<void()> Effect::CompleteFor(unsigned generation) {
    return [self = this, generation] { self->CompleteIf(generation); };
}

void Effect::CompleteIf(unsigned generation) {
    if (generation == generation_ && pending_) CompleteAnimation();
}

void Effect::ArmTimeout() {
    // A timeout of zero or less means none. An object hidden through a parent gets none either, as
    // its coroutine couldn't run.
    if (completeTimeout <= 0 || !gameObject()->activeInHierarchy()) return;
    timeout_ = StartCoroutine(TimeoutWait(generation_, completeTimeout));
}

engine::Routine Effect::TimeoutWait(unsigned generation, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The handle is dropped before completing; otherwise CompleteAnimation would stop the very
    // coroutine it is being called from.
    timeout_ = {};
    if (generation == generation_ && pending_) CompleteAnimation();
}

ENGINE_COMPONENT(Effect, "Effect", ENGINE_FIELD(Effect, effectSound),
                 ENGINE_FIELD(Effect, tweenData), ENGINE_FIELD(Effect, completeTimeout));

}  // namespace vosk

// Reads the tween settings key by key. Keys may come in any order, and those left out keep the
// value the struct already had. An unknown key throws, so a misspelt setting is noticed at loading
// instead of being ignored.
void engine::FieldTraits<vosk::Effect::TweenData>::Read(vosk::Effect::TweenData& v,
                                                        const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("an effect tween is an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == "type")
            v.type = JsonToEnumNumber<vosk::TweenType>(value);
        else if (key == "initValue")
            from_json(value, v.initValue);
        else if (key == "initDuration")
            v.initDuration = value.get<float>();
        else if (key == "initEase")
            FieldTraits<Ease>::Read(v.initEase, value, ctx);
        else if (key == "targetValue")
            from_json(value, v.targetValue);
        else if (key == "finishValue")
            from_json(value, v.finishValue);
        else if (key == "finishDuration")
            v.finishDuration = value.get<float>();
        else if (key == "finishEase")
            FieldTraits<Ease>::Read(v.finishEase, value, ctx);
        else
            throw std::runtime_error("unknown effect tween key '" + key + "'");
    }
}
