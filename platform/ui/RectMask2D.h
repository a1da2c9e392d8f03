/// Clips the drawing and the pointer hits of everything under it to its rect (scroll views).
/// Images whose material has "_StencilComp" = 6 draw only outside their nearest mask instead.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class RectMask2D : public Component {
public:
    /// Its rect on screen in pixels.
    Rect screenRect() const;
    /// Whether a screen point falls inside this mask and every enabled mask above it.
    static bool PassesMasks(const GameObject* go, Vector2 screen);
};

}  // namespace engine
