/*
 * Runs the component against the real shell and a scratch folder, checking public behaviour
 * through results and exact error texts. The owner-form hook is driven through a recording window
 * procedure placed under it. Enumeration and exception capture come from the shared
 * shell-namespace test support, and the player test loads the component from the runtime's own
 * layout.
 */
#include "runtime/older_shell_namespace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "classlib/core/scratch_folder_test.h"
#include "classlib/core/strutils.h"
#include "classlib/gui/application.h"
#include "classlib/gui/forms.h"
#include "classlib/gui/menus.h"
#include "classlib/testing/gui_testing.h"
#include "player/play_form.h"
#include "runtime/dir_mon.h"
#include "runtime/older_shell_unit.h"
#include "runtime/runtime_classes.h"
#include "shell/shell_namespace_common.h"
#include "shell/shell_namespace_common_test_support.h"
#include "classlib/gui/scoped_win32.h"

namespace {

TOwned<TOlderShellNamespace> NewShell(TComponent* owner = nullptr) {
    return TOwned<TOlderShellNamespace>(New<TOlderShellNamespace>(owner));
}

std::set<std::string> Enumerate(TOlderShellNamespace& shell) {
    return EnumeratedNames(shell);
}

std::string Message(const std::function<void()>& work) {
    return RaisedMessage<EShellNamespaceError>(work);
}

bool SameObject(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    return SameShellObject(OlderShellDesktop(), a, b);
}

// A form's window procedure that notes every message and hands it on.
struct TRecorder {
    std::function<void(TMessage&)> next;
    std::vector<UINT>* seen;
    // Records every message but does not pass owner-draw messages on, so a test can see whether
    // they reached this procedure without the form acting on them.
    void operator()(TMessage& message) {
        seen->push_back(message.Msg);
        if (message.Msg != WM_DRAWITEM && message.Msg != WM_MEASUREITEM) next(message);
    }
};

class OlderShellFolder : public ScratchFolderTest {
protected:
    // Two dotted names, one undotted name and a directory: "*.*" drops only README, and the
    // directory passes every mask.
    void SetUp() override {
        ScratchFolderTest::SetUp();
        MakeFile("a.txt");
        MakeFile("b.doc");
        MakeFile("README");
        ASSERT_TRUE(CreateDirectoryA(scratch.Path("sub").c_str(), nullptr));
    }
};

}  // namespace

TEST(OlderShellNamespace, StartsOnMyComputerWithTheMaskStar) {
    auto shell = NewShell();
    EXPECT_EQ(shell->Folder(), "");
    EXPECT_EQ(shell->Filter(), "*");
    EXPECT_FALSE(shell->FileSystemOnly());
    EXPECT_EQ(shell->Version(), "TShellNamespace V2.3");
    EXPECT_EQ(shell->ObjectIDList(), nullptr);
    // The default folder is compared by shell identity with the drives folder, because the empty
    // Folder() text alone cannot tell which virtual folder is bound.
    ITEMIDLIST* drivesList = nullptr;
    ASSERT_TRUE(SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drivesList)));
    TTaskMemory<ITEMIDLIST> drives(drivesList);
    EXPECT_TRUE(SameObject(shell->FolderIDList(), drives.get()));
    EXPECT_EQ(shell->FileMonitor(), nullptr);
}

TEST(OlderShellNamespace, FilterIsNeverEmpty) {
    auto shell = NewShell();
    shell->SetFilter("");
    EXPECT_EQ(shell->Filter(), "*");
    shell->SetFilter("*.txt");
    EXPECT_EQ(shell->Filter(), "*.txt");
    // The trailing ";" disappears, but the empty mask between the two separators is kept.
    shell->SetFilter("a;;b;");
    EXPECT_EQ(shell->Filter(), "a;;b");
}

TEST(OlderShellNamespace, ItsOwnMasks) {
    EXPECT_TRUE(OlderMaskMatches("readme.txt", "*.TXT"));
    // The mask's dot must match a literal dot, so a name without one fails "*.*".
    EXPECT_FALSE(OlderMaskMatches("readme", "*.*"));
    EXPECT_TRUE(OlderMaskMatches("abc", "a?c"));
    EXPECT_TRUE(OlderMaskMatches("ABC", "a?c"));
    EXPECT_FALSE(OlderMaskMatches("ac", "a?c"));
}

TEST_F(OlderShellFolder, FoldersObjectsAndFilteredEnumeration) {
    auto shell = NewShell();
    shell->SetFolder(scratch.Folder());
    EXPECT_TRUE(SameText(shell->Folder(), scratch.Folder()));
    // "sub" passes all three filters because folders are never masked.
    EXPECT_EQ(Enumerate(*shell), (std::set<std::string>{"a.txt", "b.doc", "README", "sub"}));
    shell->SetFilter("*.*");
    EXPECT_EQ(Enumerate(*shell), (std::set<std::string>{"a.txt", "b.doc", "sub"}));
    shell->SetFilter("*.TXT");
    EXPECT_EQ(Enumerate(*shell), (std::set<std::string>{"a.txt", "sub"}));

    std::string missing = scratch.Folder() + "nowhere";
    EXPECT_EQ(Message([&] { shell->SetFolder(missing); }), "Cannot Find Folder: " + missing);
    EXPECT_TRUE(SameText(shell->Folder(), scratch.Folder()));

    shell->SetObjectName(scratch.Path("b.doc"));
    EXPECT_EQ(shell->ObjectName(), "b.doc");
    EXPECT_FALSE(shell->ObjectIsFolder());
    EXPECT_EQ(Message([&] { shell->SetObjectName("nothing.here"); }),
              "Error! Cannot find Object \"nothing.here\" in Folder \"" + shell->Folder() + "\"");
    EXPECT_EQ(shell->ObjectName(), "b.doc");

    // A drive root becomes the object of its parent, so the folder text is empty because that
    // parent has no path.
    shell->SetObjectName("C:\\");
    EXPECT_TRUE(SameText(shell->ObjectName(), "C:\\"));
    EXPECT_EQ(shell->Folder(), "");
    EXPECT_TRUE(shell->ObjectIsFolder());
}

TEST_F(OlderShellFolder, SettingTheCurrentFolderListAgainStartsTheFolderAfresh) {
    auto shell = NewShell();
    shell->SetFolder(scratch.Folder());
    shell->SetObjectName("b.doc");
    ASSERT_EQ(shell->ObjectName(), "b.doc");
    ASSERT_TRUE(shell->Next());  // an enumeration stands on some object

    // Passing the component's own list must work even though the old list is released during the
    // call.
    shell->SetFolderIDList(shell->FolderIDList());
    EXPECT_EQ(shell->ObjectIDList(), nullptr);
    EXPECT_EQ(shell->ObjectName(), "");
    EXPECT_TRUE(SameObject(shell->AbsoluteObjectIDList(), shell->FolderIDList()));
    EXPECT_TRUE(SameText(shell->Folder(), scratch.Folder()));
    // The enumeration starts again at the first object.
    EXPECT_EQ(Enumerate(*shell), (std::set<std::string>{"a.txt", "b.doc", "README", "sub"}));
}

TEST_F(OlderShellFolder, AFileChangeHandlerWatchesTheFolderOnTheMainThread) {
    auto shell = NewShell();
    shell->SetFolder(scratch.Folder());
    int changes = 0;
    DWORD thread = 0;
    shell->SetOnFileChange(TNotifyEvent([&](TObject* sender) {
        EXPECT_EQ(sender, shell.get());
        thread = GetCurrentThreadId();
        ++changes;
    }));
    ASSERT_NE(shell->FileMonitor(), nullptr);
    EXPECT_TRUE(shell->FileMonitor()->Running());
    // Files are made until the worker has armed its notification and seen one.
    int made = 0;
    // The monitor's worker may arm after the first file appears, so files keep being made until
    // one change is seen.
    EXPECT_TRUE(PumpUntil([&] {
        if (changes == 0) MakeFile("new" + std::to_string(made++) + ".txt");
        return changes > 0;
    }, 10000));
    // The handler must run on the test's own thread, not on the monitor's worker.
    EXPECT_EQ(thread, GetCurrentThreadId());

    shell->SetOnFileChange(nullptr);
    EXPECT_EQ(shell->FileMonitor(), nullptr);
    EXPECT_FALSE(static_cast<bool>(shell->OnFileChange));
}

TEST(OlderShellNamespace, TheHookForwardsEveryMessageAndGoesWithTheComponent) {
    std::vector<UINT> seen;  // outlives the form, whose last messages it notes
    auto form = MakeOwned<TForm>(nullptr);
    form->WindowProc = TRecorder{form->WindowProc, &seen};
    TOlderShellNamespace* shell = New<TOlderShellNamespace>(form.get());
    shell->Loaded();
    ASSERT_TRUE(shell->HooksOwner());
    // Once hooked, the form's procedure is the component's lambda, so no recorder is found at the
    // top.
    EXPECT_EQ(form->WindowProc.target<TRecorder>(), nullptr);

    // Without a context menu the menu messages pass unchanged (the owner-draw
    // ones straight into the procedure: their records stay out of the form).
    form->HandleNeeded();
    for (UINT message : {UINT(WM_DRAWITEM), UINT(WM_MEASUREITEM)}) {
        seen.clear();
        TMessage m{message, 0, 0, 0};
        form->WindowProc(m);
        EXPECT_EQ(seen, std::vector<UINT>{message});
    }
    // With no context menu, the popup's init message and an ordinary user message each reach the
    // recorder exactly once.
    TMenuHandle popup(CreatePopupMenu());
    for (UINT message : {UINT(WM_INITMENUPOPUP), UINT(WM_USER + 7)}) {
        seen.clear();
        SendMessageA(form->Handle(), message, reinterpret_cast<WPARAM>(popup.Get()), 0);
        EXPECT_EQ(seen, std::vector<UINT>{message});
    }
    popup.Reset();
    // Text set through the hooked procedure still reaches the form.
    SendMessageA(form->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("through the hook"));
    EXPECT_EQ(form->Caption(), "through the hook");

    // Freeing the component puts the recorder back as the form's procedure, and later messages
    // skip the hook.
    shell->Free();
    EXPECT_NE(form->WindowProc.target<TRecorder>(), nullptr);
    seen.clear();
    SendMessageA(form->Handle(), WM_USER + 8, 0, 0);
    EXPECT_EQ(seen, std::vector<UINT>{WM_USER + 8});
}

TEST(OlderShellNamespace, TheRuntimesPlayerCarriesItHooked) {
    // The player form is built from its layout, so this checks the streamed defaults and that
    // Loaded hooked the form.
    RegisterRuntimeClasses();
    auto player = MakeOwned<TPlayForm>(nullptr);
    auto* shell = dynamic_cast<TOlderShellNamespace*>(player->FindComponent("ShellNamespace1"));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Filter(), "*");
    EXPECT_FALSE(shell->FileSystemOnly());
    EXPECT_EQ(shell->Folder(), "");
    EXPECT_TRUE(shell->HooksOwner());
    EXPECT_EQ(shell->FileMonitor(), nullptr);
    // Destroying the player removes the hook before the component goes.
}

TEST(OlderShellNamespace, WithoutTheShellCreationRaisesAndLeavesTheOwnerClean) {
    ExpectCreationWithoutTheUnitRaises<TOlderShellNamespace>(StopOlderShellUnit, StartOlderShellUnit);
}

TEST(OlderShellNamespace, TheUnitKeepsItsMenuItemsFromStartToEnd) {
    ExpectUnitMenuItems(OlderShellMenuItem, kOlderShellMenuItemCount, StopOlderShellUnit, StartOlderShellUnit);
}
