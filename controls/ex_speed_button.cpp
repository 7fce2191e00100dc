/*
 * Draws and drives a speed button that can belong to a group, open a drop-down menu and repeat its
 * click while held. A press flows from MouseDown, which may pop the menu and start the repeat
 * timer, through MouseMove, which tracks whether the pointer is still inside, to FinishPress,
 * which releases or toggles the button and fires Click. Grouped buttons keep one pressed member by
 * broadcasting CM_GROUPPRESSED to the parent, and GroupPressed releases the others. Paint composes
 * everything in the face_ bitmap before copying it to the screen, and Dispatch keeps
 * mouse_in_control_ and the flat look in step with enter, leave and enable messages.
 */
#include "controls/ex_speed_button.h"

#include "classlib/core/class_builder.h"
#include "classlib/core/scope_exit.h"
#include "classlib/gui/actions.h"
#include "classlib/gui/forms.h"
#include "classlib/gui/menus.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/stdctrls/accel.h"
#include "classlib/stdctrls/timer.h"
#include "controls/parent_background.h"
#include "controls/thread_windows.h"

DEFINE_ENUM_TYPE(TExDropDownMenuPos, "dmpBottom", "dmpRight")

namespace {

// The face of a button held down in its group: a fine checker of face and
// highlight.
TGdiObject DitherBrush() {
    // The 8x8 bitmap is only a pattern source and is released when the function returns; the
    // caller owns the returned brush object.
    TOwned<TBitmap> pattern(New<TBitmap>());
    pattern->SetSize(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pattern->Canvas()->SetPixel(x, y, (x + y) % 2 ? clBtnHighlight : clBtnFace);
    pattern->Dormant();
    return TGdiObject(CreatePatternBrush(pattern->Handle()));
}

// Maps the button's alignment to a DrawText flag; any value other than left or right justify
// centres the text.
UINT AlignmentFlag(TAlignment alignment) {
    switch (alignment) {
    case taLeftJustify: return DT_LEFT;
    case taRightJustify: return DT_RIGHT;
    default: return DT_CENTER;
    }
}

}  // namespace

const TClassInfo& TExSpeedButton::StaticClass() {
    static const TClassInfo info =
        DefineClass<TExSpeedButton>("TExSpeedButton", &TGraphicControl::StaticClass(), [](auto& c) {
            c.Creatable();
            c.Publish("Action");
            // These defaults match the values the fields and glyph start with, so only changed
            // values are written out.
            PROPERTY(c, Alignment).Default(taCenter);
            PROPERTY(c, AllowAllUp).Default(false);
            PROPERTY(c, AllowTimer).Default(false);
            // Before Down: only grouped buttons can be down.
            PROPERTY(c, GroupIndex).Default(0);
            PROPERTY(c, Down).Default(false);
            PROPERTY(c, DropDownMenu);
            PROPERTY(c, MenuPosition).Default(dmpBottom);
            c.PublishAll("Caption", "DragCursor", "DragMode", "Enabled");
            PROPERTY(c, Flat).Default(false);
            c.Publish("Font");
            PROPERTY(c, Glyph);
            PROPERTY(c, GrayedInactive).Default(true);
            PROPERTY(c, InitPause).Default(500);
            PROPERTY(c, Layout).Default(blGlyphTop);
            PROPERTY(c, Margin).Default(-1);
            PROPERTY(c, MarkDropDown).Default(true);
            // ModalResultType supplies the names used for the modal result values.
            PROPERTY(c, ModalResult, ModalResultType()).Default(mrNone);
            PROPERTY(c, NumGlyphs).Default(1);
            c.Publish("ParentFont");
            // The default of false matches the SetParentShowHint(false) in the constructor.
            c.Publish("ParentShowHint").Default(false);
            PROPERTY(c, RepeatInterval).Default(100);
            c.Publish("ShowHint");
            PROPERTY(c, Spacing).Default(1);
            PROPERTY(c, Style).Default(bsAutoDetect);
            PROPERTY(c, Transparent).Default(false);
            PROPERTY(c, WordWrap).Default(false);
            c.Publish("Visible");
            EVENT(c, OnMouseEnter);
            EVENT(c, OnMouseLeave);
            c.PublishAll("OnClick", "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnMouseDown",
                         "OnMouseMove", "OnMouseUp", "OnStartDrag");
        });
    return info;
}

TExSpeedButton::TExSpeedButton(TComponent* owner)
    : TGraphicControl(owner), glyph_(New<TExButtonGlyph>()), face_(New<TBitmap>()) {
    // The button starts 25 by 25 pixels.
    SetBounds(0, 0, 25, 25);
    SetControlStyle(TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks, csReplicatable});
    // Any change to the glyph, such as a new bitmap or glyph count, repaints the button.
    glyph_->OnChange = [this](TObject*) { Invalidate(); };
    SetParentFont(true);
    SetParentShowHint(false);
    SetShowHint(true);
}

TExSpeedButton::~TExSpeedButton() = default;

void TExSpeedButton::SetAlignment(TAlignment value) {
    if (glyph_->Alignment() == value) return;
    glyph_->SetAlignment(value);
    Invalidate();
}

void TExSpeedButton::SetWordWrap(bool value) {
    if (glyph_->WordWrap() == value) return;
    glyph_->SetWordWrap(value);
    Invalidate();
}

void TExSpeedButton::SetAllowAllUp(bool value) {
    if (allow_all_up_ == value) return;
    allow_all_up_ = value;
    // The new setting is broadcast so the other buttons of the group copy it in GroupPressed.
    SendGroupMessage();
}

void TExSpeedButton::SetGroupIndex(int32_t value) {
    if (group_index_ == value) return;
    group_index_ = value;
    SendGroupMessage();
}

void TExSpeedButton::SetAllowTimer(bool value) {
    allow_timer_ = value;
    // Turning repeats off drops any timer now, even in the middle of a press.
    if (!value) FreeRepeatTimer();
}

void TExSpeedButton::FreeRepeatTimer() {
    // The field is cleared first: a click during a tick may end here, and
    // the tick looks at the field again afterwards. The timer whose tick is
    // running is stopped now and freed after its tick.
    TOwned<TTimer> timer = std::move(repeat_timer_);
    if (!timer) return;
    timer->SetEnabled(false);
    // Outside a tick the timer is freed here when the local owner goes out of scope.
    if (in_tick_) retired_timer_ = std::move(timer);
}

void TExSpeedButton::SetDown(bool value) {
    // An ungrouped button can never be down, so every request becomes false. Once down, it only
    // comes up if AllowAllUp is set: with AllowAllUp false, SetDown(false) on a down button
    // returns with nothing changed.
    if (group_index_ == 0) value = false;
    if (value == down_) return;
    if (down_ && !allow_all_up_) return;
    down_ = value;
    if (value) {
        // Going straight from up to exclusive invalidates first so the whole face is redrawn, not
        // only the changed parts.
        if (state_ == rgsUp) Invalidate();
        state_ = rgsExclusive;
    } else {
        state_ = rgsUp;
    }
    Repaint();
    // Only a button going down tells its group, so the others can release; going up needs no
    // broadcast.
    if (value) SendGroupMessage();
    Invalidate();
}

void TExSpeedButton::SetFlat(bool value) {
    ChangeAndInvalidate(flat_, value);
}

void TExSpeedButton::SetGlyph(TBitmap* value) {
    glyph_->SetGlyph(value);
    Invalidate();
}

void TExSpeedButton::SetGrayedInactive(bool value) {
    ChangeAndInvalidate(grayed_inactive_, value);
}

void TExSpeedButton::SetLayout(TButtonLayout value) {
    ChangeAndInvalidate(layout_, value);
}

void TExSpeedButton::SetMargin(int32_t value) {
    // -1 is the lowest allowed margin and the default; -2 or lower is ignored.
    if (value < -1 || value == margin_) return;
    margin_ = value;
    Invalidate();
}

void TExSpeedButton::SetMarkDropDown(bool value) {
    ChangeAndInvalidate(mark_drop_down_, value);
}

void TExSpeedButton::SetDropDownMenu(TPopupMenu* value) {
    drop_down_menu_ = value;
    if (value) value->FreeNotification(this);
    if (mark_drop_down_) Invalidate();
}

void TExSpeedButton::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == opRemove && component == drop_down_menu_) SetDropDownMenu(nullptr);
}

void TExSpeedButton::SetNumGlyphs(int32_t value) {
    // The count is clamped to the number of glyph states; a value below 1, for example 0, leaves
    // the glyph unchanged.
    if (value > ExGlyphStateCount) value = ExGlyphStateCount;
    if (value < 1 || value == glyph_->GlyphCount()) return;
    glyph_->SetGlyphCount(value);
    Invalidate();
}

void TExSpeedButton::SetSpacing(int32_t value) {
    ChangeAndInvalidate(spacing_, value);
}

void TExSpeedButton::SetStyle(TButtonStyle value) {
    ChangeAndInvalidate(style_, value);
}

void TExSpeedButton::SetTransparent(bool value) {
    ChangeAndInvalidate(transparent_, value);
}

void TExSpeedButton::PrebuildImage() {
    // Builds the image for the state the button rests in: disabled, inactive for a flat button,
    // otherwise up.
    glyph_->BuildStateImage(!Enabled() ? rgsDisabled : flat_ ? rgsInactive : rgsUp);
}

void TExSpeedButton::Loaded() {
    TGraphicControl::Loaded();
    PrebuildImage();
}

void TExSpeedButton::Paint() {
    // A disabled button always paints disabled and forgets any held left button; on re-enabling it
    // returns to exclusive if it is a down member of a group, else up.
    if (!Enabled()) {
        state_ = rgsDisabled;
        left_held_ = false;
    } else if (state_ == rgsDisabled) {
        state_ = down_ && group_index_ != 0 ? rgsExclusive : rgsUp;
    }
    TExGlyphState paintState = state_;
    // A flat button looks inactive while the pointer is away, except in the designer, where it
    // keeps its real state. state_ itself is left unchanged.
    if (flat_ && !mouse_in_control_ && !ComponentState().Contains(csDesigning)) paintState = rgsInactive;

    TRect face = Rect(0, 0, Width(), Height());
    face_->SetSize(Width(), Height());
    TCanvas& canvas = *face_->Canvas();
    canvas.SetFont(*Font());
    canvas.Brush().SetColor(clBtnFace);
    canvas.Brush().SetStyle(bsSolid);
    canvas.FillRect(face);
    // The parent's background is drawn over the solid fill, so a transparent button shows what
    // lies behind it.
    if (transparent_) DrawParentBackground(this, canvas);

    // A border is drawn in every state except a flat, inactive button that is not exclusive. That
    // case shrinks the face by 2 pixels on each side in place of a border.
    if (paintState != rgsInactive || state_ == rgsExclusive) {
        face = ex_ctrls::DrawButtonBorder(canvas, face, state_ == rgsDown || state_ == rgsExclusive, flat_, style_);
    } else if (flat_) {
        InflateRect(&face, -2, -2);
    }
    // A down group member gets the checker fill, one pixel wider than the face inside the border,
    // unless it is transparent or a flat button with the pointer over it.
    if (state_ == rgsExclusive && !transparent_ && (!flat_ || paintState == rgsInactive)) {
        TRect dithered = face;
        InflateRect(&dithered, 1, 1);
        TGdiObject brush = DitherBrush();
        ::FillRect(canvas.Handle(), &dithered, static_cast<HBRUSH>(brush.Get()));
    }
    // Pressed faces shift one pixel right and down, so the caption and glyph appear pushed in.
    if (state_ == rgsDown || state_ == rgsExclusive) OffsetRect(&face, 1, 1);
    // With GrayedInactive, a flat button away from the pointer draws its face with the inactive
    // image; a disabled button always uses the disabled one.
    const TExGlyphState faceState = grayed_inactive_ && state_ != rgsDisabled ? paintState : state_;
    PaintFace(canvas, face, faceState, mark_drop_down_ && drop_down_menu_);
    // The finished bitmap is copied in one step, so the button does not flicker.
    BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), canvas.Handle(), 0, 0, SRCCOPY);
}

void TExSpeedButton::PaintFace(TCanvas& canvas, const TRect& rect, TExGlyphState state, bool markWanted) {
    glyph_->DrawFace(canvas, rect, Caption(), layout_, margin_, spacing_, markWanted, state,
                     AlignmentFlag(glyph_->Alignment()));
}

void TExSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Presses that arrive while the menu from an earlier press is open are ignored.
    if (menu_tracking_) return;
    TGraphicControl::MouseDown(button, shift, x, y);
    // A press marks the pointer as inside even if no enter message came, so a flat button shows
    // its raised look at once.
    if (!mouse_in_control_ && Enabled()) {
        mouse_in_control_ = true;
        Repaint();
    }
    if (button != mbLeft || !Enabled()) return;
    // A button that is already down stays exclusive rather than showing the pushed state.
    if (!down_) {
        state_ = rgsDown;
        Repaint();
    }
    left_held_ = true;
    menu_tracking_ = true;
    {
        // menu_tracking_ stays set until this block ends, even if the menu call throws. While it
        // is set, FinishPress does not fire Click, so opening the menu never counts as a click.
        TScopeExit tracked([this] { menu_tracking_ = false; });
        // When the menu was shown, the press is finished at once with the press coordinates, so
        // the button comes back up after the menu call returns.
        if (CheckMenuDropdown(ClientToScreen(DropDownMenuPos()), false)) FinishPress(button, x, y);
        // The press that closed the menu on this button does not press it again.
        MSG pending;
        if (PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE) &&
            (pending.message == WM_LBUTTONDOWN || pending.message == WM_LBUTTONDBLCLK)) {
            const TPoint at = ScreenToClient(Point(pending.pt.x, pending.pt.y));
            if (Inside(at.x, at.y)) RemovePendingMessage(pending.hwnd, pending.message);
        }
    }
    // A timer retired during an earlier tick is freed here, once no tick can still be running on
    // it.
    retired_timer_.reset();
    if (allow_timer_) {
        if (!repeat_timer_) repeat_timer_.reset(New<TTimer>(nullptr));
        repeat_timer_->SetEnabled(false);
        // The first tick waits InitPause (500 ms by default); RepeatTick then switches to
        // RepeatInterval (100 ms by default).
        repeat_timer_->SetInterval(init_pause_);
        repeat_timer_->OnTimer = [this](TObject* sender) { RepeatTick(sender); };
        repeat_timer_->SetEnabled(true);
    }
}

// The point is in client coordinates. Below a 25 by 25 button with a centred menu it is (12, 25);
// with dmpRight a left-aligned menu opens at the top right corner, (25, -1).
TPoint TExSpeedButton::DropDownMenuPos() const {
    if (!drop_down_menu_) return Point(0, 0);
    const TPopupAlignment alignment = drop_down_menu_->Alignment();
    if (menu_position_ == dmpBottom) {
        const int x = alignment == paLeft ? -1 : alignment == paRight ? Width() + 1 : Width() / 2;
        return Point(x, Height());
    }
    switch (alignment) {
    case paLeft: return Point(Width(), -1);
    case paRight: return Point(-1, -1);
    default: return Point(Width() / 2, Height());
    }
}

bool TExSpeedButton::CheckMenuDropdown(TPoint screenPos, bool manual) {
    if (ComponentState().Contains(csDesigning) || !drop_down_menu_) return false;
    // Presses open the menu only when its AutoPopup is set; a manual call opens it either way.
    if (!manual && !drop_down_menu_->AutoPopup()) return false;
    // The form's modes (a held mouse, an open list) end before the menu opens.
    if (ParentForm()) {
        if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    }
    // The menu is told which component opened it before it appears.
    drop_down_menu_->SetPopupComponent(this);
    drop_down_menu_->Popup(screenPos.x, screenPos.y);
    return true;
}

void TExSpeedButton::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    if (!left_held_) return;
    // While the left button is held, a down button stays exclusive. Otherwise it shows pushed when
    // the pointer is over it and up when it has slid off.
    TExGlyphState state = down_ ? rgsExclusive : Inside(x, y) ? rgsDown : rgsUp;
    if (state != state_) {
        state_ = state;
        Repaint();
    }
}

void TExSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseUp(button, shift, x, y);
    FinishPress(button, x, y);
    // Only stops the timer; the same timer object is reused by the next press.
    if (repeat_timer_) repeat_timer_->SetEnabled(false);
}

void TExSpeedButton::FinishPress(TMouseButton button, int x, int y) {
    if (left_held_ && button == mbLeft) {
        left_held_ = false;
        const bool clicked = Inside(x, y);
        // An ungrouped button always comes back up; mouse_in_control_ is cleared so
        // UpdateMouseTracking below works out again whether the pointer is still over it.
        if (group_index_ == 0) {
            state_ = rgsUp;
            mouse_in_control_ = false;
            if (clicked) Repaint();
            else Invalidate();
        } else if (clicked) {
            // A release inside a group member toggles it. SetDown may refuse to raise it when
            // AllowAllUp is off.
            SetDown(!down_);
            if (down_) Repaint();
        } else {
            if (down_) state_ = rgsExclusive;
            Repaint();
        }
        // The click fires only when the release is inside the button and no menu is being tracked.
        if (clicked && !menu_tracking_) Click();
    }
    // Runs for every release, including other buttons and releases without a press, so the hover
    // state follows the pointer.
    UpdateMouseTracking();
}

void TExSpeedButton::Click() {
    // Clicking hands the button's ModalResult to the form it sits on before the OnClick handling.
    if (TCustomForm* form = ParentForm()) form->SetModalResult(modal_result_);
    TGraphicControl::Click();
}

void TExSpeedButton::ActionChange(TObject* sender, bool checkDefaults) {
    TGraphicControl::ActionChange(sender, checkDefaults);
    auto* action = dynamic_cast<TCustomAction*>(sender);
    // A grouped button follows its action's Checked state; when only defaults are being applied, a
    // button that is already down is left alone.
    if (action && group_index_ != 0 && (!checkDefaults || !down_)) SetDown(action->Checked());
}

void TExSpeedButton::RepeatTick(TObject*) {
    if (!repeat_timer_) return;
    repeat_timer_->SetInterval(repeat_interval_);
    // The interval switches on every tick, but a click only repeats while the button is pushed and
    // holds the mouse capture. Sliding off the button pauses the repeats without stopping the
    // timer.
    if (state_ != rgsDown || !MouseCapture()) return;
    in_tick_ = true;
    TScopeExit tickDone([this] { in_tick_ = false; });
    try {
        Click();
    } catch (...) {
        // A failing click stops the repeats before the exception goes on.
        if (repeat_timer_) repeat_timer_->SetEnabled(false);
        throw;
    }
}

void TExSpeedButton::SendGroupMessage() {
    if (group_index_ == 0 || !Parent()) return;
    // The group index travels in WParam and the sender in LParam; GroupPressed reads them back.
    TMessage m{CM_GROUPPRESSED, static_cast<WPARAM>(group_index_), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(m);
}

void TExSpeedButton::GroupPressed(TMessage& m) {
    if (static_cast<int32_t>(m.WParam) != group_index_ || !Parent() || !Parent()->HandleAllocated()) return;
    auto* sender = dynamic_cast<TExSpeedButton*>(reinterpret_cast<TControl*>(m.LParam));
    // Only messages from other buttons of the same group count; the sender's own broadcast is
    // skipped.
    if (!sender || sender == this) return;
    if (sender->Down() && down_) {
        down_ = false;
        state_ = rgsUp;
        Repaint();
    }
    // Every member takes on the sender's AllowAllUp, so the whole group shares one setting.
    allow_all_up_ = sender->AllowAllUp();
}

bool TExSpeedButton::MouseIsOverThis() {
    if (!Parent() || !Parent()->HandleAllocated()) return false;
    POINT cursor;
    // The button counts as under the pointer only when it is the control found at the cursor's
    // screen position, so a control lying over it hides it.
    return GetCursorPos(&cursor) && FindDragTarget(Point(cursor.x, cursor.y), true) == this;
}

void TExSpeedButton::UpdateMouseTracking() {
    // Hover counts only for an enabled button whose thread owns the active window.
    const bool over = Enabled() && MouseIsOverThis() && IsActiveWindowOfThisThread();
    if (over == mouse_in_control_) return;
    mouse_in_control_ = over;
    if (over) {
        // Only flat buttons change their look on enter and leave; every button fires the events.
        if (flat_) Repaint();
        MouseEntered();
    } else {
        if (flat_) Invalidate();
        MouseLeft();
    }
}

void TExSpeedButton::MouseEntered() {
    if (OnMouseEnter) OnMouseEnter(this);
}

void TExSpeedButton::MouseLeft() {
    if (OnMouseLeave) OnMouseLeave(this);
}

void TExSpeedButton::Dispatch(TMessage& m) {
    switch (m.Msg) {
    // Right button presses run the usual handling and then update the hover state.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        TGraphicControl::Dispatch(m);
        UpdateMouseTracking();
        return;
    case WM_LBUTTONDBLCLK:
        if (menu_tracking_) return;
        TGraphicControl::Dispatch(m);
        // A double click while a menu is tracked is dropped; otherwise DblClick only fires for a
        // button that is down.
        if (down_) DblClick();
        return;
    case CM_ENABLEDCHANGED:
        TGraphicControl::Dispatch(m);
        // The resting image is rebuilt for the new enabled state before the repaint.
        PrebuildImage();
        UpdateMouseTracking();
        Repaint();
        return;
    case CM_VISIBLECHANGED:
        TGraphicControl::Dispatch(m);
        if (Visible()) UpdateMouseTracking();
        return;
    case CM_MOUSEENTER:
        TGraphicControl::Dispatch(m);
        if (!mouse_in_control_ && Enabled() && IsActiveWindowOfThisThread()) {
            mouse_in_control_ = true;
            if (flat_) Repaint();
            MouseEntered();
        }
        return;
    case CM_MOUSELEAVE:
        TGraphicControl::Dispatch(m);
        // A leave while the left button is held is ignored, so the pressed button keeps its hover
        // state until the release.
        if (mouse_in_control_ && Enabled() && !left_held_) {
            mouse_in_control_ = false;
            if (flat_) Invalidate();
            MouseLeft();
        }
        return;
    case CM_GROUPPRESSED: GroupPressed(m); return;
    case CM_DIALOGCHAR:
        // A matching accelerator key clicks the button, and Result 1 reports the key as used;
        // other keys fall through to the default handling.
        if (IsAccel(static_cast<unsigned>(m.WParam), Caption()) && Enabled()) {
            Click();
            m.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED:
        Invalidate();
        return;
    case CM_SYSCOLORCHANGE:
        // The cached images are dropped so they are rebuilt with the new system colours.
        glyph_->ReleaseImages();
        Invalidate();
        return;
    }
    TGraphicControl::Dispatch(m);
}
