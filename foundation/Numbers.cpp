/*
 * Counts decimal digits and reverses the bytes of a 32-bit value.
 */
#include "foundation/Numbers.h"

namespace vosk {

int Numbers::NumLength(int64_t n) {
    // Unsigned negation also covers the smallest int64_t, whose magnitude int64_t cannot hold.
    uint64_t m = n < 0 ? uint64_t(0) - uint64_t(n) : uint64_t(n);
    int digits = 1;
    while (m >= 10) m /= 10, ++digits;
    return digits;
}

uint32_t Numbers::SwapEndianness(uint64_t x) {
    auto v = static_cast<uint32_t>(x);
    return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

}  // namespace vosk
