#include "battle/HitEffect.h"

#include "platform/core/ComponentType.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void HitEffect::SetColor(engine::Color c) {
    color = {c.r, c.g, c.b, color.a};
}

void HitEffect::SetHitSprite(engine::SpriteRenderer* s) {
    hitSprite = s;
}

ENGINE_COMPONENT_BASE(HitEffect, "HitEffect", "Effect");

}  // namespace vosk
