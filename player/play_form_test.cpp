// The player window, from the runtime's layouts.
#include "player/play_form.h"

#include <gtest/gtest.h>

#include "classlib/testing/solid_bitmap_file.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "classlib/core/class_builder.h"
#include "classlib/core/color.h"
#include "classlib/gui/application.h"
#include "classlib/gui/graphics_objects.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/comctrls/comctrls.h"
#include "classlib/dialogs/dialogs.h"
#include "editor/document/entry_data.h"
#include "classlib/testing/caption_ink.h"
#include "classlib/testing/gui_testing.h"
#include "classlib/testing/sent_message_counter.h"
#include "classlib/stdctrls/buttons.h"
#include "classlib/stdctrls/extctrls.h"
#include "classlib/stdctrls/stdctrls.h"
#include "classlib/core/fileutils.h"
#include "classlib/owners/kernel_handle.h"
#include "classlib/core/paths.h"
#include "controls/file_dir_edit.h"
#include "controls/register_controls.h"
#include "editor/document/test_holder_test.h"
#include "classlib/core/treenodes.h"
#include "player/classes_registration.h"

namespace {

// The layout carries the runtime's shell component, which the player window
// itself never uses; this one, with the properties the layout sets, stands
// in for it.
class TShellComponentStandIn : public TComponent {
    // Declares the class-info hook whose StaticClass is defined below; SetUpTestSuite registers
    // that class so a layout naming it can be created by name.
    DECLARE_CLASS(TShellComponentStandIn, TComponent)
public:
    explicit TShellComponentStandIn(TComponent* owner) : TComponent(owner) {}
    std::string Filter() const { return filter_; }
    void SetFilter(const std::string& value) { filter_ = value; }
    bool FileSystemOnly() const { return file_system_only_; }
    void SetFileSystemOnly(bool value) { file_system_only_ = value; }

private:
    std::string filter_;
    bool file_system_only_ = true;
};

}  // namespace

// Registers the class under the runtime's name "TShellNamespace", so a layout that names that
// class builds this one; Creatable lets the builder construct it, and each PROPERTY exposes a
// getter and setter pair that the layout writes.
const TClassInfo& TShellComponentStandIn::StaticClass() {
    static const TClassInfo info =
        DefineClass<TShellComponentStandIn>("TShellNamespace", &TComponent::StaticClass(), [](auto& c) {
            c.Creatable();
            PROPERTY(c, Filter);
            PROPERTY(c, FileSystemOnly).NoDefaultValue();
        });
    return info;
}

namespace {

// Run inside the player's modal loop by its timer, which it stops: once the
// form is up with Install enabled, a click on Install, then Escape.
TTimerHandle installTimer;
// Polled every 10 ms from the test's timer; it returns early until the form is shown, its window
// is visible and Install is enabled, so the click never lands on a form that is not yet laid out.
void CALLBACK InstallThenEscape(HWND, UINT, UINT_PTR, DWORD) {
    if (!PlayForm->Showing() || !IsWindowVisible(PlayForm->Handle()) || !PlayForm->InstallBtn->Enabled()) return;
    // Stops the timer first, because DrainMessages and the input below pump messages and a running
    // timer would re-enter this function.
    installTimer.Reset();
    DrainMessages();
    // Clicks 10 pixels into the button; Escape then ends the modal loop, which ShowModal reports
    // as mrCancel.
    ClickAt(PlayForm->InstallBtn, 10, 10);
    PressKey(VK_ESCAPE);
}

// Run inside the copy dialog's modal loop, as a person would answer it:
// empties the "To:" box and tries OK with Enter, then types the folder and
// confirms.
struct TCopyDialogDriver {
    // Set by each test before it starts the timer; Tick types it into the "To:" box.
    static inline std::string folder;
    // The three results start opposite to what the tests expect, so a first run in which Tick
    // never gets to act fails instead of passing; they stay as the last run left them.
    static inline bool okWhileEmpty = true, closedWhileEmpty = true, okWithFolder = false;

    static inline TTimerHandle timer;  // runs Tick, which stops it

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND dialog = CopyFileForm->Handle();
        if (!CopyFileForm->Showing() || !IsWindowVisible(dialog)) return;
        // SetForegroundWindow can be refused; the tick tries again later until the dialog really
        // has the foreground, because the key presses below go to whichever window has it.
        SetForegroundWindow(dialog);
        if (GetForegroundWindow() != dialog) return;
        timer.Reset();
        DrainMessages();
        TDirectoryEdit* box = CopyFileForm->DirectoryEdit1;
        ClickAt(box, 10, box->Height() / 2);
        // Waits for keyboard focus in the box, so the keys that follow edit it and not some other
        // control.
        PumpUntil([box] { return GetFocus() == box->Handle(); });
        PressKey(VK_END);
        // Up to ten backspaces from the end, stopping as soon as the box is empty.
        for (int i = 0; i < 10 && !box->Text().empty(); ++i) PressKey(VK_BACK);
        // Read after the box is emptied and before any Enter, to see whether OK is offered with no
        // folder.
        okWhileEmpty = CopyFileForm->BitBtn1->Enabled();
        PressKey(VK_RETURN);
        // Enter with an empty box should leave ModalResult at mrNone, that is, leave the dialog
        // open.
        closedWhileEmpty = CopyFileForm->ModalResult() != mrNone;
        TypeText(folder);
        okWithFolder = CopyFileForm->BitBtn1->Enabled();
        PressKey(VK_RETURN);
        // If the second Enter did not close the dialog, this cancels it so that the modal loop,
        // and with it the test, still ends.
        if (CopyFileForm->ModalResult() == mrNone) CopyFileForm->SetModalResult(mrCancel);
    }
};

// The files and folders below a folder, relative to it, sorted.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> found;
    // With the error_code overload, a missing folder gives an end iterator instead of throwing, so
    // the result is then simply empty.
    std::error_code missing;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, missing))
        found.push_back(entry.path().lexically_relative(folder).string());
    // Sorting makes the result independent of the order in which the file system lists entries.
    std::sort(found.begin(), found.end());
    return found;
}

class PlayerTest : public testing::Test {
protected:
    // Runs once for the whole suite. Classes are registered before the forms are created from
    // their layouts. The forms outlive each test, hence the null checks. The 40×30 red bitmaps are
    // written to the current folder, where the documents name them.
    static void SetUpTestSuite() {
        RegisterProgramClasses();
        RegisterControlClasses();
        RegisterClass(TShellComponentStandIn::StaticClass());
        if (!PlayForm) Application->CreateForm(PlayForm);
        if (!CopyFileForm) Application->CreateForm(CopyFileForm);
        WriteSolidBmp("red.bmp", 40, 30, 255, 0, 0);
        WriteSolidBmp("Red.BMP.bmp", 40, 30, 255, 0, 0);
    }

    // Two categories; the first holds an entry with a picture and a linked
    // file, an entry without either, and a nested category with an entry.
    void BuildDocument() {
        // Added first, so "Software" becomes tab 0 and its contents fill the tree when the
        // document is applied.
        TTreeNode* first = holder.AddCategory(holder.Root(), "Software");
        holder.AddEntry(first, "Editor", "Line one\r\nLine two of a long text that wraps", "setup.exe", "red.bmp");
        holder.AddEntry(first, "Readme", "Nothing linked", "", "");
        TTreeNode* nested = holder.AddCategory(first, "Tools");
        holder.AddEntry(nested, "Deep", "deep", "deep.exe", "red.bmp");
        // A category with no entries, so tab 1 shows an empty tree.
        holder.AddCategory(holder.Root(), "Empty");
    }

    // A document of one entry linking `file`, shown until Copy is offered.
    void ShowEntryToCopy(const std::string& file) {
        // Category and entry are made in one call; the entry links `file` and has no picture.
        holder.AddEntry(holder.AddCategory(holder.Root(), "Docs"), "Readme", "text", file, "");
        PlayForm->ApplyDocument(holder);
        PlayForm->Show();
        // ASSERT_TRUE returns only from this helper; a calling test goes on after a failure here.
        ASSERT_TRUE(PumpUntil([] { return PlayForm->CopyBtn->Enabled(); }));
    }

    // The holder's document in the shown player window; its tree's items.
    TTreeNodes* ShowDocument() {
        // DrainMessages lets the form finish selecting and painting before the caller inspects the
        // tree.
        PlayForm->ApplyDocument(holder);
        PlayForm->Show();
        DrainMessages();
        return PlayForm->TreeView1->Items();
    }

    // gtest builds a new fixture for each test, so each test starts with an empty holder, while
    // PlayForm is shared and keeps whatever document was applied last.
    TTestHolder holder;
};

TEST_F(PlayerTest, AppliesTheDocumentAndCopiesTheFirstCategory) {
    BuildDocument();
    TMenuSettings s;
    s.Caption = "My CD";
    s.WindowColor = clBtnFace;
    s.TreeColor = 0x00FFEEDD;
    s.PageColor = 0x00DDEEFF;
    // Seven switches; the visibility, style and border checks below are what this combination is
    // expected to yield.
    s.Switches = {false, true, true, false, true, false, false};
    holder.SetMenuSettings(s);
    PlayForm->ApplyDocument(holder);

    EXPECT_EQ(PlayForm->Caption(), "My CD");
    EXPECT_FALSE(PlayForm->StatusBar1->Visible());
    EXPECT_FALSE(PlayForm->CopyBtn->Visible());
    EXPECT_EQ(PlayForm->TabControl1->Style(), tsFlatButtons);
    EXPECT_EQ(PlayForm->TreeView1->BorderStyle(), bsNone);
    EXPECT_EQ(PlayForm->ScrollBox1->BorderStyle(), bsNone);
    EXPECT_EQ(PlayForm->TreeView1->Color(), 0x00FFEEDD);
    EXPECT_EQ(PlayForm->ScrollBox1->Color(), 0x00DDEEFF);
    EXPECT_EQ(PlayForm->Panel2->Color(), clBtnFace);

    TStrings* tabs = PlayForm->TabControl1->Tabs();
    // Only the two top-level categories become tabs; the nested "Tools" does not.
    ASSERT_EQ(tabs->Count(), 2);
    EXPECT_EQ(tabs->Strings(0), "Software");
    EXPECT_EQ(tabs->Strings(1), "Empty");
    TTreeNodes* copy = PlayForm->TreeView1->Items();
    // The tree holds the first category's contents, not the category itself: Editor, Readme, Tools
    // and Deep under Tools, which makes four nodes.
    ASSERT_EQ(copy->Count(), 4);
    TTreeNode* top = copy->GetFirstNode();
    EXPECT_EQ(top->Text(), "Editor");
    EXPECT_EQ(top->Level(), 0);
    EXPECT_EQ(copy->Item(2)->Text(), "Tools");
    EXPECT_EQ(copy->Item(3)->Text(), "Deep");
    // "Deep" sits one level down, under "Tools".
    EXPECT_EQ(copy->Item(3)->Level(), 1);
    // After the document is applied, the first node is selected.
    EXPECT_EQ(PlayForm->TreeView1->Selected(), top);
    // The copy shares the records.
    EXPECT_EQ(top->Data(), holder.Root()->getFirstChild()->getFirstChild()->Data());
    EXPECT_EQ(top->SelectedIndex(), 3);

    // Setting the index alone is followed by a direct call to the change handler, which rebuilds
    // the tree for tab 1, "Empty".
    PlayForm->TabControl1->SetTabIndex(1);
    PlayForm->TabControl1Change(nullptr);
    EXPECT_EQ(copy->Count(), 0);

    // Freeing the copy frees no record.
    PlayForm->TabControl1->SetTabIndex(0);
    PlayForm->TabControl1Change(nullptr);
    // Clearing the tree must leave the records alone; freed_records counts the records the holder
    // saw freed.
    PlayForm->TreeView1->Items()->Clear();
    EXPECT_EQ(holder.freed_records, 0);
}

TEST_F(PlayerTest, ADocumentWithoutCategoriesShowsNoTabs) {
    BuildDocument();
    PlayForm->ApplyDocument(holder);
    TTestHolder empty;
    PlayForm->ApplyDocument(empty);
    EXPECT_EQ(PlayForm->TabControl1->Tabs()->Count(), 0);
    EXPECT_EQ(PlayForm->TreeView1->Items()->Count(), 0);
}

TEST_F(PlayerTest, PagesShowCaptionPictureAndTextAndSizeThePage) {
    BuildDocument();
    TTreeNodes* items = ShowDocument();

    // An entry with a picture and a linked file.
    PlayForm->TreeView1->SetSelected(items->Item(0));
    DrainMessages();
    EXPECT_EQ(PlayForm->CurrentFile(), "setup.exe");
    EXPECT_TRUE(PlayForm->InstallBtn->Enabled());
    EXPECT_TRUE(PlayForm->CopyBtn->Enabled());
    // The caption height is measured in FontDialog1's font. Below, the picture is expected two
    // caption lines plus 10 pixels down, for example 16 * 2 + 10 = 42 when a line is 16 pixels
    // high.
    SIZE caption{};
    {
        TWindowDC dc(nullptr);
        TSelectedObject font(dc, FontHandle(*PlayForm->FontDialog1->Font()));
        GetTextExtentPoint32A(dc, "Tools", 5, &caption);
    }
    int pictureTop = caption.cy * 2 + 10;
    TWindowPixels page(PlayForm->ScrollBox1->Handle());
    // Five rows into the 30-row picture: column 20 should be red, inside the 40-pixel-wide bitmap,
    // and column 55 should be the white page, beyond it.
    EXPECT_EQ(page.At(20, pictureTop + 5), RGB(255, 0, 0));
    EXPECT_EQ(page.At(55, pictureTop + 5), RGB(255, 255, 255));
    // The page must reach past the picture's bottom, at pictureTop + 30, by more than 10 pixels.
    EXPECT_GT(PlayForm->PaintBox1->Height(), pictureTop + 30 + 10);
    page.SavePng(ScreenshotFolder() + "player_entry.png");

    // An entry without links disables both buttons.
    PlayForm->TreeView1->SetSelected(items->Item(1));
    DrainMessages();
    EXPECT_EQ(PlayForm->CurrentFile(), "");
    EXPECT_FALSE(PlayForm->InstallBtn->Enabled());
    EXPECT_FALSE(PlayForm->CopyBtn->Enabled());

    // A category: only its name, the page exactly two lines and ten pixels.
    PlayForm->TreeView1->SetSelected(items->Item(2));
    DrainMessages();
    // A category's page holds only its name, so its height is exactly the caption block, for
    // example 42 pixels for 16-pixel lines.
    EXPECT_EQ(PlayForm->PaintBox1->Height(), caption.cy * 2 + 10);
    PlayForm->Hide();
}

TEST_F(PlayerTest, PicturesAreCachedByTheirExactName) {
    BuildDocument();
    TTreeNode* other = holder.AddCategory(holder.Root(), "Cases");
    // "Same" names the picture exactly as the first category does, and "Case" differs only in
    // letter case.
    holder.AddEntry(other, "Same", "", "", "red.bmp");
    holder.AddEntry(other, "Case", "", "", "RED.BMP");
    TTreeNodes* items = ShowDocument();
    PlayForm->TreeView1->SetSelected(items->Item(0));
    DrainMessages();
    int loads = PlayForm->PictureLoads();
    // Selecting "Deep", which names the same "red.bmp", must not load it again.
    PlayForm->TreeView1->SetSelected(items->Item(3));  // "Deep": the same picture
    DrainMessages();
    EXPECT_EQ(PlayForm->PictureLoads(), loads);

    // Tab 2 is "Cases"; its first entry, "Same", is selected and drawn with no new load.
    PlayForm->TabControl1->SetTabIndex(2);
    PlayForm->TabControl1Change(nullptr);
    DrainMessages();
    EXPECT_EQ(PlayForm->PictureLoads(), loads);  // "Same" again
    // In the rebuilt tree, item 1 is "Case".
    PlayForm->TreeView1->SetSelected(items->Item(1));
    DrainMessages();
    EXPECT_EQ(PlayForm->PictureLoads(), loads + 1);  // letter case differs: loaded again
    // The cache keeps one picture, under the name it was last loaded by.
    EXPECT_EQ(PlayForm->CachedPictureName(), "RED.BMP");
    PlayForm->Hide();
}

// The picture as the page shows it, below the caption of the entry named.
COLORREF PagePictureColour(const std::string& caption) {
    // Only the height of the extent is used. Sampling happens at column 20, five rows into a
    // picture placed two caption lines plus 10 down. DrainMessages first lets any pending repaint
    // land.
    SIZE extent{};
    {
        TWindowDC dc(nullptr);
        TSelectedObject font(dc, FontHandle(*PlayForm->FontDialog1->Font()));
        GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    }
    DrainMessages();
    return TWindowPixels(PlayForm->ScrollBox1->Handle()).At(20, extent.cy * 2 + 10 + 5);
}

TEST_F(PlayerTest, APictureChangedOnDiskShowsAsItIsNow) {
    // Removes anything a previous run left, so the test starts from a known folder.
    std::filesystem::remove_all("changing");
    std::filesystem::create_directories("changing");
    WriteSolidBmp("changing\\shot.bmp", 40, 30, 255, 0, 0);
    holder.AddEntry(holder.AddCategory(holder.Root(), "Shots"), "Shot", "", "", "changing\\shot.bmp");
    ShowDocument();
    EXPECT_EQ(PagePictureColour("Shot"), RGB(255, 0, 0));
    const int loads = PlayForm->PictureLoads();
    PlayForm->PaintBox1->Invalidate();
    // A repaint with the file unchanged must be drawn from the cache, with no new load.
    EXPECT_EQ(PagePictureColour("Shot"), RGB(255, 0, 0));
    EXPECT_EQ(PlayForm->PictureLoads(), loads) << "unchanged: drawn from the cache";

    // Painted over with the same size, as a picture program saves it.
    WriteSolidBmp("changing\\shot.bmp", 40, 30, 0, 0, 255);
    {
        // FILE_WRITE_ATTRIBUTES is the access SetFileTime needs; TKernelHandle closes the file at
        // the end of the block.
        TKernelHandle file(
            CreateFileA("changing\\shot.bmp", FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        FILETIME written{};
        GetFileTime(file.Get(), nullptr, nullptr, &written);
        // FILETIME counts 100 ns units, so adding one to the high word adds 2^32 × 100 ns, about
        // 429 s or 7 minutes, which is well beyond any file-system time resolution.
        written.dwHighDateTime += 1;  // some minutes later
        SetFileTime(file.Get(), nullptr, nullptr, &written);
    }
    PlayForm->PaintBox1->Invalidate();
    EXPECT_EQ(PagePictureColour("Shot"), RGB(0, 0, 255)) << "the picture as it is now";

    // Gone from the disk: nothing is shown.
    std::filesystem::remove_all("changing");
    PlayForm->PaintBox1->Invalidate();
    // With the file gone, the sampled point shows the box's background. The colour is masked to
    // its low 24 bits to compare with a plain pixel value.
    EXPECT_EQ(PagePictureColour("Shot"), ColorToRGB(PlayForm->ScrollBox1->Color()) & 0xFFFFFF);
    PlayForm->Hide();
}

TEST_F(PlayerTest, AnEntryWithoutAPictureAsksTheLibraryForNoneAndDropsTheCachedOne) {
    BuildDocument();
    TTreeNodes* items = ShowDocument();
    PlayForm->TreeView1->SetSelected(items->Item(0));  // "Editor", with red.bmp
    DrainMessages();
    ASSERT_EQ(PlayForm->CachedPictureName(), "red.bmp");
    const int loads = PlayForm->PictureLoads();
    PlayForm->TreeView1->SetSelected(items->Item(1));  // "Readme", no picture
    DrainMessages();
    // An entry without a picture must cost no load attempt.
    EXPECT_EQ(PlayForm->PictureLoads(), loads);
    // Null bits show that the cached picture was dropped, not kept from "Editor".
    EXPECT_EQ(PlayForm->CachedPicture().Bits, nullptr);
    PlayForm->Hide();
}

TEST_F(PlayerTest, InstallOpensTheLinkedFileAndEscapeQuits) {
    BuildDocument();
    PlayForm->ApplyDocument(holder);
    // Records the shell calls and message boxes made while it exists; the assertions below read
    // them.
    TScriptedInteraction seam;
    // A 10 ms thread timer with no window; its callback runs inside ShowModal's message loop.
    installTimer.Start(nullptr, 0, 10, InstallThenEscape);
    // Escape from the callback ends the modal loop with mrCancel.
    EXPECT_EQ(PlayForm->ShowModal(), mrCancel);
    ASSERT_EQ(seam.ShellCalls.size(), 1u);
    EXPECT_EQ(seam.ShellCalls[0].Verb, "open");
    EXPECT_EQ(seam.ShellCalls[0].File, "setup.exe");
    EXPECT_EQ(seam.ShellCalls[0].Show, SW_SHOW);
}

TEST_F(PlayerTest, CopyNeedsAFolderAndPutsTheFileInTheOneTyped) {
    std::filesystem::remove_all("copied");
    std::filesystem::create_directories("from");
    // The temporary stream writes and closes at the end of the statement, before the page shows
    // the file.
    std::ofstream("from\\readme.txt") << "Read me";
    // Forward slashes in the linked name must still find the file.
    ShowEntryToCopy("from/readme.txt");
    TScriptedInteraction seam;
    // Typed with forward slashes, into folders that are not there yet.
    TCopyDialogDriver::folder = IncludeTrailingBackslash(GetCurrentDir()) + "copied/to/here";
    TCopyDialogDriver::timer.Start(nullptr, 0, 10, &TCopyDialogDriver::Tick);
    // Shows the copy dialog modally; TCopyDialogDriver::Tick, run by the timer, answers it.
    PlayForm->CopyBtnClick(nullptr);
    PlayForm->Hide();

    EXPECT_FALSE(TCopyDialogDriver::okWhileEmpty) << "OK is not offered without a folder";
    EXPECT_FALSE(TCopyDialogDriver::closedWhileEmpty) << "Enter does not confirm without a folder";
    EXPECT_TRUE(TCopyDialogDriver::okWithFolder);
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only when a box exists.
    EXPECT_TRUE(seam.Boxes.empty()) << seam.Boxes.front().Text;
    // Each missing folder level is created, and the file lands in the innermost one.
    EXPECT_EQ(FilesBelow("copied"), (std::vector<std::string>{"to", "to\\here", "to\\here\\readme.txt"}));
    {
        std::ifstream in("copied\\to\\here\\readme.txt");
        // Reads the whole file into one string.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "Read me");
    }
    std::filesystem::remove_all("copied");
    std::filesystem::remove_all("from");
}

TEST_F(PlayerTest, AFailedCopyTakesAwayTheFoldersItMade) {
    std::filesystem::remove_all("target");
    // An existing empty folder, which a failed copy must leave in place.
    std::filesystem::create_directories("target\\was empty");
    std::filesystem::create_directories("from");
    std::ofstream("from\\gone.txt") << "soon gone";
    ShowEntryToCopy("from\\gone.txt");
    // The file goes away while the page shows it.
    std::filesystem::remove("from\\gone.txt");
    TScriptedInteraction seam;
    auto copyInto = [&](const std::string& folder) {
        TCopyDialogDriver::folder = IncludeTrailingBackslash(GetCurrentDir()) + folder;
        TCopyDialogDriver::timer.Start(nullptr, 0, 10, &TCopyDialogDriver::Tick);
        PlayForm->CopyBtnClick(nullptr);
    };
    // A failed copy into two folder levels that do not exist yet; both levels are made and must be
    // gone afterwards.
    copyInto("target\\new\\deeper");
    // A failed copy into the folder that already existed, which must survive.
    copyInto("target\\was empty");
    PlayForm->Hide();

    // One box for each failed copy; only the first one's text is checked.
    ASSERT_EQ(seam.Boxes.size(), 2u);
    EXPECT_EQ(seam.Boxes[0].Text, "Could not copy file!");
    EXPECT_EQ(FilesBelow("target"), (std::vector<std::string>{"was empty"}))
        << "the folders there before stay, the new ones go";
    std::filesystem::remove_all("target");
    std::filesystem::remove_all("from");
}

TEST_F(PlayerTest, CtrlTabTurnsTheTabsAsAClickDoes) {
    BuildDocument();  // "Software" and "Empty"
    // A third category, "More", so Ctrl+Tab has three tabs to cycle through.
    holder.AddEntry(holder.AddCategory(holder.Root(), "More"), "Another", "", "", "");
    ShowDocument();
    SetForegroundWindow(PlayForm->Handle());
    // The keys go to the foreground window's focused control, so the test waits for both.
    ASSERT_TRUE(PumpUntil([] {
        return GetForegroundWindow() == PlayForm->Handle() && GetFocus() == PlayForm->TreeView1->Handle();
    }));
    // The tab shown and the first node of the tree below it.
    auto shown = [] {
        TTreeNode* first = PlayForm->TreeView1->Items()->GetFirstNode();
        // Asks the native control for its current selection instead of trusting TabIndex; "-"
        // stands for an empty tree.
        return std::to_string(SendMessageA(PlayForm->TabControl1->Handle(), TCM_GETCURSEL, 0, 0)) + " " +
               (first ? first->Text() : "-");
    };
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        PressKeyHolding({VK_CONTROL}, VK_TAB);
        seen.push_back(shown());
    }
    PressKeyHolding({VK_CONTROL, VK_SHIFT}, VK_TAB);
    seen.push_back(shown());
    // Starting on tab 0, Ctrl+Tab goes to 1 ("Empty", no nodes), then 2 ("Another"), then wraps to
    // 0 ("Editor"); Ctrl+Shift+Tab then wraps back to 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"1 -", "2 Another", "0 Editor", "2 Another"}));
    // The control's TabIndex must agree with what was shown.
    EXPECT_EQ(PlayForm->TabControl1->TabIndex(), 2);
    PlayForm->Hide();
}

TEST_F(PlayerTest, WheelScrollsThePageByFiftyPixelsClamped) {
    BuildDocument();
    TTreeNode* longEntry = holder.AddCategory(holder.Root(), "Long");
    std::string words;
    // 600 words, or 3000 characters, make a page taller than the box, so there is something to
    // scroll.
    for (int i = 0; i < 600; ++i) words += "word ";
    holder.AddEntry(longEntry, "Long text", words, "", "");
    PlayForm->ApplyDocument(holder);
    // Tab 2 is "Long"; its only entry is selected.
    PlayForm->TabControl1->SetTabIndex(2);
    PlayForm->TabControl1Change(nullptr);
    PlayForm->Show();
    DrainMessages();
    // Focus is in the tree, yet the wheel over the tree must scroll the page.
    PlayForm->TreeView1->SetFocus();
    TControlScrollBar* bar = PlayForm->ScrollBox1->VertScrollBar();
    ASSERT_GT(bar->Range(), PlayForm->ScrollBox1->ClientHeight());
    // Three notches down at 50 pixels each: 3 × 50 = 150.
    for (int i = 0; i < 3; ++i) WheelAt(PlayForm->TreeView1, -WHEEL_DELTA);
    EXPECT_EQ(bar->Position(), 150);
    bool handled = false;
    // Two hundred more notches would ask for 10000 more pixels; `handled` is passed by reference
    // and reused each time.
    for (int i = 0; i < 200; ++i) PlayForm->FormMouseWheelDown(nullptr, TShiftState(), TPoint{}, handled);
    // The position stops at Range minus the client height, the last position at which the page
    // still fills the box.
    EXPECT_EQ(bar->Position(), bar->Range() - PlayForm->ScrollBox1->ClientHeight());
    PlayForm->Hide();
}

// The first and last picture columns in the rows of the area that differ
// from the colour most of the area shows: where ink lies.
std::pair<int, int> InkColumns(const TWindowPixels& picture, const TRect& area) {
    // Counts every colour in the area; the most frequent one is taken as the background.
    std::map<COLORREF, int> counts;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) ++counts[picture.At(x, y)];
    COLORREF background = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
    // If the area holds no ink, the result stays {INT_MAX, -1}.
    int first = INT_MAX, last = -1;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (picture.At(x, y) != background) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
}

// Ink of the text drawn at `left` shows from and to the columns its own
// ink takes when drawn as typed (no hot-key marks).
void ExpectInkOfTextAsTyped(const std::pair<int, int>& ink, int left, HFONT font, const std::string& text) {
    // The ink's start column and end column for the text drawn literally, with DT_NOPREFIX.
    int start = TextInkStart(font, text, DT_NOPREFIX), end = TextInkWidth(font, text, DT_NOPREFIX);
    // Drawn with hot-key marks the text would be narrower by its "&".
    ASSERT_GT(end - TextInkWidth(font, text), 2);
    // One pixel of tolerance on each side, measured from the left edge at which the caller says
    // the text starts.
    EXPECT_NEAR(ink.first, left + start, 1) << text;
    EXPECT_NEAR(ink.second, left + end - 1, 1) << text;
}

TEST_F(PlayerTest, AmpersandsShowAsTypedOnThePageAndTheTabs) {
    TTreeNode* first = holder.AddCategory(holder.Root(), "Software");
    const std::string text = "Ampersands & more";
    holder.AddEntry(first, "Entry", text, "", "");
    holder.AddCategory(holder.Root(), "Tom & Jerry");
    PlayForm->ApplyDocument(holder);
    PlayForm->Show();
    DrainMessages();
    PlayForm->TreeView1->SetSelected(PlayForm->TreeView1->Items()->GetFirstNode());
    DrainMessages();

    // The page: one line of text below the caption.
    TWindowDC screen(nullptr);
    TEXTMETRICA caption{}, body{};
    {
        TSelectedObject font(screen, FontHandle(*PlayForm->FontDialog1->Font()));
        GetTextMetricsA(screen, &caption);
    }
    HFONT bodyFont = FontHandle(*PlayForm->FontDialog2->Font());
    {
        TSelectedObject font(screen, bodyFont);
        GetTextMetricsA(screen, &body);
    }
    // The body text starts two caption lines plus 10 pixels down, and 10 pixels in from the left,
    // as passed below.
    int textTop = caption.tmHeight * 2 + 10;
    TWindowPixels page(PlayForm->ScrollBox1->Handle());
    page.SavePng(ScreenshotFolder() + "player_ampersand_page.png");
    // The band is one body line high, so only the text's single line is measured.
    ExpectInkOfTextAsTyped(InkColumns(page, Rect(0, textTop, page.Width(), textTop + body.tmHeight)), 10, bodyFont,
                           text);

    // The second tab's caption, inside its frame.
    TTabControl* tabs = PlayForm->TabControl1;
    // Tab 1 is "Tom & Jerry".
    TRect tab = tabs->TabRect(1);
    TWindowPixels strip(tabs->Handle());
    strip.SavePng(ScreenshotFolder() + "player_ampersand_tabs.png");
    HFONT tabFont = FontHandle(*tabs->Font());
    // The insets of 3, 3, 3 and 2 pixels keep the tab's frame out of the measured area.
    std::pair<int, int> ink = InkColumns(strip, Rect(tab.left + 3, tab.top + 3, tab.right - 3, tab.bottom - 2));
    // Only the width of the ink is compared, not its position inside the tab.
    int width = TextInkWidth(tabFont, "Tom & Jerry", DT_NOPREFIX) - TextInkStart(tabFont, "Tom & Jerry", DT_NOPREFIX);
    EXPECT_NEAR(ink.second - ink.first + 1, width, 1);
    // The document keeps its text.
    EXPECT_EQ(holder.Root()->Item(1)->Text(), "Tom & Jerry");
    PlayForm->Hide();
}

// Drags the window's vertical scroll-bar thumb with the mouse, as a person
// would, to the point `fraction` of the way down its track (1: past the
// bottom), and waits until the button is released.
void DragThumb(HWND window, double fraction) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
    // rgstate[0] describes the scroll bar as a whole.
    ASSERT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "no scroll bar shown";
    const RECT& r = bar.rcScrollBar;
    int x = (r.left + r.right) / 2;
    // The grip point is the middle of the thumb, in coordinates relative to the bar's top.
    int thumbGrip = (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    // The grip can travel from just below the top arrow, offset by its place in the thumb, to the
    // matching point above the bottom arrow; `fraction` maps onto that range.
    int trackTop = r.top + bar.dxyLineButton + thumbGrip - bar.xyThumbTop;
    int trackBottom = r.bottom - bar.dxyLineButton - (bar.xyThumbBottom - thumbGrip);
    // At 1 or more, the drag goes 20 pixels below the bar, so the thumb is pinned at its end
    // whatever the rounding.
    int target = fraction >= 1 ? r.bottom + 20 : trackTop + static_cast<int>((trackBottom - trackTop) * fraction);
    auto input = [](DWORD flags, int px, int py) {
        INPUT in{};
        in.type = INPUT_MOUSE;
        // Absolute mouse input is scaled 0 to 65535 across the primary screen, so a pixel is
        // mapped by MulDiv against the screen size minus one.
        in.mi.dx = MulDiv(px, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = MulDiv(py, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
        return in;
    };
    int grip = r.top + thumbGrip;
    std::vector<INPUT> steps{input(0, x, grip), input(MOUSEEVENTF_LEFTDOWN, x, grip)};
    // Eight moves in between make the bar see a drag instead of a single jump.
    for (int i = 1; i <= 8; ++i) steps.push_back(input(0, x, grip + (target - grip) * i / 8));
    steps.push_back(input(MOUSEEVENTF_LEFTUP, x, target));
    // The mark is taken before sending, so only messages from this input can satisfy the wait.
    TInputMark mark = MarkInput();
    SendInput(static_cast<UINT>(steps.size()), steps.data(), sizeof(INPUT));
    // The release may land inside or outside the client area, hence both button-up messages.
    ASSERT_TRUE(WaitForInput(mark, [](const MSG& m) {
        return m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
    }));
}

// A page of numbered lines ending in a line of its own.
std::string NumberedLines(int count) {
    std::string text;
    // For `count` lines, count - 1 numbered lines come first, each ending in "\r\n"; a count of 1
    // or less gives only "The very end".
    for (int i = 1; i < count; ++i) text += "Line " + std::to_string(i) + " of the entry's text\r\n";
    return text + "The very end";
}

// Parameterised by the number of lines on the page.
class LongPageTest : public PlayerTest, public testing::WithParamInterface<int> {};

TEST_P(LongPageTest, TheWholeTextIsReachableByThumbWheelAndScrollBar) {
    TTreeNode* category = holder.AddCategory(holder.Root(), "Long");
    holder.AddEntry(category, "Long text", NumberedLines(GetParam()), "", "");
    PlayForm->ApplyDocument(holder);
    PlayForm->Show();
    DrainMessages();
    PlayForm->TreeView1->SetFocus();
    TScrollBox* box = PlayForm->ScrollBox1;
    HWND window = box->Handle();
    HFONT font = FontHandle(*PlayForm->FontDialog2->Font());
    // Masked to 24 bits to compare with plain pixel values.
    COLORREF ink = static_cast<COLORREF>(ColorToRGB(PlayForm->FontDialog2->Font()->Color())) & 0xFFFFFF;
    TEXTMETRICA metrics{};
    {
        TWindowDC screen(nullptr);
        TSelectedObject selected(screen, font);
        GetTextMetricsA(screen, &metrics);
    }
    auto showsLastLine = [&](const char* how) {
        TWindowPixels page(window);
        page.SavePng(ScreenshotFolder() + "player_long_page_" + std::to_string(GetParam()) + "_" + how + ".png");
        // The bottom two body lines of the visible page.
        TRect bottom = Rect(0, page.Height() - 2 * metrics.tmHeight, page.Width(), page.Height());
        return ShowsWholeText(page, bottom, font, ink, "The very end", DT_NOPREFIX);
    };

    // The wheel scrolls the page.
    WheelAt(PlayForm->TreeView1, -WHEEL_DELTA);
    // One notch moves the page's paint box up by 50 pixels.
    EXPECT_EQ(PlayForm->PaintBox1->Top(), -50);

    DragThumb(window, 1.0);
    DrainMessages();
    EXPECT_TRUE(showsLastLine("thumb"));

    // Back at the top by the thumb; the bar's own command for its end (what
    // its keys send) reaches the end as well, and the wheel goes on there.
    DragThumb(window, 0.0);
    DrainMessages();
    EXPECT_EQ(PlayForm->PaintBox1->Top(), 0);
    // SB_BOTTOM is the bar's own command for its end.
    SendMessageA(window, WM_VSCROLL, SB_BOTTOM, 0);
    DrainMessages();
    EXPECT_TRUE(showsLastLine("bottom"));
    int endTop = PlayForm->PaintBox1->Top();
    WheelAt(PlayForm->TreeView1, WHEEL_DELTA);
    // One notch up from the end moves the page back by 50 pixels.
    EXPECT_EQ(PlayForm->PaintBox1->Top(), endTop + 50);
    PlayForm->Hide();
}

// With a 16-pixel line, 20000 lines make 320000 pixels, far past the 16-bit position that a
// WM_VSCROLL message carries.
INSTANTIATE_TEST_SUITE_P(Lines, LongPageTest, testing::Values(600, 2200, 20000));

// The tab-control messages applying a document of n top-level categories
// sends.
int TabMessagesForCategories(int n) {
    TTestHolder holder;
    for (int i = 0; i < n; ++i) holder.AddCategory(holder.Root(), "Category " + std::to_string(i));
    // Counts every tab-control message, TCM_FIRST through TCM_FIRST + 0xFF, sent while the
    // document is applied.
    TSentMessageCounter counter(PlayForm->TabControl1->Handle(), TCM_FIRST, TCM_FIRST + 0xFF);
    PlayForm->ApplyDocument(holder);
    EXPECT_EQ(PlayForm->TabControl1->Tabs()->Count(), n);
    // The native control must hold the same number of tabs as the Tabs list.
    EXPECT_EQ(SendMessageA(PlayForm->TabControl1->Handle(), TCM_GETITEMCOUNT, 0, 0), n);
    return counter.Count();
}

TEST_F(PlayerTest, ManyCategoriesCostTheTabsLinearWork) {
    TTestHolder empty;
    // Starts from no tabs, so leftover tabs from earlier tests do not add to the count.
    PlayForm->ApplyDocument(empty);
    int few = TabMessagesForCategories(10);
    int many = TabMessagesForCategories(100);
    // Ten times the categories: about ten times the messages, not a hundred.
    EXPECT_LE(many, 12 * few) << few << " messages for 10 tabs, " << many << " for 100";
    EXPECT_LE(many, 4 * 100);
    PlayForm->ApplyDocument(empty);
}

TEST_F(PlayerTest, ANewlyChosenEntryStartsAtTheTop) {
    TTreeNode* category = holder.AddCategory(holder.Root(), "Long");
    std::string words;
    for (int i = 0; i < 600; ++i) words += "word ";
    holder.AddEntry(category, "Long text", words, "", "");
    holder.AddEntry(category, "Also long", words, "", "");
    TTreeNode* other = holder.AddCategory(holder.Root(), "Other");
    holder.AddEntry(other, "Elsewhere", words, "", "");
    PlayForm->ApplyDocument(holder);
    PlayForm->Show();
    DrainMessages();
    PlayForm->TreeView1->SetFocus();
    TControlScrollBar* bar = PlayForm->ScrollBox1->VertScrollBar();

    // Read down the first entry, then go to the next one with the keyboard.
    for (int i = 0; i < 3; ++i) WheelAt(PlayForm->TreeView1, -WHEEL_DELTA);
    // At least 150 shows that the page had really scrolled before the selection changes.
    ASSERT_GE(bar->Position(), 150);
    // The Down key in the focused tree selects the next entry, "Also long".
    PressKey(VK_DOWN);
    DrainMessages();
    ASSERT_EQ(PlayForm->TreeView1->Selected()->Text(), "Also long");
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(PlayForm->PaintBox1->Top(), 0);

    // The same for the first entry of another tab.
    for (int i = 0; i < 3; ++i) WheelAt(PlayForm->TreeView1, -WHEEL_DELTA);
    ASSERT_GE(bar->Position(), 150);
    TRect tab = PlayForm->TabControl1->TabRect(1);
    // Clicks the middle of tab 1, "Other", whose first entry then becomes selected.
    ClickAt(PlayForm->TabControl1, (tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    DrainMessages();
    ASSERT_EQ(PlayForm->TreeView1->Selected()->Text(), "Elsewhere");
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(PlayForm->PaintBox1->Top(), 0);
    PlayForm->Hide();
}

TEST_F(PlayerTest, ProgressBarGrowsInPlaceAndShrinksByRepaint) {
    BuildDocument();
    PlayForm->ApplyDocument(holder);
    PlayForm->Show();
    DrainMessages();
    // The status bar is expected to show a progress bar for the value 60.
    PlayForm->SetProStatus(60);
    DrainMessages();
    TRect panel = PlayForm->ProgressRect();
    TWindowPixels wide(PlayForm->StatusBar1->Handle());
    // The point halfway across the panel lies inside the bar at 60 but outside it at 10.
    int inside = panel.left + (panel.right - panel.left) * 50 / 100;
    EXPECT_EQ(wide.At(inside, (panel.top + panel.bottom) / 2), RGB(0, 0, 0x80));
    PlayForm->SetProStatus(10);
    DrainMessages();
    TWindowPixels narrow(PlayForm->StatusBar1->Handle());
    // The bar shrinks by repainting, so no dark blue is left behind at the halfway point.
    EXPECT_NE(narrow.At(inside, (panel.top + panel.bottom) / 2), RGB(0, 0, 0x80));
    // Resets the progress value so later tests start from 0.
    PlayForm->SetProStatus(0);
    PlayForm->Hide();
}

}  // namespace
