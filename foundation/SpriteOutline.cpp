/*
 * Writes the outline inputs into the renderer's property block and keeps them there. Enabling and
 * a frame that finds them changed lead to UpdateOutline(true), disabling to UpdateOutline(false).
 * The renderer is looked up on enabling alone, and without one the rest does nothing.
 */
#include "foundation/SpriteOutline.h"

#include <algorithm>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {

void SpriteOutline::OnEnable() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
    UpdateOutline(true);
}

void SpriteOutline::Update() {
    // Kept on every frame against anything that rewrites the block; written only when it differs.
    engine::SpriteRenderer* sr = spriteRenderer.get();
    if (!sr) return;
    const engine::MaterialPropertyBlock& b = sr->propertyBlock();
    // Clamped just as UpdateOutline clamps it: for an outlineSize of 20 the block holds 16, and
    // comparing that with 20 would rewrite the block every frame.
    const float size = static_cast<float>(std::clamp(outlineSize, 0, kMaxOutlineSize));
    if (b.GetFloat("_Outline") == 1 && b.GetColor("_OutlineColor") == color &&
        b.GetFloat("_OutlineSize") == size)
        return;
    UpdateOutline(true);
}

void SpriteOutline::OnDisable() {
    UpdateOutline(false);
}

void SpriteOutline::UpdateOutline(bool outline) {
    engine::SpriteRenderer* sr = spriteRenderer.get();
    if (!sr) return;
    engine::MaterialPropertyBlock block;
    // Starts from the renderer's present block, so values other than the outline's survive the
    // write back.
    sr->GetPropertyBlock(block);
    block.SetFloat("_Outline", outline ? 1.f : 0.f);
    block.SetColor("_OutlineColor", color);
    block.SetFloat("_OutlineSize", static_cast<float>(std::clamp(outlineSize, 0, kMaxOutlineSize)));
    sr->SetPropertyBlock(block);
}

ENGINE_COMPONENT(SpriteOutline, "SpriteOutline", ENGINE_FIELD(SpriteOutline, color),
                 ENGINE_FIELD(SpriteOutline, outlineSize),
                 ENGINE_FIELD(SpriteOutline, spriteRenderer));

}  // namespace vosk
