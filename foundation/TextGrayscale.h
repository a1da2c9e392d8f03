/// The screen colour filter on a text, an image and a sprite of one object: under a tint the
/// text and image show the grey of their own colour, in the normal picture their colour blended
/// toward the filter's default colour; the sprite's own material takes the filter's colour. The
/// game's filter updates every one when the tint changes; each updates itself when enabled.
///
/// The colour it starts from is taken when enabled; a colour it set itself is not taken again,
/// so showing an object many times does not blend it further each time.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace vosk {

class TextGrayscale : public engine::Component {
public:
    /// Looked up on the object when not set.
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Color originColor = engine::Color::white();

    void OnEnable() override;
    /// Finds the missing references and takes the colour to start from (the last kind found).
    void InitComponent();
    /// Applies the current filter.
    void UpdateColor();
    /// origin + (1 - origin) x the filter's default blend.
    static float GetDefaultGrayscale(float origin);

private:
    // The colours last written, to tell them from a colour someone else set since.
    engine::Color textWritten_, imageWritten_;
    bool textTinted_ = false, imageTinted_ = false;
};

}  // namespace vosk
