/*
 * Tests TBrowseFolderDlg without showing the shell's folder browser. A TScriptedInteraction takes
 * each request and passes the BROWSEINFOA the component built to a queued FolderAnswers lambda. It
 * uses that lambda's return as the chosen item list; null, or an empty queue, counts as a cancel.
 * The lambdas act as the shell by calling the component's callback through Notify against a
 * TStandInDialog window, whose procedure logs the selection, OK-enabling and command messages into
 * one static log. THelpViewer takes the help requests the Help button raises, and the last test
 * runs the real dialog, cancelling it from OnInitialized under a watchdog.
 */
#include "controls/browse_folder_dialog.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <vector>

#include "classlib/core/resstrings.h"
#include "classlib/core/scratch_folder_test.h"
#include "classlib/dialogs/dialog_test_support.h"
#include "classlib/gui/application.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/testing/gui_testing.h"
#include "controls/path_names.h"

namespace {

// A window in place of the shell's dialog: it records the messages the
// component sends it and holds one push button, as the dialog does.
class TStandInDialog {
public:
    // The window class is registered once per process, by a lambda that runs when the
    // function-local static is first initialized; later instances reuse the name without
    // registering again.
    TStandInDialog() {
        static const char* className = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "BrowseStandIn";
            RegisterClassA(&wc);
            return "BrowseStandIn";
        }();
        window_.Reset(CreateWindowExA(0, className, "Stand-in", WS_POPUP, 40, 40, 300, 260, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr));
        // The OK button gets the control ID IDOK, and the help test measures its own button
        // against it: same top and same width.
        ok_ = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 130, 200, 75, 23, window_.Get(),
                              reinterpret_cast<HMENU>(IDOK), GetModuleHandleA(nullptr), nullptr);
        // Log is shared by every instance, so each construction starts the record empty for the
        // test that owns it.
        Log().clear();
    }
    HWND Window() const { return window_.Get(); }
    HWND Ok() const { return ok_; }

    struct Sent {
        UINT msg;
        WPARAM wParam;
        std::string path;  // BFFM_SETSELECTIONA
        LPARAM lParam;
    };
    static std::vector<Sent>& Log() {
        static std::vector<Sent> log;
        return log;
    }

private:
    // Only the selection, OK-enabling and WM_COMMAND messages are logged, and every message still
    // goes on to DefWindowProcA. For BFFM_SETSELECTIONA the lParam is read as a string and copied
    // into the entry at once, so the log keeps no pointer of the sender's.
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == BFFM_SETSELECTIONA)
            Log().push_back({msg, wParam, reinterpret_cast<const char*>(lParam), lParam});
        else if (msg == BFFM_ENABLEOK || msg == WM_COMMAND)
            Log().push_back({msg, wParam, "", lParam});
        return DefWindowProcA(window, msg, wParam, lParam);
    }
    TOwnedWindow window_;
    HWND ok_;
};

// Calls the browse callback the dialog was given, as the shell does.
int Notify(void* browseInfo, HWND dialog, UINT msg, LPARAM lParam) {
    // The callback and its lParam are the ones the component put into the BROWSEINFOA, so the call
    // reaches the component's own handler with the context it chose, as a shell notification
    // would.
    auto* info = static_cast<BROWSEINFOA*>(browseInfo);
    return info->lpfn(dialog, msg, lParam, info->lParam);
}

using BrowseFolderDialog = ScratchFolderTest;

// One full run: the answer checks the request, initializes, changes the selection to a real folder
// and then to an item without a path, and finally answers with the chosen folder.
TEST_F(BrowseFolderDialog, ASeamAnswerDrivesTheCallbackAndGivesTheFolder) {
    TScriptedInteraction seam;
    TStandInDialog standIn;
    TOwned<TBrowseFolderDlg> dialog(New<TBrowseFolderDlg>(nullptr));
    // The name has no trailing backslash, and the first logged message must carry exactly this
    // string.
    dialog->SetFolderName(RemoveTrailingBackslash(scratch.Folder()));
    dialog->SetDialogText("Pick one");
    dialog->SetPosition(dpDefault);
    // The folder is created so the item lists built from its path name a real folder.
    ASSERT_TRUE(CreateDir(scratch.Path("chosen")));
    int initialized = 0, changed = 0;
    dialog->OnInitialized = [&](TObject*) { ++initialized; };
    dialog->OnSelChanged = [&](TObject*) { ++changed; };
    seam.FolderAnswers.push_back([&](void* browseInfo) -> void* {
        auto* info = static_cast<BROWSEINFOA*>(browseInfo);
        EXPECT_EQ(info->pidlRoot, nullptr);  // the desktop
        EXPECT_EQ(info->ulFlags, static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS));
        EXPECT_STREQ(info->lpszTitle, "Pick one");
        EXPECT_EQ(info->hwndOwner, Application->Handle());
        // The component takes the dialog window from this notification; DialogHandle shows it
        // during the run and is null again after Execute.
        Notify(browseInfo, standIn.Window(), BFFM_INITIALIZED, 0);
        EXPECT_EQ(dialog->DialogHandle(), standIn.Window());
        // An existing folder is pre-selected; no Help button without a
        // help context.
        EXPECT_EQ(FindWindowExA(standIn.Window(), standIn.Ok(), "BUTTON", nullptr), nullptr);
        TTaskMemory<ITEMIDLIST> existing(ILCreateFromPathA(scratch.Path("chosen").c_str()));
        // A folder with a path sets SelectionName to that path and sends BFFM_ENABLEOK with lParam
        // 1, the second logged message.
        Notify(browseInfo, standIn.Window(), BFFM_SELCHANGED, reinterpret_cast<LPARAM>(existing.get()));
        EXPECT_EQ(dialog->SelectionName(), scratch.Path("chosen"));
        // An item without a path disables OK.
        PIDLIST_ABSOLUTE drivesList = nullptr;
        // CSIDL_DRIVES names the shell's drives folder, which has no file-system path, so
        // SelectionName becomes empty and the third logged message has lParam 0.
        SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drivesList);
        TTaskMemory<ITEMIDLIST> drives(drivesList);
        Notify(browseInfo, standIn.Window(), BFFM_SELCHANGED, reinterpret_cast<LPARAM>(drives.get()));
        EXPECT_EQ(dialog->SelectionName(), "");
        // The answer carries a trailing backslash, yet both names read after the run have none.
        return ILCreateFromPathA(scratch.Path("chosen\\").c_str());
    });
    ASSERT_TRUE(dialog->Execute());
    EXPECT_EQ(seam.Dialogs, std::vector<TCommonDialogKind>{cdkBrowseFolder});
    EXPECT_EQ(dialog->FolderName(), scratch.Path("chosen"));
    EXPECT_EQ(dialog->SelectionName(), scratch.Path("chosen"));
    EXPECT_EQ(dialog->DialogHandle(), nullptr);
    EXPECT_EQ(initialized, 1);
    // Two changes, one for each BFFM_SELCHANGED the answer sent; the initialization raised
    // OnInitialized once.
    EXPECT_EQ(changed, 2);

    const auto& log = TStandInDialog::Log();
    // Three messages: the pre-selection of the existing start folder, then one BFFM_ENABLEOK per
    // selection change. Nothing sends WM_COMMAND in this run.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].msg, static_cast<UINT>(BFFM_SETSELECTIONA));
    // A wParam of 1 (TRUE) tells the shell that the lParam is a path string rather than an item ID
    // list.
    EXPECT_EQ(log[0].wParam, 1u);
    EXPECT_EQ(log[0].path, RemoveTrailingBackslash(scratch.Folder()));
    EXPECT_EQ(log[1].msg, static_cast<UINT>(BFFM_ENABLEOK));
    EXPECT_EQ(log[1].lParam, 1);
    EXPECT_EQ(log[2].msg, static_cast<UINT>(BFFM_ENABLEOK));
    EXPECT_EQ(log[2].lParam, 0);
    // The stand-in outlives the run with its own procedure back.
    EXPECT_EQ(GetPropA(standIn.Window(), "QuilloryBrowseFolderDlg"), nullptr);
}

TEST_F(BrowseFolderDialog, AMissingFolderIsNotPreselectedAndCancelKeepsIt) {
    TScriptedInteraction seam;
    TStandInDialog standIn;
    TOwned<TBrowseFolderDlg> dialog(New<TBrowseFolderDlg>(nullptr));
    const std::string missing = scratch.Path("not there");
    dialog->SetFolderName(missing);
    // Without the desktop as root, the request carries a root item list of its own, which the
    // answer checks is non-null.
    dialog->SetDesktopRoot(false);
    seam.FolderAnswers.push_back([&](void* browseInfo) -> void* {
        EXPECT_NE(static_cast<BROWSEINFOA*>(browseInfo)->pidlRoot, nullptr);  // My Computer
        Notify(browseInfo, standIn.Window(), BFFM_INITIALIZED, 0);
        return nullptr;
    });
    // A null answer cancels: Execute returns false and the folder name set before is kept.
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FolderName(), missing);
    // Nothing is logged: a folder that does not exist gets no BFFM_SETSELECTIONA, and without
    // selection changes there is no BFFM_ENABLEOK either.
    EXPECT_TRUE(TStandInDialog::Log().empty());

    std::string folder = "C:\\kept";
    // BrowseDirectory goes through the same seam. With the queue empty it is cancelled and leaves
    // the string as it was, yet it still counts as a second dialog in Dialogs.
    EXPECT_FALSE(BrowseDirectory(folder, "text", 0));  // no answer: cancelled
    EXPECT_EQ(folder, "C:\\kept");
    EXPECT_EQ(seam.Dialogs.size(), 2u);
}

// Takes the help requests WinHelp sends to the help viewer's window.
struct THelpViewer {
    THelpViewer() {
        // Registering the MS_WINHELP class once lets this process receive the requests WinHelp
        // sends to that window; the flag only makes the lambda run once.
        static bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = &Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "MS_WINHELP";
            return RegisterClassA(&wc) != 0;
        }();
        (void)registered;
        window.Reset(CreateWindowExA(0, "MS_WINHELP", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr));
        // Contexts is shared like the dialog's log, so each viewer starts it empty.
        Contexts().clear();
    }
    static std::vector<LONG>& Contexts() {
        static std::vector<LONG> contexts;
        return contexts;
    }
    // Requests arrive as WM_COPYDATA. The payload is read through a local layout whose second WORD
    // is the command and whose first LONG is the data. Only HELP_CONTEXT requests are recorded,
    // with their context number, and returning TRUE tells the sender the data was taken.
    static LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_COPYDATA) {
            auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            struct Request {
                WORD size, command;
                LONG data, reserved;
            };
            auto* request = static_cast<const Request*>(data->lpData);
            if (request->command == HELP_CONTEXT) Contexts().push_back(request->data);
            return TRUE;
        }
        return DefWindowProcA(w, msg, wParam, lParam);
    }
    TOwnedWindow window;
};

// With a help context, the component adds a Help button at initialization and places it against
// the OK button. It turns the button's clicks into a WinHelp context request and swallows the
// command.
TEST(BrowseFolderHelp, TheHelpButtonStandsLeftOnTheButtonRowAndOpensItsTopic) {
    TScriptedInteraction seam;
    TStandInDialog standIn;
    THelpViewer viewer;
    TOwned<TBrowseFolderDlg> dialog(New<TBrowseFolderDlg>(nullptr));
    dialog->SetHelpContext(77);
    seam.FolderAnswers.push_back([&](void* browseInfo) -> void* {
        Notify(browseInfo, standIn.Window(), BFFM_INITIALIZED, 0);
        HWND help = GetDlgItem(standIn.Window(), BrowseHelpButtonId);
        EXPECT_NE(help, nullptr);
        // Without the button the answer cancels early, so nothing below acts on a null window.
        if (!help) return nullptr;
        char caption[32] = {};
        GetWindowTextA(help, caption, sizeof caption);
        EXPECT_EQ(caption, LoadStr(SHelpButton));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(help, GWL_STYLE)), 0x54010000u);
        RECT bounds, ok;
        GetWindowRect(help, &bounds);
        GetWindowRect(standIn.Ok(), &ok);
        // Both rectangles are mapped from screen to the dialog's client coordinates, two points
        // each, so the Help button can be compared with the OK button's place.
        MapWindowPoints(nullptr, standIn.Window(), reinterpret_cast<POINT*>(&bounds), 2);
        MapWindowPoints(nullptr, standIn.Window(), reinterpret_cast<POINT*>(&ok), 2);
        // The Help button sits 12 pixels from the dialog's left edge, level with OK and as wide as
        // it.
        EXPECT_EQ(bounds.left, 12);
        EXPECT_EQ(bounds.top, ok.top);
        EXPECT_EQ(bounds.right - bounds.left, ok.right - ok.left);
        // The button's click names the button's window in the long
        // parameter: only the word parameter tells it.
        TStandInDialog::Log().clear();
        SendMessageA(standIn.Window(), WM_COMMAND, BrowseHelpButtonId, reinterpret_cast<LPARAM>(help));
        EXPECT_EQ(THelpViewer::Contexts(), std::vector<LONG>{77});
        EXPECT_TRUE(TStandInDialog::Log().empty());  // handled, not passed on
        // Other commands reach the dialog.
        SendMessageA(standIn.Window(), WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(standIn.Ok()));
        // IDOK is not the help ID, so it is passed on to the dialog's own procedure and logged
        // once.
        EXPECT_EQ(TStandInDialog::Log().size(), 1u);
        return nullptr;
    });
    // The result is not checked, because the answer returns null on both of its paths.
    dialog->Execute();
}

TEST(BrowseFolderSmoke, TheShellsDialogRunsTheCallbacksAndCancels) {
    TDialogWatchdog watchdog(5000);
    TOwned<TBrowseFolderDlg> dialog(New<TBrowseFolderDlg>(nullptr));
    dialog->SetHelpContext(5);
    dialog->SetFolderName("C:\\windows");
    bool initialized = false, helpButton = false;
    // This runs inside the shell's initialization notification. The cancel is posted rather than
    // sent, so the dialog's own loop handles it after the callback returns.
    dialog->OnInitialized = [&](TObject*) {
        initialized = dialog->DialogHandle() != nullptr;
        helpButton = GetDlgItem(dialog->DialogHandle(), BrowseHelpButtonId) != nullptr;
        PostMessageA(dialog->DialogHandle(), WM_COMMAND, IDCANCEL, 0);
    };
    EXPECT_FALSE(dialog->Execute());
    EXPECT_TRUE(initialized);
    EXPECT_TRUE(helpButton);
    // Fired staying false shows the posted cancel closed the dialog.
    EXPECT_FALSE(TDialogWatchdog::Fired());
    // Cancelling keeps the folder name set before the run.
    EXPECT_EQ(dialog->FolderName(), "C:\\windows");
    EXPECT_EQ(dialog->DialogHandle(), nullptr);
}

}  // namespace
