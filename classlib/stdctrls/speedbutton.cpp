/*
 * Implements a windowless push button that paints its own frame, down pattern and glyph, and
 * tracks the mouse itself. MouseDown starts a drag, MouseMove shows the button pressed only while
 * the pointer is inside, and MouseUp clicks when released inside. Buttons with a nonzero
 * GroupIndex toggle Down on click. A button that goes down broadcasts CM_BUTTONPRESSED through its
 * parent, so the group's other buttons release and adopt its AllowAllUp. state_ holds what Paint
 * draws, and Dispatch handles accelerators, mouse enter and leave, and changes that need a
 * repaint.
 */
#include "classlib/stdctrls/speedbutton.h"

#include <vector>

#include "classlib/core/class_builder.h"
#include "classlib/graphics/bitmap_gdi.h"
#include "classlib/stdctrls/accel.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/gui/wincontrol.h"

namespace {

// The face of a button held down: a fine checker of face and highlight.
TGdiObject MakeDownPatternBrush() {
    // Colours are converted to 32-bit pixel values for the DIB section's memory.
    const uint32_t face = bitmap_gdi::ColorToPixel(clBtnFace);
    const uint32_t light = bitmap_gdi::ColorToPixel(clBtnHighlight);
    uint32_t* p = nullptr;
    TGdiObject pattern = MakeDibSection32(nullptr, 8, 8, p);
    // A null pixel pointer means the DIB section was not made; the empty object tells Paint to
    // skip the pattern.
    if (!p) return TGdiObject();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) p[y * 8 + x] = (x + y) % 2 ? light : face;
    // Flushes GDI's batch before the bitmap written through p is turned into a brush.
    GdiFlush();
    return TGdiObject(CreatePatternBrush(static_cast<HBITMAP>(pattern.Get())));
}

}  // namespace

const TClassInfo& TSpeedButton::StaticClass() {
    static const TClassInfo info = DefineClass<TSpeedButton>("TSpeedButton", &TGraphicControl::StaticClass(), [](auto& c) {
        c.Creatable();
        PROPERTY(c, AllowAllUp).Default(false);
        // Before Down: only grouped buttons can be down.
        PROPERTY(c, GroupIndex).Default(0);
        PROPERTY(c, Down).Default(false);
        c.PublishAll("Caption", "Enabled");
        PROPERTY(c, Flat).Default(false);
        c.Publish("Font");
        PROPERTY(c, Glyph);
        PROPERTY(c, Layout).Default(blGlyphLeft);
        PROPERTY(c, Margin).Default(-1);
        PROPERTY(c, NumGlyphs).Default(1);
        c.PublishAll("ParentFont", "ParentShowHint", "ShowHint");
        PROPERTY(c, Spacing).Default(4);
        PROPERTY(c, Transparent).Default(true);
        c.PublishAll("Visible", "OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp");
    });
    return info;
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    // The control captures the mouse while pressed, so MouseMove and MouseUp still arrive when the
    // pointer leaves the button.
    SetControlStyle(TControlStyle{csCaptureMouse, csDoubleClicks});
    SetBounds(0, 0, 23, 22);
    SetColor(clBtnFace);
    // Any change to the glyph repaints the button.
    glyph_.OnChange = [this] { Invalidate(); };
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetAllowAllUp(bool value) {
    if (allow_all_up_ == value) return;
    allow_all_up_ = value;
    // Broadcasting even while the button is up spreads the new AllowAllUp to the group's other
    // buttons through CMButtonPressed.
    UpdateExclusive();
}

void TSpeedButton::SetGroupIndex(int32_t value) {
    if (group_index_ == value) return;
    group_index_ = value;
    // Joining a group announces the button, so if it is down, the group's other down button
    // releases.
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool value) {
    // An ungrouped button can only be up, so SetDown(true) on it does nothing.
    if (group_index_ == 0) value = false;
    if (value == down_) return;
    // The last down button of a group stays down unless all may be up.
    if (down_ && !allow_all_up_) return;
    down_ = value;
    if (value) {
        // A button pressed by the mouse is already drawn pressed, so only a change from bsUp needs
        // a repaint.
        if (state_ == bsUp) Invalidate();
        state_ = bsExclusive;
        UpdateExclusive();
    } else {
        state_ = bsUp;
        Invalidate();
    }
}

void TSpeedButton::SetFlat(bool value) {
    ChangeAndInvalidate(flat_, value);
}

void TSpeedButton::SetLayout(TButtonLayout value) {
    ChangeAndInvalidate(layout_, value);
}

void TSpeedButton::SetMargin(int32_t value) {
    // Values below -1 clamp to -1; for example, SetMargin(-5) stores -1.
    if (value < -1) value = -1;
    if (margin_ == value) return;
    margin_ = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int32_t value) {
    if (value < -1) value = -1;
    if (spacing_ == value) return;
    spacing_ = value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool value) {
    ChangeAndInvalidate(transparent_, value);
}

void TSpeedButton::UpdateExclusive() {
    // An ungrouped or unparented button has no group to tell.
    if (group_index_ == 0 || !Parent()) return;
    // WParam carries the group and LParam the sender; CMButtonPressed reads both back.
    TMessage m{CM_BUTTONPRESSED, static_cast<WPARAM>(group_index_), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(m);
}

void TSpeedButton::CMButtonPressed(TMessage& m) {
    if (static_cast<int32_t>(m.WParam) != group_index_) return;
    // Controls that are not speed buttons are ignored, and so is the sender's own copy of the
    // broadcast.
    auto* sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TControl*>(m.LParam));
    if (!sender || sender == this) return;
    // Clears down_ directly rather than through SetDown, which would refuse to release the last
    // down button.
    if (sender->Down() && down_) {
        down_ = false;
        state_ = bsUp;
        Invalidate();
    }
    allow_all_up_ = sender->AllowAllUp();
}

void TSpeedButton::Click() {
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    // Only an enabled left press starts a drag; a button already down keeps its bsExclusive look.
    if (button != mbLeft || !Enabled()) return;
    if (!down_) {
        state_ = bsDown;
        Invalidate();
    }
    dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!dragging_) return;
    // Pressed while the mouse is over the button, released when it leaves.
    TButtonState state = down_ ? bsExclusive : bsUp;
    if (Inside(x, y)) state = down_ ? bsExclusive : bsDown;
    if (state != state_) {
        state_ = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!dragging_) return;
    dragging_ = false;
    bool click = Inside(x, y);
    if (group_index_ == 0) {
        state_ = bsUp;
        // An ungrouped button released outside also drops its hover state.
        mouse_in_control_ = mouse_in_control_ && click;
        Invalidate();
    } else if (click) {
        // A grouped button toggles Down. SetDown repaints only from bsUp, but the mouse press left
        // state_ at bsDown, so a newly down button is repainted here.
        SetDown(!down_);
        if (down_) Invalidate();
    } else {
        if (down_) state_ = bsExclusive;
        Invalidate();
    }
    if (click) Click();
}

void TSpeedButton::Paint() {
    // A disabled button paints as disabled and ends any drag; once enabled again, it returns to
    // its down or up look.
    if (!Enabled()) {
        state_ = bsDisabled;
        dragging_ = false;
    } else if (state_ == bsDisabled) {
        state_ = down_ && group_index_ != 0 ? bsExclusive : bsUp;
    }
    TCanvas& canvas = *Canvas();
    canvas.SetFont(*Font());
    TRect r = Rect(0, 0, Width(), Height());
    bool pressed = state_ == bsDown || state_ == bsExclusive;
    if (!flat_) {
        DrawFrameControl(canvas.Handle(), &r, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
    } else {
        // A flat button draws an edge only while pressed or hovered; otherwise it fills its
        // background unless Transparent.
        if (pressed || (mouse_in_control_ && state_ != bsDisabled)) {
            DrawEdge(canvas.Handle(), &r, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER,
                     BF_RECT | (transparent_ ? 0 : BF_MIDDLE));
        } else if (!transparent_) {
            canvas.Brush().SetStyle(bsSolid);
            canvas.Brush().SetColor(Color());
            canvas.FillRect(r);
        }
        // The flat edge takes one pixel on each side, as DFCS_ADJUSTRECT shrinks r for the frame
        // control.
        InflateRect(&r, -1, -1);
    }
    TPoint offset{0, 0};
    if (pressed) {
        // The checker marks a button that stays down, except a flat one under the mouse; pressed
        // content shifts one pixel right and down.
        if (state_ == bsExclusive && (!flat_ || !mouse_in_control_)) {
            TGdiObject pattern = MakeDownPatternBrush();
            if (pattern.Get()) ::FillRect(canvas.Handle(), &r, static_cast<HBRUSH>(pattern.Get()));
        }
        offset = Point(1, 1);
    }
    glyph_.Draw(canvas, r, offset, Caption(), layout_, margin_, spacing_, state_);
}

void TSpeedButton::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CM_BUTTONPRESSED: CMButtonPressed(m); return;
    case CM_DIALOGCHAR:
        // An accelerator of the caption clicks the button only while it can be seen and used;
        // Result 1 tells the sender the key was handled.
        if (IsAccel(static_cast<unsigned>(m.WParam), Caption()) && Enabled() && Visible() && Parent() &&
            Parent()->Showing()) {
            Click();
            m.Result = 1;
            return;
        }
        break;
    case CM_MOUSEENTER:
        TGraphicControl::Dispatch(m);
        // Hover starts only when no window holds the capture, so dragging another control over a
        // flat button does not light it.
        if (flat_ && !mouse_in_control_ && Enabled() && !GetCapture()) {
            mouse_in_control_ = true;
            Invalidate();
        }
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(m);
        // During a drag, the hover look stays even when the pointer leaves.
        if (flat_ && mouse_in_control_ && Enabled() && !dragging_) {
            mouse_in_control_ = false;
            Invalidate();
        }
        return;
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
        Invalidate();
        return;
    case WM_LBUTTONDBLCLK:
        TGraphicControl::Dispatch(m);
        // Double clicks count only for a button that is down.
        if (down_) DblClick();
        return;
    }
    TGraphicControl::Dispatch(m);
}
