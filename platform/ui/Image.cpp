/*
 * Turns a sprite and its settings into textured quads or a triangle fan. Draw resolves the rect,
 * the colour and the texture coordinates once, then branches on the image type. Vertical texture
 * coordinates run opposite to the rect's y, so v0 belongs to the bottom edge and is normally the
 * larger value. preferredSize gives the sprite's size in UI units, which layout, SetNativeSize and
 * tiling share, while the sliced branch scales its borders by the same ratio.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/TextureEffects.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGeometry.h"

namespace engine {

// The properties name the setters, which hold the range rules: fillAmount is clamped to 0..1, and
// a multiplier that is not positive becomes 1.
ENGINE_COMPONENT_BASE(Image, "Image", "Graphic",
                      ENGINE_PROPERTY(Image, "sprite", sprite, SetSprite),
                      ENGINE_PROPERTY(Image, "imageType", type, SetType),
                      ENGINE_PROPERTY(Image, "preserveAspect", preserveAspect, SetPreserveAspect),
                      ENGINE_PROPERTY(Image, "fillMethod", fillMethod, SetFillMethod),
                      ENGINE_PROPERTY(Image, "fillOrigin", fillOrigin, SetFillOrigin),
                      ENGINE_PROPERTY(Image, "fillClockwise", fillClockwise, SetFillClockwise),
                      ENGINE_PROPERTY(Image, "fillAmount", fillAmount, SetFillAmount),
                      ENGINE_PROPERTY(Image, "pixelsPerUnitMultiplier", pixelsPerUnitMultiplier,
                                      SetPixelsPerUnitMultiplier));

namespace {
using UIGeometry::UVRect;

// Returns texture pixels per UI unit, with 100 standing in for a missing canvas or sprite. A
// sprite at 200 on a canvas with reference 100 gives 2, so 64 pixels take 32 units.
float MultipliedPPU(const Image& img) {
    float ref = 100;
    if (Canvas* c = img.canvas()) ref = c->referencePixelsPerUnit();
    float ppu = img.sprite() ? img.sprite()->pixelsPerUnit() : 100;
    return ppu / ref * img.pixelsPerUnitMultiplier();
}

// Fits the sprite's proportions inside r and centres the result. A 200 by 100 sprite in a 100 by
// 100 rect becomes 100 by 50, moved up by 25. Heights of zero or less return r unchanged, which
// also avoids dividing by them.
Rect PreserveAspect(Rect r, const Sprite* s) {
    if (!s || s->rect().height <= 0 || r.height <= 0) return r;
    float sa = s->rect().width / s->rect().height, ra = r.width / r.height;
    if (sa > ra) {
        float h = r.width / sa;
        return {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
    float w = r.height * sa;
    return {r.x + (r.width - w) / 2, r.y, w, r.height};
}

// Point where a ray from c (normalized space) at angle a leaves the unit square.
Vector2 RayToSquare(Vector2 c, float a) {
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    // Each side limits t to the nearest exit. The 1e-6 threshold ignores the tiny component that
    // rounding leaves in an axis-aligned ray; for a centre lying on a side, that component could
    // otherwise give t = 0 and collapse the point onto the centre.
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e8f) t = 0;
    return {std::clamp(c.x + dx * t, 0.f, 1.f), std::clamp(c.y + dy * t, 0.f, 1.f)};
}
}  // namespace

Vector2 Image::preferredSize() const {
    if (!sprite_) return {0, 0};
    float ppu = MultipliedPPU(*this);
    return {sprite_->rect().width / ppu, sprite_->rect().height / ppu};
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite_) return;
    Vector2 s = preferredSize();
    // Anchors are brought together first, so that the size delta is the whole size and not an
    // addition to the stretch between them.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s);
}

void Image::Draw(DrawContext& ctx) const {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    MaterialEffect fx;
    fx.Apply(material().get());
    Color c = color() * ctx.tint * fx.tint;
    c.a *= ctx.alpha;
    // Fully transparent images stop here, before any texture work or geometry.
    if (c.a <= 0) return;
    TexturePtr tex;
    // Covers the whole texture by default, with v running from 1 at the bottom to 0 at the top.
    UVRect uv{0, 1, 1, 0};
    const Sprite* sp = sprite_.get();
    if (sp && sp->texture()) {
        int pad = 0;
        tex = TextureEffects::Greyscale(sp->texture(), fx.greyscale);
        (void)pad;
        uv = UIGeometry::SpriteUV(sp);
    }
    // Without a sprite, Sliced and Tiled become Simple because their branches read it. Filled is
    // kept, so a plain coloured gauge still works.
    ImageType t = sp ? type_ : (type_ == ImageType::Filled ? ImageType::Filled : ImageType::Simple);
    switch (t) {
        case ImageType::Simple:
            UIGeometry::Quad(ctx, tex, preserveAspect_ ? PreserveAspect(r, sp) : r, uv, c);
            break;
        case ImageType::Sliced: {
            SpriteBorder b = sp->border();
            if (b.empty()) {
                UIGeometry::Quad(ctx, tex, r, uv, c);
                break;
            }
            float ppu = MultipliedPPU(*this);
            // Borders are divided into UI units for the positions, while the texture cuts below
            // keep them in pixels.
            float l = b.left / ppu, rr = b.right / ppu, bo = b.bottom / ppu, to = b.top / ppu;
            // Borders larger than the rect shrink together.
            if (l + rr > r.width && l + rr > 0) {
                // Scaling both sides by one factor keeps their ratio: borders of 30 and 10 in a
                // width of 20 become 15 and 5, leaving no middle.
                float k = r.width / (l + rr);
                l *= k;
                rr *= k;
            }
            if (bo + to > r.height && bo + to > 0) {
                float k = r.height / (bo + to);
                bo *= k;
                to *= k;
            }
            Rect sr = sp->rect();
            float tw = static_cast<float>(sp->texture()->width()),
                  th = static_cast<float>(sp->texture()->height());
            // Four cut lines per axis bound the nine cells. The position and texture arrays share
            // their indices, so entry i of one must describe the same cut as entry i of the other.
            float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
            float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - to, r.yMax()};
            float us[4] = {sr.x / tw, (sr.x + b.left) / tw, (sr.xMax() - b.right) / tw,
                           sr.xMax() / tw};
            float vs[4] = {1 - sr.y / th, 1 - (sr.y + b.bottom) / th, 1 - (sr.yMax() - b.top) / th,
                           1 - sr.yMax() / th};
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x)
                    UIGeometry::Quad(ctx, tex, {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                                     {us[x], vs[y], us[x + 1], vs[y + 1]}, c);
            break;
        }
        case ImageType::Tiled: {
            Vector2 tile = preferredSize();
            if (tile.x <= 0 || tile.y <= 0) break;
            // Rounds up so that a partial tile covers the remainder; the product below is widened
            // to long before it is compared with the limit.
            int nx = static_cast<int>(std::ceil(r.width / tile.x)),
                ny = static_cast<int>(std::ceil(r.height / tile.y));
            if (static_cast<long>(nx) * ny > 4096) {  // absurd tiling: draw stretched instead
                UIGeometry::Quad(ctx, tex, r, uv, c);
                break;
            }
            for (int y = 0; y < ny; ++y)
                for (int x = 0; x < nx; ++x) {
                    float x0 = r.x + x * tile.x, y0 = r.y + y * tile.y;
                    // The last column and row are cropped, not squeezed. In a width of 250 with
                    // tiles of 100, the third tile is 50 wide and shows half of the texture's
                    // width.
                    float w = std::min(tile.x, r.xMax() - x0), h = std::min(tile.y, r.yMax() - y0);
                    UVRect u{uv.u0, uv.v0, uv.u0 + (uv.u1 - uv.u0) * w / tile.x,
                             uv.v0 + (uv.v1 - uv.v0) * h / tile.y};
                    UIGeometry::Quad(ctx, tex, {x0, y0, w, h}, u, c);
                }
            break;
        }
        case ImageType::Filled: {
            if (preserveAspect_) r = PreserveAspect(r, sp);
            float a = fillAmount_;
            if (a <= 0) break;
            if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
                // Linear fills crop the rect and the texture by the same fraction, so the picture
                // is uncovered without being stretched. Filling a quarter of a 200 wide rect from
                // the right draws the last 50 units, with u from 0.75 to 1 on a full texture.
                bool hor = fillMethod_ == FillMethod::Horizontal;
                bool fromEnd = fillOrigin_ == 1;
                Rect fr = r;
                UVRect fu = uv;
                if (hor) {
                    fr.width = r.width * a;
                    if (fromEnd) {
                        fr.x = r.xMax() - fr.width;
                        fu.u0 = uv.u1 - (uv.u1 - uv.u0) * a;
                    } else {
                        fu.u1 = uv.u0 + (uv.u1 - uv.u0) * a;
                    }
                } else {
                    fr.height = r.height * a;
                    if (fromEnd) {
                        fr.y = r.yMax() - fr.height;
                        fu.v0 = uv.v1 - (uv.v1 - uv.v0) * a;
                    } else {
                        fu.v1 = uv.v0 + (uv.v1 - uv.v0) * a;
                    }
                }
                UIGeometry::Quad(ctx, tex, fr, fu, c);
                break;
            }
            // A complete fill is the plain quad, whatever the origin or direction.
            if (a >= 1) {
                UIGeometry::Quad(ctx, tex, r, uv, c);
                break;
            }
            // Radial fills in the rect's normalized space: a centre, a start direction, a sweep.
            const float D = Mathf::Deg2Rad;
            // Wraps any origin into 0..3, negatives included: -1 becomes 3. The corner and
            // midpoint tables are indexed with it.
            int o = ((fillOrigin_ % 4) + 4) % 4;
            Vector2 centre;
            float total, startCw;
            if (fillMethod_ == FillMethod::Radial90) {
                static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                centre = corners[o];
                total = 90;
                // Angles are in degrees, counterclockwise from the right. From the bottom-left
                // corner a clockwise fill starts at 90, pointing up, and ends at 0.
                startCw = 90.f - 90.f * o;
            } else if (fillMethod_ == FillMethod::Radial180) {
                static const Vector2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
                centre = mids[o];
                total = 180;
                startCw = 180.f - 90.f * o;
            } else {
                centre = {0.5f, 0.5f};
                total = 360;
                startCw = 270.f + 90.f * o;
            }
            float sweep = total * a;
            // A counterclockwise fill starts where the full clockwise one would end, so both
            // directions cover the same area when complete.
            float start = fillClockwise_ ? startCw : startCw - total;
            float dir = fillClockwise_ ? -1.f : 1.f;
            float from = fillClockwise_ ? start : start;
            // At most the start, four corners and the end: fixed arrays, as a radial timer
            // draws every frame.
            float angles[6];
            int nAngles = 0;
            angles[nAngles++] = from;
            // Square corners crossed by the sweep keep the outline exact.
            static const Vector2 sq[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            float crossings[4];
            int nCrossings = 0;
            for (const Vector2& k : sq) {
                Vector2 d = k - centre;
                // A corner that is itself the centre has no direction, as in Radial90, so it is
                // skipped.
                if (d.sqrMagnitude() < 1e-8f) continue;
                float ang = std::atan2(d.y, d.x) / D;
                // Offset from the start along the sweep direction, in [0, 360).
                float off = std::fmod((ang - from) * dir + 720.f, 360.f);
                // Corners at the very start or end are left out, since those rays are added
                // separately.
                if (off > 1e-3f && off < sweep - 1e-3f) crossings[nCrossings++] = off;
            }
            // At most four: an insertion sort (std::sort's unrolled start reads as past the end).
            for (int i = 1; i < nCrossings; ++i)
                for (int j = i; j > 0 && crossings[j] < crossings[j - 1]; --j)
                    std::swap(crossings[j], crossings[j - 1]);
            // Sorted offsets keep the outline in sweep order. A quarter fill from the top uses
            // angles 450, 405 and 360: top middle, top-right corner, right middle.
            for (int i = 0; i < nCrossings; ++i) angles[nAngles++] = from + dir * crossings[i];
            angles[nAngles++] = from + dir * sweep;
            Vector2 local[7], tuv[7];
            int n = 0;
            // Maps a unit-square point to both the rect and the texture, so the two stay aligned.
            // Seven slots hold the centre and up to six outline points.
            auto point = [&](Vector2 p) {
                local[n] = {r.x + p.x * r.width, r.y + p.y * r.height};
                tuv[n] = {uv.u0 + (uv.u1 - uv.u0) * p.x, uv.v0 + (uv.v1 - uv.v0) * p.y};
                ++n;
            };
            point(centre);
            for (int i = 0; i < nAngles; ++i) point(RayToSquare(centre, angles[i] * D));
            UIGeometry::Fan(ctx, tex, local, tuv, n, c);
            break;
        }
    }
}

}  // namespace engine
