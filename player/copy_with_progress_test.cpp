/*
 * Runs CopyFileWithProgress and CopyFileMakingFolders on real files in the working folder and
 * checks what each leaves behind. TRecorder logs every percentage, and TCountingProgress hands the
 * copy a real form's window. TScriptedInteraction collects message boxes in Boxes instead of
 * showing them, so tests can check each box's text, caption, flags and owner. One test limits how
 * much a write may store to imitate a full medium, and another checks which window messages the
 * copy handles between blocks.
 */
#include "player/copy_with_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "classlib/core/file_backend.h"
#include "classlib/core/fileutils.h"
#include "classlib/owners/kernel_handle.h"
#include "classlib/core/scope_exit.h"
#include "classlib/gui/forms.h"
#include "classlib/testing/gui_testing.h"
#include "classlib/gui/scoped_win32.h"
#include "test_support/file_contents.h"

namespace {

using test_support::ReadFileText;

// Logs each percentage in order; with window left null, the copy has no window to paint between
// blocks.
class TRecorder : public TCopyProgress {
public:
    void SetProStatus(int percent) override { percents.push_back(percent); }
    HWND ProgressWindow() override { return window; }
    std::vector<int> percents;
    HWND window = nullptr;
};

TEST(CopyWithProgress, CopiesBlockwiseWithPercentagesAndFileTimes) {
    std::string data;
    for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 31);
    std::ofstream("copy_source.bin", std::ios::binary) << data;
    FILETIME old{};
    old.dwHighDateTime = 0x01C00000;  // long ago
    // The source gets a distinct old time, so the target can only carry it by having it copied.
    SetFileTime(TKernelHandle(CreateFileA("copy_source.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)).Get(),
                &old, &old, &old);

    TScriptedInteraction seam;
    TRecorder progress;
    ASSERT_TRUE(CopyFileWithProgress("copy_source.bin", "copy_target.bin", progress));
    EXPECT_EQ(ReadFileText("copy_target.bin"), data);
    // Reads of 2048, 2048 and 904 give 40, 81 and 100, the ending zero-byte read repeats 100, and
    // the report adds 0.
    EXPECT_EQ(progress.percents, (std::vector<int>{40, 81, 100, 100, 0}));
    EXPECT_TRUE(seam.Boxes.empty());
    FILETIME written{};
    GetFileTime(TKernelHandle(CreateFileA("copy_target.bin", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                                          nullptr))
                    .Get(),
                nullptr, nullptr, &written);
    EXPECT_EQ(written.dwHighDateTime, old.dwHighDateTime);
    std::remove("copy_source.bin");
    std::remove("copy_target.bin");
}

TEST(CopyWithProgress, EmptyFilesCopyWithoutComplaint) {
    std::ofstream("copy_empty.bin", std::ios::binary).close();
    TScriptedInteraction seam;
    TRecorder progress;
    EXPECT_TRUE(CopyFileWithProgress("copy_empty.bin", "copy_empty_target.bin", progress));
    EXPECT_TRUE(FileExists("copy_empty_target.bin"));
    // An empty source is read once with zero bytes, giving 0, and the report adds the final 0.
    EXPECT_EQ(progress.percents, (std::vector<int>{0, 0}));
    EXPECT_TRUE(seam.Boxes.empty());
    std::remove("copy_empty.bin");
    std::remove("copy_empty_target.bin");
}

TEST(CopyWithProgress, FailuresAreReportedAndNothingIsDestroyed) {
    std::ofstream("copy_self.bin", std::ios::binary) << "precious";
    TScriptedInteraction seam;
    TRecorder progress;
    // Another spelling of the same file must be recognised as that file, and its content must
    // survive.
    EXPECT_FALSE(CopyFileWithProgress("copy_self.bin", ".\\COPY_SELF.BIN", progress));
    EXPECT_EQ(ReadFileText("copy_self.bin"), "precious");
    // Next, a destination folder that does not exist, then a missing source that must leave no
    // destination behind.
    EXPECT_FALSE(CopyFileWithProgress("copy_self.bin", "no-such-folder\\copy.bin", progress));
    EXPECT_FALSE(CopyFileWithProgress("no-such-source.bin", "copy_new.bin", progress));
    EXPECT_FALSE(FileExists("copy_new.bin"));
    ASSERT_EQ(seam.Boxes.size(), 3u);
    for (const auto& box : seam.Boxes) {
        EXPECT_EQ(box.Text, "Could not copy file!");
        EXPECT_EQ(box.Caption, "Error");
        EXPECT_EQ(box.Flags, unsigned(MB_TASKMODAL | MB_ICONINFORMATION));
    }
    EXPECT_EQ(progress.percents.back(), 0);
    std::remove("copy_self.bin");
}

// Run as an administrator (as the tests are), the system would let the
// copy write the file anyway: the mark alone must keep it.
TEST(CopyWithProgress, ADestinationMarkedReadOnlyIsRefusedAndKept) {
    std::ofstream("copy_fresh.bin", std::ios::binary) << "new content";
    std::ofstream("copy_kept.bin", std::ios::binary) << "kept";
    ASSERT_TRUE(SetFileAttributesA("copy_kept.bin", FILE_ATTRIBUTE_READONLY));
    TScopeExit cleanUp([] {
        SetFileAttributesA("copy_kept.bin", FILE_ATTRIBUTE_NORMAL);
        std::remove("copy_fresh.bin");
        std::remove("copy_kept.bin");
    });
    TScriptedInteraction seam;
    TRecorder progress;
    // The refusal has to come from the copy itself, since the system would let this process write
    // the file.
    EXPECT_FALSE(CopyFileWithProgress("copy_fresh.bin", "copy_kept.bin", progress));
    EXPECT_EQ(ReadFileText("copy_kept.bin"), "kept");
    EXPECT_NE(GetFileAttributesA("copy_kept.bin") & FILE_ATTRIBUTE_READONLY, 0u) << "still marked read-only";
    ASSERT_EQ(seam.Boxes.size(), 1u);
    EXPECT_EQ(seam.Boxes[0].Text, "Could not copy file!");
    EXPECT_EQ(seam.Boxes[0].Caption, "Error");
    EXPECT_EQ(progress.percents.back(), 0);
}

TEST(CopyWithProgress, AWriteCutShortAtTheEndOfTheMediumIsAFailure) {
    std::string data(40000, 'd');
    for (size_t i = 0; i < data.size(); i += 7) data[i] = static_cast<char>(i);
    std::ofstream("copy_long.bin", std::ios::binary) << data;
    std::remove("copy_cut.bin");
    std::ofstream("copy_older.bin", std::ios::binary) << "an older copy";
    TScriptedInteraction seam;
    TRecorder progress;
    progress.window = GetDesktopWindow();
    {
        // The 33 * 1024 = 33792-byte limit is below the source's 40000 bytes, so while medium
        // lives no copy can complete.
        FileBackend::TFileSizeLimitForTesting medium(33 * 1024);
        EXPECT_FALSE(CopyFileWithProgress("copy_long.bin", "copy_cut.bin", progress));
        // Once with no destination and once over an existing file, which must keep its content
        // through the failure.
        EXPECT_FALSE(CopyFileWithProgress("copy_long.bin", "copy_older.bin", progress));
    }
    // Nothing that could pass for a copy is left; what was there stays.
    EXPECT_FALSE(FileExists("copy_cut.bin"));
    EXPECT_EQ(ReadFileText("copy_older.bin"), "an older copy");
    ASSERT_EQ(seam.Boxes.size(), 2u);
    for (const auto& box : seam.Boxes) {
        EXPECT_EQ(box.Text, "Could not copy file!");
        EXPECT_EQ(box.Owner, GetDesktopWindow()) << "owned by the window the copy works for";
    }
    EXPECT_EQ(progress.percents.back(), 0);

    // With room, the copy takes the older one's place.
    EXPECT_TRUE(CopyFileWithProgress("copy_long.bin", "copy_older.bin", progress));
    EXPECT_EQ(ReadFileText("copy_older.bin"), data);
    EXPECT_EQ(seam.Boxes.size(), 2u);
    WIN32_FIND_DATAA found;
    // No file matching the side-file pattern may remain after the failures or the success.
    TFileSearch search(FindFirstFileA("~qb*.tmp", &found));
    EXPECT_FALSE(search) << "no side file is left behind";
    std::remove("copy_long.bin");
    std::remove("copy_older.bin");
}

// Into folders that are not there yet: made on the way, and taken away
// again when the copy fails, also when only some of them could be made.
TEST(CopyWithProgress, ACopyMakesTheMissingFoldersAndTakesThemAwayWhenItFails) {
    std::filesystem::remove_all("copy_folders");
    std::filesystem::create_directories("copy_folders\\there");
    std::ofstream("copy_folders\\source.bin", std::ios::binary) << "content";
    TScriptedInteraction seam;
    TRecorder progress;
    // Makes made and made\deep on the way; they stay because the copy succeeds.
    EXPECT_TRUE(CopyFileMakingFolders("copy_folders\\source.bin", "copy_folders\\made\\deep\\copy.bin", progress));
    EXPECT_EQ(ReadFileText("copy_folders\\made\\deep\\copy.bin"), "content");

    // The last folder cannot have such a name: the one before it was made.
    EXPECT_FALSE(CopyFileMakingFolders("copy_folders\\source.bin", "copy_folders\\there\\new\\bad|name\\copy.bin",
                                       progress));
    // A missing source fails after there\other was made, so other is removed again, just as new
    // was after the bad name above.
    EXPECT_FALSE(CopyFileMakingFolders("copy_folders\\missing.bin", "copy_folders\\there\\other\\copy.bin", progress));
    EXPECT_EQ(seam.Boxes.size(), 2u);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("copy_folders"))
        left.push_back(entry.path().lexically_relative("copy_folders").string());
    std::sort(left.begin(), left.end());
    // there existed before both failures and stays; new and other, made by the failing copies, are
    // gone.
    EXPECT_EQ(left, (std::vector<std::string>{"made", "made\\deep", "made\\deep\\copy.bin", "source.bin", "there"}));
    std::filesystem::remove_all("copy_folders");
}

}  // namespace

namespace {

// A window that counts what reaches it.
class TCountingProgress : public TCopyProgress {
public:
    explicit TCountingProgress(HWND window) : window_(window) {}
    void SetProStatus(int) override {}
    HWND ProgressWindow() override { return window_; }

private:
    HWND window_;
};

TEST(CopyWithProgress, BetweenBlocksOnlyPaintingHappens) {
    std::ofstream("copy_big.bin", std::ios::binary) << std::string(20000, 'q');
    auto form = MakeOwned<TForm>(nullptr);
    form->SetBounds(50, 50, 200, 100);
    int clicks = 0;
    form->OnClick = [&](TObject*) { ++clicks; };
    form->Show();
    DrainMessages();
    HWND window = form->Handle();
    InvalidateRect(window, nullptr, TRUE);
    // A pending paint and a queued click: the copy must handle the first and leave the second
    // waiting.
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));

    TScriptedInteraction seam;
    TCountingProgress progress(window);
    // 20000 bytes take ten data reads and a final empty one, each followed by a chance to paint.
    ASSERT_TRUE(CopyFileWithProgress("copy_big.bin", "copy_big_target.bin", progress));
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(window, &pending, FALSE)) << "the window was painted during the copy";
    EXPECT_EQ(clicks, 0) << "input waits until the copy is over";
    MSG msg;
    // The button-down message is still queued, untouched by the copy.
    EXPECT_TRUE(PeekMessageA(&msg, window, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
    DrainMessages();
    // Once the queue is drained, the click that waited arrives exactly once.
    EXPECT_EQ(clicks, 1);
    std::remove("copy_big.bin");
    std::remove("copy_big_target.bin");
}

}  // namespace
