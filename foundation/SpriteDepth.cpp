/*
 * Resolves its two references once at start, then each frame passes the sprite's world y through
 * the depth order and writes the result as the sorting order.
 */
#include "foundation/SpriteDepth.h"

#include "foundation/SpriteDepthOrder.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void SpriteDepth::Start() {
    if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
    if (!order) order = GetComponentInParent<SpriteDepthOrder>();
}

void SpriteDepth::Update() {
    engine::SpriteRenderer* sr = sprite.get();
    SpriteDepthOrder* o = order.get();
    // Does nothing while either reference is empty, so the sprite keeps its last order.
    if (sr && o) sr->SetSortingOrder(o->GetDepth(sr->transform().position().y));
}

ENGINE_COMPONENT(SpriteDepth, "SpriteDepth", ENGINE_FIELD(SpriteDepth, sprite),
                 ENGINE_FIELD(SpriteDepth, order));

}  // namespace vosk
