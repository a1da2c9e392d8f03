/*
 * Shows a sprite and switches its own object off once the tweener on it reports completion, a
 * callback bound in Awake.
 */
#include "modes/ExploreFieldItem.h"

#include "foundation/ObjectTweener.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void ExploreFieldItem::Awake() {
    if (!effect) effect = GetComponent<ObjectTweener>();
    if (ObjectTweener* pop = effect.get()) {
        // The callback holds a checked reference, so a completion arriving after this component is
        // gone does nothing.
        engine::Ref<ExploreFieldItem> self(this);
        pop->SetCompleteEvent([self] {
            if (self) self->EffectComplete();
        });
    }
}

void ExploreFieldItem::SetSprite(engine::SpritePtr sprite) {
    if (engine::SpriteRenderer* r = itemSprite.get()) r->SetSprite(std::move(sprite));
}

void ExploreFieldItem::EffectComplete() {
    gameObject()->SetActive(false);
}

ENGINE_COMPONENT(ExploreFieldItem, "ExploreFieldItem", ENGINE_FIELD(ExploreFieldItem, itemSprite),
                 ENGINE_FIELD(ExploreFieldItem, effect));

}  // namespace vosk
