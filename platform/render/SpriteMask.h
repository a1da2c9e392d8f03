/// A mask shaped by a sprite's alpha (above `alphaCutoff`), scaled with its transform. Sprites
/// with mask interaction draw only inside (or only outside) the union of active masks. Masks
/// are not drawn themselves.
#pragma once
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteMask : public Renderer {
public:
    ~SpriteMask() override {
        if (maskIndex_ >= 0) SpriteMask::OnDisable();
    }
    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr s) {
        if (s != sprite_) BoundsSettingsChanged();
        sprite_ = std::move(s);
    }
    float alphaCutoff() const { return alphaCutoff_; }
    void SetAlphaCutoff(float a) { alphaCutoff_ = a; }

    void WorldCorners(Vector2 out[4]) const;
    Rect bounds() const override;
    /// Whether the world point is inside the mask's shape.
    bool Contains(Vector2 world) const;

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<SpriteMask*>& all();

private:
    SpritePtr sprite_;
    float alphaCutoff_ = 0.2f;
    int maskIndex_ = -1;
};

}  // namespace engine
