/*
 * Runs the player window. ApplyDocument copies a document's settings onto the form and makes one
 * tab per top-level category. Choosing a tab refills the tree with a copy of that category's
 * subtree, and painting draws the selected node's page into PaintBox1. Painting also stores the
 * entry's linked file in current_file_, which enables Install and Copy and is what they open or
 * copy. The form is its own TCopyProgress, so copies report into progress_ in the status bar, and
 * the last loaded picture stays cached until its name or file changes or the form is destroyed.
 */
#include "player/play_form.h"

#include <vector>

#include "classlib/core/class_builder.h"
#include "classlib/gui/application.h"
#include "classlib/comctrls/comctrls.h"
#include "classlib/dialogs/dialogs.h"
#include "editor/document/document_holder.h"
#include "player/draw_dib.h"
#include "player/pixwell_binding.h"
#include "editor/document/entry_data.h"
#include "classlib/core/fileutils.h"
#include "classlib/platform/interaction.h"
#include "classlib/core/paths.h"
#include "classlib/core/scope_exit.h"
#include "classlib/stdctrls/accel.h"
#include "classlib/core/strutils.h"
#include "classlib/stdctrls/buttons.h"
#include "controls/file_dir_edit.h"
#include "classlib/stdctrls/extctrls.h"
#include "classlib/stdctrls/stdctrls.h"
#include "classlib/core/treenodes.h"

TPlayForm* PlayForm = nullptr;
TCopyFileForm* CopyFileForm = nullptr;

const TClassInfo& TPlayForm::StaticClass() {
    // Registers each component field and event handler of the form with the class builder under
    // its own name.
    static const TClassInfo info = DefineClass<TPlayForm>("TPlayForm", &TForm::StaticClass(), [](auto& c) {
        FIELD(c, TabControl1);
        FIELD(c, TreeView1);
        FIELD(c, Splitter1);
        FIELD(c, ScrollBox1);
        FIELD(c, PaintBox1);
        FIELD(c, Panel1);
        FIELD(c, InstallBtn);
        FIELD(c, CopyBtn);
        FIELD(c, Panel2);
        FIELD(c, QuitBtn);
        FIELD(c, StatusBar1);
        FIELD(c, ImageList1);
        FIELD(c, FontDialog1);
        FIELD(c, FontDialog2);
        FIELD(c, FontDialog3);
        FIELD(c, FontDialog4);
        METHOD(c, StatusBar1DrawPanel);
        METHOD(c, TabControl1Change);
        METHOD(c, FormShow);
        METHOD(c, TreeView1Change);
        METHOD(c, PaintBox1Paint);
        METHOD(c, FormMouseWheelDown);
        METHOD(c, FormMouseWheelUp);
        METHOD(c, QuitBtnClick);
        METHOD(c, InstallBtnClick);
        METHOD(c, CopyBtnClick);
        METHOD(c, FormDestroy);
    });
    return info;
}

const TClassInfo& TCopyFileForm::StaticClass() {
    static const TClassInfo info = DefineClass<TCopyFileForm>("TCopyFileForm", &TForm::StaticClass(), [](auto& c) {
        FIELD(c, Label1);
        FIELD(c, Edit1);
        FIELD(c, Label2);
        FIELD(c, DirectoryEdit1);
        FIELD(c, BitBtn1);
        FIELD(c, BitBtn2);
        FIELD(c, Bevel1);
        METHOD(c, DirectoryEdit1Change);
    });
    return info;
}

void TCopyFileForm::DirectoryEdit1Change(TObject*) {
    // OK is enabled only while the folder text holds more than spaces; CopyBtnClick also refuses a
    // blank folder.
    BitBtn1->SetEnabled(!Trim(DirectoryEdit1->Text()).empty());
}

TPlayForm::TPlayForm(TComponent* owner) : TForm(owner), progress_(StatusBar1) {}

TPlayForm::~TPlayForm() = default;

void TPlayForm::ApplyDocument(TMenuDocumentHolder& holder) {
    holder_ = &holder;
    TMenuSettings s = holder.MenuSettings();
    SetCaption(s.Caption);
    StatusBar1->SetVisible(s.Switches[msStatusBar]);
    Panel1->SetVisible(s.Switches[msButtonPanel]);
    InstallBtn->SetVisible(s.Switches[msInstallButton]);
    CopyBtn->SetVisible(s.Switches[msCopyButton]);
    QuitBtn->SetVisible(s.Switches[msQuitButton]);
    TabControl1->SetStyle(s.Switches[msTabsStyle] ? tsTabs : tsFlatButtons);
    // One switch sets the border of both the tree and the page.
    TBorderStyle border = s.Switches[msBorder3D] ? bsSingle : bsNone;
    TreeView1->SetBorderStyle(border);
    ScrollBox1->SetBorderStyle(border);
    SetColor(s.WindowColor);
    Panel1->SetColor(s.WindowColor);
    Panel2->SetColor(s.WindowColor);
    StatusBar1->SetColor(s.WindowColor);
    TreeView1->SetColor(s.TreeColor);
    ScrollBox1->SetColor(s.PageColor);
    // All tabs in one update of the tab list: the window is brought up to
    // date once, so the work grows with the number of categories, not with
    // its square.
    TStrings* tabs = TabControl1->Tabs();
    WhileUpdating(*tabs, [&] {
        tabs->Clear();
        if (TTreeNode* root = holder.MenuTree().GetFirstNode())
            for (TTreeNode* c = root->getFirstChild(); c; c = c->getNextSibling())
                tabs->Add(LiteralCaption(c->Text()));  // a category's "&" is no hot key
    });
    // Called directly so the tree matches the refilled tabs at once.
    TabControl1Change(this);
}

void TPlayForm::TabControl1Change(TObject*) {
    // Cleared first, so with no tab or no matching category the tree stays empty.
    TreeView1->Items()->Clear();
    int index = TabControl1->TabIndex();
    if (index >= 0 && holder_) {
        TTreeNode* root = holder_->MenuTree().GetFirstNode();
        // An index past the last category gives no category and so an empty tree.
        TTreeNode* category = root && index < root->Count() ? root->Item(index) : nullptr;
        if (category) CopySubtree(category);
        // The first copied node is selected so a page shows without a click.
        if (TTreeNode* first = TreeView1->Items()->GetFirstNode()) TreeView1->SetSelected(first);
    }
    PaintBox1->Invalidate();
}

void TPlayForm::CopySubtree(TTreeNode* category) {
    // Pre-order over the category's subtree without recursion: documents
    // may nest deeply. Copied nodes share the entry records; they own none.
    TTreeNodes* items = TreeView1->Items();
    struct Step {
        TTreeNode* source;
        TTreeNode* parent;  // in the copy; nullptr for the top level
    };
    WhileUpdating(*items, [&] {
        std::vector<Step> pending;
        // Children are pushed last to first so the first pops first: for children A and B the
        // order is A, all of A's subtree, then B, as recursion would give.
        for (TTreeNode* c = category->GetLastChild(); c; c = c->getPrevSibling()) pending.push_back({c, nullptr});
        while (!pending.empty()) {
            Step step = pending.back();
            pending.pop_back();
            TTreeNode* copy = items->AddChild(step.parent, step.source->Text());
            // The copy needs the source's Data and ImageIndex, since painting reads both from the
            // selected node.
            copy->Assign(step.source);
            for (TTreeNode* c = step.source->GetLastChild(); c; c = c->getPrevSibling()) pending.push_back({c, copy});
        }
    });
}

void TPlayForm::FormShow(TObject*) {
    // Focus is set only when the tree can take it.
    if (TreeView1->CanFocus()) TreeView1->SetFocus();
}

void TPlayForm::TreeView1Change(TObject*, TTreeNode*) {
    // A newly chosen node's page starts at its top, with its caption.
    ScrollBox1->VertScrollBar()->SetPosition(0);
    PaintBox1->Invalidate();
}

TPlayForm::TPictureFile TPlayForm::PictureFileOf(const std::string& name) {
    TPictureFile file;
    // No name gives an empty record, and the file system is not asked.
    if (name.empty()) return file;
    file.Path = ExpandFileName(name);
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(file.Path.c_str(), GetFileExInfoStandard, &data)) {
        // Joins the two halves of the write time and of the size into 64-bit values, so any change
        // to either makes the record differ.
        file.Written = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
        file.Size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    }
    return file;
}

int TPlayForm::DrawPicture(const std::string& name, int y) {
    TCanvas* canvas = PaintBox1->Canvas();
    const TDIB* picture = nullptr;
    // A relative name leads to another file once another document's folder
    // is the current one, and a file may change on disk: the cached picture
    // serves only the very file it was loaded from.
    TPictureFile file = PictureFileOf(name);
    // A hit needs the same name, loaded bits and the same path, write time and size as when the
    // picture was loaded.
    if (name == cached_picture_name_ && cached_picture_.Bits && file == cached_picture_file_) {
        picture = &cached_picture_;
    } else {
        // The old picture is freed before loading, so a failed load leaves nothing cached and the
        // next paint tries again.
        FreeCachedPicture();
        // No name, no picture file: the image library is not asked.
        TDIB fresh{};
        if (!name.empty()) {
            // Counts real loads only; a repaint served from the cache leaves the count unchanged.
            ++picture_loads_;
            OpenDib(&fresh, name.c_str(), 0, Handle());
        }
        if (fresh.Bits) {
            cached_picture_ = fresh;
            cached_picture_name_ = name;
            cached_picture_file_ = file;
            picture = &cached_picture_;
        }
    }
    // Without a picture, the text starts where the picture would have.
    if (!picture) return y;
    int w = DIBWidth(*picture), h = DIBHeight(*picture);
    DrawDIB(canvas->Handle(), 10, y, w, h, *picture, 0, 0, w, h, true, SRCCOPY, true, nullptr);
    // Leaves a 10-pixel gap: a picture 100 high drawn at y = 42 puts the text at 152.
    return y + h + 10;
}

void TPlayForm::FreeCachedPicture() {
    if (!cached_picture_.Bits) return;
    deldib(cached_picture_);
    cached_picture_ = TDIB{};
}

void TPlayForm::PaintBox1Paint(TObject*) {
    // Cleared first so that no selection, or a caption-only node, disables Install and Copy below.
    current_file_.clear();
    TCanvas* canvas = PaintBox1->Canvas();
    TColor page = ScrollBox1->Color();
    canvas->Brush().SetColor(page);
    canvas->Pen().SetColor(page);
    canvas->Rectangle(0, 0, PaintBox1->Width(), PaintBox1->Height());
    TTreeNode* selected = TreeView1->Selected();
    // Nodes with ImageIndex 0 show only their caption; others show caption, picture and text from
    // their entry record, and a missing record draws as empty.
    if (selected && selected->ImageIndex() != 0) {
        const auto* entry = static_cast<const TEntryData*>(selected->Data());
        canvas->Font().Assign(FontDialog1->Font());
        canvas->TextOut(10, 10, selected->Text());
        // Twice the caption height plus 10: 16-pixel text starts the picture at y = 42.
        int y = canvas->TextHeight(selected->Text()) * 2 + 10;
        y = DrawPicture(entry ? entry->LinkedPicture : "", y);
        canvas->Font().Assign(FontDialog2->Font());
        RECT r{10, y, PaintBox1->Width() - 10, PaintBox1->Height()};
        const char* text = entry ? entry->Text : "";
        // The text as typed: an "&" in it marks no hot key.
        DrawTextA(canvas->Handle(), text, -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        DrawTextA(canvas->Handle(), text, -1, &r, DT_WORDBREAK | DT_NOPREFIX);
        // The height is set only when it differs, not on every paint.
        if (r.bottom != PaintBox1->Height()) PaintBox1->SetHeight(r.bottom);
        current_file_ = entry ? entry->LinkedFile : "";
    } else if (selected) {
        canvas->Font().Assign(FontDialog1->Font());
        canvas->TextOut(10, 10, selected->Text());
        int height = canvas->TextHeight(selected->Text()) * 2 + 10;
        if (PaintBox1->Height() != height) PaintBox1->SetHeight(height);
    }
    InstallBtn->SetEnabled(!current_file_.empty());
    CopyBtn->SetEnabled(!current_file_.empty());
}

void TPlayForm::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool&) {
    TControlScrollBar* bar = ScrollBox1->VertScrollBar();
    // Each wheel event moves the page 50 units; the handled flag is left as it is.
    bar->SetPosition(bar->Position() + 50);
}

void TPlayForm::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool&) {
    TControlScrollBar* bar = ScrollBox1->VertScrollBar();
    bar->SetPosition(bar->Position() - 50);
}

void TPlayForm::QuitBtnClick(TObject*) {
    Close();
}

void TPlayForm::InstallBtnClick(TObject*) {
    // Opens the linked file with its associated action; the button is enabled only while
    // current_file_ is non-empty.
    Interaction().ShellExecute(Handle(), "open", current_file_.c_str(), nullptr, nullptr, SW_SHOW);
}

void TPlayForm::CopyBtnClick(TObject*) {
    // The name shown in Edit1 is the one copied after the dialog closes.
    std::string file = current_file_;
    CopyFileForm->Edit1->SetText(file);
    CopyFileForm->DirectoryEdit1->SetText("c:\\");
    if (CopyFileForm->ShowModal() != mrOk) return;
    std::string folder = CopyFileForm->DirectoryEdit1->Text();
    if (Trim(folder).empty()) return;  // no folder chosen: nothing to copy to
    // The file keeps its own name in the chosen folder: folder d:\files and file x\setup.exe give
    // d:\files\setup.exe.
    folder = IncludeTrailingBackslash(folder);
    // The form is its own progress, so its status-bar panel shows the percentages and its window
    // owns any error box.
    CopyFileMakingFolders(file, folder + ExtractFileName(file), *this);
}

void TPlayForm::FormDestroy(TObject*) {
    // Releases the cached picture's bits; FreeCachedPicture does nothing when none is cached.
    FreeCachedPicture();
}

void TPlayForm::StatusBar1DrawPanel(TStatusBar*, TStatusPanel*, const TRect& rect) {
    // Drawing the progress panel is left to progress_, which also records the rectangle
    // ProgressRect returns.
    progress_.DrawPanel(StatusBar1->Canvas(), rect);
}

void TPlayForm::SetProStatus(int percent) {
    progress_.SetStatus(percent);
}

void TPlayForm::SBarPaintMore() {
    progress_.PaintMore();
}

void TPlayForm::Dispatch(TMessage& m) {
    if (m.Msg == WM_USER) {
        // A WM_USER message sets the progress to its WParam, so WParam 50 shows 50 percent, and it
        // is not passed on to TForm.
        SetProStatus(static_cast<int>(m.WParam));
        return;
    }
    TForm::Dispatch(m);
}
