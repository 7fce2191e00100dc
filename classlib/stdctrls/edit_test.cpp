/*
 * Tests TEdit in two settings. With no window, the control keeps text, OnChange, selection,
 * modified flag and auto-size itself, and hands them over when the window is made, even text
 * longer than a window name. On a shown form, the tests check against the window itself: typing
 * and setting text from code, recreating the window, character case, length limit, password
 * character, read-only and selecting all on tabbing in.
 */
#include "classlib/stdctrls/edit.h"

#include <gtest/gtest.h>

#include "classlib/stdctrls/test_support.h"
#include "classlib/testing/long_texts.h"

namespace {

// Records the text at every OnChange.
struct ChangeLog {
    std::vector<std::string> texts;
    void Attach(TCustomEdit* edit) {
        edit->OnChange = [this, edit](TObject*) { texts.push_back(edit->Text()); };
    }
};

TEST(Edit, ChangeFiresForRealChangesBeforeTheWindowExists) {
    auto form = MakeForm();  // never shown
    auto* edit = AddControl<TEdit>(form.get(), 10, 10, 150, 21);
    ChangeLog log;
    log.Attach(edit);
    edit->SetText("abc");
    // The same text again fires no OnChange; clearing it fires again.
    edit->SetText("abc");
    edit->SetText("");
    EXPECT_FALSE(edit->HandleAllocated());
    EXPECT_EQ(log.texts, (std::vector<std::string>{"abc", ""}));
}

TEST(Edit, WindowlessSelectionAndModifiedFlagAreKept) {
    auto form = MakeForm();
    auto* edit = AddControl<TEdit>(form.get(), 10, 10, 150, 21);
    edit->SetText("0123456789");
    edit->SetSelStart(3);
    edit->SetSelLength(4);
    edit->SetModified(true);
    EXPECT_EQ(edit->SelText(), "3456");
    // In "0123456789", start 3 with length 4 selects "3456". Replacing it with "-" gives
    // "012-789", with the caret after the dash at 4.
    edit->SetSelText("-");
    EXPECT_EQ(edit->Text(), "012-789");
    EXPECT_EQ(edit->SelStart(), 4);
    EXPECT_EQ(edit->SelLength(), 0);
    edit->SetSelStart(100);  // clamped to the text
    // 7 is the length of "012-789".
    EXPECT_EQ(edit->SelStart(), 7);
    edit->SelectAll();
    edit->SetModified(true);
    EXPECT_FALSE(edit->HandleAllocated());
    // The selection and flag kept without a window reach the new window.
    edit->HandleNeeded();
    EXPECT_EQ(edit->SelLength(), 7);
    EXPECT_TRUE(edit->Modified());
}

TEST(Edit, AutoSizeFollowsTheFont) {
    auto form = MakeForm();
    auto* edit = AddControl<TEdit>(form.get(), 10, 10, 150, 21);
    int small = edit->Height();
    // With AutoSize on, a 24-pixel font makes the edit more than 8 pixels taller; with it off, a
    // height that was set stays.
    edit->Font()->SetHeight(-24);
    EXPECT_GT(edit->Height(), small + 8);
    edit->SetAutoSize(false);
    edit->SetHeight(50);
    edit->Font()->SetHeight(-11);
    EXPECT_EQ(edit->Height(), 50);
}

using EditOnForm = SharedFormTest;

TEST_F(EditOnForm, KeptTextBecomesTheWindowsWithoutAChange) {
    auto* edit = New<TEdit>(form);
    ChangeLog log;
    log.Attach(edit);
    edit->SetText("kept");
    // Drops the change from SetText, so only changes made by creating the window would show.
    log.texts.clear();
    edit->SetParent(form);
    ASSERT_TRUE(edit->HandleAllocated());
    char buffer[32] = {};
    GetWindowTextA(edit->Handle(), buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_TRUE(log.texts.empty());
}

// A window takes a name of limited length when it is made; a longer text
// kept before the window exists reaches it whole all the same. (One line
// just too long: Wine lays out a long line slowly.)
TEST_F(EditOnForm, KeptTextsLongerThanAWindowNameBecomeTheWindowsWhole) {
    auto* edit = New<TEdit>(form);
    ChangeLog log;
    log.Attach(edit);
    const std::string text = LineOfText(32767);
    edit->SetText(text);
    log.texts.clear();
    edit->SetParent(form);
    ASSERT_TRUE(edit->HandleAllocated());
    int shown = GetWindowTextLengthA(edit->Handle());
    std::string window(static_cast<size_t>(shown) + 1, '\0');
    // GetWindowTextA returns the count copied, and the buffer is cut to it.
    window.resize(static_cast<size_t>(GetWindowTextA(edit->Handle(), window.data(), shown + 1)));
    EXPECT_EQ(window.size(), text.size());
    EXPECT_TRUE(window == text);
    EXPECT_TRUE(log.texts.empty());
    // Handing the kept text over does not set Modified.
    EXPECT_FALSE(edit->Modified());
}

TEST_F(EditOnForm, TypingAndSettingFromCodeEachChangeOnce) {
    auto* edit = AddControl<TEdit>(form, 10, 10, 150, 21);
    ChangeLog log;
    log.Attach(edit);
    edit->SetFocus();
    // Pending messages, such as the focus change, are processed before typing.
    DrainMessages();
    TypeText("xy");
    EXPECT_EQ(edit->Text(), "xy");
    // Each typed character is one OnChange.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"x", "xy"}));
    EXPECT_TRUE(edit->Modified());

    log.texts.clear();
    edit->SetText("xy");
    // Setting the text it already has fires nothing.
    EXPECT_TRUE(log.texts.empty());
    edit->SetText("from code");
    EXPECT_EQ(log.texts, (std::vector<std::string>{"from code"}));
    // Setting text from code clears Modified.
    EXPECT_FALSE(edit->Modified());

    log.texts.clear();
    edit->SetSelStart(5);
    edit->SetSelLength(4);
    EXPECT_EQ(edit->SelText(), "code");
    edit->SetSelText("text");
    EXPECT_EQ(edit->Text(), "from text");
    edit->SetSelText("");  // an empty selection replaced by nothing
    // Only the replacement with "text" changed anything.
    EXPECT_EQ(log.texts, (std::vector<std::string>{"from text"}));
}

TEST_F(EditOnForm, RecreatingTheWindowKeepsTextSelectionAndModifiedFlag) {
    auto* edit = AddControl<TEdit>(form, 10, 10, 150, 21);
    ChangeLog log;
    log.Attach(edit);
    edit->SetText("recreate me");
    edit->SetModified(true);
    edit->SetSelStart(2);
    edit->SetSelLength(6);
    log.texts.clear();
    HWND before = edit->Handle();
    // A new border style needs a new window.
    edit->SetBorderStyle(bsNone);
    ASSERT_NE(edit->Handle(), before);
    EXPECT_EQ(edit->Text(), "recreate me");
    EXPECT_EQ(edit->SelText(), "create");
    EXPECT_TRUE(edit->Modified());
    EXPECT_TRUE(log.texts.empty());
    // bsNone leaves the window without WS_EX_CLIENTEDGE.
    EXPECT_EQ(GetWindowLongA(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
}

TEST_F(EditOnForm, CharCaseMaxLengthPasswordAndReadOnlyReachTheWindow) {
    auto* edit = New<TEdit>(form);
    edit->SetCharCase(ecUpperCase);
    edit->SetText("Stra\xDF" "e \xFC");
    EXPECT_EQ(edit->Text(), "STRA\xDF" "E \xDC");
    // A MaxLength set afterwards does not cut the longer text already there.
    edit->SetMaxLength(4);
    edit->SetPasswordChar('*');
    edit->SetParent(form);
    EXPECT_EQ(edit->Text(), "STRA\xDF" "E \xDC");
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    edit->SetText("");
    edit->SetFocus();
    DrainMessages();
    TypeText("abcdef");
    // Typed text is upper-cased and stops at MaxLength 4.
    EXPECT_EQ(edit->Text(), "ABCD");

    edit->SetReadOnly(true);
    // A backspace in a read-only edit deletes nothing.
    TypeText("\b");
    EXPECT_EQ(edit->Text(), "ABCD");
    EXPECT_NE(GetWindowLongA(edit->Handle(), GWL_STYLE) & ES_READONLY, 0);
}

TEST_F(EditOnForm, TabbingInSelectsAllClickingDoesNot) {
    auto* first = AddControl<TEdit>(form, 10, 50, 150, 21);
    auto* edit = AddControl<TEdit>(form, 10, 10, 150, 21);
    edit->SetText("select me");
    first->SetFocus();
    DrainMessages();
    PressKey(VK_TAB);
    ASSERT_TRUE(edit->Focused());
    // Entering by Tab selects all nine characters of "select me".
    EXPECT_EQ(edit->SelLength(), 9);

    first->SetFocus();
    DrainMessages();
    ClickAt(edit, 140, 10);
    ASSERT_TRUE(edit->Focused());
    // A click at x 140 leaves no selection, with the caret at 9.
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->SelStart(), 9);
}

}  // namespace
