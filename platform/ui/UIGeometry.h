/// Geometry helpers shared by the UI graphics: quads from local rectangles to output pixels,
/// with clipping against an excluded rectangle (inverted masks).
#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace engine::UIGeometry {

struct UVRect {
    float u0, v0, u1, v1;  // v0 at the rect's bottom
};

/// Texture coordinates of a sprite's rect (whole texture without a sprite).
UVRect SpriteUV(const Sprite* s);
/// Emits `local` (element space) with texture coordinates `uv`.
void Quad(DrawContext& ctx, const TexturePtr& tex, Rect local, UVRect uv, Color color);
/// Emits a fan (first point is the centre) in element space.
void Fan(DrawContext& ctx, const TexturePtr& tex, const Vector2* local, const Vector2* uv, int n,
         Color color);

}  // namespace engine::UIGeometry
