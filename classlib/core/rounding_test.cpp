/*
 * Checks that MulDiv rounds halves away from zero in every sign combination, that it keeps a
 * 64-bit intermediate, and that it returns -1 on overflow and on a zero divisor.
 */
#include "classlib/core/rounding.h"

#include <gtest/gtest.h>

TEST(Rounding, MulDivRoundsHalfAwayFromZero) {
    EXPECT_EQ(MulDiv(10, 3, 4), 8);     // 7.5
    EXPECT_EQ(MulDiv(-10, 3, 4), -8);   // -7.5
    EXPECT_EQ(MulDiv(10, -3, -4), 8);
    EXPECT_EQ(MulDiv(10, 3, -4), -8);
    EXPECT_EQ(MulDiv(7, 1, 3), 2);      // 2.33
    EXPECT_EQ(MulDiv(5, 1, 3), 2);      // 1.67
    // 96 * 120 = 11520, and 11520 / 72 is exactly 160.
    EXPECT_EQ(MulDiv(96, 120, 72), 160);
}

TEST(Rounding, MulDivUsesA64BitIntermediate) {
    EXPECT_EQ(MulDiv(2000000000, 2000000000, 2000000000), 2000000000);
    // The product 2^62 divided by -2^31 gives -2^31, which still fits.
    EXPECT_EQ(MulDiv(INT32_MIN, INT32_MIN, INT32_MIN), INT32_MIN);
    EXPECT_EQ(MulDiv(INT32_MIN, 1, -1), -1);       // 2^31 does not fit
    EXPECT_EQ(MulDiv(2000000000, 2, 1), -1);
    EXPECT_EQ(MulDiv(INT32_MIN, 1, 1), INT32_MIN);
    EXPECT_EQ(MulDiv(5, 5, 0), -1);
}
