/*
 * TShellNamespace is a component that binds one shell folder and selects or walks the objects
 * inside it. Folder and SpecialFolder turn a path or an enum value into an item ID list, and
 * SetFolderIDList binds that list to an IShellFolder. Next enumerates the bound folder, making
 * each fetched item the current object until one passes the file-system rule and the filter. The
 * current object is held as a list relative to the folder. Its absolute list and cached attributes
 * are cleared by ObjectChanged whenever the object changes. Special folders map to CSIDL values
 * through a table indexed by the enum's ordinal.
 */
#include "shell/shell_namespace.h"

#include <iterator>
#include <optional>

#include "classlib/core/class_builder.h"
#include "classlib/core/strutils.h"
#include "classlib/gui/application.h"
#include "classlib/gui/wincontrol.h"
#include "shell/error_mode.h"
#include "shell/shell_helpers.h"
#include "shell/shell_namespace_common.h"
#include "shell/shell_namespace_unit.h"
#include "unicode/text/platform_flags.h"
#include "unicode/text/wide_paths.h"
#include "unicode/wide_sysutils.h"

// The names are in ordinal order, and kCsidls must hold one value for each of them in the same
// order.
DEFINE_ENUM_TYPE(TQarShellFolder, "SF_FILESYSTEMFOLDER", "SF_BITBUCKET", "SF_CONTROLS", "SF_DESKTOP",
                 "SF_DESKTOPDIRECTORY", "SF_DRIVES", "SF_FONTS", "SF_NETHOOD", "SF_NETWORK", "SF_PERSONAL",
                 "SF_PRINTERS", "SF_PROGRAMS", "SF_RECENT", "SF_SENDTO", "SF_STARTMENU", "SF_STARTUP", "SF_TEMPLATES",
                 "SF_FAVORITES", "SF_COMMON_STARTMENU", "SF_COMMON_STARTUP", "SF_COMMON_DESKTOPDIRECTORY",
                 "SF_APPDATA", "SF_PRINTHOOD", "SF_COMMON_FAVORITES", "SF_INTERNET_CACHE", "SF_COOKIES", "SF_HISTORY",
                 "SF_COMMON_PROGRAMS")

namespace {

// The first and sixth entries are both 17, which is why SpecialFolderOfList cannot tell ordinal 0
// from SF_DRIVES and skips it.
constexpr int kCsidls[] = {17, 10, 3, 0, 16, 17, 20, 19, 18, 5, 4, 2, 8, 9, 11, 7, 21, 6, 22, 24, 25, 26, 27, 31,
                           32, 33, 34, 23};
constexpr int kShellFolderCount = static_cast<int>(std::size(kCsidls));

// Folders, non-folders and hidden objects.
constexpr SHCONTF kEnumFlags = static_cast<SHCONTF>(SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN);

// The desktop's comparison of two absolute lists: true for the same object.
bool SameList(const ITEMIDLIST* a, const ITEMIDLIST* b) {
    return SameShellObject(ShellDesktopFolder(), a, b);
}

// Only file-system objects have a path; any other list, and a null one, gives an empty string.
std::wstring PathOfList(const ITEMIDLIST* list) {
    wchar_t path[MAX_PATH] = {};
    if (!list || !SHGetPathFromIDListW(list, path)) return std::wstring();
    return path;
}

bool EndsInBackslash(const std::wstring& s) {
    return !s.empty() && s.back() == L'\\';
}

// "\\server\share..." with a backslash after the server name.
bool IsUncPath(const std::wstring& s) {
    // E.g. "\\srv\share" passes, while "\\srv" fails because it has no backslash after the leading
    // pair.
    return s.size() > 3 && s[0] == L'\\' && s[1] == L'\\' && s.find(L'\\', 2) != std::wstring::npos;
}

// Enumerating a server once makes the shell connect to it, so its shares
// can be parsed afterwards.
void ConnectToServer(const std::wstring& uncPath) {
    // The server part runs up to the third backslash, e.g. "\\srv\share\x" gives "\\srv".
    std::wstring server = uncPath.substr(0, uncPath.find(L'\\', 2));
    TItemIdList list = PathToItemIdList(nullptr, server);
    IShellFolder* desktop = ShellDesktopFolder();
    if (!list || !desktop) return;
    TComPtr<IShellFolder> folder;
    if (FAILED(desktop->BindToObject(list.get(), nullptr, IID_IShellFolder, folder.PutVoid())) || !folder) return;
    TComPtr<IEnumIDList> items;
    HWND window = Application ? Application->Handle() : nullptr;
    if (folder->EnumObjects(window, kEnumFlags, items.Put()) != S_OK || !items) return;
    ITEMIDLIST* item = nullptr;
    ULONG fetched = 0;
    // One fetched item is enough for the connection, and it is freed at once.
    items->Next(1, &item, &fetched);
    AdoptItemIdList(item).reset();
}

}  // namespace

int ShellFolderCsidl(TQarShellFolder folder) {
    int ordinal = static_cast<int>(folder);
    // Ordinals outside the table give -1, which SpecialFolderList turns into a null list.
    return ordinal >= 0 && ordinal < kShellFolderCount ? kCsidls[ordinal] : -1;
}

TItemIdList SpecialFolderList(TQarShellFolder folder) {
    // The desktop is a copy of the empty list and does not go through SHGetSpecialFolderLocation.
    if (folder == SF_DESKTOP) return ItemIdListCopy(EmptyItemIdList());
    int csidl = ShellFolderCsidl(folder);
    ITEMIDLIST* list = nullptr;
    if (csidl < 0) return nullptr;
    const HRESULT result = SHGetSpecialFolderLocation(nullptr, csidl, &list);
    // The list is adopted before the result check, so it is freed if the call failed.
    TItemIdList owned = AdoptItemIdList(list);
    if (FAILED(result)) return nullptr;
    return owned;
}

TQarShellFolder SpecialFolderOfList(const ITEMIDLIST* list) {
    if (!list) return SF_FILESYSTEMFOLDER;
    // Ordinal 0 stands for the same folder as SF_DRIVES and is never tried.
    for (int ordinal = 1; ordinal < kShellFolderCount; ++ordinal) {
        // Each candidate is built afresh and one that throws is skipped, so a call may cost up to
        // 27 shell lookups.
        try {
            TItemIdList candidate = SpecialFolderList(static_cast<TQarShellFolder>(ordinal));
            if (SameList(candidate.get(), list)) return static_cast<TQarShellFolder>(ordinal);
        } catch (...) {
        }
    }
    return SF_FILESYSTEMFOLDER;
}

const TClassInfo& TShellNamespace::StaticClass() {
    // Registers the published properties and their defaults for streaming; Version is computed and
    // not stored.
    static const TClassInfo info =
        DefineClass<TShellNamespace>("TShellNamespace", &TComponent::StaticClass(), [](auto& c) {
            c.Creatable();
            PROPERTY(c, Filter);
            PROPERTY(c, Folder);
            PROPERTY(c, ObjectName);
            PROPERTY(c, FileSystemOnly).Default(false);
            READONLY_PROPERTY(c, MultiObjects);
            PROPERTY(c, ShowErrorMessages).Default(true);
            PROPERTY(c, ShowContextMenuOnTop).Default(false);
            PROPERTY(c, SpecialFolder).Default(SF_DRIVES);
            PROPERTY(c, Version).Stored(false);
            EVENT(c, OnRename);
            EVENT(c, OnContextMenuSelect);
        });
    return info;
}

// Both name lists are created here, so Filter and SetFilter use filters_ without null checks.
TShellNamespace::TShellNamespace(TComponent* owner)
    : TComponent(owner), multi_objects_(MakeOwned<TFileNames>()), filters_(MakeOwned<TFileNames>()) {}

void TShellNamespace::AfterConstruction() {
    inherited::AfterConstruction();
    // Binding may raise: done here, a failure frees the component whole
    // (detached from its owner).
    SetFolder(std::wstring());
}

TShellNamespace::~TShellNamespace() = default;

void TShellNamespace::Loaded() {
    inherited::Loaded();
    // loaded_ lets OwnerWindow use the owning control's handle only once loading has finished.
    loaded_ = true;
}

void TShellNamespace::Notification(TComponent* component, TOperation operation) {
    inherited::Notification(component, operation);
}

std::string TShellNamespace::Version() const {
    return ClassName() + " V5.4";
}

// --- filter ----------------------------------------------------------------

std::wstring TShellNamespace::Filter() const {
    // No masks is shown as "*", and several are joined with ";", e.g. "*.txt" and "*.doc" give
    // "*.txt;*.doc".
    if (filters_->Count() == 0) return L"*";
    std::wstring joined;
    for (int i = 0; i < filters_->Count(); ++i) {
        if (i > 0) joined += L';';
        joined += filters_->Strings(i);
    }
    return joined;
}

void TShellNamespace::SetFilter(const std::wstring& value) {
    filters_->Clear();
    // An empty value or "*" leaves no masks, which lets every object through.
    if (value.empty() || value == L"*") return;
    // A trailing ";" is added when missing so the loop below ends every piece at one, e.g.
    // "*.txt;*.doc" yields two masks.
    std::wstring rest = value.back() == L';' ? value : value + L';';
    // Every piece up to a ";" is a mask, an empty one included.
    for (std::size_t start = 0, end; (end = rest.find(L';', start)) != std::wstring::npos; start = end + 1)
        filters_->Add(rest.substr(start, end - start));
}

// --- folder ----------------------------------------------------------------

void TShellNamespace::ReleaseContextMenu() {
    // Releases each cached context menu interface.
    for (auto& slot : context_menu_) slot.Reset();
}

void TShellNamespace::SetFolderIDList(const ITEMIDLIST* list) {
    // Setting the list already held only resets the enumeration, so the next Next starts again
    // from the first object.
    if (list && list == folder_list_.get()) {
        enumerator_.Reset();
        return;
    }
    // The new folder is bound before anything of the old one goes, so a
    // list the shell cannot bind leaves the component as it was.
    TComPtr<IShellFolder> folder;
    if (list) {
        IShellFolder* desktop = ShellDesktopFolder();
        if (!desktop) throw EShellNamespaceError("ShellNamespace.SetFolderIDList: no desktop folder");
        // The empty list is the desktop itself, so the desktop folder is reused instead of bound.
        if (SameList(list, EmptyItemIdList())) {
            folder = TComPtr<IShellFolder>::Retain(desktop);
        } else {
            HRESULT result = desktop->BindToObject(list, nullptr, IID_IShellFolder, folder.PutVoid());
            if (!folder)
                throw EShellNamespaceError(
                    "ShellNamespace.SetFolderIDList: Desktop.BindToObject: Could not get IShellFolder interface. (" +
                    WideToAnsi(SystemErrorText(static_cast<uint32_t>(result))) + ")");
        }
    }
    TItemIdList copy = list ? ItemIdListCopy(list) : nullptr;
    // The copy is made before any old state is dropped, so an allocation failure also leaves the
    // component unchanged.
    if (list && !copy) throw EOutOfMemory("ShellNamespace.SetFolderIDList: out of memory");
    ReleaseContextMenu();
    folder_list_.reset();
    // A null list stops here, after the context menu and folder list have been released.
    if (!list) return;
    enumerator_.Reset();
    folder_ = std::move(folder);
    folder_list_ = std::move(copy);
    // A new folder clears the current object.
    SetObjectIDList(nullptr);
    std::wstring path = PathOfList(folder_list_.get());
    // A folder with no file-system path gets empty text; any other gets a trailing backslash, e.g.
    // "C:\Temp" becomes "C:\Temp\".
    folder_text_ = path.empty() ? path : WideIncludeTrailingBackslash(path);
}

void TShellNamespace::SetFolder(const std::wstring& value) {
    // A value that matches the current folder, ignoring case, is skipped, but an empty one always
    // rebinds My Computer, as construction relies on.
    if (!value.empty() && WideSameText(value, Folder())) return;
    std::wstring old = folder_text_;
    // The text is set before parsing and put back if parsing fails, so the exception leaves Folder
    // as it was.
    folder_text_ = value;
    TItemIdList list = PathToItemIdList(nullptr, value);
    // A UNC path that did not parse is tried once more after its server has been enumerated.
    if (!list && IsUncPath(value)) {
        ConnectToServer(value);
        list = PathToItemIdList(nullptr, value);
    }
    if (!list) {
        folder_text_ = old;
        throw EShellNamespaceError(WideToAnsi(SystemErrorText(ERROR_PATH_NOT_FOUND) + L"\r\n" + value));
    }
    // The stored text always ends in a backslash, e.g. "C:\Temp" becomes "C:\Temp\".
    if (!folder_text_.empty() && !EndsInBackslash(folder_text_)) folder_text_ += L'\\';
    SetShellFolderKeepingText(*this, folder_text_, old, list.get());
}

std::wstring TShellNamespace::Folder() const {
    // With a two-item folder list, the text is tried as a shell link; a resolved target replaces
    // the cached text, so later calls return the target.
    if (ItemIdListCount(folder_list_.get()) == 2 && !folder_text_.empty()) {
        std::wstring target;
        {
            TErrorModeScope errorMode(SEM_FAILCRITICALERRORS);
            target = UnicodePlatform ? ResolveShellLinkW(folder_text_) : ResolveShellLinkA(folder_text_);
        }
        if (!target.empty()) folder_text_ = WideIncludeTrailingBackslash(target);
    }
    return folder_text_;
}

TQarShellFolder TShellNamespace::SpecialFolder() const {
    return SpecialFolderOfList(folder_list_.get());
}

void TShellNamespace::SetSpecialFolder(TQarShellFolder value) {
    // During loading, SF_FILESYSTEMFOLDER changes nothing; at any time, a folder that fails to
    // build or bind is ignored and the previous folder stays.
    if (ComponentState().Contains(csLoading) && value == SF_FILESYSTEMFOLDER) return;
    try {
        TItemIdList list = SpecialFolderList(value);
        if (list) SetFolderIDList(list.get());
    } catch (...) {
    }
}

void TShellNamespace::SelectFolderInParent() {
    SelectShellFolderInParent<TTaskIdLists>(*this, folder_list_.get(), [this] { SetSpecialFolder(SF_DESKTOP); });
}

HWND TShellNamespace::OwnerWindow() const {
    // Returns null when error messages are hidden, so the shell gets no window for its dialogs;
    // otherwise it uses the owning control once loaded, else the application.
    if (!show_error_messages_) return nullptr;
    if (auto* control = dynamic_cast<TWinControl*>(Owner()); control && loaded_) return control->Handle();
    return Application ? Application->Handle() : nullptr;
}

// --- object ----------------------------------------------------------------

void TShellNamespace::ObjectChanged() {
    // The absolute list, the attribute cache and the value are reset together, so nothing from the
    // previous object is reused.
    absolute_object_list_.reset();
    object_cache_.fill(0);
    object_value_ = -1;
}

void TShellNamespace::SetObjectIDList(const ITEMIDLIST* list) {
    SetShellObjectList<TTaskIdLists>(object_list_, list);
    ObjectChanged();
}

const ITEMIDLIST* TShellNamespace::AbsoluteObjectIDList() const {
    return CachedAbsoluteList<TTaskIdLists>(absolute_object_list_, folder_list_.get(), object_list_.get());
}

uint32_t TShellNamespace::ObjectAttributes(uint32_t mask) const {
    return ShellObjectAttributes(folder_.Get(), object_list_.get(), mask);
}

bool TShellNamespace::ObjectIsFolder() const {
    // With FileSystemOnly set, a folder must also have SFGAO_FILESYSANCESTOR, except on the old
    // shell.
    if (!file_system_only_) return ObjectAttributes(SFGAO_FOLDER) != 0;
    uint32_t attributes = ObjectAttributes(SFGAO_FOLDER | SFGAO_FILESYSANCESTOR);
    return (attributes & SFGAO_FOLDER) &&
           (ShellSystemFlags().OldShell || (attributes & SFGAO_FILESYSANCESTOR));
}

std::wstring TShellNamespace::ObjectNetworkName() const {
    return NetworkRemoteName(folder_.Get(), object_list_.get());
}

TQarShellFolder TShellNamespace::ObjectSpecialFolder() const {
    return SpecialFolderOfList(AbsoluteObjectIDList());
}

std::wstring TShellNamespace::ObjectDisplayName() const {
    std::wstring name;
    if (folder_ && object_list_) {
        STRRET text{};
        if (SUCCEEDED(folder_->GetDisplayNameOf(object_list_.get(), SHGDN_NORMAL, &text)))
            name = StrRetToWideString(object_list_.get(), text);
    }
    // When the shell gives no display name, the file name from ObjectName is used.
    return name.empty() ? ObjectName() : name;
}

std::wstring TShellNamespace::ObjectName() const {
    if (!folder_ || !object_list_) return std::wstring();
    WIN32_FIND_DATAW found{};
    std::wstring name;
    // The file name comes first from the shell's find data; a failed call leaves it empty.
    if (SUCCEEDED(SHGetDataFromIDListW(folder_.Get(), object_list_.get(), SHGDFIL_FINDDATA, &found, sizeof(found))))
        name = found.cFileName;
    const ITEMIDLIST* absolute = AbsoluteObjectIDList();
    // For lists deeper than one item the name comes from the path instead, and the network name is
    // tried last.
    if (name.empty() && ItemIdListCount(absolute) > 1) {
        std::wstring path = PathOfList(absolute);
        std::wstring drive = WideExtractFileDrive(path);
        // A drive root is the drive plus one character, e.g. "C:\" against the drive "C:", and
        // keeps the whole path as its name.
        bool driveRoot = !path.empty() && path.size() == drive.size() + 1 && path.compare(0, drive.size(), drive) == 0;
        if (driveRoot) name = path;
        else name = WideExtractFileName(path);
    }
    if (name.empty()) name = ObjectNetworkName();
    return name;
}

void TShellNamespace::RaiseNotFound(const std::wstring& name) const {
    throw EShellNamespaceError(
        WideToAnsi(L"Error! Cannot find Object \"" + name + L"\" in Folder \"" + Folder() + L"\""));
}

void TShellNamespace::SetObjectName(const std::wstring& value) {
    // Empty clears the object; a name without a backslash is looked up in the folder; anything
    // else is split into a folder and a name.
    if (value.empty()) {
        SetObjectIDList(nullptr);
        return;
    }
    std::wstring name = value;
    // A trailing backslash is dropped except from short names such as "C:\", e.g. "C:\Temp\"
    // becomes "C:\Temp".
    if (name.size() > 3 && EndsInBackslash(name)) name.pop_back();

    if (name.find(L'\\') == std::wstring::npos) {
        TItemIdList parsed;
        if (folder_) {
            std::optional<TErrorModeScope> errorMode;
            // Critical-error dialogs are suppressed only while error messages are hidden.
            if (!show_error_messages_) errorMode.emplace(SEM_FAILCRITICALERRORS);
            parsed = PathToItemIdList(folder_.Get(), name);
        }
        if (parsed) {
            SetObjectIDList(parsed.get());
            return;
        }
        // The search starts at the first object, whatever an enumeration had
        // reached.
        FindShellObject<TTaskIdLists>(
            *this, enumerator_,
            [&] { return WideSameText(ObjectDisplayName(), name) || WideSameText(ObjectName(), name); },
            [&] { RaiseNotFound(name); });
        return;
    }

    std::wstring drive = WideExtractFileDrive(name);
    // "C:" and "C:\" select the drive itself: it becomes the folder and is then selected in its
    // parent.
    if (!drive.empty() && (name == drive || name == drive + L"\\")) {
        SetFolder(name);
        SelectFolderInParent();
        return;
    }
    // E.g. "C:\Temp\a.txt" sets the folder "C:\Temp\" and then looks up "a.txt" there.
    SetFolder(WideExtractFilePath(name));
    SetObjectName(WideExtractFileName(name));
}

// --- enumeration -----------------------------------------------------------

std::wstring TShellNamespace::ObjectNameForRules() const {
    // Falls back to the display name for objects with no file or network name.
    std::wstring name = ObjectName();
    return name.empty() ? ObjectDisplayName() : name;
}

bool TShellNamespace::PassesFileSystemRule() const {
    // Without FileSystemOnly, or for objects in or above the file system, the rule always passes.
    if (!file_system_only_ || ObjectAttributes(SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR) != 0) return true;
    std::wstring name = ObjectNameForRules();
    // The first seven characters are compared upper-cased, so "Recycle Bin" passes.
    if (WideUpperCase(name.substr(0, 7)) == L"RECYCLE") return true;
    TQarShellFolder object = ObjectSpecialFolder();
    if (object == SF_DRIVES || object == SF_NETWORK) return true;
    // Other objects pass only when the folder itself is SF_NETWORK and they have a name.
    if (SpecialFolder() != SF_NETWORK) return false;
    return !name.empty();
}

bool TShellNamespace::PassesFilter() const {
    // Folders, and every object when there are no masks, pass; any other object needs at least one
    // mask that matches its name.
    if (filters_->Count() == 0 || ObjectIsFolder()) return true;
    std::wstring name = ObjectName();
    for (int i = 0; i < filters_->Count(); ++i)
        if (MatchesFileMask(name, filters_->Strings(i))) return true;
    return false;
}

bool TShellNamespace::Next() {
    // The enumerator is created on the first call and reset when the walk ends, so after false the
    // next call starts again from the first object.
    if (!enumerator_) {
        if (!folder_) return false;
        HRESULT result;
        {
            // Critical-error dialogs stay enabled only while error messages are shown.
            TErrorModeScope errorMode(show_error_messages_ ? 0 : SEM_FAILCRITICALERRORS);
            result = folder_->EnumObjects(OwnerWindow(), kEnumFlags, enumerator_.Put());
        }
        if (FAILED(result) || !enumerator_) {
            enumerator_.Reset();
            return false;
        }
    }
    auto fetch = [this] {
        ITEMIDLIST* item = nullptr;
        ULONG fetched = 0;
        const HRESULT result = enumerator_->Next(1, &item, &fetched);
        // The fetched item is adopted, so it is freed once it has been made the current object.
        TItemIdList owned = AdoptItemIdList(item);
        if (result != S_OK || !owned) return false;
        SetObjectIDList(owned.get());
        return true;
    };
    for (;;) {
        try {
            if (!fetch()) break;
            // Objects that fail either rule are skipped and the next one is fetched.
            if (PassesFileSystemRule() && PassesFilter()) return true;
        } catch (...) {
            // The object that failed is passed over without the rules.
            try {
                if (fetch()) return true;
            } catch (...) {
            }
            break;
        }
    }
    enumerator_.Reset();
    return false;
}
