/*
 * Tests TCustomComboEdit, an edit box with a button in a holder child at its right end, through
 * its Win32 window and simulated input. It covers the layout and least height, the Alt+Down click
 * key, and the read-only and DirectInput rules. It also covers Enter and Escape reaching the
 * form's buttons, glyph kinds with their stored-property rules, the painted button seam, and a
 * TComboEditPopup dropped down with the box's text. Most tests share ComboEditOnForm, which places
 * one box on a shared form, counts its button clicks, focuses it and drains pending messages.
 */
#include "controls/combo_edit.h"

#include <gtest/gtest.h>

#include "classlib/gui/graphics_objects.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/stdctrls/button.h"
#include "classlib/stdctrls/test_support.h"
#include "controls/bitmap_test_support.h"

namespace {

struct ComboEditOnForm : SharedFormTest {
    TCustomComboEdit* box = nullptr;
    int buttonClicks = 0;

    void SetUp() override {
        box = AddControl<TCustomComboEdit>(form, 10, 10, 180, 21);
        // Counts only calls whose sender is the box itself.
        box->OnButtonClick = [this](TObject* sender) { buttonClicks += sender == box; };
        box->SetFocus();
        // Pending focus messages are handled now, so the first simulated key arrives at a focused
        // box.
        DrainMessages();
    }
    // What the window shows, whatever Text keeps.
    std::string WindowText() {
        // Reads the window's own text, up to 255 characters, so checks see what the window
        // actually let through rather than the Text property.
        char text[256] = {};
        GetWindowTextA(box->Handle(), text, sizeof text);
        return text;
    }
};

TEST(ComboEdit, AFreshBoxCarriesItsButtonAtTheRightEdge) {
    auto form = MakeForm();
    auto* box = AddControl<TCustomComboEdit>(form.get(), 10, 10, 180, 21);
    EXPECT_EQ(box->Height(), 21);
    EXPECT_EQ(box->ClickKey(), 0x8028);
    EXPECT_EQ(box->ButtonWidth(), 21);
    EXPECT_EQ(box->GlyphKind(), gkCustom);
    EXPECT_TRUE(box->DirectInput());
    EXPECT_TRUE(box->ControlStyle().Contains(csCaptureMouse));
    EXPECT_TRUE(box->Button()->ControlStyle().Contains(csReplicatable));
    EXPECT_TRUE(box->Button()->ParentShowHint());
    // The button sits in ButtonHolder, not directly in the box.
    EXPECT_EQ(box->Button()->Parent(), box->ButtonHolder());

    const DWORD style = static_cast<DWORD>(GetWindowLongA(box->Handle(), GWL_STYLE));
    // The edit is multiline, which is why the Enter tests below also check that it never gains a
    // second line.
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_TRUE(style & WS_CLIPCHILDREN);
    // The holder fills the client area's right end; the text stops short
    // of it.
    const int clientHeight = box->ClientHeight();
    // The client area is 4 pixels smaller each way than the 180 by 21 box. So the 21-wide holder
    // starts at 180 - 21 - 4 = 155 and is 21 - 4 = 17 high, like the button.
    EXPECT_EQ(box->ButtonHolder()->BoundsRect(), Bounds(180 - 21 - 4, 0, 21, 21 - 4));
    EXPECT_EQ(box->Button()->Height(), 17);
    RECT rect{};
    SendMessageA(box->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    // The text ends before the button (the edit keeps its own margin).
    const int rightMargin = HIWORD(SendMessageA(box->Handle(), EM_GETMARGINS, 0, 0));
    const int holderLeft = box->ButtonHolder()->Left();
    // The formatting rectangle ends at least 2 pixels before the holder: with the holder at 155,
    // its right edge must be 153 or less. It may lie no further left than that, less the edit's
    // right margin (the high word of EM_GETMARGINS) and one pixel more.
    EXPECT_LE(rect.right, holderLeft - 2);
    EXPECT_GE(rect.right, holderLeft - 2 - rightMargin - 1);
    EXPECT_LE(rect.bottom, clientHeight + 1);

    // Below the least height the box snaps back.
    TEXTMETRICA system{}, own{};
    {
        TWindowDC screen(nullptr);
        TSelectedObject font(screen, GetStockObject(SYSTEM_FONT));
        GetTextMetricsA(screen, &system);
        TSelectedObject boxFont(screen, FontHandle(*box->Font()));
        GetTextMetricsA(screen, &own);
    }
    // The least height is the smaller of the system font's and the box font's heights, plus four
    // border heights, plus one. With heights of 16 and 13 and a 1-pixel border, that is 13 + 4 + 1
    // = 18.
    const int minimum = std::min(system.tmHeight, own.tmHeight) + 4 * GetSystemMetrics(SM_CYBORDER) + 1;
    EXPECT_EQ(box->MinHeight(), minimum);
    // Asking for a height of 5 snaps the box back up to that least height.
    box->SetHeight(5);
    EXPECT_EQ(box->Height(), minimum);
}

TEST_F(ComboEditOnForm, AltDownRunsTheButtonActionAndIsConsumed) {
    int keyDowns = 0;
    // Key preview is off so the form cannot take the keys before the box does.
    form->SetKeyPreview(false);
    PressKeyHolding({VK_MENU}, VK_DOWN);
    EXPECT_EQ(buttonClicks, 1);
    // Another key with Alt is not the click key.
    box->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { keyDowns += key == VK_UP; };
    PressKeyHolding({VK_MENU}, VK_UP);
    // Alt+Up reaches OnKeyDown as an ordinary key and does not click.
    EXPECT_EQ(keyDowns, 1);
    EXPECT_EQ(buttonClicks, 1);
    // A box without a button has no click key.
    box->SetButtonWidth(0);
    // A button width of 0 hides the holder, and Alt+Down afterwards no longer clicks.
    EXPECT_FALSE(box->ButtonHolder()->Visible());
    box->SetFocus();
    DrainMessages();
    PressKeyHolding({VK_MENU}, VK_DOWN);
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(ComboEditOnForm, ReadOnlyBoxesIgnoreTheButtonAndTheClickKey) {
    box->SetReadOnly(true);
    // While the box is read-only, neither a click on the button nor the click key raises
    // OnButtonClick.
    ClickAt(box->Button(), 8, 8);
    PressKeyHolding({VK_MENU}, VK_DOWN);
    EXPECT_EQ(buttonClicks, 0);
    // AlwaysEnable lets the button work even on a read-only box.
    box->SetAlwaysEnable(true);
    ClickAt(box->Button(), 8, 8);
    EXPECT_EQ(buttonClicks, 1);
    box->SetAlwaysEnable(false);
    box->SetReadOnly(false);
    ClickAt(box->Button(), 8, 8);
    EXPECT_EQ(buttonClicks, 2);
    EXPECT_TRUE(box->Focused());  // the press moved the focus into the box
}

TEST_F(ComboEditOnForm, WithoutDirectInputOnlyTheButtonChangesTheText) {
    box->SetDirectInput(false);
    box->SetText("kept");
    box->OnButtonClick = [this](TObject*) { box->SetText("chosen"); };
    // The caret goes to the end of the text, so anything typed would append.
    box->SetSelStart(4);
    TypeText("ab");
    EXPECT_EQ(WindowText(), "kept");
    {
        TOpenClipboard clipboard(nullptr);
        EmptyClipboard();
        // Six bytes hold the five letters and the terminating zero.
        TGlobalMemory data(GlobalAlloc(GMEM_MOVEABLE, 6));
        memcpy(TGlobalLock<>(data.Get()).Get(), "paste", 6);
        // Once SetClipboardData succeeds the clipboard owns the memory, so the wrapper gives it up
        // only in that case.
        if (SetClipboardData(CF_TEXT, data.Get())) data.Release();
    }
    box->Perform(WM_PASTE);
    box->SelectAll();
    // Selecting all and cutting would empty the box if editing were allowed.
    box->Perform(WM_CUT);
    EXPECT_EQ(WindowText(), "kept");
    // The click key still runs OnButtonClick, and its SetText is the one way the text changes
    // here.
    PressKeyHolding({VK_MENU}, VK_DOWN);
    EXPECT_EQ(box->Text(), "chosen");

    box->SetDirectInput(true);
    box->SetSelStart(6);
    // With direct input back on, the paste lands at the end: "chosen" followed by "paste".
    box->Perform(WM_PASTE);
    EXPECT_EQ(WindowText(), "chosenpaste");
}

TEST_F(ComboEditOnForm, EnterAndEscapeReachTheFormsButtonsWithoutALineBreak) {
    auto* ok = AddControl<TButton>(form, 10, 200, 75, 25);
    auto* cancel = AddControl<TButton>(form, 100, 200, 75, 25);
    ok->HandleNeeded();  // the default button works out it is the active one
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::vector<std::string> clicks;
    ok->OnClick = [&](TObject*) { clicks.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { clicks.push_back("cancel"); };
    box->SetText("name");
    box->SetFocus();
    box->SetSelStart(4);
    DrainMessages();
    // The clicks show that both keys reached the default and cancel buttons, while the text and
    // single line below show the box took no line break.
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "cancel"}));
    EXPECT_EQ(WindowText(), "name");
    EXPECT_EQ(SendMessageA(box->Handle(), EM_GETLINECOUNT, 0, 0), 1);
}

TEST(ComboEditAlone, EnterInABoxWithoutAFormIsKeptOutOfTheText) {
    TOwned<TCustomComboEdit> box(New<TCustomComboEdit>(nullptr));
    // A bare STATIC popup is the parent, so no form is there to take the keys.
    TOwnedWindow host(CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr, nullptr, nullptr));
    box->SetParentWindow(host.Get());
    box->SetBounds(0, 0, 180, 21);
    box->SetText("alone");
    // As typed keys arrive: through the message loop.
    PostMessageA(box->Handle(), WM_CHAR, '\r', 0);
    PostMessageA(box->Handle(), WM_CHAR, '\x1B', 0);
    // Draining runs both posted WM_CHAR messages, carriage return and escape, through the loop;
    // neither enters the text.
    DrainMessages();
    EXPECT_EQ(box->Text(), "alone");
    // The box is freed first because locals go in reverse order; otherwise the host window would
    // be destroyed while the box was still its child.
    box.reset();
}

TEST(ComboEditGlyphs, KindsGiveTheirPicturesAndStoredRules) {
    auto form = MakeForm();
    auto* box = AddControl<TCustomComboEdit>(form.get(), 10, 10, 180, 21);
    const TPropInfo* width = TCustomComboEdit::StaticClass().FindDefinition("ButtonWidth");
    const TPropInfo* glyph = TCustomComboEdit::StaticClass().FindDefinition("Glyph");
    // ButtonWidth is stored only when it differs from its default of 21.
    EXPECT_FALSE(width->IsStored(*box));
    box->SetButtonWidth(25);
    EXPECT_TRUE(width->IsStored(*box));
    box->SetButtonWidth(21);

    box->SetGlyphKind(gkEllipsis);
    TBitmap* dots = box->Glyph();
    ASSERT_EQ(dots->Width(), 15);
    ASSERT_EQ(dots->Height(), 4);
    // Gap 3: dots at x 1, 6 and 11 on row 1 and 2.
    std::string row;
    // Each dot is 2 pixels wide, so the row reads ## at 1-2, 6-7 and 11-12, and row 0 stays clear.
    for (int x = 0; x < 15; ++x) row += At(*dots, x, 1) == Pixel(clBlack) ? '#' : '.';
    EXPECT_EQ(row, ".##...##...##..");
    EXPECT_NE(At(*dots, 1, 0), Pixel(clBlack));
    EXPECT_EQ(At(*dots, 1, 2), Pixel(clBlack));
    // A glyph produced by its kind is not stored; only a custom picture is.
    EXPECT_FALSE(glyph->IsStored(*box));

    box->SetGlyphKind(gkDropDown);
    // The drop-down kind sizes the button to the system's vertical scroll bar width, which then
    // counts as the default and is not stored.
    EXPECT_EQ(box->ButtonWidth(), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_FALSE(box->Glyph()->Empty());
    EXPECT_FALSE(width->IsStored(*box));

    auto picture = FilledBitmap(32, 16, clRed);
    box->SetGlyph(picture.get());
    // Setting a picture switches the kind to custom, and from then on the glyph is stored.
    EXPECT_EQ(box->GlyphKind(), gkCustom);
    EXPECT_TRUE(glyph->IsStored(*box));
    box->SetNumGlyphs(2);
    EXPECT_EQ(box->NumGlyphs(), 2);
}

// The seam painted beside the text, unless the button is pressed.
TEST_F(ComboEditOnForm, TheButtonDrawsItsSeamWhenUp) {
    // Repainted first, so the pixels read from the holder's window are current.
    box->Button()->Repaint();
    TWindowPixels pixels(box->ButtonHolder()->Handle());
    // Column 1 carries the highlight, while column 0 keeps the button face.
    EXPECT_EQ(pixels.At(1, 5), Rgb(clBtnHighlight));
    EXPECT_EQ(pixels.At(0, 5), Rgb(clBtnFace));
}

}  // namespace

namespace {

// A popup that keeps its value and counts how it is asked.
class TValuePopup : public TComboEditPopup {
public:
    explicit TValuePopup(TComponent* owner) : TComboEditPopup(owner) {}
    TPopupValue Value() override { return value; }
    // Counts each value the box hands over.
    void SetValue(const TPopupValue& v) override {
        value = v;
        ++sets;
    }
    TPopupValue value;
    int sets = 0;
};

// The popup is a hidden child of the form. Dropping it down shows it, hands it the box's text and
// makes the edit read-only until it closes.
TEST_F(ComboEditOnForm, APopupDropsDownWithTheTextAndEnterTakesItsValue) {
    auto* popup = New<TValuePopup>(form);
    popup->SetParent(form);
    popup->SetBounds(0, 0, 120, 80);
    popup->SetVisible(false);
    box->SetPopup(popup);
    box->SetText("");
    PressKeyHolding({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(box->PopupVisible());
    EXPECT_TRUE(popup->Visible());
    EXPECT_FALSE(popup->value.has_value());  // an empty box gives no value
    EXPECT_EQ(GetWindowLongA(box->Handle(), GWL_STYLE) & ES_READONLY, ES_READONLY);
    // Dropping down also raises OnButtonClick once.
    EXPECT_EQ(buttonClicks, 1);

    popup->value = "picked";
    int changes = 0;
    box->OnChange = [&](TObject*) { ++changes; };
    // Enter closes the popup and takes its value: the text, Modified and one OnChange follow, and
    // the edit is writable again.
    PressKey(VK_RETURN);
    EXPECT_FALSE(box->PopupVisible());
    EXPECT_FALSE(popup->Visible());
    EXPECT_EQ(box->Text(), "picked");
    EXPECT_TRUE(box->Modified());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GetWindowLongA(box->Handle(), GWL_STYLE) & ES_READONLY, 0);

    // Escape closes without taking the value.
    PressKeyHolding({VK_MENU}, VK_DOWN);
    // The second drop handed the popup the box's current text.
    EXPECT_EQ(popup->value, TPopupValue("picked"));
    popup->value = "dropped";
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(box->PopupVisible());
    EXPECT_EQ(box->Text(), "picked");

    // A click into the box closes it without taking the value too.
    PressKeyHolding({VK_MENU}, VK_DOWN);
    ASSERT_TRUE(box->PopupVisible());
    popup->value = "clicked away";
    // A click inside the box closes the popup just as Escape does.
    ClickAt(box, 5, 5);
    EXPECT_FALSE(box->PopupVisible());
    EXPECT_EQ(box->Text(), "picked");

    // A freed popup leaves the box.
    popup->Free();
    // Freeing the popup clears the box's reference to it.
    EXPECT_EQ(box->Popup(), nullptr);
}

}  // namespace
