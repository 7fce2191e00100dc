#include "classlib/core/address_space.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;

// What the program takes of its address space is no longer free, and a
// 32-bit program finds most of its 2 GB free at the start (under Wine too,
// which keeps much of it as reserved stretches for the program's use).
TEST(AddressSpace, WhatTheProgramTakesIsNoLongerFree) {
    const uint64_t before = FreeAddressSpace();
    if (sizeof(void*) == 4) {
        EXPECT_GT(before, 1024 * kMegabyte);
        EXPECT_LE(before, 2048 * kMegabyte);
    }
    const size_t size = 256 * kMegabyte;
    auto taken = std::make_unique<char[]>(size);
    const uint64_t after = FreeAddressSpace();
    taken.reset();
    EXPECT_GE(before - after, size - kMegabyte);
    EXPECT_LE(before - after, size + 16 * kMegabyte);
    EXPECT_GE(FreeAddressSpace(), before - 16 * kMegabyte) << "given back";
}

TEST(AddressSpace, ALimitCapsWhatIsReportedWhileItLives) {
    const uint64_t free = FreeAddressSpace();
    {
        TAddressSpaceLimit limit(100 * kMegabyte);
        EXPECT_EQ(FreeAddressSpace(), 100 * kMegabyte);
    }
    EXPECT_GE(FreeAddressSpace(), free - 16 * kMegabyte);
}

}  // namespace
