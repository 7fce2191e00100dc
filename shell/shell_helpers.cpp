/*
 * Loads the shell and shlwapi libraries and binds two optional shlwapi entry points, then offers
 * helpers built on the shell: paths to item ID lists, STRRET values to strings, system error
 * texts, network names, shell link targets and file mask matching. StartShellHelpers must run
 * before StrRetToWideString and MatchesFileMask can use the bound entry points. Without them the
 * first reports a missing DLL and the second falls back to the local wildcard matcher. Start and
 * Stop return early when the unit's start counter reports nothing to do. Stop clears the bound
 * pointers before it frees the libraries.
 */
#include "shell/shell_helpers.h"

#include <cwchar>
#include <utility>

#include "classlib/core/com_ptr.h"
#include "classlib/core/exceptions.h"
#include "classlib/core/unit_starts.h"
#include "classlib/dialogs/message_dialogs.h"
#include "classlib/gui/application.h"
#include "shell/error_mode.h"
#include "shell/lists/wildcard.h"
#include "shell/shell_namespace_unit.h"
#include "unicode/code_pages.h"
#include "unicode/text/wide_paths.h"

namespace {

using TPathMatchSpecW = BOOL(WINAPI*)(const wchar_t* name, const wchar_t* mask);
using TStrRetToStrW = HRESULT(WINAPI*)(STRRET* strRet, const ITEMIDLIST* list, wchar_t** text);

// State shared by every helper: the start counter, both library handles and the two entry points,
// which are null before a start and after a stop.
struct THelpersUnit {
    TUnitStartCount starts;
    TLibrary shell32;
    TLibrary shlwapi;
    TPathMatchSpecW pathMatchSpec = nullptr;
    TStrRetToStrW strRetToStr = nullptr;
};
THelpersUnit helpersUnit;

// Casts through void* to turn GetProcAddress's result into the typed pointer; an export that is
// missing gives null.
template <class F>
F Bind(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void StartShellHelpers() {
    if (!helpersUnit.starts.Start()) return;
    OleInitialize(nullptr);
    helpersUnit.shell32.Reset(LoadLibraryW(L"Shell32"));
    if (!helpersUnit.shell32) throw Exception("Qarkit: Cannot open SHELL32.DLL!");
    helpersUnit.shlwapi.Reset(LoadLibraryW(L"shlwapi"));
    if (!helpersUnit.shlwapi) throw Exception("Qarkit: Cannot open SHLWAPI.DLL!");
    // A missing export is not an error here, because every helper tests its pointer before calling
    // it.
    helpersUnit.pathMatchSpec = Bind<TPathMatchSpecW>(helpersUnit.shlwapi.Get(), "PathMatchSpecW");
    helpersUnit.strRetToStr = Bind<TStrRetToStrW>(helpersUnit.shlwapi.Get(), "StrRetToStrW");
}

void StopShellHelpers() {
    if (!helpersUnit.starts.Stop()) return;
    // The bound entry points die with their library.
    helpersUnit.pathMatchSpec = nullptr;
    helpersUnit.strRetToStr = nullptr;
    helpersUnit.shlwapi.Reset();
    helpersUnit.shell32.Reset();
}

TItemIdList PathToItemIdList(IShellFolder* folder, const std::wstring& path) {
    // An empty path stands for the My Computer list rather than for a file-system path.
    if (path.empty()) {
        ITEMIDLIST* drives = nullptr;
        if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives))) return nullptr;
        return AdoptItemIdList(drives);
    }
    // A bare drive gains a backslash before parsing, e.g. "C:" is parsed as "C:\".
    std::wstring text = path.size() == 2 && path[1] == L':' ? WideIncludeTrailingBackslash(path) : path;
    // Parsing is done by the given folder, else the shared desktop folder, else a fresh desktop
    // folder from SHGetDesktopFolder.
    TComPtr<IShellFolder> parser = TComPtr<IShellFolder>::Retain(folder ? folder : ShellDesktopFolder());
    if (!parser && FAILED(SHGetDesktopFolder(parser.Put()))) return nullptr;
    ITEMIDLIST* parsed = nullptr;
    ULONG eaten = 0;
    HRESULT result;
    {
        // Critical-error dialogs are suppressed while the shell parses, e.g. for a drive with no
        // medium.
        TErrorModeScope errorMode(SEM_FAILCRITICALERRORS);
        result = parser->ParseDisplayName(nullptr, nullptr, text.data(), &eaten, &parsed, nullptr);
    }
    // The parsed list is adopted before the result is checked, so it is freed on the failure path
    // too.
    TItemIdList list = AdoptItemIdList(parsed);
    if (FAILED(result) || !list) {
        // On failure the HRESULT itself is stored as the last error, which callers read back as a
        // negative value.
        SetLastError(static_cast<DWORD>(result));
        return nullptr;
    }
    return list;
}

std::wstring StrRetToWideString(const ITEMIDLIST* list, STRRET strRet) {
    // Without StrRetToStrW the user is shown the message only while the application is running and
    // not yet terminating, and the application is then asked to terminate; every such call returns
    // empty.
    if (!helpersUnit.strRetToStr) {
        if (Application && !Application->Terminated()) {
            MessageDlg("A Dll, which is needed to execute this program, is not installed. \r\n"
                       "Please install Internet Explorer 5.5 or higher to use this program.",
                       mtError, TMsgDlgButtons{mbOK}, 0);
            Application->Terminate();
        }
        return std::wstring();
    }
    wchar_t* text = nullptr;
    const HRESULT converted = helpersUnit.strRetToStr(&strRet, list, &text);
    // StrRetToStrW returns text from the task allocator, and the owner frees it on every path,
    // including a failed conversion.
    TTaskMemory<wchar_t> owned(text);
    return SUCCEEDED(converted) && owned ? std::wstring(owned.get()) : std::wstring();
}

std::wstring SystemErrorText(uint32_t code) {
    // 1023 characters are asked for, which leaves room for the terminator in the zeroed
    // 1024-character buffer.
    char buffer[1024] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                  buffer, 1023, nullptr);
    if (length == 0) {
        wchar_t unknown[32];
        // A code with no system text still names itself, e.g. 0x2FFFFFFF gives "System error
        // $2FFFFFFF" in eight upper-case hex digits.
        swprintf(unknown, 32, L"System error $%.8X", static_cast<unsigned>(code));
        return unknown;
    }
    return WideFromSystemAnsi(buffer);
}

std::wstring NetworkRemoteName(IShellFolder* folder, const ITEMIDLIST* list) {
    if (!folder || !list) return std::wstring();
    // The buffer holds the NETRESOURCEA together with the strings its pointers refer to, which is
    // why it is larger than the struct.
    alignas(NETRESOURCEA) unsigned char buffer[292] = {};
    if (SHGetDataFromIDListA(folder, list, SHGDFIL_NETRESOURCE, buffer, sizeof(buffer)) != S_OK)
        return std::wstring();
    const auto* resource = reinterpret_cast<const NETRESOURCEA*>(buffer);
    // Only domains and servers have a name returned, so shares and local objects give an empty
    // string.
    bool domainOrServer = resource->dwDisplayType == RESOURCEDISPLAYTYPE_DOMAIN ||
                          resource->dwDisplayType == RESOURCEDISPLAYTYPE_SERVER;
    if (!domainOrServer || !resource->lpRemoteName) return std::wstring();
    return WideFromSystemAnsi(resource->lpRemoteName);
}

namespace {

// The steps both forms share: the link object, its file interface, the load.
template <class Link>
TComPtr<Link> LoadShellLink(const std::wstring& linkPath, REFIID linkInterface) {
    // Each failed step returns a null pointer, and both resolvers turn that into an empty string;
    // the link file is loaded with mode 0.
    TComPtr<Link> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, linkInterface, link.PutVoid())) ||
        !link)
        return TComPtr<Link>();
    TComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) || !file) return TComPtr<Link>();
    if (FAILED(file->Load(linkPath.c_str(), 0))) return TComPtr<Link>();
    return link;
}

}  // namespace

std::wstring ResolveShellLinkA(const std::wstring& linkPath) {
    TComPtr<IShellLinkA> link = LoadShellLink<IShellLinkA>(linkPath, IID_IShellLinkA);
    if (!link) return std::wstring();
    char target[MAX_PATH] = {};
    WIN32_FIND_DATAA found{};
    // SLGP_UNCPRIORITY asks for the UNC form of the target, and any result other than S_OK gives
    // an empty string.
    if (link->GetPath(target, MAX_PATH, &found, SLGP_UNCPRIORITY) != S_OK) return std::wstring();
    return WideFromSystemAnsi(target);
}

std::wstring ResolveShellLinkW(const std::wstring& linkPath) {
    TComPtr<IShellLinkW> link = LoadShellLink<IShellLinkW>(linkPath, IID_IShellLinkW);
    if (!link) return std::wstring();
    wchar_t target[MAX_PATH] = {};
    WIN32_FIND_DATAW found{};
    if (link->GetPath(target, MAX_PATH, &found, SLGP_UNCPRIORITY) != S_OK) return std::wstring();
    return target;
}

bool MatchesFileMask(const std::wstring& name, const std::wstring& mask) {
    // The mask "*.*" is decided here and never by the shell: it matches only names containing a
    // dot, e.g. "a.b" and ".hidden" but not "README".
    if (mask == L"*.*") return name.find(L'.') != std::wstring::npos;
    // Without the shell's matcher our own follows the same wildcards.
    if (!helpersUnit.pathMatchSpec) return WildcardMatches(name, mask);
    return helpersUnit.pathMatchSpec(name.c_str(), mask.c_str()) != 0;
}
