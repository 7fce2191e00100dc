/*
 * Checks that FormatHasFourDigitYear finds yyyy in either case and rejects two or three y's.
 */
#include "controls/year_format.h"

#include <gtest/gtest.h>

namespace {

TEST(YearFormat, FourDigitYearsAreFoundInAnyCase) {
    EXPECT_TRUE(FormatHasFourDigitYear("dd.MM.yyyy"));
    EXPECT_TRUE(FormatHasFourDigitYear("YYYY-MM-DD"));
    EXPECT_FALSE(FormatHasFourDigitYear("d/M/yy"));
    EXPECT_FALSE(FormatHasFourDigitYear("yyy"));
}

}  // namespace
