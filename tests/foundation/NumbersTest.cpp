/*
 * Checks digit counting and byte swapping in Numbers at their edge values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "foundation/Numbers.h"

namespace vosk {
namespace {

TEST(NumbersTest, NumLengthAndSwap) {
    // Zero counts as one digit and a minus sign is not counted. INT64_MIN has no positive
    // counterpart in 64 bits, so it needs care.
    const std::pair<int64_t, int> lengths[] = {{0, 1}, {9, 1}, {10, 2}, {-123, 3}, {INT64_MIN, 19}};
    for (auto [n, digits] : lengths) EXPECT_EQ(Numbers::NumLength(n), digits) << n;
    // The low four bytes, 11223344, are reversed and the high four are dropped.
    EXPECT_EQ(Numbers::SwapEndianness(0xAABBCCDD11223344ull), 0x44332211u);
}

}  // namespace
}  // namespace vosk
