/*
 * Tests that tabs and the selection work before a window exists and carry over into it, and that a
 * style change rebuilding the window keeps them. Other tests check that only moved tabs have their
 * images resent, and that an update sends them once at its end. Further tests cover placing an
 * alClient child in the display area, click and Ctrl+Tab changes with OnChanging and OnChange, and
 * writing to and reading from a text layout. Most tests build a form with MakeTestForm and a
 * 300×200 tab control from AddTabs, then compare the framework's state with what the window
 * reports through messages.
 */
#include "classlib/comctrls/tabcontrol.h"

#include <gtest/gtest.h>

#include "classlib/comctrls/comctrls_test_support.h"
#include "classlib/core/filer.h"
#include "classlib/gui/graphic_control.h"
#include "classlib/testing/sent_message_counter.h"

namespace {

// A child that fills itself with its colour.
class TPatch : public TCustomControl {
public:
    explicit TPatch(TComponent* owner) : TCustomControl(owner) {
        SetParentColor(false);
        // The yellow fill lets the last test check, from the window's pixels, that the child was
        // drawn.
        SetColor(clYellow);
    }

protected:
    void Paint() override {
        Canvas()->Brush().SetColor(Color());
        Canvas()->FillRect(ClientRect());
    }
};

TTabControl* AddTabs(TForm* form) {
    auto* tabs = new TTabControl(form);
    tabs->SetName("Tabs1");
    tabs->SetParent(form);
    tabs->SetBounds(10, 10, 300, 200);
    return tabs;
}

std::string WindowTabText(TTabControl* tabs, int index) {
    char text[100] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The buffer is zeroed, so a failed TCM_GETITEMA gives an empty string.
    item.cchTextMax = sizeof text;
    SendMessageA(tabs->Handle(), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

// Notes OnChanging and OnChange with the tab index each sees.
void RecordTabIndexEvents(TTabControl* tabs, std::vector<std::string>& events, const bool& allow) {
    // Each event is recorded with TabIndex at the moment it fires, so OnChanging shows the old
    // index and OnChange the new one.
    RecordTabEvents(tabs, events, allow, [tabs] { return std::to_string(tabs->TabIndex()); });
}

TRect WindowDisplayRect(TTabControl* tabs) {
    RECT r;
    GetClientRect(tabs->Handle(), &r);
    // Works out the display area the same way AdjustClientRect does, straight from the window, so
    // children's bounds can be compared with it.
    SendMessageA(tabs->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

TEST(TabControl, TabsAndIndexLiveWithoutAWindowAndPassIntoIt) {
    auto form = MakeTestForm();
    TTabControl* tabs = AddTabs(form.get());
    EXPECT_EQ(tabs->TabIndex(), -1);
    tabs->Tabs()->Add("One");
    // Trace: after "Zero" is inserted at 0, the tabs are Zero, One, Two, Three with index 1. The
    // index is set to 3 (Three), and deleting index 3 leaves index 2 (Two), which is then renamed.
    EXPECT_EQ(tabs->TabIndex(), 0);  // the first tab is selected
    tabs->Tabs()->Add("Two");
    tabs->Tabs()->Add("Three");
    tabs->Tabs()->Insert(0, "Zero");
    EXPECT_EQ(tabs->TabIndex(), 1);  // "One" keeps its selection
    tabs->SetTabIndex(3);
    tabs->SetTabIndex(7);  // outside: ignored
    EXPECT_EQ(tabs->TabIndex(), 3);
    tabs->Tabs()->Delete(3);  // the selected one: the last left takes over
    EXPECT_EQ(tabs->TabIndex(), 2);
    tabs->Tabs()->Put(2, "Zwei");
    EXPECT_EQ(tabs->Tabs()->Text(), "Zero\r\nOne\r\nZwei\r\n");
    EXPECT_FALSE(tabs->HandleAllocated());

    ShowAndPump(form.get());
    HWND window = tabs->Handle();
    EXPECT_EQ(SendMessageA(window, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(WindowTabText(tabs, 2), "Zwei");
    EXPECT_EQ(SendMessageA(window, TCM_GETCURSEL, 0, 0), 2);
    tabs->Tabs()->Delete(0);
    // Deleting tab 0, below the selection at 2, moves the selection to 1.
    EXPECT_EQ(SendMessageA(window, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(WindowTabText(tabs, 0), "One");
    tabs->Tabs()->Clear();
    EXPECT_EQ(tabs->TabIndex(), -1);
    EXPECT_EQ(SendMessageA(window, TCM_GETITEMCOUNT, 0, 0), 0);
}

int WindowTabImage(TTabControl* tabs, int index) {
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    SendMessageA(tabs->Handle(), TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

TEST(TabControl, OnlyTabsThatMoveAreSentAgainAndAnUpdateSendsThemOnce) {
    auto form = MakeTestForm();
    TTabControl* tabs = AddTabs(form.get());
    ShowAndPump(form.get());
    TSentMessageCounter counter(tabs->Handle(), TCM_SETITEMA, TCM_SETITEMA);
    // Each append sends only TCM_INSERTITEMA. The moved range starts at the new count, so no
    // TCM_SETITEMA is sent.
    for (int i = 0; i < 50; ++i) tabs->Tabs()->Add("Tab " + std::to_string(i));
    EXPECT_EQ(counter.Count(), 0);  // appended: no other tab moved
    // With 51 tabs after the insert, tabs 41 to 50 moved, so 10 image messages are sent.
    tabs->Tabs()->Insert(40, "Before the last ten");
    EXPECT_EQ(counter.Count(), 10);

    // In an update every tab is sent at most once, at its end.
    tabs->Tabs()->BeginUpdate();
    // Inserting 50 tabs at the front and deleting the first gives 51+50-1 = 100 tabs, with "Front
    // 48" first. No image messages are sent until EndUpdate, which then resends every tab from 0.
    for (int i = 0; i < 50; ++i) tabs->Tabs()->Insert(0, "Front " + std::to_string(i));
    tabs->Tabs()->Delete(0);
    EXPECT_EQ(counter.Count(), 10);
    tabs->Tabs()->EndUpdate();
    int count = tabs->Tabs()->Count();
    EXPECT_EQ(count, 100);
    EXPECT_LE(counter.Count(), 10 + count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(WindowTabImage(tabs, i), i);
    EXPECT_EQ(WindowTabText(tabs, 0), "Front 48");
    EXPECT_EQ(SendMessageA(tabs->Handle(), TCM_GETCURSEL, 0, 0), tabs->TabIndex());
    // Each insert at 0 raised the selection by one, and the delete lowered it by one, so it stays
    // on "Tab 0".
    EXPECT_EQ(WindowTabText(tabs, tabs->TabIndex()), "Tab 0");
}

// Tabs whose picture goes by their object: a flagged tab shows picture 7.
class TFlaggedTabs : public TTabControl {
public:
    using TTabControl::TTabControl;
    TObject Flag;

protected:
    // Keeps the default of using the tab's own index unless the tab holds Flag.
    int GetImageIndex(int tabIndex) override { return Tabs()->Objects(tabIndex) == &Flag ? 7 : tabIndex; }
};

TEST(TabControl, AnObjectPutOnATabSendsItsPictureAgain) {
    auto form = MakeTestForm();
    auto* tabs = new TFlaggedTabs(form.get());
    tabs->SetParent(form.get());
    tabs->Tabs()->Add("One");
    tabs->Tabs()->Add("Two");
    ShowAndPump(form.get());
    // PutObject resends only tab 1's image, picture 7; tab 0 keeps image 0.
    tabs->Tabs()->PutObject(1, &tabs->Flag);
    EXPECT_EQ(WindowTabImage(tabs, 0), 0);
    EXPECT_EQ(WindowTabImage(tabs, 1), 7);
    tabs->Tabs()->PutObject(1, nullptr);
    EXPECT_EQ(WindowTabImage(tabs, 1), 1);
}

TEST(TabControl, AFormNotShownMakesNoWindowToPlaceChildrenAndPlacesThemWhenShown) {
    auto form = MakeTestForm();
    TTabControl* tabs = AddTabs(form.get());
    tabs->Tabs()->SetCommaText("Alpha,Beta");
    auto* child = new TPatch(form.get());
    child->SetParent(tabs);
    child->SetAlign(alClient);
    // Neither the form nor the tab control has a window yet: placing the child did not force one.
    EXPECT_FALSE(form->HandleAllocated());
    EXPECT_FALSE(tabs->HandleAllocated());

    ShowAndPump(form.get());
    EXPECT_EQ(child->BoundsRect(), WindowDisplayRect(tabs));
    TRect shown = child->BoundsRect();
    // A top above 0 means the child sits below the row of tabs, not at the control's top edge.
    EXPECT_GT(shown.top, 0);  // below the tabs

    // A form that has its window already places them at once, shown or not.
    auto other = MakeTestForm();
    // The form has a window but is not shown. TopWindowWanted is therefore true, and the tab
    // control gets a window as soon as a child needs placing.
    other->HandleNeeded();
    TTabControl* otherTabs = AddTabs(other.get());
    otherTabs->Tabs()->SetCommaText("Alpha,Beta");
    auto* otherChild = new TPatch(other.get());
    otherChild->SetParent(otherTabs);
    otherChild->SetAlign(alClient);
    EXPECT_TRUE(otherTabs->HandleAllocated());
    // The same size and the same tabs give the same display area as on the shown form.
    EXPECT_EQ(otherChild->BoundsRect(), shown);
}

TEST(TabControl, StyleChangeMakesANewWindowKeepingTabsIndexAndChildPlace) {
    auto form = MakeTestForm();
    TTabControl* tabs = AddTabs(form.get());
    tabs->Tabs()->SetCommaText("Alpha,Beta,Gamma");
    tabs->SetTabIndex(1);
    auto* child = new TPatch(form.get());
    child->SetParent(tabs);
    child->SetAlign(alClient);
    ShowAndPump(form.get());
    EXPECT_EQ(child->BoundsRect(), WindowDisplayRect(tabs));

    // The new style is a creation style, so the control builds a new window and replays its three
    // tabs and index 1 into it.
    tabs->SetStyle(tsFlatButtons);
    DrainMessages();
    LONG style = GetWindowLongA(tabs->Handle(), GWL_STYLE);
    EXPECT_EQ(style & (TCS_BUTTONS | TCS_FLATBUTTONS), TCS_BUTTONS | TCS_FLATBUTTONS);
    EXPECT_EQ(SendMessageA(tabs->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(WindowTabText(tabs, 2), "Gamma");
    EXPECT_EQ(SendMessageA(tabs->Handle(), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(tabs->TabIndex(), 1);
    // The child still has its window after the tab control's window was rebuilt.
    EXPECT_TRUE(child->HandleAllocated());
    EXPECT_EQ(child->BoundsRect(), WindowDisplayRect(tabs));

    tabs->SetStyle(tsTabs);
    DrainMessages();
    EXPECT_EQ(GetWindowLongA(tabs->Handle(), GWL_STYLE) & TCS_BUTTONS, 0);
    EXPECT_EQ(child->BoundsRect(), WindowDisplayRect(tabs));
}

TEST(TabControl, ClientChildFollowsTheDisplayAreaAsTabsWrap) {
    auto form = MakeTestForm();
    TTabControl* tabs = AddTabs(form.get());
    // Multiple rows are enabled before any tabs exist, so the window is created with
    // TCS_MULTILINE.
    tabs->SetMultiLine(true);
    tabs->Tabs()->Add("First");
    auto* child = new TPatch(form.get());
    child->SetParent(tabs);
    child->SetAlign(alClient);
    ShowAndPump(form.get());
    TRect oneRow = child->BoundsRect();
    EXPECT_EQ(oneRow, WindowDisplayRect(tabs));

    // Twelve long tabs in a 300-pixel-wide control are meant to wrap into more rows. That pushes
    // the display area, and the alClient child, further down.
    for (int i = 0; i < 12; ++i) tabs->Tabs()->Add("A rather long tab " + std::to_string(i));
    DrainMessages();
    EXPECT_GT(SendMessageA(tabs->Handle(), TCM_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(child->BoundsRect(), WindowDisplayRect(tabs));
    EXPECT_GT(child->Top(), oneRow.top);

    // Back to one row when they go.
    while (tabs->Tabs()->Count() > 1) tabs->Tabs()->Delete(1);
    DrainMessages();
    EXPECT_EQ(child->BoundsRect(), oneRow);

    // The child is drawn in that area.
    TWindowPixels pixels(tabs->Handle());
    TPoint inside = Centre(child->BoundsRect());
    // The centre of the child shows the TPatch yellow, RGB(255, 255, 0).
    EXPECT_EQ(pixels.At(inside.x, inside.y), RGB(255, 255, 0));
}

TEST(TabControl, ClickChangesTheTabWithOnChangingAndOnChange) {
    auto form = MakeTestForm();
    TTabControl* tabs = AddTabs(form.get());
    tabs->Tabs()->SetCommaText("One,Two,Three");
    ShowAndPump(form.get());

    std::vector<std::string> events;
    bool allow = true;
    RecordTabIndexEvents(tabs, events, allow);

    // SetTabIndex changes the selection without OnChanging or OnChange.
    tabs->SetTabIndex(1);  // from code: no events
    EXPECT_TRUE(events.empty());

    TPoint at = Centre(tabs->TabRect(2));
    EXPECT_EQ(tabs->IndexOfTabAt(at.x, at.y), 2);
    ClickAt(tabs, at.x, at.y);
    // OnChanging sees the old index 1, and OnChange sees the new index 2.
    EXPECT_EQ(events, (std::vector<std::string>{"changing 1", "change 2"}));
    EXPECT_EQ(tabs->TabIndex(), 2);

    allow = false;
    at = Centre(tabs->TabRect(0));
    ClickAt(tabs, at.x, at.y);
    // Only "changing 2" was added: the window kept tab 2 and OnChange did not fire.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(tabs->TabIndex(), 2);
    EXPECT_EQ(SendMessageA(tabs->Handle(), TCM_GETCURSEL, 0, 0), 2);
}

// As a person turns the tabs from the keyboard: the focus in a control on
// the tab control, Ctrl+Tab forward and Ctrl+Shift+Tab back, wrapping
// around, with the events a click gives.
TEST(TabControl, CtrlTabTurnsTheTabsWithTheEventsOfAClick) {
    auto form = MakeTestForm();
    TTabControl* tabs = AddTabs(form.get());
    tabs->Tabs()->SetCommaText("One,Two,Three");
    auto* tree = new TTreeView(form.get());
    tree->SetParent(tabs);
    tree->SetBounds(10, 40, 120, 100);
    ShowAndPump(form.get());
    // The focus must be on a control inside the tab control, so TakesCtrlTab finds this tab
    // control around it.
    ASSERT_TRUE(FocusInFront(form.get(), tree));

    std::vector<std::string> events;
    bool allow = true;
    RecordTabIndexEvents(tabs, events, allow);

    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(events, (std::vector<std::string>{"changing 0", "change 1"}));
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    // Three presses from tab 0 go 1, 2 and then wrap to 0, two events each.
    EXPECT_EQ(tabs->TabIndex(), 0) << "from the last tab to the first";
    PressKeyHolding({VK_CONTROL, VK_SHIFT}, VK_TAB);
    EXPECT_EQ(tabs->TabIndex(), 2) << "back from the first tab to the last";
    EXPECT_EQ(SendMessageA(tabs->Handle(), TCM_GETCURSEL, 0, 0), 2) << "the window shows it";
    // Four key changes so far, each giving "changing" and "change".
    EXPECT_EQ(events.size(), 8u);
    EXPECT_EQ(GetFocus(), tree->Handle()) << "the focus stays";

    // OnChanging keeps the tab; OnChange does not follow.
    allow = false;
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(tabs->TabIndex(), 2);
    EXPECT_TRUE(events.size() == 9u && events.back() == "changing 2");
    EXPECT_EQ(SendMessageA(tabs->Handle(), TCM_GETCURSEL, 0, 0), 2);

    // Tab alone still moves the focus, not the tab.
    allow = true;
    events.clear();
    // Without Ctrl, TakesCtrlTab refuses the key, so the usual focus move happens.
    PressKey(VK_TAB);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(tabs->TabIndex(), 2);
}

TEST(TabControl, TabsAndIndexTravelThroughALayout) {
    auto form = MakeTestForm();
    form->SetName("Form1");
    TTabControl* tabs = AddTabs(form.get());
    tabs->Tabs()->SetCommaText("One,Two");
    // The index is written after Tabs, so reading it back finds the tabs already present.
    tabs->SetTabIndex(1);
    tabs->SetStyle(tsButtons);
    std::string text = WriteComponentToText(form.get());
    EXPECT_NE(text.find("Tabs.Strings = ("), std::string::npos);
    EXPECT_NE(text.find("TabIndex = 1"), std::string::npos);

    auto copy = MakeTestForm();
    ReadComponentFromText(copy.get(), text);
    // AddTabs named the control "Tabs1", which is how the read copy is found.
    auto* read = dynamic_cast<TTabControl*>(copy->FindComponent("Tabs1"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Tabs()->CommaText(), "One,Two");
    EXPECT_EQ(read->TabIndex(), 1);
    EXPECT_EQ(read->Style(), tsButtons);
}

}  // namespace
