/// The two material effects as picture operations, cached per source picture: a greyscale
/// blend and an outline around opaque pixels. SDL's renderer has no shaders, so effects are
/// baked into textures once and reused.
#pragma once
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"

namespace engine::TextureEffects {
/// `src` with `amount` (0..1) of greyscale mixed in.
TexturePtr Greyscale(const TexturePtr& src, float amount);
/// `src` grown by `size` pixels on every side, with an outline of `color` around its opaque
/// pixels (alpha >= 0.5).
TexturePtr Outline(const TexturePtr& src, Color color, int size);
/// The texture for `effect` (the source itself when plain); padding receives the outline's
/// border in pixels.
TexturePtr Apply(const TexturePtr& src, const MaterialEffect& effect, int& padding);
/// Drops cached pictures whose source is gone.
void Collect();
void Clear();
}  // namespace engine::TextureEffects
