/*
 * Runs a component's tween steps one at a time. Enabling, pointer events and owners all arrive at
 * Play, which hands the step to StartStep. That builds up to three tweens, and the end of the last
 * one leads to StepComplete, which raises completeEvent and, when looping, plays the stored copy
 * again. The counter generation_ ties these together: stopping or starting a step raises it, and a
 * completion carrying an older number does nothing. Awake has to run before a MOVING step, whose
 * positions are offsets from the place it records.
 */
#include "foundation/ObjectTweener.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/JsonNumber.h"
#include "platform/motion/Tweens.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

void KillIfSet(engine::Tween& t) {
    // An empty handle is left alone: asking the facility would install it.
    if (!(t == engine::Tween{})) t.Kill();
    // Emptying the handle keeps a later StopStep from killing the same tween twice.
    t = {};
}

template <class G>
void SetAlpha(G* g, float a) {
    engine::Color c = g->color();
    c.a = a;
    g->SetColor(c);
}

}  // namespace

ObjectTweener::~ObjectTweener() {
    // The step's end calls back into this component: it must not outlive it.
    StopStep();
}

void ObjectTweener::Awake() {
    // Taken once, so repeated or interrupted moves share one base instead of drifting: from x 10
    // with a target offset of 5, a second pass ends at 15 again, not at 20.
    defaultPosition = transform().localPosition();
}

void ObjectTweener::OnEnable() {
    if (auto_) Play();
}

void ObjectTweener::OnDisable() {
    StopStep();
}

void ObjectTweener::OnPointerDown(engine::PointerEventData&) {
    // Set even when the press itself has no step, because upEvent may still have to answer this
    // press.
    isDown = true;
    if (downEvent.type != Type::NONE) {
        currentLoopCount = 0;
        Play(downEvent);
    }
}

void ObjectTweener::OnPointerExit(engine::PointerEventData&) {
    // Leaving clears isDown, so the release that follows plays nothing, and neither does a pointer
    // that merely crosses the object.
    if (isDown && upEvent.type != Type::NONE) {
        currentLoopCount = 0;
        Play(upEvent);
    }
    isDown = false;
}

void ObjectTweener::OnPointerUp(engine::PointerEventData& e) {
    OnPointerExit(e);  // a release plays the same as a leave, once per press
}

void ObjectTweener::Play() {
    // Without the reset, a replay after a finished loop would start with the count already past
    // loopCount and be refused.
    currentLoopCount = 0;
    Play(defaultEvent);
}

// Leaves currentLoopCount alone, because StepComplete repeats a step through here and the count
// must survive between passes.
void ObjectTweener::Play(const Data& step) {
    if (!isActiveAndEnabled()) return;
    StartStep(step, FadeKind::Screen);
}

void ObjectTweener::SetCompleteEvent(std::function<void()> action) {
    completeEvent.RemoveAllListeners();
    completeEvent.AddListener(std::move(action));
}

void ObjectTweener::StopStep() {
    // Raised before the kills, so an old completion that still arrives finds its number outdated.
    ++generation_;
    KillIfSet(tweener);
    for (engine::Tween& t : others_) KillIfSet(t);
}

bool ObjectTweener::StartStep(const Data& step, FadeKind fade) {
    StopStep();
    // With loopCount 2 the step plays at counts 0, 1 and 2 and is refused at 3: three passes in
    // all.
    if (loop && loopCount > 0 && currentLoopCount > loopCount) return false;
    current_ = step;  // the owner's step may go away; a loop plays this copy again
    engine::Transform& tr = transform();
    engine::Tween made[3];
    int count = 0;
    switch (step.type) {
        case Type::SCALE:
            if (step.init) tr.SetLocalScale(step.initValue);
            made[count++] = engine::Tweens::Scale(tr, step.targetValue, step.duration);
            break;
        case Type::MOVING:
            if (step.init) tr.SetLocalPosition(defaultPosition + step.initValue);
            made[count++] =
                engine::Tweens::LocalMove(tr, defaultPosition + step.targetValue, step.duration);
            break;
        case Type::FADE: {
            const float from = step.initValue.x, to = step.targetValue.x;
            if (engine::Image* img = FindImage()) {
                if (step.init && fade == FadeKind::Screen) SetAlpha(img, from);
                made[count++] = engine::Tweens::Fade(img, to, step.duration);
            }
            if (engine::Text* txt = FindText()) {
                if (step.init) SetAlpha(txt, from);
                made[count++] = engine::Tweens::Fade(txt, to, step.duration);
            }
            if (fade == FadeKind::List)
                if (engine::SpriteRenderer* sr = FindSprite())
                    made[count++] = engine::Tweens::Fade(sr, to, step.duration);
            break;
        }
        case Type::NONE:
        default:
            break;
    }
    // Without a tween there is no completion either: a NONE step, or a fade that finds no graphic,
    // raises no completeEvent and ends a loop.
    if (count == 0) return false;

    // Every tween of the step keeps its delay and ease; only the last one's end counts, so a
    // fade of several graphics ends the step once.
    for (int i = 0; i < count; ++i) made[i].SetDelay(step.delay).SetEase(step.ease);
    // The callback keeps this play's number by value; once generation_ has moved on, the handles
    // may belong to another step and must not be cleared.
    const uint32_t gen = ++generation_;
    made[count - 1].OnComplete([this, gen] {
        if (gen != generation_) return;
        // Dropped before StepComplete, so a listener that starts a new step there does not make
        // StopStep kill finished tweens.
        tweener = {};
        for (engine::Tween& t : others_) t = {};
        // A step that ends on an object switched off meanwhile (returned to its pool) goes no
        // further: its notice belongs to the object's previous use.
        if (!gameObject()->activeInHierarchy()) return;
        StepComplete();
    });
    tweener = made[count - 1];
    // Two places suffice because the last tween goes to tweener: with an image and a text, the
    // image's lands in others_[0].
    for (int i = 0; i + 1 < count; ++i) others_[i] = made[i];
    return true;
}

void ObjectTweener::StepComplete() {
    const uint32_t gen = generation_;
    completeEvent.Invoke();
    // A listener that started another step, or switched the object off, ends this loop.
    if (gen != generation_ || !loop || !gameObject()->activeSelf()) return;
    ++currentLoopCount;
    Play(current_);
}

// A reference already set wins; otherwise the component is looked up on first use and kept. While
// none is found, the next fade asks again.
engine::Image* ObjectTweener::FindImage() {
    if (!image) image = GetComponent<engine::Image>();
    return image.get();
}

engine::Text* ObjectTweener::FindText() {
    if (!text) text = GetComponent<engine::Text>();
    return text.get();
}

engine::SpriteRenderer* ObjectTweener::FindSprite() {
    if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
    return sprite.get();
}

// The keyword auto cannot name a member, so that field's template name is given by hand.
ENGINE_COMPONENT(ObjectTweener, "ObjectTweener", ENGINE_FIELD(ObjectTweener, downEvent),
                 ENGINE_FIELD(ObjectTweener, upEvent), ENGINE_FIELD(ObjectTweener, defaultEvent),
                 ::engine::MakeField("auto", &ObjectTweener::auto_),
                 ENGINE_FIELD(ObjectTweener, loop), ENGINE_FIELD(ObjectTweener, loopCount),
                 ENGINE_FIELD(ObjectTweener, image), ENGINE_FIELD(ObjectTweener, text),
                 ENGINE_FIELD(ObjectTweener, sprite));

}  // namespace vosk

// Members whose keys are absent keep the values v came with. An unknown key throws, so a misspelt
// one is not silently ignored.
void engine::FieldTraits<vosk::ObjectTweener::Data>::Read(vosk::ObjectTweener::Data& v,
                                                          const nlohmann::json& j,
                                                          ReadContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("a tween step is an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& value = it.value();
        if (key == "type")
            v.type = value.get<vosk::ObjectTweener::Type>();
        else if (key == "init")
            v.init = value.get<bool>();
        else if (key == "initValue")
            from_json(value, v.initValue);
        else if (key == "targetValue")
            from_json(value, v.targetValue);
        else if (key == "duration")
            v.duration = engine::JsonToFloat(value);
        else if (key == "ease")
            FieldTraits<Ease>::Read(v.ease, value, ctx);
        else if (key == "delay")
            v.delay = engine::JsonToFloat(value);
        else
            throw std::runtime_error("unknown tween step key '" + key + "'");
    }
}
