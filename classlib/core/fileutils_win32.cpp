/*
 * Wraps Win32 ANSI file-system calls behind the library's portable file functions. Calls that
 * return text of unknown length go through GrowingBuffer, which retries with a larger buffer until
 * the text fits. SameFile first compares expanded names, then opens both files and compares their
 * identities.
 */
#include <windows.h>
#undef DeleteFile

#include "classlib/core/fileutils.h"
#include "classlib/core/fileutils_platform.h"
#include "classlib/owners/kernel_handle.h"
#include "classlib/core/paths.h"

namespace {

DWORD Attributes(const std::string& name) {
    return GetFileAttributesA(name.c_str());
}

// Calls fill(buffer, size) -> length until the text fits; "" on failure.
template <class Fill>
std::string GrowingBuffer(Fill fill) {
    std::string buffer(MAX_PATH, '\0');
    for (;;) {
        DWORD n = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return std::string();
        // A result smaller than the buffer is the length without the terminator, so the text fit.
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        // Otherwise n is the size needed or a truncated length, so grow to n + 1 or to double,
        // whichever is larger: 260 with n = 300 gives 520.
        buffer.resize(buffer.size() * 2 > n + 1 ? buffer.size() * 2 : n + 1);
    }
}

}  // namespace

bool FileExists(const std::string& fileName) {
    DWORD attributes = Attributes(fileName);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& directory) {
    DWORD attributes = Attributes(directory);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The #undef above keeps the windows.h DeleteFile macro from renaming this function.
bool DeleteFile(const std::string& fileName) {
    return DeleteFileA(fileName.c_str()) != 0;
}

bool CreateDir(const std::string& directory) {
    return CreateDirectoryA(directory.c_str(), nullptr) != 0;
}

std::string ExpandFileName(const std::string& fileName) {
    std::string path = GrowingBuffer([&](char* buffer, DWORD size) {
        return GetFullPathNameA(fileName.c_str(), size, buffer, nullptr);
    });
    // On failure the name is returned unchanged.
    return path.empty() ? fileName : path;
}

std::string GetCurrentDir() {
    return GrowingBuffer([](char* buffer, DWORD size) { return GetCurrentDirectoryA(size, buffer); });
}

bool SetCurrentDir(const std::string& directory) {
    return SetCurrentDirectoryA(directory.c_str()) != 0;
}

std::string GetTempDirectory() {
    // An empty result on failure still becomes a lone backslash.
    return IncludeTrailingBackslash(
        GrowingBuffer([](char* buffer, DWORD size) { return GetTempPathA(size, buffer); }));
}

namespace FileUtilsPlatform {

std::vector<std::string> ProgramParams() {
    return ParseCommandLine(GetCommandLineA());
}

std::string ProgramFileName() {
    return GrowingBuffer([](char* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); });
}

}  // namespace FileUtilsPlatform

bool SameFile(const std::string& a, const std::string& b) {
    // Equal full names, ignoring case, decide it without opening anything.
    if (lstrcmpiA(ExpandFileName(a).c_str(), ExpandFileName(b).c_str()) == 0) return true;
    auto identity = [](const std::string& name, BY_HANDLE_FILE_INFORMATION& info) {
        // Asks for no data access and allows every share mode, so only metadata is read. A name
        // that cannot be opened makes the result false.
        TKernelHandle file(CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        return file && GetFileInformationByHandle(file.Get(), &info) != FALSE;
    };
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    // The volume serial plus the 64-bit file index identify one file under different names.
    return identity(a, x) && identity(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}
