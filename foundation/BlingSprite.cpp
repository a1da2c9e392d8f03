/*
 * Builds the pulse from single colour tweens, each completion starting the opposite leg, while a
 * generation number tells a current completion from a stale one.
 */
#include "foundation/BlingSprite.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

BlingSprite::~BlingSprite() {
    Stop();
}

void BlingSprite::Stop() {
    // Outdates the number captured by the running leg, so a late completion cannot start another.
    ++generation_;
    if (!(tweener == engine::Tween{})) tweener.Kill();
    tweener = {};
}

void BlingSprite::Pulse() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    // Enabling and the first frame both come here; the second call replaces the first pulse
    // instead of running beside it.
    Stop();
    if (spriteRenderer) Leg(true);
}

void BlingSprite::Leg(bool toFirst) {
    const uint32_t gen = ++generation_;
    tweener = engine::Tweens::Color(spriteRenderer.get(), toFirst ? color1 : color2, duration)
                  .SetEase(ease)
                  .OnComplete([this, gen, toFirst] {
                      if (gen != generation_ || !spriteRenderer) return;
                      Leg(!toFirst);
                  });
}

void BlingSprite::OnDisable() {
    Stop();
    // Without a completion handler this tween ends the chain at color1.
    if (spriteRenderer)
        tweener = engine::Tweens::Color(spriteRenderer.get(), color1, duration).SetEase(ease);
}

ENGINE_COMPONENT(BlingSprite, "BlingSprite", ENGINE_FIELD(BlingSprite, duration),
                 ENGINE_FIELD(BlingSprite, color1), ENGINE_FIELD(BlingSprite, color2),
                 ENGINE_FIELD(BlingSprite, ease), ENGINE_FIELD(BlingSprite, spriteRenderer));

}  // namespace vosk
