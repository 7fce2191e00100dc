// Dragging one control onto another: the one drag that can run at a time,
// its threshold, the targets it asks and the drop.
#include "classlib/gui/control.h"

#include <cstdlib>

#include "classlib/core/class_builder.h"
#include "classlib/core/scope_exit.h"
#include "classlib/gui/application.h"
#include "classlib/gui/screen.h"
#include "classlib/gui/wincontrol.h"

const TClassInfo& TDragObject::StaticClass() {
    static const TClassInfo info = DefineClass<TDragObject>("TDragObject", &TObject::StaticClass(), [](auto&) {});
    return info;
}

namespace {

// The one drag that can run at a time.
struct TDragRun {
    // Null when no drag runs; otherwise the control that began it.
    TControl* source = nullptr;
    // Made by OnStartDrag, or null when the source control itself is given to targets.
    TDragObject* object = nullptr;
    TControl* target = nullptr;
    bool accepted = false;
    // Past the threshold: targets are asked.
    bool active = false;
    TPoint start{0, 0};
    // Distance from start, in pixels on each axis, that the cursor must reach before targets are
    // asked.
    int threshold = 0;
};

TDragRun g_drag;

TObject* DragSourceObject() {
    return g_drag.object ? static_cast<TObject*>(g_drag.object) : g_drag.source;
}

}  // namespace

TControl* FindDragTarget(TPoint screenPos, bool allowDisabled) {
    // Inner windows of system controls (a combo box's edit) are not ours.
    TWinControl* win = FindControlAround(WindowFromPoint(screenPos));
    if (!win) return nullptr;
    TControl* child = win->ControlAtPos(win->ScreenToClient(screenPos), allowDisabled);
    return child ? child : win;
}

TControl* TControl::DragSource() {
    return g_drag.source;
}

bool TControl::Dragging() const {
    return g_drag.source == this;
}

// Clears every pointer to control that the run holds. As target it is dropped along with its
// acceptance; as source the whole run ends and the capture it held is released.
void TControl::ForgetDragControl(TControl* control) {
    if (g_drag.target == control) {
        g_drag.target = nullptr;
        g_drag.accepted = false;
    }
    if (g_drag.source == control) {
        g_drag = TDragRun{};
        if (GetCaptureControl() == control) SetCaptureControl(nullptr);
    }
}

void TControl::BeginDrag(bool immediate, int threshold) {
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    BeginDragAt(immediate, threshold, cursor);
}

void TControl::BeginDragAt(bool immediate, int threshold, TPoint at) {
    // Ignored while designing or while any drag already runs. A negative threshold takes the
    // system drag width.
    if (ComponentState().Contains(csDesigning) || g_drag.source) return;
    g_drag = TDragRun{};
    // The source is set before OnStartDrag runs, so the handler sees Dragging and may end the drag
    // itself.
    g_drag.source = this;
    g_drag.start = at;
    g_drag.threshold = threshold >= 0 ? threshold : GetSystemMetrics(SM_CXDRAG);
    TDragObject* object = nullptr;
    try {
        DoStartDrag(object);
    } catch (...) {
        // An exception clears only this control's run, then propagates.
        if (g_drag.source == this) g_drag = TDragRun{};
        throw;
    }
    // The handler may have ended it already.
    if (g_drag.source != this) return;
    g_drag.object = object;
    // Capture keeps mouse messages coming to the source wherever the cursor goes.
    SetCaptureControl(this);
    if (immediate) {
        g_drag.active = true;
        DragTo(at);
    }
}

void TControl::EndDrag(bool drop) {
    if (g_drag.source != this) return;
    POINT cursor{0, 0};
    GetCursorPos(&cursor);
    FinishDrag(drop, cursor);
}

bool TControl::DragMessage(TMessage& m) {
    switch (m.Msg) {
    case WM_MOUSEMOVE: {
        const TPoint at = ClientToScreen(Point(m.XPos(), m.YPos()));
        if (!g_drag.active) {
            // Nothing happens until the cursor has moved threshold pixels on some axis: from (100,
            // 100) with threshold 4, (103, 102) is ignored and (104, 100) starts the drag.
            if (std::abs(at.x - g_drag.start.x) < g_drag.threshold && std::abs(at.y - g_drag.start.y) < g_drag.threshold)
                return true;
            g_drag.active = true;
        }
        DragTo(at);
        return true;
    }
    case WM_LBUTTONUP:
        FinishDrag(true, ClientToScreen(Point(m.XPos(), m.YPos())));
        return true;
    case WM_RBUTTONDOWN:
    case WM_CANCELMODE: {
        POINT cursor{0, 0};
        GetCursorPos(&cursor);
        FinishDrag(false, cursor);
        // A right click is consumed; WM_CANCELMODE also cancels the drag but is passed on.
        return m.Msg == WM_RBUTTONDOWN;
    }
    }
    return false;
}

void TControl::DragTo(TPoint at) {
    TControl* target = FindDragTarget(at, false);
    TObject* source = DragSourceObject();
    // A new target means the old one is told dsDragLeave and the new one dsDragEnter. Either way
    // the current target then gets dsDragMove, whose answer alone decides acceptance.
    if (target != g_drag.target) {
        if (TControl* old = g_drag.target) {
            g_drag.target = nullptr;
            g_drag.accepted = false;
            const TPoint p = old->ScreenToClient(at);
            bool ignored = false;
            old->DragOver(source, p.x, p.y, dsDragLeave, ignored);
            // Any handler may end or restart the drag; once the run is no longer this control's,
            // this call stops.
            if (g_drag.source != this) return;
        }
        g_drag.target = target;
        if (target) {
            const TPoint p = target->ScreenToClient(at);
            bool accept = false;
            target->DragOver(source, p.x, p.y, dsDragEnter, accept);
            if (g_drag.source != this) return;
        }
    }
    g_drag.accepted = false;
    if (TControl* current = g_drag.target) {
        const TPoint p = current->ScreenToClient(at);
        bool accept = false;
        current->DragOver(source, p.x, p.y, dsDragMove, accept);
        if (g_drag.source != this) return;
        // Acceptance counts only if the handler left the same target in place.
        g_drag.accepted = accept && g_drag.target == current;
    }
    // The source holds the mouse: no WM_SETCURSOR comes to set the cursor.
    if (Screen) ::SetCursor(Screen->Cursors(g_drag.accepted ? DragCursor() : crNoDrop));
}

void TControl::FinishDrag(bool drop, TPoint at) {
    // The run is copied and cleared before any handler runs, so handlers see no drag in progress
    // and may begin another.
    const TDragRun run = g_drag;
    g_drag = TDragRun{};
    if (GetCaptureControl() == this) SetCaptureControl(nullptr);
    TObject* source = run.object ? static_cast<TObject*>(run.object) : this;
    TControl* target = run.active ? run.target : nullptr;
    // A drop needs the threshold passed, a target and that target's last acceptance; otherwise the
    // target is only told dsDragLeave.
    const bool dropped = drop && target && run.accepted;
    const TPoint sourcePos = ScreenToClient(at);
    TryFinally(
        [&] {
            if (!target) return;
            const TPoint p = target->ScreenToClient(at);
            if (dropped) {
                target->DragDrop(source, p.x, p.y);
            } else {
                bool ignored = false;
                target->DragOver(source, p.x, p.y, dsDragLeave, ignored);
            }
        },
        [&] {
            // The end point is the target's client point on a drop, else the source's, and the
            // target given is null when nothing was dropped.
            const TPoint p = dropped ? target->ScreenToClient(at) : sourcePos;
            DoEndDrag(dropped ? target : nullptr, p.x, p.y);
        });
}

void TControl::DoStartDrag(TDragObject*& dragObject) {
    if (OnStartDrag) OnStartDrag(this, dragObject);
}

void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    // Acceptance starts true only when OnDragOver is assigned, so a control without the handler
    // refuses every drag.
    accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, source, x, y, state, accept);
}

void TControl::DragDrop(TObject* source, int x, int y) {
    if (OnDragDrop) OnDragDrop(this, source, x, y);
}

void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (OnEndDrag) OnEndDrag(this, target, x, y);
}
