/*
 * Provides edit boxes with a browse button for file names and folders. TFileDirEdit, the shared
 * base, accepts files dropped on its window, passes each name to ReceptFileDir and fires the
 * dialog events. It also switches off the system error boxes while a dialog runs. TFilenameEdit
 * keeps an open or save dialog that is rebuilt, with its settings carried over, whenever the
 * dialog kind changes. TDirectoryEdit opens one of two folder dialogs and can hold several folders
 * separated by semicolons. All boxes share one button picture loaded on first use and released by
 * FreeFileEditGlyph.
 */
#include "controls/file_dir_edit.h"

#include <shellapi.h>

#include <vector>

#include "classlib/core/class_builder.h"
#include "classlib/core/fileutils.h"
#include "classlib/core/paths.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/scope_exit.h"
#include "classlib/core/strutils.h"
#include "classlib/gui/scoped_win32.h"
#include "controls/browse_folder_dialog.h"
#include "controls/control_strings.h"
#include "controls/path_names.h"
#include "controls/text_tokens.h"

DEFINE_ENUM_TYPE(TFileDialogKind, "dkOpen", "dkSave", "dkOpenPicture", "dkSavePicture")
DEFINE_ENUM_TYPE(TDirDialogKind, "dkLibrary", "dkWin32")

namespace {

// The picture of the boxes' button, loaded on first use.
TBitmap* g_file_edit_glyph = nullptr;

TBitmap* FileEditGlyph() {
    if (!g_file_edit_glyph) {
        TOwned<TBitmap> glyph(New<TBitmap>());
        // The picture comes from the running program's resources.
        glyph->LoadFromResourceName(GetModuleHandleA(nullptr), "FEDITBMP");
        g_file_edit_glyph = glyph.release();
    }
    return g_file_edit_glyph;
}

// Runs `body` between the drop handle's queries and DragFinish.
template <class Body>
void WithDrop(HDROP drop, Body body) {
    // The drop handle object lives for the whole body, so every query inside runs on a live
    // handle.
    TDropHandle finish(drop);
    body();
}

}  // namespace

// Frees the shared picture; the next FileEditGlyph call loads it again.
void FreeFileEditGlyph() {
    if (g_file_edit_glyph) g_file_edit_glyph->Free();
    g_file_edit_glyph = nullptr;
}

std::string QuoteFileName(const std::string& name) {
    // Only names with a blank that are not already quoted get quotes. "C:\My Files\a.txt" becomes
    // quoted, while "a.txt", "\"x y\"" and the empty string come back unchanged.
    if (name.find(' ') == std::string::npos || (!name.empty() && name[0] == '"')) return name;
    return '"' + name + '"';
}

// --- TFileDirEdit ------------------------------------------------------------

const TClassInfo& TFileDirEdit::StaticClass() {
    static const TClassInfo info =
        DefineClass<TFileDirEdit>("TFileDirEdit", &TCustomComboEdit::StaticClass(), [](auto& c) {
            PROPERTY(c, AcceptFiles).Default(false);
            EVENT(c, OnBeforeDialog);
            EVENT(c, OnAfterDialog);
            EVENT(c, OnDropFiles);
            c.Publish("OnButtonClick");
        });
    return info;
}

TFileDirEdit::TFileDirEdit(TComponent* owner) : TCustomComboEdit(owner) {
    // csCreating is set only while the glyph kind is set, and the scope guard clears it even if
    // that throws.
    SetControlState(ControlState() + csCreating);
    TScopeExit created([this] { SetControlState(ControlState() - csCreating); });
    SetGlyphKind(gkDefault);
}

void TFileDirEdit::CreateParams(TCreateParams& params) {
    TCustomComboEdit::CreateParams(params);
    // ES_OEMCONVERT makes the edit control convert its text to the OEM character set and back, the
    // usual style for file names.
    params.Style |= ES_OEMCONVERT;
}

void TFileDirEdit::CreateWnd() {
    TCustomComboEdit::CreateWnd();
    // A window that is created again registers for drops again while AcceptFiles is on.
    if (accept_files_) RegisterDropTarget(true);
}

void TFileDirEdit::DestroyWnd() {
    // The window stops taking drops before its handle goes away.
    RegisterDropTarget(false);
    TCustomComboEdit::DestroyWnd();
}

TBitmap* TFileDirEdit::DefaultBitmap(bool& destroyNeeded) {
    // The picture is shared by all boxes, so no box may destroy it.
    destroyNeeded = false;
    return FileEditGlyph();
}

void TFileDirEdit::SetAcceptFiles(bool value) {
    if (accept_files_ == value) return;
    // Registration comes first; with no window yet it does nothing, and CreateWnd registers later
    // from the stored flag.
    RegisterDropTarget(value);
    accept_files_ = value;
}

// Only a window that exists at run time registers; a later one does when
// it is created.
void TFileDirEdit::RegisterDropTarget(bool accept) {
    if (ComponentState().Contains(csDesigning) || !HandleAllocated()) return;
    DragAcceptFiles(handle_, accept ? TRUE : FALSE);
}

void TFileDirEdit::DropFiles(HDROP drop) {
    WithDrop(drop, [&] {
        // An index of 0xFFFFFFFF asks for the number of dropped files rather than a name.
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        if (count == 0) return;
        // The file list is cleared only for a drop with files in it, so it holds that drop's names
        // alone.
        ClearFileList();
        for (UINT i = 0; i < count; ++i) {
            // Each name takes the room it needs: names may be longer than
            // the classic path limit.
            const UINT length = DragQueryFileA(drop, i, nullptr, 0);
            std::vector<char> name(length + 1, '\0');
            DragQueryFileA(drop, i, name.data(), length + 1);
            if (name[0]) ReceptFileDir(std::string(name.data()));
            // A box that takes one name keeps only the first dropped file.
            if (!multiple_names_) break;
        }
        if (OnDropFiles) OnDropFiles(this);
    });
}

void TFileDirEdit::Dispatch(TMessage& m) {
    if (m.Msg == WM_DROPFILES) {
        // Dropped files are handled here and not passed on to the default handling.
        m.Result = 0;
        DropFiles(reinterpret_cast<HDROP>(m.WParam));
        return;
    }
    TCustomComboEdit::Dispatch(m);
}

void TFileDirEdit::DoBeforeDialog(std::string& name, bool& action) {
    if (OnBeforeDialog) OnBeforeDialog(this, name, action);
}

void TFileDirEdit::DoAfterDialog(std::string& name, bool& action) {
    if (OnAfterDialog) OnAfterDialog(this, name, action);
}

void TFileDirEdit::DisableSysErrors() {
    // The previous error mode is saved so EnableSysErrors can put it back; the two calls must be
    // paired.
    saved_error_mode_ = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
}

void TFileDirEdit::EnableSysErrors() {
    SetErrorMode(saved_error_mode_);
    saved_error_mode_ = 0;
}

// --- TFilenameEdit -----------------------------------------------------------

namespace {

// What the file-name and folder boxes publish of the combo edit and the
// class library, in their order. The edit mask, the anchors, constraints,
// bidirectional, input-method, drag-kind and docking properties join them
// when the class library's edits and controls have those.
template <class Builder>
void PublishBoxProperties(Builder& c) {
    c.PublishAll("AutoSelect", "ButtonHint", "BorderStyle", "CharCase", "ClickKey", "Color", "Ctl3D",
                 "DirectInput", "DragCursor", "DragMode", "Enabled", "Font", "GlyphKind", "Glyph", "ButtonWidth",
                 "HideSelection", "NumGlyphs", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
                 "PopupMenu", "ReadOnly", "ShowHint", "TabOrder", "TabStop", "Text", "Visible", "OnChange", "OnClick",
                 "OnDblClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                 "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag",
                 "OnContextPopup");
    // Publishing again sets the defaults these two properties store against.
    c.Publish("ParentColor").Default(false);
    c.Publish("TabStop").Default(true);
}

}  // namespace

const TClassInfo& TFilenameEdit::StaticClass() {
    static const TClassInfo info =
        DefineClass<TFilenameEdit>("TFilenameEdit", &TFileDirEdit::StaticClass(), [](auto& c) {
            c.Creatable();
            PublishBoxProperties(c);
            PROPERTY(c, DialogKind).Default(dkOpen);
            PROPERTY(c, DefaultExt);
            PROPERTY(c, FileEditStyle).Default(fsEdit);
            // The file name lives in Text, so it is not stored twice.
            PROPERTY(c, FileName).Stored(false);
            // Filter and title are stored only when they differ from the resource strings
            // CreateEditDialog puts in a new dialog.
            PROPERTY(c, Filter).StoredIf(&TFilenameEdit::IsFilterStored);
            PROPERTY(c, FilterIndex).Default(1);
            PROPERTY(c, InitialDir);
            PROPERTY(c, HistoryList);
            // The default matches the options a first dialog gets, hide read-only.
            PROPERTY(c, DialogOptions).Default(TOpenOptions{ofHideReadOnly}.Bits());
            PROPERTY(c, DialogTitle).StoredIf(&TFilenameEdit::IsTitleStored);
        });
    return info;
}

TFilenameEdit::TFilenameEdit(TComponent* owner) : TFileDirEdit(owner) {
    RegisterControlStrings();
    CreateEditDialog();
}

void TFilenameEdit::CreateEditDialog() {
    TOpenDialog* dialog = nullptr;
    switch (dialog_kind_) {
    // Each dialog is owned by the box, so it goes away with it.
    case dkOpen: dialog = New<TOpenDialog>(this); break;
    case dkSave: dialog = New<TSaveDialog>(this); break;
    case dkOpenPicture: dialog = New<TOpenPictureDialog>(this); break;
    case dkSavePicture: dialog = New<TSavePictureDialog>(this); break;
    }
    // On a change of kind the new dialog takes over every setting and the file list of the old
    // one, and the old one is freed only afterwards.
    if (TOpenDialog* previous = dialog_) {
        dialog->SetDefaultExt(previous->DefaultExt());
        dialog->SetFileEditStyle(previous->FileEditStyle());
        dialog->SetFileName(previous->FileName());
        dialog->SetFilter(previous->Filter());
        dialog->SetFilterIndex(previous->FilterIndex());
        dialog->SetInitialDir(previous->InitialDir());
        dialog->SetHistoryList(previous->HistoryList());
        dialog->Files()->Assign(previous->Files());
        dialog->SetOptions(previous->Options());
        dialog->SetTitle(previous->Title());
        dialog_ = dialog;
        previous->Free();
    } else {
        // The first dialog gets the browse title, the default filter and hide read-only.
        dialog->SetTitle(LoadStr(SBrowse));
        dialog->SetFilter(LoadStr(SDefaultFilter));
        dialog->SetOptions(TOpenOptions{ofHideReadOnly});
        dialog_ = dialog;
    }
}

void TFilenameEdit::SetDialogKind(TFileDialogKind value) {
    if (dialog_kind_ == value) return;
    dialog_kind_ = value;
    CreateEditDialog();
}

bool TFilenameEdit::IsFilterStored() const {
    return Filter() != LoadStr(SDefaultFilter);
}

bool TFilenameEdit::IsTitleStored() const {
    return DialogTitle() != LoadStr(SBrowse);
}

std::string TFilenameEdit::ClipFileName(const std::string& text) const {
    // An existing file is taken as it is, blanks included.
    if (FileExists(text)) return text;
    // A save box names a file to write, never a program with parameters:
    // blanks belong to the name, whether its folder exists yet or not. A
    // quoted name loses its quotes below.
    const bool saveBox = dialog_kind_ == dkSave || dialog_kind_ == dkSavePicture;
    if (saveBox && !text.empty() && text[0] != '"') return text;
    std::string program, params;
    // Otherwise only the program part found by SplitProgramAndParams is kept, so parameters
    // written after the name are dropped.
    SplitProgramAndParams(text, program, params);
    return program;
}

std::string TFilenameEdit::FileName() const {
    return ClipFileName(Text());
}

void TFilenameEdit::SetFileName(const std::string& value) {
    // An empty name clears the box without a check; any other must be a valid file name once
    // parameters are clipped, or EComboEditError names the rejected value.
    if (!value.empty() && !IsValidFileName(ClipFileName(value)))
        throw EComboEditError(Format(LoadStr(SInvalidFileName), {value}));
    SetText(QuoteFileName(value));
    // Setting a name by hand drops any list of names from an earlier multi-file drop.
    ClearFileList();
}

void TFilenameEdit::SetDialogOptions(TOpenOptions value) {
    if (dialog_->Options() == value) return;
    dialog_->SetOptions(value);
    // Multiple names follow the dialog's multi-select option; turning it off clears the list.
    multiple_names_ = value.Contains(ofAllowMultiSelect);
    if (!multiple_names_) ClearFileList();
}

std::string TFilenameEdit::LongName() {
    return GetLongPathPart(FileName());
}

std::string TFilenameEdit::ShortName() {
    return GetShortPathPart(FileName());
}

void TFilenameEdit::ReceptFileDir(const std::string& name) {
    if (!multiple_names_) {
        SetFileName(name);
        return;
    }
    // In a multi-file box the first name also becomes the box's text, and every name joins the
    // list. Dropping a then b shows a and lists both.
    if (dialog_->Files()->Count() == 0) SetFileName(name);
    dialog_->Files()->Add(name);
}

void TFilenameEdit::ClearFileList() {
    dialog_->Files()->Clear();
}

void TFilenameEdit::ButtonClick() {
    TFileDirEdit::ButtonClick();
    std::string name = FileName();
    bool action = true;
    DoBeforeDialog(name, action);
    if (!action) return;
    try {
        // A valid name presets the dialog: its folder becomes the start folder if it exists, and
        // its file part becomes the preset name. Without a valid file part, as for a name ending
        // in a backslash, the preset name is cleared.
        if (IsValidFileName(name)) {
            const std::string folder = ExtractFilePath(name);
            if (IsExistingDirectory(folder)) SetInitialDir(folder);
            const std::string part = ExtractFileName(name);
            if (part.empty() || !IsValidFileName(part)) name.clear();
            dialog_->SetFileName(name);
        }
    } catch (const std::exception&) {
        // The dialog opens anyway, without a preset name.
    }
    dialog_->SetHelpContext(HelpContext());
    {
        DisableSysErrors();
        TScopeExit restore([this] { EnableSysErrors(); });
        // The error boxes stay off only while the dialog runs; the guard restores them even if
        // Execute throws.
        action = dialog_->Execute();
    }
    if (action) name = dialog_->FileName();
    if (CanFocus()) SetFocus();
    // After a cancelled dialog the handler gets the name from before the dialog, with action
    // false, and may still set action to true to accept it.
    DoAfterDialog(name, action);
    if (action) {
        SetText(QuoteFileName(name));
        // The next browse starts in the folder of the dialog's own file name.
        SetInitialDir(ExtractFilePath(dialog_->FileName()));
    }
}

// --- TDirectoryEdit ----------------------------------------------------------

const TClassInfo& TDirectoryEdit::StaticClass() {
    static const TClassInfo info =
        DefineClass<TDirectoryEdit>("TDirectoryEdit", &TFileDirEdit::StaticClass(), [](auto& c) {
            c.Creatable();
            PublishBoxProperties(c);
            PROPERTY(c, DialogKind).Default(dkLibrary);
            PROPERTY(c, DialogText);
            PROPERTY(c, DialogOptions).Default(0);
            PROPERTY(c, InitialDir);
            PROPERTY(c, MultipleDirs).Default(false);
        });
    return info;
}

TDirectoryEdit::TDirectoryEdit(TComponent* owner) : TFileDirEdit(owner) {}

void TDirectoryEdit::ReceptFileDir(const std::string& name) {
    // A dropped file contributes its folder; any other name is taken as a folder.
    const std::string folder = FileExists(name) ? ExtractFilePath(name) : name;
    // A multi-folder box appends with a semicolon: "C:\a" followed by a drop of "C:\b" becomes
    // "C:\a;C:\b".
    if (Text().empty() || !multiple_names_) SetText(folder);
    else SetText(Text() + ";" + folder);
}

std::string TDirectoryEdit::ExpandEach(std::string (*expand)(const std::string&)) {
    const std::string text = Text();
    if (!multiple_names_) return expand(text);
    std::string result;
    // position is 1-based, and only the token call moves it past each item. An empty result item
    // is not added: with an expand that returns its input, "a;;b" becomes "a;b".
    for (int position = 1; position <= static_cast<int>(text.size());) {
        std::string item = expand(ExtractDelimitedToken(text, position, ";"));
        if (!result.empty() && !item.empty()) result += ';';
        result += item;
    }
    return result;
}

std::string TDirectoryEdit::LongName() {
    return ExpandEach(&ExpandToLongPath);
}

std::string TDirectoryEdit::ShortName() {
    return ExpandEach(&ExpandToShortPath);
}

void TDirectoryEdit::ButtonClick() {
    TFileDirEdit::ButtonClick();
    std::string folder = Text();
    bool action = true;
    DoBeforeDialog(folder, action);
    if (!action) return;
    // The dialog starts at the root unless the box names a folder.
    const std::string root(1, '\\');
    // The start folder falls back from the box text to InitialDir and then to the root when
    // neither names an existing folder; with both empty the dialog starts at "\".
    if (folder.empty()) folder = initial_dir_;
    if (folder.empty() || !IsExistingDirectory(folder)) folder = root;
    {
        DisableSysErrors();
        TScopeExit restore([this] { EnableSysErrors(); });
        // Every platform we run on has the newer controls.
        if (dialog_kind_ == dkWin32) action = BrowseDirectory(folder, dialog_text_, HelpContext());
        else action = SelectDirectory(folder, dialog_options_, HelpContext());
    }
    if (CanFocus()) SetFocus();
    DoAfterDialog(folder, action);
    if (!action) return;
    // The selected text is removed first, so in a multi-folder box a selected entry is dropped
    // before the new folder is appended.
    SetSelText("");
    if (Text().empty() || !multiple_names_) SetText(folder);
    else SetText(Text() + ";" + folder);
    // Only a chosen folder that exists becomes the start of the next browse.
    if (!folder.empty() && IsExistingDirectory(folder)) initial_dir_ = folder;
}
