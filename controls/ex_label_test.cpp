/*
 * Tests DrawTextWithShadow directly on bitmaps, and TExLabel on a shared form fixture, by reading
 * pixels back. A bitmap font keeps the pixel comparisons exact. The cases cover where shadows fall
 * and how they are measured, the defaults, auto-sizing, room for the last glyph, engraving,
 * vertical layout, accelerators, the focus frame and the deferred mouse leave. The form tests
 * drain or pump messages before reading pixels or state, because painting and focus changes arrive
 * through the message queue.
 */
#include "controls/ex_label.h"

#include <gtest/gtest.h>

#include "classlib/stdctrls/edit.h"
#include "classlib/stdctrls/test_support.h"
#include "classlib/gui/graphics_objects.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/testing/caption_ink.h"
#include "controls/bitmap_test_support.h"
#include "controls/thread_windows.h"

namespace {

using ExLabelOnForm = SharedFormTest;

// A bitmap font: its text pixels are exact.
constexpr const char* PlainFont = "MS Sans Serif";

SIZE MeasuredText(const TFont& font, const std::string& text) {
    auto bitmap = FilledBitmap(4, 4, clWhite);
    bitmap->Canvas()->SetFont(font);
    TRect r = Rect(0, 0, 0, 0);
    // DT_CALCRECT on an empty rect returns the single-line box without drawing anything; the small
    // bitmap only supplies a dc with the font selected.
    DrawTextA(bitmap->Canvas()->Handle(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT);
    return SIZE{RectWidth(r), RectHeight(r)};
}

// Text "Hi" in black with a red shadow on white; returns the pixels.
TOwned<TBitmap> Shadowed(int size, TShadowPosition position, int* height = nullptr, TRect* rect = nullptr) {
    auto bitmap = FilledBitmap(60, 40, clWhite);
    bitmap->Canvas()->Font().SetName(PlainFont);
    // A clear brush keeps the text from painting a white box over the shadow drawn just before it.
    bitmap->Canvas()->Brush().SetStyle(bsClear);
    HDC dc = bitmap->Canvas()->Handle();
    // The dc's colour on entry is the one DrawTextWithShadow uses for the text, so the text comes
    // out black and the shadow red.
    SetTextColor(dc, RGB(0, 0, 0));
    // Starting at (20,10) leaves room to the left and above for the negative offsets.
    TRect r = Rect(20, 10, 60, 40);
    int h = DrawTextWithShadow(dc, "Hi", 2, r, DT_LEFT, size, RGB(255, 0, 0), position);
    if (height) *height = h;
    if (rect) *rect = r;
    return bitmap;
}

TEST(ExLabel, ShadowsFallWhereTheirPositionSays) {
    // Size 0 gives the reference set of text pixels with no visible shadow.
    auto plain = Shadowed(0, spLeftTop);
    const struct {
        TShadowPosition Position;
        int Dx, Dy;
    } cases[] = {{spLeftTop, -2, -2}, {spLeftBottom, -2, 2}, {spRightBottom, 2, 2}, {spRightTop, 2, -2}};
    // For each position, every black reference pixel must stay black, and the pixel offset by (Dx,
    // Dy) must be red where the shadow shows or black where text covers it, never white.
    for (const auto& c : cases) {
        int height = 0;
        auto shadowed = Shadowed(2, c.Position, &height);
        int text = 0, shadow = 0, misplaced = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x) {
                if (At(*plain, x, y) != 0) continue;  // black in the plain text
                ++text;
                EXPECT_EQ(At(*shadowed, x, y), 0u);
                const uint32_t below = At(*shadowed, x + c.Dx, y + c.Dy);
                shadow += below == 0xFF0000u;
                misplaced += below != 0xFF0000u && below != 0;
            }
        // Requiring more than 10 text pixels keeps the checks below from passing over an empty
        // drawing.
        EXPECT_GT(text, 10);
        EXPECT_GT(shadow, 0) << c.Position;
        EXPECT_EQ(misplaced, 0) << c.Position;
        auto bitmap = FilledBitmap(4, 4, clWhite);
        bitmap->Canvas()->Font().SetName(PlainFont);
        // The returned height is the line height plus the shadow size, 2.
        EXPECT_EQ(height, MeasuredText(bitmap->Canvas()->Font(), "Hi").cy + 2);
    }
    // Size 0: the shadow lies under the text; nothing red shows.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_NE(At(*plain, x, y), 0xFF0000u);
}

TEST(ExLabel, MeasuringGivesTheUnionOfTextAndShadow) {
    auto bitmap = FilledBitmap(4, 4, clWhite);
    bitmap->Canvas()->Font().SetName(PlainFont);
    const SIZE text = MeasuredText(bitmap->Canvas()->Font(), "Hi");
    TRect r = Rect(20, 10, 60, 40);
    // A size-3 left-top shadow only widens the box up and to the left; the right and bottom edges
    // still come from the text.
    DrawTextWithShadow(bitmap->Canvas()->Handle(), "Hi", 2, r, DT_LEFT | DT_CALCRECT, 3, 0, spLeftTop);
    EXPECT_EQ(r, Rect(17, 7, 20 + text.cx, 10 + text.cy));
}

TEST_F(ExLabelOnForm, FreshLabelsHoldTheirDefaults) {
    auto* label = AddControl<TExLabel>(form, 10, 10, 65, 17);
    // A label without owner or parent shows the constructor's defaults, while the one on the form
    // is used for the style change.
    TOwned<TExLabel> fresh(New<TExLabel>(nullptr));
    EXPECT_EQ(fresh->Width(), 65);
    EXPECT_EQ(fresh->Height(), 17);
    EXPECT_FALSE(fresh->Transparent());
    EXPECT_TRUE(fresh->ControlStyle().Contains(csReplicatable));
    EXPECT_EQ(fresh->ShadowColor(), clBtnHighlight);
    EXPECT_EQ(fresh->ShadowSize(), 1);
    EXPECT_EQ(fresh->ShadowPos(), spLeftTop);
    EXPECT_TRUE(fresh->AutoSize());
    EXPECT_TRUE(fresh->ShowAccelChar());
    label->SetTransparent(true);
    EXPECT_FALSE(label->ControlStyle().Contains(csOpaque));
}

TEST_F(ExLabelOnForm, AutoSizeMeasuresTextAndShadowAndKeepsTheRightEdgeOfRightAlignedLabels) {
    // The left edge is not 0, so the check that right alignment keeps the right edge means
    // something.
    auto* label = AddControl<TExLabel>(form, 100, 10, 65, 17);
    label->Font()->SetName(PlainFont);
    const SIZE space = MeasuredText(*label->Font(), " ");
    // An empty caption, and a lone "&", measure one line (a blank).
    label->SetCaption("x");
    label->SetCaption("");
    // An empty caption measures like a space: two margin pixels on the width, and the plain line
    // height, since the upward shadow lies above 0 and does not move the bottom.
    EXPECT_EQ(label->Width(), space.cx + 2);
    EXPECT_EQ(label->Height(), space.cy);
    label->SetCaption("&");
    EXPECT_EQ(label->Height(), space.cy);

    label->SetCaption("Heading");
    const SIZE text = MeasuredText(*label->Font(), "Heading");
    // Left: the shadow's column; right: one more pixel after the text.
    EXPECT_EQ(label->Width(), text.cx + 2);
    EXPECT_EQ(label->Left(), 100);
    // A right-bottom shadow of 2 puts the union's right edge at 1+cx+2, and the margin pixel makes
    // the width cx+4.
    label->SetShadowPos(spRightBottom);
    label->SetShadowSize(2);
    EXPECT_EQ(label->Height(), text.cy + 2);  // the shadow below adds its size
    EXPECT_EQ(label->Width(), text.cx + 4);

    label->SetAlignment(taRightJustify);
    // The right edge is recorded before the longer caption; it must not move.
    const int right = label->Left() + label->Width();
    label->SetCaption("A longer heading");
    EXPECT_EQ(label->Left() + label->Width(), right);
    label->SetAlignment(taCenter);
    const int left = label->Left();
    label->SetCaption("Short");
    EXPECT_EQ(label->Left(), left);

    // With AutoSize off, word wrap waits for the next paint.
    label->SetAutoSize(false);
    const TRect bounds = label->BoundsRect();
    label->SetWordWrap(true);
    // The bounds stay put because SetWordWrap remeasures only while AutoSize is on.
    EXPECT_EQ(label->BoundsRect(), bounds);
}

// Fonts that place glyphs at fractional positions draw the last glyph a
// few pixels past the measured text: an auto-sized label makes room for it.
TEST_F(ExLabelOnForm, AutoSizedLabelsShowTheirLastGlyph) {
    const std::string captions[] = {"Background color of window:", "http://www.vortel.example/quillory/"};
    TExLabel* labels[2];
    // Both captions are far wider than the starting 65 pixels, so auto-sizing has to widen the
    // labels; ShowsWholeCaption then checks the painted ink.
    for (int i = 0; i < 2; ++i) {
        labels[i] = AddControl<TExLabel>(form, 10, 10 + 30 * i, 65, 17);
        labels[i]->SetCaption(captions[i]);
    }
    DrainMessages();
    TWindowPixels pixels(form->Handle());
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(ShowsWholeCaption(pixels, form->Handle(), labels[i], captions[i]));
}

// A label at (10, 10) in the bitmap font, sized by hand.
TExLabel* FixedLabel(TForm* form, const std::string& caption, int width, int height) {
    auto* label = AddControl<TExLabel>(form, 10, 10, 65, 17);
    label->Font()->SetName(PlainFont);
    label->SetCaption(caption);
    // AutoSize goes off after the caption is set, so the bounds set by hand next stay in place.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, width, height);
    return label;
}

TEST_F(ExLabelOnForm, DisabledLabelsAreEngraved) {
    auto* label = FixedLabel(form, "Engraved", 100, 30);
    // Size 0 makes the disabled drawing fall back to a one-pixel shadow at the lower right.
    label->SetShadowSize(0);
    label->SetEnabled(false);
    DrainMessages();
    TWindowPixels pixels(form->Handle());
    int grey = 0, highlightedBelowRight = 0;
    for (int y = 0; y < label->Height(); ++y)
        for (int x = 0; x < label->Width(); ++x) {
            // The label sits at (10,10) on the form, hence the offset on each pixel read.
            if ((pixels.At(10 + x, 10 + y) & 0xFFFFFF) != Rgb(clGrayText)) continue;
            ++grey;
            const COLORREF beside = pixels.At(11 + x, 11 + y) & 0xFFFFFF;
            // The pixel down and to the right is either highlight or another grey text pixel drawn
            // over it.
            highlightedBelowRight += beside == Rgb(clBtnHighlight) || beside == Rgb(clGrayText);
        }
    EXPECT_GT(grey, 10);
    EXPECT_EQ(highlightedBelowRight, grey);
}

// A line of text sits at the top, in the middle or at the bottom of a
// taller label; the spare room below text and shadow is split evenly in
// the middle.
TEST_F(ExLabelOnForm, LayoutPlacesTheTextVertically) {
    auto* label = FixedLabel(form, "Wm", 100, 90);
    label->SetColor(clYellow);
    label->SetShadowPos(spRightBottom);
    label->SetShadowSize(2);
    // For example, a 13-pixel text height gives a 15-pixel line, a centred top 37 pixels lower and
    // a bottom-aligned top 75 pixels lower.
    const int line = MeasuredText(*label->Font(), "Wm").cy + 2;  // the shadow below adds its size
    auto textTop = [&] {
        DrainMessages();
        TWindowPixels pixels(form->Handle());
        const TTextInPicture found = FindText(pixels, AreaInPicture(form->Handle(), label),
                                              FontHandle(*label->Font()), RGB(0, 0, 0), "Wm");
        EXPECT_TRUE(found.Found);
        return found.Origin.y;
    };
    const int top = textTop();
    label->SetLayout(tlCenter);
    EXPECT_EQ(textTop(), top + (90 - line) / 2);
    label->SetLayout(tlBottom);
    EXPECT_EQ(textTop(), top + 90 - line);
}

TEST_F(ExLabelOnForm, TheAcceleratorFocusesTheFocusControlUnlessSwitchedOff) {
    auto* edit = AddControl<TEdit>(form, 100, 40, 80, 21);
    auto* other = AddControl<TEdit>(form, 100, 80, 80, 21);
    auto* label = AddControl<TExLabel>(form, 10, 40, 65, 17);
    label->SetCaption("&Name");
    label->SetFocusControl(edit);
    other->SetFocus();
    // Perform returns the message's Result, and 1 means the label used the accelerator.
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n'), 1);
    EXPECT_TRUE(PumpUntil([&] { return edit->Focused(); }));

    other->SetFocus();
    label->SetShowAccelChar(false);
    // With prefix display off the same key goes unhandled, and the focus stays where it was.
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'n'), 0);
    DrainMessages();
    EXPECT_TRUE(other->Focused());

    // A freed focus control is forgotten.
    edit->Free();
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(ExLabelOnForm, TheFocusFrameFollowsTheFocusControl) {
    auto* edit = AddControl<TEdit>(form, 100, 40, 80, 21);
    auto* other = AddControl<TEdit>(form, 100, 80, 80, 21);
    auto* label = AddControl<TExLabel>(form, 10, 40, 65, 17);
    label->SetCaption("Framed");
    label->SetShowFocus(true);
    label->SetFocusControl(edit);
    edit->SetFocus();
    // The label learns of the focus change through CM_FOCUSCHANGED, so the state is polled while
    // messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return label->FocusShown(); }));
    other->SetFocus();
    EXPECT_TRUE(PumpUntil([&] { return !label->FocusShown(); }));
}

TEST_F(ExLabelOnForm, LeavingWhileTheButtonIsHeldWaitsForTheRelease) {
    // Enter and leave count only while the form is the thread's active window.
    SetActiveWindow(form->Handle());
    ASSERT_TRUE(PumpUntil([&] { return IsActiveWindowOfThisThread(); }));
    auto* label = AddControl<TExLabel>(form, 10, 10, 65, 17);
    label->SetAutoSize(false);
    label->SetCaption("Hover");
    int entered = 0, left = 0;
    label->OnMouseEnter = [&](TObject* sender) { entered += sender == label; };
    label->OnMouseLeave = [&](TObject* sender) { left += sender == label; };
    // Perform delivers the message directly, with no real cursor movement.
    label->Perform(CM_MOUSEENTER);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(label->MouseInControl());

    // The left press on the enabled label sets the held flag, so the leave that follows is held
    // back.
    MouseDownAt(label, 5, 5);
    label->Perform(CM_MOUSELEAVE);  // dragged out with the button held
    EXPECT_EQ(left, 0);
    // MouseUp clears the flag and retracks from the real cursor position, which is expected to lie
    // outside the label, so the held-back leave fires now.
    MouseUpAt(label, 200, 150);  // released outside
    EXPECT_EQ(left, 1);
    EXPECT_FALSE(label->MouseInControl());

    label->Perform(CM_MOUSEENTER);
    // CM_ENABLEDCHANGED retracks, and a disabled label no longer counts as under the mouse, so a
    // second leave fires.
    label->SetEnabled(false);  // a disabled label is not under the mouse
    EXPECT_EQ(left, 2);
}

}  // namespace
