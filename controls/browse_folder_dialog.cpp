/*
 * Runs the shell's folder-browse dialog for TBrowseFolderDlg. Execute fills a BROWSEINFOA that
 * points at the component and at its display buffer, disables the task windows and hands the
 * request to the interaction seam. The shell's callback sends initialization and selection changes
 * back to the component, which subclasses the dialog window to answer its added Help button and to
 * give the window its procedure back on destruction. Afterwards the chosen item list becomes a
 * path (folders), or the display buffer gives the name (computers). dialog_ and the subclass state
 * are set only during a run and are cleared when it ends.
 */
#include "controls/browse_folder_dialog.h"

#include <shlobj.h>

#include <cstring>

#include "classlib/core/class_builder.h"
#include "classlib/core/current_dir_keeper.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/scope_exit.h"
#include "classlib/gui/application.h"
#include "classlib/gui/callback_barrier.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/platform/interaction.h"
#include "controls/path_names.h"
#include "controls/screen_placement.h"

DEFINE_ENUM_TYPE(TBrowseKind, "bfFolders", "bfComputers")
DEFINE_ENUM_TYPE(TDialogPosition, "dpDefault", "dpScreenCenter")

namespace {

// The size of the display buffer and of each path buffer handed to SHGetPathFromIDListA.
constexpr size_t kPathRoom = MAX_PATH;
// The window property that leads the subclassed dialog to its component.
const char* const kOwnerProperty = "QuilloryBrowseFolderDlg";

// The shell writes a NUL-terminated name into a fixed-size buffer, and c_str stops at the first
// NUL: a 260-character buffer holding "PC1" and zeros gives "PC1".
std::string ZeroTerminated(const std::string& buffer) {
    return std::string(buffer.c_str());
}

[[noreturn]] void RaiseLastSystemError() {
    // Read first, before another call can change the thread's last error.
    const DWORD error = GetLastError();
    char text[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                   sizeof text, nullptr);
    // When FormatMessageA leaves the text empty, error 5 gives "System error 5".
    throw EOSError(text[0] ? std::string(text) : "System error " + std::to_string(error));
}

}  // namespace

const TClassInfo& TBrowseFolderDlg::StaticClass() {
    static const TClassInfo info =
        DefineClass<TBrowseFolderDlg>("TBrowseFolderDlg", &TComponent::StaticClass(), [](auto& c) {
            c.Creatable();
            PROPERTY(c, BrowseKind).Default(bfFolders);
            PROPERTY(c, DesktopRoot).Default(true);
            PROPERTY(c, DialogText);
            PROPERTY(c, FolderName);
            PROPERTY(c, HelpContext).Default(0);
            PROPERTY(c, Position).Default(dpScreenCenter);
            EVENT(c, OnInitialized);
            EVENT(c, OnSelChanged);
        });
    return info;
}

TBrowseFolderDlg::TBrowseFolderDlg(TComponent* owner) : TComponent(owner) {
    display_buffer_.assign(kPathRoom, '\0');
}

TBrowseFolderDlg::~TBrowseFolderDlg() {
    Unsubclass();
}

bool TBrowseFolderDlg::Execute() {
    TTaskMemory<ITEMIDLIST> root;
    // root stays null (the desktop) only for folders with DesktopRoot. Computers start at the
    // network, and folders without the desktop root start at the drives.
    if (!desktop_root_ || browse_kind_ != bfFolders) {
        const int folder = browse_kind_ == bfComputers ? CSIDL_NETWORK : CSIDL_DRIVES;
        LPITEMIDLIST list = nullptr;
        const HRESULT result = SHGetSpecialFolderLocation(nullptr, folder, &list);
        // Taken into ownership before the failure check, so any list the shell returns is freed on
        // the throwing path as well.
        root.reset(list);
        if (FAILED(result))
            throw EOleError("The shell's folder could not be reached (error $" +
                            std::to_string(static_cast<unsigned long>(result)) + ")");
    }

    // Cleared for each run so that a name from an earlier run cannot be read back.
    display_buffer_.assign(kPathRoom, '\0');
    BROWSEINFOA info{};
    info.hwndOwner = Application ? Application->Handle() : nullptr;
    info.pidlRoot = root.get();
    info.pszDisplayName = display_buffer_.data();
    info.lpszTitle = dialog_text_.empty() ? nullptr : dialog_text_.c_str();
    info.ulFlags = browse_kind_ == bfComputers ? BIF_BROWSEFORCOMPUTER : BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS;
    info.lpfn = &BrowseCallback;
    // Lets BrowseCallback find this component.
    info.lParam = reinterpret_cast<LPARAM>(this);
    info.iImage = 0;

    TTaskMemory<ITEMIDLIST> chosen;
    {
        HWND active = GetActiveWindow();
        std::vector<HWND> disabled;
        if (Application) disabled = Application->DisableTaskWindows(nullptr);
        // Runs even if BrowseForFolder throws: after a run SetSelection and EnableOK do nothing,
        // and the owner's windows and activation come back.
        TScopeExit modalEnd([&] {
            Unsubclass();
            dialog_ = nullptr;
            if (Application) Application->EnableTaskWindows(disabled);
            if (active && IsWindow(active)) SetActiveWindow(active);
        });
        // Keeps the process's current directory for the duration of the browse.
        TCurrentDirKeeper currentDir;
        chosen.reset(static_cast<LPITEMIDLIST>(Interaction().BrowseForFolder(&info)));
    }
    // On cancel FolderName keeps its earlier value.
    if (!chosen) return false;
    if (browse_kind_ == bfComputers) {
        folder_name_ = ZeroTerminated(display_buffer_);
    } else {
        char path[kPathRoom] = {};
        if (!SHGetPathFromIDListA(chosen.get(), path)) RaiseLastSystemError();
        folder_name_ = RemoveTrailingBackslash(path);
    }
    selection_name_ = folder_name_;
    // The shell writes the chosen item's image index into the structure.
    folder_image_ = info.iImage;
    return true;
}

void TBrowseFolderDlg::SetSelection(const std::string& path) {
    // TRUE means lParam is a path string, not an item list.
    if (dialog_) SendMessageA(dialog_, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
}

void TBrowseFolderDlg::EnableOK(bool value) {
    if (dialog_) SendMessageA(dialog_, BFFM_ENABLEOK, 0, value ? 1 : 0);
}

int CALLBACK TBrowseFolderDlg::BrowseCallback(HWND dialog, UINT msg, LPARAM lParam, LPARAM data) {
    auto* self = reinterpret_cast<TBrowseFolderDlg*>(data);
    CallbackBarrier(self, [&] {
        if (msg == BFFM_INITIALIZED) self->Initialized(dialog);
        else if (msg == BFFM_SELCHANGED) self->SelectionChanged(dialog, reinterpret_cast<const void*>(lParam));
    });
    // Returns 0 for every message.
    return 0;
}

void TBrowseFolderDlg::Initialized(HWND dialog) {
    if (position_ == dpScreenCenter) CenterWindowOnScreen(dialog);
    // Must come before SetSelection, which does nothing while dialog_ is null.
    dialog_ = dialog;
    Subclass(dialog);
    // For folders, a name that is not an existing directory leaves the shell's default selection.
    if (browse_kind_ == bfComputers || IsExistingDirectory(folder_name_)) SetSelection(folder_name_);
    if (help_context_ != 0) AddHelpButton();
    if (OnInitialized) OnInitialized(this);
}

void TBrowseFolderDlg::AddHelpButton() {
    // The Help button copies the size and row of the first BUTTON child. It is placed 12 units
    // from the dialog's left edge. The screen rectangle is mapped into the dialog's client
    // coordinates first.
    HWND first = FindWindowExA(dialog_, nullptr, "BUTTON", nullptr);
    if (!first) return;
    RECT bounds;
    GetWindowRect(first, &bounds);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&bounds), 2);
    HWND help = CreateWindowExA(0, "BUTTON", LoadStr(SHelpButton).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 12, bounds.top,
                                bounds.right - bounds.left, bounds.bottom - bounds.top, dialog_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(BrowseHelpButtonId)),
                                GetModuleHandleA(nullptr), nullptr);
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog_, WM_GETFONT, 0, 0)))
        SendMessageA(help, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    UpdateWindow(dialog_);
}

void TBrowseFolderDlg::SelectionChanged(HWND dialog, const void* itemList) {
    dialog_ = dialog;
    if (browse_kind_ == bfComputers) {
        selection_name_ = ZeroTerminated(display_buffer_);
    } else {
        char path[kPathRoom] = {};
        if (itemList && SHGetPathFromIDListA(static_cast<LPCITEMIDLIST>(itemList), path)) {
            selection_name_ = path;
            // OK is enabled only for existing directories. Items with no file-system path disable
            // it in the branch below.
            EnableOK(IsExistingDirectory(selection_name_));
        } else {
            selection_name_.clear();
            EnableOK(false);
        }
    }
    if (OnSelChanged) OnSelChanged(this);
}

void TBrowseFolderDlg::Subclass(HWND dialog) {
    // Subclassing the same window again changes nothing. A different window makes the earlier one
    // get its procedure back first.
    if (subclassed_ == dialog) return;
    Unsubclass();
    owner_property_ = TWindowProperty::Set(dialog, kOwnerProperty, this);
    previous_proc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DialogProc)));
    subclassed_ = dialog;
}

// Gives a window that outlives the run (or the component) its own
// procedure back.
void TBrowseFolderDlg::Unsubclass() {
    if (!subclassed_) return;
    // The previous procedure is put back only while DialogProc is still installed. If another
    // procedure was set on top, it is left in place.
    if (IsWindow(subclassed_) &&
        GetWindowLongPtrA(subclassed_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&DialogProc))
        SetWindowLongPtrA(subclassed_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_proc_));
    owner_property_.Reset();
    subclassed_ = nullptr;
    previous_proc_ = nullptr;
}

LRESULT CALLBACK TBrowseFolderDlg::DialogProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<TBrowseFolderDlg*>(GetPropA(window, kOwnerProperty));
    // A window without the property (already unsubclassed) gets default handling.
    if (!self) return DefWindowProcA(window, msg, wParam, lParam);
    return CallbackBarrier(self, LRESULT{0}, [&] { return self->DialogMessage(msg, wParam, lParam); });
}

LRESULT TBrowseFolderDlg::DialogMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Copied first because Unsubclass clears both on WM_NCDESTROY, yet that message must still
    // reach the original procedure.
    HWND window = subclassed_;
    WNDPROC previous = previous_proc_;
    // Only the whole word parameter tells our Help button: the long
    // parameter is the button's window.
    if (msg == WM_COMMAND && wParam == static_cast<WPARAM>(BrowseHelpButtonId) && help_context_ != 0) {
        if (Application) Application->HelpCommand(HELP_CONTEXT, static_cast<ULONG_PTR>(help_context_));
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        Unsubclass();
        dialog_ = nullptr;
    }
    return CallWindowProcA(previous, window, msg, wParam, lParam);
}

bool BrowseDirectory(std::string& folder, const std::string& dialogText, int32_t helpContext) {
    // Owned by Application and also held by TOwned, which frees it when the function returns.
    TOwned<TBrowseFolderDlg> dialog(New<TBrowseFolderDlg>(Application));
    dialog->SetDialogText(dialogText);
    dialog->SetFolderName(folder);
    dialog->SetHelpContext(helpContext);
    if (!dialog->Execute()) return false;
    folder = dialog->FolderName();
    return true;
}
