/*
 * Turns a glyph bitmap holding NumGlyphs images side by side into a masked picture for each button
 * state and draws it together with the caption. Image builds a state's picture on first use and
 * caches it in images_; Changed, reached from SetGlyph, SetNumGlyphs or the owned bitmap's own
 * OnChange, clears that cache before calling OnChange. Draw measures the caption, resolves margin
 * and spacing, places both parts through PlaceAlongLayout, then blits the mask with AND and the
 * colour picture with OR before drawing the caption.
 */
#include "classlib/stdctrls/button_glyph.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "classlib/graphics/bitmap_gdi.h"
#include "classlib/gui/scoped_win32.h"

DEFINE_ENUM_TYPE(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")

namespace {

// Pixels light enough to be left out of an embossed (disabled) picture:
// glyphs use white for highlights, which would otherwise turn into blots.
bool IsLight(uint32_t pixel) {
    // Each of the three colour bytes must be at least 0xC0: 0xFFFFFF and 0xC0C0C0 count as light,
    // 0x808080 does not.
    return ((pixel >> 16) & 0xFF) >= 0xC0 && ((pixel >> 8) & 0xFF) >= 0xC0 && (pixel & 0xFF) >= 0xC0;
}

TGdiObject MakeColorBitmap(int width, int height, const std::vector<uint32_t>& pixels) {
    uint32_t* bits = nullptr;
    // A null bits pointer means the DIB section could not be made; throwing keeps a half-built
    // image out of the cache.
    TGdiObject bitmap = MakeDibSection32(nullptr, width, height, bits);
    if (!bits) throw EOutOfMemory("Could not create the button glyph");
    std::copy(pixels.begin(), pixels.end(), bits);
    GdiFlush();
    return bitmap;
}

TGdiObject MakeMask(int width, int height, const std::vector<bool>& transparent) {
    // Monochrome rows are padded to 16 bits; a set bit is white.
    size_t stride = static_cast<size_t>((width + 15) / 16 * 2);
    std::vector<uint8_t> bits(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (transparent[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)])
                bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
    TGdiObject mask(CreateBitmap(width, height, 1, 1, bits.data()));
    if (!mask.Get()) throw EOutOfMemory("Could not create the button glyph");
    return mask;
}

}  // namespace

TStdButtonGlyph::TStdButtonGlyph() : glyph_(MakeOwned<TBitmap>()) {
    // Drawing straight into Glyph()->Canvas() fires this, so edits made through the canvas also
    // clear the cached images and notify the owner.
    glyph_->OnChange = [this](TObject*) { Changed(); };
}

TStdButtonGlyph::~TStdButtonGlyph() = default;

void TStdButtonGlyph::SetGlyph(const TBitmap* value) {
    if (value) {
        glyph_->Assign(value);
    } else {
        // An empty glyph makes GlyphSize 0 by 0, so Image returns null and Draw shows only the
        // caption.
        glyph_->SetSize(0, 0);
    }
    Changed();
}

void TStdButtonGlyph::SetNumGlyphs(int32_t value) {
    // Out-of-range counts are pulled in (0 becomes 1, 7 becomes 4); an unchanged count returns
    // early, so nothing is rebuilt or redrawn.
    value = std::clamp(value, 1, 4);
    if (num_glyphs_ == value) return;
    num_glyphs_ = value;
    Changed();
}

void TStdButtonGlyph::Changed() {
    // The cache is cleared before OnChange runs, so a redraw triggered by the handler builds
    // images from the new glyph.
    Invalidate();
    if (OnChange) OnChange();
}

void TStdButtonGlyph::Invalidate() {
    // A reset TImage has a null colour handle, which is what makes Image rebuild it.
    for (TImage& image : images_) image = TImage{};
}

SIZE TStdButtonGlyph::GlyphSize() const {
    // Fewer columns than images would give a zero-width cell. Otherwise columns are split evenly
    // and any remainder is ignored: 37 by 18 with two images gives 18 by 18.
    if (glyph_->Empty() || glyph_->Width() < num_glyphs_) return SIZE{0, 0};
    return SIZE{glyph_->Width() / num_glyphs_, glyph_->Height()};
}

const TStdButtonGlyph::TImage* TStdButtonGlyph::Image(TButtonState state) {
    SIZE size = GlyphSize();
    if (size.cx == 0 || size.cy == 0) return nullptr;
    TImage& image = images_[state];
    // A null colour handle marks an image that has not been built yet; BuildImage stores the
    // colour bitmap last, so a failed build is retried on the next call.
    if (!image.color.Get()) BuildImage(state, image);
    return &image;
}

void TStdButtonGlyph::BuildImage(TButtonState state, TImage& image) {
    SIZE size = GlyphSize();
    int w = size.cx, h = size.cy;
    std::vector<uint32_t> all = glyph_->Pixels32();
    uint32_t transparent = bitmap_gdi::ColorToPixel(glyph_->TransparentColor());
    auto source = [&](int index, int x, int y) {
        return all[static_cast<size_t>(y) * static_cast<size_t>(glyph_->Width()) + static_cast<size_t>(index * w + x)];
    };
    // The image of this state, or the one it falls back to.
    int index = state;
    // A state with no image of its own falls back. Exclusive uses the down image when one exists
    // (three images: index 3 becomes 2); everything else uses the up image.
    if (index >= num_glyphs_) {
        if (state == bsExclusive && num_glyphs_ > bsDown) index = bsDown;
        else index = bsUp;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<bool> clear(pixels.size(), true);
    // Embossing happens only when the strip has no disabled image, that is, with a single image.
    if (state == bsDisabled && num_glyphs_ <= bsDisabled) {
        // Embossed: the shape in shadow over a highlight copy one pixel
        // down and right.
        auto ink = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h) return false;
            uint32_t p = source(0, x, y);
            return p != transparent && !IsLight(p);
        };
        uint32_t light = bitmap_gdi::ColorToPixel(clBtnHighlight), shadow = bitmap_gdi::ColorToPixel(clBtnShadow);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                if (ink(x, y)) pixels[i] = shadow;
                else if (ink(x - 1, y - 1)) pixels[i] = light;
                else continue;
                clear[i] = false;
            }
    } else {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
                pixels[i] = source(index, x, y);
                clear[i] = pixels[i] == transparent;
            }
    }
    for (size_t i = 0; i < pixels.size(); ++i)
        if (clear[i]) pixels[i] = 0;  // black: the XOR steps below keep the background there
    TGdiObject color = MakeColorBitmap(w, h, pixels);
    image.mask = MakeMask(w, h, clear);
    image.color = std::move(color);
}

void TStdButtonGlyph::DrawImage(HDC dc, const TImage& image, int x, int y) const {
    SIZE size = GlyphSize();
    TMemoryDC memory(dc);
    if (!memory.Get()) return;
    // When a monochrome bitmap is blitted to a colour DC, 0 bits take the text colour and 1 bits
    // the background colour; black and white keep the mask's meaning.
    COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    // Background kept where the mask is white, the picture where it is black.
    {
        TSelectedObject mask(memory, image.mask.Get());
        BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCAND);
    }
    {
        TSelectedObject color(memory, image.color.Get());
        BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCPAINT);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

void TStdButtonGlyph::DrawCaption(TCanvas& canvas, const std::string& caption, TRect bounds, TButtonState state) {
    canvas.Brush().SetStyle(bsClear);
    int length = static_cast<int>(caption.size());
    // Not clipped to the measured box: the last glyph's ink may reach past it.
    const UINT flags = DT_CENTER | DT_VCENTER | DT_NOCLIP;
    // Highlight copy one pixel down and right, then the shadow text at the true position; the font
    // colour is restored afterwards.
    if (state == bsDisabled) {
        TColor color = canvas.Font().Color();
        OffsetRect(&bounds, 1, 1);
        canvas.Font().SetColor(clBtnHighlight);
        DrawTextA(canvas.Handle(), caption.c_str(), length, &bounds, flags);
        OffsetRect(&bounds, -1, -1);
        canvas.Font().SetColor(clBtnShadow);
        DrawTextA(canvas.Handle(), caption.c_str(), length, &bounds, flags);
        canvas.Font().SetColor(color);
    } else {
        DrawTextA(canvas.Handle(), caption.c_str(), length, &bounds, flags);
    }
}

TRect TStdButtonGlyph::Draw(TCanvas& canvas, const TRect& client, TPoint offset, const std::string& caption,
                         TButtonLayout layout, int margin, int spacing, TButtonState state) {
    POINT clientSize{RectWidth(client), RectHeight(client)};
    SIZE glyph = GlyphSize();
    TRect text = Rect(0, 0, 0, 0);
    SIZE textSize{0, 0};
    if (!caption.empty()) {
        text = Rect(0, 0, clientSize.x, 0);
        // DT_CALCRECT only measures; the rectangle starts at the origin with the client's width
        // and is moved into place further down.
        DrawTextA(canvas.Handle(), caption.c_str(), static_cast<int>(caption.size()), &text, DT_CALCRECT);
        textSize = SIZE{RectWidth(text), RectHeight(text)};
    }
    bool sideways = layout == blGlyphLeft || layout == blGlyphRight;
    TPoint glyphPos{0, 0}, textPos{0, 0};
    // Centred across the layout direction.
    if (sideways) {
        // The +1 rounds up: a client 30 high with an 18-high glyph puts the glyph at y = (30 - 18
        // + 1) / 2 = 6.
        glyphPos.y = (clientSize.y - glyph.cy + 1) / 2;
        textPos.y = (clientSize.y - textSize.cy + 1) / 2;
    } else {
        glyphPos.x = (clientSize.x - glyph.cx + 1) / 2;
        textPos.x = (clientSize.x - textSize.cx + 1) / 2;
    }
    // Without text or glyph there is nothing to space.
    if (textSize.cx == 0 || glyph.cx == 0) spacing = 0;
    int room = sideways ? clientSize.x : clientSize.y;
    int glyphExtent = sideways ? glyph.cx : glyph.cy;
    int textExtent = sideways ? textSize.cx : textSize.cy;
    if (margin == -1) {
        if (spacing == -1) {
            // Room 90, glyph 18 and text 30 give margin = spacing = 14.
            margin = (room - glyphExtent - textExtent) / 3;
            spacing = margin;
        } else {
            // With spacing 4 the group is 52 wide, so margin = (90 - 52 + 1) / 2 = 19.
            margin = (room - (glyphExtent + spacing + textExtent) + 1) / 2;
        }
    } else if (spacing == -1) {
        // Margin 2 leaves spacing = (90 - 20 - 30) / 2 = 20.
        spacing = (room - (margin + glyphExtent) - textExtent) / 2;
    }
    PlaceAlongLayout(layout, margin, spacing, TPoint{glyph.cx, glyph.cy}, TPoint{textSize.cx, textSize.cy}, clientSize,
                     glyphPos, textPos);
    // PlaceAlongLayout works in client-relative coordinates; the client origin and the pressed
    // offset are added only afterwards.
    glyphPos.x += client.left + offset.x;
    glyphPos.y += client.top + offset.y;
    OffsetRect(&text, textPos.x + client.left + offset.x, textPos.y + client.top + offset.y);

    if (const TImage* image = Image(state)) DrawImage(canvas.Handle(), *image, glyphPos.x, glyphPos.y);
    if (!caption.empty()) DrawCaption(canvas, caption, text, state);
    // With an empty caption this is a zero-size rectangle at the text position.
    return text;
}

void PlaceAlongLayout(TButtonLayout layout, int margin, int spacing, TPoint glyphSize, TPoint textSize,
                      TPoint clientSize, TPoint& glyphPos, TPoint& textPos) {
    switch (layout) {
    case blGlyphLeft:
        glyphPos.x = margin;
        textPos.x = glyphPos.x + glyphSize.x + spacing;
        break;
    case blGlyphRight:
        // Measured from the right edge: client 90, margin 4 and glyph 18 give x = 68, and a
        // 30-wide text with spacing 4 starts at 34.
        glyphPos.x = clientSize.x - margin - glyphSize.x;
        textPos.x = glyphPos.x - spacing - textSize.x;
        break;
    case blGlyphTop:
        glyphPos.y = margin;
        textPos.y = glyphPos.y + glyphSize.y + spacing;
        break;
    case blGlyphBottom:
        glyphPos.y = clientSize.y - margin - glyphSize.y;
        textPos.y = glyphPos.y - spacing - textSize.y;
        break;
    }
}
