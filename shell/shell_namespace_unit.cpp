/*
 * Keeps the shell state shared by every shell-namespace component in one unit-wide record. Start
 * fills it and Stop releases part of it, each only when the unit's start count lets it. The record
 * holds the desktop folder, the NetHood list, the "Shell IDList Array" clipboard format, the
 * shlwapi byte-size formatter, OS flags, the Windows drive root and owner-less menu items. The
 * accessors below only read the record. TScopedShellSystemFlags swaps the flags for one scope.
 */
#include "shell/shell_namespace_unit.h"

#include <array>
#include <memory>

#include "classlib/core/com_ptr.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/unit_starts.h"
#include "classlib/gui/menus.h"
#include "unicode/api_wrappers.h"
#include "unicode/text/wide_paths.h"

namespace {

using TStrFormatByteSizeW = wchar_t*(WINAPI*)(LONGLONG size, wchar_t* buffer, UINT length);

struct TNamespaceUnit {
    TUnitStartCount starts;
    TComPtr<IShellFolder> desktop;
    TItemIdList netHood;
    UINT idListArrayFormat = 0;
    HMODULE shlwapi = nullptr;
    TStrFormatByteSizeW strFormatByteSize = nullptr;
    TShellSystemFlags flags;
    std::wstring windowsDriveRoot;
    // Menu items kept ready for the shell's context menus, without owner.
    std::array<std::unique_ptr<TMenuItem>, kShellMenuItemCount> menuItems;
};
TNamespaceUnit namespaceUnit;

}  // namespace

void StartShellNamespaceUnit() {
    // Only the start that TUnitStartCount lets through fills the record; any other start returns
    // at once.
    if (!namespaceUnit.starts.Start()) return;
    // Raising here leaves the remaining fields unset.
    if (FAILED(SHGetDesktopFolder(namespaceUnit.desktop.Put())) || !namespaceUnit.desktop)
        throw Exception("Qarkit: Cannot open Shell!");
    ITEMIDLIST* netHood = nullptr;
    // The NetHood list stays empty when the shell has no such folder.
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_NETHOOD, &netHood))) namespaceUnit.netHood.reset(netHood);
    namespaceUnit.idListArrayFormat = RegisterClipboardFormatA("Shell IDList Array");
    for (auto& item : namespaceUnit.menuItems) item = std::make_unique<TMenuItem>(nullptr);

    namespaceUnit.shlwapi = LoadLibraryW(L"shlwapi");
    if (!namespaceUnit.shlwapi) throw Exception("Qarkit: Cannot open SHLWAPI.DLL!");
    // strFormatByteSize stays nullptr when shlwapi lacks this export; only a missing DLL raises.
    namespaceUnit.strFormatByteSize = reinterpret_cast<TStrFormatByteSizeW>(
        reinterpret_cast<void*>(GetProcAddress(namespaceUnit.shlwapi, "StrFormatByteSizeW")));

    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof(version);  // 148 bytes
    // When GetVersionExA fails, the flags keep their earlier values.
    if (GetVersionExA(&version)) {
        DWORD major = version.dwMajorVersion, minor = version.dwMinorVersion;
        namespaceUnit.flags.NTPlatform = version.dwPlatformId == VER_PLATFORM_WIN32_NT;
        namespaceUnit.flags.OldShell = major == 4 && minor <= 10;
        // For example, version 6.0 gives XP false but XPOrLater and VistaOrLater true; 4.10 gives
        // OldShell.
        namespaceUnit.flags.XP = major == 5 && minor == 1;
        namespaceUnit.flags.XPOrLater = namespaceUnit.flags.XP || major > 5;
        namespaceUnit.flags.VistaOrLater = major > 5;
    }

    wchar_t windows[MAX_PATH] = {};
    // "C:\Windows" is the fallback when the call returns 0. Its drive "C:" becomes the root "C:\".
    std::wstring folder = ApiGetWindowsDirectory(windows, MAX_PATH) ? windows : L"C:\\Windows";
    namespaceUnit.windowsDriveRoot = WideIncludeTrailingBackslash(WideExtractFileDrive(folder));
}

void StopShellNamespaceUnit() {
    // Only the last stop goes on; shlwapi, the flags and the clipboard format are left as they
    // are.
    if (!namespaceUnit.starts.Stop()) return;
    for (auto& item : namespaceUnit.menuItems) item.reset();
    namespaceUnit.netHood.reset();
    namespaceUnit.desktop.Reset();
    namespaceUnit.windowsDriveRoot.clear();
}

IShellFolder* ShellDesktopFolder() {
    return namespaceUnit.desktop.Get();
}

const ITEMIDLIST* ShellNetHoodList() {
    return namespaceUnit.netHood.get();
}

UINT ShellIdListArrayFormat() {
    return namespaceUnit.idListArrayFormat;
}

const TShellSystemFlags& ShellSystemFlags() {
    return namespaceUnit.flags;
}

TScopedShellSystemFlags::TScopedShellSystemFlags(const TShellSystemFlags& flags) : saved_(namespaceUnit.flags) {
    namespaceUnit.flags = flags;
}

TScopedShellSystemFlags::~TScopedShellSystemFlags() {
    namespaceUnit.flags = saved_;
}

TMenuItem* ShellMenuItem(int index) {
    // An index outside 0 to kShellMenuItemCount-1 gives nullptr, which the unit's tests rely on
    // for the item at the count.
    return index >= 0 && index < kShellMenuItemCount ? namespaceUnit.menuItems[static_cast<size_t>(index)].get() : nullptr;
}

const std::wstring& WindowsDriveRoot() {
    return namespaceUnit.windowsDriveRoot;
}
