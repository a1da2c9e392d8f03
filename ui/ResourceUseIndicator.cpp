/*
 * Flies a marker with a resource icon and an amount from one transform to another, with an
 * optional action handed to the flight. Each call finishes the previous flight, dresses the
 * marker, begins the new flight and then tweens the local position until Arrive is called.
 * Beginning and ending a flight is left to the Indicator base.
 */
#include "ui/ResourceUseIndicator.h"

#include "foundation/TextFormat.h"
#include "game/ResourceIcons.h"
#include "platform/core/ComponentType.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

void ResourceUseIndicator::SetData(Resource::Type type, int use, engine::Transform* from,
                                   engine::Transform* target, engine::Camera* fromCamera,
                                   engine::Camera* targetCamera) {
    SetData(type, use, from, target, fromCamera, targetCamera, {});
}

void ResourceUseIndicator::SetData(Resource::Type type, int use, engine::Transform* from,
                                   engine::Transform* target, engine::Camera* fromCamera,
                                   engine::Camera* targetCamera, std::function<void()> action) {
    // Whatever the marker still carried lands first: nothing it carried is lost.
    FinishFlight();
    gameObject()->SetActive(true);
    if (engine::Image* image = resourceImage.get())
        image->SetSprite(ResourceIcons::GetResourceSprite(type));
    if (engine::Text* text = resourceText.get()) {
        // A use of zero or less hides the label and leaves the icon alone.
        text->gameObject()->SetActive(use > 0);
        if (use > 0) text->SetText(TextFormat::Thousands(use));
    }
    // Begun before the endpoint check, because a missing endpoint calls Arrive at once and the new
    // action must already be in place.
    BeginFlight(std::move(action));
    if (!from || !target) {
        Arrive();
        return;
    }
    // Each endpoint is converted with its own camera, as the two may be drawn by different ones.
    engine::Vector3 end = UIPoint(*target, targetCamera);
    engine::Vector3 start = UIPoint(*from, fromCamera);
    transform().SetLocalPosition(start);
    // The tween can outlast the marker, so the callback tests this reference instead of using a
    // raw pointer.
    engine::Ref<ResourceUseIndicator> self(this);
    engine::Tweens::LocalMove(transform(), end, kFlightSeconds).OnComplete([self] {
        if (self) self->Arrive();
    });
}

ENGINE_COMPONENT_BASE(ResourceUseIndicator, "ResourceUseIndicator", "Indicator",
                      ENGINE_FIELD(ResourceUseIndicator, resourceImage),
                      ENGINE_FIELD(ResourceUseIndicator, resourceText));

}  // namespace vosk
