/*
 * Joins three parts that run side by side into one completion. Init starts the base effect, then
 * the bloods, the hit animation and the blink. Each part sets its own flag and calls
 * CompleteAnimation, which reaches the base only when all three flags are set; absent bloods or an
 * absent hit animation count as done. The generation number and pending() keep a part of an ended
 * or replaced start from completing the present one.
 */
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

void HitEffect::BeginStart() {
    Effect::BeginStart();
    for (const auto& b : bloods)
        if (b) b->completeAction = nullptr;
    if (hitEffect) hitEffect->completeAction = nullptr;
}

void HitEffect::Init(engine::Vector3 initPos, engine::Vector3 finishPos,
                     EffectCompleteAction action) {
    Effect::Init(initPos, finishPos, std::move(action));
    const unsigned gen = generation();
    engine::Ref<HitEffect> self(this);
    // A part finishing inside its own start may complete this one, or a listener start it anew.
    auto alive = [self, gen] { return self && self->generation() == gen && self->pending(); };
    // Cleared before any part starts: `completeHitEffect` may still be true from the last start,
    // so this flag holds back a blood that finishes inside its own Init.
    completeBlingEffect = false;

    // Counted before any blood starts. With two bloods, one that finishes at once makes 1 of 2 and
    // the effect still waits for the other.
    bloodTotal_ = 0;
    for (const auto& b : bloods)
        if (b) ++bloodTotal_;
    // The parts' completions hold only the reference (no allocation per hit): the start they
    // belong to is the pending one, as every start takes the earlier ones back (BeginStart).
    if (bloodTotal_ > 0) {
        completeBlood = false;
        completeBloodCount = 0;
        for (const auto& b : bloods) {
            if (!b) continue;
            b->Init([self] {
                HitEffect* h = self.get();
                if (!h || !h->pending()) return;
                if (++h->completeBloodCount >= h->bloodTotal_) {
                    h->completeBlood = true;
                    h->CompleteAnimation();
                }
            });
            if (!alive()) return;
        }
    } else {
        completeBlood = true;
    }

    if (hitEffect) {
        completeHitEffect = false;
        hitEffect->Init([self] {
            HitEffect* h = self.get();
            if (!h || !h->pending()) return;
            h->completeHitEffect = true;
            h->CompleteAnimation();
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
        // A newer start runs its own Blink, so the old one leaves before it writes another colour.
        if (gen != generation()) co_return;
    }
    // Without colours the loop never runs, so this check covers that case too.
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
