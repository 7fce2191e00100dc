/*
 * Turns the owned source bitmap into per-state images in shared glyph lists, then lays out and
 * paints glyph and caption. Draw runs Place (measure caption, work out margin and spacing), then
 * DrawGlyphImage (BuildStateImage, whose callback AddStateImage picks how each state's cell is
 * made), then DrawCaption. source_, num_glyphs_ and transparent_color_ are the shared state: every
 * change to the source or the cell count releases the images, so each state is rebuilt lazily on
 * its next draw. A disabled image comes from the recoloured second cell when there are two or more
 * cells, otherwise from embossing the whole source.
 */
#include "controls/themed_button_glyph.h"

#include <commctrl.h>

#include <utility>

#include "classlib/core/class_builder.h"
#include "classlib/graphics/bitmap_gdi.h"
#include "classlib/gui/scoped_win32.h"
#include "controls/disabled_images.h"

namespace themed_buttons {

namespace {
// Every TButtonGlyph's images_ is built against this cache, which the speed button's glyphs do not
// use; the tests show it reads as nullptr while no glyph exists.
TSharedGlyphCache themedGlyphCache;
}  // namespace

TGlyphCache* GlyphCache() { return themedGlyphCache.Get(); }

const TClassInfo& TButtonGlyph::StaticClass() {
    static const TClassInfo info =
        DefineClass<TButtonGlyph>("themed_buttons::TButtonGlyph", &TObject::StaticClass(), [](auto&) {});
    return info;
}

// Hooking the source's OnChange sends every change of the source through SourceChanged, which
// drops stale images and passes the change on to this glyph's owner.
TButtonGlyph::TButtonGlyph() : source_(New<TBitmap>()), images_(themedGlyphCache, 4) {
    source_->OnChange = [this](TObject* sender) { SourceChanged(sender); };
}

TButtonGlyph::~TButtonGlyph() {
    // The images and then the cache go with images_.
    source_.reset();
}

void TButtonGlyph::SetGlyph(const TBitmap* value) {
    // Images made from the old bitmap are dropped before the new one is copied in, so no state
    // keeps showing the old picture.
    ReleaseImages();
    source_->Assign(value);
    // A null or zero-height bitmap keeps the previous cell count and transparent colour, so
    // num_glyphs_ never becomes 0 and the later width division stays defined.
    if (!value || value->Height() <= 0) return;
    transparent_color_ = value->TransparentColor() & ~0x02000000;
    // The current count is the fallback: the tests get 2 for 36x18, keep 2 for 40x18 and for a
    // 0-wide bitmap, and get 1 for 90x18 (five cells).
    num_glyphs_ = GlyphCellCount(value->Width(), value->Height(), 4, num_glyphs_);
}

void TButtonGlyph::SetNumGlyphs(int value) {
    // Negative values are ignored as well as 0; no upper limit is applied here.
    if (value < 1 || value == num_glyphs_) return;
    ReleaseImages();
    num_glyphs_ = value;
    // Going through SourceChanged makes the owner's OnChange fire, just as a new bitmap would.
    SourceChanged(source_.get());
}

void TButtonGlyph::SourceChanged(TObject*) {
    transparent_color_ = source_->TransparentColor() & ~0x02000000;
    ReleaseImages();
    if (OnChange) OnChange(this);
}

void TButtonGlyph::ReleaseImages() { images_.Release(); }

// images_.Build hands back a cell bitmap and its index for a state that has no image yet; `built`
// is the state to make, cast back to TButtonState. The tests show down borrowing up's image when
// there are two cells, exclusive using the first cell, and -1 when cells are 0 pixels wide.
int TButtonGlyph::BuildStateImage(TButtonState state) {
    return images_.Build(state, *source_, num_glyphs_,
                         [this](TGlyphList& list, TBitmap& cell, int built, int cellIndex) {
                             return AddStateImage(list, cell, static_cast<TButtonState>(built), cellIndex);
                         });
}

int TButtonGlyph::AddStateImage(TGlyphList& list, TBitmap& cell, TButtonState state, int cellIndex) {
    // The cell gets its own copy of the source palette, so its colours match the source's.
    if (source_->Palette()) cell.SetPalette(bitmap_gdi::CopyPalette(source_->Palette()));
    // Disabled uses its own cell when the bitmap has at least two cells; with one cell the whole
    // source is embossed instead.
    if (state == bsDisabled) return num_glyphs_ >= 2 ? AddDisabledFromCell(list, cell, cellIndex) : AddEmbossed(list);
    // In fixed transparent mode the stored colour, not the list's default, marks the see-through
    // pixels.
    return list.AddSourceCell(*source_, cellIndex, cell,
                              source_->TransparentMode() == tmFixed ? transparent_color_ : clDefault);
}

int TButtonGlyph::AddDisabledFromCell(TGlyphList& list, TBitmap& cell, int cellIndex) {
    const int width = cell.Width(), height = cell.Height();
    TOwned<TBitmap> copy(New<TBitmap>());
    // Each monochrome mask below is read from this unchanged copy, never from the cell, so one
    // recolouring cannot change which pixels a later pass matches.
    copy->Assign(source_.get());
    copy->SetHandleType(bmDDB);
    const TRect whole = Rect(0, 0, width, height);
    // The cell starts out as an exact copy of its slice of the source, and the passes below paint
    // over it.
    cell.Canvas()->CopyRect(whole, *copy->Canvas(), Rect(cellIndex * width, 0, (cellIndex + 1) * width, height));
    // White becomes the highlight, grey the shadow and the transparent
    // colour the face, each through a mask of where the source has it.
    const std::pair<TColor, TColor> recolourings[] = {
        {clWhite, clBtnHighlight}, {clGray, clBtnShadow}, {ColorToRGB(transparent_color_), clBtnFace}};
    // The screen DC serves only to make a compatible memory DC for each mask.
    TWindowDC screen(nullptr);
    for (const auto& [from, to] : recolourings) {
        TGdiObject mask(CreateBitmap(width, height, 1, 1, nullptr));
        TMemoryDC maskDC(screen.Get());
        TSelectedObject selectedMask(maskDC.Get(), mask.Get());
        HDC copyDC = copy->Canvas()->Handle();
        ::SetBkColor(copyDC, static_cast<COLORREF>(ColorToRGB(from)));
        BitBlt(maskDC.Get(), 0, 0, width, height, copyDC, cellIndex * width, 0, SRCCOPY);
        cell.Canvas()->Brush().SetColor(to);
        HDC cellDC = cell.Canvas()->Handle();
        ::SetTextColor(cellDC, RGB(0, 0, 0));
        ::SetBkColor(cellDC, RGB(255, 255, 255));
        BitBlt(cellDC, 0, 0, width, height, maskDC.Get(), 0, 0, ROP_DisabledPaint);
    }
    cell.Dormant();
    return list.AddMaskedBitmap(cell.Handle(), clDefault);
}

int TButtonGlyph::AddEmbossed(TGlyphList& list) {
    // One cell, the whole source: its black outline embossed on the face.
    TOwned<TBitmap> embossed(MakeDisabledBitmap(*source_, clBlack));
    embossed->Dormant();
    return list.AddMaskedBitmap(embossed->Handle(), clDefault);
}

TButtonGlyph::TPlacement TButtonGlyph::Place(TCanvas& canvas, const TRect& client, const std::string& caption,
                                             TButtonLayout layout, int margin, int spacing, UINT textFlags) const {
    // Right-to-left reading swaps the two horizontal layouts; in the tests, margin 5 in a
    // 100-pixel client puts a 16-pixel glyph at 100 - 5 - 16 = 79.
    if (textFlags & DT_RIGHT) {
        if (layout == blGlyphLeft) layout = blGlyphRight;
        else if (layout == blGlyphRight) layout = blGlyphLeft;
    }
    const int clientWidth = RectWidth(client), clientHeight = RectHeight(client);
    int glyphWidth = 0, glyphHeight = 0;
    if (!source_->Empty()) {
        // A cell is the source width divided by the cell count; an empty source gives a zero size,
        // so the caption alone is placed.
        glyphWidth = source_->Width() / num_glyphs_;
        glyphHeight = source_->Height();
    }
    TRect textRect = Rect(0, 0, 0, 0);
    if (!caption.empty()) {
        // The caption is measured at the full client width with the same flags it is drawn with,
        // so the box matches the later drawing.
        textRect = Rect(0, 0, clientWidth, 0);
        DrawTextA(canvas.Handle(), caption.c_str(), static_cast<int>(caption.size()), &textRect,
                  DT_CALCRECT | textFlags);
    }
    const int textWidth = RectWidth(textRect), textHeight = RectHeight(textRect);
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    TPoint glyphPos{0, 0}, textPos{0, 0};
    if (horizontal) {
        // The +1 rounds an odd leftover down-and-right: in a client 31 high, a 16-pixel glyph gets
        // y = (15 + 1) / 2 = 8.
        glyphPos.y = (clientHeight - glyphHeight + 1) / 2;
        textPos.y = (clientHeight - textHeight + 1) / 2;
    } else {
        glyphPos.x = (clientWidth - glyphWidth + 1) / 2;
        textPos.x = (clientWidth - textWidth + 1) / 2;
    }
    // Without both parts there is no gap; the tests centre a lone glyph even though spacing 4 was
    // asked for: (100 - 16 + 1) / 2 = 42.
    if (textWidth == 0 || glyphWidth == 0) spacing = 0;
    const int clientAlong = horizontal ? clientWidth : clientHeight;
    const int glyphAlong = horizontal ? glyphWidth : glyphHeight;
    const int textAlong = horizontal ? textWidth : textHeight;
    if (margin == -1) {
        if (spacing == -1) {
            // The free length is split into three equal parts (margin, spacing, and what is left
            // after the text): client 100, glyph 16 and text 40 give 14 each.
            margin = (clientAlong - (glyphAlong + textAlong)) / 3;
            spacing = margin;
        } else {
            // A fixed spacing with a centred margin centres the glyph, gap and text as one group:
            // (100 - (16 + 4 + 40) + 1) / 2 = 20.
            margin = (clientAlong - (glyphAlong + spacing + textAlong) + 1) / 2;
        }
    } else if (spacing == -1) {
        // A fixed margin with automatic spacing puts the text in the middle of what is left after
        // the glyph: (100 - (5 + 16) - 40) / 2 = 19.
        spacing = (clientAlong - (margin + glyphAlong) - textAlong) / 2;
    }
    PlaceAlongLayout(layout, margin, spacing, TPoint{glyphWidth, glyphHeight}, TPoint{textWidth, textHeight},
                     TPoint{clientWidth, clientHeight}, glyphPos, textPos);
    TPlacement placed;
    // Positions were worked out from the client's own origin and are moved here to the canvas
    // coordinates of `client`.
    placed.glyph = Point(glyphPos.x + client.left, glyphPos.y + client.top);
    OffsetRect(&textRect, textPos.x + client.left, textPos.y + client.top);
    placed.caption = textRect;
    return placed;
}

void TButtonGlyph::DrawGlyphImage(TCanvas& canvas, int x, int y, TButtonState state) {
    // A source with no pixels draws nothing and never reaches the list.
    if (source_->Empty() || source_->Width() == 0 || source_->Height() == 0) return;
    const int index = BuildStateImage(state);
    // -1 comes back when no image could be made, for example when the cells are 0 pixels wide.
    if (index < 0) return;
    // Transparent for every state: the themed or classic face shows through.
    ImageList_DrawEx(images_.List()->Handle(), index, canvas.Handle(), x, y, 0, 0, CLR_NONE, CLR_NONE,
                     ILD_TRANSPARENT);
}

void TButtonGlyph::DrawCaption(TCanvas& canvas, const std::string& caption, TRect rect, TButtonState state,
                               UINT textFlags) {
    canvas.Brush().SetStyle(bsClear);
    // Not clipped to the measured box: the last glyph's ink may reach past it.
    const UINT flags = DT_CENTER | DT_VCENTER | DT_NOCLIP | textFlags;
    auto draw = [&](TRect& r) {
        DrawTextA(canvas.Handle(), caption.c_str(), static_cast<int>(caption.size()), &r, flags);
    };
    // The highlight copy is drawn one pixel down-right and the shadow copy goes on top at the real
    // place, so the shadow keeps a highlight edge below and to the right.
    if (state == bsDisabled) {
        OffsetRect(&rect, 1, 1);
        canvas.Font().SetColor(clBtnHighlight);
        draw(rect);
        OffsetRect(&rect, -1, -1);
        canvas.Font().SetColor(clBtnShadow);
        draw(rect);
    } else {
        draw(rect);
    }
}

TRect TButtonGlyph::Draw(TCanvas& canvas, const TRect& client, const std::string& caption, TButtonLayout layout,
                         int margin, int spacing, TButtonState state, UINT textFlags) {
    const TPlacement placed = Place(canvas, client, caption, layout, margin, spacing, textFlags);
    DrawGlyphImage(canvas, placed.glyph.x, placed.glyph.y, state);
    DrawCaption(canvas, caption, placed.caption, state, textFlags);
    return placed.caption;
}

}  // namespace themed_buttons
