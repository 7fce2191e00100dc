/*
 * The main editor window keeps a tree of categories and server entries, edits it through a shared
 * modal entry dialog, saves and opens it as a document file, previews it in the player form and
 * builds it into a standalone exe from a template. Categories and entries differ only by image
 * index, and each entry node carries a TEntryData pointer in its node data. A build saves the
 * document to a temporary file in a special savefile mode, then hands it to the template builder,
 * and TBuildScope cleans up on every exit. Build progress arrives as WM_USER messages carrying a
 * percentage and is drawn on the status bar.
 */
#include "editor/forms/main_form.h"

#include "classlib/core/class_builder.h"
#include "editor/forms/about_box.h"
#include "classlib/gui/application.h"
#include "controls/prism_color_combo_box.h"
#include "classlib/comctrls/comctrls.h"
#include "classlib/dialogs/dialogs.h"
#include "editor/document/document_binding.h"
#include "editor/document/entry_data.h"
#include "editor/builder/exe_builder.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/fileutils.h"
#include "classlib/graphics/image.h"
#include "classlib/platform/interaction.h"
#include "editor/document/document_file.h"
#include "editor/forms/new_server_form.h"
#include "classlib/core/paths.h"
#include "pixwell/pixwell.h"
#include "player/play_form.h"
#include "classlib/core/random.h"
#include "player/settings_controls.h"
#include "classlib/stdctrls/buttons.h"
#include "classlib/stdctrls/extctrls.h"
#include "classlib/stdctrls/stdctrls.h"
#include "classlib/core/treenodes.h"
#include "controls/ex_label.h"
#include "controls/file_dir_edit.h"
#include "controls/image_btn.h"
#include "controls/themed_bitbtn.h"

TMainForm* MainForm = nullptr;

namespace {

// Callers compare the result with IDOK, so Cancel or closing the box counts as a refusal.
constexpr unsigned kConfirmFlags = MB_OKCANCEL | MB_ICONINFORMATION;

// Image index 0 marks a category, both for new folders and for the root. Entries get 1, so any
// other index counts as an entry.
bool IsCategory(const TTreeNode* node) {
    return node->ImageIndex() == 0;
}

// Removes the temporary document and clears the build flag on every path.
class TBuildScope {
public:
    // The flag is held by reference, so the destructor clears the form's own member rather than a
    // copy.
    TBuildScope(bool& building, std::string document) : building_(building), document_(std::move(document)) {}
    // This runs on every exit from the build block, including the early returns after a failed
    // save or a failed build. DeleteFile is therefore also called when the save created no file.
    ~TBuildScope() {
        building_ = false;
        DeleteFile(document_);
    }

private:
    bool& building_;
    std::string document_;
};

}  // namespace

// A saved name of "C:\menus\cd.qbx" gives a caption ending in "[cd.qbx]". An empty name shows
// noname.qbx instead.
std::string EditorTitle(const std::string& savedFileName) {
    std::string name = savedFileName.empty() ? "noname.qbx" : ExtractFileName(savedFileName);
    return "Vortel Quillory 1.1 - [" + name + "]";
}

const TClassInfo& TMainForm::StaticClass() {
    // The function-static is built on the first call and reused. It registers the form's fields
    // and event methods by name under the parent class.
    static const TClassInfo info = DefineClass<TMainForm>("TMainForm", &TDocumentHolderForm::StaticClass(), [](auto& c) {
        FIELD(c, Panel25);
        FIELD(c, NewMenuBtn);
        FIELD(c, OpenBtn);
        FIELD(c, SaveBtn);
        FIELD(c, SaveAsBtn);
        FIELD(c, Panel7);
        FIELD(c, wwwBtn);
        FIELD(c, Panel8);
        FIELD(c, endebtn);
        FIELD(c, ueberbtn);
        FIELD(c, PageControl2);
        FIELD(c, TabSheet1);
        FIELD(c, TabSheet2);
        FIELD(c, TabSheet3);
        FIELD(c, NewBtn);
        FIELD(c, DelBtn);
        FIELD(c, EditBtn);
        FIELD(c, NewFolderBtn);
        FIELD(c, PreViewBtn);
        FIELD(c, MoveUp);
        FIELD(c, MoveDown);
        FIELD(c, CapFontBtn);
        FIELD(c, MainFontBtn);
        FIELD(c, EXENameEdit);
        FIELD(c, MakeEXEBtn);
        FIELD(c, ExecBtn);
        FIELD(c, AutoRunBtn);
        FIELD(c, RealativCheck);
        FIELD(c, CopyDLLCheck);
        FIELD(c, StatusBar1);
        FIELD(c, OpenDialog1);
        FIELD(c, SaveDialog1);
        FIELD(c, ImageList1);
        FIELD(c, TaBImages);
        METHOD(c, StatusBar1DrawPanel);
        METHOD(c, wwwBtnClick);
        METHOD(c, EndeBtnClick);
        METHOD(c, ueberbtnClick);
        METHOD(c, FormCreate);
        METHOD(c, FormDestroy);
        METHOD(c, FormCloseQuery);
        METHOD(c, NewBtnClick);
        METHOD(c, NewFolderBtnClick);
        METHOD(c, DelBtnClick);
        METHOD(c, EditBtnClick);
        METHOD(c, OkBtnClick);
        METHOD(c, savefile);
        METHOD(c, openfile);
        METHOD(c, TreeView1Edited);
        METHOD(c, TreeView1Change);
        METHOD(c, TreeView1DblClick);
        METHOD(c, PreViewBtnClick);
        METHOD(c, NewMenuBtnClick);
        METHOD(c, OpenBtnClick);
        METHOD(c, SaveBtnClick);
        METHOD(c, SaveAsBtnClick);
        METHOD(c, Setsavedfilename);
        METHOD(c, FormShow);
        METHOD(c, CapFontBtnClick);
        METHOD(c, MainFontBtnClick);
        METHOD(c, MakeEXEBtnClick);
        METHOD(c, ExecBtnClick);
        METHOD(c, AutoRunBtnClick);
        METHOD(c, MoveUpClick);
        METHOD(c, MoveDownClick);
    });
    return info;
}

TMainForm::TMainForm(TComponent* owner) : TDocumentHolderForm(owner), progress_(StatusBar1) {}

TMainForm::~TMainForm() = default;

// --- the document --------------------------------------------------------------

TTreeNode* TMainForm::Root() const {
    return TreeView1->Items()->GetFirstNode();
}

// An entry's category is its parent, while a category is its own. New entries and new folders are
// placed by this.
TTreeNode* TMainForm::ParentCategory(TTreeNode* node) {
    return IsCategory(node) ? node : node->Parent();
}

int TMainForm::ConfirmBox(const char* text, const char* caption) {
    return Interaction().MessageBox(Handle(), text, caption, kConfirmFlags);
}

// --- start and end -------------------------------------------------------------------

void TMainForm::FormCreate(TObject*) {
    // The program folder keeps its trailing backslash. The help file, Playstub.dat and Pixwell.dll
    // are looked for there.
    program_dir_ = IncludeTrailingBackslash(ExtractFilePath(ParamStr(0)));
    Application->SetHelpFile(program_dir_ + Application->HelpFile());
    Randomize();
    if (TTreeNode* selected = TreeView1->Selected()) selected->MakeVisible();
    // Starting with no saved name shows noname.qbx in the caption and makes Save ask for a name.
    Setsavedfilename("");
}

void TMainForm::FormShow(TObject*) {
    // OnShow can fire again when the form is shown again. The flag opens the command-line document
    // only on the first show.
    if (first_show_done_) return;
    first_show_done_ = true;
    if (ParamCount() >= 1) openfile(ParamStr(1));
}

void TMainForm::FormCloseQuery(TObject*, bool& canClose) {
    // The question is asked on every close, whether or not the document was saved, and Cancel
    // keeps the window open.
    canClose = ConfirmBox("Hereby you quit the program! All data not saved will be lost!", "Quit program") == IDOK;
}

void TMainForm::FormDestroy(TObject*) {
    Application->HelpCommand(HELP_QUIT, 0);
}

void TMainForm::EndeBtnClick(TObject*) {
    Close();
}

void TMainForm::ueberbtnClick(TObject*) {
    TOwned<TAboutBox> about(New<TAboutBox>(Application));
    about->ShowModal();
}

void TMainForm::wwwBtnClick(TObject*) {
    Interaction().ShellExecute(Handle(), "open", MakerWebAddress, "", "", SW_SHOW);
}

// --- tree editing -----------------------------------------------------------------------

void TMainForm::TreeView1Change(TObject*, TTreeNode*) {
    if (ComponentState().Contains(csLoading)) return;  // the buttons may not exist yet
    // Edit is enabled only for entries. Delete and both moves are enabled for anything but the
    // root.
    TTreeNode* s = TreeView1->Selected();
    TTreeNode* root = Root();
    bool isEntry = s && !IsCategory(s);
    EditBtn->SetEnabled(isEntry);
    DelBtn->SetEnabled(s && s != root);
    TTreeNode* prev = s && s != root ? s->getPrevSibling() : nullptr;
    TTreeNode* next = s && s != root ? s->getNextSibling() : nullptr;
    // A move is allowed only past a neighbour of the same kind, so categories and entries stay
    // grouped. For example, an entry right after a category cannot move up.
    MoveUp->SetEnabled(prev && IsCategory(prev) == IsCategory(s));
    MoveDown->SetEnabled(next && IsCategory(next) == IsCategory(s));
    // New is disabled when the selection's category is the root, because entries may not sit
    // directly under it. With nothing selected New stays enabled, but NewBtnClick then does
    // nothing.
    NewBtn->SetEnabled(!(s && ParentCategory(s) == root));
}

// The single shared entry dialog is refilled before each ShowModal, so values from the previous
// use never leak into the next one.
void TMainForm::PrepareEntryDialog(const std::string& caption, const std::string& text, const std::string& file,
                                   const std::string& picture) {
    NewServerForm->Edit1->SetText(caption);
    NewServerForm->Memo1->SetText(text);
    NewServerForm->ShowLinkedNames(file, picture);
    NewServerForm->FilenameEdit2->SetFilter(GetDIBOpenFilter());
}

void TMainForm::NewBtnClick(TObject*) {
    TTreeNode* s = TreeView1->Selected();
    if (!s) return;
    TTreeNode* parent = ParentCategory(s);
    // A selected root, or an entry directly under the root, gives the root as parent, and the
    // click is refused.
    if (parent == Root()) return;
    PrepareEntryDialog("", "", "", "");
    if (NewServerForm->ShowModal() != mrOk) return;
    TTreeNode* node = TreeView1->Items()->AddChild(parent, NewServerForm->Edit1->Text());
    // CurrentEntry keeps pointing at the entry data last created or edited.
    CurrentEntry =
        NewEntryData(NewServerForm->Memo1->Text(), NewServerForm->LinkedFile(), NewServerForm->LinkedPicture());
    node->SetData(CurrentEntry);
    // Index 1 marks an entry and index 3 is its selected look, so IsCategory treats the node as an
    // entry.
    node->SetImageIndex(1);
    node->SetSelectedIndex(3);
    node->MakeVisible();
    TreeView1->SetSelected(node);
}

void TMainForm::NewFolderBtnClick(TObject*) {
    TTreeNode* s = TreeView1->Selected();
    if (!s) return;
    // Folders may go under the root, because ParentCategory of the root is the root itself.
    TTreeNode* node = TreeView1->Items()->AddChild(ParentCategory(s), "New category");
    node->SetImageIndex(0);
    node->SetSelectedIndex(2);
    node->MakeVisible();
    if (TreeView1->CanFocus()) TreeView1->SetFocus();
    TreeView1->SetSelected(node);
    // Label editing starts at once so the new folder can be named. Focus moves to the tree first
    // when the tree can take it.
    node->EditText();
}

void TMainForm::TreeView1Edited(TObject*, TTreeNode*, std::string&) {
    // Any text is accepted as typed, the empty one included.
}

void TMainForm::EditBtnClick(TObject*) {
    TTreeNode* s = TreeView1->Selected();
    if (!s || IsCategory(s)) return;
    // The data of any non-category node is taken as a TEntryData. A node with no data is left
    // alone.
    CurrentEntry = static_cast<TEntryData*>(s->Data());
    if (!CurrentEntry) return;
    PrepareEntryDialog(s->Text(), CurrentEntry->Text, CurrentEntry->LinkedFile, CurrentEntry->LinkedPicture);
    if (NewServerForm->ShowModal() != mrOk) return;
    // Text and data change only on OK. EditEntryData receives the pointer the node already holds,
    // so the node keeps the same data object.
    s->SetText(NewServerForm->Edit1->Text());
    EditEntryData(CurrentEntry, NewServerForm->Memo1->Text(), NewServerForm->LinkedFile(),
                  NewServerForm->LinkedPicture());
    s->MakeVisible();
    TreeView1->SetSelected(s);
}

void TMainForm::TreeView1DblClick(TObject* sender) {
    // On a category the double-click does nothing, because EditBtnClick returns at once.
    EditBtnClick(sender);
}

void TMainForm::DelBtnClick(TObject*) {
    TTreeNode* s = TreeView1->Selected();
    if (!s || s == Root()) return;
    std::string text, caption;
    if (!IsCategory(s)) {
        text = "Hereby you delete the entry for the server \"" + s->Text() + "\"!";
        caption = "Delete server";
    } else {
        text = "Hereby you delete the folder \"" + s->Text() + "\" with all subfolders and all server entries!";
        caption = "Delete folder";
    }
    // Deleting a category removes its whole subtree, as the confirmation text warns.
    if (ConfirmBox(text.c_str(), caption.c_str()) == IDOK) s->Delete();
}

void TMainForm::MoveUpClick(TObject* sender) {
    TTreeNode* s = TreeView1->Selected();
    if (!s || s == Root()) return;
    TTreeNode* prev = s->getPrevSibling();
    if (!prev || IsCategory(prev) != IsCategory(s)) return;
    // MoveTo with naInsert puts the selected node just before its previous sibling, swapping the
    // two. The buttons are refreshed because the node now has new neighbours.
    s->MoveTo(prev, naInsert);
    TreeView1Change(sender, s);
}

void TMainForm::MoveDownClick(TObject* sender) {
    TTreeNode* s = TreeView1->Selected();
    if (!s || s == Root()) return;
    TTreeNode* next = s->getNextSibling();
    if (!next || IsCategory(next) != IsCategory(s)) return;
    // Moving down inserts the next sibling before the selected node, the same swap seen from the
    // other side, so the selection does not change.
    next->MoveTo(s, naInsert);
    TreeView1Change(sender, s);
}

void TMainForm::OkBtnClick(TObject*) {
    TTreeNode* s = TreeView1->Selected();
    // The modal result is set only when an entry is selected, so OK does nothing while a category
    // is chosen.
    if (s && !IsCategory(s)) SetModalResult(mrOk);
}

// --- settings and preview ------------------------------------------------------------------

void TMainForm::CapFontBtnClick(TObject*) {
    PlayForm->FontDialog1->Execute();
}

void TMainForm::MainFontBtnClick(TObject*) {
    PlayForm->FontDialog2->Execute();
}

void TMainForm::PreViewBtnClick(TObject*) {
    // The player form takes the current document before it is shown modally as a preview.
    PlayForm->ApplyDocument(*this);
    PlayForm->ShowModal();
}

// --- file commands ---------------------------------------------------------------------------

void TMainForm::Setsavedfilename(const std::string& name) {
    saved_file_name_ = name;
    // The name and the caption are always changed together here.
    SetCaption(EditorTitle(name));
}

void TMainForm::savefile(const std::string& fileName) {
    if (building_exe_) {
        // Failures go to the builder: false when nothing could be created,
        // EInOutError when the document could not be written.
        WriteMenuDocument(*this, fileName, RealativCheck->Checked() ? TargetExe() : std::string());
        return;
    }
    std::string reason;
    bool saved = false;
    try {
        saved = WriteMenuDocument(*this, fileName);
    } catch (const EInOutError& e) {
        reason = e.what();
    }
    // Both a false result and a caught EInOutError end up here. The reason text is added only in
    // the exception case.
    if (!saved) {
        // The file on disk is as it was, and so are the name and the title.
        std::string text = "Could not save file \"" + fileName + "\"!";
        if (!reason.empty()) text += "\r\n" + reason;
        Interaction().MessageBox(Handle(), text.c_str(), nullptr, MB_ICONERROR);
        return;
    }
    TakeDocumentName(fileName);
}

void TMainForm::openfile(const std::string& fileName) {
    // On a failed read the saved name and the current folder stay as they were.
    if (ReadMenuDocument(*this, fileName)) TakeDocumentName(fileName);
}

void TMainForm::TakeDocumentName(const std::string& fileName) {
    // Relative links and pictures name files beside the document, so its
    // folder becomes the current one (dialogs put that back after browsing)
    // and the name is kept whole, as the folder it was relative to is left.
    const std::string fullName = ExpandFileName(fileName);
    Setsavedfilename(fullName);
    SetCurrentDir(ExtractFilePath(fullName));
}

void TMainForm::NewMenuBtnClick(TObject*) {
    if (ConfirmBox("You will lost all not saved information!", "File/New") != IDOK) return;
    // The root is the window's own, not the document's: made anew as designed.
    TTreeNodes* items = TreeView1->Items();
    items->Clear();
    // The new root gets index 0, so it counts as a category and new folders can go under it.
    TTreeNode* root = items->Add(nullptr, "Themes");
    root->SetImageIndex(0);
    root->SetSelectedIndex(0);
    ApplyMenuDocument(*this, NewMenuDocument());
    // The fonts are those the player keeps for a new document, as made for
    // this screen.
    CaptionFont().Assign(PlayForm->FontDialog3->Font());
    MainTextFont().Assign(PlayForm->FontDialog4->Font());
    Setsavedfilename("");
}

void TMainForm::OpenBtnClick(TObject*) {
    if (ConfirmBox("You will lost all not saved information!", "File/Open") != IDOK) return;
    // The name is cleared so the dialog does not suggest the last file chosen.
    OpenDialog1->SetFileName("");
    if (OpenDialog1->Execute()) openfile(OpenDialog1->FileName());
}

void TMainForm::SaveBtnClick(TObject* sender) {
    // Save reuses the remembered full name and falls back to Save As when there is none.
    if (!saved_file_name_.empty()) savefile(saved_file_name_);
    else SaveAsBtnClick(sender);
}

void TMainForm::SaveAsBtnClick(TObject*) {
    SaveDialog1->SetFileName("");
    if (SaveDialog1->Execute()) savefile(SaveDialog1->FileName());
}

// --- distribution --------------------------------------------------------------------------

std::string TMainForm::TargetExe() const {
    // A save box takes its text as one name (blanks included, quotes
    // dropped), whether or not the folder exists yet.
    return EXENameEdit->FileName();
}

void TMainForm::ReportBuildFailure(const char* text) {
    Interaction().MessageBox(Handle(), text, nullptr, MB_TASKMODAL | MB_ICONINFORMATION);
}

void TMainForm::MakeEXEBtnClick(TObject*) {
    std::string name = TargetExe();
    if (name.empty()) {
        Interaction().MessageBox(Handle(), "You have to choose a name for the exe file first!", nullptr, MB_ICONERROR);
        return;
    }
    // Every file of the build lands beside the target, which the system
    // must still be able to name.
    if (ExpandFileName(name).size() >= MAX_PATH) {
        Interaction().MessageBox(Handle(), "The name of the exe file is too long!", nullptr, MB_ICONERROR);
        return;
    }
    std::string folder = ExtractFilePath(name);
    if (!folder.empty() && !DirectoryExists(folder)) {
        Interaction().MessageBox(Handle(), "The folder for the exe file does not exist!", nullptr, MB_ICONERROR);
        return;
    }
    // Only Yes goes on with the build, while No and Cancel both stop it.
    if (FileExists(name) &&
        Interaction().MessageBox(Handle(), "The exe file still exists! Would you like to overwrite the file?",
                                 "Overwrite file?", MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    std::string templatePath = program_dir_ + "Playstub.dat";
    std::string temporaryFolder = TemporaryFolder();
    // The target may not be the template itself, since the build reads from the template while
    // writing the target.
    if (temporaryFolder.empty() || SameFile(name, templatePath)) {
        ReportBuildFailure("Could not create file!");
        return;
    }
    std::string document = FreeTemporaryDocument(temporaryFolder);
    {
        TBuildScope scope(building_exe_, document);
        // The flag sends savefile down its build branch. It is cleared right after the save, and
        // the scope clears it again on the early returns.
        building_exe_ = true;
        savefile(document);
        building_exe_ = false;
        // The name was free: without a file there the save failed, and the
        // build stops before the target is touched.
        if (!FileExists(document)) {
            ReportBuildFailure("Could not save the temporary QBX file!");
            return;
        }
        // When the build fails the method returns without copying the DLL, and the scope still
        // removes the temporary document.
        if (!CreateExeFromTemplate(templatePath, document, name, Handle())) return;
    }
    if (!folder.empty()) folder = IncludeTrailingBackslash(folder);
    // Pixwell.dll is copied only when asked for, and only when the target folder does not already
    // hold one. An existing copy is kept.
    if (CopyDLLCheck->Checked() && !FileExists(folder + "Pixwell.dll"))
        CopyFileWithProgress(program_dir_ + "Pixwell.dll", folder + "Pixwell.dll", *this);
}

void TMainForm::ExecBtnClick(TObject*) {
    std::string name = TargetExe();
    if (name.empty()) {
        Interaction().MessageBox(Handle(), "You have to choose a name for the exe file first!", nullptr, MB_ICONERROR);
        return;
    }
    // Started in its own folder, so relative links resolve as on the CD.
    std::string folder = ExtractFilePath(name);
    // A name with no folder passes a null directory, so the current folder is used.
    Interaction().ShellExecute(Handle(), "open", name.c_str(), nullptr, folder.empty() ? nullptr : folder.c_str(),
                               SW_SHOW);
}

void TMainForm::AutoRunBtnClick(TObject*) {
    std::string name = TargetExe();
    if (name.empty()) {
        Interaction().MessageBox(Handle(), "You have to choose a name for the exe file first!", nullptr, MB_ICONERROR);
        return;
    }
    std::string folder = ExtractFilePath(name);
    if (!folder.empty()) folder = IncludeTrailingBackslash(folder);
    // The autorun file goes into the target's folder and names only the exe's file name.
    if (!WriteAutorunFile(folder, ExtractFileName(name))) {
        ReportBuildFailure("Could not create file!");
        return;
    }
    Interaction().MessageBox(Handle(), "File successfully created!", "autorun.inf", MB_ICONINFORMATION);
}

// --- progress ----------------------------------------------------------------------------------

void TMainForm::StatusBar1DrawPanel(TStatusBar*, TStatusPanel*, const TRect& rect) {
    progress_.DrawPanel(StatusBar1->Canvas(), rect);
}

void TMainForm::SetProStatus(int percent) {
    progress_.SetStatus(percent);
}

void TMainForm::SBarPaintMore() {
    progress_.PaintMore();
}

void TMainForm::Dispatch(TMessage& m) {
    // A WM_USER message carries the build percentage in WParam and is consumed here. All other
    // messages go to the base class.
    if (m.Msg == WM_USER) {
        SetProStatus(static_cast<int>(m.WParam));
        return;
    }
    TDocumentHolderForm::Dispatch(m);
}
