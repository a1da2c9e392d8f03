/*
 * Slides a panel by a local position tween and switches its object off once it is out. Show and
 * the destructor raise generation_, and the end callback of a slide acts only while the number it
 * captured is still current, so a replaced slide cannot switch off a panel that has since been
 * told to show.
 */
#include "foundation/MovingUIObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"

namespace vosk {

MovingUIObject::~MovingUIObject() {
    ++generation_;
    if (!(tween == engine::Tween{})) tween.Kill();
}

void MovingUIObject::Awake() {
    initPosition = transform().localPosition();
}

void MovingUIObject::Start() {
    if (!initShow) StartCoroutine(HideAtEndOfFrame());
}

engine::Routine MovingUIObject::HideAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    transform().SetLocalPosition(hidePosition);
    gameObject()->SetActive(false);
}

void MovingUIObject::OnDisable() {
    if (tween == engine::Tween{}) return;
    // Completing runs the slide's end, which knows the panel by this generation.
    engine::Tween running = tween;
    // Emptied before Complete, so an OnDisable reached again from the end callback finds no slide
    // and returns.
    tween = {};
    running.Complete();
}

void MovingUIObject::Show(bool show) {
    if (show == isShow) return;
    isShow = show;
    const uint32_t gen = ++generation_;
    if (!(tween == engine::Tween{})) tween.Kill();
    tween = {};
    // On before either slide, since hiding too needs the panel visible until it is out.
    gameObject()->SetActive(true);
    tween =
        engine::Tweens::LocalMove(transform(), show ? initPosition : hidePosition, tweenDuration)
            .OnComplete([this, gen, show] {
                if (gen != generation_) return;
                tween = {};
                if (!show) gameObject()->SetActive(false);
            });
}

ENGINE_COMPONENT(MovingUIObject, "MovingUIObject", ENGINE_FIELD(MovingUIObject, initShow),
                 ENGINE_FIELD(MovingUIObject, hidePosition),
                 ENGINE_FIELD(MovingUIObject, tweenDuration));

}  // namespace vosk
