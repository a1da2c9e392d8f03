/// Depth by height for the sprites below it (SpriteDepth): a world y maps linearly from
/// `yPositionMin`..`yPositionMax` onto the sorting orders `depthMin`..`depthMax`, rounded up and
/// not clamped, so y -7 gives 1, y 0 gives 501 and y 7 gives 1000 with the defaults.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class SpriteDepthOrder : public engine::Component {
public:
    float yPositionMin = -7;
    float yPositionMax = 7;
    int depthMin = 1;
    int depthMax = 1000;
    /// World units per sorting order.
    float depthRate = 0;

    void Start() override;
    /// `depthMin` + ceil((y - `yPositionMin`) / `depthRate`); `depthMin` for a range of no height.
    int GetDepth(float y) const;
};

}  // namespace vosk
