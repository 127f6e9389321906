/*
 * Checks that large blocks arrive zeroed, page-aligned and writable to their ends, and that a
 * standard container can grow in them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "sys/large_memory.h"

namespace {

TEST(LargeMemory, ZeroedAlignedAndWritableToTheLastByte) {
    for (std::size_t bytes : {std::size_t(1), std::size_t(4096), std::size_t(2) << 20, (std::size_t(5) << 20) + 3}) {
        auto* memory = static_cast<std::uint8_t*>(sys::AllocateLarge(bytes));
        ASSERT_NE(memory, nullptr) << bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(memory) % 4096, 0u);
        bool zeroed = true;
        // The step of 511 samples every 4096-byte page several times without touching each byte;
        // the last byte is checked separately.
        for (std::size_t i = 0; i < bytes; i += 511) zeroed = zeroed && memory[i] == 0;
        EXPECT_TRUE(zeroed && memory[bytes - 1] == 0) << bytes;
        memory[0] = 1;
        memory[bytes - 1] = 2;
        // The size goes back with the pointer and must be the one asked for.
        sys::FreeLarge(memory, bytes);
    }
    EXPECT_EQ(sys::AllocateLarge(0), nullptr);
    sys::FreeLarge(nullptr, 10);
}

TEST(LargeMemory, ContainersGrowInIt) {
    std::vector<std::uint32_t, sys::LargeAllocator<std::uint32_t>> values;
    for (std::uint32_t i = 0; i < 3000000; ++i) values.push_back(i * 7);
    std::uint64_t sum = 0;
    for (std::uint32_t v : values) sum += v;
    // No value wraps: the largest, 2999999 * 7 = 20999993, fits 32 bits, while the sum needs 64.
    EXPECT_EQ(sum, 7ull * 2999999 * 3000000 / 2);
}

}  // namespace
