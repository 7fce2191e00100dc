/*
 * Checks Max with equal values, and Min and Max with a negative one.
 */
#include "controls/min_max.h"

#include <gtest/gtest.h>

namespace {

TEST(MinMax, TheLargerAndTheSmallerOfTwo) {
    EXPECT_EQ(Max(3, 3), 3);
    EXPECT_EQ(Min(-2, 5), -2);
    EXPECT_EQ(Max(-2, 5), 5);
}

}  // namespace
