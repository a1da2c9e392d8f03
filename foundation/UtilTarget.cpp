// Util: targeting geometry, random points, the game's random source and the shuffle's bytes.
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "foundation/Util.h"

namespace vosk {
namespace {

// One generator, built on the first call and seeded from the system's random device, serves both
// RandomRange overloads and SetRandomSeed. Reseeding therefore changes what the random points draw
// next.
std::mt19937& Source() {
    static std::mt19937 source{std::random_device{}()};
    return source;
}

}  // namespace

// --- Angles and facings -----------------------------------------------------------------------

float Util::GetAngle(engine::Vector2 from, engine::Vector2 to) {
    engine::Vector2 d = to - from;
    float length = d.magnitude();
    // Points this close together have no usable direction; returning 0 keeps the division below
    // away from a zero length.
    if (length < 1e-15f) return 0;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    float cosine = std::clamp(d.x / length, -1.f, 1.f);
    float angle = std::acos(cosine) * engine::Mathf::Rad2Deg;
    // acos covers 0 to 180 only, so the sign comes from y: straight down gives -90, straight left
    // gives 180.
    return to.y < from.y ? -angle : angle;
}

// For angles within -180 to 180 one wrap is enough to stay there: 135 turned left is 225, which
// becomes -135.
float Util::GetPerpendicularAngle(float angle, bool left) {
    if (left) {
        float a = angle + 90;
        return a > 180 ? a - 360 : a;
    }
    float a = angle - 90;
    return a < -180 ? a + 360 : a;
}

// Expects degrees as GetAngle returns them. On the borders, 45 is RIGHT, -45 is FORWARD, and both
// 135 and -135 are LEFT.
FaceDirection Util::GetDirection(float a) {
    if (a > 45 && a < 135) return FaceDirection::BACK;
    if (a > -45 && a <= 45) return FaceDirection::RIGHT;
    if (a > -135 && a <= -45) return FaceDirection::FORWARD;
    return FaceDirection::LEFT;
}

FaceDirection Util::GetDirectionSide(float a) {
    return a >= -90 && a < 90 ? FaceDirection::RIGHT : FaceDirection::LEFT;
}

// --- Random points ------------------------------------------------------------------------------

engine::Vector2 Util::GetRandomPosition(const engine::Rect& r) {
    float x = RandomRange(r.xMin(), r.xMax());
    float y = RandomRange(r.yMin(), r.yMax());
    return {x, y};
}

bool Util::IsPosition(const engine::Rect& r, engine::Vector3 p) {
    return r.xMin() <= p.x && p.x <= r.xMax() && r.yMin() <= p.y && p.y <= r.yMax();
}

engine::Vector2 Util::GetSidePosition(const engine::Rect& r, int side) {
    switch (side) {
        case 0:
            return {RandomRange(r.xMin(), r.xMax()), r.yMax()};
        case 1:
            return {r.xMin(), RandomRange(r.yMin(), r.yMax())};
        case 2:
            return {r.xMax(), RandomRange(r.yMin(), r.yMax())};
        case 3:
            return {RandomRange(r.xMin(), r.xMax()), r.yMin()};
        default:
            return {0, 0};
    }
}

engine::Vector2 Util::GetSidePosition(const engine::Rect& r, bool top, bool left, bool right,
                                      bool bottom) {
    // This order must match the side numbers of the overload above, because the index found here
    // is passed on as its side.
    const bool on[4] = {top, left, right, bottom};
    int n = int{top} + int{left} + int{right} + int{bottom};
    int edge = 3;  // bottom when no edge from the start on is enabled
    for (int i = RandomRange(0, n); i < 4; ++i) {
        if (on[i]) {
            edge = i;
            break;
        }
    }
    return GetSidePosition(r, edge);
}

// --- The random source
// ----------------------------------------------------------------------------

float Util::RandomRange(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends.
    constexpr float steps = 16777215.f;
    // Dropping the low 8 bits leaves 0 to 16777215, which a float holds exactly, so t can be
    // exactly 0 or 1.
    float t = static_cast<float>(Source()() >> 8) / steps;
    // Rounding may carry a + (b - a) past b.
    return std::clamp(a + (b - a) * t, std::min(a, b), std::max(a, b));
}

// The upper end is left out: 0 and 4 give 0 to 3. An empty or reversed range returns a without
// drawing, since the distribution needs ordered bounds.
int Util::RandomRange(int a, int b) {
    if (b <= a) return a;
    return std::uniform_int_distribution<int>(a, b - 1)(Source());
}

void Util::SetRandomSeed(uint32_t seed) {
    Source().seed(seed);
}

// --- The shuffle's bytes
// ----------------------------------------------------------------------------

bool Util::CryptoBytes::operator()(uint8_t& b) {
    if (next_ == sizeof block_) {
        // On failure next_ stays at the end of the block, so b is untouched and the next call
        // tries a refill again instead of handing out used bytes.
        if (RAND_bytes(block_, static_cast<int>(sizeof block_)) != 1) return false;
        next_ = 0;
    }
    b = block_[next_++];
    return true;
}

}  // namespace vosk
