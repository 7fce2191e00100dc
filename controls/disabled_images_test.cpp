/*
 * Checks the emboss on a bitmap and on an image-list item. An outline pixel shows the shadow in
 * place and the highlight one pixel down and right, everything else keeps the back colour, and
 * without the highlight only the shadow is painted.
 */
#include "controls/disabled_images.h"

#include <gtest/gtest.h>

#include "classlib/comctrls/imglist.h"
#include "classlib/graphics/bitmap.h"
#include "controls/bitmap_test_support.h"

namespace {

TEST(DisabledLook, HighlightMovedByOneThenShadowOverTheOutline) {
    auto glyph = FilledBitmap(8, 8, clWhite);
    glyph->Canvas()->SetPixel(2, 2, clBlack);
    glyph->Canvas()->SetPixel(5, 2, clRed);  // not the outline colour: left out
    TOwned<TBitmap> disabled(MakeDisabledBitmap(*glyph, clBlack));
    ASSERT_EQ(disabled->Width(), 8);
    EXPECT_EQ(At(*disabled, 2, 2), Pixel(clBtnShadow));
    EXPECT_EQ(At(*disabled, 3, 3), Pixel(clBtnHighlight));
    EXPECT_EQ(At(*disabled, 0, 0), Pixel(clBtnFace));
    EXPECT_EQ(At(*disabled, 5, 2), Pixel(clBtnFace));

    // White back, red highlight left out, blue shadow: (3, 3) stays white.
    TOwned<TBitmap> flat(CreateDisabledImage(*glyph, clBlack, clWhite, clRed, clBlue, false));
    EXPECT_EQ(At(*flat, 2, 2), Pixel(clBlue));
    EXPECT_EQ(At(*flat, 3, 3), Pixel(clWhite));
}
TEST(DisabledLook, ImageListItemsAreEmbossedFromTheirMask) {
    TOwned<TImageList> images(New<TImageList>(nullptr));
    images->SetWidth(8);
    images->SetHeight(8);
    auto picture = FilledBitmap(8, 8, clFuchsia);
    picture->Canvas()->SetPixel(1, 1, clGreen);
    // Fuchsia becomes transparent, so only the green pixel at (1, 1) is opaque. Drawn at (2, 2),
    // its shadow lands at (3, 3) and its highlight at (4, 4).
    images->AddMasked(picture->Handle(), clFuchsia);
    auto target = FilledBitmap(12, 12, clWhite);
    DrawImageListItem(*images, *target->Canvas(), 2, 2, 0, clRed, clBlue, true);
    EXPECT_EQ(At(*target, 3, 3), Pixel(clBlue));
    EXPECT_EQ(At(*target, 4, 4), Pixel(clRed));
    EXPECT_EQ(At(*target, 2, 2), Pixel(clWhite));
    EXPECT_EQ(target->Canvas()->Brush().Color(), clWhite);  // the brush is given back
}

}  // namespace
