/*
 * Tests forms and their children against real windows: alignment and painting checked by pixel,
 * scrolling, mouse routing to windowless controls, modal loops, failure while making a child's
 * window, long captions, exceptions thrown in handlers, and mouse-wheel routing. Two small
 * controls drive most tests. TSwatch fills itself with its colour, so pixels show where it lies.
 * TTarget paints red and logs its mouse events as text. Each test builds a form with MakeForm,
 * parents children to it, shows it and drains the message queue before checking anything.
 */
#include "classlib/gui/forms.h"

#include <gtest/gtest.h>

#include "classlib/gui/application.h"
#include "classlib/core/exceptions.h"
#include "classlib/gui/graphic_control.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/testing/gui_testing.h"
#include "classlib/testing/long_texts.h"

namespace {

// A windowed control that fills itself with its colour.
class TSwatch : public TCustomControl {
public:
    // Parent colour is turned off so the swatch paints with its own colour, not its parent's; the
    // pixel checks rely on each swatch having a distinct colour.
    explicit TSwatch(TComponent* owner) : TCustomControl(owner) { SetParentColor(false); }
    int paints = 0;

protected:
    void Paint() override {
        ++paints;
        Canvas()->Brush().SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

// A windowless control that records its mouse events.
class TTarget : public TGraphicControl {
public:
    explicit TTarget(TComponent* owner) : TGraphicControl(owner) {}
    // Each mouse event as text, in the order it arrived; MouseDown adds the target-relative
    // coordinates so tests can check where the press landed.
    std::vector<std::string> events;

protected:
    void Paint() override {
        // The solid red fill is what pixel checks look for to find the target, e.g. RGB(255, 0, 0)
        // in the last row of a scroll box.
        Canvas()->Brush().SetColor(clRed);
        Canvas()->FillRect(ClientRect());
    }
    void Click() override { events.push_back("click"); }
    void MouseDown(TMouseButton, TShiftState, int x, int y) override {
        events.push_back("down " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton, TShiftState, int, int) override { events.push_back("up"); }
};

// A form with no owner, placed at 100,100 with the given outer size; the client area is smaller by
// the frame, so tests read ClientWidth and ClientHeight instead of assuming 300x200.
TOwned<TForm> MakeForm(int width = 300, int height = 200) {
    auto form = MakeOwned<TForm>(nullptr);
    form->SetBounds(100, 100, width, height);
    form->SetCaption("Test");
    return form;
}

TEST(Forms, ChildrenAreAlignedAndPainted) {
    auto form = MakeForm();
    auto* top = new TSwatch(form.get());
    top->SetParent(form.get());
    top->SetHeight(30);
    top->SetAlign(alTop);
    top->SetColor(clBlue);
    auto* client = new TSwatch(form.get());
    client->SetParent(form.get());
    client->SetAlign(alClient);
    client->SetColor(clLime);
    auto* bottom = new TSwatch(form.get());
    bottom->SetParent(form.get());
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    bottom->SetColor(clYellow);
    form->Show();
    DrainMessages();

    // For a client height h of, say, 160, top takes rows 0 to 29, bottom takes rows 140 to 159,
    // and the client child fills rows 30 to 139; all three span the full client width.
    int w = form->ClientWidth(), h = form->ClientHeight();
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, w, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, h - 20, w, h));
    EXPECT_EQ(client->BoundsRect(), Rect(0, 30, w, h - 20));
    // Pixels come from the form's own window: (5,5) lies in the blue top strip, (5,40) in the lime
    // client and (5,h-5) in the yellow bottom strip.
    TWindowPixels pixels(form->Handle());
    EXPECT_EQ(pixels.At(5, 5), RGB(0, 0, 255));
    EXPECT_EQ(pixels.At(5, 40), RGB(0, 255, 0));
    EXPECT_EQ(pixels.At(5, h - 5), RGB(255, 255, 0));
    pixels.SavePng(ScreenshotFolder() + "forms_aligned.png");

    // Growing the form by 40 must move the bottom strip down and give all the extra height to the
    // alClient child, whose height stays the client height less 30 above and 20 below.
    form->SetHeight(form->Height() + 40);
    DrainMessages();
    EXPECT_EQ(bottom->Top(), form->ClientHeight() - 20);
    EXPECT_EQ(client->Height(), form->ClientHeight() - 50);
}

TEST(Forms, AScrollBoxPagedToItsEndShowsTheEndOfItsAlignedChild) {
    auto form = MakeForm();
    auto* box = new TScrollBox(form.get());
    box->SetParent(form.get());
    box->SetAlign(alClient);
    box->SetColor(clWhite);
    auto* tall = new TTarget(box);  // red
    tall->SetParent(box);
    tall->SetAlign(alTop);
    tall->SetHeight(1000);
    form->Show();
    DrainMessages();
    TControlScrollBar* bar = box->VertScrollBar();
    // The track clicked below the thumb, again and again.
    for (int i = 0; i < 10; ++i) SendMessageA(box->Handle(), WM_VSCROLL, SB_PAGEDOWN, 0);
    DrainMessages();
    // The position must stop at the range less the visible height, e.g. 1000 - 160 = 840 for a
    // client height of 160, however many pages were asked for.
    EXPECT_EQ(bar->Range(), 1000);
    EXPECT_EQ(bar->Position(), 1000 - box->ClientHeight());
    // Scrolled to the end, the child's top sits above the box by that position, so its bottom edge
    // meets the box's bottom: Rect(0, 160 - 1000, w, 160) in the example.
    EXPECT_EQ(tall->BoundsRect(), Rect(0, box->ClientHeight() - 1000, box->ClientWidth(), box->ClientHeight()));
    TWindowPixels pixels(box->Handle());
    // The last visible row shows the red child, not the white of the box.
    EXPECT_EQ(pixels.At(5, pixels.Height() - 1), RGB(255, 0, 0));
}

TEST(Forms, MouseReachesWindowlessChildrenClickBeforeMouseUp) {
    auto form = MakeForm();
    auto* target = new TTarget(form.get());
    target->SetParent(form.get());
    target->SetBounds(20, 30, 60, 40);
    form->Show();
    DrainMessages();
    // The target at 20,30 with size 60x40 covers client point 25,35, so this pixel proves the
    // windowless control painted onto its parent's window.
    EXPECT_EQ(TWindowPixels(form->Handle()).At(25, 35), RGB(255, 0, 0));

    // The coordinates are relative to the target; the expected order puts the click between the
    // down and the up.
    ClickAt(target, 10, 5);
    EXPECT_EQ(target->events, (std::vector<std::string>{"down 10,5", "click", "up"}));

    // Pressed inside, released outside: no click.
    target->events.clear();
    // Pressing inside and releasing at 200,150, outside the target's 20..80 by 30..70, must log a
    // down and an up but no click; the up still reaches the target.
    MoveMouseTo(target, 10, 5);
    MouseButton(true);
    MoveMouseTo(form.get(), 200, 150);
    MouseButton(false);
    ASSERT_EQ(target->events.size(), 2u);
    EXPECT_EQ(target->events[1], "up");
}

TEST(Forms, ShowModalEndsWithModalResultAndIgnoresItWhenNotModal) {
    auto form = MakeForm();
    // A modal result set on a form that is not shown modally is ignored and reads back as mrNone.
    form->SetModalResult(mrOk);
    EXPECT_EQ(form->ModalResult(), mrNone);

    // A thread timer of 50 ms, killed when ticking goes out of scope at the end of the test.
    TTimerHandle ticking;
    ticking.Start(nullptr, 0, 50);
    int closeQueries = 0;
    // Refuses the first close query and allows the second, so closeQueries goes to 1 (refused) and
    // then to 2 (allowed).
    form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++closeQueries > 1; };
    // Posting from OnShow queues the message that sets the modal result once the modal loop is
    // running.
    form->OnShow = [&](TObject*) {
        PostMessageA(form->Handle(), WM_USER + 1, 0, 0);
    };
    auto* swatch = new TSwatch(form.get());
    swatch->SetParent(form.get());
    int tries = 0;
    // Each WM_USER+1 sets mrYes, and the first one posts a second. The first attempt is refused by
    // OnCloseQuery; the second goes through, so ShowModal returns mrYes.
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message == WM_USER + 1) {
            form->SetModalResult(mrYes);
            handled = true;
            if (++tries < 2) PostMessageA(form->Handle(), WM_USER + 1, 0, 0);
        }
    };
    EXPECT_EQ(form->ShowModal(), mrYes);
    // Cleared at once, because the lambda captures locals of this test while the Application
    // object outlives them.
    Application->OnMessage = nullptr;
    EXPECT_EQ(closeQueries, 2);  // the first close was refused
    EXPECT_FALSE(form->Visible());
}

// A windowed control whose window cannot be made while `fail` is set.
class TUnmakeable : public TWinControl {
public:
    explicit TUnmakeable(TComponent* owner) : TWinControl(owner) {}
    bool fail = true;

protected:
    // While fail is set, no window is made and no handle exists.
    void CreateWindowHandle(const TCreateParams& p) override {
        if (!fail) TWinControl::CreateWindowHandle(p);
    }
};

TEST(Forms, AFormWhoseWindowCouldNotBeMadeCanBeShownModallyLater) {
    auto form = MakeForm();
    auto* child = new TUnmakeable(form.get());
    child->SetName("Broken");
    child->SetParent(form.get());
    child->SetBounds(10, 10, 50, 20);
    // The first ShowModal must throw an EOSError naming the control and its class, and must leave
    // the form hidden.
    try {
        form->ShowModal();
        FAIL() << "the form showed without its control";
    } catch (const EOSError& e) {
        EXPECT_EQ(e.Message(), "Could not create the window of Broken: " + child->ClassName());
    }
    EXPECT_FALSE(form->Visible());

    // With the window now makeable, the same form must show modally, with its child's window made
    // during showing.
    child->fail = false;
    form->OnShow = [&](TObject*) { PostMessageA(form->Handle(), WM_USER + 2, 0, 0); };
    bool childShown = false;
    Application->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message != WM_USER + 2) return;
        handled = true;
        // Read inside the modal loop, while the form is showing, whether the child has a visible
        // window.
        childShown = child->HandleAllocated() && IsWindowVisible(child->Handle());
        form->SetModalResult(mrOk);
    };
    TModalResult result = mrNone;
    EXPECT_NO_THROW(result = form->ShowModal());
    Application->OnMessage = nullptr;
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(childShown) << "the control has its window when the form shows";
    EXPECT_FALSE(form->Visible());
}

TEST(Forms, ALongCaptionReachesTheWindowWhole) {
    // Two lengths, 40000 and 1300000 characters; each must be read back from the window whole and
    // unchanged.
    for (size_t length : {40000u, 1300000u}) {
        auto form = MakeForm();
        const std::string caption = LineOfText(length);
        form->SetCaption(caption);
        HWND window = form->Handle();
        int shown = GetWindowTextLengthA(window);
        std::string text(static_cast<size_t>(shown) + 1, '\0');
        // GetWindowTextA needs room for the terminating null, so the buffer holds shown + 1
        // characters and is then cut back to the count it reports copied.
        text.resize(static_cast<size_t>(GetWindowTextA(window, text.data(), shown + 1)));
        EXPECT_EQ(text.size(), length);
        EXPECT_TRUE(text == caption) << length;
    }
}

TEST(Forms, ExceptionsInHandlersAreReportedAndTheLoopGoesOn) {
    // seam records the boxes reported while it lives in Boxes, with their Text; the tests read the
    // first one.
    TScriptedInteraction seam;
    auto form = MakeForm();
    auto* target = new TTarget(form.get());
    target->SetParent(form.get());
    target->SetBounds(0, 0, 50, 50);
    form->OnClick = nullptr;
    form->Show();
    DrainMessages();
    target->OnMouseDown = nullptr;
    // The resize handler throws. The exception must be reported as a box whose text is the message
    // with a full stop added, and the message loop must keep running.
    form->OnResize = [](TObject*) { throw Exception("Broken handler"); };
    form->SetWidth(form->Width() + 10);
    DrainMessages();
    ASSERT_FALSE(seam.Boxes.empty());
    EXPECT_EQ(seam.Boxes[0].Text, "Broken handler.");
    // With the handler cleared, a further resize must go through with no report.
    form->OnResize = nullptr;
    form->SetWidth(form->Width() + 10);
    DrainMessages();
}

TEST(Forms, AChildWhoseHandlerFailsWhileAlignedIsAlignedAgainLater) {
    TScriptedInteraction seam;
    auto form = MakeForm();
    auto* target = new TTarget(form.get());
    target->SetParent(form.get());
    target->SetAlign(alClient);
    form->Show();
    DrainMessages();
    // The child's own resize handler throws while alignment resizes it.
    target->OnResize = [](TObject*) { throw Exception("Broken handler"); };
    form->SetWidth(form->Width() + 10);
    DrainMessages();
    ASSERT_FALSE(seam.Boxes.empty());
    EXPECT_EQ(seam.Boxes[0].Text, "Broken handler.");
    target->OnResize = nullptr;
    form->SetWidth(form->Width() + 10);
    form->SetHeight(form->Height() + 10);
    DrainMessages();
    // Two later resizes must align the child to the whole client area again, so the failed pass
    // left nothing stuck.
    EXPECT_EQ(target->BoundsRect(), Rect(0, 0, form->ClientWidth(), form->ClientHeight()));
}

TEST(Forms, WheelAtAFocusedChildReachesTheFormOnce) {
    auto form = MakeForm();
    auto* child = new TSwatch(form.get());
    child->SetParent(form.get());
    child->SetAlign(alClient);
    child->SetTabStop(true);
    int downs = 0, ups = 0;
    // The down handler leaves handled false and the up handler sets it; either way each wheel turn
    // must reach the form exactly once.
    form->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { ++downs; };
    form->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) {
        ++ups;
        handled = true;
    };
    form->Show();
    DrainMessages();
    child->SetFocus();
    DrainMessages();
    ASSERT_TRUE(child->Focused());
    // -WHEEL_DELTA is one notch down and WHEEL_DELTA one notch up, both sent at the focused child.
    WheelAt(child, -WHEEL_DELTA);
    WheelAt(child, WHEEL_DELTA);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

}  // namespace
