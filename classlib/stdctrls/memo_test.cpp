/*
 * Tests TMemo's Lines and Text as two views of one CRLF-separated text, both before a window
 * exists and inside one. It also checks the window's own text for long inputs, and how Enter and
 * Tab behave under WantReturns, WantTabs and a default button. Window tests run on the shared
 * shown form, which destroys each test's controls in TearDown.
 */
#include "classlib/stdctrls/memo.h"

#include <gtest/gtest.h>

#include "classlib/stdctrls/button.h"
#include "classlib/stdctrls/test_support.h"
#include "classlib/testing/long_texts.h"

namespace {

// The text the memo's window holds.
std::string WindowText(TWinControl* control) {
    // The length is only an upper bound, so the buffer leaves room for it plus the terminator and
    // is then cut to the count GetWindowTextA actually copied.
    int n = GetWindowTextLengthA(control->Handle());
    std::string s(static_cast<size_t>(n) + 1, '\0');
    s.resize(static_cast<size_t>(GetWindowTextA(control->Handle(), s.data(), n + 1)));
    return s;
}

// The same checks with and without a window.
void CheckLinesKeepCrLf(TMemo* memo) {
    // Lines()->SetText with a trailing CRLF yields two lines, not a third empty one; memo->SetText
    // keeps text without a trailing break exactly as given.
    memo->Lines()->SetText("one\r\ntwo\r\n");
    EXPECT_EQ(memo->Text(), "one\r\ntwo\r\n");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    memo->SetText("a\r\nb");
    EXPECT_EQ(memo->Lines()->Text(), "a\r\nb");
    memo->Lines()->Add("c");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc");
    memo->Lines()->Insert(0, "z");
    EXPECT_EQ(memo->Text(), "z\r\na\r\nb\r\nc");
    memo->Lines()->Delete(1);
    memo->Lines()->Put(1, "B");
    EXPECT_EQ(memo->Text(), "z\r\nB\r\nc");
    EXPECT_EQ(memo->Lines()->Strings(2), "c");
    // A lone LF and a lone CR each become a line break, so the two lines come back as
    // "lone\r\nbreaks\r\n".
    memo->Lines()->SetText("lone\nbreaks\r");
    EXPECT_EQ(memo->Text(), "lone\r\nbreaks\r\n");
    // With two lines, index 2 is out of range for reading and 4 is past the count for inserting;
    // neither failing call may change the text.
    EXPECT_THROW(memo->Lines()->Strings(2), EListError);
    EXPECT_THROW(memo->Lines()->Insert(4, "x"), EListError);
    EXPECT_EQ(memo->Text(), "lone\r\nbreaks\r\n");
    // Once cleared, an added line is followed by CRLF, unlike the Add after
    // memo->SetText("a\r\nb") above.
    memo->Lines()->Clear();
    EXPECT_EQ(memo->Text(), "");
    memo->Lines()->Add("first");
    EXPECT_EQ(memo->Text(), "first\r\n");
}

TEST(Memo, LinesAndTextKeepCrLfWithoutAWindow) {
    auto form = MakeForm();
    auto* memo = AddControl<TMemo>(form.get(), 10, 10, 200, 100);
    CheckLinesKeepCrLf(memo);
    // The whole check ran without the memo creating its window, on a form that was never shown.
    EXPECT_FALSE(memo->HandleAllocated());
}

TEST(Memo, ListOperationsChangeOnceEach) {
    auto form = MakeForm();
    auto* memo = AddControl<TMemo>(form.get(), 10, 10, 200, 100);
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    // Four list operations (SetText, Delete, Add and Assign) must raise OnChange exactly four
    // times, not once per line touched.
    memo->Lines()->SetText("a\r\nb\r\nc\r\n");
    memo->Lines()->Delete(0);
    memo->Lines()->Add("d");
    auto source = MakeOwned<TStringList>();
    source->SetText("x\r\ny\r\n");
    memo->Lines()->Assign(source.get());
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(memo->Text(), "x\r\ny\r\n");
}

using MemoOnForm = SharedFormTest;

TEST_F(MemoOnForm, LinesAndTextKeepCrLfInTheWindow) {
    auto* memo = AddControl<TMemo>(form, 10, 10, 200, 100);
    // The shared form is already shown, so the handle exists as soon as the control is placed on
    // it.
    ASSERT_TRUE(memo->HandleAllocated());
    CheckLinesKeepCrLf(memo);
    memo->SetText("x\r\ny");
    EXPECT_EQ(WindowText(memo), "x\r\ny");
    // A new window gets the same bytes.
    memo->SetWordWrap(false);
    EXPECT_EQ(WindowText(memo), "x\r\ny");
    // The new window made for unwrapped text scrolls horizontally.
    EXPECT_NE(GetWindowLongA(memo->Handle(), GWL_STYLE) & ES_AUTOHSCROLL, 0);
}

// Texts longer than a window takes as its name when it is made reach the
// memo's window whole, also when the window is made again, and typing
// goes on at their end. (Unwrapped: Wine wraps a long text slowly.)
TEST_F(MemoOnForm, KeptLongTextsBecomeTheWindowsWholeAndTakeTyping) {
    // Lengths on both sides of 32767 and of 65536, and one far above them; the text is set before
    // the memo has a parent, so it is kept and handed to the window when it is made.
    for (size_t length : {32766u, 32767u, 65536u, 1300000u}) {
        auto* memo = New<TMemo>(form);
        memo->SetWordWrap(false);
        const std::string text = LinesOfText(length);
        memo->SetText(text);
        memo->SetParent(form);
        memo->SetBounds(10, 10, 200, 100);
        ASSERT_TRUE(memo->HandleAllocated());
        EXPECT_EQ(WindowText(memo).size(), length);
        EXPECT_TRUE(memo->Text() == text) << length;
        memo->RecreateWnd();
        EXPECT_TRUE(WindowText(memo) == text) << length << " in a new window";

        memo->SetFocus();
        DrainMessages();
        // Puts the caret at the end of the text, so the typed character is appended.
        SendMessageA(memo->Handle(), EM_SETSEL, length, length);
        TypeText("z");
        EXPECT_TRUE(memo->Text() == text + "z") << length;
        // Each memo is freed inside the loop, so the next length starts in a fresh control.
        memo->Free();
    }
}

TEST_F(MemoOnForm, EnterTypesALineBreakOrClicksTheDefaultButton) {
    auto* memo = AddControl<TMemo>(form, 10, 10, 200, 100);
    auto* ok = AddControl<TButton>(form, 220, 10, 75, 25);
    ok->SetDefault(true);
    int clicks = 0;
    ok->OnClick = [&](TObject*) { ++clicks; };
    memo->SetFocus();
    DrainMessages();
    TypeText("a");
    // With WantReturns on, Enter reaches the memo as a line break and the default button stays
    // unclicked.
    PressKey(VK_RETURN);
    TypeText("b");
    EXPECT_EQ(memo->Text(), "a\r\nb");
    EXPECT_EQ(memo->Lines()->Count(), 2);
    EXPECT_EQ(clicks, 0);

    memo->SetWantReturns(false);
    // Now Enter clicks the default button and the memo's text is left as it was.
    PressKey(VK_RETURN);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(memo->Text(), "a\r\nb");
}

TEST_F(MemoOnForm, TabMovesOnUnlessWanted) {
    auto* memo = AddControl<TMemo>(form, 10, 10, 200, 100);
    auto* next = AddControl<TMemo>(form, 220, 10, 100, 100);
    memo->SetFocus();
    DrainMessages();
    // Without WantTabs, Tab moves focus to the next memo; with it, the memo keeps focus and takes
    // a tab character.
    PressKey(VK_TAB);
    EXPECT_TRUE(next->Focused());
    memo->SetWantTabs(true);
    memo->SetFocus();
    DrainMessages();
    PressKey(VK_TAB);
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(memo->Text(), "\t");
}

}  // namespace
