/// The falloff of a blast's damage shared by the blasts: full damage up to `maxDamageDistance`
/// from the centre, then down toward floor(minDamage x damage) at `edge`. The blasts round the
/// share between differently: the air-drop bomb's takes the lost part rounded down off the
/// full damage, the explosion's adds the kept part rounded down to the least damage.
#pragma once
#include <cmath>

namespace vosk {

enum class FalloffRounding { LOST_PART_DOWN, KEPT_PART_DOWN };

inline int BlastFalloff(int damage, float distance, float maxDamageDistance, float minDamage,
                        float edge, FalloffRounding rounding) {
    const float e = distance - maxDamageDistance;
    if (e <= 0) return damage;
    const int min = static_cast<int>(std::floor(minDamage * static_cast<float>(damage)));
    const float span = edge - maxDamageDistance;
    // No room to fall off in: everything beyond the full-damage distance is at the edge.
    if (!(span > 0)) return min;
    const float range = static_cast<float>(damage - min);
    if (rounding == FalloffRounding::LOST_PART_DOWN)
        return damage - static_cast<int>(std::floor(e / span * range));
    return min + static_cast<int>(std::floor((1 - e / span) * range));
}

}  // namespace vosk
