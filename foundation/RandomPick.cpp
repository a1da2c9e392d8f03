/*
 * Draws points, floats and integers from one shared Mersenne Twister, so reseeding it restarts the
 * sequence for all of them, and changing the number or order of draws changes later results. The
 * shuffle's bytes come from OpenSSL instead and are untouched by the seed.
 */
#include "foundation/RandomPick.h"

#include <openssl/rand.h>

#include <algorithm>
#include <random>

#include "foundation/DevLog.h"

namespace vosk {
namespace {

std::mt19937& Source() {
    static std::mt19937 source{std::random_device{}()};
    return source;
}

}  // namespace

// --- Random points ------------------------------------------------------------------------------

engine::Vector2 RandomPick::GetRandomPosition(const engine::Rect& r) {
    float x = RandomRange(r.xMin(), r.xMax());
    float y = RandomRange(r.yMin(), r.yMax());
    return {x, y};
}

bool RandomPick::IsPosition(const engine::Rect& r, engine::Vector3 p) {
    return r.xMin() <= p.x && p.x <= r.xMax() && r.yMin() <= p.y && p.y <= r.yMax();
}

engine::Vector2 RandomPick::GetSidePosition(const engine::Rect& r, int side) {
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

engine::Vector2 RandomPick::GetSidePosition(const engine::Rect& r, bool top, bool left, bool right,
                                            bool bottom) {
    const bool on[4] = {top, left, right, bottom};
    int n = int{top} + int{left} + int{right} + int{bottom};
    int edge = 3;  // bottom when no edge from the start on is enabled
    // With top and right enabled n is 2: start 0 takes top, start 1 skips left and takes right.
    // With none enabled the start is 0 and edge stays 3.
    for (int i = RandomRange(0, n); i < 4; ++i) {
        if (on[i]) {
            edge = i;
            break;
        }
    }
    return GetSidePosition(r, edge);
}

// --- The random source ---------------------------------------------------------------------

float RandomPick::RandomRange(float a, float b) {
    // 24 random bits over 2^24 - 1 steps reach both ends.
    constexpr float steps = 16777215.f;
    // The shift leaves 24 bits, which a float holds exactly: 0 gives t = 0 and 16777215 gives t =
    // 1.
    float t = static_cast<float>(Source()() >> 8) / steps;
    // Rounding may carry a + (b - a) past b.
    return std::clamp(a + (b - a) * t, std::min(a, b), std::max(a, b));
}

int RandomPick::RandomRange(int a, int b) {
    // The distribution below requires its lower bound not to exceed its upper one. An empty range
    // returns without using up a draw.
    if (b <= a) return a;
    // The distribution includes both ends, hence b - 1: the range 0 to 4 yields 0 to 3.
    return std::uniform_int_distribution<int>(a, b - 1)(Source());
}

void RandomPick::SetRandomSeed(uint32_t seed) {
    Source().seed(seed);
}

// --- The shuffle's bytes -------------------------------------------------------------------

bool RandomPick::CryptoBytes::operator()(uint8_t& b) {
    // next_ starts at the block's size, so the first call fetches. After a failed fetch it stays
    // there, and the next call tries again.
    if (next_ == sizeof block_) {
        if (RAND_bytes(block_, static_cast<int>(sizeof block_)) != 1) return false;
        next_ = 0;
    }
    b = block_[next_++];
    return true;
}

void RandomPick::LogNoCryptoBytes() {
    DevLog::LogError("RandomPick.Shuffle: no cryptographic random bytes");
}

}  // namespace vosk
