/*
 * Tests page controls and their tab sheets by building a form, either read from the text layout in
 * kLayout or put together in code, then showing it and comparing the object state with what the
 * native tab window reports through TCM_ messages. Covers reading a layout and writing it back
 * out, the tabs following page captions, order and tab visibility, clicks and Ctrl+Tab changing
 * the page, and which of those changes raise the change events. Crlf prepares layout text for the
 * reader, and WindowDisplayRect gives the area the active page should fill.
 */
#include "classlib/comctrls/pagecontrol.h"

#include <gtest/gtest.h>

#include "classlib/comctrls/comctrls_test_support.h"
#include "classlib/core/filer.h"

namespace {

// Three pages: the second is named as active and holds a tree view, and the third has its tab
// hidden, so the window shows two tabs.
const char* const kLayout = R"(object Form1: TForm
  Left = 60
  Top = 60
  Width = 420
  Height = 320
  Caption = 'Pages'
  object PageControl1: TPageControl
    Left = 8
    Top = 8
    Width = 380
    Height = 260
    ActivePage = TabSheet2
    TabOrder = 0
    object TabSheet1: TTabSheet
      Caption = 'Allgemein'
    end
    object TabSheet2: TTabSheet
      Caption = 'Men'#252's'
      ImageIndex = 1
      object Tree1: TTreeView
        Left = 4
        Top = 4
        Width = 120
        Height = 100
        Indent = 19
        TabOrder = 0
      end
    end
    object TabSheet3: TTabSheet
      Caption = 'Versteckt'
      TabVisible = False
    end
  end
end
)";

// Puts a '\r' before each '\n', so "a\nb" becomes "a\r\nb"; other characters pass through
// unchanged.
std::string Crlf(const std::string& text) {
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

// Takes the client rectangle and lets the window shrink it to its display area (TCM_ADJUSTRECT
// with FALSE), which is where the active page should sit.
TRect WindowDisplayRect(TPageControl* pages) {
    RECT r;
    GetClientRect(pages->Handle(), &r);
    SendMessageA(pages->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

TEST(PageControl, PagesComeFromALayoutWithTheActivePageItNames) {
    auto form = MakeTestForm();
    ReadComponentFromText(form.get(), Crlf(kLayout));
    auto* pages = dynamic_cast<TPageControl*>(form->FindComponent("PageControl1"));
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->PageCount(), 3);
    TTabSheet* sheet1 = pages->Pages(0);
    TTabSheet* sheet2 = pages->Pages(1);
    EXPECT_EQ(sheet1->Name(), "TabSheet1");
    EXPECT_EQ(sheet2->Caption(), "Men\xFCs");
    EXPECT_EQ(sheet2->ImageIndex(), 1);
    EXPECT_EQ(sheet2->PageControl(), pages);
    EXPECT_EQ(sheet2->PageIndex(), 1);
    EXPECT_FALSE(pages->Pages(2)->TabVisible());
    EXPECT_EQ(pages->ActivePage(), sheet2);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_FALSE(sheet1->Visible());
    EXPECT_TRUE(sheet2->Visible());
    EXPECT_EQ(form->FindComponent("Tree1")->GetParentComponent(), sheet2);
    EXPECT_THROW(pages->Pages(3), EListError);

    ShowAndPump(form.get());
    // Only TabSheet3 has TabVisible = False, so two of the three pages get a tab.
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);  // the hidden tab is not shown
    // The hidden page comes last, so sheet2 is tab 1 as well as page 1.
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(sheet2->BoundsRect(), WindowDisplayRect(pages));
    EXPECT_TRUE(IsWindowVisible(sheet2->Handle()));
    // An inactive page may have no window yet, so a missing handle also passes.
    EXPECT_FALSE(sheet1->HandleAllocated() && IsWindowVisible(sheet1->Handle()));

    // Written again: pages nested in order, their places not stored.
    std::string text = WriteComponentToText(form.get());
    size_t p1 = text.find("object TabSheet1: TTabSheet"), p2 = text.find("object TabSheet2: TTabSheet");
    EXPECT_NE(p1, std::string::npos);
    EXPECT_LT(p1, p2);
    EXPECT_NE(text.find("ActivePage = TabSheet2"), std::string::npos);
    // TabSheet1 holds no nested objects, so the first "end" after its header closes its own block.
    std::string sheetPart = text.substr(p1, text.find("end", p1) - p1);
    EXPECT_EQ(sheetPart.find("Width"), std::string::npos) << sheetPart;
    EXPECT_EQ(sheetPart.find("Visible"), std::string::npos) << sheetPart;
}

TEST(PageControl, FirstShownPageIsActiveWhenTheLayoutNamesNone) {
    std::string layout = kLayout;
    // The removed line is 4 spaces, the 22 characters "ActivePage = TabSheet2" and a newline: 27
    // characters. If the text changes and find returns npos, erase throws std::out_of_range.
    layout.erase(layout.find("    ActivePage = TabSheet2\n"), 27);
    auto form = MakeTestForm();
    ReadComponentFromText(form.get(), Crlf(layout));
    auto* pages = dynamic_cast<TPageControl*>(form->FindComponent("PageControl1"));
    ASSERT_TRUE(pages);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(0));
    EXPECT_TRUE(pages->Pages(0)->Visible());
}

TEST(PageControl, TabsFollowThePagesAndClicksChangeThePage) {
    auto form = MakeTestForm();
    auto* pages = new TPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(8, 8, 360, 240);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"One", "Two", "Three"}) {
        auto* sheet = new TTabSheet(form.get());
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    ShowAndPump(form.get());

    int changes = 0;
    pages->OnChange = [&](TObject*) {
        ++changes;
        EXPECT_EQ(pages->ActivePage(), sheets[2]);
    };
    // Tab 2 is sheets[2] here, since all three tabs are shown. The handler above also checks that
    // ActivePage has already moved when OnChange runs.
    TPoint at = Centre(pages->TabRect(2));
    ClickAt(pages, at.x, at.y);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_TRUE(IsWindowVisible(sheets[2]->Handle()));
    EXPECT_FALSE(IsWindowVisible(sheets[0]->Handle()));

    // Renaming and reordering reach the tabs.
    sheets[1]->SetCaption("Zwei");
    // The order becomes Three, One, Zwei, so tab 2 shows the new caption. The active page Three
    // moves to the front, so the selection follows it to tab 0.
    sheets[2]->SetPageIndex(0);
    char text[32] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(pages->Handle(), TCM_GETITEMA, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "Zwei");
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETCURSEL, 0, 0), 0);

    // Hiding the active page's tab or freeing it brings up the next page.
    sheets[2]->SetTabVisible(false);
    // sheets[0], now at page index 1, is the page that follows the active one. Only two tabs
    // remain.
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
    sheets[0]->Free();
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(pages->PageCount(), 2);
    // Only the click raised OnChange. Setting captions, order, tab visibility and freeing pages
    // from code left the count at 1.
    EXPECT_EQ(changes, 1);  // none of that came from the user
}

// With the focus anywhere in the form, Ctrl+Tab and Ctrl+Shift+Tab turn
// the pages, wrapping around and passing over a page without a tab, with
// the events a click gives. A tab control on a page that holds the focus
// turns its own tabs instead.
TEST(PageControl, CtrlTabTurnsThePagesFromAnywhereInTheForm) {
    auto form = MakeTestForm(480, 320);
    auto* outside = new TTreeView(form.get());
    outside->SetParent(form.get());
    outside->SetBounds(8, 8, 80, 200);
    auto* pages = new TPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(100, 8, 360, 260);
    std::vector<TTabSheet*> sheets;
    for (const char* caption : {"One", "Two", "Hidden", "Four"}) {
        auto* sheet = new TTabSheet(form.get());
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    sheets[2]->SetTabVisible(false);
    auto* inner = new TTabControl(form.get());
    inner->SetParent(sheets[3]);
    inner->SetBounds(4, 4, 300, 180);
    inner->Tabs()->SetCommaText("A,B");
    auto* innerTree = new TTreeView(form.get());
    innerTree->SetParent(inner);
    innerTree->SetBounds(10, 40, 100, 100);
    ShowAndPump(form.get());
    ASSERT_TRUE(FocusInFront(form.get(), outside));

    std::vector<std::string> events;
    bool allow = true;
    // Evaluated when each event fires, so OnChanging records the old caption and OnChange the new
    // one.
    RecordTabEvents(pages, events, allow, [pages] { return pages->ActivePage()->Caption(); });

    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(events, (std::vector<std::string>{"changing One", "change Two"}));
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    // Tabs run One, Two, Four, and the page named Hidden is passed over between Two and Four.
    EXPECT_EQ(pages->ActivePage(), sheets[3]) << "the page without a tab is passed over";
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(pages->ActivePage(), sheets[0]) << "from the last page to the first";
    EXPECT_TRUE(IsWindowVisible(sheets[0]->Handle()));
    PressKeyHolding({VK_CONTROL, VK_SHIFT}, VK_TAB);
    EXPECT_EQ(pages->ActivePage(), sheets[3]) << "back from the first page to the last";
    // With the page without a tab left out, Four is the third shown tab (index 2).
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETCURSEL, 0, 0), 2) << "the window shows its tab";
    EXPECT_EQ(GetFocus(), outside->Handle()) << "the focus stays";

    // OnChanging now refuses the change, so only the "changing" event is recorded and the page
    // stays on Four.
    allow = false;
    events.clear();
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    EXPECT_EQ(events, (std::vector<std::string>{"changing Four"}));
    EXPECT_EQ(pages->ActivePage(), sheets[3]);

    // The focus inside the tab control on the page: that one turns.
    allow = true;
    events.clear();
    // Puts the focus in the tree inside the inner tab control on page Four, so Ctrl+Tab should
    // turn the inner tabs instead.
    ASSERT_TRUE(FocusInFront(form.get(), innerTree));
    PressKeyHolding({VK_CONTROL}, VK_TAB);
    // The inner tabs go from A (0) to B (1). The page control raises no events and keeps its page.
    EXPECT_EQ(inner->TabIndex(), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(pages->ActivePage(), sheets[3]);
}

}  // namespace
