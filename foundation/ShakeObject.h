/// Shakes its object sideways for `duration` and puts it back where the shake started. A new
/// shake first ends the running one at its start position; so does switching the object off,
/// so a pooled object is never moved back to where its previous use stood.
#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/motion/Tween.h"

namespace vosk {

class ShakeObject : public engine::Component {
public:
    float duration = 0;
    float strength = 1;
    engine::Tween tweener;

    ~ShakeObject() override;

    void Shake() { Shake(strength); }
    void Shake(float strength);
    void OnDisable() override;

private:
    void EndRunning();
    engine::Vector3 startPosition_;
    uint32_t generation_ = 0;
};

}  // namespace vosk
