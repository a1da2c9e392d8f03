/*
 * Sends a marker from one transform to another as two tweens, one for each axis, and lets the x
 * tween alone decide the arrival. SetData ends the marker's earlier flight before it begins a new
 * one, so one marker can be used again and again. A missing end skips the tweens and arrives at
 * once.
 */
#include "ui/ChargeCoinIndicator.h"

#include "foundation/RandomPick.h"
#include "platform/core/ComponentType.h"
#include "platform/motion/Tweens.h"

namespace vosk {
void ChargeCoinIndicator::SetData(engine::Transform* from, engine::Transform* target,
                                  engine::Camera* fromCamera, engine::Camera* targetCamera,
                                  std::function<void()> action) {
    FinishFlight();
    gameObject()->SetActive(true);
    float duration = RandomPick::RandomRange(durationMin, durationMax);
    BeginFlight(std::move(action));
    // BeginFlight has already taken the action, so arriving here still runs it.
    if (!from || !target) {
        Arrive();
        return;
    }
    // Each end is converted with its own camera, since the two may be drawn by different ones.
    engine::Vector3 end = UIPoint(*target, targetCamera);
    engine::Vector3 start = UIPoint(*from, fromCamera);
    transform().SetLocalPosition(start);
    engine::Ref<ChargeCoinIndicator> self(this);
    // The y move ends in the same frame; the arrival stops it before it could touch the marker
    // again once pooled.
    engine::Tweens::LocalMoveX(transform(), end.x, duration).SetEase(easeX).OnComplete([self] {
        if (self) self->Arrive();
    });
    engine::Tweens::LocalMoveY(transform(), end.y, duration).SetEase(easeY);
}

ENGINE_COMPONENT_BASE(ChargeCoinIndicator, "ChargeCoinIndicator", "Indicator",
                      ENGINE_FIELD(ChargeCoinIndicator, durationMin),
                      ENGINE_FIELD(ChargeCoinIndicator, durationMax),
                      ENGINE_FIELD(ChargeCoinIndicator, easeX),
                      ENGINE_FIELD(ChargeCoinIndicator, easeY));

}  // namespace vosk
