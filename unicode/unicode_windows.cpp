/*
 * Gives class-library controls Unicode windows and keeps the class library, which works in ANSI,
 * in step with them. CreateUnicodeWindowHandle registers a copy of the control's window class
 * under a wide name and makes the window while g_creating names the control.
 * SubClassUnicodeControl then puts a TWinControlTrap in front of the window: WindowProcedure is
 * its window procedure, WindowMethod sits in the control's WindowProc chain, and DefaultProcedure
 * takes the place of the control's default procedure. Between them, wide characters cross the
 * class library in transport form, ANSI text messages sent with Perform are resent as ANSI so the
 * system converts them, and WM_DESTROY undoes the subclassing. g_traps maps each subclassed window
 * to its trap. StartUnicodeWindows must run before windows are made; after StopUnicodeWindows,
 * trapped windows answer every message with 0.
 */
#include "unicode/unicode_windows.h"

#include <unordered_map>

#include "classlib/core/class_builder.h"
#include "classlib/core/component_list.h"
#include "classlib/core/scope_exit.h"
#include "classlib/gui/callback_barrier.h"
#include "classlib/gui/scoped_win32.h"
#include "unicode/api_wrappers.h"
#include "unicode/code_pages.h"
#include "unicode/text/platform_flags.h"
#include "unicode/text/uc_errors.h"
#include "unicode/wide_captions.h"
#include "unicode/wide_hints.h"
#include "unicode/wide_sysutils.h"

namespace {

// Traps waiting for FindOrCreateTrap: one made while UnicodeInitWindowProc attaches a window, or
// one Unsubclass kept for the control's next window. The list does not own them; a trap is freed
// through its control's free notification.
TComponentList* g_pending_traps = nullptr;  // not owning
// Made by StartUnicodeWindows. UnicodeInitWindowProc sets a property under each atom on the
// window, pointing at its control.
TGlobalAtom g_control_atom;
TGlobalAtom g_window_atom;
// The control whose window CreateUnicodeWindowHandle is making.
TWinControl* g_creating = nullptr;
// Set by StopUnicodeWindows. From then on WindowProcedure passes nothing on, and Unsubclass keeps
// no trap for later.
bool g_finalised = false;
// The trap of each subclassed window (user-interface thread only).
std::unordered_map<HWND, TWinControlTrap*> g_traps;

TWinControlTrap* TrapOf(HWND window) {
    auto it = g_traps.find(window);
    return it == g_traps.end() ? nullptr : it->second;
}

HINSTANCE ModuleInstance() {
    return GetModuleHandleW(nullptr);
}

// The search runs from the newest trap back, so the latest one kept for this control wins. A trap
// found is taken out of the list. Otherwise a new trap is made, and its constructor registers for
// the control's free notification.
TWinControlTrap* FindOrCreateTrap(TWinControl* control) {
    if (g_pending_traps) {
        for (int i = g_pending_traps->Count() - 1; i >= 0; --i) {
            auto* trap = static_cast<TWinControlTrap*>(g_pending_traps->Items(i));
            if (trap->Control() == control) {
                g_pending_traps->Extract(trap);
                return trap;
            }
        }
    }
    return New<TWinControlTrap>(control);
}

// The layer's first window procedure: attaches the window to the control
// being created before the class library sees any message of it.
LRESULT CALLBACK UnicodeInitWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControl* control = CreationControl();
    if (!control) return DefWindowProcW(window, msg, wParam, lParam);
    // The attaching runs inside CallbackBarrier. A false result sends this message to
    // DefWindowProcW and leaves this procedure in place, so a later message tries again. The trap
    // goes back on the pending list, so SubClassUnicodeControl finds this same one.
    bool attached = CallbackBarrier(control, false, [&] {
        control->AttachCreatedWindow(window);
        TWinControlTrap* trap = FindOrCreateTrap(control);
        if (g_pending_traps) g_pending_traps->Add(trap);
        return true;
    });
    if (!attached) return DefWindowProcW(window, msg, wParam, lParam);
    // From here on the window goes straight to ControlWindowProc, so this procedure runs only
    // until one attach succeeds.
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlWindowProc));
    // A child window with no ID gets its own handle as its ID.
    if ((GetWindowLongW(window, GWL_STYLE) & WS_CHILD) && GetWindowLongPtrW(window, GWLP_ID) == 0)
        SetWindowLongPtrW(window, GWLP_ID, reinterpret_cast<LONG_PTR>(window));
    if (g_window_atom) SetPropA(window, MAKEINTATOM(g_window_atom.Get()), control);
    if (g_control_atom) SetPropA(window, MAKEINTATOM(g_control_atom.Get()), control);
    // Cleared so that no later window attaches to this control. The first message is then handled
    // like any other.
    SetCreationControl(nullptr);
    return CallWindowProcW(&ControlWindowProc, window, msg, wParam, lParam);
}

}  // namespace

// A code unit above 255 travels with 255 in the low word and the unit in the high word. For
// example, 0x4E2D becomes 0x4E2D00FF, while 0xE9 stays 0xE9. Bits already in the high word are
// first folded into the low word's upper byte: 0x00410041 gives a low word of 0x4141, which then
// moves up, giving 0x414100FF.
WPARAM CharToTransportForm(WPARAM wParam) {
    auto value = static_cast<uint32_t>(wParam);
    uint32_t high = value >> 16, low = value & 0xFFFF;
    if (high != 0) low |= (high & 0xFF) << 8;
    if (low > 255) {
        high = low;
        low = 255;
    }
    return (static_cast<WPARAM>(high) << 16) | low;
}

// Only the mark 255 in the low word brings the high word back: 0x4E2D00FF gives 0x4E2D. Without
// the mark the high word is dropped, so 0x00410041 gives 0x41.
WPARAM CharFromTransportForm(WPARAM wParam) {
    auto value = static_cast<uint32_t>(wParam);
    uint32_t high = value >> 16, low = value & 0xFFFF;
    if (high != 0 && low == 255) low = high;
    return low;
}

// Clears g_finalised, so after a restart following StopUnicodeWindows, messages are passed on
// again.
void StartUnicodeWindows(const std::string& controlAtomName, const std::string& windowAtomName) {
    g_finalised = false;
    g_pending_traps = New<TComponentList>(false);
    g_control_atom = TGlobalAtom(static_cast<ATOM>(CheckWin32Result(GlobalAddAtomA(controlAtomName.c_str()))));
    g_window_atom = TGlobalAtom(static_cast<ATOM>(CheckWin32Result(GlobalAddAtomA(windowAtomName.c_str()))));
}

// g_finalised is set last. Windows still trapped after that stop passing messages on (see
// WindowProcedure).
void StopUnicodeWindows() {
    g_window_atom.Reset();
    g_control_atom.Reset();
    FreeAndNil(g_pending_traps);
    g_finalised = true;
}

ATOM UcControlAtom() {
    return g_control_atom.Get();
}

ATOM UcWindowAtom() {
    return g_window_atom.Get();
}

// --- window classes and windows ------------------------------------------------------------

void RegisterUnicodeWindowClass(const TCreateParams& params, std::wstring& wideClassName, bool libraryFirstProc) {
    // The wide name is the class name cut to 64 characters, with ".UnicodeClass" added.
    wideClassName = WideFromSystemAnsi(params.WinClassName.substr(0, 64)) + L".UnicodeClass";
    WNDPROC first = libraryFirstProc ? &ControlWindowProc : &UnicodeInitWindowProc;
    HINSTANCE instance = ModuleInstance();
    WNDCLASSW existing{};
    // A class of that name that is already registered is reused when its first procedure is the
    // one wanted. One with the other procedure is unregistered first, and a failure there raises
    // the system error.
    if (GetClassInfoW(instance, wideClassName.c_str(), &existing)) {
        if (existing.lpfnWndProc == first) return;
        if (!TWindowClass<wchar_t>(wideClassName.c_str(), instance).GiveBack()) RaiseLastSystemError();
    }
    const WNDCLASSA& given = params.WindowClass;
    WNDCLASSW wc{};
    wc.style = given.style;
    wc.cbClsExtra = given.cbClsExtra;
    wc.cbWndExtra = given.cbWndExtra;
    wc.hIcon = given.hIcon;
    wc.hCursor = given.hCursor;
    wc.hbrBackground = given.hbrBackground;
    wc.hInstance = instance;
    wc.lpfnWndProc = first;
    std::wstring menuName;
    // A menu given by resource number is passed on as it is; only a named menu is converted.
    // menuName must stay alive until RegisterClassW has read it.
    if (given.lpszMenuName && !IsResourceOrdinal(reinterpret_cast<uintptr_t>(given.lpszMenuName))) {
        menuName = WideFromSystemAnsi(given.lpszMenuName);
        wc.lpszMenuName = menuName.c_str();
    } else {
        wc.lpszMenuName = reinterpret_cast<LPCWSTR>(given.lpszMenuName);
    }
    wc.lpszClassName = wideClassName.c_str();
    if (!RegisterClassW(&wc)) RaiseLastSystemError();
}

void CreateUnicodeWindowHandle(TWinControl* control, const TCreateParams& params, const std::wstring& baseClassName,
                               bool libraryFirstProc) {
    // Off the Unicode platform, the window is made from params as they stand, and none of the
    // layer's procedures is installed.
    if (!UnicodePlatform) {
        HWND window = CreateWindowFromParams(params, params.WindowClass.hInstance);
        if (window) control->AttachCreatedWindow(window);
        return;
    }
    // Messages the control leaves go to the base class's own procedure, for example EDIT's for
    // TUcEdit. They go to DefWindowProcW when no base class is named or none is found.
    WNDPROC defaultProc = &DefWindowProcW;
    WNDCLASSW base{};
    if (!baseClassName.empty() && GetClassInfoW(params.WindowClass.hInstance, baseClassName.c_str(), &base))
        defaultProc = base.lpfnWndProc;
    control->SetDefWndProc(defaultProc);
    std::wstring wideClassName;
    RegisterUnicodeWindowClass(params, wideClassName, libraryFirstProc);
    HWND window;
    {
        // g_creating names the control only while CreateWindowExW runs. TRestore gives back the
        // earlier value even when creation raises, so a creation nested inside this one sees its
        // own control.
        TRestore<TWinControl*> restore(g_creating);
        g_creating = control;
        // The window gets no name here. Its caption is set later by SubClassUnicodeControl, so
        // long texts arrive whole.
        window = CreateWindowExW(params.ExStyle, wideClassName.c_str(), nullptr, params.Style, params.X, params.Y,
                                 params.Width, params.Height, params.WndParent, nullptr, ModuleInstance(),
                                 params.Param);
    }
    if (!window) RaiseLastSystemError();
    control->AttachCreatedWindow(window);
    // The class library's own first procedure leaves the window as it is;
    // should anything have made it ANSI, it becomes Unicode again.
    if (libraryFirstProc && !IsWindowUnicode(window))
        SetWindowLongPtrW(window, GWLP_WNDPROC, GetWindowLongPtrA(window, GWLP_WNDPROC));
    SubClassUnicodeControl(control, params.Caption, libraryFirstProc);
}

// Only a control whose window is already Unicode may be subclassed. ansiCaption becomes its text
// unless a wide caption was kept for it.
void SubClassUnicodeControl(TWinControl* control, const std::string& ansiCaption, bool libraryFirstProc) {
    if (!control->HandleAllocated() || !IsWindowUnicode(control->Handle()))
        throw EUcInternalError("Internal Error: SubClassUnicodeControl.Control is not Unicode.");
    TWinControlTrap* trap = FindOrCreateTrap(control);
    trap->Subclass(ansiCaption);
    // Set after Subclass. Unsubclass reads it to choose between freeing the trap and keeping it
    // for the control's next window.
    trap->library_first_proc_ = libraryFirstProc;
}

// --- the trap ---------------------------------------------------------------------------------

const TClassInfo& TWinControlTrap::StaticClass() {
    static const TClassInfo info =
        DefineClass<TWinControlTrap>("TWinControlTrap", &TComponent::StaticClass(), [](auto&) {});
    return info;
}

// FreeNotification makes the control's removal reach Notification, which frees the trap.
TWinControlTrap::TWinControlTrap(TWinControl* control) : TComponent(nullptr), control_(control) {
    FreeNotification(control);
}

TWinControlTrap::~TWinControlTrap() {
    // The map entry is removed only while it still points at this trap, so a newer trap for the
    // same handle is left in place.
    if (handle_ && TrapOf(handle_) == this) g_traps.erase(handle_);
}

void TWinControlTrap::Notification(TComponent* component, TOperation operation) {
    if (operation == opRemove && component == control_) {
        control_ = nullptr;
        // Inside WindowProcedure (depth_ above 0) the trap is still in use on the stack, so
        // freeing waits for the outermost call to return.
        if (depth_ == 0) {
            Free();
            return;
        }
        free_pending_ = true;
        return;
    }
    TComponent::Notification(component, operation);
}

void TWinControlTrap::FreeWhenIdle() {
    if (depth_ == 0) Free();
    else free_pending_ = true;
}

// The map entry is made before the window procedure is replaced, so the first message reaching
// WindowProcedure finds the trap. Both previous procedures are kept: the trap calls them
// meanwhile, and Unsubclass puts them back.
void TWinControlTrap::Subclass(const std::string& ansiCaption) {
    handle_ = control_->Handle();
    previous_window_proc_ = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(handle_, GWLP_WNDPROC));
    previous_default_proc_ = control_->DefWndProc();
    g_traps[handle_] = this;
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProcedure));
    control_->SetDefWndProc(&DefaultProcedure);
    TakeOverWindowProc();
    std::wstring caption = WideFromSystemAnsi(ansiCaption);
    // A wide caption kept from the control's last window wins over the ANSI caption, which may
    // have lost characters in conversion.
    if (TWideCaptionHolder* holder = WideCaptionHolderFor(control_, false)) caption = holder->WideCaption();
    ControlSetWideText(control_, caption);
}

// Tells whether a message sent through the control's WindowProc reaches WindowMethod. If the
// control's own method is in front, the answer is no; if the trap's method is, yes. Anything else
// is tested with message 0, which WindowMethod marks while probe_active_ is set; TScopeExit clears
// the flag even if the chain raises.
bool TWinControlTrap::InWindowProcChain() {
    if (auto* own = control_->WindowProc.target<TControlWndProc>(); own && own->Control == control_) return false;
    if (auto* ours = control_->WindowProc.target<TTrapWindowMethod>(); ours && ours->Trap == this) return true;
    // Someone else is in front: ask the chain whether a message reaches us.
    probe_active_ = true;
    probe_hit_ = false;
    TScopeExit stop([this] { probe_active_ = false; });
    TMessage probe{0, 0, 0, 0};
    control_->WindowProc(probe);
    return probe_hit_;
}

// The trap takes over only when messages do not already reach it, so it never stands in its own
// chain twice.
void TWinControlTrap::TakeOverWindowProc() {
    if (InWindowProcChain()) return;
    saved_window_method_ = control_->WindowProc;
    control_->WindowProc = TTrapWindowMethod{this};
}

// When a window goes away while its control stays, as with RecreateWnd, its text is left in the
// control's holder. Subclass finds it there for the next window.
void TWinControlTrap::Unsubclass() {
    bool destroying = control_->ComponentState().Contains(csDestroying);
    if (!destroying) {
        // Kept for the next window of the control.
        std::wstring text = ControlGetWideText(control_);
        if (TWideCaptionHolder* holder = WideCaptionHolderFor(control_, true)) holder->WideCaption() = text;
    }
    // If something chained itself in front of the trap meanwhile, WindowProc is left as it is.
    if (auto* ours = control_->WindowProc.target<TTrapWindowMethod>(); ours && ours->Trap == this)
        control_->WindowProc = saved_window_method_;
    control_->SetDefWndProc(previous_default_proc_);
    SetWindowLongPtrW(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_window_proc_));
    g_traps.erase(handle_);
    // With the class library's first procedure, the trap is freed once WindowProcedure unwinds.
    // Otherwise, for a control that lives on, it waits on the pending list to be reused.
    if (library_first_proc_) free_pending_ = true;
    else if (!destroying && g_pending_traps && !g_finalised) g_pending_traps->Add(this);
}

LRESULT CALLBACK TWinControlTrap::WindowProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControlTrap* trap = TrapOf(window);
    if (g_finalised) {
        // After the layer's end what stood behind the window may be gone:
        // nothing is passed on, and its end only frees the control of it.
        if (msg == WM_DESTROY && trap && trap->control_) trap->control_->ForgetWindow();
        return 0;
    }
    if (!trap) return DefWindowProcW(window, msg, wParam, lParam);
    // depth_ counts nested calls, so the trap is never freed under a running call.
    // last_window_message_ tells WindowMethod that this message came from the window rather than
    // from Perform.
    ++trap->depth_;
    trap->last_window_message_ = msg;
    LRESULT result = CallWindowProcW(trap->previous_window_proc_, window, msg, wParam, lParam);
    // The outermost return frees the trap if a free was put off meanwhile.
    if (--trap->depth_ == 0 && trap->free_pending_) trap->Free();
    return result;
}

void TWinControlTrap::WindowMethod(TMessage& m) {
    if (probe_active_ && m.Msg == 0) probe_hit_ = true;
    // Without a window the control handles the message itself, with no trap work.
    if (!control_->HandleAllocated()) {
        control_->WndProc(m);
        return;
    }
    // The mark is cleared at once, so a message the class library sends with Perform while
    // handling this one is not taken as coming through the window.
    bool cameThroughWindow = last_window_message_ != 0;
    last_window_message_ = 0;
    if (m.Msg == CM_HINTSHOW && UnicodePlatform) PrepareWideHint(reinterpret_cast<THintInfo*>(m.LParam));
    bool textMessage = m.Msg == WM_SETTEXT || m.Msg == WM_GETTEXT || m.Msg == WM_GETTEXTLENGTH;
    if (cameThroughWindow || !textMessage) {
        // Wide characters reach the class library in transport form; Default turns them back
        // before the system sees them.
        if (m.Msg == WM_CHAR) m.WParam = CharToTransportForm(m.WParam);
        saved_window_method_(m);
        return;
    }
    // Sent to the control by the class library with ANSI text: the system
    // converts on its way to the Unicode window.
    m.Result = SendMessageA(handle_, m.Msg, m.WParam, m.LParam);
}

LRESULT CALLBACK TWinControlTrap::DefaultProcedure(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    TWinControlTrap* trap = TrapOf(window);
    if (!trap) return DefWindowProcW(window, msg, wParam, lParam);
    return trap->Default(msg, wParam, lParam);
}

LRESULT TWinControlTrap::Default(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Copied before the switch. The message still goes to them after WM_DESTROY has run
    // Unsubclass.
    WNDPROC previous = previous_default_proc_;
    HWND window = handle_;
    switch (msg) {
    // wParam is the window asking. The window CreateUnicodeWindowHandle is still making also
    // counts as Unicode. Off the Unicode platform the answer is always ANSI.
    case WM_NOTIFYFORMAT: {
        auto other = reinterpret_cast<HWND>(wParam);
        bool creating = g_creating && g_creating->HandleAllocated() && g_creating->Handle() == other;
        return UnicodePlatform && (IsWindowUnicode(other) || creating) ? NFR_UNICODE : NFR_ANSI;
    }
    case WM_CHAR:
        wParam = CharFromTransportForm(wParam);
        break;
    // An IME character is sent again to the window as WM_CHAR, so it passes through the trap like
    // a typed one.
    case WM_IME_CHAR:
        return SendMessageW(window, WM_CHAR, wParam, lParam);
    // The window is let go under CallbackBarrier, and WM_DESTROY still reaches the previous
    // default procedure afterwards.
    case WM_DESTROY:
        CallbackBarrier(this, [this] { Unsubclass(); });
        break;
    default:
        break;
    }
    return CallWindowProcW(previous, window, msg, wParam, lParam);
}
