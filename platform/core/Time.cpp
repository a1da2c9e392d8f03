#include "platform/core/Time.h"

#include <cmath>

#include "platform/core/Runtime.h"

namespace engine::Time {
TimeState& State() {
    static TimeState detached;  // outside any runtime, reads are zeros
    Runtime* rt = Runtime::Current();
    return rt ? rt->time() : detached;
}
void SetTimeScale(float s) {
    if (!std::isfinite(s) || s < 0) s = 0;
    State().timeScale = s;
}
}  // namespace engine::Time
