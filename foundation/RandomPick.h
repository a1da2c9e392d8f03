/// Random points in and on rectangles, the game's uniform random source, and the shuffle over
/// the cryptographic source. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace vosk {

struct RandomPick {
    /// A random point inside the rectangle, edges included (x drawn first, then y).
    static engine::Vector2 GetRandomPosition(const engine::Rect& rect);
    /// The point lies in the rectangle, edges included; z is ignored.
    static bool IsPosition(const engine::Rect& rect, engine::Vector3 point);
    /// A random point on one edge: 0 top, 1 left, 2 right, 3 bottom; (0, 0) for another value.
    static engine::Vector2 GetSidePosition(const engine::Rect& rect, int side);
    /// A random point on one of the enabled edges: a start edge is drawn among as many as are
    /// enabled, and the first enabled edge from there on (top, left, right, bottom) is taken,
    /// bottom when none is; so the edges are not equally likely.
    static engine::Vector2 GetSidePosition(const engine::Rect& rect, bool top, bool left,
                                           bool right, bool bottom);

    /// The game's uniform random source (not for the shuffle): a float in [a, b], both ends
    /// possible; an integer in [a, b), which is a when b <= a.
    static float RandomRange(float a, float b);
    static int RandomRange(int a, int b);
    /// Restarts the source from `seed` (tests).
    static void SetRandomSeed(uint32_t seed);

    /// Mixes `list` in place with bytes of the cryptographic source (OpenSSL), without bias;
    /// a failing source is logged and leaves the list partly mixed.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        CryptoBytes bytes;
        if (!Shuffle(list, bytes)) LogNoCryptoBytes();
    }
    /// The same with bytes from `nextByte` (bool(uint8_t&), false when it has none): from the
    /// end down, element k of the first n is swapped with element n - 1, k being a byte b
    /// mod n, where bytes from 255 - (255 mod n) up are drawn again. Lists longer than 255 draw
    /// four bytes a step in the same way. False when the source failed.
    template <class T, class NextByte>
    static bool Shuffle(std::vector<T>& list, NextByte& nextByte) {
        size_t n = list.size();
        while (n > 1) {
            size_t k = 0;
            if (n <= 255) {
                const unsigned bound = 255 - 255 % static_cast<unsigned>(n);
                uint8_t b = 0;
                do {
                    if (!nextByte(b)) return false;
                } while (b >= bound);
                k = b % n;
            } else {
                const uint64_t range = uint64_t{1} << 32;
                const uint64_t bound = range - range % n;
                uint64_t v = 0;
                do {
                    v = 0;
                    for (int i = 0; i < 4; ++i) {
                        uint8_t b = 0;
                        if (!nextByte(b)) return false;
                        v = (v << 8) | b;
                    }
                } while (v >= bound);
                k = static_cast<size_t>(v % n);
            }
            --n;
            std::swap(list[k], list[n]);
        }
        return true;
    }

private:
    /// Logs that the cryptographic source gave no bytes.
    static void LogNoCryptoBytes();
    /// Bytes of the cryptographic source, fetched a block at a time; one per shuffle.
    class CryptoBytes {
    public:
        bool operator()(uint8_t& b);

    private:
        uint8_t block_[64] = {};
        size_t next_ = sizeof block_;
    };
};

}  // namespace vosk
