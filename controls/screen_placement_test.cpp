/*
 * Checks that rectangles are moved, never resized, onto the screen and that centring clamps an
 * oversized window to the origin.
 */
#include "controls/screen_placement.h"

#include <gtest/gtest.h>

#include "classlib/gui/scoped_win32.h"

namespace {

TEST(ScreenPlacement, RectanglesMoveIntoTheScreenKeepingTheirSize) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    TRect r = Rect(sw - 50, sh - 20, sw + 50, sh + 20);
    KeepRectOnScreen(r);
    EXPECT_EQ(r.right, sw);
    EXPECT_EQ(r.bottom, sh);
    EXPECT_EQ(RectWidth(r), 100);
    EXPECT_EQ(RectHeight(r), 40);
    // Right sw + 100 moves left by 100 to (-130, sw); left then moves right by 130 to (0, sw +
    // 130), and top -10 becomes 0.
    r = Rect(-30, -10, sw + 100, 20);  // wider than the screen: the left edge wins
    KeepRectOnScreen(r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(RectWidth(r), sw + 130);
}

TEST(ScreenPlacement, CentringAWindowLargerThanTheScreenPutsItAtTheOrigin) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // A popup window of the system's STATIC class, 200 by 100 pixels.
    TOwnedWindow owned(CreateWindowExA(0, "STATIC", "", WS_POPUP, 5, 5, 200, 100, nullptr, nullptr, nullptr, nullptr));
    const HWND window = owned.Get();
    ASSERT_NE(window, nullptr);
    CenterWindowOnScreen(window);
    RECT r;
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, (sw - 200) / 2);
    EXPECT_EQ(r.top, (sh - 100) / 2);
    // Growing it past the screen makes both centred offsets negative, which the clamp turns into
    // 0.
    SetWindowPos(window, nullptr, 5, 5, sw + 40, sh + 40, SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindowOnScreen(window);
    GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
}

}  // namespace
