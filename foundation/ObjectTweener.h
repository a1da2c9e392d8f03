/// Plays one configured step on its object through the tweening facility: a scale, a move from
/// the local position the object had at creation, or a fade of its screen image and text. The
/// default step plays every time the component is enabled (`auto`) and on request, the press
/// and release steps on pointer press, leave and release. With `loop` a step repeats:
/// `loopCount` more passes, or while the object stays active when `loopCount` is 0 or less;
/// `completeEvent` is raised after every pass. Each tween follows or ignores the time scale as
/// the facility's default said when it was made. Disabling stops the running step.
///
/// A step's end is tied to the play that started it: once the step was stopped, replaced, or
/// its object switched off or destroyed, that end raises nothing, so a pooled object never gets
/// the notice of its previous use.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"

namespace engine {
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace vosk {

class ObjectTweener : public engine::Component {
public:
    enum class Type { NONE = 0, SCALE = 1, MOVING = 2, FADE = 3 };

    /// One step. Values are a local scale (SCALE), an offset from `defaultPosition` (MOVING) or
    /// an alpha in x (FADE).
    struct Data {
        Type type = Type::NONE;
        /// Set the start value before the step begins.
        bool init = false;
        engine::Vector3 initValue;
        engine::Vector3 targetValue;
        float duration = 0;
        engine::Ease ease = engine::Ease::Unset;
        float delay = 0;
    };

    Data downEvent, upEvent, defaultEvent;
    /// The running tween; empty when idle.
    engine::Tween tweener;
    bool auto_ = false;  // template field "auto"
    bool loop = false;
    int loopCount = 0;
    engine::Event<> completeEvent;
    engine::Vector3 defaultPosition;
    int currentLoopCount = 0;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::SpriteRenderer> sprite;
    bool isDown = false;

    ~ObjectTweener() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerExit(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    /// Passes from 0, then `defaultEvent`.
    virtual void Play();
    /// Plays one step (owners pass their own). Nothing while the component is disabled.
    virtual void Play(const Data& step);
    /// `action` becomes the only listener of `completeEvent`.
    void SetCompleteEvent(std::function<void()> action);

protected:
    enum class FadeKind {
        Screen,  // image and text, both taking `init`
        List,    // image without `init`, text with it, and the sprite renderer without it
    };
    /// Stops the running step and starts `step`; returns false when it started no tween.
    bool StartStep(const Data& step, FadeKind fade);
    /// Stops every tween of the running step without completing it.
    void StopStep();
    /// A pass of the running step has ended.
    virtual void StepComplete();
    /// Increments on every new step and whenever the running one is stopped.
    uint32_t generation() const { return generation_; }
    const Data& currentStep() const { return current_; }

private:
    engine::Image* FindImage();
    engine::Text* FindText();
    engine::SpriteRenderer* FindSprite();

    Data current_;
    // A FADE step tweens up to three graphics; `tweener` is the one whose end counts.
    engine::Tween others_[2];
    uint32_t generation_ = 0;
};

ENGINE_ENUM_NAMES(ObjectTweener::Type, {{ObjectTweener::Type::NONE, "NONE"},
                                        {ObjectTweener::Type::SCALE, "SCALE"},
                                        {ObjectTweener::Type::MOVING, "MOVING"},
                                        {ObjectTweener::Type::FADE, "FADE"}})

}  // namespace vosk

/// Steps in templates: {"type": "SCALE", "init": true, "initValue": [0, 0, 1],
/// "targetValue": [1, 1, 1], "duration": 0.3, "ease": "OutBack", "delay": 0}; keys left out keep
/// their defaults.
template <>
struct engine::FieldTraits<vosk::ObjectTweener::Data> {
    static void Read(vosk::ObjectTweener::Data& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::ObjectTweener::Data& dst, const vosk::ObjectTweener::Data& src,
                     CopyContext&) {
        dst = src;
    }
};
