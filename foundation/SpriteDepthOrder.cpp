#include "foundation/SpriteDepthOrder.h"

#include <cmath>
#include <limits>

#include "platform/core/ComponentType.h"

namespace vosk {

void SpriteDepthOrder::Start() {
    depthRate = (yPositionMax - yPositionMin) /
                (static_cast<float>(depthMax) - static_cast<float>(depthMin));
}

int SpriteDepthOrder::GetDepth(float y) const {
    // The same line as (y - min) / depthRate, without dividing by a rate rounded twice: the
    // ends of the range land exactly on depthMin and depthMax. Read from the settings, so it is
    // right before Start too.
    const double height = static_cast<double>(yPositionMax) - yPositionMin;
    const double steps = static_cast<double>(depthMax) - depthMin;
    const double d = std::ceil((static_cast<double>(y) - yPositionMin) * steps / height);
    if (!std::isfinite(d)) return depthMin;
    const double v = depthMin + d;
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(v < lo ? lo : (v > hi ? hi : v));
}

ENGINE_COMPONENT(SpriteDepthOrder, "SpriteDepthOrder", ENGINE_FIELD(SpriteDepthOrder, yPositionMin),
                 ENGINE_FIELD(SpriteDepthOrder, yPositionMax),
                 ENGINE_FIELD(SpriteDepthOrder, depthMin),
                 ENGINE_FIELD(SpriteDepthOrder, depthMax));

}  // namespace vosk
