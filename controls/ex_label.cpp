/*
 * Implements a graphic label that draws its caption with an offset shadow, can size itself to the
 * measured text and shadow, and raises mouse enter and leave events. DrawTextWithShadow does the
 * drawing and measuring; both Paint and AdjustLabelBounds reach it through DrawLabelText, Paint to
 * draw (and, for non-top layouts, first to measure) and AdjustLabelBounds only to measure with
 * DT_CALCRECT. Setters that change the size call AdjustLabelBounds, while those that only change
 * the look invalidate. Dispatch routes component messages to the focus, accelerator, remeasure and
 * mouse-tracking handlers, and mouse_in_control_ together with left_held_ decides when the enter
 * and leave events fire.
 */
#include "controls/ex_label.h"

#include "classlib/core/class_builder.h"
#include "classlib/gui/text_ink.h"
#include "classlib/gui/wincontrol.h"
#include "controls/thread_windows.h"

DEFINE_ENUM_TYPE(TShadowPosition, "spLeftTop", "spLeftBottom", "spRightBottom", "spRightTop")

int DrawTextWithShadow(HDC dc, const char* text, int length, TRect& rect, UINT format, int size,
                       COLORREF shadowColor, TShadowPosition position) {
    // The two rects start as copies so that, under DT_CALCRECT, DrawTextA can shrink each one to
    // its own measured box before they are united.
    TRect textRect = rect, shadowRect = rect;
    const COLORREF previous = SetTextColor(dc, shadowColor);
    // Each position moves the shadow by size on both axes; for example, spLeftBottom with size 2
    // moves it 2 pixels left and 2 down.
    switch (position) {
    case spLeftTop: OffsetRect(&shadowRect, -size, -size); break;
    case spLeftBottom: OffsetRect(&shadowRect, -size, size); break;
    case spRightBottom: OffsetRect(&shadowRect, size, size); break;
    case spRightTop: OffsetRect(&shadowRect, size, -size); break;
    }
    // Drawn also at size 0, under the text.
    int height = DrawTextA(dc, text, length, &shadowRect, format);
    // The shadow size is added whatever the direction, so a 13-pixel line with size 2 reports 15;
    // a zero result stays zero.
    if (height > 0) height += size;
    // Putting the caller's colour back before the second call draws the text in the dc's original
    // colour and leaves the dc as it was found.
    SetTextColor(dc, previous);
    DrawTextA(dc, text, length, &textRect, format);
    // For size 3 at spLeftTop with text measured at (20,10) as cx by cy, the union is (17, 7,
    // 20+cx, 10+cy).
    UnionRect(&rect, &textRect, &shadowRect);
    // Measured, the box holds the ink of the last glyph as well.
    if (format & DT_CALCRECT) rect.right += TextInkOverhang(dc, text, length, textRect, format);
    return height;
}

const TClassInfo& TExCustomLabel::StaticClass() {
    // Registers the design-time properties and events with their defaults, all hidden at this
    // level; TExLabel below lists which names to publish. The function-local static builds the
    // table once, on the first call.
    static const TClassInfo info =
        DefineClass<TExCustomLabel>("TExCustomLabel", &TGraphicControl::StaticClass(), [](auto& c) {
            PROPERTY(c, Alignment).Default(taLeftJustify).Hidden();
            PROPERTY(c, AutoSize).Default(true).Hidden();
            PROPERTY(c, FocusControl).Hidden();
            PROPERTY(c, Layout).Default(tlTop).Hidden();
            PROPERTY(c, ShadowColor, TypeInfoColor()).Default(clBtnHighlight).Hidden();
            PROPERTY(c, ShadowSize).Default(1).Hidden();
            PROPERTY(c, ShadowPos).Default(spLeftTop).Hidden();
            PROPERTY(c, ShowAccelChar).Default(true).Hidden();
            PROPERTY(c, ShowFocus).Default(false).Hidden();
            PROPERTY(c, Transparent).Default(false).Hidden();
            PROPERTY(c, WordWrap).Default(false).Hidden();
            EVENT(c, OnMouseEnter).Hidden();
            EVENT(c, OnMouseLeave).Hidden();
        });
    return info;
}

const TClassInfo& TExLabel::StaticClass() {
    static const TClassInfo info = DefineClass<TExLabel>("TExLabel", &TExCustomLabel::StaticClass(), [](auto& c) {
        c.Creatable();
        c.PublishAll("Align", "Alignment", "AutoSize", "Caption", "Color", "DragCursor", "DragMode", "Enabled",
                     "FocusControl", "Font", "Layout", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
                     "ShadowColor", "ShadowSize", "ShadowPos", "ShowAccelChar", "ShowFocus", "ShowHint",
                     "Transparent", "Visible", "WordWrap", "OnClick", "OnDblClick", "OnDragDrop", "OnDragOver",
                     "OnEndDrag", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseEnter", "OnMouseLeave",
                     "OnStartDrag", "OnContextPopup");
    });
    return info;
}

TExCustomLabel::TExCustomLabel(TComponent* owner) : TGraphicControl(owner) {
    // The label starts opaque; SetTransparent toggles this same style flag.
    SetControlStyle(ControlStyle() + csOpaque + csReplicatable);
    SetBounds(0, 0, 65, 17);
}

void TExCustomLabel::SetAlignment(TAlignment value) {
    ChangeAndInvalidate(alignment_, value);
}

// Switching AutoSize on remeasures at once; switching it off leaves the bounds where they are.
void TExCustomLabel::SetAutoSize(bool value) {
    if (auto_size_ == value) return;
    auto_size_ = value;
    AdjustLabelBounds();
}

void TExCustomLabel::SetFocusControl(TWinControl* value) {
    // FreeNotification makes Notification clear this pointer when the control is freed; a repaint
    // is needed only while the focus frame can be shown.
    focus_control_ = value;
    if (value) value->FreeNotification(this);
    if (show_focus_) Invalidate();
}

void TExCustomLabel::SetLayout(TTextLayout value) {
    ChangeAndInvalidate(layout_, value);
}

void TExCustomLabel::SetShadowColor(TColor value) {
    ChangeAndInvalidate(shadow_color_, value);
}

// The size changes both the measured box and where the shadow falls, so the label needs both a
// remeasure and a repaint.
void TExCustomLabel::SetShadowSize(uint8_t value) {
    if (shadow_size_ == value) return;
    shadow_size_ = value;
    AdjustLabelBounds();
    Invalidate();
}

void TExCustomLabel::SetShadowPos(TShadowPosition value) {
    ChangeAndInvalidate(shadow_pos_, value);
}

void TExCustomLabel::SetShowAccelChar(bool value) {
    ChangeAndInvalidate(show_accel_char_, value);
}

void TExCustomLabel::SetShowFocus(bool value) {
    ChangeAndInvalidate(show_focus_, value);
}

void TExCustomLabel::SetTransparent(bool value) {
    if (Transparent() == value) return;
    // Transparency is simply the absence of csOpaque in the control style.
    SetControlStyle(value ? ControlStyle() - csOpaque : ControlStyle() + csOpaque);
    // What lies below shows (or goes) too.
    InvalidateControl(Visible(), false);
}

void TExCustomLabel::SetWordWrap(bool value) {
    if (word_wrap_ == value) return;
    word_wrap_ = value;
    AdjustLabelBounds();
}

void TExCustomLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    // Clearing goes through SetFocusControl so that a visible focus frame is also repainted away.
    if (operation == opRemove && component == focus_control_) SetFocusControl(nullptr);
}

void TExCustomLabel::DrawLabelText(TCanvas& canvas, TRect& rect, UINT format) {
    std::string text = GetLabelCaption();
    PrepareText(text, format);
    canvas.SetFont(*Font());
    canvas.Font().SetColor(GetLabelFontColor());
    TShadowPosition position = shadow_pos_;
    int size = shadow_size_;
    TColor shadow = shadow_color_;
    // When disabled, only a zero size is replaced, by 1 at the lower right; a nonzero size keeps
    // its position and only the colours change.
    if (!Enabled()) {
        // Engraved: grey text over a highlight, down and right at least.
        if (size == 0) {
            position = spRightBottom;
            size = 1;
        }
        canvas.Font().SetColor(clGrayText);
        shadow = clBtnHighlight;
    }
    // ColorToRGB turns system colours such as clBtnHighlight into real RGB values before they
    // reach the raw dc call.
    DrawTextWithShadow(canvas.Handle(), text.c_str(), static_cast<int>(text.size()), rect, format, size,
                       static_cast<COLORREF>(ColorToRGB(shadow)), position);
}

void TExCustomLabel::Paint() {
    // A disabled label at run time cannot still be pressed, so clearing the flag stops it from
    // holding back a leave event.
    if (!Enabled() && !ComponentState().Contains(csDesigning)) left_held_ = false;
    TCanvas& canvas = *Canvas();
    const TRect client = ClientRect();
    if (!Transparent()) {
        canvas.Brush().SetColor(Color());
        canvas.Brush().SetStyle(bsSolid);
        canvas.FillRect(client);
    }
    // A clear brush keeps the text and shadow from painting a background box over the fill or over
    // what lies behind the label.
    canvas.Brush().SetStyle(bsClear);
    TRect rect = client;
    InflateRect(&rect, -1, 0);
    const UINT format = TextFormat();
    // The measuring pass shrinks rect to the text-and-shadow box, starting at the top; left and
    // right go back to the client width so that alignment works on the real draw, and the vertical
    // offset comes from the full height and the measured bottom (the tests expect (90 - 15) / 2 =
    // 37 for a 15-pixel line centred in 90).
    if (layout_ != tlTop) {
        DrawLabelText(canvas, rect, format | DT_CALCRECT);
        rect.left = client.left;
        rect.right = client.right;
        OffsetRect(&rect, 0, LayoutOffset(Height(), rect.bottom));
    }
    DrawLabelText(canvas, rect, format);
    // The frame is drawn only at run time while the focus control has the focus; inflating first
    // undoes the one-pixel text margin.
    if (show_focus_ && focus_control_ && focus_shown_ && !ComponentState().Contains(csDesigning)) {
        InflateRect(&rect, 1, 0);
        canvas.Brush().SetColor(Color());
        canvas.DrawFocusRect(rect);
    }
}

void TExCustomLabel::AdjustLabelBounds() {
    if (!auto_size_) return;
    // Because the client rect starts at (0,0), rect.right and rect.bottom serve as the new width
    // and height; a shadow overhanging to the left of 0 adds nothing. For example, with the
    // default size-1 left-top shadow the text spans 1 to 1+cx, the union's right edge is 1+cx, and
    // after inflating the width is cx+2.
    TRect rect = ClientRect();
    // A pixel of margin on either side of the text.
    InflateRect(&rect, -1, 0);
    // No alignment or layout bits are set, because only wrapping and tab expansion change the
    // measured size.
    const UINT format = (word_wrap_ ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_CALCRECT;
    // Measuring goes through the same DrawLabelText path as painting, so the shadow and the
    // disabled engraving count the same way in both.
    MeasureOnScreen([&](TCanvas& canvas) { DrawLabelText(canvas, rect, format); });
    InflateRect(&rect, 1, 0);
    SetBounds(AutoSizedLeft(Left(), Width(), rect.right), Top(), rect.right, rect.bottom);
}

bool TExCustomLabel::MouseIsOverThis() {
    // Without a parent window there is nothing to hit-test against; otherwise the control found
    // under the real cursor position must be this label.
    if (!Parent() || !Parent()->HandleAllocated()) return false;
    POINT cursor;
    return GetCursorPos(&cursor) && FindDragTarget(Point(cursor.x, cursor.y), true) == this;
}

void TExCustomLabel::UpdateMouseTracking() {
    // The state is recomputed from scratch each time, and an event fires only when it actually
    // flips.
    const bool was = mouse_in_control_;
    mouse_in_control_ = Enabled() && MouseIsOverThis() && IsActiveWindowOfThisThread();
    if (mouse_in_control_ == was) return;
    if (mouse_in_control_) MouseEntered();
    else MouseLeft();
}

void TExCustomLabel::MouseEntered() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TExCustomLabel::MouseLeft() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TExCustomLabel::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only a left press on an enabled label counts as held.
    if (button == mbLeft && Enabled()) left_held_ = true;
}

void TExCustomLabel::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    // The held flag is cleared before retracking, so a leave that was held back while the button
    // was down fires now if the cursor is outside.
    if (button == mbLeft) left_held_ = false;
    UpdateMouseTracking();
}

void TExCustomLabel::FocusChanged(TMessage& m) {
    // LParam carries the control that has just received the focus; the frame shows only when that
    // control is the focus control, and an unchanged state causes no repaint.
    const bool shown = focus_control_ && reinterpret_cast<TControl*>(m.LParam) == focus_control_;
    if (shown == focus_shown_) return;
    focus_shown_ = shown;
    if (show_focus_) Invalidate();
}

void TExCustomLabel::DialogChar(TMessage& m) {
    // Setting Result to 1 tells the sender the character was used.
    if (FocusOnAccel(static_cast<unsigned>(m.WParam), Enabled(), GetLabelCaption())) m.Result = 1;
}

void TExCustomLabel::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_FOCUSCHANGED:
        FocusChanged(m);
        // After the focus state is recorded, break still passes the message on to the base class.
        break;
    case CM_TEXTCHANGED:
        // A text change is not passed to the base class: the label repaints and remeasures itself.
        Invalidate();
        AdjustLabelBounds();
        return;
    case CM_FONTCHANGED:
        // The base class handles the font change first, so the new font is in place before
        // measuring.
        TGraphicControl::Dispatch(m);
        AdjustLabelBounds();
        return;
    case CM_DIALOGCHAR: DialogChar(m); return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case CM_ENABLEDCHANGED:
        // Right clicks and enable changes can change whether the mouse counts as inside, so
        // tracking is re-evaluated after the base class has run.
        TGraphicControl::Dispatch(m);
        UpdateMouseTracking();
        return;
    case CM_VISIBLECHANGED:
        TGraphicControl::Dispatch(m);
        // Only becoming visible retracks; hiding does not.
        if (Visible()) UpdateMouseTracking();
        return;
    case CM_MOUSEENTER:
        TGraphicControl::Dispatch(m);
        // An enter counts once, and only for an enabled label in this thread's active window.
        if (!mouse_in_control_ && Enabled() && IsActiveWindowOfThisThread()) {
            mouse_in_control_ = true;
            MouseEntered();
        }
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(m);
        // While the left button is held on the label, leaving fires nothing:
        // the release tracks again.
        if (mouse_in_control_ && Enabled() && !left_held_) {
            mouse_in_control_ = false;
            MouseLeft();
        }
        return;
    }
    TGraphicControl::Dispatch(m);
}
