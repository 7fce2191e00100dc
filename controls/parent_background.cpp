/*
 * Paints what lies behind a control by having its parent, then the parent's visible, overlapping
 * windowless children beneath it, draw into the canvas's DC at shifted origins. Each painter is
 * flagged csPaintCopy while it paints, and a scope guard clears the flag even when painting
 * throws.
 */
#include "controls/parent_background.h"

#include "classlib/core/scope_exit.h"
#include "classlib/gui/canvas.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/gui/wincontrol.h"

namespace {

// Reaches the protected painting of a window's own face.
struct TWindowPainter : TWinControl {
    using TWinControl::PaintWindow;
};

void SetPaintCopy(TControl* control, bool on) {
    TControlState state = control->ControlState();
    control->SetControlState(on ? state + csPaintCopy : state - csPaintCopy);
}

}  // namespace

void DrawParentBackground(TControl* control, TCanvas& canvas) {
    if (!control || !control->Parent()) return;
    TWinControl* parent = control->Parent();
    SetPaintCopy(parent, true);
    TScopeExit unmark([parent] { SetPaintCopy(parent, false); });
    HDC dc = canvas.Handle();
    const TRect bounds = control->BoundsRect();
    // The shifted origin puts the parent's point (Left, Top) at canvas (0, 0), so a control at
    // (50, 50) shows what the parent draws at (50, 50).
    const int shiftX = -control->Left(), shiftY = -control->Top();
    {
        TSavedDC saved(dc);
        SetViewportOrgEx(dc, shiftX, shiftY, nullptr);
        IntersectClipRect(dc, 0, 0, parent->ClientWidth(), parent->ClientHeight());
        parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        (parent->*(&TWindowPainter::PaintWindow))(dc);
    }
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* sibling = parent->Controls(i);
        // Siblings listed after the control lie above it, so reading stops here.
        if (sibling == control) break;
        if (dynamic_cast<TWinControl*>(sibling) || !sibling->Visible()) continue;
        TRect siblingBounds = sibling->BoundsRect(), overlap;
        if (!IntersectRect(&overlap, &siblingBounds, &bounds)) continue;
        SetPaintCopy(sibling, true);
        TScopeExit unmarkSibling([sibling] { SetPaintCopy(sibling, false); });
        TSavedDC saved(dc);
        // A sibling at (40, 40) under a control at (50, 50) gets origin (-10, -10), so its own
        // point (10, 10) lands on canvas (0, 0).
        SetViewportOrgEx(dc, sibling->Left() + shiftX, sibling->Top() + shiftY, nullptr);
        IntersectClipRect(dc, 0, 0, sibling->Width(), sibling->Height());
        sibling->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}
