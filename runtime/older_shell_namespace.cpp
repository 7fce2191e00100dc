/*
 * Wraps the shell's folder namespace as a component that holds one current folder (its text, its
 * ID list and the bound IShellFolder) and one current object inside it, and walks the folder's
 * items one at a time. SetFolder and SetObjectName turn narrow path text into ID lists.
 * SetFolderIDList binds the folder, restarts the enumeration and clears the object, and Next makes
 * each item that passes the file-system rule and the masks the current object. Loaded hooks the
 * owner form's window procedure and BeforeDestruction unhooks it. A directory monitor exists only
 * while an OnFileChange handler is set.
 */
#include "runtime/older_shell_namespace.h"

#include <iterator>
#include <utility>
#include <vector>

#include "classlib/core/class_builder.h"
#include "classlib/core/paths.h"
#include "classlib/core/strutils.h"
#include "classlib/gui/application.h"
#include "classlib/gui/forms.h"
#include "classlib/gui/wincontrol.h"
#include "runtime/dir_mon.h"
#include "shell/lists/wildcard.h"
#include "shell/shell_namespace_common.h"

namespace {

// The first 23 special folders of the editor's component, by ordinal.
constexpr int kCsidls[] = {17, 10, 3, 0, 16, 17, 20, 19, 18, 5, 4, 2, 8, 9, 11, 7, 21, 6, 22, 24, 25, 26, 27};
// Ordinals are indices into kCsidls, as SpecialFolderOfList returns them; 0 means no match.
constexpr int kDrivesOrdinal = 5;
constexpr int kNetworkOrdinal = 8;
// The shell is asked for folders, non-folders and hidden items alike; the masks are applied
// afterwards by PassesFilter.
constexpr SHCONTF kEnumFlags = static_cast<SHCONTF>(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);

// Compares through the unit's desktop folder, so two lists naming the same shell object match even
// when their bytes differ.
bool SameList(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    return SameShellObject(OlderShellDesktop(), a, b);
}

TShellIdList CsidlList(int csidl, HWND window = nullptr) {
    ITEMIDLIST* list = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(window, csidl, &list)) || !list) return nullptr;
    return TShellIdList(list);
}

// Linear search that builds each special folder's list in turn and returns the first ordinal that
// matches. Ordinal 3 is compared against a copy of the empty list instead of being asked of the
// shell. Ordinal 0 is skipped because 0 is the "none" result, which is also returned for a null
// list.
int SpecialFolderOfList(const ITEMIDLIST* list) {
    if (!list) return 0;
    for (int ordinal = 1; ordinal < static_cast<int>(std::size(kCsidls)); ++ordinal) {
        TShellIdList candidate = ordinal == 3 ? ShellIdListCopy(OlderEmptyIdList()) : CsidlList(kCsidls[ordinal]);
        if (SameList(candidate.get(), list)) return ordinal;
    }
    return 0;
}

// Empty for lists without a file-system path, which is how virtual folders get an empty folder
// text.
std::string PathOfList(const ITEMIDLIST* list) {
    char path[MAX_PATH] = {};
    if (!list || !SHGetPathFromIDListA(list, path)) return std::string();
    return path;
}

bool EndsInBackslash(const std::string& s) {
    return !s.empty() && s.back() == '\\';
}

}  // namespace

bool OlderMaskMatches(const std::string& name, const std::string& mask) {
    return WildcardMatches(name, mask);
}

// Registers the class under the name that layouts use; Version is computed, so it is not stored
// with a layout.
const TClassInfo& TOlderShellNamespace::StaticClass() {
    static const TClassInfo info =
        DefineClass<TOlderShellNamespace>("TShellNamespace", &TComponent::StaticClass(), [](auto& c) {
            c.Creatable();
            PROPERTY(c, Filter);
            PROPERTY(c, Folder);
            PROPERTY(c, ObjectName);
            PROPERTY(c, FileSystemOnly).NoDefaultValue();
            PROPERTY(c, MultiObjects);
            PROPERTY(c, Version).Stored(false);
            EVENT(c, OnRename);
            EVENT(c, OnFileChange);
            EVENT(c, OnContextMenuSelect);
        });
    return info;
}

// The filter list starts as the single mask "*", so a new component matches every file.
TOlderShellNamespace::TOlderShellNamespace(TComponent* owner)
    : TComponent(owner), multi_objects_(MakeOwned<TStringList>()), filters_(MakeOwned<TStringList>()) {
    filters_->Add("*");
}

void TOlderShellNamespace::AfterConstruction() {
    inherited::AfterConstruction();
    // Binding may raise: done here, a failure frees the component whole.
    SetFolder(std::string());
}

TOlderShellNamespace::~TOlderShellNamespace() = default;

void TOlderShellNamespace::BeforeDestruction() {
    // The form gets its own window procedure back while both are whole.
    Unhook();
    inherited::BeforeDestruction();
}

// Only a form owner is hooked, and only once. The old procedure is kept so that every message
// still reaches it after the hook has looked at it. A handler bound by a layout was assigned
// without SetOnFileChange, so its monitor starts here once loading ends.
void TOlderShellNamespace::Loaded() {
    inherited::Loaded();
    if (auto* form = dynamic_cast<TCustomForm*>(Owner()); form && !hooked_form_) {
        saved_window_proc_ = form->WindowProc;
        form->WindowProc = [this](TMessage& message) { HookMessage(message); };
        hooked_form_ = form;
    }
    loaded_ = true;
    if (OnFileChange && !dir_mon_) StartFileMonitor();
}

void TOlderShellNamespace::Unhook() {
    if (!hooked_form_) return;
    if (saved_window_proc_) hooked_form_->WindowProc = std::move(saved_window_proc_);
    saved_window_proc_ = nullptr;
    hooked_form_ = nullptr;
}

// Menu messages go to the context menu only while one exists. WM_INITMENUPOPUP goes there only for
// popup indices below the component's own trailing items: a popup of 10 items with 2 own items
// passes indices 0 to 7. A handled message has its Msg zeroed, and the saved procedure is still
// called with that zero message.
void TOlderShellNamespace::HookMessage(TMessage& message) {
    if (context_menu_ && (message.Msg == WM_DRAWITEM || message.Msg == WM_MEASUREITEM ||
                          message.Msg == WM_INITMENUPOPUP)) {
        bool forMenu = message.Msg != WM_INITMENUPOPUP ||
                       (context_popup_ && LOWORD(message.LParam) < GetMenuItemCount(context_popup_) - own_popup_items_);
        if (forMenu) {
            context_menu_->HandleMenuMsg(message.Msg, message.WParam, message.LParam);
            message.Msg = 0;
        }
    }
    if (saved_window_proc_) saved_window_proc_(message);
}

void TOlderShellNamespace::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
}

std::string TOlderShellNamespace::Version() const {
    return ClassName() + " V2.3";
}

void TOlderShellNamespace::SetMultiObjects(TStringList* value) {
    // Copies the items of value into the owned list; assigning the list to itself is skipped.
    if (value != multi_objects_.get()) multi_objects_->Assign(value);
}

// --- filter ----------------------------------------------------------------

std::string TOlderShellNamespace::Filter() const {
    // Rejoins the masks with ";" exactly as they were split, so an empty mask survives: "a;;b"
    // comes back as "a;;b".
    std::string joined;
    for (int i = 0; i < filters_->Count(); ++i) {
        if (i > 0) joined += ';';
        joined += filters_->Strings(i);
    }
    return joined;
}

// Splits on ";" after making sure the text ends with one, so the last piece is kept. Empty text
// becomes "*;" and yields the one mask "*"; "a;;b;" yields "a", "" and "b".
void TOlderShellNamespace::SetFilter(const std::string& value) {
    filters_->Clear();
    std::string rest = value.empty() ? "*;" : value;
    if (rest.back() != ';') rest += ';';
    for (std::size_t start = 0, end; (end = rest.find(';', start)) != std::string::npos; start = end + 1)
        filters_->Add(rest.substr(start, end - start));
}

// --- folder ----------------------------------------------------------------

void TOlderShellNamespace::ReleaseFolderSlots() {
    for (auto& slot : folder_slots_) slot.Reset();
}

void TOlderShellNamespace::SetFolderIDList(const ITEMIDLIST* list) {
    // Bound before anything of the old folder goes: a failure keeps it. The
    // current list itself makes its folder new as any other list does (the
    // object goes); it is copied before the old list is freed.
    TComPtr<IShellFolder> folder;
    if (list) {
        IShellFolder* desktop = OlderShellDesktop();
        if (desktop && SameList(list, OlderEmptyIdList())) {
            folder = TComPtr<IShellFolder>::Retain(desktop);
        } else if (!desktop || desktop->BindToObject(list, nullptr, IID_IShellFolder, folder.PutVoid()) != S_OK ||
                   !folder) {
            throw EShellNamespaceError("ShellNamespace.SetFolderIDList: Desktop.BindToObject: Could not get Folder");
        }
    }
    // Copied before the old list is released, since list may be that very list.
    TShellIdList copy = ShellIdListCopy(list);
    if (list && !copy) throw EOutOfMemory("ShellNamespace.SetFolderIDList: out of memory");
    // A null list stops after this point. Only the slots and the folder list are cleared; the
    // bound folder, the enumeration and the object are left as they were.
    ReleaseFolderSlots();
    folder_list_.reset();
    if (!list) return;
    // Any running enumeration belonged to the old folder, so the next call of Next starts afresh.
    enumerator_.Reset();
    folder_ = std::move(folder);
    folder_list_ = std::move(copy);
    SetObjectIDList(nullptr);
    std::string path = PathOfList(folder_list_.get());
    // The folder text ends in a backslash unless it is empty: "C:\x" becomes "C:\x\".
    folder_text_ = path.empty() || EndsInBackslash(path) ? path : path + '\\';
    if (dir_mon_) dir_mon_->SetDirectory(folder_text_);
}

void TOlderShellNamespace::SetFolder(const std::string& value) {
    // The same non-empty text (case ignored) is a no-op, while empty text always rebinds to My
    // Computer. folder_text_ takes the new value before parsing and gets the old one back on
    // failure, so the folder text is unchanged when the exception leaves.
    if (!value.empty() && SameText(value, folder_text_)) return;
    std::string old = folder_text_;
    folder_text_ = value;
    TShellIdList list = value.empty() ? CsidlList(CSIDL_DRIVES, OwnerWindow()) : NarrowPathToIdList(nullptr, value);
    if (!list) {
        folder_text_ = old;
        throw EShellNamespaceError("Cannot Find Folder: " + value);
    }
    if (!folder_text_.empty() && !EndsInBackslash(folder_text_)) folder_text_ += '\\';
    SetShellFolderKeepingText(*this, folder_text_, old, list.get());
}

// The fallback handed to the shared helper resets both the folder and the object to the empty
// list.
void TOlderShellNamespace::SelectFolderInParent() {
    SelectShellFolderInParent<TShellMallocIdLists>(*this, folder_list_.get(), [this] {
        SetFolderIDList(OlderEmptyIdList());
        SetObjectIDList(OlderEmptyIdList());
    });
}

// The owner's handle is requested only after Loaded; before that the application's window is used,
// or none when there is no application.
HWND TOlderShellNamespace::OwnerWindow() const {
    if (auto* control = dynamic_cast<TWinControl*>(Owner()); control && loaded_) return control->Handle();
    return Application ? Application->Handle() : nullptr;
}

int TOlderShellNamespace::FolderSpecialFolder() const {
    return SpecialFolderOfList(folder_list_.get());
}

// --- object ----------------------------------------------------------------

void TOlderShellNamespace::ObjectChanged() {
    // Drops the cached absolute list so that AbsoluteObjectIDList rebuilds it from the current
    // folder and object. Every object change goes through SetObjectIDList, so the cache never
    // outlives its object.
    absolute_object_list_.reset();
    object_byte_ = 0;
}

void TOlderShellNamespace::SetObjectIDList(const ITEMIDLIST* list) {
    SetShellObjectList<TShellMallocIdLists>(object_list_, list);
    ObjectChanged();
}

const ITEMIDLIST* TOlderShellNamespace::AbsoluteObjectIDList() const {
    return CachedAbsoluteList<TShellMallocIdLists>(absolute_object_list_, folder_list_.get(), object_list_.get());
}

uint32_t TOlderShellNamespace::ObjectAttributes(uint32_t mask) const {
    return ShellObjectAttributes(folder_.Get(), object_list_.get(), mask);
}

bool TOlderShellNamespace::ObjectIsFolder() const {
    // SFGAO_HASSUBFOLDER is requested as well, but only the folder bit decides the result.
    return (ObjectAttributes(SFGAO_FOLDER | SFGAO_HASSUBFOLDER) & SFGAO_FOLDER) != 0;
}

int TOlderShellNamespace::ObjectSpecialFolder() const {
    return SpecialFolderOfList(AbsoluteObjectIDList());
}

std::string TOlderShellNamespace::ObjectName() const {
    if (!folder_ || !object_list_) return std::string();
    std::string path = PathOfList(AbsoluteObjectIDList());
    std::string name;
    // A drive root keeps its whole path as its name. For "C:\" the drive "C:" has 2 characters and
    // the path 3, so the name is "C:\" instead of the empty file name.
    if (!path.empty() && path.size() == ExtractFileDrive(path).size() + 1) name = path;
    else name = ExtractFileName(path);
    // Objects without a path fall back to their network remote name, which is given only for
    // domains and servers.
    if (name.empty()) name = NarrowNetworkName(folder_.Get(), object_list_.get());
    return name;
}

std::string TOlderShellNamespace::ObjectDisplayName() const {
    std::string name;
    if (folder_ && object_list_) {
        STRRET text{};
        if (SUCCEEDED(folder_->GetDisplayNameOf(object_list_.get(), SHGDN_NORMAL, &text)))
            name = StrRetToNarrow(object_list_.get(), text);
    }
    // Falls back to ObjectName when the shell gives no display name or an empty one.
    return name.empty() ? ObjectName() : name;
}

void TOlderShellNamespace::SetObjectName(const std::string& value) {
    if (value.empty()) {
        SetObjectIDList(nullptr);
        return;
    }
    std::string name = value;
    // A trailing backslash is dropped only past 3 characters, so a drive root such as "C:\" keeps
    // it and takes the short branch below.
    if (name.size() > 3 && EndsInBackslash(name)) name.pop_back();
    // A bare name is first parsed relative to the folder. If that fails, the folder is enumerated
    // until an object's display name or name equals it, and the error is raised if none does.
    if (name.find('\\') == std::string::npos) {
        TShellIdList parsed = folder_ ? NarrowPathToIdList(folder_.Get(), name) : nullptr;
        if (parsed) {
            SetObjectIDList(parsed.get());
            return;
        }
        FindShellObject<TShellMallocIdLists>(
            *this, enumerator_, [&] { return ObjectDisplayName() == name || ObjectName() == name; },
            [&] {
                throw EShellNamespaceError("Error! Cannot find Object \"" + name + "\" in Folder \"" + folder_text_ +
                                           "\"");
            });
        return;
    }
    // A path with a backslash and fewer than 4 characters is taken as a drive root: the drive
    // becomes the folder and is then selected as an object of its parent.
    if (name.size() < 4) {
        SetFolder(name);
        SelectFolderInParent();
        return;
    }
    // A longer path splits into folder and name, then recurses on the name: "C:\x\b.doc" sets the
    // folder "C:\x\" and then looks for "b.doc" there.
    SetFolder(ExtractFilePath(name));
    SetObjectName(ExtractFileName(name));
}

// --- enumeration -----------------------------------------------------------

bool TOlderShellNamespace::PassesFileSystemRule() const {
    // This rule narrows only when FileSystemOnly is set. Objects in or above the file system pass,
    // as do names starting with "RECYCLE" in any case, the drives and network ordinals, and
    // anything inside the network folder.
    if (!file_system_only_ || ObjectAttributes(SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR) != 0) return true;
    std::string name = ObjectName();
    if (name.empty()) name = ObjectDisplayName();
    if (UpperCase(name.substr(0, 7)) == "RECYCLE") return true;
    int object = ObjectSpecialFolder();
    return object == kDrivesOrdinal || object == kNetworkOrdinal || FolderSpecialFolder() == kNetworkOrdinal;
}

bool TOlderShellNamespace::PassesFilter() const {
    if (ObjectIsFolder()) return true;
    std::string name = ObjectName();
    for (int i = 0; i < filters_->Count(); ++i)
        if (OlderMaskMatches(name, filters_->Strings(i))) return true;
    return false;
}

// Opens the enumeration lazily on the first call, then advances one accepted item per call and
// leaves it as the current object. Rejected items still become the object for a moment. At the
// end, or on any error, the enumeration is dropped and false is returned, so the next call starts
// again from the first item.
bool TOlderShellNamespace::Next() {
    if (!enumerator_) {
        if (!folder_) return false;
        if (FAILED(folder_->EnumObjects(OwnerWindow(), kEnumFlags, enumerator_.Put())) || !enumerator_) {
            enumerator_.Reset();
            return false;
        }
    }
    for (;;) {
        ITEMIDLIST* item = nullptr;
        ULONG fetched = 0;
        HRESULT result = enumerator_->Next(1, &item, &fetched);
        // Takes ownership of the fetched item so that it is freed each round, including the round
        // that ends the loop.
        TShellIdList owned(item);
        if (result != S_OK || !owned) break;
        SetObjectIDList(owned.get());
        if (PassesFileSystemRule() && PassesFilter()) return true;
    }
    enumerator_.Reset();
    return false;
}

// --- directory monitor -------------------------------------------------------

void TOlderShellNamespace::SetOnFileChange(const TNotifyEvent& value) {
    if (dir_mon_) {
        // The monitor pointer is cleared before the monitor is stopped and freed, so FileMonitor
        // never hands out a freed monitor.
        TDirMon* old = std::exchange(dir_mon_, nullptr);
        if (old->Running()) old->Stop();
        old->Free();
    }
    OnFileChange = value;
    if (OnFileChange) StartFileMonitor();
}

void TOlderShellNamespace::StartFileMonitor() {
    // The monitor is owned by the component and watches file and directory name changes in the
    // folder text. SetFolderIDList keeps that text current.
    dir_mon_ = New<TDirMon>(this);
    dir_mon_->SetNotifyFilter(TDirMonType{dmcFileName, dmcDirName});
    dir_mon_->OnDirChange = TNotifyEvent(this, &TOlderShellNamespace::FileChanged);
    dir_mon_->SetDirectory(folder_text_);
}

void TOlderShellNamespace::FileChanged(TObject*) {
    if (OnFileChange) OnFileChange(this);
}
