/*
 * Implements a tab control that keeps its tab texts, per-tab objects and selected index in its own
 * fields and mirrors them into a SysTabControl32 window whenever one exists. TTabStrings exposes
 * the tab list as a string list, and every edit goes through InsertTab, DeleteTab, ClearTabs,
 * SetTabText or SetTabObject. Each of these updates tabs_ and tab_index_ first, sends the matching
 * message if there is a window, then calls TabsChanged. TabsChanged resends images, syncs the
 * selection and realigns children, or defers all of that to the end of an update. CreateWnd
 * replays the stored state into each new window, so a style change that recreates the window loses
 * nothing.
 */
#include "classlib/comctrls/tabcontrol.h"

#include <algorithm>

#include "classlib/core/class_builder.h"
#include "classlib/gui/forms.h"
#include "classlib/core/resstrings.h"
#include "classlib/core/strutils.h"

// The names are listed in the same order as the enumerators they stand for.
DEFINE_ENUM_TYPE(TTabStyle, "tsTabs", "tsButtons", "tsFlatButtons")
DEFINE_ENUM_TYPE(TTabPosition, "tpTop", "tpBottom", "tpLeft", "tpRight")

// ----------------------------------------------------------------- TTabStrings

const TClassInfo& TTabStrings::StaticClass() {
    // Registered under TStrings with no properties of its own.
    static const TClassInfo info = DefineClass<TTabStrings>("TTabStrings", &TStrings::StaticClass(), [](auto&) {});
    return info;
}

int TTabStrings::Count() const {
    return static_cast<int>(control_->tabs_.size());
}

std::string TTabStrings::Strings(int index) const {
    CheckIndex(index);
    return control_->tabs_[static_cast<size_t>(index)].Text;
}

// Goes through SetTabText so the window's item is updated as well as the stored text.
void TTabStrings::Put(int index, const std::string& s) {
    CheckIndex(index);
    control_->SetTabText(index, s);
}

TObject* TTabStrings::Objects(int index) const {
    CheckIndex(index);
    return control_->tabs_[static_cast<size_t>(index)].Object;
}

void TTabStrings::PutObject(int index, TObject* object) {
    CheckIndex(index);
    control_->SetTabObject(index, object);
}

int TTabStrings::AddObject(const std::string& s, TObject* object) {
    // With its object from the start: the tab's image may depend on it.
    int index = Count();
    InsertObject(index, s, object);
    return index;
}

// forInsert lets the index equal Count, which is how an append works.
void TTabStrings::InsertObject(int index, const std::string& s, TObject* object) {
    control_->CheckTabIndex(index, true);
    control_->InsertTab(index, s, object);
}

void TTabStrings::Delete(int index) {
    CheckIndex(index);
    control_->DeleteTab(index);
}

void TTabStrings::Clear() {
    control_->ClearTabs();
}

// Pending tab changes are applied before the window check, so the stored state is realigned even
// with no window. redraw_off_ records whether this update paused drawing, so the end of the update
// only turns drawing back on when this code turned it off.
void TTabStrings::SetUpdateState(bool updating) {
    TCustomTabControl& c = *control_;
    c.tabs_updating_ = updating;
    if (!updating) c.EndTabsUpdate();
    if (!c.WindowReady()) return;
    // WM_SETREDRAW also shows a window: only a shown one is paused.
    if (updating && IsWindowVisible(c.handle_)) {
        SendMessageA(c.handle_, WM_SETREDRAW, FALSE, 0);
        c.redraw_off_ = true;
    } else if (!updating && c.redraw_off_) {
        c.redraw_off_ = false;
        SendMessageA(c.handle_, WM_SETREDRAW, TRUE, 0);
        c.Invalidate();
    }
}

// ----------------------------------------------------------- TCustomTabControl

const TClassInfo& TCustomTabControl::StaticClass() {
    // All properties are hidden here and published by TTabControl.
    static const TClassInfo info =
        DefineClass<TCustomTabControl>("TCustomTabControl", &TWinControl::StaticClass(), [](auto& c) {
            PROPERTY(c, HotTrack).Default(false).Hidden();
            PROPERTY(c, Images).Hidden();
            PROPERTY(c, MultiLine).Default(false).Hidden();
            PROPERTY(c, Style).Default(tsTabs).Hidden();
            PROPERTY(c, TabPosition).Default(tpTop).Hidden();
            // Tabs before TabIndex: an index needs its tabs.
            PROPERTY(c, Tabs).Hidden();
            PROPERTY(c, TabIndex).Default(-1).Hidden();
            EVENT(c, OnChange).Hidden();
            EVENT(c, OnChanging).Hidden();
        });
    return info;
}

const TClassInfo& TTabControl::StaticClass() {
    static const TClassInfo info = DefineClass<TTabControl>("TTabControl", &TCustomTabControl::StaticClass(), [](auto& c) {
        c.Creatable();
        c.PublishAll("Align", "DragCursor", "DragMode", "Enabled", "Font", "HotTrack", "Images", "MultiLine",
                     "ParentFont", "ParentShowHint", "ShowHint", "Style", "TabOrder", "TabPosition", "TabStop",
                     "Tabs", "TabIndex", "Visible", "OnChange", "OnChanging", "OnEnter", "OnExit", "OnMouseDown",
                     "OnMouseMove", "OnMouseUp", "OnResize");
        // Matches the SetTabStop(true) in the constructor, so a true value is not written to a
        // layout.
        c.Publish("TabStop").Default(true);
    });
    return info;
}

TCustomTabControl::TCustomTabControl(TComponent* owner)
    : TWinControl(owner),
      tab_strings_(std::make_unique<TTabStrings>(this)),
      images_link_(std::make_unique<TChangeLink>()) {
    // The default size is 289 by 193, keeping the current position.
    SetControlStyle(TControlStyle{csAcceptsControls, csDoubleClicks, csClickEvents});
    SetBounds(Left(), Top(), 289, 193);
    SetTabStop(true);
    // Whenever the image list reports a change through the link, its handle is sent to the window
    // again and the children are realigned.
    images_link_->OnChange = [this](TObject*) { ApplyImages(); };
}

TCustomTabControl::~TCustomTabControl() = default;

void TCustomTabControl::BeforeDestruction() {
    Destroying();  // no more alignment
    // Detaches from the image list while the control still exists.
    SetImages(nullptr);
    TWinControl::BeforeDestruction();
}

// --- tabs -------------------------------------------------------------------

void TCustomTabControl::CheckTabIndex(int index, bool forInsert) const {
    // For example, with 3 tabs, indexes 0 to 2 pass for a lookup, and 0 to 3 pass for an insert.
    int limit = static_cast<int>(tabs_.size()) + (forInsert ? 1 : 0);
    if (index < 0 || index >= limit) throw EListError(Format(LoadStr(SListIndexError), {index}));
}

void TCustomTabControl::SendTab(UINT message, int index) {
    const TTab& tab = tabs_[static_cast<size_t>(index)];
    // The text is copied because pszText needs a writable char buffer.
    std::string text = tab.Text;
    TCITEMA item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = text.data();
    item.iImage = GetImageIndex(index);
    SendMessageA(handle_, message, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TCustomTabControl::InsertTab(int index, const std::string& text, TObject* object) {
    // Selection example: the selected tab is 0 and a tab is inserted at 0, so the selection
    // becomes 1 and stays on the same tab. Only tabs after the new one moved, so an append passes
    // the count and no images are resent.
    tabs_.insert(tabs_.begin() + index, TTab{text, object});
    // The first tab is selected; the selected one keeps its place.
    if (tab_index_ < 0) tab_index_ = 0;
    else if (index <= tab_index_) ++tab_index_;
    if (WindowReady()) SendTab(TCM_INSERTITEMA, index);
    TabsChanged(index + 1);
}

void TCustomTabControl::DeleteTab(int index) {
    // Deleting index 2 with tab 3 selected moves the selection to 2. Deleting the selected last
    // tab of 4 also gives 3 >= 3, so the selection becomes 2. Deleting the only tab gives -1.
    tabs_.erase(tabs_.begin() + index);
    // Deleting the selected tab selects the one that takes its place.
    int count = static_cast<int>(tabs_.size());
    if (index < tab_index_ || tab_index_ >= count) --tab_index_;
    if (WindowReady()) SendMessageA(handle_, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    TabsChanged(index);
}

void TCustomTabControl::ClearTabs() {
    tabs_.clear();
    tab_index_ = -1;
    if (WindowReady()) SendMessageA(handle_, TCM_DELETEALLITEMS, 0, 0);
    TabsChanged(0);  // no tab left to move
}

void TCustomTabControl::SetTabText(int index, const std::string& text) {
    tabs_[static_cast<size_t>(index)].Text = text;
    if (!WindowReady()) return;
    SendTab(TCM_SETITEMA, index);
    // No tab moved, so no images are resent. The selection is shown again and the children are
    // realigned, because a new text width can change the rows.
    TabsChanged(static_cast<int>(tabs_.size()));
}

void TCustomTabControl::SetTabObject(int index, TObject* object) {
    tabs_[static_cast<size_t>(index)].Object = object;
    // The tab's image may depend on its object.
    SendTabImage(index);
}

// While updating, only the lowest moved index below the current count is kept. A pure text change
// passes the count, which records nothing but still marks the update as changed.
void TCustomTabControl::TabsChanged(int firstMoved) {
    // A tab's image goes by its place and its own object: only the tabs that
    // moved need theirs again, so adding tabs one by one stays linear.
    if (tabs_updating_) {
        tabs_changed_ = true;
        if (firstMoved < static_cast<int>(tabs_.size())) first_moved_tab_ = std::min(first_moved_tab_, firstMoved);
        return;
    }
    if (WindowReady()) {
        UpdateTabImages(firstMoved);
        ShowTabIndex();
    }
    Realign();
}

// The saved index is reset before TabsChanged runs. If no tab moved it stays INT_MAX, so no images
// are sent but the selection and alignment still run.
void TCustomTabControl::EndTabsUpdate() {
    if (!tabs_changed_) return;
    int firstMoved = first_moved_tab_;
    tabs_changed_ = false;
    first_moved_tab_ = INT_MAX;
    TabsChanged(firstMoved);
}

void TCustomTabControl::UpdateTabImages(int from) {
    // A negative from is clamped to 0.
    for (int i = std::max(from, 0); i < static_cast<int>(tabs_.size()); ++i) SendTabImage(i);
}

void TCustomTabControl::SendTabImage(int index) {
    if (!WindowReady()) return;
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    item.iImage = GetImageIndex(index);
    SendMessageA(handle_, TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

int TCustomTabControl::GetImageIndex(int tabIndex) {
    return tabIndex;
}

void TCustomTabControl::SetTabIndex(int32_t index) {
    // Ignored, without any event, when the index is below -1, at or past the count, or already
    // selected. Code that sets the index never raises OnChanging or OnChange.
    if (index < -1 || index >= static_cast<int32_t>(tabs_.size()) || index == tab_index_) return;
    tab_index_ = index;
    ShowTabIndex();
}

void TCustomTabControl::ShowTabIndex() {
    if (!WindowReady()) return;
    // TCM_SETCURSEL is only sent when the window shows a different selection.
    if (SendMessageA(handle_, TCM_GETCURSEL, 0, 0) != tab_index_)
        SendMessageA(handle_, TCM_SETCURSEL, static_cast<WPARAM>(tab_index_), 0);
}

bool TCustomTabControl::CanChange() {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    return allow;
}

void TCustomTabControl::Change() {
    if (OnChange) OnChange(this);
}

void TCustomTabControl::SelectNextTab(bool goForward) {
    const int count = static_cast<int>(tabs_.size());
    if (count == 0) return;
    // Going back adds count-1 instead of subtracting 1, so the modulo never sees a negative
    // number. With 3 tabs and tab 0 selected, (0+2)%3 gives 2. With no selection, going forward
    // picks the first tab and going back picks the last.
    int next = tab_index_ < 0 ? (goForward ? 0 : count - 1) : (tab_index_ + (goForward ? 1 : count - 1)) % count;
    // With a single tab, next equals the current index, so nothing happens and no event fires.
    if (next == tab_index_ || !CanChange()) return;
    SetTabIndex(next);
    Change();
}

namespace {

// The innermost tab control around the control with the keyboard focus.
TCustomTabControl* TabControlAroundFocus() {
    // Walks up from the control that owns the focused window through its parents.
    for (TControl* c = FindControlAround(GetFocus()); c; c = c->Parent())
        if (auto* tabs = dynamic_cast<TCustomTabControl*>(c)) return tabs;
    return nullptr;
}

}  // namespace

bool TCustomTabControl::TakesCtrlTab(const TMessage& m) {
    // The form passes the key on to its controls. With the focus anywhere
    // in the form, the tab control takes it; with several, the one around
    // the focus.
    if (m.WParam != VK_TAB || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
    if (!WindowReady() || !Showing() || !IsWindowEnabled(handle_)) return false;
    TCustomTabControl* around = TabControlAroundFocus();
    // With no tab control around the focus, any enabled, showing tab control takes the key.
    return !around || around == this;
}

// --- appearance ------------------------------------------------------------------

void TCustomTabControl::SetTabStyleFlag(bool& flag, bool value) {
    // These flags are window creation styles, so a change needs a new window.
    if (flag == value) return;
    flag = value;
    RecreateWnd();
    Realign();
}

void TCustomTabControl::SetHotTrack(bool value) {
    SetTabStyleFlag(hot_track_, value);
}

void TCustomTabControl::SetMultiLine(bool value) {
    SetTabStyleFlag(multi_line_, value);
}

void TCustomTabControl::SetTabPosition(TTabPosition value) {
    if (tab_position_ == value) return;
    tab_position_ = value;
    RecreateWnd();
    Realign();
}

void TCustomTabControl::SetStyle(TTabStyle value) {
    if (style_ == value) return;
    style_ = value;
    RecreateWnd();
    Realign();
}

void TCustomTabControl::SetImages(TCustomImageList* images) {
    if (images_ == images) return;
    RelinkImageList(this, images_, images, images_link_.get());
    ApplyImages();
}

void TCustomTabControl::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == opRemove && component == images_) SetImages(nullptr);
}

void TCustomTabControl::ApplyImages() {
    if (!WindowReady()) return;
    // A null handle removes the image list from the window.
    HIMAGELIST list = images_ ? images_->Handle() : nullptr;
    SendMessageA(handle_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    Invalidate();
    Realign();  // images change the tabs' height
}

// --- the window ---------------------------------------------------------------

void TCustomTabControl::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    CreateSubClass(p, WC_TABCONTROLA);
    if (style_ != tsTabs) p.Style |= TCS_BUTTONS;
    if (style_ == tsFlatButtons) p.Style |= TCS_FLATBUTTONS;
    if (multi_line_) p.Style |= TCS_MULTILINE;
    if (hot_track_) p.Style |= TCS_HOTTRACK;
    switch (tab_position_) {
    case tpTop: break;
    case tpBottom: p.Style |= TCS_BOTTOM; break;
    // Vertical tabs are always given TCS_MULTILINE as well.
    case tpLeft: p.Style |= TCS_VERTICAL | TCS_MULTILINE; break;
    case tpRight: p.Style |= TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE; break;
    }
    // Clearing these class styles stops a resize from repainting the whole window.
    p.WindowClass.style &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TCustomTabControl::CreateWnd() {
    // A new window does not start with drawing paused.
    redraw_off_ = false;
    TWinControl::CreateWnd();
    HIMAGELIST list = images_ ? images_->Handle() : nullptr;
    // The image list is set before the items are inserted, so each item is added with its image.
    SendMessageA(handle_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    for (int i = 0; i < static_cast<int>(tabs_.size()); ++i) SendTab(TCM_INSERTITEMA, i);
    SendMessageA(handle_, TCM_SETCURSEL, static_cast<WPARAM>(tab_index_), 0);
    Realign();
}

bool TCustomTabControl::CanHaveWindow() const {
    // The topmost parent must be a form or have a parent window outside this framework.
    const TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    return dynamic_cast<const TCustomForm*>(top) || top->ParentWindow();
}

bool TCustomTabControl::TopWindowWanted() const {
    const TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    return top->HandleAllocated() || top->Visible();
}

TRect TCustomTabControl::DisplayRect() {
    TRect r = Rect(0, 0, Width(), Height());
    AdjustClientRect(r);
    return r;
}

// The window's client rectangle is converted to the display area by TCM_ADJUSTRECT with FALSE.
// Without a window, the rectangle passed in goes straight to the base class.
void TCustomTabControl::AdjustClientRect(TRect& rect) {
    // Only the window knows how much room its tabs take: children to place
    // make one, once the form has a window or is being shown. A form read
    // from its layout and not shown yet makes none for this: its children
    // are placed again when the window comes (CreateWnd).
    if (!handle_ && ControlCount() > 0 && CanHaveWindow() && TopWindowWanted() &&
        !ComponentState().Contains(csDestroying))
        HandleNeeded();
    if (handle_) {
        GetClientRect(handle_, &rect);
        SendMessageA(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
    }
    TWinControl::AdjustClientRect(rect);
}

int TCustomTabControl::IndexOfTabAt(int x, int y) {
    if (!WindowReady()) return -1;
    TCHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    // TCM_HITTEST returns -1 when the point is on no tab.
    return static_cast<int>(SendMessageA(handle_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
}

TRect TCustomTabControl::TabRect(int index) {
    TRect r{0, 0, 0, 0};
    // Returns an empty rectangle when there is no window or the message fails.
    if (WindowReady() && !SendMessageA(handle_, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)))
        r = TRect{0, 0, 0, 0};
    return r;
}

void TCustomTabControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CN_NOTIFY: CNNotify(m); return;
    case CM_DIALOGKEY:
        if (TakesCtrlTab(m)) {
            // Shift held means moving to the previous tab. A result of 1 marks the key as used.
            SelectNextTab(GetKeyState(VK_SHIFT) >= 0);
            m.Result = 1;
            return;
        }
        break;
    case CM_FONTCHANGED:
        // The base class handles the new font first; Realign then runs because the font changes
        // how tall the tabs are.
        TWinControl::Dispatch(m);
        Realign();
        return;
    }
    TWinControl::Dispatch(m);
}

void TCustomTabControl::CNNotify(TMessage& m) {
    auto* header = reinterpret_cast<NMHDR*>(m.LParam);
    m.Result = 0;
    switch (header->code) {
    case TCN_SELCHANGING:
        // Returning TRUE for TCN_SELCHANGING makes the window keep the current tab.
        m.Result = CanChange() ? FALSE : TRUE;
        return;
    case TCN_SELCHANGE:
        // The new index is read back from the window, because the user's click already changed it
        // there.
        tab_index_ = static_cast<int32_t>(SendMessageA(handle_, TCM_GETCURSEL, 0, 0));
        Change();
        return;
    }
}
