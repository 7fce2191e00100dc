/*
 * Draws a button face. DrawButtonBorder frames it and gives back the inside, and TExButtonGlyph
 * places and draws a glyph per state, a caption fitted to the room left, and an optional drop-down
 * mark. Glyph images come through images_, which works with the file-wide exGlyphCache. Any change
 * to the source bitmap goes through SourceChanged, which drops the images and recounts the cells.
 * AddStateImage produces a state's image, embossing or greying when the source lacks a cell for
 * it. DrawFace runs ComputeLayout first and draws at the points it returns.
 */
#include "controls/ex_button_glyph.h"

#include <commctrl.h>

#include <algorithm>

#include "classlib/core/class_builder.h"
#include "classlib/graphics/bitmap_gdi.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/stdctrls/frame3d.h"
#include "controls/disabled_images.h"
#include "controls/shortened_text.h"

DEFINE_ENUM_TYPE(TButtonStyle, "bsAutoDetect", "bsWin31", "bsNew")

namespace ex_ctrls {

namespace {
TSharedGlyphCache exGlyphCache;
}  // namespace

TGlyphCache* GlyphCache() { return exGlyphCache.Get(); }

// Any style but bsWin31, bsAutoDetect included, takes the newer look. The frames are drawn on r,
// and the rectangle returned is r inset by one more pixel: the room left for the face.
TRect DrawButtonBorder(TCanvas& canvas, const TRect& client, bool down, bool flat, TButtonStyle style) {
    const bool newStyle = style != bsWin31;
    TRect r = client;
    if (down) {
        if (newStyle || flat) {
            Frame3D(canvas, r, clWindowFrame, clBtnHighlight, 1);
            if (newStyle && !flat) Frame3D(canvas, r, clBtnShadow, clBtnFace, 1);
        } else {
            Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
            canvas.Pen().SetColor(clBtnShadow);
            canvas.MoveTo(r.left, r.bottom - 1);
            canvas.LineTo(r.left, r.top);
            canvas.LineTo(r.right, r.top);
        }
    } else if (newStyle) {
        if (flat) {
            Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
        } else {
            Frame3D(canvas, r, clBtnHighlight, clWindowFrame, 1);
            Frame3D(canvas, r, clBtnFace, clBtnShadow, 1);
        }
    } else if (flat) {
        Frame3D(canvas, r, clBtnHighlight, clWindowFrame, 1);
    } else {
        Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
        Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
    }
    InflateRect(&r, -1, -1);
    return r;
}

}  // namespace ex_ctrls

using ex_ctrls::exGlyphCache;

const TClassInfo& TExButtonGlyph::StaticClass() {
    static const TClassInfo info = DefineClass<TExButtonGlyph>("TExButtonGlyph", &TObject::StaticClass(), [](auto&) {});
    return info;
}

TExButtonGlyph::TExButtonGlyph() : source_(New<TBitmap>()), images_(exGlyphCache, ExGlyphStateCount) {
    // Every change of the picture, from SetGlyph or elsewhere, reaches SourceChanged through this
    // handler.
    source_->OnChange = [this](TObject* sender) { SourceChanged(sender); };
}

TExButtonGlyph::~TExButtonGlyph() {
    // The images and then the cache go with images_.
    source_.reset();
}

void TExButtonGlyph::SetGlyph(const TBitmap* value) {
    // The old picture's images are dropped before the new one is copied in.
    ReleaseImages();
    source_->Assign(value);
}

void TExButtonGlyph::SetGlyphCount(int count) {
    // Zero is ignored because ComputeLayout divides the source width by the count; an unchanged
    // count keeps the built images.
    if (count == 0 || count == glyph_count_) return;
    ReleaseImages();
    glyph_count_ = count;
}

void TExButtonGlyph::ReleaseImages() { images_.Release(); }

void TExButtonGlyph::SourceChanged(TObject* sender) {
    // Changes of any other bitmap are ignored.
    if (sender != source_.get()) return;
    ReleaseImages();
    const int width = source_->Width(), height = source_->Height();
    // A picture without height keeps the old transparent colour and count, but OnChange is still
    // raised.
    if (height > 0) {
        // Stored with the 0x02000000 bit cleared; ToGreyColor and the greyed image's mask compare
        // against this value.
        transparent_color_ = source_->TransparentColor() & ~0x02000000;
        SetGlyphCount(GlyphCellCount(width, height, ExGlyphStateCount, glyph_count_));
    }
    if (OnChange) OnChange(this);
}

TColor TExButtonGlyph::ToGreyColor(TColor color) const {
    const TColor rgb = ColorToRGB(color);
    // The transparent colour and the button face stay as they are, so the greyed cell's mask and
    // background still match.
    if (color == transparent_color_ || rgb == ColorToRGB(clBtnFace)) return color;
    const int r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    // The weights sum to 256, so the shift keeps grey within 0 to 255: pure red gives 255 * 77 >>
    // 8 = 76, and white gives 255.
    const int grey = (r * 77 + g * 150 + b * 29) >> 8;
    return static_cast<TColor>(RGB(grey, grey, grey));
}

int TExButtonGlyph::BuildStateImage(TExGlyphState state) {
    // images_.Build gets AddStateImage as the producer of state images, and DrawStateGlyph treats
    // a negative result as nothing to draw.
    return images_.Build(state, *source_, glyph_count_,
                         [this](TGlyphList& list, TBitmap& cell, int built, int cellIndex) {
                             return AddStateImage(list, cell, static_cast<TExGlyphState>(built), cellIndex);
                         });
}

int TExButtonGlyph::AddStateImage(TGlyphList& list, TBitmap& cell, TExGlyphState state, int cellIndex) {
    auto addCell = [&] { return list.AddSourceCell(*source_, cellIndex, cell, transparent_color_); };
    switch (state) {
    case rgsDisabled:
        // With two or more cells, the source's own disabled cell is used. Otherwise the whole
        // picture is embossed, and since that image is filled with the button face colour, that
        // colour is its mask.
        if (glyph_count_ >= 2) return addCell();
        {
            TOwned<TBitmap> disabled(MakeDisabledBitmap(*source_, clBlack));
            disabled->Dormant();
            return list.AddMaskedBitmap(disabled->Handle(), ColorToRGB(clBtnFace));
        }
    case rgsInactive:
        // Only a source with a cell for every state has its own inactive cell.
        if (glyph_count_ == ExGlyphStateCount) return addCell();
        {
            // The first cell in grey.
            const std::vector<uint32_t> pixels = source_->Pixels32();
            // The source holds its cells side by side in one row, so cell pixel (x, y) sits at y *
            // sourceWidth + x. In a 64-wide source, (3, 2) is index 131, inside the first cell.
            const int sourceWidth = source_->Width(), cellWidth = cell.Width(), cellHeight = cell.Height();
            for (int y = 0; y < cellHeight; ++y)
                for (int x = 0; x < cellWidth; ++x)
                    cell.Canvas()->SetPixel(
                        x, y, ToGreyColor(bitmap_gdi::PixelToColor(pixels[static_cast<size_t>(y * sourceWidth + x)])));
            cell.Dormant();
            return list.AddMaskedBitmap(cell.Handle(), transparent_color_);
        }
    default:
        return addCell();
    }
}

TPoint TExButtonGlyph::DrawStateGlyph(TCanvas& canvas, int x, int y, TExGlyphState state) {
    // An empty picture draws nothing and reports a size of (0, 0).
    if (source_->Width() == 0 || source_->Height() == 0 || source_->Empty()) return Point(0, 0);
    int index = BuildStateImage(state);
    if (index < 0) return Point(0, 0);
    TGlyphList* list = images_.List();
    ImageList_Draw(list->Handle(), index, canvas.Handle(), x, y, ILD_NORMAL);
    // Returns the list's cell size, which DrawFace uses to put the drop-down mark just right of
    // the glyph.
    return Point(list->Width(), list->Height());
}

std::string TExButtonGlyph::FitCaption(TCanvas& canvas, const std::string& caption, int maxWidth) const {
    // Captions are cut to 255 characters both before and after fitting, since rejoining lines with
    // CR LF can lengthen them.
    std::string text = caption.substr(0, 255);
    // With word wrap, DrawText breaks the lines itself, so the text is left whole.
    if (word_wrap_) return text;
    std::string fitted, line;
    size_t start = 0;
    for (;;) {
        size_t end = text.find_first_of("\r\n", start);
        // Each line is shortened to the width on its own. CR, LF and CR LF each end a line, and
        // every break is rewritten as CR LF. For example, "Open\nFile " becomes "Open\r\nFile"
        // after the trimming below, if ShortenTextToWidth leaves both lines whole.
        line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        fitted += ShortenTextToWidth(line, canvas, maxWidth);
        if (end == std::string::npos) break;
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        fitted += "\r\n";
    }
    // Trailing spaces and line breaks are dropped, so a caption ending in a break gains no empty
    // line.
    while (!fitted.empty() && (fitted.back() == ' ' || fitted.back() == '\r' || fitted.back() == '\n'))
        fitted.pop_back();
    return fitted.substr(0, 255);
}

TExButtonGlyph::TLayout TExButtonGlyph::ComputeLayout(TCanvas& canvas, const TRect& client,
                                                      const std::string& caption, TButtonLayout layout,
                                                      int margin, int spacing, bool dropDownMark,
                                                      UINT textFlags) const {
    TLayout result{};
    const int clientWidth = RectWidth(client), clientHeight = RectHeight(client);
    int glyphWidth = 0, glyphHeight = 0;
    if (!source_->Empty() && source_->Width() > 0) {
        // One cell's width, as the picture holds glyph_count_ cells side by side.
        glyphWidth = source_->Width() / glyph_count_;
        glyphHeight = source_->Height();
    }
    const bool horizontal = layout == blGlyphLeft || layout == blGlyphRight;
    int roomWidth, roomHeight;
    // Room for text along the layout is the client less the glyph, the margin and spacing when
    // given, and 9 for the mark. For example, 75 wide with a 16-wide glyph, margin 4, spacing 4
    // and a mark leaves 75 - 16 - 4 - 4 - 9 = 42.
    if (horizontal) {
        roomWidth = clientWidth - glyphWidth;
        if (margin != -1) roomWidth -= margin;
        if (spacing != -1) roomWidth -= spacing;
        if (dropDownMark) roomWidth -= 9;
        roomHeight = clientHeight;
    } else {
        roomWidth = clientWidth;
        roomHeight = clientHeight - glyphHeight;
        if (margin != -1) roomHeight -= margin;
        if (spacing != -1) roomHeight -= spacing;
    }
    // Clamped at zero, so a crowded button measures its text against no room rather than a
    // negative size.
    roomWidth = std::max(roomWidth, 0);
    roomHeight = std::max(roomHeight, 0);
    result.text = FitCaption(canvas, caption, roomWidth);

    TRect textRect = Rect(0, 0, 0, 0);
    if (!result.text.empty()) {
        textRect = Rect(0, 0, roomWidth, 0);
        // DT_CALCRECT only measures, with the width fixed at the room for wrapping; the measured
        // rectangle is then clipped to the room.
        DrawTextA(canvas.Handle(), result.text.c_str(), static_cast<int>(result.text.size()), &textRect,
                  DT_CALCRECT | DT_CENTER | DT_VCENTER | (word_wrap_ ? DT_WORDBREAK : 0) | textFlags);
        textRect.bottom = textRect.top + std::max(0, std::min(RectHeight(textRect), roomHeight));
        textRect.right = textRect.left + std::max(0, std::min(RectWidth(textRect), roomWidth));
    }
    int textWidth = RectWidth(textRect), textHeight = RectHeight(textRect);
    if (dropDownMark) {
        // The mark counts as part of the text, adding 9, when there is no glyph or the glyph is on
        // the left; otherwise it widens the glyph by 6.
        if (glyphWidth == 0 || glyphHeight == 0 || layout == blGlyphLeft) textWidth += 9;
        else if (glyphWidth > 0) glyphWidth += 6;
    }
    TPoint glyphPos{0, 0}, textPos{0, 0};
    // Across the layout, glyph and text are each centred in the client area.
    if (horizontal) {
        glyphPos.y = clientHeight / 2 - glyphHeight / 2;
        textPos.y = clientHeight / 2 - textHeight / 2;
    } else {
        glyphPos.x = clientWidth / 2 - glyphWidth / 2;
        textPos.x = clientWidth / 2 - textWidth / 2;
    }
    // Spacing applies only between two parts that are both there.
    if (textWidth == 0 || glyphWidth == 0) spacing = 0;
    const int clientAlong = horizontal ? clientWidth : clientHeight;
    const int glyphAlong = horizontal ? glyphWidth : glyphHeight;
    const int textAlong = horizontal ? textWidth : textHeight;
    if (margin == -1) {
        // A margin or spacing of -1 is computed. When both are unknown, the free length is split
        // in thirds: 75 long with glyph 16 and text 29 gives margin = spacing = (75 - 45) / 3 =
        // 10.
        if (spacing == -1) {
            int total = glyphAlong + textAlong;
            margin = (clientAlong - total) / 3;
            spacing = margin;
        } else {
            int total = glyphAlong + spacing + textAlong;
            // When only the margin is unknown, glyph, spacing and text are centred as one block.
            margin = clientAlong / 2 - total / 2;
        }
    } else if (spacing == -1) {
        int rest = clientAlong - (margin + glyphAlong);
        // When only the spacing is unknown, the text is centred in what is left after the margin
        // and glyph.
        spacing = rest / 2 - textAlong / 2;
    }
    // PlaceAlongLayout sets the positions along the layout axis, and the results are then moved by
    // the client's origin.
    PlaceAlongLayout(layout, margin, spacing, TPoint{glyphWidth, glyphHeight}, TPoint{textWidth, textHeight},
                     TPoint{clientWidth, clientHeight}, glyphPos, textPos);
    result.glyph = Point(glyphPos.x + client.left, glyphPos.y + client.top);
    OffsetRect(&textRect, textPos.x + client.left, textPos.y + client.top);
    result.caption = textRect;
    return result;
}

void TExButtonGlyph::DrawCaption(TCanvas& canvas, const std::string& caption, const TRect& rect,
                                 TExGlyphState state, UINT textFlags) const {
    canvas.Brush().SetStyle(bsClear);
    // Cut to 255 characters, like FitCaption's output.
    const std::string text = caption.substr(0, 255);
    const UINT flags = textFlags | DT_VCENTER | (word_wrap_ ? DT_WORDBREAK : 0);
    HDC dc = canvas.Handle();
    auto draw = [&](TRect r) { DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags); };
    // Disabled text is embossed like the glyph: the highlight goes one pixel down and right, then
    // the shadow at the place itself on top.
    if (state == rgsDisabled) {
        TRect moved = rect;
        OffsetRect(&moved, 1, 1);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnHighlight)));
        draw(moved);
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(clBtnShadow)));
        draw(rect);
    } else {
        SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(canvas.Font().Color())));
        draw(rect);
    }
}

void TExButtonGlyph::DrawDropDownMark(TCanvas& canvas, int x, int y, TExGlyphState state) {
    auto mark = [&canvas](int left, int top, TColor color) {
        // Rows of 7, 5, 3 and 1 pixels, each one pixel in from both sides, form a downward
        // triangle. It starts one row above y, so its tip sits at (x + 3, y + 2).
        static const int rows[4][2] = {{0, 6}, {1, 5}, {2, 4}, {3, 3}};
        for (int row = 0; row < 4; ++row)
            for (int column = rows[row][0]; column <= rows[row][1]; ++column)
                canvas.SetPixel(left + column, top - 1 + row, color);
    };
    if (state == rgsDisabled) {
        mark(x + 1, y + 1, clBtnHighlight);
        mark(x, y, clBtnShadow);
    } else {
        mark(x, y, clBtnText);
    }
}

TRect TExButtonGlyph::DrawFace(TCanvas& canvas, const TRect& client, const std::string& caption,
                               TButtonLayout layout, int margin, int spacing, bool dropDownMark,
                               TExGlyphState state, UINT textFlags) {
    TLayout placed = ComputeLayout(canvas, client, caption, layout, margin, spacing, dropDownMark, textFlags);
    TPoint drawn = DrawStateGlyph(canvas, placed.glyph.x, placed.glyph.y, state);
    DrawCaption(canvas, placed.text, placed.caption, state, textFlags);
    if (dropDownMark) {
        int x, y;
        // After a glyph that is not on the left, the mark goes one pixel right of the drawn glyph,
        // at its vertical middle.
        if (layout != blGlyphLeft && source_->Width() > 0 && !source_->Empty()) {
            x = placed.glyph.x + drawn.x + 1;
            y = placed.glyph.y + drawn.y / 2;
        } else {
            // Otherwise the mark follows the caption by 3 pixels, or is centred when there is no
            // caption: a 7-pixel mark in a client from 0 to 75 starts at (0 + 75 - 7) / 2 = 34.
            x = !placed.text.empty() ? placed.caption.right + 3 : (client.left + client.right - 7) / 2;
            y = placed.caption.top + RectHeight(placed.caption) / 2;
        }
        DrawDropDownMark(canvas, x, y, state);
    }
    return placed.caption;
}
