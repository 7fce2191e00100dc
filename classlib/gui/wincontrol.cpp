/*
 * Binds native windows to TWinControl objects and routes their messages. Every window a control
 * makes uses a class registered with ControlWindowProc as its procedure. That procedure looks the
 * window up in a per-thread map, or takes the control in g_creating during CreateWindowEx, then
 * passes the message through WindowProc into WndProc and Dispatch. Messages the control does not
 * handle go to the class's original procedure through DefaultHandler. Windowless children live in
 * controls_ and get their painting, mouse input and context menus through their windowed parent,
 * while windowed children also sit in tab_list_ for focus order. Handles are created lazily
 * through HandleNeeded, parent first and then visible children, and are destroyed children first.
 */
#include "classlib/gui/wincontrol.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>

#include "classlib/core/class_builder.h"
#include "classlib/core/scope_exit.h"
#include "classlib/gui/application.h"
#include "classlib/gui/callback_barrier.h"
#include "classlib/gui/forms.h"
#include "classlib/gui/control_action_links.h"
#include "classlib/gui/menus.h"
#include "classlib/gui/screen.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/gui/thread_end.h"
#include "classlib/gui/window_atoms.h"

namespace {

// The property that carries a window's control (see window_atoms.h).
LPCSTR ControlProp() {
    return MAKEINTATOM(ControlAtom());
}
// The control whose window is being created: messages that arrive before
// CreateWindowEx returns (WM_NCCREATE, WM_MEASUREITEM at its parent) go to it.
thread_local TWinControl* g_creating = nullptr;
// A windowless control that holds the mouse through its parent's window; it is global, unlike the
// thread_local values beside it.
TControl* g_capture_control = nullptr;
// Set while a wheel message is being handed up the parent chain, so that a parent's WM_MOUSEWHEEL
// reached through default processing does not run the handlers a second time.
thread_local bool g_wheel_bubbling = false;

// The windows of this thread that carry a control, beside their property,
// which goes when the window leaves the list: looking a window up here asks
// nothing of the window system, which every message of every control does.
// A window of another thread or program is never here. Made at the first
// window and destroyed when the thread ends (see thread_end.h).
struct TAttachedControl {
    TWinControl* control = nullptr;
    TWindowProperty property;
};
using TWindowControls = std::unordered_map<HWND, TAttachedControl>;
// Only the pointer is thread_local; the map lives on the heap so it stays readable until
// AtThreadEnd deletes it.
thread_local TWindowControls* g_window_controls = nullptr;

// Makes the map on the first call in each thread and registers its deletion for that thread's end,
// so each thread owns exactly one map.
TWindowControls& WindowControls() {
    if (!g_window_controls) {
        auto made = std::make_unique<TWindowControls>();
        AtThreadEnd([](void* controls) { delete static_cast<TWindowControls*>(controls); }, made.get());
        g_window_controls = made.release();
    }
    return *g_window_controls;
}

// The window property is written only when it does not already hold this control; the map entry is
// created or overwritten, and its property guard is made only once per window.
void AttachControl(HWND window, TWinControl* control) {
    LPCSTR name = ControlProp();
    if (GetPropA(window, name) != control) SetPropA(window, name, control);
    TAttachedControl& attached = WindowControls()[window];
    attached.control = control;
    if (!attached.property) attached.property = TWindowProperty(window, name);
}

// Does nothing when this thread has never attached a window, so no map is made just to erase from
// it.
void DetachControl(HWND window) {
    if (g_window_controls) g_window_controls->erase(window);
}

}  // namespace

TWinControl* FindControl(HWND window) {
    // A null window gives null at once, so callers may pass the result of GetCapture or GetParent
    // unchecked.
    if (!window) return nullptr;
    // Another program or thread may use this layer too: its windows carry
    // pointers that mean nothing here, and only this thread's are listed.
    if (!g_window_controls) return nullptr;
    auto found = g_window_controls->find(window);
    return found == g_window_controls->end() ? nullptr : found->second.control;
}

// Walks up the native parent chain until it reaches a window listed for this thread, and gives
// null when the top is reached without one.
TWinControl* FindControlAround(HWND window) {
    TWinControl* control = nullptr;
    while (window && !(control = FindControl(window))) window = GetParent(window);
    return control;
}

HWND CreateWindowFromParams(const TCreateParams& p, HINSTANCE instance) {
    // A caption longer than kLongestCreationCaption is not passed to CreateWindowEx; the window is
    // made with an empty title and given the full text just after.
    const bool whole = p.Caption.size() <= kLongestCreationCaption;
    HWND window = CreateWindowExA(p.ExStyle, p.WinClassName.c_str(), whole ? p.Caption.c_str() : "", p.Style, p.X,
                                  p.Y, p.Width, p.Height, p.WndParent, nullptr, instance, p.Param);
    if (window && !whole) SetWindowTextA(window, p.Caption.c_str());
    return window;
}

TWinControl* CreationControl() {
    return g_creating;
}

void SetCreationControl(TWinControl* control) {
    g_creating = control;
}

// When the captured window belongs to a control, and the recorded windowless capture control is a
// child of that control, the child is reported instead, since it captured through its parent's
// window.
TControl* GetCaptureControl() {
    TControl* control = FindControl(GetCapture());
    if (control && g_capture_control && g_capture_control->Parent() == control) return g_capture_control;
    return control;
}

void SetCaptureControl(TControl* control) {
    // Capture is always released first, and the windowless record cleared, so a null control just
    // ends capture.
    ReleaseCapture();
    g_capture_control = nullptr;
    if (!control) return;
    // A windowless control captures through its parent's window and is remembered in
    // g_capture_control; a windowless control without a parent captures nothing.
    if (!dynamic_cast<TWinControl*>(control)) {
        if (!control->Parent()) return;
        g_capture_control = control;
        control = control->Parent();
    }
    SetCapture(static_cast<TWinControl*>(control)->Handle());
}

LRESULT CALLBACK ControlWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = FindControl(window);
    // The first message for a window not yet listed belongs to the control being created: it
    // receives the handle and is attached before it handles anything.
    if (!control && g_creating) {
        control = g_creating;
        control->handle_ = window;
        AttachControl(window, control);
    }
    if (!control) return DefWindowProcA(window, msg, wParam, lParam);
    TMessage m{msg, wParam, lParam, 0};
    CallbackBarrier(control, [&] { control->WindowProc(m); });
    // After the control has seen WM_NCDESTROY, the window leaves the map, and handle_ is cleared
    // only if it still names this window.
    if (msg == WM_NCDESTROY) {
        DetachControl(window);
        if (control->handle_ == window) control->handle_ = nullptr;
    }
    return m.Result;
}

const TClassInfo& TWinControl::StaticClass() {
    // Registers the published properties and events with their defaults, all hidden, under
    // TControl's class info.
    static const TClassInfo info = DefineClass<TWinControl>("TWinControl", &TControl::StaticClass(), [](auto& c) {
        PROPERTY(c, TabOrder).Default(-1).Hidden();
        PROPERTY(c, TabStop).Default(false).Hidden();
        PROPERTY(c, Ctl3D).Default(true).Hidden();
        PROPERTY(c, ParentCtl3D).Default(true).Hidden();
        EVENT(c, OnKeyDown).Hidden();
        EVENT(c, OnKeyPress).Hidden();
        EVENT(c, OnKeyUp).Hidden();
        EVENT(c, OnEnter).Hidden();
        EVENT(c, OnExit).Hidden();
        EVENT(c, OnMouseWheel).Hidden();
        EVENT(c, OnMouseWheelDown).Hidden();
        EVENT(c, OnMouseWheelUp).Hidden();
    });
    return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner), brush_(MakeOwned<TBrush>()) {
    // The background brush starts with the control's colour; WMEraseBkgnd and CNCtlColor set it
    // again before each use.
    brush_->SetColor(Color());
}

TWinControl::~TWinControl() = default;

void TWinControl::BeforeDestruction() {
    Destroying();
    // DestroyWindow also destroys the child windows, and each one's WM_NCDESTROY clears its
    // control's handle through ControlWindowProc.
    if (handle_) DestroyWindowHandle();
    // Children are taken from the back, so each RemoveControl erases the last element; each child
    // is removed before it is freed.
    while (!controls_.empty()) {
        TControl* child = controls_.back();
        RemoveControl(child);
        child->Free();
    }
    TControl::BeforeDestruction();
}

// --- window creation ------------------------------------------------------

HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded() {
    if (handle_) return;
    // The parent's window is needed first, because CreateParams takes it as the new window's
    // parent.
    if (Parent()) Parent()->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& p) {
    // The text kept while no window exists becomes the new window's caption.
    p.Caption = StoredText();
    p.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (ControlStyle().Contains(csAcceptsControls)) p.Style |= WS_CLIPCHILDREN;
    if (tab_stop_) p.Style |= WS_TABSTOP;
    if (!Enabled()) p.Style |= WS_DISABLED;
    if (Visible()) p.Style |= WS_VISIBLE;
    p.X = Left();
    p.Y = Top();
    p.Width = Width();
    p.Height = Height();
    // A control with no parent control hangs under the native window given through
    // SetParentWindow.
    p.WndParent = Parent() ? Parent()->handle_ : parent_window_;
    p.WindowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // DefWindowProcA is kept as the class procedure unless CreateSubClass replaces it; CreateWnd
    // saves it for DefaultHandler and registers ControlWindowProc in its place.
    p.WindowClass.lpfnWndProc = DefWindowProcA;
    p.WindowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    p.WindowClass.hbrBackground = nullptr;
    p.WindowClass.hInstance = GetModuleHandleA(nullptr);
    p.WinClassName = ClassName();
}

void TWinControl::CreateSubClass(TCreateParams& p, const char* controlClassName) {
    WNDCLASSA system{};
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The class is looked up first among the system's classes and then among this module's; when
    // neither has it, the parameters stay as they are.
    if (GetClassInfoA(nullptr, controlClassName, &system) || GetClassInfoA(instance, controlClassName, &system)) {
        // The system class's own painting and behaviour stay; only our
        // window procedure goes in front.
        p.WindowClass = system;
        p.WindowClass.hInstance = instance;
        // The copy is registered as a class of this module, so the global flag is removed.
        p.WindowClass.style &= ~static_cast<UINT>(CS_GLOBALCLASS);
    }
}

void TWinControl::CreateHandle() {
    if (handle_) return;
    CreateWnd();
    // CreateWnd throws when no window comes back, so this return is reached only if a message
    // handler already cleared handle_.
    if (!handle_) return;
    if (Parent()) {
        // Keep the window in its place among its siblings.
        HWND after = HWND_TOP;
        auto& siblings = Parent()->controls_;
        // Walks backwards from this control's place in controls_ to the nearest earlier sibling
        // that has a window, and passes that window to SetWindowPos as the one to insert after;
        // with none it goes to HWND_BOTTOM.
        for (auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.begin();) {
            --it;
            if (auto* w = dynamic_cast<TWinControl*>(*it); w && w->handle_) {
                after = w->handle_;
                break;
            }
        }
        if (after == HWND_TOP) after = HWND_BOTTOM;
        SetWindowPos(handle_, after == HWND_BOTTOM ? HWND_BOTTOM : after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    try {
        // Only visible windowed children get their windows now; hidden ones make theirs when they
        // need them.
        for (TWinControl* child : tab_list_)
            if (child->Visible()) child->HandleNeeded();
    } catch (...) {
        // A window without its children's is not shown: it goes, and the
        // next need makes it again, whole.
        DestroyHandle();
        throw;
    }
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    HINSTANCE instance = p.WindowClass.hInstance ? p.WindowClass.hInstance : GetModuleHandleA(nullptr);
    WNDCLASSA existing{};
    // The class's own procedure is saved so DefaultHandler can pass on whatever the control does
    // not handle.
    def_wnd_proc_ = p.WindowClass.lpfnWndProc ? p.WindowClass.lpfnWndProc : DefWindowProcA;
    // The class is registered once per name; later windows of the same class find it with
    // ControlWindowProc already in place.
    if (!GetClassInfoA(instance, p.WinClassName.c_str(), &existing) || existing.lpfnWndProc != ControlWindowProc) {
        // A class of that name with another procedure makes way for ours.
        if (existing.lpfnWndProc) TWindowClass<char>(p.WinClassName.c_str(), instance).Reset();
        WNDCLASSA wc = p.WindowClass;
        wc.hInstance = instance;
        wc.lpfnWndProc = ControlWindowProc;
        wc.lpszClassName = p.WinClassName.c_str();
        // Registration failure throws before any window exists, so no state has changed.
        if (!RegisterClassA(&wc)) throw EOSError("Could not register the window class " + p.WinClassName);
    }
    // The previous creation control is restored on every path, so a window created while handling
    // another window's creation messages does not lose the outer one.
    TWinControl* previous = g_creating;
    g_creating = this;
    try {
        CreateWindowHandle(p);
    } catch (...) {
        g_creating = previous;
        throw;
    }
    g_creating = previous;
    if (!handle_) throw EOSError("Could not create the window of " + Name() + ": " + ClassName());
    // A child window with no ID takes its own handle as its ID; the WM_MEASUREITEM case in
    // Dispatch turns CtlID back into a window with FindControl.
    if ((GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) && GetWindowLongPtrA(handle_, GWLP_ID) == 0)
        SetWindowLongPtrA(handle_, GWLP_ID, reinterpret_cast<LONG_PTR>(handle_));
    // The font goes in with the redraw flag off, since the new window has not painted yet.
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(*Font())), 0);
}

void TWinControl::CreateWindowHandle(const TCreateParams& p) {
    HWND window = CreateWindowFromParams(p, GetModuleHandleA(nullptr));
    if (window) AttachCreatedWindow(window);
}

void TWinControl::AttachCreatedWindow(HWND window) {
    // If a window was already attached during creation and it differs from this one, the earlier
    // one is kept.
    if (handle_ && handle_ != window) return;
    handle_ = window;
    AttachControl(window, this);
}

// Drops the map entry and handle without destroying the window.
void TWinControl::ForgetWindow() {
    if (!handle_) return;
    DetachControl(handle_);
    handle_ = nullptr;
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    // Child windows go first, depth first, and each child's DestroyWnd stores its text before its
    // window goes.
    for (TWinControl* child : tab_list_) child->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    // Keep the text that lived in the window.
    SetStoredText(GetText());
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    // csDestroyingHandle is set for the whole teardown, so messages sent by DestroyWindow can tell
    // the window is going.
    SetControlState(ControlState() + csDestroyingHandle);
    HWND window = handle_;
    if (window) {
        // Capture held by this window is released first, together with any windowless capture
        // control recorded for it.
        if (GetCapture() == window) SetCaptureControl(nullptr);
        DestroyWindow(window);
        // WM_NCDESTROY in ControlWindowProc usually clears handle_ already; this covers the case
        // where it did not.
        if (handle_ == window) {
            DetachControl(window);
            handle_ = nullptr;
        }
    }
    SetControlState(ControlState() - csDestroyingHandle);
}

void TWinControl::RecreateWnd() {
    if (!handle_) return;
    // Focus is read before the window goes, because Focused compares with the live handle.
    bool hadFocus = Focused();
    DestroyHandle();
    UpdateControlState();
    // UpdateControlState creates the window again only for a visible control; this makes it
    // whether visible or not, as long as the parent has a window.
    if (!handle_ && (Parent() ? Parent()->handle_ != nullptr : parent_window_ != nullptr)) HandleNeeded();
    if (hadFocus && handle_) ::SetFocus(handle_);
}

void TWinControl::SetParentWindow(HWND window) {
    // Only a control with no parent control can hang under a native window; setting the same
    // window again does nothing.
    if (Parent() || parent_window_ == window) return;
    if (handle_) DestroyHandle();
    parent_window_ = window;
    UpdateControlState();
}

void TWinControl::UpdateControlState() {
    // A window is made only when it has somewhere to live and the control is visible; otherwise
    // creation waits for HandleNeeded.
    bool parentHasWindow = Parent() ? Parent()->handle_ != nullptr : parent_window_ != nullptr;
    if (parentHasWindow && Visible()) HandleNeeded();
}

// --- children --------------------------------------------------------------

void TWinControl::InsertControl(TControl* control) {
    // parent_ is set and the control is appended before anything else, since the notifications and
    // alignment below need it in place.
    control->parent_ = this;
    controls_.push_back(control);
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        tab_list_.push_back(win);
        // A tab order set while the control had no parent is applied now; it must come after
        // push_back because SetTabOrder looks the control up in the parent's list.
        if (win->pending_tab_order_ >= 0) {
            int32_t order = win->pending_tab_order_;
            win->pending_tab_order_ = -1;
            win->SetTabOrder(order);
        }
    }
    // While the control is being read from a stream, inheriting colour, font and hint from the
    // parent is skipped.
    if (!control->ComponentState().Contains(csReading)) {
        control->Perform(CM_PARENTCOLORCHANGED);
        control->Perform(CM_PARENTFONTCHANGED);
        control->Perform(CM_PARENTSHOWHINTCHANGED);
    }
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        // A child that follows its parent's Ctl3D takes the value before its window is made, so it
        // needs no recreation.
        if (win->parent_ctl3d_) win->ctl3d_ = ctl3d_;
        win->UpdateControlState();
    } else {
        control->Invalidate();
    }
    AlignControl(control);
}

void TWinControl::RemoveControl(TControl* control) {
    // The capture record is cleared first, so it never names a control that has left its parent.
    if (control == g_capture_control) g_capture_control = nullptr;
    if (auto* win = dynamic_cast<TWinControl*>(control)) {
        // The form is told before the child's window goes, while the child still has its place.
        if (TCustomForm* form = ParentForm()) form->ControlRemoving(win);
        win->DestroyHandle();
        tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), win), tab_list_.end());
    } else {
        // The area a windowless child covered is repainted, if it was visible.
        control->InvalidateControl(control->Visible(), false);
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    Realign();
}

bool TWinControl::ContainsControl(const TControl* control) const {
    // The walk starts at the control itself, so a control contains itself, and it ends at a
    // control with no parent.
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) {
    // Children are tried from the back of controls_, so the topmost match wins.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (!allowWinControls && dynamic_cast<TWinControl*>(c)) continue;
        if (!c->Visible() || (!allowDisabled && !c->Enabled())) continue;
        if (!PtInRect(c->BoundsRect(), pos)) continue;
        TPoint local = Point(pos.x - c->Left(), pos.y - c->Top());
        // The child gets the point in its own coordinates; a child at (10, 20) asked about (15,
        // 25) gets (5, 5), and a zero reply passes on to the children below.
        if (c->Perform(CM_HITTEST, 0, MAKELPARAM(local.x, local.y)) != 0) return c;
    }
    return nullptr;
}

void TWinControl::Broadcast(TMessage& message) {
    // The size is read on each pass, and the walk stops at the first child that sets a non-zero
    // Result.
    for (size_t i = 0; i < controls_.size(); ++i) {
        controls_[i]->WindowProc(message);
        if (message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT msg) {
    // The copy keeps the walk valid when a child adds or removes siblings while handling the
    // message.
    std::vector<TControl*> copy = controls_;
    for (TControl* c : copy) c->Perform(msg);
}

void TWinControl::SetChildZOrder(TControl* child, bool topmost) {
    auto it = std::find(controls_.begin(), controls_.end(), child);
    if (it == controls_.end()) return;
    controls_.erase(it);
    // The back of controls_ is the top of the order, as ControlAtPos and PaintControls use it.
    if (topmost) controls_.push_back(child);
    else controls_.insert(controls_.begin(), child);
    if (auto* win = dynamic_cast<TWinControl*>(child); win && win->handle_)
        SetWindowPos(win->handle_, topmost ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    else child->Invalidate();
}

void TWinControl::ScrollBy(int dx, int dy) {
    {
        DisableAlign();
        // Alignment is turned back on when this block ends, also when a child's SetBounds throws,
        // and the Realign below runs after it.
        TScopeExit enable([this] { --align_level_; });
        for (TControl* c : controls_) c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
    Realign();
    Invalidate();
}

void TWinControl::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    // Only children owned by root are passed; others stay out of the listing.
    for (TControl* c : controls_)
        if (c->Owner() == root) proc(c);
}

void TWinControl::SetChildOrder(TComponent* child, int order) {
    auto* c = dynamic_cast<TControl*>(child);
    auto it = std::find(controls_.begin(), controls_.end(), c);
    if (it == controls_.end()) return;
    controls_.erase(it);
    // The index is clamped after removal: with three children, moving one to 5 leaves two, so it
    // goes to index 2, the end.
    order = std::clamp(order, 0, static_cast<int>(controls_.size()));
    controls_.insert(controls_.begin() + order, c);
}

// --- tab order and focus --------------------------------------------------------

int32_t TWinControl::TabOrder() const {
    // Without a parent the tab order waiting for InsertControl is reported; a control missing from
    // its parent's list gives -1.
    if (!Parent()) return pending_tab_order_;
    auto& list = Parent()->tab_list_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void TWinControl::SetTabOrder(int32_t order) {
    if (!Parent()) {
        pending_tab_order_ = order;
        return;
    }
    auto& list = Parent()->tab_list_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped like SetChildOrder: a negative order puts the control first, one past the end puts
    // it last.
    order = std::clamp(order, 0, static_cast<int32_t>(list.size()));
    list.insert(list.begin() + order, this);
}

void TWinControl::SetTabStop(bool value) {
    if (tab_stop_ == value) return;
    tab_stop_ = value;
    if (handle_) {
        // A live window has its style changed in place, so no recreation is needed.
        LONG style = GetWindowLongA(handle_, GWL_STYLE);
        SetWindowLongA(handle_, GWL_STYLE, value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
}

void TWinControl::SetCtl3D(bool value) {
    if (ctl3d_ == value) return;
    ctl3d_ = value;
    // Setting Ctl3D directly stops following the parent, and the window is rebuilt so the new
    // style takes effect.
    parent_ctl3d_ = false;
    RecreateWnd();
}

void TWinControl::SetParentCtl3D(bool value) {
    if (parent_ctl3d_ == value) return;
    parent_ctl3d_ = value;
    // Turning ParentCtl3D on copies the parent's value and rebuilds only when that value differs.
    if (value && Parent() && ctl3d_ != Parent()->ctl3d_) {
        ctl3d_ = Parent()->ctl3d_;
        RecreateWnd();
    }
}

bool TWinControl::Focused() const {
    return handle_ && GetFocus() == handle_;
}

bool TWinControl::CanFocus() const {
    const TControl* c = this;
    // Every control up to the top must be visible and enabled; then the control needs a form above
    // it or must be a top control itself.
    for (; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return ParentForm() != nullptr || !Parent();
}

void TWinControl::SetFocus() {
    // Inside a form other than itself, focus goes through the form so it can track the active
    // control; otherwise focus is set directly, creating the window if needed.
    if (TCustomForm* form = ParentForm(); form && form != this) form->FocusControl(this);
    else if (HandleAllocated() || Visible()) ::SetFocus(Handle());
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
    // Preorder: each child comes right before its own descendants, so nested controls take their
    // turn after their container.
    for (TWinControl* c : tab_list_) {
        list.push_back(c);
        c->GetTabOrderList(list);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool goForward, bool checkTabStop,
                                          bool checkParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    int count = static_cast<int>(list.size());
    int start = -1;
    // The last place where current appears is used; when it is absent, the start is set so the
    // first step lands on the first item going forward or the last going back.
    for (int i = 0; i < count; ++i)
        if (list[static_cast<size_t>(i)] == current) start = i;
    if (start < 0) start = goForward ? count - 1 : 0;
    int i = start;
    for (int step = 0; step < count; ++step) {
        // Wraps around: with four entries and current at 1 going forward, it tries 2, 3, 0, then
        // stops on reaching 1 again.
        i = goForward ? (i + 1) % count : (i - 1 + count) % count;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c == current) break;
        if ((!checkTabStop || c->TabStop()) && (!checkParent || c->Parent() == this) && c->CanFocus()) return c;
    }
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
    // Without tab-stop checking, only direct children are taken.
    if (TWinControl* next = FindNextControl(current, goForward, checkTabStop, !checkTabStop)) next->SetFocus();
}

// --- geometry and painting --------------------------------------------------------

bool TWinControl::Showing() const {
    if (!Visible()) return false;
    if (Parent()) return Parent()->Showing();
    // A top control is showing only when its own window exists and the system reports it visible.
    return handle_ && IsWindowVisible(handle_);
}

void TWinControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    // When the size may not change, the new position is still applied with the old size.
    if (!CanResize(width, height)) {
        width = Width();
        height = Height();
    }
    if (left == Left() && top == Top() && width == Width() && height == Height()) return;
    // A live window that is not minimized is moved through the system, and WMWindowPosChanged
    // records the result; otherwise the bounds are stored here.
    if (handle_ && !IsIconic(handle_)) {
        SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        return;  // WM_WINDOWPOSCHANGED takes the new bounds
    }
    bool sized = width != Width() || height != Height();
    UpdateBoundsRect(Bounds(left, top, width, height));
    RequestAlign();
    if (sized) {
        Realign();
        if (!ComponentState().Contains(csLoading)) Resize();
    }
}

void TWinControl::UpdateBounds() {
    RECT r;
    GetWindowRect(handle_, &r);
    HWND parentWindow = GetParent(handle_);
    if ((GetWindowLongA(handle_, GWL_STYLE) & WS_CHILD) && parentWindow) {
        // The window rect is in screen coordinates; a child window's two corners are mapped into
        // its parent's client area.
        MapWindowPoints(HWND_DESKTOP, parentWindow, reinterpret_cast<POINT*>(&r), 2);
    }
    UpdateBoundsRect(r);
}

TRect TWinControl::ClientRect() {
    RECT r;
    GetClientRect(Handle(), &r);
    return r;
}

TPoint TWinControl::ClientOrigin() {
    POINT p{0, 0};
    ::ClientToScreen(Handle(), &p);
    return p;
}

void TWinControl::Invalidate() {
    // The background is erased unless the control paints all of it itself.
    if (handle_) InvalidateRect(handle_, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Update() {
    if (handle_) UpdateWindow(handle_);
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::PaintWindow(HDC dc) {
    TMessage m{WM_PAINT, reinterpret_cast<WPARAM>(dc), 0, 0};
    DefaultHandler(m);
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
    auto it = controls_.begin();
    // When first is not among the children, the iterator is at the end and nothing is painted.
    if (first) it = std::find(controls_.begin(), controls_.end(), first);
    for (; it != controls_.end(); ++it) {
        TControl* c = *it;
        // Windowed children paint themselves; only visible windowless ones are drawn here, from
        // bottom to top.
        if (dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
        TRect r = c->BoundsRect();
        if (!RectVisible(dc, &r)) continue;
        // The origin and clip go back also when the control's painting throws.
        TSavedDC saved(dc);
        POINT origin;
        GetWindowOrgEx(dc, &origin);
        // The origin is shifted so the child draws at its own (0, 0), and the clip keeps it inside
        // its width and height.
        SetWindowOrgEx(dc, origin.x - c->Left(), origin.y - c->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}

void TWinControl::PaintHandler(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    std::optional<TPaintDC> painting;
    // A DC passed in WParam is used as given; otherwise a paint DC is opened for this window and
    // closed when painting ends.
    if (!dc) dc = painting.emplace(handle_).Get();
    {
        TSavedDC saved(dc);
        // Windowless children are drawn after the window, clipped out of it.
        for (TControl* c : controls_) {
            // Only opaque windowless children are cut out of the clip, since transparent ones need
            // the window's painting beneath them.
            if (dynamic_cast<TWinControl*>(c) || !c->Visible() || !c->ControlStyle().Contains(csOpaque)) continue;
            TRect r = c->BoundsRect();
            ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
        }
        PaintWindow(dc);
    }
    // Children are drawn after the saved DC is restored, so the excluded areas are open again.
    PaintControls(dc, nullptr);
}

std::string TWinControl::GetText() const {
    if (!handle_) return StoredText();
    int n = GetWindowTextLengthA(handle_);
    // One extra byte leaves room for the terminating null; the string is then cut to the count the
    // call returned, or to zero when it returns a negative value.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowTextA(handle_, s.data(), n + 1);
    s.resize(static_cast<size_t>(std::max(n, 0)));
    return s;
}

void TWinControl::SetTextValue(const std::string& value) {
    // Setting the same text again changes nothing and sends no CM_TEXTCHANGED.
    if (GetText() == value) return;
    SetStoredText(value);
    if (handle_) SetWindowTextA(handle_, value.c_str());
    Perform(CM_TEXTCHANGED);
}

// --- messages ---------------------------------------------------------------------

void TWinControl::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_SETFOCUS: {
        TCustomForm* form = ParentForm();
        // When the form refuses this control as its focused control, the message stops here.
        if (form && form != this && !form->SetFocusedControl(this)) return;
        break;
    }
    case WM_KILLFOCUS:
        // Losing focus while csFocusing is set is not handled.
        if (ControlState().Contains(csFocusing)) return;
        break;
    case WM_NCHITTEST:
        DefaultHandler(m);
        return;
    default:
        if (m.Msg >= WM_MOUSEFIRST && m.Msg <= WM_MOUSELAST && m.Msg != WM_MOUSEWHEEL) {
            // Mouse messages for windowless children go to them.
            TControl* target = nullptr;
            TControl* capture = GetCaptureControl();
            // A capture control that is a child of this window gets every mouse message; one
            // elsewhere means no child here gets it, and it falls through to TControl::WndProc.
            if (capture && capture->Parent() == this) target = capture;
            else if (!capture) target = ControlAtPos(Point(m.XPos(), m.YPos()), false);
            if (target) {
                TMessage child = m;
                // The point is moved into the child's coordinates: a click at (50, 40) over a
                // child at (30, 30) reaches it as (20, 10).
                child.LParam = MAKELPARAM(m.XPos() - target->Left(), m.YPos() - target->Top());
                target->WindowProc(child);
                m.Result = child.Result;
                // The window's own handling of a right release asks for the
                // context menu (WM_CONTEXTMENU), which finds the child again.
                if (m.Msg == WM_RBUTTONUP && !m.Result && HandleAllocated()) DefaultHandler(m);
                return;
            }
        }
    }
    TControl::WndProc(m);
}

void TWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_PAINT: WMPaint(m); return;
    case WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case WM_SIZE: WMSize(m); return;
    case WM_SETFOCUS: WMSetFocus(m); return;
    case WM_KILLFOCUS: WMKillFocus(m); return;
    case WM_SETCURSOR: WMSetCursor(m); return;
    case WM_MOUSEWHEEL: WMMouseWheel(m); return;
    case WM_NCDESTROY: WMNCDestroy(m); return;
    case WM_CONTEXTMENU: {
        // A windowless child under the point gets its menu first.
        TPoint at = Point(m.XPos(), m.YPos());
        // A point of (-1, -1) means the menu was asked for from the keyboard, so no child is
        // looked up.
        if (!(at.x == -1 && at.y == -1)) {
            if (TControl* child = ControlAtPos(ScreenToClient(at), false)) {
                m.Result = child->Perform(WM_CONTEXTMENU, m.WParam, m.LParam);
                if (m.Result) return;
            }
        }
        WMContextMenu(m);
        return;
    }
    case WM_COMMAND:
        // Notifications from a child window go back to that child's control as CN_BASE plus the
        // message; others get default handling.
        if (!DoControlMsg(reinterpret_cast<HWND>(m.LParam), m)) DefaultHandler(m);
        return;
    case WM_NOTIFY:
        if (!DoControlMsg(reinterpret_cast<NMHDR*>(m.LParam)->hwndFrom, m)) DefaultHandler(m);
        return;
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
        // Owner-draw menus have no child window, so they always go to default handling.
        if (dis->CtlType == ODT_MENU || !DoControlMsg(dis->hwndItem, m)) DefaultHandler(m);
        return;
    }
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
        // During CreateWindowEx the child's window is not ours yet: the
        // control being created answers.
        TWinControl* target = nullptr;
        if (mis->CtlType != ODT_MENU) {
            // CtlID becomes a window handle because CreateWnd gives each child window without an
            // ID its own handle as ID.
            target = FindControl(reinterpret_cast<HWND>(static_cast<intptr_t>(mis->CtlID)));
            if (!target && g_creating && g_creating->Parent() == this) target = g_creating;
        }
        // The parent never answers its own CN_MEASUREITEM; with no child found it falls to default
        // handling.
        if (target && target != this) m.Result = target->Perform(CN_MEASUREITEM, m.WParam, m.LParam);
        else DefaultHandler(m);
        return;
    }
    case WM_DELETEITEM:
        if (!DoControlMsg(reinterpret_cast<DELETEITEMSTRUCT*>(m.LParam)->hwndItem, m)) DefaultHandler(m);
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // A zero LParam means no child window sent the message, so it goes to default handling.
        if (!m.LParam || !DoControlMsg(reinterpret_cast<HWND>(m.LParam), m)) DefaultHandler(m);
        return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN: CNKeyDown(m); return;
    case CN_KEYUP: CNKeyUp(m); return;
    case CN_CHAR: CNChar(m); return;
    case CN_SYSCHAR: CNSysChar(m); return;
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: CNCtlColor(m); return;
    case CM_MOUSEWHEEL: CMMouseWheel(m); return;
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_DIALOGCHAR: CMDialogChar(m); return;
    // Buttons inside containers track the focus too (default button).
    case CM_FOCUSCHANGED: Broadcast(m); return;
    case CM_ENTER: CMEnter(m); return;
    case CM_EXIT: CMExit(m); return;
    case CM_COLORCHANGED: CMColorChanged(m); return;
    case CM_FONTCHANGED: CMFontChanged(m); return;
    case CM_ENABLEDCHANGED: CMEnabledChanged(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_SHOWHINTCHANGED: CMShowHintChanged(m); return;
    case CM_CURSORCHANGED: CMCursorChanged(m); return;
    default: TControl::Dispatch(m);
    }
}

void TWinControl::DefaultHandler(TMessage& m) {
    if (handle_) {
        // Without a saved procedure the system default is used.
        m.Result = CallWindowProcA(def_wnd_proc_ ? def_wnd_proc_ : DefWindowProcA, handle_, m.Msg, m.WParam, m.LParam);
        return;
    }
    TControl::DefaultHandler(m);
}

bool TWinControl::DoControlMsg(HWND child, TMessage& m) {
    TWinControl* control = FindControl(child);
    // A window that is not ours, or this control's own window, is not reflected, so the caller
    // falls back to default handling.
    if (!control || control == this) return false;
    m.Result = control->Perform(CN_BASE + m.Msg, m.WParam, m.LParam);
    return true;
}

void TWinControl::WMPaint(TMessage& m) {
    // A plain window with no children and no custom painting is left to the class's own painting.
    bool ownPainting = ControlState().Contains(csCustomPaint) || !controls_.empty();
    if (!ownPainting) {
        DefaultHandler(m);
        return;
    }
    PaintHandler(m);
}

void TWinControl::WMEraseBkgnd(TMessage& m) {
    RECT r;
    GetClientRect(handle_, &r);
    // The colour is set again before filling, in case it changed since the brush was last used.
    brush_->SetColor(Color());
    ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, brush_->Handle());
    // A result of 1 tells the system the background is erased.
    m.Result = 1;
}

void TWinControl::WMWindowPosChanged(TMessage& m) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(m.LParam);
    bool sized = !(pos->flags & SWP_NOSIZE);
    bool moved = !(pos->flags & SWP_NOMOVE);
    // The default handler runs first, so the window is already in place when UpdateBounds reads
    // it.
    DefaultHandler(m);
    if (sized || moved) {
        int oldW = Width(), oldH = Height();
        UpdateBounds();
        // Realign and Resize run only when the size changed, so a move alone just asks for
        // alignment.
        if (oldW != Width() || oldH != Height()) {
            Realign();
            if (!ComponentState().Contains(csLoading)) Resize();
        }
        RequestAlign();
    }
}

void TWinControl::WMSize(TMessage& m) {
    DefaultHandler(m);
}

void TWinControl::WMSetFocus(TMessage& m) {
    DefaultHandler(m);
}

void TWinControl::WMKillFocus(TMessage& m) {
    DefaultHandler(m);
}

void TWinControl::WMSetCursor(TMessage& m) {
    // Only the client area of this window is handled; borders and child windows keep their default
    // cursors.
    if (reinterpret_cast<HWND>(m.WParam) == handle_ && LOWORD(m.LParam) == HTCLIENT) {
        TCursor cursor = Screen->Cursor();
        // A screen cursor of zero leaves the choice to the control: the child under the pointer,
        // if it has a non-zero cursor, or else this control's own.
        if (cursor == 0) {
            POINT p;
            GetCursorPos(&p);
            ::ScreenToClient(handle_, &p);
            TControl* c = ControlAtPos(p, false);
            cursor = c && c->Cursor() != 0 ? c->Cursor() : Cursor();
        }
        if (cursor != 0) {
            ::SetCursor(Screen->Cursors(cursor));
            m.Result = 1;
            return;
        }
    }
    DefaultHandler(m);
}

void TWinControl::WMMouseWheel(TMessage& m) {
    // Handlers up to the form see each wheel message once; when nobody
    // handles it the window's default processing goes on (and a parent
    // reached by that forwarding does not run the handlers again).
    if (g_wheel_bubbling) {
        DefaultHandler(m);
        return;
    }
    g_wheel_bubbling = true;
    // The flag is cleared on every path, also when a handler throws, so later wheel messages on
    // this thread are handled again.
    try {
        m.Result = Perform(CM_MOUSEWHEEL, m.WParam, m.LParam);
        if (m.Result == 0) DefaultHandler(m);
    } catch (...) {
        g_wheel_bubbling = false;
        throw;
    }
    g_wheel_bubbling = false;
}

void TWinControl::CMMouseWheel(TMessage& m) {
    TShiftState shift = ShiftStateFromKeys(LOWORD(m.WParam));
    // The high word is read as signed: 65416 becomes -120, a turn toward the user, which takes the
    // OnMouseWheelDown path.
    int delta = static_cast<int16_t>(HIWORD(m.WParam));
    if (DoMouseWheel(shift, delta, Point(m.XPos(), m.YPos()))) {
        m.Result = 1;
        return;
    }
    // Unhandled, the message goes up to the parent control; at the top it returns 0, which lets
    // WMMouseWheel run the default.
    m.Result = Parent() ? Parent()->Perform(CM_MOUSEWHEEL, m.WParam, m.LParam) : 0;
}

bool TWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
    bool handled = false;
    if (OnMouseWheel) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
    if (!handled) {
        // A zero delta calls neither the down nor the up handler.
        if (wheelDelta < 0 && OnMouseWheelDown) OnMouseWheelDown(this, shift, mousePos, handled);
        else if (wheelDelta > 0 && OnMouseWheelUp) OnMouseWheelUp(this, shift, mousePos, handled);
    }
    return handled;
}

void TWinControl::WMNCDestroy(TMessage& m) {
    DefaultHandler(m);
}

bool TWinControl::DoKeyDown(TMessage& m) {
    TShiftState shift = KeyboardShiftState();
    TCustomForm* form = ParentForm();
    WORD key = static_cast<WORD>(m.WParam);
    if (form && form != this && form->KeyPreview() && form->DoKeyDown(m)) return true;
    // Read again because the form's preview handler may have changed m.WParam.
    key = static_cast<WORD>(m.WParam);
    KeyDown(key, shift);
    // The key, possibly changed by the handler, is written back; a handler that sets it to 0 marks
    // it as handled.
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& m) {
    TShiftState shift = KeyboardShiftState();
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview() && form->DoKeyUp(m)) return true;
    WORD key = static_cast<WORD>(m.WParam);
    KeyUp(key, shift);
    m.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& m) {
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview() && form->DoKeyPress(m)) return true;
    char ch = static_cast<char>(m.WParam);
    KeyPress(ch);
    // Going through unsigned char keeps characters above 127 positive: a char of -23 goes back as
    // 233.
    m.WParam = static_cast<unsigned char>(ch);
    return ch == 0;
}

void TWinControl::KeyDown(WORD& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(WORD& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::CNKeyDown(TMessage& m) {
    // The key counts as handled unless it reaches the end, where Result is set to 0.
    m.Result = 1;
    if (DoKeyDown(m)) return;
    if (IsMenuShortCutKey(this, static_cast<WORD>(m.WParam), KeyboardShiftState())) return;
    UINT mask = 0;
    switch (m.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: mask = DLGC_WANTARROWS; break;
    case VK_RETURN:
    case VK_EXECUTE:
    case VK_ESCAPE:
    case VK_CANCEL: mask = DLGC_WANTALLKEYS; break;
    }
    // Tab, arrows, Enter and Escape go to the form as dialog keys only when the control asks for
    // them neither through CM_WANTSPECIALKEY nor through its dialog code.
    if (mask && Perform(CM_WANTSPECIALKEY, m.WParam) == 0 && (Perform(WM_GETDLGCODE) & mask) == 0) {
        TCustomForm* form = ParentForm();
        if (form && form->Perform(CM_DIALOGKEY, m.WParam, m.LParam) != 0) return;
    }
    m.Result = 0;
}

void TWinControl::CNKeyUp(TMessage& m) {
    m.Result = DoKeyUp(m) ? 1 : 0;
}

void TWinControl::CNChar(TMessage& m) {
    m.Result = DoKeyPress(m) ? 1 : 0;
}

void TWinControl::CNSysChar(TMessage& m) {
    // Alt + letter: the form looks for the control with that accelerator.
    TCustomForm* form = ParentForm();
    if (form && form->Perform(CM_DIALOGCHAR, m.WParam, m.LParam) != 0) {
        m.Result = 1;
        return;
    }
    m.Result = 0;
}

void TWinControl::CNCtlColor(TMessage& m) {
    HDC dc = reinterpret_cast<HDC>(m.WParam);
    SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
    SetBkColor(dc, static_cast<COLORREF>(ColorToRGB(Color())));
    brush_->SetColor(Color());
    // The brush handle returned is what the child window fills its background with; the text and
    // background colours are set on the DC above.
    m.Result = reinterpret_cast<LRESULT>(brush_->Handle());
}

void TWinControl::CMDialogKey(TMessage& m) {
    // The first child that sets a non-zero Result ends the broadcast.
    Broadcast(m);
}

void TWinControl::CMDialogChar(TMessage& m) {
    Broadcast(m);
}

void TWinControl::CMEnter(TMessage&) {
    DoEnter();
}

void TWinControl::CMExit(TMessage&) {
    DoExit();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::CMColorChanged(TMessage&) {
    brush_->SetColor(Color());
    // Children are told after the brush changes, so those that follow the parent colour can read
    // the new value.
    NotifyControls(CM_PARENTCOLORCHANGED);
    Invalidate();
}

void TWinControl::CMFontChanged(TMessage&) {
    // Unlike the creation path, the redraw flag is on, so the window shows the new font at once.
    if (handle_) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(FontHandle(*Font())), 1);
    NotifyControls(CM_PARENTFONTCHANGED);
    Invalidate();
}

void TWinControl::CMEnabledChanged(TMessage&) {
    if (!Enabled() && Parent()) {
        // When this control is disabled and the form's active control lies inside it, that control
        // is passed to the form's ControlRemoving before the window is disabled.
        if (TCustomForm* form = ParentForm(); form && form->ActiveControl() && ContainsControl(form->ActiveControl()))
            form->ControlRemoving(form->ActiveControl());
    }
    if (handle_) EnableWindow(handle_, Enabled());
}

void TWinControl::CMVisibleChanged(TMessage&) {
    if (Visible()) {
        // Showing may make the window first; SW_SHOWNA shows it without activating it.
        UpdateControlState();
        if (handle_) ShowWindow(handle_, SW_SHOWNA);
    } else if (handle_) {
        // Before hiding, an active control inside this one is passed to the form's
        // ControlRemoving, as when disabling.
        if (TCustomForm* form = ParentForm(); form && form != this && form->ActiveControl() &&
                                              ContainsControl(form->ActiveControl()))
            form->ControlRemoving(form->ActiveControl());
        ShowWindow(handle_, SW_HIDE);
    }
}

void TWinControl::CMShowHintChanged(TMessage&) {
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

void TWinControl::CMCursorChanged(TMessage&) {
    if (handle_) {
        POINT p;
        GetCursorPos(&p);
        // Only when the pointer is over this window is WM_SETCURSOR sent, so the new cursor shows
        // without waiting for the mouse to move.
        if (WindowFromPoint(p) == handle_) SendMessageA(handle_, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle_), HTCLIENT);
    }
}

const TClassInfo& TWinControl::GetActionLinkClass() const {
    return TWinControlActionLink::StaticClass();
}
