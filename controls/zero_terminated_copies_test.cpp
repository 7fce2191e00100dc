/*
 * Round-trips a short text through a copy and frees it with the matching dispose.
 */
#include "controls/zero_terminated_copies.h"

#include <gtest/gtest.h>

namespace {

TEST(ZeroTerminatedCopies, HoldTheText) {
    char* copy = NewZeroTerminatedCopy("text");
    EXPECT_STREQ(copy, "text");
    DisposeZeroTerminatedCopy(copy);
}

}  // namespace
