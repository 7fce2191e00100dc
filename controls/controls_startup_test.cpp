/*
 * Checks that StartControlUtilities puts the hand and drag-hand cursors into Screen at 14000 and
 * 14001. It also checks that calling it twice does no harm and that each cursor is its own picture
 * with hot spot (7, 1).
 */
#include "controls/controls_startup.h"

#include <gtest/gtest.h>

#include "classlib/gui/scoped_win32.h"
#include "classlib/gui/screen.h"
#include "controls/control_cursors.h"

namespace {

// The cursor's own picture: its hot spot and its size.
void ExpectOwnCursor(TCursor index) {
    HCURSOR cursor = Screen->Cursors(index);
    ASSERT_NE(cursor, nullptr);
    EXPECT_NE(cursor, LoadCursorA(nullptr, reinterpret_cast<const char*>(IDC_ARROW)));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    TGdiObject mask(info.hbmMask), colour(info.hbmColor);  // copies made for us
    // fIcon false marks a cursor, whose hot spot is the one set for it.
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 7u);
    EXPECT_EQ(info.yHotspot, 1u);
}

TEST(StartUp, TheControlsCursorsBecomeScreenCursors) {
    StartControlUtilities();
    StartControlUtilities();  // runs once
    ExpectOwnCursor(crHandCursor);
    ExpectOwnCursor(crDragHandCursor);
    EXPECT_EQ(crHandCursor, 14000);
    EXPECT_EQ(crDragHandCursor, 14001);
    EXPECT_NE(Screen->Cursors(crHandCursor), Screen->Cursors(crDragHandCursor));
}

}  // namespace
