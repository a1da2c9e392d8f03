/*
 * Runs one endless coroutine that copies the followed sprite. Enabling and choosing a new source
 * both go through Restart, which stops the running copy first, so two never run side by side.
 */
#include "foundation/SpriteRendererSyncer.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void SpriteRendererSyncer::SetSyncSprite(engine::SpriteRenderer* renderer) {
    syncSprite = renderer;
    Restart();
}

void SpriteRendererSyncer::OnEnable() {
    if (syncSprite) Restart();
}

void SpriteRendererSyncer::OnDisable() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
}

void SpriteRendererSyncer::Restart() {
    if (routine_) StopCoroutine(routine_);
    routine_ = {};
    // An inactive object starts nothing; OnEnable begins the copy once it is active again.
    if (gameObject()->activeInHierarchy()) routine_ = StartCoroutine(Copy());
}

engine::Routine SpriteRendererSyncer::Copy() {
    for (;;) {
        co_await engine::WaitForEndOfFrame();
        if (!gameObject()->activeInHierarchy()) {
            // Cleared before ending, so a later Restart does not try to stop a finished routine.
            routine_ = {};
            co_return;
        }
        engine::SpriteRenderer* from = syncSprite.get();
        engine::SpriteRenderer* to = sprite.get();
        // An empty reference skips only this frame, and the loop picks up again once both are set.
        if (!from || !to) continue;
        if (to->sprite() != from->sprite()) to->SetSprite(from->sprite());
        to->SetSortingOrder(from->sortingOrder() + 1);
        to->SetFlipX(from->flipX());
    }
}

ENGINE_COMPONENT(SpriteRendererSyncer, "SpriteRendererSyncer",
                 ENGINE_FIELD(SpriteRendererSyncer, sprite),
                 ENGINE_FIELD(SpriteRendererSyncer, syncSprite));

}  // namespace vosk
