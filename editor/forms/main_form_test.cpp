/*
 * Drives the editor's main window, entry dialog, preview and copy dialog the way a person would:
 * through their click handlers, and through keys and mouse clicks sent to their windows. The
 * fixture creates the forms once for all tests and runs File/New before each one. Each test gets
 * its own TScriptedInteraction, which takes answers for message boxes, modal forms and common
 * dialogs from queues and records what was shown. A test queues its answers first, then calls a
 * handler, then checks the tree, the entry records, the files written, the boxes' texts, owners
 * and flags, and the pixels on screen. Files are written relative to the current folder and
 * removed again; tests that change the current folder restore it with TCurrentDirKeeper.
 */
#include "editor/forms/main_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include "classlib/gui/application.h"
#include "editor/forms/editor_classes.h"
#include "classlib/comctrls/comctrls.h"
#include "classlib/dialogs/dialogs.h"
#include "editor/document/document_binding.h"
#include "editor/document/document_codec.h"
#include "editor/document/nested_document_test.h"
#include "editor/document/entry_data.h"
#include "editor/document/document_file.h"
#include "editor/document/test_holder_test.h"
#include "classlib/core/current_dir_keeper.h"
#include "classlib/core/fileutils.h"
#include "classlib/testing/caption_ink.h"
#include "classlib/core/scratch_folder_test.h"
#include "classlib/core/font.h"
#include "classlib/core/scope_exit.h"
#include "classlib/gui/graphics_objects.h"
#include "classlib/gui/scoped_win32.h"
#include "controls/bitmap_test_support.h"
#include "classlib/testing/gui_testing.h"
#include "classlib/testing/long_texts.h"
#include "classlib/testing/solid_bitmap_file.h"
#include "classlib/testing/tree_item_recorder.h"
#include "classlib/testing/window_typing.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/file_backend.h"
#include "classlib/core/paths.h"
#include "classlib/core/resstrings.h"
#include "editor/builder/exe_builder.h"
#include "classlib/core/streams.h"
#include "classlib/core/strutils.h"
#include "classlib/gui/win32.h"
#include <commdlg.h>
#include "editor/forms/new_server_form.h"
#include "player/play_form.h"
#include "controls/file_dir_edit.h"
#include "controls/image_btn.h"
#include "controls/themed_bitbtn.h"
#include "controls/prism_color_combo_box.h"
#include "pixwell/pixwell.h"
#include "shell/shell_namespace.h"
#include "classlib/stdctrls/buttons.h"
#include "classlib/stdctrls/extctrls.h"
#include "classlib/stdctrls/stdctrls.h"
#include "classlib/core/treenodes.h"
#include "test_support/file_contents.h"

namespace {

using test_support::ReadFileText;

// Types into an edit box as a person does, key by key: key down, the
// character, key up.
void TypeInto(TWinControl* edit, const std::string& text) {
    // Sends rather than posts each message, so every key is handled before the next one goes out.
    HWND window = edit->Handle();
    for (char ch : text) {
        // VkKeyScanA gives -1 for a character no key produces; the key messages then carry virtual
        // key 0, while WM_CHAR still delivers the character.
        SHORT scan = VkKeyScanA(ch);
        // The low byte is the virtual-key code; the shift state in the high byte is not sent.
        WPARAM key = scan == -1 ? 0 : LOBYTE(scan);
        SendMessageA(window, WM_KEYDOWN, key, 1);
        SendMessageA(window, WM_CHAR, static_cast<unsigned char>(ch), 1);
        // A key-up lParam: repeat count one, with the previous-state and transition bits set as
        // the system sets them for a release.
        SendMessageA(window, WM_KEYUP, key, 0xC0000001);
    }
    // Runs whatever the handlers posted, such as change notifications, so the caller sees their
    // effects.
    DrainMessages();
}

// The temporary folder pointed elsewhere for a scope.
class TTemporaryFolderAt {
public:
    // Records whether TMP was set and to what, then points it at folder; the destructor puts the
    // old value back.
    explicit TTemporaryFolderAt(const std::string& folder) {
        char value[MAX_PATH] = {};
        // A return of zero means TMP was not set; the destructor then removes the variable again
        // by passing nullptr.
        had_ = GetEnvironmentVariableA("TMP", value, MAX_PATH) != 0;
        old_ = value;
        SetEnvironmentVariableA("TMP", folder.c_str());
    }
    ~TTemporaryFolderAt() { SetEnvironmentVariableA("TMP", had_ ? old_.c_str() : nullptr); }

private:
    // Set only by the constructor; tells the destructor whether to restore old_ or to delete the
    // variable.
    bool had_;
    std::string old_;
};

// The editor's windows, created once as the program creates them.
class EditorTest : public testing::Test {
protected:
    // Registers the editor's classes, then creates the forms in the program's order, only while
    // MainForm is still null, so later runs of the suite reuse the same windows.
    static void SetUpTestSuite() {
        RegisterEditorClasses();
        if (!MainForm) {
            Application->CreateForm(MainForm);
            Application->CreateForm(NewServerForm);
            Application->CreateForm(PlayForm);
            Application->CreateForm(CopyFileForm);
            // Taken before any test runs, so it holds the layouts' own document, not File/New's.
            started = CaptureMenuDocument(*MainForm);
        }
    }

    // The document the windows held as created, before any test.
    static inline TMenuDocument started;

    // File/New asks before it discards anything; the queued IDOK confirms it, and clearing Boxes
    // afterwards leaves each test counting only its own boxes.
    void SetUp() override {
        seam.BoxAnswers.push_back(IDOK);
        MainForm->NewMenuBtnClick(nullptr);
        seam.Boxes.clear();
    }

    // The tree's first node is the root, whose caption File/New sets to "Themes".
    TTreeNode* Root() { return MainForm->TreeView1->Items()->GetFirstNode(); }
    void Select(TTreeNode* node) { MainForm->TreeView1->SetSelected(node); }

    // Selects the parent first because New category places the node by the selection; with an
    // entry selected, the node goes into that entry's category. The new node ends up selected, and
    // its text is set on the node directly.
    TTreeNode* AddCategory(TTreeNode* parent, const std::string& text) {
        Select(parent);
        MainForm->NewFolderBtnClick(nullptr);
        TTreeNode* node = MainForm->TreeView1->Selected();
        node->SetText(text);
        return node;
    }

    // Answers the entry dialog as a person filling it in would.
    TTreeNode* AddEntry(TTreeNode* category, const std::string& caption, const std::string& text = "body",
                        const std::string& file = "", const std::string& picture = "") {
        Select(category);
        // The answer runs later, inside NewBtnClick's modal call, so it copies its arguments;
        // returning mrOk makes the handler add the entry, which is then the selection.
        seam.ModalAnswers.push_back([=](TObject*) {
            NewServerForm->Edit1->SetText(caption);
            NewServerForm->Memo1->SetText(text);
            NewServerForm->FilenameEdit1->SetText(file);
            NewServerForm->FilenameEdit2->SetText(picture);
            return mrOk;
        });
        MainForm->NewBtnClick(nullptr);
        return MainForm->TreeView1->Selected();
    }

    // Shows the preview as a person opens it and returns the colour it
    // shows inside the picture of the page's entry, below its caption.
    COLORREF PreviewPictureColour(const std::string& caption) {
        // Measures the caption in the player's caption font on the screen's DC, so the sampled
        // point lands below the caption, inside the picture. With an extent 28 pixels high, the
        // point is (20, 28*2 + 10 + 5) = (20, 71).
        SIZE extent{};
        {
            // The DC and the selected font are released at the end of this block, before the
            // preview is shown.
            TWindowDC dc(nullptr);
            TSelectedObject font(dc, FontHandle(*PlayForm->FontDialog1->Font()));
            GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
        }
        // Stays CLR_INVALID if the preview never runs its modal step, so such a run fails the
        // colour check.
        COLORREF shown = CLR_INVALID;
        // Runs in place of the preview's modal loop: it shows the form, lets it paint, reads one
        // pixel of the scroll box's window, hides the form and cancels. It captures by reference
        // because it runs before PreViewBtnClick returns.
        seam.ModalAnswers.push_back([&](TObject*) {
            PlayForm->Show();
            DrainMessages();
            shown = TWindowPixels(PlayForm->ScrollBox1->Handle()).At(20, extent.cy * 2 + 10 + 5);
            PlayForm->Hide();
            return mrCancel;
        });
        MainForm->PreViewBtnClick(nullptr);
        return shown;
    }

    // One flag per command button; the defaulted comparison lets a test compare all five at once.
    struct Buttons {
        bool New, Del, Edit, Up, Down;
        bool operator==(const Buttons&) const = default;
    };
    // Calls the tree's change handler first, so the buttons reflect the selection made by Select
    // before they are read.
    Buttons Enabled() {
        MainForm->TreeView1Change(nullptr, nullptr);
        return {MainForm->NewBtn->Enabled(), MainForm->DelBtn->Enabled(), MainForm->EditBtn->Enabled(),
                MainForm->MoveUp->Enabled(), MainForm->MoveDown->Enabled()};
    }

    // Created anew for each test, so queued answers and recorded boxes never carry over into the
    // next test.
    TScriptedInteraction seam;
};

// started is the document as the forms were created, before any File/New; NewMenuDocument is what
// File/New makes. The two differ, for example in the window colour.
TEST_F(EditorTest, StartsWithTheStartUpDocumentAndFileNewMakesTheEmptyOne) {
    // The layouts hold the start-up document, window colour $D8E9EC.
    EXPECT_EQ(started, TMenuDocument{});
    EXPECT_EQ(TMenuDocument{}.Settings.WindowColor, 0xD8E9EC);

    // File/New (run before each test): the root alone, the empty document's
    // settings (window colour clBtnFace) and the fonts the player keeps for it.
    EXPECT_EQ(MainForm->Caption(), "Vortel Quillory 1.1 - [noname.qbx]");
    // File/New leaves the root alone, with nothing selected.
    EXPECT_EQ(Root()->Text(), "Themes");
    EXPECT_EQ(MainForm->TreeView1->Items()->Count(), 1);
    EXPECT_EQ(MainForm->TreeView1->Selected(), nullptr);
    EXPECT_EQ(CaptureMenuDocument(*MainForm), NewMenuDocument());
    EXPECT_EQ(MainForm->PrismColorComboBox3->ColorValue(), clBtnFace);
    EXPECT_EQ(FontRecordOf(*PlayForm->FontDialog3->Font()), NewMenuDocument().CaptionFont);
    EXPECT_EQ(FontRecordOf(*PlayForm->FontDialog4->Font()), NewMenuDocument().MainTextFont);
    // -24 and -15 are pixel heights, the player's start-up fonts, which File/New gives back.
    EXPECT_EQ(PlayForm->FontDialog1->Font()->Height(), -24);
    EXPECT_EQ(PlayForm->FontDialog2->Font()->Height(), -15);
    // The title shows only the document's file name, not its folder.
    EXPECT_EQ(EditorTitle("C:\\docs\\menu.qbx"), "Vortel Quillory 1.1 - [menu.qbx]");
}

TEST_F(EditorTest, ThePlayerCarriesTheShellComponentOnMyComputer) {
    // Looked up by component name, so the test fails cleanly if the player does not carry it.
    auto* shell = dynamic_cast<TShellNamespace*>(PlayForm->FindComponent("ShellNamespace1"));
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->Filter(), L"*");
    EXPECT_EQ(shell->SpecialFolder(), SF_DRIVES);
    EXPECT_EQ(shell->Folder(), L"");
    // Loaded on the player: shell dialogs belong to the player's window.
    EXPECT_EQ(shell->OwnerWindow(), PlayForm->Handle());
}

// Tree built here: root > Software > [Tools, Editor, Viewer], and root > Docs. Up and Down are
// enabled only when a neighbour of the same kind exists, category beside category and entry beside
// entry.
TEST_F(EditorTest, ButtonsFollowTheSelection) {
    TTreeNode* software = AddCategory(Root(), "Software");
    TTreeNode* tools = AddCategory(software, "Tools");
    TTreeNode* editor = AddEntry(software, "Editor");
    TTreeNode* viewer = AddEntry(software, "Viewer");
    TTreeNode* docs = AddCategory(Root(), "Docs");

    Select(nullptr);
    // With nothing selected only New is offered; with the root selected, nothing at all.
    EXPECT_EQ(Enabled(), (Buttons{true, false, false, false, false}));
    Select(Root());
    EXPECT_EQ(Enabled(), (Buttons{false, false, false, false, false}));
    Select(software);  // a category below the root takes entries
    EXPECT_EQ(Enabled(), (Buttons{true, true, false, false, true}));
    Select(docs);
    EXPECT_EQ(Enabled(), (Buttons{true, true, false, true, false}));
    Select(tools);  // nested: its previous sibling is none, the next an entry
    // Tools is Software's first child, and its next sibling is the entry Editor, so neither move
    // is offered.
    EXPECT_EQ(Enabled(), (Buttons{true, true, false, false, false}));
    Select(editor);  // an entry after a category, before an entry
    // Editor follows the category Tools, so Up is off; Viewer follows it, so Down is on.
    EXPECT_EQ(Enabled(), (Buttons{true, true, true, false, true}));

    // Moves stay among siblings of one kind.
    MainForm->MoveUpClick(nullptr);
    EXPECT_EQ(editor->Index(), 1);
    // Moving down swaps Editor with Viewer: Editor goes to index 2 and Viewer to 1, and the
    // selection follows Editor.
    MainForm->MoveDownClick(nullptr);
    EXPECT_EQ(editor->Index(), 2);
    EXPECT_EQ(viewer->Index(), 1);
    EXPECT_EQ(MainForm->TreeView1->Selected(), editor);
    EXPECT_EQ(Enabled(), (Buttons{true, true, true, true, false}));
}

TEST_F(EditorTest, NewEntriesAndCategoriesGoWhereTheSelectionSays) {
    TTreeNode* software = AddCategory(Root(), "Software");
    // The entry dialog answers with a two-line body, a linked file and a picture.
    TTreeNode* entry = AddEntry(software, "Editor", "Text\r\nmore", "setup.exe", "pic.bmp");
    EXPECT_EQ(entry->Parent(), software);
    // Entries use image 1, and image 3 when selected; categories use 0 and 2.
    EXPECT_EQ(entry->ImageIndex(), 1);
    EXPECT_EQ(entry->SelectedIndex(), 3);
    // The node's Data points at the entry's record, which holds the body and both linked names.
    auto* data = static_cast<TEntryData*>(entry->Data());
    EXPECT_STREQ(data->Text, "Text\r\nmore");
    EXPECT_STREQ(data->LinkedFile, "setup.exe");
    EXPECT_STREQ(data->LinkedPicture, "pic.bmp");

    // With an entry selected, a new entry is its sibling; a new category
    // goes into the entry's category.
    TTreeNode* second = AddEntry(entry, "Second");
    EXPECT_EQ(second->Parent(), software);
    TTreeNode* category = AddCategory(second, "New");
    EXPECT_EQ(category->Parent(), software);
    EXPECT_EQ(category->ImageIndex(), 0);
    EXPECT_EQ(category->SelectedIndex(), 2);

    // Nothing below the root directly; a cancelled dialog adds nothing.
    Select(Root());
    MainForm->NewBtnClick(nullptr);
    Select(software);
    // A cancelled dialog must leave the count unchanged, so no node is left behind half made.
    seam.ModalAnswers.push_back([](TObject*) { return mrCancel; });
    int before = MainForm->TreeView1->Items()->Count();
    MainForm->NewBtnClick(nullptr);
    EXPECT_EQ(MainForm->TreeView1->Items()->Count(), before);
}

// The entry dialog opens filled from the record; only the fields the answer changes may differ
// afterwards.
TEST_F(EditorTest, EditingAnEntryRewritesItsRecord) {
    TTreeNode* entry = AddEntry(AddCategory(Root(), "Software"), "Editor", "old", "a.exe", "a.bmp");
    seam.ModalAnswers.push_back([](TObject*) {
        EXPECT_EQ(NewServerForm->Edit1->Text(), "Editor");
        // OK is enabled because the caption box is not empty.
        EXPECT_TRUE(NewServerForm->OkBtn->Enabled());
        NewServerForm->Edit1->SetText("Renamed");
        NewServerForm->Memo1->SetText("a much longer body text");
        NewServerForm->FilenameEdit1->SetText("");
        return mrOk;
    });
    MainForm->EditBtnClick(nullptr);
    EXPECT_EQ(entry->Text(), "Renamed");
    auto* data = static_cast<TEntryData*>(entry->Data());
    EXPECT_STREQ(data->Text, "a much longer body text");
    EXPECT_STREQ(data->LinkedFile, "");
    // The picture box was left alone, so its name survives the rewrite.
    EXPECT_STREQ(data->LinkedPicture, "a.bmp");
}

// Replaces an edit's text by typing, as a person does after selecting it.
void Retype(TWinControl* edit, const std::string& text) {
    // Selects the whole text first, so the typed text replaces it.
    SendMessageA(edit->Handle(), EM_SETSEL, 0, -1);
    // Types into the window itself, so the box reacts as it does to a person's keys.
    TypeIntoWindow(edit->Handle(), text);
}

// A click on a file box's button.
void PressBoxButton(TFilenameEdit* box) {
    // Makes sure the button's window exists before the mouse messages are sent to it.
    box->ButtonHolder()->HandleNeeded();
    // A press and release at (8, 8), inside the button, count as one click.
    MouseDownAt(box->Button(), 8, 8);
    MouseUpAt(box->Button(), 8, 8);
}

TEST_F(EditorTest, TypedFileNamesWithBlanksReachTheEntryWhole) {
    // Names relative to the CD, which do not exist as seen from here.
    Select(AddCategory(Root(), "Docs"));
    // The boxes are filled by typing, not by SetText, so their key handling sees the blanks. The
    // answer confirms only if OK is enabled, so a refused name fails the assertion that follows.
    seam.ModalAnswers.push_back([](TObject*) {
        Retype(NewServerForm->Edit1, "Manual");
        Retype(NewServerForm->FilenameEdit2, "pics\\my picture.bmp");
        Retype(NewServerForm->FilenameEdit1, "My Files\\doc page.html");
        return NewServerForm->OkBtn->Enabled() ? mrOk : mrCancel;
    });
    MainForm->NewBtnClick(nullptr);
    TTreeNode* entry = MainForm->TreeView1->Selected();
    ASSERT_EQ(entry->Text(), "Manual");
    auto* data = static_cast<TEntryData*>(entry->Data());
    EXPECT_STREQ(data->LinkedFile, "My Files\\doc page.html");
    EXPECT_STREQ(data->LinkedPicture, "pics\\my picture.bmp");

    // Shown again quoted, as the boxes show a chosen name; a name left alone
    // comes back unchanged, one typed with its quotes is stored without.
    std::string shownFile, shownPicture, pictureFilter, fileFilter;
    // Reads what the boxes show when the dialog reopens, then retypes the picture name wrapped in
    // quotes.
    seam.ModalAnswers.push_back([&](TObject*) {
        shownFile = NewServerForm->FilenameEdit1->Text();
        shownPicture = NewServerForm->FilenameEdit2->Text();
        pictureFilter = NewServerForm->FilenameEdit2->Filter();
        fileFilter = NewServerForm->FilenameEdit1->Filter();
        Retype(NewServerForm->FilenameEdit2, "\"pics\\other picture.bmp\"");
        return mrOk;
    });
    MainForm->EditBtnClick(nullptr);
    // The dialog shows stored names in quotes, as the boxes show a chosen name; the record keeps
    // them without quotes.
    EXPECT_EQ(shownFile, "\"My Files\\doc page.html\"");
    EXPECT_EQ(shownPicture, "\"pics\\my picture.bmp\"");
    EXPECT_EQ(pictureFilter, GetDIBOpenFilter()) << "the picture box offers the image library's formats";
    EXPECT_EQ(fileFilter, "All files (*.*)|*.*");
    EXPECT_STREQ(data->LinkedFile, "My Files\\doc page.html");
    EXPECT_STREQ(data->LinkedPicture, "pics\\other picture.bmp");

    // The saved document holds them whole.
    MainForm->savefile("editor_typed_names.qbx");
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);
    MainForm->openfile("editor_typed_names.qbx");
    std::remove("editor_typed_names.qbx");
    // The first child of the root is the category Docs, and its first child is the entry.
    TTreeNode* read = Root()->getFirstChild()->getFirstChild();
    ASSERT_NE(read, nullptr);
    auto* readData = static_cast<TEntryData*>(read->Data());
    EXPECT_STREQ(readData->LinkedFile, "My Files\\doc page.html");
    EXPECT_STREQ(readData->LinkedPicture, "pics\\other picture.bmp");
}

TEST_F(EditorTest, DestinationBoxTakesATargetWithBlanksWhole) {
    // The destination box is a save box with its default extension and filter.
    EXPECT_EQ(MainForm->EXENameEdit->DialogKind(), dkSave);
    EXPECT_EQ(MainForm->EXENameEdit->DefaultExt(), "exe");
    EXPECT_EQ(MainForm->EXENameEdit->Filter(), "EXE-Dateien (*.exe)|*.exe");
    // The folder is made first, so the name with a blank points at a folder that exists.
    CreateDir("build out");
    Retype(MainForm->EXENameEdit, "build out\\my menu.exe");
    EXPECT_EQ(MainForm->EXENameEdit->FileName(), "build out\\my menu.exe");
    // A target is never read as a program with parameters, also where its
    // folder is still missing.
    Retype(MainForm->EXENameEdit, "no such folder\\my menu.exe");
    // Where the folder is missing, the box still returns the name whole and does not split it at
    // the blank into a program and its parameters.
    EXPECT_EQ(MainForm->EXENameEdit->FileName(), "no such folder\\my menu.exe");
    // Emptied afterwards because the form, and so this box, outlives the test.
    MainForm->EXENameEdit->SetText("");
    RemoveDirectoryA("build out");
}

TEST_F(EditorTest, TheTargetIsTheWholeNameAsTyped) {
    EXPECT_EQ(MainForm->EXENameEdit->DialogKind(), dkSave);
    EXPECT_EQ(MainForm->EXENameEdit->DefaultExt(), "exe");
    EXPECT_EQ(MainForm->EXENameEdit->Filter(), "EXE-Dateien (*.exe)|*.exe");
    // An entry is added so that the build has something to carry; the library copy is turned off
    // so that only the executable is written.
    AddEntry(AddCategory(Root(), "Software"), "Editor");
    MainForm->CopyDLLCheck->SetChecked(false);
    const std::string here = IncludeTrailingBackslash(GetCurrentDir());

    // A folder that is not there is named, and nothing is written anywhere.
    RemoveDirectoryA((here + "My CD").c_str());
    std::remove((here + "My").c_str());
    MainForm->EXENameEdit->SetText("");
    // Typed as a person would, so the name with a blank goes through the box's own parsing.
    TypeInto(MainForm->EXENameEdit, here + "My CD\\menu.exe");
    MainForm->MakeEXEBtnClick(nullptr);
    // Exactly one box: the error comes before any other step of the build.
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "The folder for the exe file does not exist!");
    EXPECT_FALSE(seam.Boxes[0].HasCaption);
    EXPECT_EQ(seam.Boxes[0].Flags, unsigned(MB_ICONERROR));
    EXPECT_EQ(seam.Boxes[0].Owner, MainForm->Handle());
    // A file "My" here would mean the name had been cut at the blank.
    EXPECT_FALSE(FileExists(here + "My")) << "no file at another place";
    EXPECT_FALSE(DirectoryExists(here + "My CD"));

    // Where the folder is there, blanks belong to the name as well; the
    // autorun file quotes such a name so that it is read whole.
    CreateDir("build out");
    // Removes an earlier build's output, so this build runs without the overwrite question.
    std::remove("build out\\my menu.exe");
    MainForm->EXENameEdit->SetText("");
    TypeInto(MainForm->EXENameEdit, "build out\\my menu.exe");
    seam.Boxes.clear();
    MainForm->MakeEXEBtnClick(nullptr);
    ASSERT_FALSE(seam.Boxes.empty());
    EXPECT_EQ(seam.Boxes.back().Text, "The exe file could be successfully created.");
    EXPECT_TRUE(FileExists("build out\\my menu.exe"));
    EXPECT_FALSE(FileExists("build out\\my"));
    // Creating the autorun file needs the name typed above; the blank in "my menu.exe" makes it
    // write the name in quotes.
    MainForm->AutoRunBtnClick(nullptr);
    EXPECT_EQ(seam.Boxes.back().Text, "File successfully created!");
    EXPECT_EQ(ReadFileText("build out\\autorun.inf"), "[autorun]\r\nopen=\"my menu.exe\"\r\n");

    // A name the box's dialog put in double quotes is taken without them.
    MainForm->EXENameEdit->SetFileName("build out\\my menu.exe");
    EXPECT_EQ(MainForm->EXENameEdit->Text(), "\"build out\\my menu.exe\"");
    seam.Boxes.clear();
    // The executable from the build above is still there, so the build asks before overwriting;
    // IDYES answers that question.
    seam.BoxAnswers.push_back(IDYES);
    MainForm->MakeEXEBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[0].Text, "The exe file still exists! Would you like to overwrite the file?");
    EXPECT_EQ(seam.Boxes[1].Text, "The exe file could be successfully created.");

    // Restores the settings other tests expect, then removes the files and the folder.
    MainForm->CopyDLLCheck->SetChecked(true);
    MainForm->EXENameEdit->SetText("");
    for (const char* file : {"build out\\my menu.exe", "build out\\autorun.inf"}) std::remove(file);
    RemoveDirectoryA("build out");
}

// The names in a folder, sorted.
std::vector<std::string> FolderContents(const std::string& folder) {
    // Lists only the folder itself, not its subfolders; sorting makes the result independent of
    // the order the system returns the names in.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(EditorTest, ATargetTypedWithForwardSlashesGetsEveryFileBesideIt) {
    const std::string here = IncludeTrailingBackslash(GetCurrentDir());
    // Starts from an empty folder, so the contents checked below are only what this test writes.
    std::filesystem::remove_all("slashes");
    std::filesystem::create_directories("slashes\\cds\\cd2\\docs");
    // The entry's file is named with backslashes and its picture with forward slashes, both in
    // full, below the folder the executable will land in.
    AddEntry(AddCategory(Root(), "Software"), "Editor", "body", here + "slashes\\cds\\cd2\\docs\\readme.txt",
             here + "slashes/cds/cd2/docs/red.bmp");
    // With the relative setting on, the build stores the links relative to the executable's
    // folder.
    MainForm->RealativCheck->SetChecked(true);
    MainForm->CopyDLLCheck->SetChecked(true);
    // The target mixes both separators, so any split at a slash would show up as a stray file or
    // folder.
    Retype(MainForm->EXENameEdit, here + "slashes\\cds/cd2/menu.exe");
    MainForm->MakeEXEBtnClick(nullptr);
    MainForm->AutoRunBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[0].Text, "The exe file could be successfully created.");
    EXPECT_EQ(seam.Boxes[1].Text, "File successfully created!");

    // Each level holds only the next folder, so nothing landed at a wrong place along the path.
    EXPECT_EQ(FolderContents("slashes"), std::vector<std::string>{"cds"});
    EXPECT_EQ(FolderContents("slashes\\cds"), std::vector<std::string>{"cd2"});
    EXPECT_EQ(FolderContents("slashes\\cds\\cd2"),
              (std::vector<std::string>{"Pixwell.dll", "autorun.inf", "docs", "menu.exe"}));
    // The name has no blank, so it is written without quotes.
    EXPECT_EQ(ReadFileText("slashes\\cds\\cd2\\autorun.inf"), "[autorun]\r\nopen=menu.exe\r\n");
    // The library beside the executable has the same bytes as the one in the program's folder.
    EXPECT_TRUE(ReadFileText("slashes\\cds\\cd2\\Pixwell.dll") == ReadFileText(MainForm->ProgramDir() + "Pixwell.dll"));

    // The menu carries its links relative to the folder it landed in.
    TTestHolder carried;
    // The executable is the template followed by the document, so the document is read from the
    // offset equal to the template's size.
    const auto templateSize = static_cast<int64_t>(ReadFileText(MainForm->ProgramDir() + "Playstub.dat").size());
    ASSERT_TRUE(ReadMenuDocument(carried, "slashes\\cds\\cd2\\menu.exe", templateSize));
    TTreeNode* category = carried.Root()->getFirstChild();
    ASSERT_NE(category, nullptr);
    TTreeNode* entry = category->getFirstChild();
    ASSERT_NE(entry, nullptr);
    auto* data = static_cast<TEntryData*>(entry->Data());
    // Both links were stored relative to cd2, the executable's folder, whichever separator they
    // were typed with.
    EXPECT_STREQ(data->LinkedFile, "docs\\readme.txt");
    EXPECT_STREQ(data->LinkedPicture, "docs\\red.bmp");

    // Restores the settings and removes the tree.
    MainForm->RealativCheck->SetChecked(false);
    MainForm->EXENameEdit->SetText("");
    std::filesystem::remove_all("slashes");
}

TEST_F(EditorTest, ATargetLongerThanTheSystemNamesIsCalledTooLong) {
    AddEntry(AddCategory(Root(), "Software"), "Editor");
    MainForm->CopyDLLCheck->SetChecked(false);
    const std::string here = IncludeTrailingBackslash(GetCurrentDir());
    // The longest name the system takes is one short of its limit.
    auto target = [&](size_t length) {
        const std::string name = "\\menu.exe";
        return here + std::string(length - here.size() - name.size(), 'f') + name;
    };
    // MAX_PATH is 260, so names of 260 and 300 characters are both refused.
    for (size_t length : {size_t(MAX_PATH), size_t(MAX_PATH) + 40}) {
        seam.Boxes.clear();
        MainForm->EXENameEdit->SetText("");
        TypeInto(MainForm->EXENameEdit, target(length));
        // Confirms the box passed the whole typed name on, so the refusal below is the build's own
        // check.
        ASSERT_EQ(MainForm->EXENameEdit->FileName().size(), length);
        MainForm->MakeEXEBtnClick(nullptr);
        ASSERT_EQ(seam.Boxes.size(), 1u) << length;
        EXPECT_EQ(seam.Boxes[0].Text, "The name of the exe file is too long!");
        EXPECT_FALSE(seam.Boxes[0].HasCaption);
        EXPECT_EQ(seam.Boxes[0].Flags, unsigned(MB_ICONERROR));
        EXPECT_EQ(seam.Boxes[0].Owner, MainForm->Handle());
    }
    // One shorter, the name is taken, and only the missing folder is told.
    seam.Boxes.clear();
    MainForm->EXENameEdit->SetText("");
    // At 259 characters the name is accepted; the folder made of 'f's does not exist, so that is
    // the only error.
    TypeInto(MainForm->EXENameEdit, target(MAX_PATH - 1));
    MainForm->MakeEXEBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "The folder for the exe file does not exist!");
    MainForm->CopyDLLCheck->SetChecked(true);
    MainForm->EXENameEdit->SetText("");
}

TEST_F(EditorTest, ThePreviewFindsRelativePicturesAfterAnyFileDialog) {
    // The editor runs in the CD's folder; its dialogs browse elsewhere (the
    // system's dialogs make each folder visited the current one) and are
    // cancelled; the preview still shows the entry's relative picture.
    TScratchFolder cd;
    // The pictures live in the CD folder; "elsewhere" is where every dialog browses to.
    ASSERT_TRUE(CreateDir(cd.Path("pics")));
    ASSERT_TRUE(CreateDir(cd.Path("elsewhere")));
    // Restores the current folder when the test ends, whatever the steps changed it to.
    TCurrentDirKeeper restoreAfterTheTest;
    ASSERT_TRUE(SetCurrentDir(cd.Folder()));
    TTreeNode* entry = AddEntry(AddCategory(Root(), "Pictures"), "Shot");
    auto* data = static_cast<TEntryData*>(entry->Data());
    // Stands in for a person who browses away and then cancels: it makes "elsewhere" the current
    // folder and returns false, as a cancelled dialog does.
    auto browseElsewhereAndCancel = [&](TCommonDialogKind, void*) {
        EXPECT_TRUE(SetCurrentDir(cd.Path("elsewhere")));
        return false;
    };

    // Each step runs one way of opening a file dialog; "no dialog" is the baseline.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"no dialog", [] {}},
        {"Open", [&] {
             // An OK for the box Open shows before its dialog.
             seam.BoxAnswers.push_back(IDOK);
             seam.DialogAnswers.push_back(browseElsewhereAndCancel);
             MainForm->OpenBtnClick(nullptr);
         }},
        {"Save as", [&] {
             seam.DialogAnswers.push_back(browseElsewhereAndCancel);
             MainForm->SaveAsBtnClick(nullptr);
         }},
        {"destination box", [&] {
             seam.DialogAnswers.push_back(browseElsewhereAndCancel);
             PressBoxButton(MainForm->EXENameEdit);
         }},
        {"entry boxes", [&] {
             // The entry dialog's two file boxes open two dialogs, so two answers are queued.
             seam.DialogAnswers.push_back(browseElsewhereAndCancel);
             seam.DialogAnswers.push_back(browseElsewhereAndCancel);
             seam.ModalAnswers.push_back([](TObject*) {
                 PressBoxButton(NewServerForm->FilenameEdit2);
                 PressBoxButton(NewServerForm->FilenameEdit1);
                 return mrCancel;
             });
             MainForm->EditBtnClick(nullptr);
         }},
    };
    int shot = 0;
    for (const auto& [name, runDialog] : steps) {
        // A picture of its own for each step, so none comes from the cache.
        const std::string picture = "pics\\shot " + std::to_string(++shot) + ".bmp";
        {
            // The stream is closed at the end of the block, so the file is complete before the
            // preview reads it.
            TFileStream file(cd.Path(picture), fmCreate);
            FilledBitmap(40, 30, clRed)->SaveToStream(file);
        }
        // Points the entry at this step's picture, named relative to the CD folder.
        EditEntryData(data, "body", "", picture);
        // Each step starts in the CD folder; the dialog then moves the current folder away.
        ASSERT_TRUE(SetCurrentDir(cd.Folder()));
        runDialog();
        // Red means the relative name was resolved against the CD folder, where the only picture
        // by that name lives.
        EXPECT_EQ(PreviewPictureColour("Shot"), RGB(255, 0, 0)) << "after " << name;
        // The player's cached name and bits show the picture was actually loaded from this name.
        EXPECT_TRUE(PlayForm->CachedPictureName() == picture && PlayForm->CachedPicture().Bits) << "after " << name;
    }
    // Each box opens the dialog of its kind.
    EXPECT_EQ(seam.Dialogs, (std::vector<TCommonDialogKind>{cdkOpen, cdkSave, cdkSave, cdkOpen, cdkOpen}));
}

TEST_F(EditorTest, AnOpenedDocumentsRelativePicturesAreThoseBesideIt) {
    // The editor runs in another folder, which has pictures of the same
    // names (blue); those beside the document are red. Every dialog browses
    // elsewhere before it is answered, as a person's does.
    TScratchFolder scratch;
    // The editor starts in "start", the document lives in "cd" and a copy is saved to "copy"; each
    // has its own "pics".
    for (const char* folder : {"start", "start\\pics", "cd", "cd\\pics", "copy", "copy\\pics", "elsewhere"})
        ASSERT_TRUE(CreateDir(scratch.Path(folder)));
    // Red in the document's folder, blue in the others.
    auto putPicture = [&](const std::string& name, const std::string& documentFolder) {
        // Writes the same name into all three folders, red only in the document's folder, so the
        // colour shows which folder the preview read from.
        for (const std::string folder : {"start", "cd", "copy"}) {
            TFileStream file(scratch.Path(folder + "\\" + name), fmCreate);
            FilledBitmap(40, 30, folder == documentFolder ? clRed : clBlue)->SaveToStream(file);
        }
    };
    auto browseElsewhere = [&](const std::string& chosen) {
        // Captures chosen by value, because the returned answer runs after this call has returned.
        // An empty chosen cancels; otherwise the answer writes the full path into the dialog's
        // file buffer and accepts.
        return [&scratch, chosen](TCommonDialogKind, void* data) {
            EXPECT_TRUE(SetCurrentDir(scratch.Path("elsewhere")));
            if (chosen.empty()) return false;
            lstrcpyA(static_cast<OPENFILENAMEA*>(data)->lpstrFile, scratch.Path(chosen).c_str());
            return true;
        };
    };
    TCurrentDirKeeper restoreAfterTheTest;
    // Built in the editor, written to cd as a document, then dropped with File/New, so that Open
    // reads it from the file.
    AddEntry(AddCategory(Root(), "Pictures"), "Shot", "body", "", "pics\\opened.bmp");
    ASSERT_TRUE(WriteMenuDocument(*MainForm, scratch.Path("cd\\menu.qbx")));
    putPicture("pics\\opened.bmp", "cd");
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);
    ASSERT_TRUE(SetCurrentDir(scratch.Path("start")));

    seam.BoxAnswers.push_back(IDOK);
    seam.DialogAnswers.push_back(browseElsewhere("cd\\menu.qbx"));
    MainForm->OpenBtnClick(nullptr);
    // The root, the category and the entry.
    ASSERT_EQ(MainForm->TreeView1->Items()->Count(), 3);
    EXPECT_EQ(PreviewPictureColour("Shot"), RGB(255, 0, 0)) << "opened";

    // Dialogs cancelled afterwards, and the entry box's browsing, leave it
    // so: a picture named then is found beside the document as well.
    seam.BoxAnswers.push_back(IDOK);
    seam.DialogAnswers.push_back(browseElsewhere(""));
    MainForm->OpenBtnClick(nullptr);
    seam.DialogAnswers.push_back(browseElsewhere(""));
    MainForm->SaveAsBtnClick(nullptr);
    putPicture("pics\\named later.bmp", "cd");
    Select(Root()->getFirstChild()->getFirstChild());
    seam.DialogAnswers.push_back(browseElsewhere(""));
    seam.ModalAnswers.push_back([](TObject*) {
        // The picture box's dialog is opened and cancelled before the name is typed, so the
        // browsing has already happened when the name is stored.
        PressBoxButton(NewServerForm->FilenameEdit2);
        NewServerForm->FilenameEdit2->SetText("pics\\named later.bmp");
        return mrOk;
    });
    MainForm->EditBtnClick(nullptr);
    EXPECT_EQ(PreviewPictureColour("Shot"), RGB(255, 0, 0)) << "named after the dialogs";

    // Saved as another document: its pictures are those beside that one.
    putPicture("pics\\saved.bmp", "copy");
    // The picture red only in "copy", so after Save as only that folder's file gives red.
    EditEntryData(static_cast<TEntryData*>(Root()->getFirstChild()->getFirstChild()->Data()), "body", "",
                  "pics\\saved.bmp");
    seam.DialogAnswers.push_back(browseElsewhere("copy\\menu.qbx"));
    MainForm->SaveAsBtnClick(nullptr);
    ASSERT_TRUE(FileExists(scratch.Path("copy\\menu.qbx")));
    EXPECT_EQ(PreviewPictureColour("Shot"), RGB(255, 0, 0)) << "saved as";
}

// Three documents in three folders name the same relative picture, a
// different one beside each: the preview shows the one beside the document
// open now, also after another was previewed.
TEST_F(EditorTest, ThePreviewShowsThePictureBesideTheDocumentOpenNow) {
    TScratchFolder scratch;
    for (const char* folder : {"d1", "d1\\pics", "d2", "d2\\pics", "d3", "d3\\pics", "elsewhere"})
        ASSERT_TRUE(CreateDir(scratch.Path(folder)));
    // The same relative name in three folders, red, blue and green, so each colour names one
    // folder.
    WriteSolidBmp(scratch.Path("d1\\pics\\x.bmp"), 40, 30, 255, 0, 0);
    WriteSolidBmp(scratch.Path("d2\\pics\\x.bmp"), 40, 30, 0, 0, 255);
    WriteSolidBmp(scratch.Path("d3\\pics\\x.bmp"), 40, 30, 0, 255, 0);
    // Unlike the one above, every answer here accepts; each changes the current folder first.
    auto browseElsewhere = [&](const std::string& chosen) {
        return [&scratch, chosen](TCommonDialogKind, void* data) {
            EXPECT_TRUE(SetCurrentDir(scratch.Path("elsewhere")));
            lstrcpyA(static_cast<OPENFILENAMEA*>(data)->lpstrFile, scratch.Path(chosen).c_str());
            return true;
        };
    };
    TCurrentDirKeeper restoreAfterTheTest;
    AddEntry(AddCategory(Root(), "Pictures"), "Shot", "body", "", "pics\\x.bmp");
    // The same tree written as two documents, in d1 and d2; d3 gets its document only through Save
    // as below.
    ASSERT_TRUE(WriteMenuDocument(*MainForm, scratch.Path("d1\\rel.qbx")));
    ASSERT_TRUE(WriteMenuDocument(*MainForm, scratch.Path("d2\\other.qbx")));
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);

    seam.BoxAnswers.push_back(IDOK);
    seam.DialogAnswers.push_back(browseElsewhere("d1\\rel.qbx"));
    MainForm->OpenBtnClick(nullptr);
    EXPECT_EQ(PreviewPictureColour("Shot"), RGB(255, 0, 0)) << "the first document's";

    seam.BoxAnswers.push_back(IDOK);
    seam.DialogAnswers.push_back(browseElsewhere("d2\\other.qbx"));
    MainForm->OpenBtnClick(nullptr);
    // The title confirms the second document is the one now open.
    ASSERT_EQ(MainForm->Caption(), "Vortel Quillory 1.1 - [other.qbx]");
    EXPECT_EQ(PreviewPictureColour("Shot"), RGB(0, 0, 255)) << "the second document's";

    seam.DialogAnswers.push_back(browseElsewhere("d3\\third.qbx"));
    MainForm->SaveAsBtnClick(nullptr);
    ASSERT_TRUE(FileExists(scratch.Path("d3\\third.qbx")));
    // Green means that after Save as, relative names follow the new document's folder.
    EXPECT_EQ(PreviewPictureColour("Shot"), RGB(0, 255, 0)) << "saved as into a third folder";
}

// Run as an administrator (as the tests are), the system would let the
// editor write these files anyway: the read-only mark alone must keep them.
TEST_F(EditorTest, FilesMarkedReadOnlyAreKeptAndOtherMarksCarriedOver) {
    TScratchFolder cd;
    // Declared after cd, so it is destroyed before cd and the current folder is put back before
    // the scratch folder goes.
    TCurrentDirKeeper restoreAfterTheTest;
    const std::string autorun = cd.Path("autorun.inf"), document = cd.Path("menu.qbx");
    auto marks = [](const std::string& name) { return GetFileAttributesA(name.c_str()); };
    // Clears the marks at the end, so the files can be deleted afterwards.
    TScopeExit unmark([&] {
        for (const std::string& name : {autorun, document}) SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    });

    // The temporary stream writes and closes the file at the end of this statement.
    std::ofstream(autorun, std::ios::binary) << "[autorun]\r\nopen=old.exe\r\n";
    ASSERT_TRUE(SetFileAttributesA(autorun.c_str(), FILE_ATTRIBUTE_READONLY));
    // The autorun file is written into the executable's folder, here the scratch folder.
    MainForm->EXENameEdit->SetText(cd.Path("menu.exe"));
    MainForm->AutoRunBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 1u);
    // The read-only file is neither replaced nor has its mark cleared.
    EXPECT_EQ(seam.Boxes[0].Text, "Could not create file!");
    EXPECT_EQ(seam.Boxes[0].Owner, MainForm->Handle());
    EXPECT_EQ(ReadFileText(autorun), "[autorun]\r\nopen=old.exe\r\n");
    EXPECT_NE(marks(autorun) & FILE_ATTRIBUTE_READONLY, 0u);

    // A hidden one is written anew and stays hidden.
    ASSERT_TRUE(SetFileAttributesA(autorun.c_str(), FILE_ATTRIBUTE_HIDDEN));
    seam.Boxes.clear();
    MainForm->AutoRunBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "File successfully created!");
    // The file is written anew, and the hidden mark is carried over to the new file.
    EXPECT_EQ(ReadFileText(autorun), "[autorun]\r\nopen=menu.exe\r\n");
    EXPECT_NE(marks(autorun) & FILE_ATTRIBUTE_HIDDEN, 0u);
    MainForm->EXENameEdit->SetText("");

    // The document, saved under its name.
    AddCategory(Root(), "Software");
    // Gives the document its name, so the Save button below writes to it without a dialog.
    MainForm->savefile(document);
    const std::string saved = ReadFileText(document);
    ASSERT_TRUE(SetFileAttributesA(document.c_str(), FILE_ATTRIBUTE_READONLY));
    AddCategory(Root(), "More");
    seam.Boxes.clear();
    MainForm->SaveBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 1u);
    // The box names the file in full, in quotes.
    EXPECT_EQ(seam.Boxes[0].Text, "Could not save file \"" + document + "\"!");
    EXPECT_EQ(ReadFileText(document), saved);
    EXPECT_NE(marks(document) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(EditorTest, ThePreviewAndItsCopyDialogCarryThemedButtonsWithGlyphs) {
    AddEntry(AddCategory(Root(), "Software"), "Editor", "A small text editor.");
    // Cancelling the preview still leaves the player's buttons made.
    seam.ModalAnswers.push_back([](TObject*) { return mrCancel; });
    MainForm->PreViewBtnClick(nullptr);
    for (TButton* button : {PlayForm->InstallBtn, PlayForm->CopyBtn, PlayForm->QuitBtn}) {
        // Each of the player's three buttons must be themed and carry a picture.
        auto* themed = dynamic_cast<TThemedBitBtn*>(button);
        ASSERT_NE(themed, nullptr) << button->Name();
        EXPECT_FALSE(themed->Glyph()->Empty()) << button->Name();
    }
    // The copy dialog's two buttons must be themed as well.
    for (TButton* button : {CopyFileForm->BitBtn1, CopyFileForm->BitBtn2})
        EXPECT_NE(dynamic_cast<TThemedBitBtn*>(button), nullptr) << button->Name();
    ASSERT_NE(CopyFileForm->DirectoryEdit1, nullptr);

    PlayForm->Show();
    DrainMessages();
    // Reads the window's pixels, so ShowsWholeCaption can check that each caption is drawn whole.
    TWindowPixels player(PlayForm->Handle());
    player.SavePng(ScreenshotFolder() + "editor_player.png");
    EXPECT_TRUE(ShowsWholeCaption(player, PlayForm->Handle(), PlayForm->InstallBtn, "Install/execute"));
    EXPECT_TRUE(ShowsWholeCaption(player, PlayForm->Handle(), PlayForm->CopyBtn, "Copy"));
    EXPECT_TRUE(ShowsWholeCaption(player, PlayForm->Handle(), PlayForm->QuitBtn, "Quit"));
    PlayForm->Hide();
    // Gives the folder box a value, so OK starts enabled before the dialog is shown.
    CopyFileForm->DirectoryEdit1->SetText("c:\\");
    CopyFileForm->Show();
    DrainMessages();
    TWindowPixels copy(CopyFileForm->Handle());
    copy.SavePng(ScreenshotFolder() + "editor_copy_dialog.png");
    EXPECT_TRUE(ShowsWholeCaption(copy, CopyFileForm->Handle(), CopyFileForm->BitBtn1, "OK"));
    EXPECT_TRUE(ShowsWholeCaption(copy, CopyFileForm->Handle(), CopyFileForm->BitBtn2, "&Cancel"));
    // OK is offered only while the box names a folder.
    Retype(CopyFileForm->DirectoryEdit1, "\b");
    EXPECT_EQ(CopyFileForm->DirectoryEdit1->Text(), "");
    EXPECT_FALSE(CopyFileForm->BitBtn1->Enabled());
    Retype(CopyFileForm->DirectoryEdit1, "d:/cd");
    EXPECT_TRUE(CopyFileForm->BitBtn1->Enabled());
    CopyFileForm->Hide();
}

TEST_F(EditorTest, PictureButtonsHaveTheirPressedPictures) {
    // Each picture button needs a second picture for its pressed state, of the same width as the
    // normal one.
    for (TImageBtn* button : {MainForm->endebtn, MainForm->ueberbtn, MainForm->MakeEXEBtn}) {
        ASSERT_NE(button->Picture2()->Graphic(), nullptr) << button->Name();
        EXPECT_EQ(button->Picture2()->Width(), button->Picture()->Width()) << button->Name();
        // Compared as saved bytes, so two pictures that were merely both loaded still have to
        // differ.
        TMemoryStream normal, pressed;
        button->Picture()->Graphic()->SaveToStream(normal);
        button->Picture2()->Graphic()->SaveToStream(pressed);
        EXPECT_NE(normal.Bytes(), pressed.Bytes()) << button->Name();
    }
}

TEST_F(EditorTest, DeletingAsksWithItsOwnTexts) {
    TTreeNode* software = AddCategory(Root(), "Software");
    TTreeNode* entry = AddEntry(software, "Editor");
    // Cancelled: the root, the category and the entry are all still there.
    seam.BoxAnswers.push_back(IDCANCEL);
    MainForm->DelBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "Hereby you delete the entry for the server \"Editor\"!");
    EXPECT_EQ(seam.Boxes[0].Caption, "Delete server");
    EXPECT_EQ(seam.Boxes[0].Flags, 65u);
    EXPECT_EQ(MainForm->TreeView1->Items()->Count(), 3);

    Select(software);
    seam.BoxAnswers.push_back(IDOK);
    // Deleting the category takes its entry with it, so only the root remains.
    MainForm->DelBtnClick(nullptr);
    EXPECT_EQ(seam.Boxes[1].Text,
              "Hereby you delete the folder \"Software\" with all subfolders and all server entries!");
    EXPECT_EQ(seam.Boxes[1].Caption, "Delete folder");
    EXPECT_EQ(MainForm->TreeView1->Items()->Count(), 1);
    (void)entry;
}

TEST_F(EditorTest, FileNewAsksAndRestoresItsValues) {
    MainForm->CaptionEd->SetText("Changed");
    MainForm->PrismColorComboBox3->SetColorValue(0x123456);
    MainForm->StatusCheck->SetChecked(false);
    AddCategory(Root(), "Software");
    // Cancelling File/New keeps the changed caption and the added category.
    seam.BoxAnswers.push_back(IDCANCEL);
    MainForm->NewMenuBtnClick(nullptr);
    EXPECT_EQ(seam.Boxes.back().Text, "You will lost all not saved information!");
    EXPECT_EQ(seam.Boxes.back().Caption, "File/New");
    EXPECT_EQ(MainForm->CaptionEd->Text(), "Changed");
    EXPECT_EQ(MainForm->TreeView1->Items()->Count(), 2);

    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);
    // Confirmed, File/New restores the settings' starting values and forgets the document's file
    // name.
    EXPECT_EQ(MainForm->CaptionEd->Text(), "Quillory");
    EXPECT_EQ(MainForm->PrismColorComboBox3->ColorValue(), clBtnFace);
    EXPECT_TRUE(MainForm->StatusCheck->Checked());
    EXPECT_EQ(MainForm->TreeView1->Items()->Count(), 1);
    EXPECT_EQ(MainForm->SavedFileName(), "");
}

// On a screen of other than 96 pixels per inch, File/New gives the
// document the fonts the player window started with, and the rest of the
// new document.
TEST_F(EditorTest, FileNewGivesThePlayersStartFontsAtAnyPixelsPerInch) {
    // Sets 120 pixels per inch and puts the old value back when the test ends.
    const int32_t screen = ScreenPixelsPerInch();
    SetScreenPixelsPerInch(120);
    TScopeExit back([screen] { SetScreenPixelsPerInch(screen); });
    // The player as the editor makes it on such a screen.
    TOwned<TPlayForm> player(New<TPlayForm>(nullptr));
    TRestore<TPlayForm*> restore(PlayForm);
    PlayForm = player.get();
    // The fonts this player started with; the saved document must carry these.
    const TFontRecord caption = FontRecordOf(*PlayForm->FontDialog1->Font());
    const TFontRecord mainText = FontRecordOf(*PlayForm->FontDialog2->Font());
    ASSERT_EQ(caption.PixelsPerInch, 120);
    ASSERT_EQ(PlayForm->FontDialog1->Font()->Height(), -24);

    // Another caption font chosen, then File/New.
    seam.DialogAnswers.push_back([](TCommonDialogKind, void* data) {
        LOGFONTA& lf = *static_cast<CHOOSEFONTA*>(data)->lpLogFont;
        strcpy(lf.lfFaceName, "Courier New");
        lf.lfHeight = -40;
        return true;
    });
    MainForm->CapFontBtnClick(nullptr);
    ASSERT_EQ(PlayForm->FontDialog1->Font()->Name(), "Courier New");
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);
    // File/New gives back the start-up heights, not the chosen font.
    EXPECT_EQ(PlayForm->FontDialog1->Font()->Height(), -24);
    EXPECT_EQ(PlayForm->FontDialog2->Font()->Height(), -15);

    MainForm->savefile("editor_new_fonts.qbx");
    // Saved and read back, so the check covers what reaches the file.
    const TMenuDocument saved = ParseMenuDocument(ReadFileText("editor_new_fonts.qbx"));
    std::remove("editor_new_fonts.qbx");
    EXPECT_TRUE(saved.Nodes.empty());
    EXPECT_TRUE(saved.Settings == NewMenuDocument().Settings) << "window colour clBtnFace and the rest";
    EXPECT_TRUE(saved.CaptionFont == caption);
    EXPECT_TRUE(saved.MainTextFont == mainText);
    EXPECT_EQ(saved.CaptionFont.Name, "Arial Black");
    // Sizes in points are pixels times 72 over pixels per inch: 24 * 72 / 120 = 14.4, stored as
    // 14, and 15 * 72 / 120 = 9.
    EXPECT_EQ(saved.CaptionFont.Size, 14) << "-24 pixels at 120 pixels per inch";
    EXPECT_EQ(saved.MainTextFont.Size, 9) << "-15 pixels at 120 pixels per inch";
}

TEST_F(EditorTest, SavingAnUnnamedDocumentAsksForAName) {
    AddCategory(Root(), "Software");
    // No dialog answer is queued, so the save dialog is cancelled and nothing is saved.
    MainForm->SaveBtnClick(nullptr);  // the dialog is cancelled
    ASSERT_EQ(seam.Dialogs.size(), 1u);
    EXPECT_EQ(seam.Dialogs[0], cdkSave);
    EXPECT_EQ(MainForm->SavedFileName(), "");

    seam.DialogAnswers.push_back([](TCommonDialogKind, void* data) {
        auto* ofn = static_cast<OPENFILENAMEA*>(data);
        // Answers with a relative name; the editor stores it with the current folder in front.
        lstrcpyA(ofn->lpstrFile, "editor_saved.qbx");
        return true;
    });
    const std::string saved = IncludeTrailingBackslash(GetCurrentDir()) + "editor_saved.qbx";
    MainForm->SaveBtnClick(nullptr);
    EXPECT_EQ(MainForm->SavedFileName(), saved) << "the whole name";
    EXPECT_EQ(MainForm->Caption(), "Vortel Quillory 1.1 - [editor_saved.qbx]");
    EXPECT_TRUE(FileExists("editor_saved.qbx"));

    // Named: Save writes without asking.
    MainForm->SaveBtnClick(nullptr);
    EXPECT_EQ(seam.Dialogs.size(), 2u);

    // Reopened, the document comes back.
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);
    MainForm->openfile("editor_saved.qbx");
    EXPECT_EQ(Root()->getFirstChild()->Text(), "Software");
    std::remove("editor_saved.qbx");
}

TEST_F(EditorTest, AFailedSaveSaysSoAndKeepsTheFileItsNameAndTitle) {
    // Starts from an empty folder left by no earlier run.
    std::filesystem::remove_all("save_fail");
    ASSERT_TRUE(CreateDir("save_fail"));
    AddCategory(Root(), "Software");
    // The saved document's folder becomes the current one; the test goes on
    // from its own.
    const std::string here = GetCurrentDir(), document = IncludeTrailingBackslash(here) + "save_fail\\doc.qbx";
    TCurrentDirKeeper restoreAfterTheTest;
    // Saving makes the document's folder the current one, so the test goes back to its own folder
    // right after.
    MainForm->savefile(document);
    ASSERT_TRUE(SetCurrentDir(here));
    ASSERT_EQ(MainForm->SavedFileName(), document);
    const std::string title = MainForm->Caption();
    // The saved bytes, against which every failed save below is checked.
    const std::string saved = ReadFileText("save_fail\\doc.qbx");
    AddCategory(Root(), "More");
    // Checks the one box a failed save shows: its text starts with the file's name in quotes, and,
    // when asked, the system's reason follows. It also checks that the document keeps its name and
    // title, then clears the boxes for the next case.
    auto expectReported = [&](const std::string& name, bool withReason) {
        ASSERT_EQ(seam.Boxes.size(), 1u) << name;
        const auto& box = seam.Boxes[0];
        std::string text = "Could not save file \"" + name + "\"!";
        EXPECT_EQ(box.Text.substr(0, text.size()), text);
        if (withReason) {
            EXPECT_GT(box.Text.size(), text.size() + 2) << box.Text;  // the system's reason follows
        }
        EXPECT_FALSE(box.HasCaption);
        EXPECT_EQ(box.Flags, unsigned(MB_ICONERROR));
        EXPECT_EQ(box.Owner, MainForm->Handle());
        EXPECT_EQ(MainForm->SavedFileName(), document);
        EXPECT_EQ(MainForm->Caption(), title);
        seam.Boxes.clear();
    };

    // Save as a name that is a folder's: nothing can be created there.
    ASSERT_TRUE(CreateDir("save_fail\\folder.qbx"));
    seam.DialogAnswers.push_back([](TCommonDialogKind, void* data) {
        lstrcpyA(static_cast<OPENFILENAMEA*>(data)->lpstrFile, "save_fail\\folder.qbx");
        return true;
    });
    MainForm->SaveAsBtnClick(nullptr);
    expectReported("save_fail\\folder.qbx", false);
    EXPECT_TRUE(DirectoryExists("save_fail\\folder.qbx"));

    // Held open by a program that lets others write it but not replace it:
    // the new document is written whole, then replacing the old one fails.
    TKernelHandle holder(CreateFileA("save_fail\\doc.qbx", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(holder);
    MainForm->SaveBtnClick(nullptr);
    // Closed before the checks, so the file can be read and the folder removed afterwards.
    holder.Reset();
    expectReported(document, true);
    EXPECT_EQ(ReadFileText("save_fail\\doc.qbx"), saved);
    // Only the two names that were there before: the file written for the replacement is gone.
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator("save_fail"))
        names.push_back(item.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"doc.qbx", "folder.qbx"}));

    // The folder is gone.
    std::filesystem::remove_all("save_fail");
    MainForm->SaveBtnClick(nullptr);
    expectReported(document, false);
    EXPECT_FALSE(DirectoryExists("save_fail"));

    // Once it can be written again, the document is saved under its name.
    ASSERT_TRUE(CreateDir("save_fail"));
    // Saving changes the current folder again, so the test returns to its own before it reads the
    // file.
    MainForm->SaveBtnClick(nullptr);
    ASSERT_TRUE(SetCurrentDir(here));
    EXPECT_TRUE(seam.Boxes.empty());
    EXPECT_NE(ReadFileText("save_fail\\doc.qbx").find("More"), std::string::npos);
    std::filesystem::remove_all("save_fail");
}

TEST_F(EditorTest, BuildingAnExecutableCleansUpAndCopiesTheLibraryOnce) {
    // Temporary documents already there are left alone; the next free
    // number is used, and that document is what the executable carries.
    std::string temp = GetTempDirectory();
    // tf0 and tf1 are taken, and tf2 is removed, so tf2 is the next free temporary name.
    std::ofstream(temp + "tf0.qbx") << "zero";
    std::ofstream(temp + "tf1.qbx") << "one";
    std::remove((temp + "tf2.qbx").c_str());
    // An entry with a linked file and no picture.
    AddEntry(AddCategory(Root(), "Software"), "Editor", "body", "C:\\CD\\setup.exe", "");
    CreateDir("build_out");
    // Removes earlier output, so the build writes the library anew and asks no overwrite question.
    std::remove("build_out\\Pixwell.dll");
    std::remove("build_out\\menu.exe");
    MainForm->EXENameEdit->SetText("build_out\\menu.exe");
    std::string carried;
    bool temporaryThere = false;
    // Runs when a box is shown; at the success box the temporary document still exists, so it is
    // read then.
    seam.OnBox = [&](const TScriptedInteraction::Box& box) {
        if (box.Text != "The exe file could be successfully created.") return;
        temporaryThere = FileExists(temp + "tf2.qbx");
        carried = ReadFileText(temp + "tf2.qbx");
    };
    MainForm->MakeEXEBtnClick(nullptr);
    // Cleared, so that later boxes run no hook.
    seam.OnBox = nullptr;
    EXPECT_TRUE(temporaryThere) << "the document was written to tf2.qbx";
    std::string built = ReadFileText("build_out\\menu.exe");
    std::string templateBytes = ReadFileText(MainForm->ProgramDir() + "Playstub.dat");
    // The executable is the template followed by exactly the bytes of the temporary document.
    EXPECT_EQ(built.size(), templateBytes.size() + carried.size());
    EXPECT_FALSE(carried.empty());
    EXPECT_EQ(built.substr(templateBytes.size()), carried);
    EXPECT_EQ(ReadFileText(temp + "tf0.qbx"), "zero");
    EXPECT_EQ(ReadFileText(temp + "tf1.qbx"), "one");
    // The temporary document is gone after the build, and the other two remain as they were.
    EXPECT_FALSE(FileExists(temp + "tf2.qbx"));
    EXPECT_FALSE(MainForm->BuildingExe());
    EXPECT_TRUE(ReadFileText("build_out\\Pixwell.dll") == ReadFileText(MainForm->ProgramDir() + "Pixwell.dll"))
        << MainForm->ProgramDir();
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "The exe file could be successfully created.");
    EXPECT_EQ(seam.Boxes[0].Owner, MainForm->Handle()) << "the editor gets its activation back";

    // The library is not copied again; declining the overwrite question
    // leaves the executable as it is.
    std::ofstream("build_out\\Pixwell.dll", std::ios::trunc) << "mine";
    // Declining the overwrite question leaves the executable byte for byte.
    seam.BoxAnswers.push_back(IDNO);
    MainForm->MakeEXEBtnClick(nullptr);
    EXPECT_EQ(seam.Boxes.back().Text, "The exe file still exists! Would you like to overwrite the file?");
    EXPECT_EQ(ReadFileText("build_out\\menu.exe"), built);
    seam.BoxAnswers.push_back(IDYES);
    MainForm->MakeEXEBtnClick(nullptr);
    // A library already beside the executable is not copied again.
    EXPECT_EQ(ReadFileText("build_out\\Pixwell.dll"), "mine");
    std::remove((temp + "tf0.qbx").c_str());
    std::remove((temp + "tf1.qbx").c_str());
}

TEST_F(EditorTest, AFailedTemporaryDocumentStopsTheBuildBeforeTheTarget) {
    AddEntry(AddCategory(Root(), "Software"), "Editor", "a body text long enough to reach past the limit");
    CreateDir("build_tmp");
    std::ofstream("build_tmp\\menu.exe", std::ios::binary) << "precious";
    std::remove("build_tmp\\Pixwell.dll");
    MainForm->EXENameEdit->SetText("build_tmp\\menu.exe");
    // Counts the boxes that only a build that went past the temporary document can show.
    auto buildBoxes = [&] {
        int count = 0;
        for (const auto& box : seam.Boxes)
            if (box.Text == "Could not open QBX file!" || box.Text == "Could not create file!" ||
                box.Text == "The exe file could be successfully created.")
                ++count;
        return count;
    };

    // The temporary document cannot be created.
    {
        // TMP points at a folder that does not exist, so the temporary document cannot be created.
        // TMP is restored when the block ends.
        TTemporaryFolderAt elsewhere(IncludeTrailingBackslash(GetCurrentDir()) + "no such temp\\");
        ASSERT_EQ(TemporaryFolder(), IncludeTrailingBackslash(GetCurrentDir()) + "no such temp\\");
        // The existing target makes the build ask before overwriting; IDYES lets it go on to the
        // temporary document.
        seam.BoxAnswers.push_back(IDYES);
        MainForm->MakeEXEBtnClick(nullptr);
    }
    // The overwrite question and then the error.
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[1].Text, "Could not save the temporary QBX file!");
    EXPECT_FALSE(seam.Boxes[1].HasCaption);
    EXPECT_EQ(seam.Boxes[1].Owner, MainForm->Handle());
    EXPECT_EQ(ReadFileText("build_tmp\\menu.exe"), "precious");
    EXPECT_FALSE(FileExists("build_tmp\\Pixwell.dll"));
    EXPECT_FALSE(MainForm->BuildingExe());

    // Its writing fails midway: the command ends with the error before the
    // target is touched, and the partial document is removed.
    std::string document = FreeTemporaryDocument(TemporaryFolder());
    seam.Boxes.clear();
    bool raised = false;
    {
        // Every write past 40 bytes fails while this object exists; the entry's body is longer
        // than that.
        FileBackend::TFileSizeLimitForTesting medium(40);
        seam.BoxAnswers.push_back(IDYES);
        // The failure may come as an exception or as a box; the check below accepts either.
        try {
            MainForm->MakeEXEBtnClick(nullptr);
        } catch (const EInOutError&) {
            raised = true;
        }
    }
    EXPECT_TRUE(raised || seam.Boxes.size() > 1u) << "the failure is told";
    EXPECT_EQ(buildBoxes(), 0);
    // The partly written temporary document has been removed.
    EXPECT_FALSE(FileExists(document));
    EXPECT_EQ(ReadFileText("build_tmp\\menu.exe"), "precious");
    EXPECT_FALSE(FileExists("build_tmp\\Pixwell.dll"));
    EXPECT_FALSE(MainForm->BuildingExe());

    // The template itself as target is refused before anything is touched.
    std::string templatePath = MainForm->ProgramDir() + "Playstub.dat";
    std::string before = ReadFileText(templatePath);
    // The template file itself as the target: the build must refuse it before writing.
    MainForm->EXENameEdit->SetText(templatePath);
    seam.Boxes.clear();
    seam.BoxAnswers.push_back(IDYES);
    MainForm->MakeEXEBtnClick(nullptr);
    EXPECT_EQ(ReadFileText(templatePath), before);
    EXPECT_EQ(seam.Boxes.back().Text, "Could not create file!");
    EXPECT_EQ(seam.Boxes.back().Owner, MainForm->Handle());
    EXPECT_FALSE(MainForm->BuildingExe());
    std::remove("build_tmp\\menu.exe");
    RemoveDirectoryA("build_tmp");
}

TEST_F(EditorTest, AFailedBuildStopsWithOneBox) {
    // A medium that ends in the middle of the executable: the build fails,
    // and the library is not copied to it.
    AddEntry(AddCategory(Root(), "Software"), "Editor");
    CreateDir("build_full");
    for (const char* file : {"build_full\\menu.exe", "build_full\\Pixwell.dll"}) std::remove(file);
    MainForm->EXENameEdit->SetText("build_full\\menu.exe");
    // 33 KiB, less than the template, so writing the executable fails partway.
    const int64_t limit = 33 * 1024;
    ASSERT_GT(ReadFileText(MainForm->ProgramDir() + "Playstub.dat").size(), size_t(limit));
    {
        FileBackend::TFileSizeLimitForTesting medium(limit);
        MainForm->MakeEXEBtnClick(nullptr);
    }
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "Could not create file!");
    EXPECT_EQ(seam.Boxes[0].Owner, MainForm->Handle());
    // The partly written executable is removed, and the library is never copied.
    EXPECT_FALSE(FileExists("build_full\\menu.exe"));
    EXPECT_FALSE(FileExists("build_full\\Pixwell.dll"));

    // A library copy that fails after a good build says so, in a box the
    // editor owns.
    CreateDir("build_full\\Pixwell.dll");  // a folder: the copy cannot take its place
    seam.Boxes.clear();
    MainForm->MakeEXEBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[0].Text, "The exe file could be successfully created.");
    EXPECT_EQ(seam.Boxes[1].Text, "Could not copy file!");
    // Both boxes are owned by the editor's window.
    for (const auto& box : seam.Boxes) EXPECT_EQ(box.Owner, MainForm->Handle()) << box.Text;
    RemoveDirectoryA("build_full\\Pixwell.dll");
    std::remove("build_full\\menu.exe");
    RemoveDirectoryA("build_full");
}

TEST_F(EditorTest, DistributionCommandsNeedANameAndReportTheirOutcome) {
    // With the box empty, each of the three commands refuses with the same box.
    MainForm->EXENameEdit->SetText("");
    MainForm->MakeEXEBtnClick(nullptr);
    MainForm->ExecBtnClick(nullptr);
    MainForm->AutoRunBtnClick(nullptr);
    ASSERT_EQ(seam.Boxes.size(), 3u);
    for (const auto& box : seam.Boxes) {
        EXPECT_EQ(box.Text, "You have to choose a name for the exe file first!");
        EXPECT_FALSE(box.HasCaption);
        EXPECT_EQ(box.Flags, unsigned(MB_ICONERROR));
    }

    CreateDir("build_out");
    MainForm->EXENameEdit->SetText("build_out\\menu.exe");
    MainForm->AutoRunBtnClick(nullptr);
    EXPECT_EQ(seam.Boxes.back().Text, "File successfully created!");
    // The name has no blank, so it is written without quotes.
    EXPECT_EQ(ReadFileText("build_out\\autorun.inf"), "[autorun]\r\nopen=menu.exe\r\n");
    // A missing folder makes creating the autorun file fail.
    MainForm->EXENameEdit->SetText("no-such-folder\\menu.exe");
    MainForm->AutoRunBtnClick(nullptr);
    EXPECT_EQ(seam.Boxes.back().Text, "Could not create file!");
    EXPECT_EQ(seam.Boxes.back().Owner, MainForm->Handle());

    MainForm->EXENameEdit->SetText("build_out\\menu.exe");
    MainForm->ExecBtnClick(nullptr);
    // The shell is called with the executable and, as its working folder, the executable's folder
    // with a trailing backslash.
    ASSERT_EQ(seam.ShellCalls.size(), 1u);
    EXPECT_EQ(seam.ShellCalls[0].File, "build_out\\menu.exe");
    EXPECT_EQ(seam.ShellCalls[0].Directory, "build_out\\");
}

TEST_F(EditorTest, TheDocumentNamedOnTheCommandLineOpensAtTheFirstShowOnly) {
    AddCategory(Root(), "From file");
    MainForm->savefile("editor_argument.qbx");
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);
    // A command line that names the saved document, as a double click on it would give.
    SetCommandLineForTesting(std::string("Quillory.exe editor_argument.qbx"));
    MainForm->FormShow(nullptr);
    // The document opened on the first show, named in full.
    EXPECT_EQ(MainForm->SavedFileName(), IncludeTrailingBackslash(GetCurrentDir()) + "editor_argument.qbx");
    EXPECT_EQ(Root()->getFirstChild()->Text(), "From file");
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);
    // A second show opens nothing, so only the root remains after File/New.
    MainForm->FormShow(nullptr);
    EXPECT_EQ(MainForm->TreeView1->Items()->Count(), 1);
    // Puts the real command line back.
    SetCommandLineForTesting(std::nullopt);
    std::remove("editor_argument.qbx");
}

// The tree's window looks up every item handle it is given among all its
// items: opening a document gives each item whole in one message, at the
// end of its siblings, or large documents open in quadratic time.
TEST_F(EditorTest, OpeningADocumentGivesEachTreeItemWholeInOneMessage) {
    TTreeNode* first = AddCategory(Root(), "First");
    AddEntry(first, "One", "text one", "one.exe");
    AddEntry(first, "Two");
    TTreeNode* second = AddCategory(Root(), "Second");
    TTreeNode* inner = AddCategory(second, "Inner");
    AddEntry(inner, "Three");
    // Inner is selected when the document is saved, so opening it selects Inner again.
    Select(inner);
    MainForm->savefile("editor_items.qbx");
    seam.BoxAnswers.push_back(IDOK);
    MainForm->NewMenuBtnClick(nullptr);

    TTreeView* tree = MainForm->TreeView1;
    TTreeItemRecorder recorder;
    // A new window reports to the recorder.
    tree->SetBorderStyle(bsNone);
    tree->SetBorderStyle(bsSingle);
    tree->HandleNeeded();
    DrainMessages();
    // Drops what recreating the window inserted, so only the opening is counted.
    recorder.Clear();
    MainForm->openfile("editor_items.qbx");
    std::remove("editor_items.qbx");

    // No item is changed after its insert: each arrives whole, with its text, images and node.
    EXPECT_EQ(recorder.Changes, 0);
    // The root stays from File/New, so six nodes are inserted.
    ASSERT_EQ(recorder.Inserts.size(), 6u);
    // Level by level, each item with its node and images.
    std::string items;
    for (const TTreeItemRecorder::TInsert& insert : recorder.Inserts) {
        // The item's lParam is its node, which must belong to this tree.
        auto* node = reinterpret_cast<TTreeNode*>(insert.Param);
        ASSERT_TRUE(node && node->Owner() == tree->Items());
        EXPECT_EQ(insert.After, TVI_LAST) << insert.Text;
        EXPECT_EQ(insert.Text, node->Text());
        items += insert.Text + ":" + std::to_string(insert.Image) + "/" + std::to_string(insert.SelectedImage) + " ";
    }
    // Inserted level by level: the root's children first, then theirs, then the next level.
    EXPECT_EQ(items, "First:0/2 Second:0/2 One:1/3 Two:1/3 Inner:0/2 Three:1/3 ");
    // The window shows them in the document's order.
    HWND window = tree->Handle();
    // Asks the tree's window for the item related to item, such as its next sibling or first
    // child.
    auto next = [window](UINT relation, HTREEITEM item) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageA(window, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
    };
    // Walks the window's items depth first, each one followed by its children.
    std::function<std::string(HTREEITEM)> list = [&](HTREEITEM item) {
        std::string out;
        for (; item; item = next(TVGN_NEXT, item)) {
            char text[64] = {};
            TVITEMA tv{};
            tv.mask = TVIF_TEXT;
            tv.hItem = item;
            tv.pszText = text;
            tv.cchTextMax = sizeof text;
            // Reads the text from the window, not from the node, so the check shows what the
            // window holds.
            SendMessageA(window, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            out += std::string(text) + " " + list(next(TVGN_CHILD, item));
        }
        return out;
    };
    EXPECT_EQ(list(next(TVGN_ROOT, nullptr)), "Themes First One Two Second Inner Three ");
    auto* one = static_cast<TEntryData*>(Root()->getFirstChild()->getFirstChild()->Data());
    ASSERT_NE(one, nullptr);
    EXPECT_STREQ(one->LinkedFile, "one.exe");
    EXPECT_EQ(tree->Selected()->Text(), "Inner");
    // The window's selected item must carry the selected node in its lParam.
    auto caret = reinterpret_cast<HTREEITEM>(SendMessageA(tree->Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    TVITEMA shown{};
    shown.mask = TVIF_PARAM;
    shown.hItem = caret;
    ASSERT_TRUE(SendMessageA(tree->Handle(), TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&shown)));
    EXPECT_EQ(shown.lParam, reinterpret_cast<LPARAM>(tree->Selected()));
}

// A document nested one level deeper than any menu may be is refused with
// the reader's error, the open document kept; one as deep as allowed opens
// into the tree's window, and File/New empties both again.
TEST_F(EditorTest, TheDeepestDocumentOpensAndFileNewEmptiesItAgain) {
    const std::string deeper = "editor_deeper.qbx", deepest = "editor_deepest.qbx", kept = "editor_kept.qbx";
    // One document one level deeper than allowed and one exactly as deep as allowed.
    WriteNestedDocument(deeper, kMaxDocumentDepth + 1);
    WriteNestedDocument(deepest, kMaxDocumentDepth);
    TTreeView* tree = MainForm->TreeView1;
    tree->HandleNeeded();
    // Counts the items in the tree's window, so the window and the node list can be compared.
    auto windowItems = [tree] { return static_cast<int>(SendMessageA(tree->Handle(), TVM_GETCOUNT, 0, 0)); };
    AddCategory(Root(), "Kept");
    // Saved, so the open document has a name and title to keep.
    MainForm->savefile(kept);
    const std::string title = MainForm->Caption();

    try {
        MainForm->openfile(deeper);
        ADD_FAILURE() << "a document " << kMaxDocumentDepth + 1 << " levels deep was opened";
    } catch (const EInOutError& e) {
        // The reader's own message comes through unchanged.
        EXPECT_EQ(e.Message(), LoadStr(SInvalidImage));
    }
    EXPECT_EQ(MainForm->Caption(), title);
    // The root and "Kept" remain, both in the node list and in the window.
    ASSERT_EQ(tree->Items()->Count(), 2);
    EXPECT_EQ(Root()->getFirstChild()->Text(), "Kept");
    EXPECT_EQ(windowItems(), 2);

    MainForm->openfile(deepest);
    // One node for each level plus the root.
    EXPECT_EQ(tree->Items()->Count(), kMaxDocumentDepth + 1);
    EXPECT_EQ(windowItems(), kMaxDocumentDepth + 1);
    seam.BoxAnswers.push_back(IDOK);
    // File/New empties both again down to the root.
    MainForm->NewMenuBtnClick(nullptr);
    EXPECT_EQ(tree->Items()->Count(), 1);
    EXPECT_EQ(windowItems(), 1);
    for (const std::string& file : {deeper, deepest, kept}) std::remove(file.c_str());
}

TEST_F(EditorTest, ClosingAsksEveryTime) {
    bool canClose = true;
    seam.BoxAnswers.push_back(IDCANCEL);
    // The handler is called directly; cancelling its question keeps the window open.
    MainForm->FormCloseQuery(nullptr, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(seam.Boxes.back().Text, "Hereby you quit the program! All data not saved will be lost!");
    EXPECT_EQ(seam.Boxes.back().Caption, "Quit program");
}

// The text a control's window holds.
std::string WindowText(TWinControl* control) {
    // Reads from the window rather than from the control, so it shows what the window holds.
    int n = GetWindowTextLengthA(control->Handle());
    // One character more for the terminating null; the string is then cut to the count actually
    // copied.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(control->Handle(), s.data(), n + 1)));
    return s;
}

// Presses Properties on the selected entry, and once the entry dialog
// shows, confirms it with Enter as a person would without touching its
// boxes. Returns the texts the dialog's caption box and memo showed.
struct TShownEntry {
    // The texts the caption box and the memo showed while the dialog was open.
    std::string Caption, Text;
};
// Posts a thread message and then presses Properties; the entry dialog's modal loop passes the
// message to Application->OnMessage, where the handler reads the boxes, saves a screenshot and
// presses Enter.
TShownEntry ConfirmEntryDialogUnchanged(const std::string& screenshot) {
    TShownEntry shown;
    // The dialog shows before its modal loop reads the first posted message;
    // should it not, the message goes round until it does, for 10 s at most.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only the private thread message, which carries no window, is handled here; every other
    // message goes on as usual.
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message != WM_USER + 9 || msg.hwnd) return;
        handled = true;
        // While the dialog has not shown yet, the message is posted again, until the ten-second
        // deadline passes.
        if (!NewServerForm->Showing() && std::chrono::steady_clock::now() < giveUp) {
            PostThreadMessageA(GetCurrentThreadId(), WM_USER + 9, 0, 0);
            return;
        }
        // Lets the dialog paint before its boxes are read and its picture is taken.
        DrainMessages();
        shown = {WindowText(NewServerForm->Edit1), WindowText(NewServerForm->Memo1)};
        TWindowPixels(NewServerForm->Handle(), true).SavePng(ScreenshotFolder() + screenshot);
        PressKey(VK_RETURN);
        // A dialog that stays open fails the test instead of waiting forever.
        if (!PumpUntil([] { return NewServerForm->ModalResult() != mrNone; }))
            NewServerForm->SetModalResult(mrCancel);
    };
    // The handler captures locals by reference, so it is removed before they go out of scope.
    TScopeExit stop([] { Application->OnMessage = nullptr; });
    // Posted before EditBtnClick, so it is waiting when the modal loop starts.
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 9, 0, 0);
    EXPECT_NO_THROW(MainForm->EditBtnClick(nullptr));
    return shown;
}

// Entry texts longer than a window takes as its name when it is made, in a
// document as the editor saves it: opened, shown in the entry dialog and
// confirmed unchanged, they are saved byte for byte as they were.
TEST_F(EditorTest, LongEntryTextsPassTheEntryDialogWhole) {
    // Two lengths; for the second, the caption is kept short.
    for (size_t length : {40000u, 1300000u}) {
        // Starts from the editor's current settings, with new nodes.
        TMenuDocument doc = CaptureMenuDocument(*MainForm);
        TDocumentNode category, entry;
        category.Text = "Texts";
        entry.Level = 2;
        // Level 2 with Kind 1 makes an entry under the category; the image check below confirms
        // it.
        entry.Kind = 1;
        // Long captions too, though a single line is slow to lay out.
        entry.Text = length < 100000 ? LineOfText(length) : "Long";
        entry.EntryText = LinesOfText(length);
        entry.LinkedFile = "setup.exe";
        entry.LinkedPicture = "pic.bmp";
        doc.Nodes = {category, entry};
        // The entry is the selected node, so Properties edits it once the document is opened.
        doc.Selected = 1;
        // The document as the editor saves it; the saved file must match it byte for byte.
        const std::string original = SerialiseMenuDocument(doc);
        {
            std::ofstream out("editor_long.qbx", std::ios::binary);
            out << original;
        }
        seam.BoxAnswers.push_back(IDOK);
        MainForm->NewMenuBtnClick(nullptr);
        MainForm->openfile("editor_long.qbx");
        // Image 1 confirms the selection is an entry.
        ASSERT_EQ(MainForm->TreeView1->Selected()->ImageIndex(), 1);

        // As when the editor has just started: the dialog's windows are
        // made as it shows.
        NewServerForm->DestroyHandle();
        TShownEntry shown = ConfirmEntryDialogUnchanged("entry_dialog_" + std::to_string(length) + ".png");
        EXPECT_EQ(shown.Caption.size(), entry.Text.size()) << length;
        EXPECT_EQ(shown.Text.size(), length);
        // The one box is File/New's; the dialog raised none.
        EXPECT_TRUE(seam.Boxes.size() == 1) << "no box but File/New's";

        MainForm->savefile("editor_long_saved.qbx");
        const std::string saved = ReadFileText("editor_long_saved.qbx");
        EXPECT_EQ(saved.size(), original.size());
        // The length check comes first, as a quick message; this compares every byte.
        EXPECT_TRUE(saved == original) << length;
        std::remove("editor_long.qbx");
        std::remove("editor_long_saved.qbx");
        // Cleared for the next length, whose File/New adds its own box.
        seam.Boxes.clear();
    }
}

TEST_F(EditorTest, TheEntryDialogOffersOkOnlyWithACaption) {
    NewServerForm->Edit1->SetText("");
    // Setting the caption box's text enables OK and disables it again, without typing.
    EXPECT_FALSE(NewServerForm->OkBtn->Enabled());
    NewServerForm->Edit1->SetText("x");
    EXPECT_TRUE(NewServerForm->OkBtn->Enabled());
    NewServerForm->Edit1->SetText("");
    EXPECT_FALSE(NewServerForm->OkBtn->Enabled());
}

// Shown windows come last: the main window's first show opens the document
// named on the command line.
//
// Ctrl+Tab and Ctrl+Shift+Tab as a person presses them: in the main window
// they turn its pages, in the preview its tabs, wrapping around.
struct TPreviewCtrlTab {
    // Static, because Tick is a plain timer callback with no object to reach.
    static inline std::vector<std::string> seen;  // the tab shown and its tree's first node
    // Counts the timer's calls, so the test can give up.
    static inline int ticks = 0;
    static inline TTimerHandle timer;  // runs Tick, which stops it

    // Called every 10 ms while the preview runs modal. It waits until the player is shown,
    // visible, in the foreground and its tree has the focus, then stops the timer, presses the
    // keys and closes the preview with Escape.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND player = PlayForm->Handle();
        // 1000 calls at 10 ms each give about ten seconds.
        if (++ticks > 1000) {  // never ready: the test fails instead of waiting for ever
            timer.Reset();
            PlayForm->SetModalResult(mrCancel);
            return;
        }
        if (!PlayForm->Showing() || !IsWindowVisible(player)) return;
        SetForegroundWindow(player);
        if (GetForegroundWindow() != player || GetFocus() != PlayForm->TreeView1->Handle()) return;
        // Stops the timer before the keys are pressed, so Tick is not run again while they are
        // handled.
        timer.Reset();
        DrainMessages();
        // Records the selected tab and the first node of the player's tree, which shows that tab's
        // content.
        auto look = [] {
            TTreeNode* first = PlayForm->TreeView1->Items()->GetFirstNode();
            seen.push_back(std::to_string(SendMessageA(PlayForm->TabControl1->Handle(), TCM_GETCURSEL, 0, 0)) + " " +
                           (first ? first->Text() : "-"));
        };
        // Two tabs: Ctrl+Tab goes from the first to the second and wraps back; Ctrl+Shift+Tab
        // wraps from the first to the second and back again.
        PressKeyHolding({VK_CONTROL}, VK_TAB);
        look();
        PressKeyHolding({VK_CONTROL}, VK_TAB);
        look();
        PressKeyHolding({VK_CONTROL, VK_SHIFT}, VK_TAB);
        look();
        PressKeyHolding({VK_CONTROL, VK_SHIFT}, VK_TAB);
        look();
        PressKey(VK_ESCAPE);
    }
};

TEST_F(EditorTest, CtrlTabTurnsTheMainWindowsPagesAndThePreviewsTabs) {
    AddEntry(AddCategory(Root(), "One"), "First");
    AddEntry(AddCategory(Root(), "Two"), "Second");
    // The window must be in the foreground with the tree focused, so the keys go to it.
    MainForm->Show();
    SetForegroundWindow(MainForm->Handle());
    MainForm->TreeView1->SetFocus();
    ASSERT_TRUE(PumpUntil([] {
        return GetForegroundWindow() == MainForm->Handle() && GetFocus() == MainForm->TreeView1->Handle();
    }));
    TPageControl* pages = MainForm->PageControl2;
    auto named = [](const char* name) { return dynamic_cast<TControl*>(MainForm->FindComponent(name)); };
    // The header of each page, as the screen shows it.
    const std::vector<std::pair<TControl*, std::string>> headers = {
        {named("Label1"), "Categories and entries - arrange the CD contents (categories and entries)"},
        {named("Label3"), "Settings - change some design settings etc."},
        {named("Label9"), "Distribute - create an EXE file which you can put on the CD"}};
    // A page counts as shown only when it is the active one and its header is drawn whole.
    auto showsPage = [&](int page) {
        DrainMessages();
        TWindowPixels pixels(MainForm->Handle());
        return pages->ActivePageIndex() == page &&
               ShowsWholeCaption(pixels, MainForm->Handle(), headers[page].first, headers[page].second);
    };
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_TRUE(showsPage(1));
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_TRUE(showsPage(2));
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_TRUE(showsPage(0)) << "from the last page to the first";
    PressKeyHolding({VK_CONTROL, VK_SHIFT}, VK_TAB);
    EXPECT_TRUE(showsPage(2)) << "back from the first page to the last";
    // Back to the first page, which other tests expect.
    pages->SetActivePageIndex(0);
    MainForm->Hide();

    // The preview, in its modal loop.
    TPreviewCtrlTab::seen.clear();
    TPreviewCtrlTab::ticks = 0;
    // Started before the click: with no modal answer queued, the timer drives the preview while
    // PreViewBtnClick waits for it.
    TPreviewCtrlTab::timer.Start(nullptr, 0, 10, &TPreviewCtrlTab::Tick);
    MainForm->PreViewBtnClick(nullptr);
    // "1 Second" is the second tab with the category Two's entry; each press of the four went one
    // tab on or back, wrapping both ways.
    EXPECT_EQ(TPreviewCtrlTab::seen, (std::vector<std::string>{"1 Second", "0 First", "1 Second", "0 First"}));
}

}  // namespace

// Last: showing the window takes its first show. Each page shows its
// headings, labels and buttons with their captions whole; the file commands
// and the web address show on every page.
TEST_F(EditorTest, WindowsShowTheirControls) {
    // This show is the window's first, which opens any document named on the command line.
    MainForm->Show();
    struct Shown {
        TControl* Control;
        std::string Caption;
    };
    auto named = [](const char* name) { return dynamic_cast<TControl*>(MainForm->FindComponent(name)); };
    // The file commands and the web address, checked on every page.
    const std::vector<Shown> always = {{MainForm->NewMenuBtn, "&New"},
                                       {MainForm->OpenBtn, "Open..."},
                                       {MainForm->SaveBtn, "Save"},
                                       {MainForm->SaveAsBtn, "Save as..."},
                                       {MainForm->wwwBtn, "http://www.vortel.example/quillory/"}};
    const std::vector<Shown> pages[3] = {
        {{named("Label1"), "Categories and entries - arrange the CD contents (categories and entries)"},
         {MainForm->NewBtn, "&New entry"},
         {MainForm->DelBtn, "Delete"},
         {MainForm->EditBtn, "&Properties"},
         {MainForm->NewFolderBtn, "New &category"},
         {MainForm->PreViewBtn, "Preview..."},
         {MainForm->MoveUp, "Move up"},
         {MainForm->MoveDown, "Move down"}},
        {{named("Label3"), "Settings - change some design settings etc."},
         {named("Label5"), "Windows title:"},
         {named("Label6"), "Background color of window:"},
         {named("Label7"), "Background color theme overview (left):"},
         {named("Label8"), "Background color actual theme (right):"},
         {MainForm->CapFontBtn, "&Font of caption"},
         {MainForm->MainFontBtn, "Font of &main text"}},
        {{named("Label9"), "Distribute - create an EXE file which you can put on the CD"},
         {named("Label11"), "Destination file:"},
         {MainForm->ExecBtn, "&Execute EXE file..."},
         {MainForm->AutoRunBtn, "Create autorun.inf...."}}};
    // For each page: make it active, let it paint, save a screenshot, then check its own controls
    // and the ones on every page.
    for (int page = 0; page < 3; ++page) {
        MainForm->PageControl2->SetActivePageIndex(page);
        DrainMessages();
        TWindowPixels pixels(MainForm->Handle());
        pixels.SavePng(ScreenshotFolder() + "editor_page" + std::to_string(page + 1) + ".png");
        std::vector<Shown> shown = pages[page];
        shown.insert(shown.end(), always.begin(), always.end());
        for (const Shown& s : shown) {
            ASSERT_NE(s.Control, nullptr) << s.Caption;
            EXPECT_TRUE(ShowsWholeCaption(pixels, MainForm->Handle(), s.Control, s.Caption)) << "page " << page + 1;
        }
    }
    // Leaves the window on its first page, hidden.
    MainForm->PageControl2->SetActivePageIndex(0);
    MainForm->Hide();
}
