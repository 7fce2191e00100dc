/*
 * Wraps a GDI device context for drawing. The canvas owns a font, pen and brush. A change to any
 * of them puts the context's own objects back, and the next Handle read selects the current ones
 * again through Realize, which every drawing call goes through. Most drawing calls raise
 * OnChanging before and OnChange after their GDI call. With no context, Handle asks the virtual
 * CreateHandle for one, which TControlCanvas takes from its control's window or from its parent's.
 */
#include "classlib/gui/canvas.h"

#include <vector>

#include "classlib/core/class_builder.h"
#include "classlib/gui/control.h"
#include "classlib/gui/graphic.h"
#include "classlib/gui/wincontrol.h"

const TClassInfo& TCanvas::StaticClass() {
    static const TClassInfo info = DefineClass<TCanvas>("TCanvas", &TPersistent::StaticClass(), [](auto&) {});
    return info;
}

TCanvas::TCanvas() : font_(MakeOwned<TFont>()), pen_(MakeOwned<TPen>()), brush_(MakeOwned<TBrush>()) {
    // Realised again on the next Handle read.
    auto changed = [this](TObject*) { DeselectObjects(); };
    font_->OnChange = changed;
    pen_->OnChange = changed;
    brush_->OnChange = changed;
}

// Detaching restores the context's original objects while this canvas's font, pen and brush still
// exist, since those members are destroyed only after this body.
TCanvas::~TCanvas() {
    SetHandle(nullptr);
}

void TCanvas::SetHandle(HDC dc) {
    // Setting the same context again keeps the current selections. A different one first gets the
    // old context's original objects back, so it is left as it was found.
    if (dc_ == dc) return;
    DeselectObjects();
    dc_ = dc;
}

// The canvas owns the selections of its font, pen and brush, all made
// here: it selects them anew whenever they change and puts the context's
// own objects back when it lets the context go. Gives the object replaced.
HGDIOBJ TCanvas::SwapObject(HGDIOBJ object) {
    return SelectObject(dc_, object);
}

void TCanvas::DeselectObjects() {
    if (!dc_) return;
    if (old_font_) SwapObject(old_font_);
    if (old_pen_) SwapObject(old_pen_);
    if (old_brush_) SwapObject(old_brush_);
    old_font_ = old_pen_ = old_brush_ = nullptr;
}

// Only the first swap after a deselect stores what it replaced. On a second Handle read the
// returned object is the canvas's own, and keeping that would lose the context's original.
void TCanvas::Realize() {
    HGDIOBJ f = SwapObject(FontHandle(*font_));
    if (!old_font_) old_font_ = f;
    SetTextColor(dc_, static_cast<COLORREF>(ColorToRGB(font_->Color())));
    HGDIOBJ p = SwapObject(pen_->Handle());
    if (!old_pen_) old_pen_ = p;
    // The pen's Mode indexes this table, so it must be one of its 16 positions.
    static const int rop2[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN, R2_MERGEPENNOT,
                               R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                               R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
    SetROP2(dc_, rop2[pen_->Mode()]);
    HGDIOBJ b = SwapObject(brush_->Handle());
    if (!old_brush_) old_brush_ = b;
    SetBkColor(dc_, static_cast<COLORREF>(ColorToRGB(brush_->Color())));
    SetBkMode(dc_, brush_->Style() == bsSolid ? OPAQUE : TRANSPARENT);
}

HDC TCanvas::Handle() {
    if (!dc_) CreateHandle();
    if (dc_) Realize();
    return dc_;
}

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

TPoint TCanvas::PenPos() {
    POINT p{};
    GetCurrentPositionEx(Handle(), &p);
    return p;
}

void TCanvas::MoveTo(int x, int y) {
    MoveToEx(Handle(), x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    Changing();
    ::LineTo(Handle(), x, y);
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Changing();
    ::Rectangle(Handle(), x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    Changing();
    ::RoundRect(Handle(), x1, y1, x2, y2, x3, y3);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Changing();
    ::Ellipse(Handle(), x1, y1, x2, y2);
    Changed();
}

void TCanvas::Polygon(const TPoint* points, int count) {
    Changing();
    ::Polygon(Handle(), points, count);
    Changed();
}

void TCanvas::Polyline(const TPoint* points, int count) {
    Changing();
    ::Polyline(Handle(), points, count);
    Changed();
}

void TCanvas::FillRect(const TRect& r) {
    Changing();
    ::FillRect(Handle(), &r, brush_->Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    Changing();
    ::FrameRect(Handle(), &r, brush_->Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    Changing();
    ::DrawFocusRect(Handle(), &r);
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    Changing();
    ExtTextOutA(Handle(), x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
    // Leaves the current position at the end of the text: at x 10 with a text 40 wide it becomes
    // (50, y), so a following LineTo starts there.
    MoveToEx(dc_, x + TextWidth(text), y, nullptr);
    Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::string& text) {
    Changing();
    // A clear brush draws only the glyphs. Any other style fills r with the background colour
    // Realize took from the brush, and in both cases the text is clipped to r.
    UINT options = ETO_CLIPPED | (brush_->Style() != bsClear ? ETO_OPAQUE : 0);
    ExtTextOutA(Handle(), x, y, options, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

SIZE TCanvas::TextExtent(const std::string& text) {
    SIZE s{};
    GetTextExtentPoint32A(Handle(), text.data(), static_cast<int>(text.size()), &s);
    // An empty text still reports the font's full height, so TextHeight of an empty text gives a
    // line height.
    if (text.empty()) {
        TEXTMETRICA tm{};
        GetTextMetricsA(dc_, &tm);
        s.cy = tm.tmHeight;
    }
    return s;
}

TColor TCanvas::Pixel(int x, int y) {
    return static_cast<TColor>(::GetPixel(Handle(), x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    Changing();
    ::SetPixel(Handle(), x, y, static_cast<COLORREF>(ColorToRGB(color)));
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    // A null or empty graphic draws nothing and raises no change events; otherwise it is drawn at
    // its own size with its corner at (x, y).
    if (!graphic || graphic->Empty()) return;
    Changing();
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    graphic->Draw(this, r);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& sourceRect) {
    Changing();
    StretchBlt(Handle(), dest.left, dest.top, RectWidth(dest), RectHeight(dest), source.Handle(), sourceRect.left,
               sourceRect.top, RectWidth(sourceRect), RectHeight(sourceRect), static_cast<DWORD>(copy_mode_));
    Changed();
}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::FreeHandle() {
    // Only a context this canvas acquired is released; one attached directly with SetHandle stays
    // attached.
    if (!owned_dc_) return;
    SetHandle(nullptr);
    owned_dc_.reset();
}

void TControlCanvas::CreateHandle() {
    // With no control, or a windowless control that has no parent, no context is made and Handle
    // returns nullptr.
    if (!control_) return;
    if (auto* win = dynamic_cast<TWinControl*>(control_)) {
        owned_dc_.emplace(win->Handle());
    } else {
        TWinControl* parent = control_->Parent();
        if (!parent) return;
        owned_dc_.emplace(parent->Handle());
        TRect bounds = control_->BoundsRect();
        // The clip comes first, while logical coordinates are still the parent's own; after the
        // origin moves, bounds would be read in the control's coordinates. For bounds at (20, 30)
        // the origin becomes (-20, -30), so logical (0, 0) lands on the parent's (20, 30).
        IntersectClipRect(*owned_dc_, bounds.left, bounds.top, bounds.right, bounds.bottom);
        SetWindowOrgEx(*owned_dc_, -bounds.left, -bounds.top, nullptr);
    }
    SetHandle(owned_dc_->Get());
}
