#include "foundation/Sprite2DAnimation.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vosk {

void Sprite2DAnimation::FitImage(engine::Image& image, const engine::Sprite& frame) {
    engine::RectTransform* r = rt ? rt.get() : image.rectTransform();
    if (r) {
        // The normalised pivot is the pivot over the frame's size, without dividing by a size
        // that may be 0.
        r->SetPivot(frame.normalizedPivot());
        r->SetAnchoredPosition({defaultPosition.x, defaultPosition.y});
    }
    image.SetNativeSize();
}

ENGINE_COMPONENT_BASE(Sprite2DAnimation, "Sprite2DAnimation", "UI2DSpriteAnimation",
                      ENGINE_FIELD(Sprite2DAnimation, rt),
                      ENGINE_FIELD(Sprite2DAnimation, defaultPosition));

}  // namespace vosk
