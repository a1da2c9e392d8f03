/// Random draws of the town: points in rectangles, indices and ranges, uniform. One generator
/// for the town, seeded once; tests may seed it to repeat a run.
#pragma once
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace vosk::TownRandom {

inline std::mt19937& Generator() {
    static std::mt19937 g{std::random_device{}()};
    return g;
}
inline void Seed(uint32_t seed) {
    Generator().seed(seed);
}
/// A float from `min` to `max`.
inline float Range(float min, float max) {
    if (!(max > min)) return min;
    return std::uniform_real_distribution<float>(min, max)(Generator());
}
/// An index from 0 to `count` - 1; 0 when `count` is 0 or less.
inline int Index(int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(Generator());
}
/// A point of `r` (z 0).
inline engine::Vector3 PointIn(const engine::Rect& r) {
    return {Range(r.xMin(), r.xMax()), Range(r.yMin(), r.yMax()), 0};
}

}  // namespace vosk::TownRandom
