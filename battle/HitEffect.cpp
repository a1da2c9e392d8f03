#include "battle/HitEffect.h"

#include "battle/EffectSpriteAnimation.h"
#include "foundation/BlingGreyscale.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void HitEffect::SetColor(engine::Color c) {
    for (engine::Color& f : frameColors) f = {c.r, c.g, c.b, f.a};
}

void HitEffect::SetHitSprite(engine::SpriteRenderer* s) {
    if (blingEffect) blingEffect->SetSyncSprite(s);
}

void HitEffect::Init(engine::Vector3 initPos, engine::Vector3 finishPos,
                     EffectCompleteAction action) {
    Effect::Init(initPos, finishPos, std::move(action));
    const unsigned gen = generation();
    engine::Ref<HitEffect> self(this);
    // Each part reports only into the start it was made for.
    auto alive = [self, gen] { return self && self->generation() == gen && self->pending(); };
    completeBlingEffect = false;

    int bloodCount = 0;
    for (const auto& b : bloods)
        if (b) ++bloodCount;
    if (bloodCount > 0) {
        completeBlood = false;
        completeBloodCount = 0;
        for (const auto& b : bloods) {
            if (!b) continue;
            b->Init([self, alive, bloodCount] {
                if (!alive()) return;
                if (++self->completeBloodCount >= bloodCount) {
                    self->completeBlood = true;
                    self->CompleteAnimation();
                }
            });
            if (!alive()) return;
        }
    } else {
        completeBlood = true;
    }

    if (hitEffect) {
        completeHitEffect = false;
        hitEffect->Init([self, alive] {
            if (!alive()) return;
            self->completeHitEffect = true;
            self->CompleteAnimation();
        });
        if (!alive()) return;
    } else {
        completeHitEffect = true;
    }

    StartCoroutine(Blink(gen));
}

engine::Routine HitEffect::Blink(unsigned gen) {
    for (const engine::Color& c : frameColors) {
        if (blingSprite) blingSprite->SetColor(c);
        co_await engine::WaitForSeconds(framePerSecond);
        if (gen != generation()) co_return;
    }
    if (gen != generation() || !pending()) co_return;
    completeBlingEffect = true;
    CompleteAnimation();
}

void HitEffect::CompleteAnimation() {
    if (completeBlood && completeHitEffect && completeBlingEffect) Effect::CompleteAnimation();
}

ENGINE_COMPONENT_BASE(HitEffect, "HitEffect", "Effect", ENGINE_FIELD(HitEffect, bloods),
                      ENGINE_FIELD(HitEffect, hitEffect), ENGINE_FIELD(HitEffect, blingEffect),
                      ENGINE_FIELD(HitEffect, blingSprite), ENGINE_FIELD(HitEffect, framePerSecond),
                      ENGINE_FIELD(HitEffect, frameColors));

}  // namespace vosk
