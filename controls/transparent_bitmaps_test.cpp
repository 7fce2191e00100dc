/*
 * Draws a fuchsia 4-by-4 bitmap with one red pixel onto blue targets in three ways: with the
 * transparent colour taken from its corner, opaquely, and as a 2-by-2 part stretched to 4-by-4.
 */
#include "controls/transparent_bitmaps.h"

#include <gtest/gtest.h>

#include "classlib/graphics/bitmap.h"
#include "controls/bitmap_test_support.h"

namespace {

TEST(TransparentBitmaps, TheTransparentColourLeavesTheDestinationVisible) {
    auto picture = FilledBitmap(4, 4, clFuchsia);
    picture->Canvas()->SetPixel(1, 1, clRed);
    int changes = 0;
    picture->OnChange = [&](TObject*) { ++changes; };
    auto target = FilledBitmap(8, 8, clBlue);
    // clDefault: the bottom-left pixel's colour.
    DrawBitmapTransparent(*target->Canvas(), *picture, clDefault, 2, 2, 0, 0);
    // Picture pixel (1,1) lands at (3,3). Its pixel (0,0), at (2,2), is transparent.
    EXPECT_EQ(At(*target, 3, 3), Pixel(clRed));
    EXPECT_EQ(At(*target, 2, 2), Pixel(clBlue));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(picture->OnChange);  // given back

    auto opaque = FilledBitmap(8, 8, clBlue);
    DrawBitmapTransparent(*opaque->Canvas(), *picture, clNone, 0, 0, 0, 0);
    EXPECT_EQ(At(*opaque, 0, 0), Pixel(clFuchsia));

    // A part of the bitmap, stretched to twice its size.
    auto stretched = FilledBitmap(8, 8, clBlue);
    DrawBitmapRectTransparent(*stretched->Canvas(), 0, 0, 4, 4, Rect(0, 0, 2, 2), *picture, clFuchsia);
    // Doubling maps source (1,1) onto (2..3, 2..3). Target (1,1) comes from fuchsia (0,0), and
    // (4,4) lies outside the drawn area.
    EXPECT_EQ(At(*stretched, 2, 2), Pixel(clRed));
    EXPECT_EQ(At(*stretched, 3, 3), Pixel(clRed));
    EXPECT_EQ(At(*stretched, 1, 1), Pixel(clBlue));
    EXPECT_EQ(At(*stretched, 4, 4), Pixel(clBlue));
}

}  // namespace
