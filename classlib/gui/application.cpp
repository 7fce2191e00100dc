/*
 * Runs the GUI message loop around a hidden popup window: the constructor creates that window,
 * takes the title from the executable's name and has a waiting Synchronize post an empty message
 * to it. Run shows the main form and then handles one message or idles until WM_QUIT sets
 * terminated_. Idle tracks the control under the cursor, frees forms queued by ReleaseLater,
 * updates the actions of visible forms and runs synchronized calls. Hints run on two timers of
 * that window, handled in WndProc after the hooks have seen each message; ClassLibStartup and
 * ClassLibShutdown create and free the Screen and Application globals.
 */
#include "classlib/gui/application.h"

#include <algorithm>

#include "classlib/gui/callback_barrier.h"
#include "classlib/core/class_builder.h"
#include "classlib/gui/actions.h"
#include "classlib/core/thread.h"
#include "classlib/gui/forms.h"
#include "classlib/gui/menus.h"
#include "classlib/gui/sys_locale.h"
#include "classlib/platform/interaction.h"
#include "classlib/gui/screen.h"
#include "classlib/gui/scoped_win32.h"

TApplication* Application = nullptr;

namespace {
constexpr UINT_PTR kHintShowTimer = 1;
constexpr UINT_PTR kHintHideTimer = 2;
}  // namespace

// --- application -------------------------------------------------------------------

const TClassInfo& TApplication::StaticClass() {
    static const TClassInfo info = DefineClass<TApplication>("TApplication", &TComponent::StaticClass(), [](auto&) {});
    return info;
}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    // The title is the file name without folder or extension: "dir\Editor.exe" becomes "Editor".
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string name = path;
    size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    title_ = dot == std::string::npos ? name : name.substr(0, dot);

    WNDCLASSA wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.lpszClassName = "TApplication";
    RegisterClassA(&wc);
    // A zero-size popup placed at the centre of the screen.
    window_.Reset(CreateWindowExA(0, "TApplication", title_.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                  GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                  nullptr, wc.hInstance, nullptr));
    // A thread waiting in Synchronize wakes the message loop with an empty
    // message to this window.
    if (window_) SetWakeMainThread([window = window_.Get()] { PostMessageA(window, WM_NULL, 0, 0); });
}

TApplication::~TApplication() = default;

void TApplication::BeforeDestruction() {
    CancelHint();
    Destroying();
    // Forms first (they may still talk to the application window).
    DestroyComponents();
    if (hint_window_) FreeAndNil(hint_window_);
    if (window_) {
        // The wake hook is cleared before the window goes, so no message is posted to a destroyed
        // handle.
        SetWakeMainThread(nullptr);
        window_.Reset();
    }
    TComponent::BeforeDestruction();
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (window_) SetWindowTextA(window_.Get(), title.c_str());
}

bool TApplication::HelpCommand(UINT command, ULONG_PTR data) {
    // Quitting help that was never opened needs no help engine.
    if (command == HELP_QUIT && !help_opened_) return true;
    // From now on HELP_QUIT is passed on to WinHelp as well.
    help_opened_ = true;
    return WinHelpA(window_.Get(), help_file_.c_str(), command, data) != FALSE;
}

void TApplication::FormCreated(TCustomForm* form) {
    // The first form created becomes the main form, and its handle is created at once.
    if (!main_form_) {
        form->HandleNeeded();
        main_form_ = form;
    }
}

void TApplication::Run() {
    if (main_form_) {
        ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
        main_form_->Show();
    }
    do {
        CallbackBarrier(this, [this] { HandleMessage(); });
    } while (!terminated_);
}

void TApplication::Terminate() {
    // Only posts WM_QUIT; the loop ends once ProcessMessage takes it and sets terminated_.
    PostQuitMessage(0);
}

bool TApplication::ProcessMessage(MSG& msg) {
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    bool handled = false;
    // OnMessage can claim a message; key messages are then offered to controls before
    // TranslateMessage.
    if (OnMessage) OnMessage(msg, handled);
    if (!handled && !IsKeyMsg(msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

bool TApplication::IsKeyMsg(MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    // The key goes to the capture window, else to the nearest ancestor of msg.hwnd that is a
    // library control, else to msg.hwnd itself.
    HWND window = GetCapture();
    if (!window) {
        window = msg.hwnd;
        while (window && !FindControl(window)) window = GetParent(window);
        if (!window) window = msg.hwnd;
    }
    if (!FindControl(window)) return false;
    // The key message is sent again as CN_BASE plus its code; a nonzero result means the control
    // used it and it is not dispatched.
    return SendMessageA(window, CN_BASE + msg.message, msg.wParam, msg.lParam) != 0;
}

void TApplication::HandleMessage() {
    MSG msg;
    // Idle runs only when the queue was empty.
    if (!ProcessMessage(msg)) Idle();
}

void TApplication::ProcessMessages() {
    MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::Idle() {
    POINT p;
    GetCursorPos(&p);
    TControl* control = nullptr;
    if (TWinControl* win = FindControl(WindowFromPoint(p))) {
        POINT local = p;
        ScreenToClient(win->Handle(), &local);
        control = win->ControlAtPos(local, false);
        if (!control) control = win;
    }
    UpdateMouseControl(control);
    // The list is emptied before the forms are freed, so forms queued while freeing wait for the
    // next idle.
    for (TCustomForm* form : std::exchange(to_release_, {})) form->Free();
    UpdateFormActions();
    CheckSynchronize();
    bool done = true;
    if (OnIdle) OnIdle(this, done);
    // WaitMessage blocks until a new message arrives, unless OnIdle clears done.
    if (done) WaitMessage();
}

void TApplication::UpdateFormActions() {
    if (!Screen) return;
    // The forms are copied first because UpdateActions may change the screen's list.
    std::vector<TCustomForm*> forms;
    for (int i = 0; i < Screen->FormCount(); ++i) forms.push_back(Screen->Forms(i));
    for (TCustomForm* form : forms)
        if (form->HandleAllocated() && IsWindowVisible(form->Handle()) && IsWindowEnabled(form->Handle()))
            form->UpdateActions();
}

void TApplication::SetHint(const std::string& hint) {
    if (hint_ == hint) return;
    hint_ = hint;
    // An OnHint handler takes the place of the default hint action.
    if (OnHint) {
        OnHint(this);
        return;
    }
    TOwned<THintAction> action(New<THintAction>(this));
    action->SetHint(hint);
    action->Execute();
}

bool TApplication::DispatchAction(TBasicAction* action, bool execute) {
    TCustomForm* active = Screen ? Screen->ActiveForm() : nullptr;
    if (active && active->DispatchAction(action, execute)) return true;
    // The main form is asked only when it is not the active form already tried.
    return main_form_ && main_form_ != active && main_form_->DispatchAction(action, execute);
}

void TApplication::UpdateMouseControl(TControl* control) {
    if (control == mouse_control_) return;
    TControl* old = mouse_control_;
    mouse_control_ = control;
    // The old control gets its leave message before the new one gets enter.
    if (old) old->Perform(CM_MOUSELEAVE);
    if (control) control->Perform(CM_MOUSEENTER);
}

void TApplication::HandleException(TObject* sender) {
    // A window holding the mouse capture is told to cancel its mode before the error is reported.
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    try {
        // Rethrows the exception being handled, so this must be called from inside a catch block;
        // EAbort is swallowed without a message.
        throw;
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (OnException) OnException(sender, e);
        else ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown exception"));
    }
}

void TApplication::ShowException(const std::exception& e) {
    std::string text = e.what();
    // A period is added unless the last character is '.' or below it: "Failed" becomes "Failed.",
    // "Done." and "Done!" stay as they are.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    MessageBox(text, title_, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
    // The main form owns the box once its handle exists; before that the application window does.
    HWND owner = main_form_ && main_form_->HandleAllocated() ? main_form_->Handle() : window_.Get();
    return Interaction().MessageBox(owner, text.c_str(), caption.c_str(), flags);
}

namespace {
struct TaskWindows {
    HWND except;
    std::vector<HWND> disabled;
    std::exception_ptr error;
};
BOOL CALLBACK DisableWindow(HWND window, LPARAM param) {
    auto* tw = reinterpret_cast<TaskWindows*>(param);
    return CallbackBarrier(tw->error, FALSE, [&] {
        // Only visible, enabled windows other than except are disabled and recorded, so
        // EnableTaskWindows turns on only those again.
        if (window != tw->except && IsWindowVisible(window) && IsWindowEnabled(window)) {
            tw->disabled.push_back(window);
            EnableWindow(window, FALSE);
        }
        return TRUE;
    });
}
}  // namespace

std::vector<HWND> TApplication::DisableTaskWindows(HWND except) {
    TaskWindows tw{except, {}, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&tw));
    // A failure caught in the callback re-enables the windows disabled so far and is then
    // rethrown.
    if (tw.error) {
        EnableTaskWindows(tw.disabled);
        std::rethrow_exception(tw.error);
    }
    return std::move(tw.disabled);
}

void TApplication::EnableTaskWindows(const std::vector<HWND>& windows) {
    for (HWND w : windows)
        if (IsWindow(w)) EnableWindow(w, TRUE);
}

void TApplication::SetShowHint(bool value) {
    show_hint_ = value;
    if (!value) CancelHint();
}

void TApplication::HintMouseMessage(TControl* control, TMessage& m) {
    if (m.Msg == WM_MOUSEMOVE) {
        UpdateMouseControl(control);
        // Moving within the same control does not restart the show timer.
        if (control == hint_control_) return;
        CancelHint();
        hint_control_ = control;
        // The show timer starts only when hints are on for the application and the control and the
        // control has hint text.
        if (show_hint_ && control->ShowHint() && !control->Hint().empty() && window_)
            hint_show_timer_.Start(window_.Get(), kHintShowTimer, static_cast<UINT>(hint_pause_));
    } else {
        // Any other mouse message ends the hint and forgets the control.
        CancelHint();
        hint_control_ = nullptr;
    }
}

void TApplication::ShowHintNow() {
    // The show timer fires once: it is stopped before the hint is built.
    hint_show_timer_.Reset();
    TControl* control = hint_control_;
    if (!control || !control->Showing()) return;
    POINT p;
    GetCursorPos(&p);
    TPoint local = control->ScreenToClient(p);
    // No hint when the cursor has left the control's client area since the timer started.
    if (!PtInRect(control->ClientRect(), local)) return;
    THintInfo info;
    info.HintControl = control;
    info.HintWindowClass = hint_window_class_;
    // The hint is placed 20 pixels below the cursor.
    info.HintPos = Point(p.x, p.y + 20);
    info.CursorRect = control->ClientRect();
    info.CursorPos = local;
    info.HintStr = GetShortHint(control->Hint());
    // The control may change info or, by a nonzero result of CM_HINTSHOW, refuse the hint.
    if (control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0) return;
    if (info.HintStr.empty() || !info.HintWindowClass) return;
    // The hint window is made again when the class asked for differs; an instance that is not a
    // THintWindow is freed.
    if (!hint_window_ || &hint_window_->ClassType() != info.HintWindowClass) {
        if (hint_window_) FreeAndNil(hint_window_);
        TObject* created = info.HintWindowClass->CreateInstance(nullptr);
        hint_window_ = dynamic_cast<THintWindow*>(created);
        if (!hint_window_) {
            if (created) created->Free();
            return;
        }
    }
    TRect r = hint_window_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    OffsetRect(&r, info.HintPos.x, info.HintPos.y);
    hint_window_->ActivateHintData(r, info.HintStr, info.HintData);
    // The hide timer ends the hint after hint_hide_pause_ milliseconds.
    hint_hide_timer_.Start(window_.Get(), kHintHideTimer, static_cast<UINT>(hint_hide_pause_));
}

int TApplication::HookMainWindow(TWindowHook hook) {
    // Ids count up from next_hook_ and are not reused, so unhooking one id cannot remove another
    // hook.
    int id = next_hook_++;
    hooks_.emplace_back(id, std::move(hook));
    return id;
}

void TApplication::UnhookMainWindow(int hook) {
    std::erase_if(hooks_, [hook](const auto& entry) { return entry.first == hook; });
}

void TApplication::SetHintWindowClass(const TClassInfo* value) {
    // Null and classes not derived from THintWindow are ignored and keep the old class.
    if (!value || !value->InheritsFrom(THintWindow::StaticClass())) return;
    hint_window_class_ = value;
}

void TApplication::CancelHint() {
    hint_show_timer_.Reset();
    hint_hide_timer_.Reset();
    if (hint_window_) hint_window_->ReleaseHint();
}

void TApplication::ControlDestroying(TControl* control) {
    if (hint_control_ == control) {
        CancelHint();
        hint_control_ = nullptr;
    }
    if (mouse_control_ == control) mouse_control_ = nullptr;
}

void TApplication::ReleaseLater(TCustomForm* form) {
    to_release_.push_back(form);
}

LRESULT CALLBACK TApplication::WndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool handled = CallbackBarrier(Application, false, [&] {
        if (!Application) return false;
        // The window being created is ours too (its handle is not known yet).
        if (window != Application->window_.Get() && Application->window_.Get()) return false;
        TMessage m{msg, wParam, lParam, 0};
        // The hooks are copied because a hook may unhook itself while the list is walked.
        auto hooks = Application->hooks_;  // a hook may unhook itself
        for (const auto& [id, hook] : hooks) {
            // The first hook that returns true ends handling and supplies the result.
            if (hook(m)) {
                result = m.Result;
                return true;
            }
        }
        // Hooks also see messages sent while the window is still being created; built-in handling
        // starts only once its handle is known.
        if (!Application->window_.Get()) return false;
        switch (msg) {
        // The empty message posted by a waiting thread runs the pending synchronized calls.
        case WM_NULL:
            CheckSynchronize();
            return true;
        case WM_TIMER:
            if (wParam == kHintShowTimer) Application->ShowHintNow();
            else if (wParam == kHintHideTimer) Application->CancelHint();
            return true;
        case WM_CLOSE:
            // Closing the application window closes the main form.
            if (Application->main_form_) Application->main_form_->Close();
            return true;
        case WM_ACTIVATEAPP:
            // Deactivating the application hides the hint; break leaves the message to
            // DefWindowProc as well.
            if (!wParam) Application->CancelHint();
            break;
        case CM_ACTIONEXECUTE:
        case CM_ACTIONUPDATE:
            // The result is 1 only when a form dispatched the action.
            if (Application->DispatchAction(reinterpret_cast<TBasicAction*>(lParam), msg == CM_ACTIONEXECUTE))
                result = 1;
            return true;
        }
        return false;
    });
    return handled ? result : DefWindowProcA(window, msg, wParam, lParam);
}

void ClassLibStartup() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                             ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    InstallWin32SysColors();
    InitSysLocale();
    // Each global is created only if it does not exist yet, Screen before Application.
    if (!Screen) Screen = New<TScreen>(nullptr);
    if (!Application) Application = New<TApplication>(nullptr);
    StartMenus();
}

void ClassLibShutdown() {
    // Application is freed first, then menus are stopped and Screen freed, in reverse order of
    // startup.
    if (Application) FreeAndNil(Application);
    StopMenus();
    if (Screen) FreeAndNil(Screen);
}
