/// A gauge of segment objects: SetPercent shows the first floor(segments x percent) segments and
/// the full marker once every segment shows. Scene data drives it; no game rule calls it.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace vosk {

class GaugeObject : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> gauges;
    /// Optional, shown exactly when the gauge is full.
    engine::Ref<engine::GameObject> fullObj;

    void SetPercent(float percent);
};

}  // namespace vosk
