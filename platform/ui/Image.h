/// A UI picture: simple, nine-sliced, tiled or filled (horizontal, vertical, radial 90/180/360
/// with origin, direction and amount: gauges and radial timers). Without a sprite it is a
/// plain coloured rectangle. Templates name the image type "imageType" ("type" names the
/// component).
#pragma once
#include "platform/core/EnumNames.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
ENGINE_ENUM_NAMES(ImageType, {{ImageType::Simple, "Simple"},
                              {ImageType::Sliced, "Sliced"},
                              {ImageType::Tiled, "Tiled"},
                              {ImageType::Filled, "Filled"}})
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
ENGINE_ENUM_NAMES(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                               {FillMethod::Vertical, "Vertical"},
                               {FillMethod::Radial90, "Radial90"},
                               {FillMethod::Radial180, "Radial180"},
                               {FillMethod::Radial360, "Radial360"}})

class Image : public Graphic {
public:
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    ImageType type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corner 0 bottom-left,
    /// 1 top-left, 2 top-right, 3 bottom-right. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    /// Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v) { fillClockwise_ = v; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a) { fillAmount_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float v) { ppuMultiplier_ = v > 0 ? v : 1; }

    /// Sizes the rect to the sprite's pixel size (scaled by the canvas's pixels per unit).
    void SetNativeSize();
    Vector2 preferredSize() const override;
    void Draw(DrawContext& ctx) const override;

private:
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    float ppuMultiplier_ = 1;
};

}  // namespace engine
