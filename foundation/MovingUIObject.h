/// A panel that slides between the local position it had at creation and `hidePosition` over
/// `tweenDuration`, switched on to slide in and off once it has slid out. With `initShow` off it
/// starts hidden: at the end of its first frame it moves to `hidePosition` and switches off.
/// `isShow` starts false, so a panel shown from the start ignores a hide until it has once been
/// shown.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/motion/Tween.h"

namespace vosk {

class MovingUIObject : public engine::Component {
public:
    bool initShow = true;
    engine::Vector3 hidePosition;
    float tweenDuration = 0;
    bool isShow = false;
    engine::Vector3 initPosition;
    /// The running slide; empty when idle.
    engine::Tween tween;

    ~MovingUIObject() override;

    void Awake() override;
    void Start() override;
    /// A slide cut off by switching the panel off ends where it was going.
    void OnDisable() override;

    /// Slides in (true) or out (false); nothing when already so.
    void Show(bool show);

private:
    engine::Routine HideAtEndOfFrame();
    uint32_t generation_ = 0;
};

}  // namespace vosk
