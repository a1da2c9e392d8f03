/*
 * Turns rectangles and fans in an element's local space into textured geometry in output pixels.
 * Quad and Fan map points through the context's `toPixels` and pass its clip on to the draw list.
 * Quad also cuts an axis-aligned rectangle into pieces around the context's excluded area.
 */
#include "platform/ui/UIGeometry.h"

#include <algorithm>
#include <vector>

namespace engine::UIGeometry {

// Flips v, since v0 belongs to the rect's bottom. In a 256 x 256 texture the rect (64, 0, 64, 64)
// gives u 0.25 to 0.5, v0 = 1 and v1 = 0.75.
UVRect SpriteUV(const Sprite* s) {
    if (!s || !s->texture() || s->texture()->width() <= 0) return {0, 1, 1, 0};
    float tw = static_cast<float>(s->texture()->width()),
          th = static_cast<float>(s->texture()->height());
    Rect r = s->rect();
    return {r.x / tw, 1 - r.y / th, (r.x + r.width) / tw, 1 - (r.y + r.height) / th};
}

namespace {
void EmitPixels(DrawContext& ctx, const TexturePtr& tex, Vector2 p0, Vector2 p1, UVRect uv,
                Color c) {
    // p0: pixel corner of the rect's local bottom-left, p1: of its top-right.
    Vector2 pos[4] = {{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    Vector2 tuv[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    ctx.list->AddQuad(tex, pos, tuv, c, ctx.clip);
}
}  // namespace

void Quad(DrawContext& ctx, const TexturePtr& tex, Rect local, UVRect uv, Color color) {
    if (local.width <= 0 || local.height <= 0) return;
    const Affine2D& m = ctx.toPixels;
    Vector2 c[4] = {m.Apply({local.xMin(), local.yMin()}), m.Apply({local.xMax(), local.yMin()}),
                    m.Apply({local.xMax(), local.yMax()}), m.Apply({local.xMin(), local.yMax()})};
    // The cut below works on horizontal and vertical pixel edges, so a rotated or skewed quad
    // takes the plain path.
    bool axisAligned = std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f;
    if (!ctx.exclude.enabled || !axisAligned) {
        Vector2 tuv[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
        ctx.list->AddQuad(tex, c, tuv, color, ctx.clip);
        return;
    }
    // Drawn only outside the excluded rectangle: up to four pieces around it.
    Vector2 p0 = c[0], p1 = c[2];
    // Maps a pixel back to its texture coordinate, so a piece shows the same part of the image as
    // the uncut quad. From 100 to 200 with u 0 to 1, x = 125 gives 0.25. Mirrored quads work too,
    // as p0 and p1 keep their order here.
    auto lerpU = [&](float x) { return uv.u0 + (uv.u1 - uv.u0) * (x - p0.x) / (p1.x - p0.x); };
    auto lerpV = [&](float y) { return uv.v0 + (uv.v1 - uv.v0) * (y - p0.y) / (p1.y - p0.y); };
    float ex0 = static_cast<float>(ctx.exclude.x),
          ex1 = static_cast<float>(ctx.exclude.x + ctx.exclude.w);
    float ey0 = static_cast<float>(ctx.exclude.y),
          ey1 = static_cast<float>(ctx.exclude.y + ctx.exclude.h);
    float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x), y0 = std::min(p0.y, p1.y),
          y1 = std::max(p0.y, p1.y);
    auto piece = [&](float a0, float b0, float a1, float b1) {
        // Empty pieces stop before the interpolation, which also keeps a quad of zero pixel size
        // from dividing by zero.
        if (a1 <= a0 || b1 <= b0) return;
        UVRect u{lerpU(a0), lerpV(b0), lerpU(a1), lerpV(b1)};
        EmitPixels(ctx, tex, {a0, b0}, {a1, b1}, u, color);
    };
    // Clamping covers a hole that misses the quad. One entirely above it gives cy0 = cy1 = y0, and
    // the "below" piece becomes the whole quad.
    float cy0 = std::clamp(ey0, y0, y1), cy1 = std::clamp(ey1, y0, y1);
    float cx0 = std::clamp(ex0, x0, x1), cx1 = std::clamp(ex1, x0, x1);
    piece(x0, y0, x1, cy0);    // above the hole (pixel y down)
    piece(x0, cy1, x1, y1);    // below
    piece(x0, cy0, cx0, cy1);  // left
    piece(cx1, cy0, x1, cy1);  // right
}

void Fan(DrawContext& ctx, const TexturePtr& tex, const Vector2* local, const Vector2* uv, int n,
         Color color) {
    // A radial fill has a handful of points: no allocation for those.
    Vector2 few[16];
    std::vector<Vector2> many;
    Vector2* px = few;
    if (n > 16) {
        many.resize(static_cast<size_t>(n));
        px = many.data();
    }
    // `px` points at the stack array for up to 16 points, else into `many`, which must not be
    // resized after that.
    for (int i = 0; i < n; ++i) px[i] = ctx.toPixels.Apply(local[i]);
    ctx.list->AddFan(tex, px, uv, n, color, ctx.clip);
}

}  // namespace engine::UIGeometry
