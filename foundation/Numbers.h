/// Integer helpers.
#pragma once
#include <cstdint>

namespace vosk {

struct Numbers {
    /// Decimal digits of n: 1 for 0, 3 for -123.
    static int NumLength(int64_t n);
    /// The low 32 bits of x, byte order reversed; no caller in the game.
    static uint32_t SwapEndianness(uint64_t x);
};

}  // namespace vosk
