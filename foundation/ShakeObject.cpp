/*
 * Runs one shake tween at a time; its completion callback restores the start position, and a
 * generation number makes callbacks of older shakes do nothing.
 */
#include "foundation/ShakeObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"

namespace vosk {

ShakeObject::~ShakeObject() {
    ++generation_;
    if (!(tweener == engine::Tween{})) tweener.Kill();
}

void ShakeObject::EndRunning() {
    if (tweener == engine::Tween{}) return;
    engine::Tween running = tweener;
    // Cleared before Complete, so the member is already empty when the callback runs.
    tweener = {};
    running.Complete();  // its end puts the object back
}

void ShakeObject::Shake(float s) {
    // Must come before the position is read and the generation raised: the old callback still
    // matches and puts the object back first.
    EndRunning();
    startPosition_ = transform().position();
    const uint32_t gen = ++generation_;
    tweener = engine::Tweens::ShakePosition(transform(), duration, {s, 0, 0}, 10, 90, true)
                  .OnComplete([this, gen] {
                      if (gen != generation_) return;
                      tweener = {};
                      transform().SetPosition(startPosition_);
                  });
}

void ShakeObject::OnDisable() {
    EndRunning();
}

ENGINE_COMPONENT(ShakeObject, "ShakeObject", ENGINE_FIELD(ShakeObject, duration),
                 ENGINE_FIELD(ShakeObject, strength));

}  // namespace vosk
