/*
 * Keeps a list of the enabled masks and tests whether a world point lies in a mask's shape.
 * OnEnable and OnDisable add and remove a mask, with maskIndex_ holding its slot in the shared
 * list, or -1 when it is absent. Contains takes the point through local space to one pixel and
 * compares its alpha with the cutoff.
 */
#include "platform/render/SpriteMask.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_COMPONENT(SpriteMask, "SpriteMask", ENGINE_PROPERTY(SpriteMask, "sprite", sprite, SetSprite),
                 ENGINE_PROPERTY(SpriteMask, "alphaCutoff", alphaCutoff, SetAlphaCutoff));

namespace {
std::vector<SpriteMask*>& Masks() {
    static std::vector<SpriteMask*> m;
    return m;
}
}  // namespace

const std::vector<SpriteMask*>& SpriteMask::all() {
    return Masks();
}

void SpriteMask::OnEnable() {
    Renderer::OnEnable();
    if (maskIndex_ >= 0) return;
    maskIndex_ = static_cast<int>(Masks().size());
    Masks().push_back(this);
}

void SpriteMask::OnDisable() {
    Renderer::OnDisable();
    if (maskIndex_ < 0) return;
    auto& m = Masks();
    // The last mask fills the freed slot, so removal needs no search but changes the list's order.
    // This mask may itself be the last, so maskIndex_ is set to -1 only after the moved mask's
    // index is written.
    m[static_cast<size_t>(maskIndex_)] = m.back();
    m[static_cast<size_t>(maskIndex_)]->maskIndex_ = maskIndex_;
    m.pop_back();
    maskIndex_ = -1;
}

void SpriteMask::WorldCorners(Vector2 out[4]) const {
    Rect r = sprite_ ? sprite_->bounds() : Rect{};
    Affine2D m = transform().localToWorld();
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMax(), r.yMin()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMin(), r.yMax()});
}

Rect SpriteMask::bounds() const {
    Vector2 c[4];
    WorldCorners(c);
    return Rect::Enclosing(c, 4);
}

bool SpriteMask::Contains(Vector2 world) const {
    if (!sprite_ || !sprite_->texture()) return false;
    Vector2 local = transform().worldToLocal().Apply(world);
    Rect b = sprite_->bounds();
    if (!b.Contains(local) || b.width <= 0 || b.height <= 0) return false;
    Rect r = sprite_->rect();
    float px = r.x + (local.x - b.x) / b.width * r.width;
    float py = r.y + (local.y - b.y) / b.height * r.height;
    const Texture2D& t = *sprite_->texture();
    int ix = std::clamp(static_cast<int>(px), 0, t.width() - 1);
    // Texture rows run from the top, sprite rects from the bottom: at height 64, py 0.5 gives row
    // 63, and py 64 gives -1, clamped to 0.
    int iy = std::clamp(t.height() - 1 - static_cast<int>(py), 0, t.height() - 1);
    return t.GetPixel(ix, iy).a > alphaCutoff_;
}

}  // namespace engine
