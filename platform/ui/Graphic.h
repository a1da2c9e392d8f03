/// Base of drawn UI elements (images, texts): colour, raycast target, material. A graphic
/// draws inside its RectTransform's rect, in sibling order under its canvas.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace engine {

class Canvas;
class RectTransform;
struct DrawContext;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    const MaterialPtr& material() const { return material_; }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    /// Whether `screen` hits this graphic (inside its rect; subclasses may refine).
    virtual bool Raycast(Vector2 localPoint) const;
    /// Appends this graphic's drawing (rect in its local space).
    virtual void Draw(DrawContext& ctx) const = 0;
    /// Preferred size for layout and fitters (0: none).
    virtual Vector2 preferredSize() const { return {0, 0}; }

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    MaterialPtr material_;
};

}  // namespace engine
