/// An endless hop: the local y rises by `height` over `duration` with `upEase` and comes back
/// with `downEase`, then hops again, starting when enabled and before the first frame. Disabling
/// stops it and puts the object back where the hop started.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"

namespace vosk {

class BounceTransform : public engine::Component {
public:
    float duration = 0;
    float height = 0;
    engine::Ease upEase = engine::Ease::Unset;
    engine::Ease downEase = engine::Ease::Unset;
    engine::Tween tweener;
    /// Where the running hop started.
    engine::Vector3 defaultPosition;

    ~BounceTransform() override;

    void OnEnable() override { Hop(); }
    void Start() override { Hop(); }
    void OnDisable() override;

private:
    void Hop();
    void Leg(bool up);
    /// Stops the running hop; true when one was running.
    bool Stop();
    uint32_t generation_ = 0;
};

}  // namespace vosk
