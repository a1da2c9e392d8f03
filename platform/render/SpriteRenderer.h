/// Draws a sprite at its object's transform: tint and alpha, flips, sorting, simple or tiled
/// drawing at a set size, visibility inside or outside sprite masks, and a material.
#pragma once
#include "platform/core/EnumNames.h"
#include "platform/core/Transform.h"  // worldStamp, for the inline bounds check
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };
ENGINE_ENUM_NAMES(SpriteDrawMode, {{SpriteDrawMode::Simple, "Simple"},
                                   {SpriteDrawMode::Sliced, "Sliced"},
                                   {SpriteDrawMode::Tiled, "Tiled"}})
enum class SpriteTileMode { Continuous = 0, Adaptive = 1 };
ENGINE_ENUM_NAMES(SpriteTileMode, {{SpriteTileMode::Continuous, "Continuous"},
                                   {SpriteTileMode::Adaptive, "Adaptive"}})
enum class SpriteMaskInteraction { None = 0, VisibleInsideMask = 1, VisibleOutsideMask = 2 };
ENGINE_ENUM_NAMES(SpriteMaskInteraction,
                  {{SpriteMaskInteraction::None, "None"},
                   {SpriteMaskInteraction::VisibleInsideMask, "VisibleInsideMask"},
                   {SpriteMaskInteraction::VisibleOutsideMask, "VisibleOutsideMask"}})

class SpriteRenderer final : public Renderer {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) {
        if (s != sprite_) BoundsSettingsChanged();
        sprite_ = std::move(s);
    }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }
    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode m) {
        if (m != drawMode_) BoundsSettingsChanged();
        drawMode_ = m;
    }
    SpriteTileMode tileMode() const { return tileMode_; }
    void SetTileMode(SpriteTileMode m) { tileMode_ = m; }
    /// Drawn size in local units for tiled and sliced drawing (simple drawing uses the sprite's).
    Vector2 size() const;
    void SetSize(Vector2 s) {
        if (!sizeSet_ || !(s == size_)) BoundsSettingsChanged();
        size_ = s;
        sizeSet_ = true;
    }
    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

    /// Local rectangle drawn (around the pivot), before flips.
    Rect localRect() const;
    /// Corners of the drawn rectangle in world space: bottom-left, bottom-right, top-right,
    /// top-left.
    void WorldCorners(Vector2 out[4]) const;
    /// Kept until the placement or the drawn rectangle's settings change: every camera culls
    /// every renderer every frame, and most stand still.
    Rect bounds() const override {
        const BoundsCache& b = bounds_;
        if (sprite_ && b.stamp == transform().worldStamp() && b.sprite == sprite_ &&
            b.mode == drawMode_ && b.sizeSet == sizeSet_ && (!sizeSet_ || b.size == size_))
            return b.rect;
        return FreshBounds();
    }

private:
    Rect FreshBounds() const;
    SpritePtr sprite_;
    Color color_ = Color::white();
    bool flipX_ = false, flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    SpriteTileMode tileMode_ = SpriteTileMode::Continuous;
    Vector2 size_{1, 1};
    bool sizeSet_ = false;
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
    // The world bounds as of a placement stamp and the drawn rectangle's settings. The sprite
    // is held, so a new one cannot come at the old one's address.
    struct BoundsCache {
        uint64_t stamp = ~uint64_t{0};
        SpritePtr sprite;
        SpriteDrawMode mode = SpriteDrawMode::Simple;
        Vector2 size;
        bool sizeSet = false;
        Rect rect;
    };
    mutable BoundsCache bounds_;
};

}  // namespace engine
