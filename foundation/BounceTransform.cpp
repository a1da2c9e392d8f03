#include "foundation/BounceTransform.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"

namespace vosk {

BounceTransform::~BounceTransform() {
    Stop();
}

bool BounceTransform::Stop() {
    ++generation_;
    if (tweener == engine::Tween{}) return false;
    tweener.Kill();
    tweener = {};
    return true;
}

void BounceTransform::Hop() {
    // A hop cut short (enabling and the first frame both start one) goes back to its start
    // first, so the next hop does not start from mid-air and drift upwards.
    if (Stop()) transform().SetLocalPosition(defaultPosition);
    defaultPosition = transform().localPosition();
    Leg(true);
}

void BounceTransform::Leg(bool up) {
    const uint32_t gen = ++generation_;
    const float y = up ? defaultPosition.y + height : defaultPosition.y;
    tweener = engine::Tweens::LocalMoveY(transform(), y, duration)
                  .SetEase(up ? upEase : downEase)
                  .OnComplete([this, gen, up] {
                      if (gen != generation_) return;
                      tweener = {};
                      if (up)
                          Leg(false);
                      else
                          Hop();
                  });
}

void BounceTransform::OnDisable() {
    Stop();
    transform().SetLocalPosition(defaultPosition);
}

ENGINE_COMPONENT(BounceTransform, "BounceTransform", ENGINE_FIELD(BounceTransform, duration),
                 ENGINE_FIELD(BounceTransform, height), ENGINE_FIELD(BounceTransform, upEase),
                 ENGINE_FIELD(BounceTransform, downEase));

}  // namespace vosk
