/*
 * Builds a yellow form with four paint boxes and a panel, paints what lies behind the black box
 * onto a white bitmap and checks which of them show through.
 */
#include "controls/parent_background.h"

#include <gtest/gtest.h>

#include "classlib/graphics/bitmap.h"
#include "classlib/gui/forms.h"
#include "classlib/stdctrls/paintbox.h"
#include "classlib/stdctrls/panel.h"
#include "classlib/testing/gui_testing.h"
#include "controls/bitmap_test_support.h"

namespace {

TEST(ParentBackground, OnlyWindowlessSiblingsBeforeTheControlArePainted) {
    auto form = MakeOwned<TForm>(nullptr);
    form->SetBounds(20, 20, 200, 150);
    form->SetColor(clYellow);
    auto addBox = [&](int left, int top, TColor color) {
        auto* box = New<TPaintBox>(form.get());
        box->SetParent(form.get());
        box->SetBounds(left, top, 20, 20);
        box->OnPaint = [box, color](TObject*) {
            box->Canvas()->Brush().SetColor(color);
            box->Canvas()->FillRect(Rect(0, 0, 20, 20));
        };
        return box;
    };
    addBox(40, 40, clGreen);                     // before, overlapping
    addBox(100, 100, clRed);                     // before, elsewhere
    auto* control = addBox(50, 50, clBlack);     // the control itself
    addBox(55, 55, clBlue);                      // after it: not painted
    auto* panel = New<TPanel>(form.get());       // windowed: not painted
    panel->SetBounds(60, 30, 20, 40);
    panel->SetColor(clAqua);
    panel->SetParent(form.get());
    form->HandleNeeded();

    auto face = FilledBitmap(20, 20, clWhite);
    DrawParentBackground(control, *face->Canvas());
    // The green box covers form 40 to 60 and the control starts at 50, so face pixels 0 to 9 are
    // green and 10 onward yellow.
    EXPECT_EQ(At(*face, 0, 0), Pixel(clGreen));    // (50, 50) on the form
    EXPECT_EQ(At(*face, 9, 9), Pixel(clGreen));
    EXPECT_EQ(At(*face, 10, 10), Pixel(clYellow));
    // Face (15, 15) is form (65, 65), inside the blue box, which comes after the control.
    EXPECT_EQ(At(*face, 15, 15), Pixel(clYellow)); // under the later sibling
    // Face (12, 1) is form (62, 51), inside the windowed panel.
    EXPECT_EQ(At(*face, 12, 1), Pixel(clYellow));  // under the panel
    // The parent's flag is gone once painting ends.
    EXPECT_FALSE(form->ControlState().Contains(csPaintCopy));
    DrawParentBackground(nullptr, *face->Canvas());  // nothing
}

}  // namespace
