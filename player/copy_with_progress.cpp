/*
 * Copies a file in kBlockSize blocks into a side file. That side file replaces the destination
 * only when every read, write, close and the final commit succeed. CopyFailed does the work,
 * reports each block's percentage to a TCopyProgress, and lets the progress window repaint between
 * blocks. Report then shows the one error box and sets the progress back to 0 in every case.
 * CopyFileMakingFolders first makes the destination's missing folders and records them, so a
 * failed copy can remove them again.
 */
#include "player/copy_with_progress.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "classlib/core/fileutils.h"
#include "classlib/owners/kernel_handle.h"
#include "classlib/core/paths.h"
#include "classlib/platform/interaction.h"
#include "classlib/core/strutils.h"
#include "classlib/core/file_mode_scope.h"
#include "classlib/core/untyped_file.h"
#include "classlib/core/replacement_file.h"

namespace {

// Bytes per read and write: a 5000-byte source is read as 2048, 2048 and 904, then one zero-byte
// read ends the loop.
constexpr int32_t kBlockSize = 2048;

// Lets only paint messages through: input waits until the copy is over, so
// nothing can start a second copy or quit in the middle, and no message is
// handled twice.
void PaintPending(HWND window) {
    MSG msg;
    // At most one paint message per block, and none when the progress returns no window.
    if (window && PeekMessageA(&msg, window, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
}

void CopyFileTimes(const std::string& source, const std::string& destination) {
    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    FILETIME created, accessed, written;
    {
        TKernelHandle from(
            CreateFileA(source.c_str(), GENERIC_READ, 0, &sa, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // The source handle closes at the end of this block, before the destination is opened;
        // when the times cannot be read, the destination is left untouched.
        if (!from || !GetFileTime(from.Get(), &created, &accessed, &written)) return;
    }
    TKernelHandle to(
        CreateFileA(destination.c_str(), GENERIC_WRITE, 0, &sa, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (to) SetFileTime(to.Get(), &created, &accessed, &written);
}

// The system removes a folder only while it is empty.
void RemoveEmptyFolders(const std::vector<std::string>& made) {
    // made lists folders parent first, so walking it backwards removes the deepest first; a folder
    // that cannot go still holds something, and so does every folder above it, which ends the
    // walk.
    for (auto dir = made.rbegin(); dir != made.rend(); ++dir)
        if (!RemoveDirectoryA(dir->c_str())) break;
}

// The copy itself; true when it failed.
bool CopyFailed(const std::string& source, const std::string& destination, TCopyProgress& progress) {
    // Two spellings of one file, such as copy_self.bin and .\COPY_SELF.BIN, fail here before
    // anything is opened, so the file is never rewritten by its own copy.
    bool failed = SameFile(source, destination);
    if (!failed) {
        // Written beside the destination, which it replaces when complete.
        std::optional<TReplacementFile> copy;
        TUntypedFile from, to;
        {
            TFileModeScope readOnly(0);
            from.Assign(source);
            from.Reset(1);
        }
        failed = IOResult() != 0;
        if (!failed) {
            copy.emplace(destination);
            // An empty name means no side file could be made beside the destination.
            failed = copy->Name().empty();
        }
        if (!failed) {
            to.Assign(copy->Name());
            to.Rewrite(1);
            failed = IOResult() != 0;
        }
        if (!failed) {
            int64_t size = from.FileSize();
            int64_t total = 0;
            IOResult();
            char buffer[kBlockSize];
            int32_t read = 0, written = 0;
            do {
                from.BlockRead(buffer, kBlockSize, read);
                if (IOResult() != 0) failed = true;
                total += read;
                // 2048 bytes copied of 5000 gives 2048 * 100 / 5000 = 40; an empty source gives 0
                // instead of dividing by zero.
                int percent = size != 0 ? static_cast<int>(total * 100 / size) : 0;
                to.BlockWrite(buffer, read, written);
                // A medium that is full takes fewer bytes without an error.
                if (IOResult() != 0 || written != read) failed = true;
                progress.SetProStatus(percent);
                PaintPending(progress.ProgressWindow());
            } while (read != 0 && written == read);
            from.Close();
            if (IOResult() != 0) failed = true;
            to.Close();
            if (IOResult() != 0) failed = true;
            if (!failed) {
                // The times go onto the side file before Commit, so the destination gets them
                // together with its content.
                CopyFileTimes(source, copy->Name());
                failed = copy->Commit() != 0;
            }
        }
    }
    return failed;
}

bool Report(bool failed, TCopyProgress& progress) {
    if (failed)
        Interaction().MessageBox(progress.ProgressWindow(), "Could not copy file!", "Error",
                                 MB_TASKMODAL | MB_ICONINFORMATION);
    progress.SetProStatus(0);
    return !failed;
}

}  // namespace

bool CopyFileWithProgress(const std::string& source, const std::string& destination, TCopyProgress& progress) {
    return Report(CopyFailed(source, destination, progress), progress);
}

bool CopyFileMakingFolders(const std::string& source, const std::string& destination, TCopyProgress& progress) {
    std::vector<std::string> made;
    ForceDirectories(ExtractFilePath(destination), &made);  // a folder that cannot be made fails the copy
    bool failed = CopyFailed(source, destination, progress);
    if (failed) RemoveEmptyFolders(made);
    return Report(failed, progress);
}
