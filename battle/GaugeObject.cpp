#include "battle/GaugeObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void GaugeObject::SetPercent(float percent) {
    const int n = static_cast<int>(gauges.size());
    // A NaN or a huge share must not reach the int cast.
    const double raw = std::floor(static_cast<double>(n) * percent);
    const int count = std::isnan(raw) ? 0 : static_cast<int>(std::clamp(raw, -1.0, n + 1.0));
    for (int i = 0; i < n; ++i)
        if (gauges[i]) gauges[i]->SetActive(i < count);
    if (fullObj) fullObj->SetActive(count >= n);
}

ENGINE_COMPONENT(GaugeObject, "GaugeObject", ENGINE_FIELD(GaugeObject, gauges),
                 ENGINE_FIELD(GaugeObject, fullObj));

}  // namespace vosk
