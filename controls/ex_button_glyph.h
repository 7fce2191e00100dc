// The picture of the extended speed button: a bitmap of up to five
// side-by-side cells, one per face state, turned into images on demand.
// The images live in image lists shared by every glyph of the same cell
// size (the glyph lists of this unit's process-wide glyph cache, kept
// apart from the themed button's); a list goes when its last image does,
// the cache when its last list does.
#pragma once
#include <string>

#include "classlib/core/alignment.h"
#include "classlib/core/events.h"
#include "classlib/graphics/bitmap.h"
#include "classlib/stdctrls/button_glyph.h"
#include "controls/button_style.h"
#include "controls/glyph_cache.h"

// The face states; the ordinal is also the cell in the glyph bitmap.
enum TExGlyphState { rgsUp, rgsDisabled, rgsDown, rgsExclusive, rgsInactive };
constexpr int ExGlyphStateCount = 5;

namespace ex_ctrls {

// The cache, nullptr while no glyph exists.
TGlyphCache* GlyphCache();

// Draws a button face's raised or sunken border; returns the rectangle
// inside it.
TRect DrawButtonBorder(TCanvas& canvas, const TRect& client, bool down, bool flat, TButtonStyle style);

}  // namespace ex_ctrls

class TExButtonGlyph : public TObject {
    DECLARE_CLASS(TExButtonGlyph, TObject)
public:
    TExButtonGlyph();
    ~TExButtonGlyph() override;

    // Owned; assigning another bitmap copies it.
    TBitmap* Glyph() const { return source_.get(); }
    void SetGlyph(const TBitmap* value);
    int GlyphCount() const { return glyph_count_; }
    // 0 and the current count are ignored; no change event.
    void SetGlyphCount(int count);
    TColor TransparentColor() const { return transparent_color_; }
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool value) { word_wrap_ = value; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value) { alignment_ = value; }

    // Frees this glyph's images (and its list when they were the last).
    void ReleaseImages();
    // The image of the state in the glyph list, built when missing; -1 for
    // no picture.
    int BuildStateImage(TExGlyphState state);
    // Draws picture, caption and (when wanted) the drop-down mark in the
    // client rectangle; returns the caption's rectangle.
    TRect DrawFace(TCanvas& canvas, const TRect& client, const std::string& caption, TButtonLayout layout,
                   int margin, int spacing, bool dropDownMark, TExGlyphState state, UINT textFlags);

    TGlyphList* GlyphList() const { return images_.List(); }
    int ImageIndex(TExGlyphState state) const { return images_.Index(state); }

    // After the source bitmap changed.
    TNotifyEvent OnChange;

private:
    struct TLayout {
        TPoint glyph;
        TRect caption;
        std::string text;
    };
    void SourceChanged(TObject* sender);
    TColor ToGreyColor(TColor color) const;
    TPoint DrawStateGlyph(TCanvas& canvas, int x, int y, TExGlyphState state);
    std::string FitCaption(TCanvas& canvas, const std::string& caption, int maxWidth) const;
    TLayout ComputeLayout(TCanvas& canvas, const TRect& client, const std::string& caption, TButtonLayout layout,
                          int margin, int spacing, bool dropDownMark, UINT textFlags) const;
    void DrawCaption(TCanvas& canvas, const std::string& caption, const TRect& rect, TExGlyphState state,
                     UINT textFlags) const;
    static void DrawDropDownMark(TCanvas& canvas, int x, int y, TExGlyphState state);

    // The state's image from its cell, made grey or embossed where the
    // bitmap has no cell of its own.
    int AddStateImage(TGlyphList& list, TBitmap& cell, TExGlyphState state, int cellIndex);

    TOwned<TBitmap> source_;
    TGlyphStateImages images_;
    TColor transparent_color_ = 0xFF00FF;
    int glyph_count_ = 1;
    bool word_wrap_ = false;
    TAlignment alignment_ = taCenter;
};
