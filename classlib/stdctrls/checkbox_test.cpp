/*
 * Tests TCheckBox on a shared form. Mouse clicks, the accelerator, the space key and calls from
 * code each toggle the state and fire OnClick. AllowGrayed adds a grayed step to the click cycle.
 * A state set before the window exists reaches the window, and it survives a window recreated for
 * a new alignment.
 */
#include "classlib/stdctrls/checkbox.h"

#include <gtest/gtest.h>

#include "classlib/stdctrls/test_support.h"

namespace {

using CheckBoxOnForm = SharedFormTest;

// Reads the check state straight from the window, so the tests can compare it with what the
// control itself reports.
LRESULT WindowState(TCheckBox* box) {
    return SendMessageA(box->Handle(), BM_GETCHECK, 0, 0);
}

TEST_F(CheckBoxOnForm, ClicksToggleAndReportClicks) {
    auto* box = AddControl<TCheckBox>(form, 10, 10, 120, 20);
    box->SetCaption("&Check");
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };
    ClickAt(box, 8, 10);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(WindowState(box), BST_CHECKED);
    ClickAt(box, 8, 10);
    EXPECT_EQ(box->State(), cbUnchecked);
    EXPECT_EQ(clicks, 2);

    // Setting the state from code reports a click too (not the same state).
    box->SetChecked(true);
    // The second call finds the box already checked, so the count stays at three.
    box->SetChecked(true);
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(WindowState(box), BST_CHECKED);

    // The accelerator focuses and toggles.
    PressKeyHolding({VK_MENU}, 'C');
    EXPECT_TRUE(box->Focused());
    EXPECT_FALSE(box->Checked());
    PressKey(VK_SPACE);
    EXPECT_TRUE(box->Checked());
    // Five clicks: two mouse clicks, the first SetChecked, the accelerator's toggle to unchecked
    // and the space key's toggle back to checked.
    EXPECT_EQ(clicks, 5);
}

TEST_F(CheckBoxOnForm, AllowGrayedCyclesThroughThreeStates) {
    auto* box = AddControl<TCheckBox>(form, 10, 10, 120, 20);
    box->SetAllowGrayed(true);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        ClickAt(box, 8, 10);
        seen.push_back(box->State());
    }
    // Starting unchecked, each click moves unchecked to grayed, grayed to checked and checked back
    // to unchecked.
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbGrayed, cbChecked, cbUnchecked}));
}

TEST_F(CheckBoxOnForm, StateIsKeptWithoutAndAcrossWindows) {
    auto* box = New<TCheckBox>(form);
    box->SetState(cbGrayed);
    box->SetParent(form);
    EXPECT_EQ(WindowState(box), BST_INDETERMINATE);
    HWND old = box->Handle();
    box->SetAlignment(taLeftJustify);
    // A new alignment needs a new window, so the grayed state has to be carried over to it.
    ASSERT_NE(box->Handle(), old);
    EXPECT_NE(GetWindowLongA(box->Handle(), GWL_STYLE) & BS_LEFTTEXT, 0);
    EXPECT_EQ(WindowState(box), BST_INDETERMINATE);
    EXPECT_EQ(box->State(), cbGrayed);
}

}  // namespace
