/*
 * Works out the rectangle a sprite covers, in local and in world space. localRect takes it from
 * the sprite or the set size, WorldCorners moves it by the transform, and FreshBounds encloses the
 * four corners. The inline bounds() calls FreshBounds when its cached rectangle no longer matches
 * the placement or settings.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/GameObject.h"

namespace engine {

ENGINE_COMPONENT(
    SpriteRenderer, "SpriteRenderer", ENGINE_PROPERTY(SpriteRenderer, "sprite", sprite, SetSprite),
    ENGINE_PROPERTY(SpriteRenderer, "color", color, SetColor),
    ENGINE_PROPERTY(SpriteRenderer, "flipX", flipX, SetFlipX),
    ENGINE_PROPERTY(SpriteRenderer, "flipY", flipY, SetFlipY),
    ENGINE_PROPERTY(SpriteRenderer, "drawMode", drawMode, SetDrawMode),
    ENGINE_PROPERTY(SpriteRenderer, "tileMode", tileMode, SetTileMode),
    ENGINE_PROPERTY(SpriteRenderer, "size", size, SetSize),
    ENGINE_PROPERTY(SpriteRenderer, "maskInteraction", maskInteraction, SetMaskInteraction),
    ENGINE_PROPERTY(SpriteRenderer, "sortingLayerName", sortingLayerName, SetSortingLayerName),
    ENGINE_PROPERTY(SpriteRenderer, "sortingOrder", sortingOrder, SetSortingOrder),
    ENGINE_PROPERTY(SpriteRenderer, "material", sharedMaterial, SetSharedMaterial));

Vector2 SpriteRenderer::size() const {
    // A set size wins over the sprite's; with neither, this is the default 1 by 1.
    if (sizeSet_ || !sprite_) return size_;
    return sprite_->size();
}

Rect SpriteRenderer::localRect() const {
    if (!sprite_) return {};
    if (drawMode_ == SpriteDrawMode::Simple) return sprite_->bounds();
    Vector2 sz = size();
    Vector2 p = sprite_->normalizedPivot();
    // Puts the pivot at the local origin: pivot (0.5, 0) and size 4 by 2 give x -2, y 0, width 4,
    // height 2.
    return {-p.x * sz.x, -p.y * sz.y, sz.x, sz.y};
}

void SpriteRenderer::WorldCorners(Vector2 out[4]) const {
    Rect r = localRect();
    Affine2D m = transform().localToWorld();
    out[0] = m.Apply({r.xMin(), r.yMin()});
    out[1] = m.Apply({r.xMax(), r.yMin()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMin(), r.yMax()});
}

Rect SpriteRenderer::FreshBounds() const {
    if (!sprite_) {
        // The cache stays untouched here, as bounds() does not use it without a sprite.
        Vector3 p = transform().position();
        return {p.x, p.y, 0, 0};
    }
    Vector2 c[4];
    WorldCorners(c);
    BoundsCache& b = bounds_;
    // These are the values bounds() compares, so a new setting that moves the corners must be
    // added in both places.
    b.stamp = transform().worldStamp();
    if (b.sprite != sprite_) b.sprite = sprite_;  // a moving sprite keeps its reference
    b.mode = drawMode_;
    b.size = size_;
    b.sizeSet = sizeSet_;
    b.rect = Rect::Enclosing(c, 4);
    return b.rect;
}

}  // namespace engine
