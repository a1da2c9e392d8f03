/// The flying resource icon (template "resource_use"): an icon of a resource kind, with the
/// amount when there is one, flies in a straight line over 1 second from one transform to
/// another, each seen through its own camera; on arrival its action runs and it closes. The
/// heads-up display flies spent amounts from the resource bar to the world and charged amounts
/// from the world into the bar. Main thread only.
#pragma once
#include <functional>

#include "town/Resource.h"
#include "ui/Indicator.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class ResourceUseIndicator : public Indicator {
public:
    static constexpr float kFlightSeconds = 1.f;

    void SetData(Resource::Type type, int use, engine::Transform* from, engine::Transform* target,
                 engine::Camera* fromCamera, engine::Camera* targetCamera);
    /// Without a start or an end the icon cannot fly: the action runs at once and the marker
    /// closes, so what it carries is never lost.
    void SetData(Resource::Type type, int use, engine::Transform* from, engine::Transform* target,
                 engine::Camera* fromCamera, engine::Camera* targetCamera,
                 std::function<void()> action);

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<engine::Text> resourceText;
};

}  // namespace vosk
