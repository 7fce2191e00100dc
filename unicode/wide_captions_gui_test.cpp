// Wide captions and hints of controls, Unicode windows and their trap, in
// real windows.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

#include "classlib/core/scope_exit.h"
#include "classlib/gui/actions.h"
#include "classlib/gui/application.h"
#include "classlib/gui/forms.h"
#include "classlib/gui/graphic_control.h"
#include "classlib/gui/graphics_objects.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/gui/sys_locale.h"
#include "classlib/testing/gui_testing.h"
#include "classlib/testing/long_texts.h"
#include "unicode/code_pages.h"
#include "unicode/text/platform_flags.h"
#include "unicode/text/uc_errors.h"
#include "unicode/unicode_windows.h"
#include "unicode/wide_captions.h"
#include "unicode/wide_hints.h"
#include "unicode/wide_menu_texts.h"
#include "unicode/wide_test_texts.h"

namespace {

// An edit box of the system's EDIT class with a Unicode window.
class TUcEdit : public TWinControl {
public:
    // The class is based on the system's EDIT class, and CreateWindowHandle names EDIT as the
    // base, so messages the class library leaves go to EDIT's procedure. false puts
    // UnicodeInitWindowProc first.
    explicit TUcEdit(TComponent* owner) : TWinControl(owner) { SetBounds(10, 10, 160, 24); }
    // WM_CHAR parameters as the class library's handlers see them.
    std::vector<WPARAM> chars;
    // OnlyAChangedCaptionIsAnnounced compares this count before and after setting the same text.
    int textChanges = 0;
    DWORD extraStyle = 0;  // for the next window, ES_MULTILINE for instance

    // WM_CHAR is recorded after the trap's WindowMethod has put it in transport form.
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_CHAR) chars.push_back(m.WParam);
        if (m.Msg == CM_TEXTCHANGED) ++textChanges;
        TWinControl::WndProc(m);
    }

protected:
    void CreateParams(TCreateParams& p) override {
        TWinControl::CreateParams(p);
        CreateSubClass(p, "EDIT");
        p.Style |= WS_BORDER | ES_AUTOHSCROLL | extraStyle;
    }
    void CreateWindowHandle(const TCreateParams& p) override { CreateUnicodeWindowHandle(this, p, L"EDIT", false); }
};

// A control without a window.
class TBareControl : public TGraphicControl {
public:
    explicit TBareControl(TComponent* owner) : TGraphicControl(owner) {}
};

struct TFormWithEdit {
    // The form owns the edit. DrainMessages lets the messages from showing both run out before a
    // test starts.
    TOwned<TForm> form = MakeOwned<TForm>(nullptr);
    TUcEdit* edit;
    TFormWithEdit() {
        form->SetBounds(120, 120, 320, 200);
        edit = New<TUcEdit>(form.get());
        edit->SetParent(form.get());
        form->Show();
        DrainMessages();
    }
};

// A hint window whose text reads from right to left, as a right-to-left
// reading order makes its window.
class TRightToLeftHintWindow : public TUcCustomHintWindow {
public:
    explicit TRightToLeftHintWindow(TComponent* owner) : TUcCustomHintWindow(owner) {}

protected:
    void CreateParams(TCreateParams& p) override {
        TUcCustomHintWindow::CreateParams(p);
        p.ExStyle |= WS_EX_RTLREADING;
    }
};

// What drawing leaves on a white bitmap of that size (0x00RRGGBB, top down).
std::vector<uint32_t> PaintedOnWhite(int width, int height, const std::function<void(HDC)>& draw) {
    // A negative height makes the DIB top-down, and 32 bits with BI_RGB give one uint32_t per
    // pixel, so row y starts at y * width. An empty result means the bitmap could not be made, and
    // callers assert against it.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    TMemoryDC dc(nullptr);
    TGdiObject bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap.Get()) return {};
    {
        TSelectedObject selected(dc, bitmap.Get());
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        draw(dc);
        // GdiFlush makes GDI finish drawing before the bits are read. The bitmap is deselected
        // when the block ends.
        GdiFlush();
    }
    auto* pixels = static_cast<const uint32_t*>(bits);
    return std::vector<uint32_t>(pixels, pixels + width * height);
}

// The hint window's painting of its wide caption beside the same text drawn
// by GDI in its font, in the system's hint text colour, with extra flags.
struct THintPainting {
    std::vector<uint32_t> painted, expected;
};
THintPainting PaintHint(TUcCustomHintWindow& hint, const std::wstring& text, UINT extraFlags) {
    hint.HandleNeeded();
    ControlSetWideText(&hint, text);
    int width = hint.ClientWidth(), height = hint.ClientHeight();
    THintPainting result;
    result.painted = PaintedOnWhite(width, height, [&](HDC dc) {
        // The hint window is asked to paint into the bitmap's context, which is passed in wParam.
        hint.Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    });
    result.expected = PaintedOnWhite(width, height, [&](HDC dc) {
        TSelectedObject font(dc, FontHandle(*hint.Font()));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        // The expected text starts 2 pixels in from the top left, with the same wrapping and no
        // prefix handling.
        RECT r{2, 2, width, height};
        DrawTextW(dc, text.c_str(), -1, &r, DT_NOPREFIX | DT_WORDBREAK | extraFlags);
    });
    return result;
}

std::string AtomName(ATOM atom) {
    // 256 bytes hold any atom name, which is at most 255 characters.
    char name[256] = {};
    GlobalGetAtomNameA(atom, name, sizeof name);
    return name;
}

}  // namespace

TEST(WideCaptions, AUnicodeWindowKeepsItsWideCaptionWhenMadeAgain) {
    TFormWithEdit f;
    ASSERT_TRUE(IsWindowUnicode(f.edit->Handle()));
    ControlSetWideText(f.edit, kChinese);
    EXPECT_EQ(ControlGetWideText(f.edit), kChinese);
    EXPECT_EQ(f.edit->Text(), SystemAnsiFromWide(kChinese));

    // RecreateWnd gives a new handle. The wide caption survives because Unsubclass kept it for the
    // next window, and the class name is the control's own plus .UnicodeClass.
    HWND old = f.edit->Handle();
    f.edit->RecreateWnd();
    ASSERT_TRUE(f.edit->HandleAllocated());
    EXPECT_NE(f.edit->Handle(), old);
    EXPECT_TRUE(IsWindowUnicode(f.edit->Handle()));
    EXPECT_EQ(ControlGetWideText(f.edit), kChinese);
    wchar_t className[64] = {};
    GetClassNameW(f.edit->Handle(), className, 64);
    EXPECT_EQ(std::wstring(className), WideFromSystemAnsi(f.edit->ClassName()) + L".UnicodeClass");
}

TEST(WideCaptions, OnlyAChangedCaptionIsAnnounced) {
    TFormWithEdit f;
    ControlSetWideText(f.edit, kChinese);
    int changes = f.edit->textChanges;
    EXPECT_GE(changes, 1);
    // Setting the same wide text again must not send another CM_TEXTCHANGED.
    ControlSetWideText(f.edit, kChinese);
    EXPECT_EQ(f.edit->textChanges, changes);
}

TEST(WideCaptions, OnlyHintInformationTheLayerPreparedCountsAsWide) {
    // A THintInfo that names the layer's hint window class and has HintData pointing at itself is
    // still not taken as wide, and neither is a null pointer. Only CM_HINTSHOW passing through the
    // trap, which calls PrepareWideHint, makes it wide.
    THintInfo forged;
    forged.HintWindowClass = &TUcCustomHintWindow::StaticClass();
    forged.HintData = &forged;
    EXPECT_FALSE(IsWideHintData(&forged));
    EXPECT_FALSE(IsWideHintData(nullptr));

    TFormWithEdit f;
    ControlSetWideHint(f.edit, kChinese);
    THintInfo info;
    info.HintControl = f.edit;
    info.HintWindowClass = &THintWindow::StaticClass();
    info.HintStr = f.edit->Hint();
    f.edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.HintWindowClass, &TUcCustomHintWindow::StaticClass());
    EXPECT_TRUE(IsWideHintData(&info));
    EXPECT_EQ(WideHintText(&info), kChinese);
}

TEST(WideCaptions, AHintShowingTheActionsShortcutKeepsItsWideText) {
    TFormWithEdit f;
    auto action = MakeOwned<TAction>(nullptr);
    TShortCut ctrlF5 = ShortCut(VK_F5, TShiftState{ssCtrl});
    action->SetShortCut(ctrlF5);
    f.edit->SetAction(action.get());
    // The class library appends the shortcut's ANSI text to HintStr after the layer prepared it.
    // WideHintText must then give the wide hint with the wide shortcut text appended; with hint
    // shortcuts off it falls back to converting HintStr.
    ControlSetWideHint(f.edit, kChinese + L"|long");
    THintInfo info;
    info.HintControl = f.edit;
    info.HintWindowClass = &THintWindow::StaticClass();
    f.edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(IsWideHintData(&info));
    // The shortcut added to the short part after the layer prepared it.
    info.HintStr += " (" + ShortCutToText(ctrlF5) + ")";
    EXPECT_EQ(WideHintText(&info), kChinese + L" (" + WideShortCutToText(ctrlF5) + L")");
    Application->SetHintShortCuts(false);
    EXPECT_EQ(WideHintText(&info), WideFromSystemAnsi(info.HintStr));
    // Put back, since Application is shared by every test.
    Application->SetHintShortCuts(true);
    // Another text is shown as it is.
    info.HintStr = "other";
    EXPECT_EQ(WideHintText(&info), L"other");
}

TEST(WideCaptions, AWideCharacterCrossesTheClassLibraryOnceInTransportForm) {
    TFormWithEdit f;
    // U+4E2D sent to the window reaches the class library as 0x4E2D00FF and reaches the edit as
    // U+4E2D again. A character below 256, such as 'a', crosses unchanged.
    SendMessageW(f.edit->Handle(), WM_CHAR, 0x4E2D, 1);
    ASSERT_EQ(f.edit->chars.size(), 1u);
    EXPECT_EQ(f.edit->chars[0], WPARAM(0x4E2D00FF));
    EXPECT_EQ(ControlGetWideText(f.edit), L"\u4E2D");

    f.edit->chars.clear();
    SendMessageW(f.edit->Handle(), WM_CHAR, 'a', 1);
    ASSERT_EQ(f.edit->chars.size(), 1u);
    EXPECT_EQ(f.edit->chars[0], WPARAM('a'));
    EXPECT_EQ(ControlGetWideText(f.edit), L"\u4E2Da");
}

TEST(WideCaptions, TransportFormRoundTrips) {
    // 0x4E2D is above 255, so it moves to the high word under the mark 255. 0xE9 fits in the low
    // word, and both directions leave it alone.
    EXPECT_EQ(CharToTransportForm(0x4E2D), WPARAM(0x4E2D00FF));
    EXPECT_EQ(CharFromTransportForm(0x4E2D00FF), WPARAM(0x4E2D));
    EXPECT_EQ(CharToTransportForm(0xE9), WPARAM(0xE9));
    EXPECT_EQ(CharFromTransportForm(0xE9), WPARAM(0xE9));
    EXPECT_EQ(CharFromTransportForm(0x00410041), WPARAM(0x41));  // high bits without the mark are dropped
}

TEST(WideCaptions, TextMessagesOfTheClassLibraryAreConvertedForTheWindow) {
    TFormWithEdit f;
    // Perform does not pass through the window, so the trap resends these ANSI messages with
    // SendMessageA and the system converts them. The bytes FC and DF are expected to read as
    // U+00FC and U+00DF in the system's ANSI code page.
    f.edit->Perform(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Gr\xFC\xDF"));
    EXPECT_EQ(ControlGetWideText(f.edit), L"Gr\u00FC\u00DF");
    char buffer[16] = {};
    f.edit->Perform(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
    EXPECT_STREQ(buffer, "Gr\xFC\xDF");
    EXPECT_EQ(f.edit->Text(), "Gr\xFC\xDF");
}

TEST(WideCaptions, ChildWindowsAskingTheFormatHearUnicodeOnlyForUnicodeWindows) {
    TFormWithEdit f;
    HWND edit = f.edit->Handle();
    // Asked about itself, the edit answers Unicode. Asked about the form, whose window is not
    // Unicode, it answers ANSI.
    EXPECT_EQ(SendMessageW(edit, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(edit), NF_QUERY), NFR_UNICODE);
    EXPECT_EQ(SendMessageW(edit, WM_NOTIFYFORMAT, reinterpret_cast<WPARAM>(f.form->Handle()), NF_QUERY),
              NFR_ANSI);
}

TEST(WideCaptions, OnlyUnicodeWindowsAreSubclassed) {
    auto form = MakeOwned<TForm>(nullptr);
    form->HandleNeeded();
    try {
        // The form's window is not Unicode, so subclassing it must throw with exactly this
        // message.
        SubClassUnicodeControl(form.get(), "x", false);
        FAIL() << "no error";
    } catch (const EUcInternalError& e) {
        EXPECT_EQ(e.Message(), "Internal Error: SubClassUnicodeControl.Control is not Unicode.");
    }
}

TEST(WideCaptions, OnTheOtherPlatformWindowsAndTextsStayAnsi) {
    // With the platform flags cleared the edit's window is ANSI. Its wide text is only what
    // survives the system ANSI code page.
    TScopedPlatformFlags other(false, false);
    TFormWithEdit f;
    EXPECT_FALSE(IsWindowUnicode(f.edit->Handle()));
    ControlSetWideText(f.edit, L"Gr\u00FC\u00DF " + kChinese);
    EXPECT_EQ(f.edit->Text(), SystemAnsiFromWide(L"Gr\u00FC\u00DF " + kChinese));
    EXPECT_EQ(ControlGetWideText(f.edit), WideFromSystemAnsi(f.edit->Text()));
}

// A window takes a name of limited length when it is made; longer texts
// kept before the window exists reach it whole on either platform, and a
// long wide caption survives a new window.
TEST(WideCaptions, LongTextsReachTheWindowWhole) {
    // Each round makes the edit multi-line and sets 40000 characters of text before the form has a
    // window. It then checks that the window holds all of them, on each platform.
    const std::string text = LinesOfText(40000);
    for (bool unicode : {true, false}) {
        TScopedPlatformFlags platform(unicode, true);
        auto form = MakeOwned<TForm>(nullptr);
        form->SetBounds(120, 120, 320, 200);
        auto* memo = New<TUcEdit>(form.get());
        memo->extraStyle = ES_MULTILINE;
        memo->SetText(text);
        memo->SetParent(form.get());
        form->HandleNeeded();
        ASSERT_TRUE(memo->HandleAllocated());
        EXPECT_EQ(static_cast<bool>(IsWindowUnicode(memo->Handle())), unicode);
        EXPECT_EQ(GetWindowTextLengthW(memo->Handle()), 40000) << unicode;
        EXPECT_TRUE(memo->Text() == text) << unicode;
        // Only the Unicode round checks that a long wide caption survives RecreateWnd.
        if (!unicode) continue;
        const std::wstring wide = kChinese + WideFromSystemAnsi(text);
        ControlSetWideText(memo, wide);
        memo->RecreateWnd();
        EXPECT_TRUE(ControlGetWideText(memo) == wide);
    }
}

TEST(WideCaptions, ControlsWithoutWindowKeepWideTextsBesideTheirAnsiOnes) {
    auto control = MakeOwned<TBareControl>(nullptr);
    ControlSetWideText(control.get(), kChinese);
    EXPECT_EQ(control->Text(), SystemAnsiFromWide(kChinese));
    EXPECT_EQ(ControlGetWideText(control.get()), kChinese);
    ASSERT_NE(WideCaptionHolderFor(control.get(), false), nullptr);

    // Changed behind the layer's back: the ANSI text wins and is kept.
    control->SetText("plain");
    EXPECT_EQ(ControlGetWideText(control.get()), L"plain");
    EXPECT_EQ(WideCaptionHolderFor(control.get(), false)->WideCaption(), L"plain");

    ControlSetWideHint(control.get(), kChinese + L"|long " + kChinese);
    EXPECT_EQ(ControlGetWideHint(control.get()), kChinese + L"|long " + kChinese);
    EXPECT_EQ(control->Hint(), SystemAnsiFromWide(kChinese + L"|long " + kChinese));
}

TEST(WideCaptions, AHolderGoesWithItsControl) {
    auto* control = New<TBareControl>(nullptr);
    ControlSetWideText(control, kChinese);
    TWideCaptionHolder* holder = WideCaptionHolderFor(control, false);
    ASSERT_NE(holder, nullptr);
    control->Free();
    // A new control at the same address must not find the old holder.
    auto other = MakeOwned<TBareControl>(nullptr);
    TWideCaptionHolder* found = WideCaptionHolderFor(other.get(), false);
    // Either no holder at all or one whose Control is the new control passes.
    EXPECT_TRUE(found == nullptr || found->Control() == other.get());
}

TEST(WideCaptions, TheAnsiShadowSeesAChangeEvenWhenItsFormStaysTheSame) {
    std::vector<std::string> calls;
    // Both characters turn into the same ANSI text. The setter is therefore given an empty string
    // first and then that text, so a change shows even though the ANSI form stays the same.
    std::string ansi = SystemAnsiFromWide(L"\u4E2D");  // "?"
    std::wstring field = L"\u6587";                      // also "?"
    auto setter = [&](const std::string& s) { calls.push_back(s); };
    SetWidePropertyWithAnsiShadow(L"\u4E2D", field, ansi, setter);
    EXPECT_EQ(calls, (std::vector<std::string>{"", ansi}));
    EXPECT_EQ(field, L"\u4E2D");

    calls.clear();
    // Setting the same wide value again calls nothing. A value whose ANSI form differs is set with
    // one call.
    SetWidePropertyWithAnsiShadow(L"\u4E2D", field, ansi, setter);
    EXPECT_TRUE(calls.empty());
    SetWidePropertyWithAnsiShadow(L"abc", field, ansi, setter);
    EXPECT_EQ(calls, (std::vector<std::string>{"abc"}));
}

TEST(WideCaptions, HintsSplitAtTheFirstBarAndComeFromTheNearestParent) {
    // Only the first bar splits: the long part keeps later bars, and with no bar both parts are
    // the whole text.
    EXPECT_EQ(WideGetShortHint(L"A|B|C"), L"A");
    EXPECT_EQ(WideGetLongHint(L"A|B|C"), L"B|C");
    EXPECT_EQ(WideGetShortHint(L"AB"), L"AB");
    EXPECT_EQ(WideGetLongHint(L"AB"), L"AB");

    TFormWithEdit f;
    // The chain takes the control's own hint over its parent's, and gives an empty string for
    // nullptr.
    ControlSetWideHint(f.form.get(), kChinese);
    EXPECT_EQ(ControlWideHintChain(f.edit), kChinese);
    ControlSetWideHint(f.edit, L"own");
    EXPECT_EQ(ControlWideHintChain(f.edit), L"own");
    EXPECT_EQ(ControlWideHintChain(nullptr), L"");
}

TEST(WideCaptions, AWideHintReachesTheHintWindowSplitAtTheBar) {
    // The mouse comes from outside the form, whatever an earlier run left.
    SetCursorPos(0, 0);
    DrainMessages();
    TFormWithEdit f;
    ControlSetWideHint(f.edit, kChinese + L"|the long part");
    f.edit->SetShowHint(true);
    // A hint pause of 1 makes the hint come up almost at once; 500 is put back at the end.
    Application->SetHintPause(1);
    MoveMouseTo(f.edit, 20, 10);
    MouseMoveAt(f.edit, 21, 11);
    TUcCustomHintWindow* hint = nullptr;
    // The hint window is found by its Unicode class name. It counts once it is visible and
    // FindControl knows it as a TUcCustomHintWindow.
    ASSERT_TRUE(PumpUntil([&] {
        HWND window = FindWindowW(L"TUcCustomHintWindow.UnicodeClass", nullptr);
        hint = window && IsWindowVisible(window) ? dynamic_cast<TUcCustomHintWindow*>(FindControl(window)) : nullptr;
        return hint != nullptr;
    }));
    EXPECT_EQ(ControlGetWideText(hint), kChinese);
    Application->CancelHint();
    Application->SetHintPause(500);
}

TEST(WideCaptions, AfterTheLayersEndATrappedWindowPassesNothingOnAndItsEndFreesTheControl) {
    TFormWithEdit f;
    HWND edit = f.edit->Handle();
    // StopWideCaptions ends the layer while the edit's window is still trapped; restart brings the
    // layer back when the block ends.
    StopWideCaptions();
    {
        TScopeExit restart([] { StartWideCaptions(); });
        // The message goes nowhere: 0 comes back, and the class library's handler records nothing.
        EXPECT_EQ(SendMessageW(edit, WM_CHAR, 'x', 1), 0);
        EXPECT_TRUE(f.edit->chars.empty()) << "the class library heard of it";
        wchar_t text[8] = L"?";
        // WM_GETTEXT also answers 0 and leaves the buffer as it was.
        EXPECT_EQ(SendMessageW(edit, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(text)), 0);
        EXPECT_STREQ(text, L"?");

        // The window's end: the control holds it no longer.
        SendMessageW(edit, WM_DESTROY, 0, 0);
        EXPECT_FALSE(f.edit->HandleAllocated());
        EXPECT_EQ(FindControl(edit), nullptr);
        TOwnedWindow(edit).Reset();
    }
}

TEST(WideCaptions, TheHintWindowWritesInTheHintTextColour) {
    auto hint = MakeOwned<TUcCustomHintWindow>(nullptr);
    // Whatever colour its own font was given.
    hint->Font()->SetColor(GetSysColor(COLOR_INFOTEXT) == RGB(255, 0, 0) ? clBlue : clRed);
    THintPainting p = PaintHint(*hint, L"Hint " + kChinese, 0);
    ASSERT_FALSE(p.expected.empty());
    EXPECT_TRUE(p.painted == p.expected);
    // Rules out both paintings being blank, which would also make them equal.
    EXPECT_TRUE(p.painted != PaintedOnWhite(hint->ClientWidth(), hint->ClientHeight(), [](HDC) {}))
        << "nothing was written";
}

TEST(WideCaptions, AHintWindowReadingFromRightToLeftWritesAndMeasuresSo) {
    TSysLocale locale = SysLocale;
    // SysLocale is copied and put back by TScopeExit. With MiddleEast set, the window's
    // right-to-left reading order is expected to take effect.
    TScopeExit restore([&] { SysLocale = locale; });
    SysLocale.MiddleEast = true;
    auto hint = MakeOwned<TRightToLeftHintWindow>(nullptr);
    // The text ends in neutral characters, which the two reading orders place differently, so the
    // painting must differ from one drawn without DT_RTLREADING.
    const std::wstring text = L"abc (1)!";
    THintPainting p = PaintHint(*hint, text, DT_RTLREADING);
    ASSERT_FALSE(p.expected.empty());
    EXPECT_TRUE(p.painted == p.expected);
    EXPECT_TRUE(p.painted != PaintHint(*hint, text, 0).expected) << "the order made no difference here";

    // Its size is measured in the same order.
    TFormWithEdit f;
    ControlSetWideHint(f.edit, text);
    THintInfo info;
    info.HintControl = f.edit;
    info.HintWindowClass = &TUcCustomHintWindow::StaticClass();
    f.edit->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_TRUE(IsWideHintData(&info));
    // DT_CALCRECT measures the text in a box 200 wide, the width given to CalcHintRect. The hint's
    // rectangle is expected to be 6 wider and 2 taller than that.
    RECT expected{0, 0, 200, 0};
    {
        TWindowDC dc(hint->Handle());
        TSelectedObject font(dc, FontHandle(*hint->Font()));
        DrawTextW(dc, text.c_str(), -1, &expected, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_RTLREADING);
    }
    TRect r = hint->CalcHintRect(200, info.HintStr, &info);
    EXPECT_EQ(r.right, expected.right + 6);
    EXPECT_EQ(r.bottom, expected.bottom + 2);

    // Elsewhere than on a right-to-left system the text reads as written.
    SysLocale.MiddleEast = false;
    p = PaintHint(*hint, text, 0);
    EXPECT_TRUE(p.painted == p.expected);
}

TEST(WideCaptions, TheLayerHoldsTheClassLibrarysAtoms) {
    char expected[32];
    // The control atom's name is Ambit followed by the process ID in 8 hex digits. The window
    // atom's name is ControlOfs followed by the module handle and the thread ID, each in 8 hex
    // digits.
    std::snprintf(expected, sizeof expected, "Ambit%.8X", static_cast<unsigned>(GetCurrentProcessId()));
    EXPECT_EQ(AtomName(UcControlAtom()), expected);
    char window[48];
    std::snprintf(window, sizeof window, "ControlOfs%.8X%.8X",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr))),
                  static_cast<unsigned>(GetCurrentThreadId()));
    EXPECT_EQ(AtomName(UcWindowAtom()), window);

    TFormWithEdit f;
    // The edit's window carries the edit under the control atom, and FindControl maps the window
    // back to the edit.
    EXPECT_EQ(GetPropA(f.edit->Handle(), MAKEINTATOM(UcControlAtom())), f.edit);
    EXPECT_EQ(FindControl(f.edit->Handle()), f.edit);
}
