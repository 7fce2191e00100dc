#include "controls/file_dir_edit.h"

#include <gtest/gtest.h>

#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstring>

#include "classlib/core/current_dir_keeper.h"
#include "classlib/core/filer.h"
#include "classlib/core/fileutils.h"
#include "classlib/core/paths.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/scratch_folder_test.h"
#include "classlib/stdctrls/test_support.h"
#include "classlib/testing/window_typing.h"
#include "controls/control_strings.h"
#include "classlib/gui/scoped_win32.h"
#include "controls/path_names.h"
#include "controls/register_controls.h"

namespace {

// A drop of these names as the shell hands it over: a DROPFILES block the
// receiver frees with DragFinish.
HDROP MakeDrop(const std::vector<std::string>& names) {
    // Holds the header, each name with its terminating zero, and two spare zero bytes that end the
    // list. For example, names "a" and "bc" need sizeof(DROPFILES) + 2 + 2 + 3 bytes.
    size_t size = sizeof(DROPFILES) + 2;
    for (const auto& name : names) size += name.size() + 1;
    TGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    {
        TGlobalLock<DROPFILES> drop(block.Get());
        // The names start right after the header. GMEM_ZEROINIT leaves fWide at zero, so the
        // receiver reads them as ANSI, and it leaves the closing zero byte in place.
        drop.Get()->pFiles = sizeof(DROPFILES);
        char* next = reinterpret_cast<char*>(drop.Get()) + sizeof(DROPFILES);
        for (const auto& name : names) {
            memcpy(next, name.c_str(), name.size() + 1);
            next += name.size() + 1;
        }
    }
    // Release hands the block to the message receiver so it is not freed here.
    return static_cast<HDROP>(block.Release());
}

LRESULT Drop(TWinControl* box, const std::vector<std::string>& names) {
    // The drop handle travels in wParam. The box's return value is passed back so a test can check
    // it.
    return SendMessageA(box->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0);
}

// A click on the box's button, delivered straight to its window.
void PressButton(TCustomComboEdit* box) {
    // The button lives in a holder window that may not exist yet. Creating it first lets the mouse
    // messages reach a real button; (8, 8) lies inside the button.
    box->ButtonHolder()->HandleNeeded();
    MouseDownAt(box->Button(), 8, 8);
    MouseUpAt(box->Button(), 8, 8);
}

bool AcceptsFiles(TWinControl* control) {
    // Reads the window's extended style, so the tests check what the system sees rather than a
    // property.
    return (GetWindowLongA(control->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) != 0;
}

// Each test gets its own form and a 300 by 21 box on it, inside its own scratch folder.
struct FileNameBoxes : ScratchFolderTest {
    TOwned<TForm> form = MakeForm();
    TFilenameEdit* box = AddControl<TFilenameEdit>(form.get(), 10, 10, 300, 21);
};

TEST_F(FileNameBoxes, AFreshBoxShowsTheFileGlyphAndStoresNoDefaults) {
    EXPECT_EQ(box->GlyphKind(), gkDefault);
    EXPECT_EQ(box->Glyph()->Width(), 14);
    EXPECT_EQ(box->Glyph()->Height(), 12);
    EXPECT_EQ(box->ButtonWidth(), 21);
    EXPECT_EQ(box->DialogTitle(), "Browse");
    EXPECT_EQ(box->Filter(), "All files (*.*)|*.*");
    EXPECT_EQ(box->DialogOptions(), TOpenOptions{ofHideReadOnly});
    const TClassInfo& info = TFilenameEdit::StaticClass();
    // At their defaults these properties are left out of a stream; only values changed from the
    // defaults are stored.
    for (const char* name : {"Filter", "DialogTitle", "FileName", "Glyph", "ButtonWidth"})
        EXPECT_FALSE(info.FindProp(name)->IsStored(*box)) << name;
    box->SetFilter("Programs (*.exe)|*.exe");
    box->SetDialogTitle("Target");
    box->SetText("C:\\some.exe");
    EXPECT_TRUE(info.FindProp("Filter")->IsStored(*box));
    EXPECT_TRUE(info.FindProp("DialogTitle")->IsStored(*box));
    // FileName stays unstored even after the text changes, unlike Filter and DialogTitle.
    EXPECT_FALSE(info.FindProp("FileName")->IsStored(*box));
}

TEST_F(FileNameBoxes, FileNamesAreQuotedAndReadBackWhole) {
    box->SetFileName("D:\\My Files\\a.txt");
    // A name with a blank is shown in quotes, and FileName gives it back without them.
    EXPECT_EQ(box->Text(), "\"D:\\My Files\\a.txt\"");
    EXPECT_EQ(box->FileName(), "D:\\My Files\\a.txt");
    // A stored relative path with a blank, as the entry dialog fills it.
    box->SetFileName("docs\\read me.txt");
    EXPECT_EQ(box->FileName(), "docs\\read me.txt");
    // Typed without quotes, a missing file is read as a command line.
    box->SetText("D:\\Program Files\\app.exe -x");
    // Unquoted and naming no existing file, the text is cut at its first blank, as a program path
    // before its parameters.
    EXPECT_EQ(box->FileName(), "D:\\Program");
    const std::string existing = MakeFile("with blank.txt");
    box->SetText(existing);
    // An existing file is taken whole, even though its name has a blank.
    EXPECT_EQ(box->FileName(), existing);

    try {
        // The bar is not allowed in a file name, so this call raises.
        box->SetFileName("a|b.txt");
        ADD_FAILURE() << "no exception";
    } catch (const EComboEditError& e) {
        EXPECT_EQ(e.Message(), Format(LoadStr(SInvalidFileName), {std::string("a|b.txt")}));
        // The literal pins the text the loaded resource string produces, not just the format call.
        EXPECT_EQ(std::string(e.Message()), "Ung\xFCltiger Dateiname - a|b.txt");
    }
    // The failed call left the earlier text in place.
    EXPECT_EQ(box->Text(), existing);
    box->SetFileName("");
    EXPECT_EQ(box->Text(), "");
}

// Replaces the box's text by typing, as a person does after selecting it.
void Retype(TFilenameEdit* box, const std::string& text) {
    // Selecting everything first makes the typed text replace the old text instead of being
    // inserted.
    SendMessageA(box->Handle(), EM_SETSEL, 0, -1);
    TypeIntoWindow(box->Handle(), text);
}

TEST_F(FileNameBoxes, ASaveBoxTakesATypedTargetWithBlanksWhole) {
    ASSERT_TRUE(CreateDir(scratch.Path("My CD")));
    const std::string target = scratch.Path("My CD\\menu.exe");
    Retype(box, target);
    ASSERT_EQ(box->Text(), target);
    // The folder "My CD" exists, yet an open box still cuts at the blank.
    EXPECT_EQ(box->FileName(), scratch.Path("My"));  // an open box reads a command line
    box->SetDialogKind(dkSave);
    // Only the dialog kind changed, and the same text now reads whole.
    EXPECT_EQ(box->FileName(), target);
    // A target is a name to write, never a program with parameters: also
    // where its folder is still missing (writing it then fails and says so).
    Retype(box, scratch.Path("No CD\\menu.exe"));
    EXPECT_EQ(box->FileName(), scratch.Path("No CD\\menu.exe"));
    box->SetDialogKind(dkSavePicture);
    EXPECT_EQ(box->FileName(), scratch.Path("No CD\\menu.exe"));
    // Quoted as the box shows a chosen name: the quotes go.
    Retype(box, "\"" + target + "\"");
    EXPECT_EQ(box->FileName(), target);
}

TEST_F(FileNameBoxes, TheButtonOpensADialogOfTheBoxKind) {
    TScriptedInteraction seam;
    // Each box kind paired with the common dialog kind its button must open; picture kinds use the
    // plain open and save dialogs.
    const std::pair<TFileDialogKind, TCommonDialogKind> kinds[] = {
        {dkSave, cdkSave}, {dkOpen, cdkOpen}, {dkSavePicture, cdkSave}, {dkOpenPicture, cdkOpen}};
    std::vector<TCommonDialogKind> expected;
    for (const auto& [kind, dialog] : kinds) {
        box->SetDialogKind(kind);
        PressButton(box);
        expected.push_back(dialog);
        // Dialogs records every press, so comparing the whole list also proves no extra dialog
        // opened.
        EXPECT_EQ(seam.Dialogs, expected) << "after the button of a " << TypeInfo<TFileDialogKind>()->EnumName(kind);
    }
}

TEST_F(FileNameBoxes, BrowsingElsewhereLeavesTheCurrentFolderAsItWas) {
    TScriptedInteraction seam;
    ASSERT_TRUE(CreateDir(scratch.Path("elsewhere")));
    // Puts the test process's folder back even when an expectation fails.
    TCurrentDirKeeper restoreAfterTheTest;
    const std::string start = GetCurrentDir();
    const std::string chosen = scratch.Path("elsewhere\\chosen.txt");
    // The cancelled answer runs first, so the folder must be restored whether or not the dialog
    // was confirmed.
    for (bool confirm : {false, true}) {
        // As the system's dialog does: each folder opened becomes current.
        seam.DialogAnswers.push_back([&, confirm](TCommonDialogKind, void* data) {
            EXPECT_TRUE(SetCurrentDir(scratch.Path("elsewhere")));
            strcpy(static_cast<OPENFILENAMEA*>(data)->lpstrFile, chosen.c_str());
            return confirm;
        });
        PressButton(box);
        EXPECT_EQ(GetCurrentDir(), start) << (confirm ? "confirmed" : "cancelled");
    }
    // Only the confirmed answer set the name.
    EXPECT_EQ(box->FileName(), chosen);
}

TEST_F(FileNameBoxes, ADialogKindChangeKeepsTheDialogsSettings) {
    box->SetDialogKind(dkSave);
    box->SetDefaultExt("exe");
    box->SetFilter("Programs (*.exe)|*.exe");
    box->SetFilterIndex(2);
    box->SetDialogOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly});
    // The dialog object's class follows the box kind.
    EXPECT_TRUE(dynamic_cast<TSaveDialog*>(box->Dialog()));
    box->SetDialogKind(dkOpenPicture);
    EXPECT_TRUE(dynamic_cast<TOpenPictureDialog*>(box->Dialog()));
    EXPECT_EQ(box->DefaultExt(), "exe");
    EXPECT_EQ(box->Filter(), "Programs (*.exe)|*.exe");
    EXPECT_EQ(box->FilterIndex(), 2);
    EXPECT_EQ(box->DialogTitle(), "Browse");
    // Default extension, filter, index and options all carried over to the new dialog, while the
    // title stayed at its default.
    EXPECT_EQ(box->DialogOptions(), (TOpenOptions{ofOverwritePrompt, ofHideReadOnly}));
    int dialogs = 0;
    // The box owns its one dialog; the old one is gone.
    for (int i = 0; i < box->ComponentCount(); ++i) dialogs += dynamic_cast<TOpenDialog*>(box->Components(i)) != nullptr;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(FileNameBoxes, TheButtonRunsTheDialogWithErrorBoxesOffAndTakesItsAnswer) {
    TScriptedInteraction seam;
    const std::string current = MakeFile("current file.txt");
    const std::string chosen = scratch.Path("other folder\\chosen one.txt");
    box->SetFileName(current);
    box->SetFilter("Text (*.txt)|*.txt");
    std::vector<std::string> events;
    box->OnButtonClick = [&](TObject*) { events.push_back("button"); };
    box->OnBeforeDialog = [&](TObject*, std::string& name, bool&) { events.push_back("before " + name); };
    box->OnAfterDialog = [&](TObject*, std::string& name, bool& action) {
        events.push_back("after " + name + (action ? " +" : " -"));
    };
    UINT modeInDialog = 0;
    seam.DialogAnswers.push_back([&](TCommonDialogKind kind, void* data) {
        auto* ofn = static_cast<OPENFILENAMEA*>(data);
        EXPECT_EQ(kind, cdkOpen);
        // The start folder is the folder of the box's current file.
        EXPECT_STREQ(ofn->lpstrInitialDir, scratch.Folder().c_str());
        EXPECT_STREQ(ofn->lpstrFile, current.c_str());
        EXPECT_STREQ(ofn->lpstrTitle, "Browse");
        // SetErrorMode returns the previous mode, so setting and restoring reads the mode that was
        // active inside the dialog.
        modeInDialog = SetErrorMode(0);
        SetErrorMode(modeInDialog);
        strcpy(ofn->lpstrFile, chosen.c_str());
        return true;
    });
    const UINT before = SetErrorMode(0);
    SetErrorMode(before);
    PressButton(box);
    // These two bits must be set while the dialog runs.
    EXPECT_EQ(modeInDialog & 0x8001u, 0x8001u);
    const UINT after = SetErrorMode(0);
    SetErrorMode(after);
    // The mode the box set is undone after the dialog.
    EXPECT_EQ(after, before);
    // The click handler runs first, then the before handler with the current name, then the after
    // handler with the chosen name and a confirmed action.
    EXPECT_EQ(events, (std::vector<std::string>{"button", "before " + current, "after " + chosen + " +"}));
    EXPECT_EQ(box->Text(), "\"" + chosen + "\"");
    // The next start folder becomes the chosen file's folder, with its trailing backslash.
    EXPECT_EQ(box->InitialDir(), scratch.Path("other folder\\"));

    // A handler that says no keeps the dialog shut.
    box->OnBeforeDialog = [&](TObject*, std::string&, bool& action) { action = false; };
    PressButton(box);
    // Still one dialog: the handler's false action skipped the second.
    EXPECT_EQ(seam.Dialogs.size(), 1u);
}

TEST_F(FileNameBoxes, DropsTakeTheFirstNameUnlessManyAreAllowed) {
    // Drops are off until AcceptFiles is set.
    EXPECT_FALSE(AcceptsFiles(box));
    box->SetAcceptFiles(true);
    EXPECT_TRUE(AcceptsFiles(box));
    int drops = 0;
    box->OnDropFiles = [&](TObject*) { ++drops; };
    const std::string a = MakeFile("a one.txt"), b = MakeFile("b.txt"), c = MakeFile("c.txt");
    EXPECT_EQ(Drop(box, {a, b, c}), 0);
    EXPECT_EQ(box->FileName(), a);
    // Without multiple selection, only the first name is taken and DialogFiles stays empty.
    EXPECT_EQ(box->DialogFiles()->Count(), 0);
    box->SetDialogOptions(TOpenOptions{ofHideReadOnly, ofAllowMultiSelect});
    box->SetText("");
    Drop(box, {c, b, a});
    EXPECT_EQ(box->FileName(), c);
    // With multiple selection, every dropped name is kept in drop order, and FileName is the first
    // of them.
    ASSERT_EQ(box->DialogFiles()->Count(), 3);
    EXPECT_EQ(box->DialogFiles()->Strings(2), a);
    // Each of the two drops so far fired the handler once.
    EXPECT_EQ(drops, 2);
    // A name longer than the classic path limit arrives whole.
    const std::string longName = "C:\\" + std::string(300, 'x') + "\\file.txt";
    box->SetDialogOptions(TOpenOptions{ofHideReadOnly});
    Drop(box, {longName});
    EXPECT_EQ(box->FileName(), longName);
    // An empty drop changes nothing.
    Drop(box, {});
    EXPECT_EQ(box->FileName(), longName);

    box->SetAcceptFiles(false);
    EXPECT_FALSE(AcceptsFiles(box));
}

TEST(FileNameBoxLayout, AStoredAcceptFilesWaitsForTheWindow) {
    RegisterControlClasses();
    auto form = MakeForm();
    form->SetName("Host");
    auto* box = AddControl<TFilenameEdit>(form.get(), 10, 10, 300, 21);
    box->SetName("FilenameEdit1");
    box->SetAcceptFiles(true);
    box->SetFilter("Programs (*.exe)|*.exe");
    box->SetDialogKind(dkSave);
    box->SetDefaultExt("exe");
    // The form is streamed out and then read into a second form.
    const std::string text = WriteComponentToText(form.get());
    EXPECT_NE(text.find("AcceptFiles = True"), std::string::npos) << text;
    // A title left at its default is not written.
    EXPECT_EQ(text.find("DialogTitle"), std::string::npos) << text;

    auto copy = MakeForm();
    ReadComponentFromText(copy.get(), text);
    auto* read = dynamic_cast<TFilenameEdit*>(copy->FindComponent("FilenameEdit1"));
    ASSERT_NE(read, nullptr);
    // Right after reading, the box has no window yet, only the stored property.
    EXPECT_FALSE(read->HandleAllocated());
    EXPECT_TRUE(read->AcceptFiles());
    EXPECT_EQ(read->DialogKind(), dkSave);
    EXPECT_EQ(read->DefaultExt(), "exe");
    EXPECT_EQ(read->Filter(), "Programs (*.exe)|*.exe");
    // AcceptsFiles asks for the handle, which makes the window. The stored setting must then reach
    // its style.
    EXPECT_TRUE(AcceptsFiles(read));
}

struct FolderBoxes : ScratchFolderTest {
    TOwned<TForm> form = MakeForm();
    TDirectoryEdit* box = AddControl<TDirectoryEdit>(form.get(), 10, 10, 300, 21);
};

TEST_F(FolderBoxes, DropsGiveTheFolderOfAFileOrTheFolderItself) {
    const std::string file = MakeFile("inside.txt");
    ASSERT_TRUE(CreateDir(scratch.Path("sub")));
    // A file stands for its folder. Without MultipleDirs, only the first dropped name counts.
    Drop(box, {file, scratch.Path("sub")});
    EXPECT_EQ(box->Text(), scratch.Folder());
    Drop(box, {scratch.Path("sub")});
    EXPECT_EQ(box->Text(), scratch.Path("sub"));
    box->SetMultipleDirs(true);
    Drop(box, {file, scratch.Path("sub")});
    // With MultipleDirs, each dropped folder is added after the existing text with ';'. Here that
    // gives "sub", then the file's folder, then "sub" again.
    EXPECT_EQ(box->Text(), scratch.Path("sub") + ";" + scratch.Folder() + ";" + scratch.Path("sub"));
}

TEST_F(FolderBoxes, LongNamesOfEachListedFolder) {
    ASSERT_TRUE(CreateDir(scratch.Path("Long Name Folder")));
    char shortPath[MAX_PATH] = {};
    // Gets the short 8.3 form of the folder name, which the box must expand.
    GetShortPathNameA(scratch.Path("Long Name Folder").c_str(), shortPath, MAX_PATH);
    box->SetText(shortPath);
    // Compared ignoring case, because the expanded name may differ from the long name only in
    // case.
    EXPECT_TRUE(SameText(box->LongName(), ExpandToLongPath(shortPath)));
    box->SetMultipleDirs(true);
    // The empty entry between the two semicolons is dropped, so two names come back.
    box->SetText(std::string(shortPath) + ";;" + shortPath);
    const std::string one = ExpandToLongPath(shortPath);
    EXPECT_EQ(box->LongName(), one + ";" + one);
}

// The folder a folder dialog was told to select first.
std::string g_selected;
WNDPROC g_static_proc = nullptr;

// Catches the select-first message that the folder dialog's callback sends, keeps its path, and
// passes every message on to the static window's own procedure.
LRESULT CALLBACK RecordSelection(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == BFFM_SETSELECTIONA) g_selected = reinterpret_cast<const char*>(lParam);
    return CallWindowProcA(g_static_proc, window, msg, wParam, lParam);
}

// The folder dialog of the class library, answered through the seam with
// the item of `folder` (nothing: cancelled) after its start-up callback
// ran on a stand-in window.
std::function<void*(void*)> AnswerFolder(const std::string& folder) {
    return [folder](void* browseInfo) -> void* {
        auto* info = static_cast<BROWSEINFOA*>(browseInfo);
        // A hidden static window stands in for the dialog, so the callback has a real window to
        // send messages to.
        TOwnedWindow standIn(
            CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
        g_static_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(standIn.Get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordSelection)));
        g_selected.clear();
        info->lpfn(standIn.Get(), BFFM_INITIALIZED, 0, info->lParam);
        standIn.Reset();
        // An item list made from the folder path is the dialog's answer; nullptr means the dialog
        // was cancelled.
        return folder.empty() ? nullptr : ILCreateFromPathA(folder.c_str());
    };
}

TEST_F(FolderBoxes, BrowsingElsewhereLeavesTheCurrentFolderAsItWas) {
    TScriptedInteraction seam;
    ASSERT_TRUE(CreateDir(scratch.Path("A")));
    ASSERT_TRUE(CreateDir(scratch.Path("elsewhere")));
    TCurrentDirKeeper restoreAfterTheTest;
    const std::string start = GetCurrentDir();
    // Both dialog kinds are tried, and each one is first cancelled and then answered with "A".
    for (TDirDialogKind kind : {dkLibrary, dkWin32}) {
        box->SetDialogKind(kind);
        for (const std::string& answer : {std::string(), scratch.Path("A")}) {
            auto answerFolder = AnswerFolder(answer);
            seam.FolderAnswers.push_back([&, answerFolder](void* browseInfo) {
                EXPECT_TRUE(SetCurrentDir(scratch.Path("elsewhere")));
                return answerFolder(browseInfo);
            });
            PressButton(box);
            EXPECT_EQ(GetCurrentDir(), start) << (kind == dkWin32 ? "shell dialog " : "library dialog ") << answer;
        }
    }
    EXPECT_EQ(box->Text(), scratch.Path("A"));
}

TEST_F(FolderBoxes, TheButtonAsksForAFolderAndAppendsWithMultipleDirs) {
    TScriptedInteraction seam;
    ASSERT_TRUE(CreateDir(scratch.Path("A")));
    ASSERT_TRUE(CreateDir(scratch.Path("B")));
    seam.FolderAnswers.push_back(AnswerFolder(scratch.Path("A")));
    PressButton(box);
    // With an empty box, the dialog is told to start at the root.
    EXPECT_EQ(g_selected, "\\");  // an empty box starts at the root
    EXPECT_EQ(box->Text(), scratch.Path("A"));
    EXPECT_EQ(box->InitialDir(), scratch.Path("A"));

    box->SetMultipleDirs(true);
    // With the caret at 0 and nothing selected, the new folder still goes after the existing text.
    box->SetSelStart(0);
    seam.FolderAnswers.push_back(AnswerFolder(scratch.Path("B")));
    PressButton(box);
    EXPECT_EQ(g_selected, scratch.Path("A"));
    EXPECT_EQ(box->Text(), scratch.Path("A") + ";" + scratch.Path("B"));
    // A whole selection is replaced.
    box->SelectAll();
    seam.FolderAnswers.push_back(AnswerFolder(scratch.Path("B")));
    PressButton(box);
    EXPECT_EQ(box->Text(), scratch.Path("B"));
    // Cancelled: unchanged.
    PressButton(box);
    EXPECT_EQ(box->Text(), scratch.Path("B"));
    EXPECT_EQ(seam.Dialogs, std::vector<TCommonDialogKind>(4, cdkBrowseFolder));

    // The shell's own dialog kind goes the same way.
    box->SetMultipleDirs(false);
    box->SetDialogKind(dkWin32);
    // A missing folder as the start must not stop the shell kind from answering.
    box->SetText(scratch.Path("missing"));
    seam.FolderAnswers.push_back(AnswerFolder(scratch.Path("A")));
    PressButton(box);
    EXPECT_EQ(box->Text(), scratch.Path("A"));
}

}  // namespace

namespace {

TEST(FileDirEditLook, BothBoxesOnAFormForTheScreenshot) {
    auto form = MakeForm(340, 110);
    form->SetCaption("File and folder boxes");
    auto* file = AddControl<TFilenameEdit>(form.get(), 10, 10, 300, 21);
    auto* folder = AddControl<TDirectoryEdit>(form.get(), 10, 45, 300, 21);
    file->SetFileName("C:\\Program Files\\Menu\\read me.txt");
    folder->SetText("C:\\windows");
    folder->SetEnabled(false);
    ShowAndWait(form.get());
    // Saves the whole form as an image for visual inspection.
    TWindowPixels pixels(form->Handle(), true);
    pixels.SavePng(ScreenshotFolder() + "file_dir_edits.png");
    // The button's picture sits inside the box's right end: the glyph's
    // yellow folder is on screen.
    TWindowPixels client(file->ButtonHolder()->Handle());
    int yellow = 0;
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) yellow += client.At(x, y) == RGB(255, 255, 0);
    EXPECT_GT(yellow, 20);
}

}  // namespace
