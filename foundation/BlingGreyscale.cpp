/*
 * Pulls the followed sprite's state into the overlay on each update, and leaves the overlay as it
 * is while either reference is empty.
 */
#include "foundation/BlingGreyscale.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void BlingGreyscale::Update() {
    engine::SpriteRenderer* from = syncSprite.get();
    engine::SpriteRenderer* to = sprite.get();
    if (!from || !to) return;
    // Set only on a change, so an unchanged picture skips the setter.
    if (to->sprite() != from->sprite()) to->SetSprite(from->sprite());
    to->SetSortingOrder(from->sortingOrder() + 1);
    to->SetFlipX(from->flipX());
}

ENGINE_COMPONENT(BlingGreyscale, "BlingGreyscale", ENGINE_FIELD(BlingGreyscale, sprite),
                 ENGINE_FIELD(BlingGreyscale, syncSprite));

}  // namespace vosk
