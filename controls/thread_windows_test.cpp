/*
 * Tests the two helpers: one queued message is taken out while a later one stays and a removed
 * quit keeps its exit code; the active-window check fails once a window of a second thread comes
 * to the front.
 */
#include "controls/thread_windows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "classlib/gui/forms.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/stdctrls/test_support.h"
#include "classlib/testing/gui_testing.h"

namespace {

TEST(PendingMessages, OneMessageIsRemovedAndAQuitIsPostedAgain) {
    TOwnedWindow owned(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    const HWND window = owned.Get();
    const UINT msg = WM_APP + 17;
    PostMessageA(window, msg, 1, 0);
    PostMessageA(window, msg, 2, 0);
    // The earlier post (wParam 1) is removed; the second post must still be queued, and nothing
    // after it.
    RemovePendingMessage(window, msg);
    MSG left{};
    ASSERT_TRUE(PeekMessageA(&left, window, msg, msg, PM_REMOVE));
    EXPECT_EQ(left.wParam, 2u);
    EXPECT_FALSE(PeekMessageA(&left, window, msg, msg, PM_REMOVE));
    owned.Reset();

    // A quit taken out by RemovePendingMessage is posted again with the same exit code 7.
    PostQuitMessage(7);
    RemovePendingMessage(nullptr, WM_QUIT);
    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

TEST(ActiveWindow, OnlyWindowsOfThisThreadCount) {
    TForm* form = SharedForm();
    SetActiveWindow(form->Handle());
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
    EXPECT_TRUE(IsActiveWindowOfThisThread());

    // A window of another thread of this program comes to the front: the
    // active window is no longer one of this thread's.
    std::atomic<HWND> other{nullptr};
    std::atomic<DWORD> ownerId{0};
    std::thread owner([&other, &ownerId] {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue the quit goes to
        TOwnedWindow owned(CreateWindowExA(0, "STATIC", "Other thread", WS_POPUP, 200, 200, 120, 60, nullptr,
                                           nullptr, nullptr, nullptr));
        const HWND window = owned.Get();
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
        other = window;
        ownerId = GetCurrentThreadId();
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    });
    // The check runs as soon as the other window is in front, before that thread is shut down.
    const bool otherInFront = PumpUntil([&] {
        return other && GetForegroundWindow() == other && GetActiveWindow() != form->Handle();
    });
    const bool ours = IsActiveWindowOfThisThread();
    // WM_QUIT can only be posted once the thread has published its id; it ends that thread's
    // GetMessage loop.
    PumpUntil([&] { return ownerId != 0; });
    PostThreadMessageA(ownerId, WM_QUIT, 0, 0);
    owner.join();
    SetForegroundWindow(form->Handle());
    // The assertions come after join: an ASSERT failure returns early, and destroying a
    // still-joinable std::thread would terminate the program.
    ASSERT_TRUE(otherInFront);
    EXPECT_FALSE(ours);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == form->Handle(); }));
}

}  // namespace
