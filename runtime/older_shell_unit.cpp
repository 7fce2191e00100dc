/*
 * Holds the older shell unit's process-wide state, which is started and stopped by count. That
 * state covers the shell's allocator, the desktop folder, a network-neighbourhood list, a
 * clipboard format, an auto-complete entry point and a fixed set of ownerless menu items. ID lists
 * built here come from the shell's allocator and are freed through ShellFree, which still works
 * after the unit stops. The rest converts paths, STRRET results and network data into narrow
 * strings.
 */
#include "runtime/older_shell_unit.h"

#include <array>
#include <cstring>
#include <utility>

#include "classlib/core/com_ptr.h"
#include "classlib/core/unit_starts.h"
#include "classlib/dialogs/message_dialogs.h"
#include "classlib/gui/application.h"
#include "classlib/gui/menus.h"
#include "classlib/gui/scoped_win32.h"
#include "shell/lists/item_id_lists.h"

namespace {

// One instance per process: the first StartOlderShellUnit fills it and the last StopOlderShellUnit
// clears it.
struct TOlderUnit {
    TUnitStartCount starts;
    TOleSession ole;
    TComPtr<IMalloc> allocator;
    TComPtr<IShellFolder> desktop;
    TShellIdList netHood;
    UINT idListArrayFormat = 0;
    TLibrary shlwapi;
    FARPROC autoComplete = nullptr;
    bool nt = false;
    // Menu items kept ready for the shell's context menus, without owner.
    std::array<std::unique_ptr<TMenuItem>, kOlderShellMenuItemCount> menuItems;
};
TOlderUnit unit;

void* ShellAlloc(std::size_t size) {
    // Returns null once the unit has stopped, so lists copied after that come back empty.
    return unit.allocator ? unit.allocator->Alloc(size) : nullptr;
}
// The shell's allocator is the task allocator's: after the unit's end,
// lists that outlive it (those of forms destroyed later) go back there.
void ShellFree(void* block) {
    if (!block) return;
    if (unit.allocator) {
        unit.allocator->Free(block);
    } else {
        TTaskMemory<void> taskBlock(block);  // given back as it goes
    }
}
const TItemIdAllocator kShellAllocator{ShellAlloc, ShellFree};

TShellIdList Owned(void* block) {
    return TShellIdList(static_cast<ITEMIDLIST*>(block));
}

}  // namespace

// The deleter that TShellIdList uses, so every list goes through ShellFree.
void TShellMallocFree::operator()(void* block) const noexcept {
    ShellFree(block);
}

void StartOlderShellUnit() {
    // Only the first of nested starts does the work.
    if (!unit.starts.Start()) return;
    unit.ole = TOleSession::Start();
    // Without an allocator or a desktop the unit reports it and asks the application to end; the
    // remaining setup is skipped.
    if (FAILED(SHGetMalloc(unit.allocator.Put())) || !unit.allocator ||
        FAILED(SHGetDesktopFolder(unit.desktop.Put())) || !unit.desktop) {
        ShowMessage("Cannot find Shell!");
        if (Application) Application->Terminate();
        return;
    }
    ITEMIDLIST* netHood = nullptr;
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETHOOD, &netHood))) unit.netHood.reset(netHood);
    unit.idListArrayFormat = RegisterClipboardFormatA("Shell IDList Array");
    // The menu items have no owner and are freed only when the unit stops.
    for (auto& item : unit.menuItems) item = std::make_unique<TMenuItem>(nullptr);
    unit.shlwapi.Reset(LoadLibraryW(L"shlwapi"));
    if (unit.shlwapi) unit.autoComplete = GetProcAddress(unit.shlwapi.Get(), "SHAutoComplete");
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);
    // The NT flag stays false when the version query fails.
    if (GetVersionExA(&version)) unit.nt = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

void StopOlderShellUnit() {
    // Only the last stop tears down, releasing the members roughly in reverse order of setup, with
    // the OLE session last.
    if (!unit.starts.Stop()) return;
    for (auto& item : unit.menuItems) item.reset();
    unit.netHood.reset();
    unit.shlwapi.Reset();
    unit.autoComplete = nullptr;
    unit.desktop.Reset();
    unit.allocator.Reset();
    unit.ole.Reset();
}

IMalloc* OlderShellAllocator() {
    return unit.allocator.Get();
}

IShellFolder* OlderShellDesktop() {
    return unit.desktop.Get();
}

bool OlderShellNTPlatform() {
    return unit.nt;
}

TMenuItem* OlderShellMenuItem(int index) {
    // An index out of range gives null instead of reading past the array.
    return index >= 0 && index < kOlderShellMenuItemCount ? unit.menuItems[static_cast<size_t>(index)].get()
                                                          : nullptr;
}

std::size_t ShellIdListSize(const ITEMIDLIST* list) {
    return IdListSize(list);
}

int ShellIdListCount(const ITEMIDLIST* list) {
    return IdListCount(list);
}

TShellIdList ShellIdListCopy(const ITEMIDLIST* list) {
    return Owned(IdListCopy(kShellAllocator, list));
}

TShellIdList ShellIdListConcat(const ITEMIDLIST* first, const ITEMIDLIST* second) {
    return Owned(IdListConcat(kShellAllocator, first, second));
}

TShellIdList ShellIdListItem(const ITEMIDLIST* list, int index) {
    return Owned(IdListItem(kShellAllocator, list, index));
}

TShellIdList ShellIdListTruncate(const ITEMIDLIST* list, int count) {
    return Owned(IdListTruncate(kShellAllocator, list, count));
}

const ITEMIDLIST* OlderEmptyIdList() {
    // A single zero 16-bit size field makes a complete empty ID list, which the shell treats as
    // the desktop itself.
    static const unsigned short terminator = 0;
    return reinterpret_cast<const ITEMIDLIST*>(&terminator);
}

TShellIdList NarrowPathToIdList(IShellFolder* folder, const std::string& path) {
    // Without a folder the path is parsed from the desktop, so it must be absolute; the result is
    // null when the unit has no desktop.
    IShellFolder* parser = folder ? folder : unit.desktop.Get();
    if (!parser) return nullptr;
    wchar_t wide[522];
    // A path that does not fit is no path here, never a cut one.
    if (MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, path.c_str(), -1, wide, 522) == 0) return nullptr;
    ITEMIDLIST* parsed = nullptr;
    ULONG eaten = 0;
    HRESULT result = parser->ParseDisplayName(nullptr, nullptr, wide, &eaten, &parsed, nullptr);
    // Taken into ownership at once, so that a list returned along with a failure is still freed.
    TShellIdList list(parsed);
    if (FAILED(result)) return nullptr;
    return list;
}

std::string StrRetToNarrow(const ITEMIDLIST* list, STRRET& strRet) {
    switch (strRet.uType) {
    case STRRET_WSTR: {
        std::string text;
        // The string is taken out of strRet and freed here, so the STRRET no longer owns it. The
        // size counts the terminator: "ab" gives 3, and the text gets 2 characters.
        if (std::unique_ptr<wchar_t, TShellMallocFree> wide{std::exchange(strRet.pOleStr, nullptr)}) {
            int size = WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
            if (size > 1) {
                text.resize(size - 1);
                WideCharToMultiByte(CP_ACP, 0, wide.get(), -1, text.data(), size, nullptr, nullptr);
            }
        }
        return text;
    }
    case STRRET_OFFSET:
        if (!list) return std::string();
        // The offset counts bytes from the start of list.
        return reinterpret_cast<const char*>(list) + strRet.uOffset;
    case STRRET_CSTR:
        // The array need not hold a terminator.
        return std::string(strRet.cStr, strnlen(strRet.cStr, sizeof(strRet.cStr)));
    default:
        return std::string();
    }
}

std::string NarrowNetworkName(IShellFolder* folder, const ITEMIDLIST* list) {
    if (!folder || !list) return std::string();
    alignas(NETRESOURCEA) unsigned char buffer[292] = {};
    if (SHGetDataFromIDListA(folder, list, SHGDFIL_NETRESOURCE, buffer, sizeof(buffer)) != S_OK) return std::string();
    const auto* resource = reinterpret_cast<const NETRESOURCEA*>(buffer);
    bool domainOrServer = resource->dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN ||
                          resource->dwDisplayType == RESOURCEDISPLAYTYPE_SERVER;
    // Only domains and servers yield a name; other network objects, and failures, give empty text.
    if (!domainOrServer || !resource->lpRemoteName) return std::string();
    return resource->lpRemoteName;
}
