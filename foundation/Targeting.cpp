/*
 * Angle and facing arithmetic in degrees, counter-clockwise from the x axis.
 */
#include "foundation/Targeting.h"

#include <algorithm>
#include <cmath>

namespace vosk {

float Targeting::GetAngle(engine::Vector2 from, engine::Vector2 to) {
    engine::Vector2 d = to - from;
    float length = d.magnitude();
    if (length < 1e-15f) return 0;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float cosine = std::clamp(d.x / length, -1.f, 1.f);
    float angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
    // acos gives 0 to 180 only, so y decides the sign: straight down is -90.
    return to.y < from.y ? -angle : angle;
}

float Targeting::GetPerpendicularAngle(float angle, bool left) {
    if (left) {
        float a = angle + 90;
        // 170 turned left makes 260, which wraps to -100.
        return a > 180 ? a - 360 : a;
    }
    float a = angle - 90;
    return a < -180 ? a + 360 : a;
}

FaceDirection Targeting::GetDirection(float a) {
    if (a > 45 && a < 135) return FaceDirection::BACK;
    if (a > -45 && a <= 45) return FaceDirection::RIGHT;
    if (a > -135 && a <= -45) return FaceDirection::FORWARD;
    return FaceDirection::LEFT;
}

FaceDirection Targeting::GetDirectionSide(float a) {
    return a >= -90 && a < 90 ? FaceDirection::RIGHT : FaceDirection::LEFT;
}

}  // namespace vosk
