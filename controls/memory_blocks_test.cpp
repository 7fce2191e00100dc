/*
 * Checks a global-heap block end to end: zero fill, byte comparison, an overlapping move and the
 * nulled pointer after freeing.
 */
#include "controls/memory_blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MemoryBlocks, ZeroFilledComparedAndMovedOverlapSafe) {
    EXPECT_EQ(AllocHugeMem(0), nullptr);
    void* block = AllocHugeMem(1000);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(CompareBytes(block, std::string(1000, '\0').data(), 1000));
    CopyBytes(OffsetPointer(block, 1), "abcdef", 6);
    // Bytes 1 to 6 hold "abcdef" and move down to bytes 0 to 5, while byte 6 keeps its 'f', hence
    // "abcdeff" below.
    CopyBytes(block, OffsetPointer(block, 1), 6);  // overlapping
    EXPECT_TRUE(CompareBytes(block, "abcdeff", 7));
    EXPECT_FALSE(CompareBytes(block, "abcdefg", 7));
    EXPECT_TRUE(CompareBytes("x", "y", 0));
    FreeHugeMem(block);
    EXPECT_EQ(block, nullptr);
}

}  // namespace
