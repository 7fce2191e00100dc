/*
 * Checks TButtonGlyph by drawing onto yellow bitmaps, where yellow showing through means a pixel
 * was transparent. Helpers build strips of inset coloured squares on olive, so the transparent
 * colour read from the bottom-left pixel is olive. The tests cover the cell count taken from the
 * bitmap's shape, the image each state uses, the disabled recolouring and embossing, how glyph
 * lists are shared per cell size and kept apart from the speed button's, the automatic margin and
 * spacing, right-to-left placement, and the engraved disabled caption.
 */
#include "controls/themed_button_glyph.h"

#include <gtest/gtest.h>

#include "controls/bitmap_test_support.h"
#include "controls/ex_button_glyph.h"
#include "controls/themed_button_kinds.h"

namespace {

using themed_buttons::GlyphCache;
using themed_buttons::TButtonGlyph;

using ThemedGlyph = TOwned<TButtonGlyph>;
ThemedGlyph NewThemedGlyph() { return ThemedGlyph(New<TButtonGlyph>()); }

// Cells of one colour each on olive, whose bottom-left pixel stays olive.
TOwned<TBitmap> ThemedCells(std::initializer_list<TColor> colors, int size = 16) {
    // Each square is inset by 2 pixels, so every cell keeps a 2-pixel olive frame that includes
    // the bottom-left pixel.
    auto bitmap = FilledBitmap(size * static_cast<int>(colors.size()), size, clOlive);
    int x = 0;
    for (TColor color : colors) {
        bitmap->Canvas()->Brush().SetColor(color);
        bitmap->Canvas()->FillRect(Rect(x + 2, 2, x + size - 2, size - 2));
        x += size;
    }
    return bitmap;
}

// Glyph and caption drawn on a yellow bitmap.
TOwned<TBitmap> Drawn(TButtonGlyph& glyph, TButtonState state, int width = 100, int height = 30,
                      const std::string& caption = "", int margin = -1, int spacing = -1, TRect* captionRect = nullptr) {
    auto face = FilledBitmap(width, height, clYellow);
    // Layout (glyph left) and reading order (left to right) are fixed, so only the state, size,
    // caption, margin and spacing vary.
    TRect placed = glyph.Draw(*face->Canvas(), Rect(0, 0, width, height), caption, blGlyphLeft, margin, spacing,
                              state, DT_LEFT);
    if (captionRect) *captionRect = placed;
    return face;
}

// Columns are scanned in the outer loop, so the first match is the smallest x; -1 means the colour
// never appears.
int LeftmostOf(const TBitmap& bitmap, uint32_t pixel) {
    for (int x = 0; x < bitmap.Width(); ++x)
        for (int y = 0; y < bitmap.Height(); ++y)
            if (At(bitmap, x, y) == pixel) return x;
    return -1;
}

TEST(ThemedGlyph, TheCellCountFollowsTheBitmapsShape) {
    auto glyph = NewThemedGlyph();
    // 36 / 18 is a whole 2 cells; the lines below then check an inexact width, too many cells, and
    // an ignored count of 0.
    glyph->SetGlyph(FilledBitmap(36, 18, clRed).get());
    EXPECT_EQ(glyph->NumGlyphs(), 2);
    glyph->SetGlyph(FilledBitmap(40, 18, clRed).get());  // no whole multiple: kept
    EXPECT_EQ(glyph->NumGlyphs(), 2);
    glyph->SetGlyph(FilledBitmap(90, 18, clRed).get());  // five cells are too many: one picture
    EXPECT_EQ(glyph->NumGlyphs(), 1);
    glyph->SetNumGlyphs(0);
    EXPECT_EQ(glyph->NumGlyphs(), 1);
    EXPECT_EQ(glyph->TransparentColor(), clRed);  // the bottom-left pixel
}

TEST(ThemedGlyph, AZeroWideBitmapOrMoreCellsThanPixelsDrawNothing) {
    auto glyph = NewThemedGlyph();
    glyph->SetGlyph(ThemedCells({clRed, clBlue}).get());
    TOwned<TBitmap> empty(New<TBitmap>());
    empty->SetSize(0, 18);
    // Width 0 with height 18 passes the height check in SetGlyph, so the old count of 2 stays
    // while the source itself is emptied.
    glyph->SetGlyph(empty.get());
    EXPECT_EQ(glyph->NumGlyphs(), 2);  // a count of 0 would divide by zero later
    EXPECT_EQ(glyph->BuildStateImage(bsUp), -1);
    EXPECT_EQ(LeftmostOf(*Drawn(*glyph, bsUp), Pixel(clRed)), -1);

    glyph->SetGlyph(FilledBitmap(3, 16, clRed).get());
    // Four cells of a 3-pixel width are 3 / 4 = 0 pixels wide, so no state can have an image and
    // the face stays yellow.
    glyph->SetNumGlyphs(4);  // cells 0 pixels wide
    EXPECT_EQ(glyph->BuildStateImage(bsUp), -1);
    EXPECT_EQ(glyph->BuildStateImage(bsDisabled), -1);
    EXPECT_EQ(At(*Drawn(*glyph, bsUp), 50, 15), Pixel(clYellow));
}

TEST(ThemedGlyph, EachStateDrawsItsCellAndDownFallsBackToUp) {
    auto glyph = NewThemedGlyph();
    glyph->SetGlyph(ThemedCells({clRed, clSilver, clBlue, clGreen}).get());
    ASSERT_EQ(glyph->NumGlyphs(), 4);
    // With margin 0 and spacing 0 on a 16x16 face the glyph sits at (0, 0), so face pixel (8, 8)
    // is the centre of the state's cell.
    auto centre = [&](TButtonState state) { return At(*Drawn(*glyph, state, 16, 16, "", 0, 0), 8, 8); };
    EXPECT_EQ(centre(bsUp), Pixel(clRed));
    EXPECT_EQ(centre(bsDown), Pixel(clBlue));
    EXPECT_EQ(centre(bsExclusive), Pixel(clGreen));
    // The olive frame is transparent.
    EXPECT_EQ(At(*Drawn(*glyph, bsUp, 16, 16, "", 0, 0), 0, 0), Pixel(clYellow));

    glyph->SetGlyph(ThemedCells({clRed, clSilver}).get());
    // Down has no cell of its own, so it gets up's index without being stored under its own state:
    // ImageIndex(bsDown) stays -1.
    EXPECT_EQ(glyph->BuildStateImage(bsDown), glyph->BuildStateImage(bsUp));
    EXPECT_EQ(glyph->ImageIndex(bsDown), -1);
    // Exclusive has no cell of its own: the first one.
    EXPECT_EQ(centre(bsExclusive), Pixel(clRed));
}

// The program's 4-bit kind glyphs show their up cell pixel for pixel; the
// background, the colour of the bottom-left pixel, is transparent.
TEST(ThemedGlyph, AKindGlyphShowsItsUpCellExactly) {
    auto glyph = NewThemedGlyph();
    glyph->SetGlyph(themed_buttons::LoadKindGlyph(themed_buttons::bkOK));
    ASSERT_EQ(glyph->NumGlyphs(), 2);
    const TBitmap& source = *glyph->Glyph();
    const int width = source.Width() / 2, height = source.Height();
    auto face = Drawn(*glyph, bsUp, width, height, "", 0, 0);
    // The kind glyph's background is read from the bottom-left pixel, as the glyph itself does,
    // and is compared with every pixel of the up cell.
    const uint32_t background = At(source, 0, height - 1);
    int inked = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = At(source, x, y);
            inked += pixel != background;
            ASSERT_EQ(At(*face, x, y), pixel == background ? Pixel(clYellow) : pixel) << x << ", " << y;
        }
    // Over 20 inked pixels make sure the exact match above was not simply a face that is all
    // background.
    EXPECT_GT(inked, 20);
}

TEST(ThemedGlyph, TheDisabledCellIsRecolouredToTheSystemColours) {
    auto glyph = NewThemedGlyph();
    auto bitmap = ThemedCells({clRed, clWhite});
    bitmap->Canvas()->Brush().SetColor(clGray);
    // Cell 1 (the disabled cell) is white with a grey square from 6 to 10, and its olive frame is
    // the transparent colour.
    bitmap->Canvas()->FillRect(Rect(16 + 6, 6, 16 + 10, 10));
    glyph->SetGlyph(bitmap.get());
    auto face = Drawn(*glyph, bsDisabled, 16, 16, "", 0, 0);
    EXPECT_EQ(At(*face, 3, 3), Pixel(clBtnHighlight));  // was white
    EXPECT_EQ(At(*face, 8, 8), Pixel(clBtnShadow));     // was grey
    EXPECT_EQ(At(*face, 0, 0), Pixel(clYellow));         // the transparent olive
}

TEST(ThemedGlyph, OneCellIsEmbossedForTheDisabledLook) {
    auto glyph = NewThemedGlyph();
    // A single cell means there is no disabled cell, so the disabled look embosses the black
    // square instead.
    auto bitmap = FilledBitmap(16, 16, clOlive);
    bitmap->Canvas()->Brush().SetColor(clBlack);
    bitmap->Canvas()->FillRect(Rect(4, 4, 8, 8));
    glyph->SetGlyph(bitmap.get());
    auto face = Drawn(*glyph, bsDisabled, 16, 16, "", 0, 0);
    EXPECT_EQ(At(*face, 4, 4), Pixel(clBtnShadow));
    EXPECT_EQ(At(*face, 8, 8), Pixel(clBtnHighlight));  // moved by (1, 1)
    EXPECT_EQ(At(*face, 12, 12), Pixel(clYellow));
}

TEST(ThemedGlyph, ListsAreSharedPerCellSizeAndApartFromTheSpeedButtons) {
    EXPECT_EQ(GlyphCache(), nullptr);
    {
        // Three themed glyphs of 16- and 20-pixel cells plus one speed-button glyph; creating the
        // first glyph brings the cache into being.
        auto first = NewThemedGlyph(), second = NewThemedGlyph(), other = NewThemedGlyph();
        TOwned<TExButtonGlyph> speed(New<TExButtonGlyph>());
        ASSERT_NE(GlyphCache(), nullptr);
        first->SetGlyph(ThemedCells({clRed, clBlue}).get());
        second->SetGlyph(ThemedCells({clGreen}).get());
        other->SetGlyph(ThemedCells({clRed}, 20).get());
        speed->SetGlyph(ThemedCells({clRed}).get());
        // first's up and disabled images take slots 0 and 1 of the 16-pixel list, and second's up
        // image takes slot 2 of the same list.
        EXPECT_EQ(first->BuildStateImage(bsUp), 0);
        EXPECT_EQ(first->BuildStateImage(bsDisabled), 1);
        EXPECT_EQ(second->BuildStateImage(bsUp), 2);
        other->BuildStateImage(bsUp);
        speed->BuildStateImage(rgsUp);
        EXPECT_EQ(first->GlyphList(), second->GlyphList());
        EXPECT_NE(first->GlyphList(), other->GlyphList());
        // Two lists, one for 16 pixels and one for 20; the speed glyph's list lives in a separate
        // cache and is not counted.
        EXPECT_EQ(GlyphCache()->ListCount(), 2);
        EXPECT_NE(first->GlyphList(), speed->GlyphList());

        // A freed slot is taken again; the list keeps its images.
        first->ReleaseImages();
        // Freeing first's two slots leaves 1 in use out of 3, and the freed slot 0 is reused for
        // first's new image.
        EXPECT_EQ(second->GlyphList()->UsedCount(), 1);
        EXPECT_EQ(second->GlyphList()->Count(), 3);
        first->SetGlyph(ThemedCells({clBlue}).get());
        EXPECT_EQ(first->BuildStateImage(bsUp), 0);
        first->ReleaseImages();
        second->ReleaseImages();
        // Only the 20-pixel list of `other` remains; the cache itself goes when the last glyph
        // leaves the scope.
        EXPECT_EQ(GlyphCache()->ListCount(), 1);  // the 16-pixel list went with its last image
    }
    EXPECT_EQ(GlyphCache(), nullptr);
}

TEST(ThemedGlyph, AutomaticMarginAndSpacingShareTheFreeWidth) {
    auto glyph = NewThemedGlyph();
    glyph->SetGlyph(ThemedCells({clRed}).get());
    auto face = FilledBitmap(100, 30, clWhite);
    face->Canvas()->Font().SetName("MS Sans Serif");
    const std::string caption = "Caption";
    const int textWidth = face->Canvas()->TextWidth(caption);
    const TRect placed = glyph->Draw(*face->Canvas(), Rect(0, 0, 100, 30), caption, blGlyphLeft, -1, -1, bsUp, 0);
    // With margin and spacing both -1, the free width splits into three; the red square begins 2
    // pixels into its cell, and the caption box starts after margin, glyph and gap.
    const int gap = (100 - (16 + textWidth)) / 3;
    EXPECT_EQ(LeftmostOf(*face, Pixel(clRed)), gap + 2);  // the cell's olive frame is 2 wide
    EXPECT_EQ(placed.left, gap + 16 + gap);
    EXPECT_EQ(RectWidth(placed), textWidth);

    // Without a caption there is no spacing: the glyph alone is centred.
    auto alone = Drawn(*glyph, bsUp, 100, 30, "", -1, 4);
    // Expected: (100 - 16 + 1) / 2 = 42, plus the 2-pixel frame = 44.
    EXPECT_EQ(LeftmostOf(*alone, Pixel(clRed)), (100 - 16 + 1) / 2 + 2);
    // Right-to-left reading puts a left glyph on the right.
    auto mirrored = FilledBitmap(100, 30, clWhite);
    glyph->Draw(*mirrored->Canvas(), Rect(0, 0, 100, 30), "", blGlyphLeft, 5, 0, bsUp, DT_RIGHT);
    // Expected: 100 - 5 - 16 = 79, plus the 2-pixel frame = 81.
    EXPECT_EQ(LeftmostOf(*mirrored, Pixel(clRed)), 100 - 5 - 16 + 2);
}

TEST(ThemedGlyph, ADisabledCaptionIsDrawnInHighlightThenShadow) {
    auto glyph = NewThemedGlyph();
    auto face = FilledBitmap(100, 30, clYellow);
    face->Canvas()->Font().SetName("MS Sans Serif");  // a bitmap font: no smoothing
    // No glyph bitmap is set, so only the caption is drawn.
    glyph->Draw(*face->Canvas(), Rect(0, 0, 100, 30), "Hill", blGlyphLeft, -1, -1, bsDisabled, 0);
    int shadows = 0, highlightsBelowRight = 0;
    for (int y = 0; y + 1 < 30; ++y)
        for (int x = 0; x + 1 < 100; ++x) {
            if (At(*face, x, y) != Pixel(clBtnShadow)) continue;
            ++shadows;
            const uint32_t beside = At(*face, x + 1, y + 1);
            // A shadow pixel's highlight twin sits one pixel down-right, unless another shadow
            // pixel has been drawn over it, so every shadow pixel must be followed by one of the
            // two colours.
            highlightsBelowRight += beside == Pixel(clBtnHighlight) || beside == Pixel(clBtnShadow);
        }
    EXPECT_GT(shadows, 10);
    EXPECT_EQ(highlightsBelowRight, shadows);
}

}  // namespace
