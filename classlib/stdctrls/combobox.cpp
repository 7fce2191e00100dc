/*
 * Implements a combo box over the Windows COMBOBOX class. Its entries and selected index live in
 * the window when there is one, and otherwise in saved_items_ and saved_index_. TComboBoxStrings,
 * the Items list, asks ItemsInWindow first, which may create the window. It then either sends CB_
 * messages or edits the saved vector, keeping the saved index on the same entry. CreateWnd moves
 * the saved entries into each new window and DestroyWnd reads them back, so recreating the window
 * for style, sorting or item height keeps the list. Reflected notifications arrive through
 * Dispatch as CN_ messages and become OnChange, OnClick, OnDropDown and owner-draw events, while a
 * hooked edit field procedure reports its focus to the form.
 */
#include "classlib/stdctrls/combobox.h"

#include <algorithm>

#include "classlib/gui/callback_barrier.h"
#include "classlib/core/class_builder.h"
#include "classlib/gui/application.h"
#include "classlib/gui/forms.h"
#include "classlib/core/lists.h"
#include "classlib/core/scoped_count.h"
#include "classlib/core/resstrings.h"
#include "classlib/gui/scoped_win32.h"
#include "classlib/stdctrls/window_needs.h"

// The names follow the same order as the styles table in CreateParams, which is indexed by style_.
DEFINE_ENUM_TYPE(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                 "csOwnerDrawVariable")

namespace {

// Window property names set on the hooked edit field: one holds the owning combo box, the other
// the edit field's previous window procedure.
const char* const kComboProp = "QuilloryComboBox";
const char* const kEditProcProp = "QuilloryEditProc";

// The order of sorted combo boxes (CBS_SORT compares like this).
bool SortsBefore(const std::string& a, const std::string& b) {
    // Used both to insert into the sorted saved list in AddObject and to sort it in SetSorted, so
    // the windowless order follows the same case-insensitive rule.
    return lstrcmpiA(a.c_str(), b.c_str()) < 0;
}

[[noreturn]] void RaiseInsertError() {
    // Raised when the window rejects an entry, that is when CB_ADDSTRING or CB_INSERTSTRING
    // returns a negative value.
    throw EOutOfMemory("Could not add the entry to the combo box");
}

}  // namespace

// --- items ------------------------------------------------------------------------

const TClassInfo& TComboBoxStrings::StaticClass() {
    static const TClassInfo info =
        DefineClass<TComboBoxStrings>("TComboBoxStrings", &TStrings::StaticClass(), [](auto&) {});
    return info;
}

int TComboBoxStrings::Count() const {
    // ItemsInWindow may create the window here, so merely asking for the count can move the saved
    // entries into a new window.
    if (combo_->ItemsInWindow()) return static_cast<int>(SendMessageA(combo_->handle_, CB_GETCOUNT, 0, 0));
    return static_cast<int>(combo_->saved_items_.size());
}

std::string TComboBoxStrings::Strings(int index) const {
    if (combo_->ItemsInWindow()) {
        // The length is asked for first; CB_ERR for an index out of range raises the list index
        // error before any buffer is made.
        LRESULT length = SendMessageA(combo_->handle_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
        if (index < 0 || length == CB_ERR) RaiseListError(SListIndexError, index);
        // One extra byte for the terminating null that CB_GETLBTEXT writes after the text.
        std::string text(static_cast<size_t>(length) + 1, '\0');
        length = SendMessageA(combo_->handle_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                              reinterpret_cast<LPARAM>(text.data()));
        // Trims the buffer to the copied length: for "abc" the buffer holds 4 bytes and is cut to
        // 3.
        text.resize(length == CB_ERR ? 0 : static_cast<size_t>(length));
        return text;
    }
    CheckIndex(index);
    return combo_->saved_items_[static_cast<size_t>(index)].String;
}

TObject* TComboBoxStrings::Objects(int index) const {
    // Checked against Count, which answers from whichever place currently holds the entries.
    CheckIndex(index);
    // The item data slot holds the object pointer itself.
    if (combo_->ItemsInWindow())
        return reinterpret_cast<TObject*>(SendMessageA(combo_->handle_, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
    return combo_->saved_items_[static_cast<size_t>(index)].Object;
}

void TComboBoxStrings::PutObject(int index, TObject* object) {
    CheckIndex(index);
    if (combo_->ItemsInWindow()) {
        SendMessageA(combo_->handle_, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
        return;
    }
    combo_->saved_items_[static_cast<size_t>(index)].Object = object;
}

int TComboBoxStrings::AddObject(const std::string& s, TObject* object) {
    if (combo_->ItemsInWindow()) {
        // In a window with CBS_SORT the returned index is where the window placed the string, not
        // necessarily the end.
        LRESULT index = SendMessageA(combo_->handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
        if (index < 0) RaiseInsertError();
        SendMessageA(combo_->handle_, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object));
        return static_cast<int>(index);
    }
    auto& items = combo_->saved_items_;
    size_t at = items.size();
    if (combo_->sorted_) {
        // upper_bound places the new entry after any entries that compare equal
        // case-insensitively: adding "b" to {a, B, c} stops at "c", giving index 2 and {a, B, b,
        // c}.
        at = static_cast<size_t>(std::upper_bound(items.begin(), items.end(), s, [](const std::string& v, const TStringItem& item) {
                                     return SortsBefore(v, item.String);
                                 }) - items.begin());
    }
    items.insert(items.begin() + static_cast<long>(at), TStringItem{s, object});
    // Keeps the saved selection on the same entry. An entry inserted at or before it pushes it
    // down by one (selected 2, insert at 1 gives 3). A selection of -1 never moves, since at is
    // never negative.
    if (combo_->saved_index_ >= static_cast<int>(at)) ++combo_->saved_index_;
    return static_cast<int>(at);
}

void TComboBoxStrings::InsertObject(int index, const std::string& s, TObject* object) {
    // An index equal to Count appends. Like CB_INSERTSTRING, which does not sort, the saved path
    // below inserts at the given position even when sorted_ is set.
    if (index < 0 || index > Count()) RaiseListError(SListIndexError, index);
    if (combo_->ItemsInWindow()) {
        LRESULT at = SendMessageA(combo_->handle_, CB_INSERTSTRING, static_cast<WPARAM>(index),
                                  reinterpret_cast<LPARAM>(s.c_str()));
        if (at < 0) RaiseInsertError();
        SendMessageA(combo_->handle_, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(object));
        return;
    }
    auto& items = combo_->saved_items_;
    items.insert(items.begin() + index, TStringItem{s, object});
    if (combo_->saved_index_ >= index) ++combo_->saved_index_;
}

void TComboBoxStrings::Delete(int index) {
    CheckIndex(index);
    if (combo_->ItemsInWindow()) {
        SendMessageA(combo_->handle_, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
        return;
    }
    auto& items = combo_->saved_items_;
    items.erase(items.begin() + index);
    int& selected = combo_->saved_index_;
    // Deleting the selected entry leaves nothing selected. Without an edit field the text was that
    // entry's, so it is cleared too. A selection after the deleted entry moves up by one.
    if (selected == index) {
        selected = -1;
        if (!combo_->HasEditField()) combo_->SetStoredText("");
    } else if (selected > index) {
        --selected;
    }
}

void TComboBoxStrings::Clear() {
    if (combo_->ItemsInWindow()) {
        // CB_RESETCONTENT empties the edit field as well. The text is therefore read first and put
        // back quietly where there is an edit field.
        std::string text = combo_->Text();
        SendMessageA(combo_->handle_, CB_RESETCONTENT, 0, 0);
        if (combo_->HasEditField()) combo_->SetWindowTextQuietly(text);
        return;
    }
    combo_->saved_items_.clear();
    combo_->saved_index_ = -1;
    // As in Delete, a combo box without an edit field loses its text along with its entries.
    if (!combo_->HasEditField()) combo_->SetStoredText("");
}

void TComboBoxStrings::SetUpdateState(bool updating) {
    // Without a window there is nothing to redraw, and this path does not create one.
    if (!combo_->HandleAllocated()) return;
    // Redraw is off while updating is true; turning it back on is followed by a repaint of the
    // whole control.
    SendMessageA(combo_->handle_, WM_SETREDRAW, updating ? FALSE : TRUE, 0);
    if (!updating) combo_->Refresh();
}

// --- combo box -----------------------------------------------------------------------

const TClassInfo& TCustomComboBox::StaticClass() {
    static const TClassInfo info =
        DefineClass<TCustomComboBox>("TCustomComboBox", &TWinControl::StaticClass(), [](auto& c) {
            PROPERTY(c, Style).Default(csDropDown).Hidden();
            PROPERTY(c, DropDownCount).Default(8).Hidden();
            PROPERTY(c, ItemHeight).Default(16).Hidden();
            PROPERTY(c, ItemIndex).Default(-1).Hidden();
            PROPERTY(c, MaxLength).Default(0).Hidden();
            PROPERTY(c, Sorted).Default(false).Hidden();
            PROPERTY(c, Items).Hidden();
            EVENT(c, OnChange).Hidden();
            EVENT(c, OnDrawItem).Hidden();
            EVENT(c, OnDropDown).Hidden();
            EVENT(c, OnMeasureItem).Hidden();
        });
    return info;
}

const TClassInfo& TComboBox::StaticClass() {
    static const TClassInfo info = DefineClass<TComboBox>("TComboBox", &TCustomComboBox::StaticClass(), [](auto& c) {
        c.Creatable();
        // Style comes before the items, which come last: the list is read
        // into a combo box of its final kind, after the drawing events.
        c.PublishAll("Style", "Color", "Ctl3D", "DragCursor", "DragMode", "DropDownCount", "Enabled", "Font",
                     "ItemHeight", "ItemIndex", "MaxLength", "ParentColor", "ParentCtl3D", "ParentFont",
                     "ParentShowHint", "ShowHint", "Sorted", "TabOrder", "TabStop", "Text", "Visible", "OnChange",
                     "OnClick", "OnDblClick", "OnDrawItem", "OnDropDown", "OnEnter", "OnExit", "OnKeyDown",
                     "OnKeyPress", "OnKeyUp", "OnMeasureItem", "Items");
        // These defaults match what the constructor sets with SetParentColor(false) and
        // SetTabStop(true).
        c.Publish("ParentColor").Default(false);
        c.Publish("TabStop").Default(true);
    });
    return info;
}

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner), items_(MakeOwned<TComboBoxStrings>(this)), canvas_(std::make_unique<TControlCanvas>(this)) {
    // SetStyle takes csFixedHeight away again for csSimple.
    SetControlStyle(TControlStyle{csSetCaption, csDoubleClicks, csFixedHeight});
    SetBounds(0, 0, 145, 21);
    SetTabStop(true);
    SetParentColor(false);
}

TCustomComboBox::~TCustomComboBox() = default;

// Answers whether the entries live in the window. With no window it tries to make one unless
// keep_items_ is set or CanCreateHandle refuses, so most list calls create the window as soon as
// the parent allows it.
bool TCustomComboBox::ItemsInWindow() {
    if (HandleAllocated()) return true;
    if (keep_items_ || !CanCreateHandle(this)) return false;
    HandleNeeded();
    // HandleNeeded can still leave no handle, in which case the saved list is used.
    return HandleAllocated();
}

// Reads every entry back from the window, text and object, for DestroyWnd to keep.
std::vector<TStringItem> TCustomComboBox::WindowItems() const {
    std::vector<TStringItem> items;
    int count = static_cast<int>(SendMessageA(handle_, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        LRESULT length = SendMessageA(handle_, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        // At least one byte, so data() has room for the null even when the length is 0 or CB_ERR.
        std::string text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
        length = SendMessageA(handle_, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(length > 0 ? static_cast<size_t>(length) : 0);
        auto* object = reinterpret_cast<TObject*>(SendMessageA(handle_, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
        // CB_ERR from CB_GETITEMDATA is taken as no object.
        items.push_back({std::move(text), object == reinterpret_cast<TObject*>(CB_ERR) ? nullptr : object});
    }
    return items;
}

// Case-insensitive whole-string search returning the entry's index or -1. Unlike the list methods
// it never creates a window.
int TCustomComboBox::FindExact(const std::string& text) const {
    if (HandleAllocated())
        return static_cast<int>(SendMessageA(handle_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(text.c_str())));
    // Without a window the same case-insensitive match runs over the saved entries, and the first
    // match wins.
    for (size_t i = 0; i < saved_items_.size(); ++i)
        if (lstrcmpiA(saved_items_[i].String.c_str(), text.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

int TCustomComboBox::ItemIndex() const {
    // While loading, an index read from the layout is held until the items arrive, and reading it
    // back returns the held value.
    if (ComponentState().Contains(csLoading) && loading_index_ != -1) return loading_index_;
    // The const_cast is needed because ItemsInWindow may create the window.
    if (const_cast<TCustomComboBox*>(this)->ItemsInWindow())
        return static_cast<int>(SendMessageA(handle_, CB_GETCURSEL, 0, 0));
    return saved_index_;
}

void TCustomComboBox::SetItemIndex(int value) {
    if (ComponentState().Contains(csLoading)) {
        // The items follow later in the layout.
        loading_index_ = value;
        return;
    }
    if (ItemsInWindow()) {
        // CB_SETCURSEL is sent only when the index differs. Given -1 or an index past the end, it
        // clears the selection.
        if (ItemIndex() != value) SendMessageA(handle_, CB_SETCURSEL, static_cast<WPARAM>(value), 0);
        return;
    }
    SelectKept(value);
}

void TCustomComboBox::SelectKept(int index) {
    // As the window does: an invalid index selects nothing and clears the text.
    if (index < 0 || index >= static_cast<int>(saved_items_.size())) index = -1;
    saved_index_ = index;
    // With two entries, both 2 and -3 become -1 and leave an empty text.
    SetStoredText(index >= 0 ? saved_items_[static_cast<size_t>(index)].String : std::string());
}

void TCustomComboBox::Loaded() {
    TWinControl::Loaded();
    // Loading alone makes no window: a form read from its layout gets its
    // windows when it is shown.
    int index = std::exchange(loading_index_, -1);
    if (index != -1) {
        // With a window the selection goes through CB_SETCURSEL; otherwise it is applied to the
        // saved list without making a window.
        if (HandleAllocated()) SetItemIndex(index);
        else SelectKept(index);
    } else if (!HasEditField() && !StoredText().empty() && !HandleAllocated()) {
        // A list style shows the entry its text names.
        int found = FindExact(StoredText());
        // A text that names no entry is dropped, leaving nothing selected.
        saved_index_ = found;
        if (found < 0) SetStoredText("");
    }
}

void TCustomComboBox::SetTextValue(const std::string& value) {
    // While loading, or with an edit field, the text is stored as it stands, and repeating the
    // same text is ignored. quiet_text_ is raised meanwhile, so CNCommand does not turn the
    // resulting edit change into OnChange. Otherwise the text picks an entry: "Apple" selects the
    // entry "apple", and an unknown text selects -1 and clears the text.
    if (ComponentState().Contains(csLoading) || HasEditField()) {
        if (GetText() == value) return;
        {
            TScopedCount quiet(quiet_text_);
            TWinControl::SetTextValue(value);
        }
        return;
    }
    // Without an edit field only an entry's text can be shown.
    SetItemIndex(FindExact(value));
}

// Raises quiet_text_ while the window text is set, so CNCommand does not report any edit change
// this brings about as OnChange.
void TCustomComboBox::SetWindowTextQuietly(const std::string& text) {
    TScopedCount quiet(quiet_text_);
    SetWindowTextA(handle_, text.c_str());
}

void TCustomComboBox::SetStyle(TComboBoxStyle value) {
    if (style_ == value) return;
    style_ = value;
    // Only csSimple, whose list is always shown, may take any height.
    if (value == csSimple) SetControlStyle(ControlStyle() - csFixedHeight);
    else SetControlStyle(ControlStyle() + csFixedHeight);
    if (!HandleAllocated() && !HasEditField()) {
        // Without an edit field the text is the selected entry's.
        int index = saved_index_;
        SetStoredText(index >= 0 && index < static_cast<int>(saved_items_.size())
                          ? saved_items_[static_cast<size_t>(index)].String
                          : std::string());
    }
    // A new window is needed for the new CBS_ style; DestroyWnd and CreateWnd carry the entries
    // across.
    RecreateWnd();
}

void TCustomComboBox::SetItemHeight(int32_t value) {
    // Zero and negative heights are ignored.
    if (value <= 0 || item_height_ == value) return;
    item_height_ = value;
    RecreateWnd();
}

void TCustomComboBox::SetSorted(bool value) {
    if (sorted_ == value) return;
    sorted_ = value;
    // With a window, the new CBS_SORT flag needs a new window; CreateWnd then adds the entries one
    // by one and the window sorts them.
    if (HandleAllocated()) {
        RecreateWnd();
        return;
    }
    // Turning sorting off keeps the saved order as it is.
    if (!value) return;
    // Keep the selected entry selected where sorting puts it.
    std::vector<size_t> order(saved_items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorting indices stably keeps equal entries in their old order and lets the old selected
    // index be mapped to its new place. For {c, a, B} with "c" selected (0), the order is {1, 2,
    // 0}, giving {a, B, c} with 2 selected.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return SortsBefore(saved_items_[a].String, saved_items_[b].String);
    });
    std::vector<TStringItem> sorted;
    int selected = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (static_cast<int>(order[i]) == saved_index_) selected = static_cast<int>(i);
        sorted.push_back(saved_items_[order[i]]);
    }
    saved_items_ = std::move(sorted);
    saved_index_ = selected;
}

void TCustomComboBox::SetDropDownCount(int32_t value) {
    // At least one entry tall, and applied to the window at once even when the value is unchanged.
    drop_down_count_ = std::max(value, 1);
    AdjustDropDown();
}

void TCustomComboBox::SetMaxLength(int32_t value) {
    // Negative values become 0, which CB_LIMITTEXT takes as no limit of its own.
    if (value < 0) value = 0;
    if (max_length_ == value) return;
    max_length_ = value;
    if (HandleAllocated()) SendMessageA(handle_, CB_LIMITTEXT, static_cast<WPARAM>(value), 0);
}

bool TCustomComboBox::DroppedDown() const {
    // False without a window, and none is created to answer.
    return HandleAllocated() && SendMessageA(handle_, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool value) {
    SendMessageA(Handle(), CB_SHOWDROPDOWN, value ? TRUE : FALSE, 0);
}

void TCustomComboBox::Clear() {
    // The text is emptied first, so items_->Clear, which keeps and restores the edit text,
    // restores an empty one.
    SetText("");
    items_->Clear();
}

void TCustomComboBox::CreateParams(TCreateParams& p) {
    TWinControl::CreateParams(p);
    CreateSubClass(p, "COMBOBOX");
    // Indexed by style_ in TComboBoxStyle's order; both owner-draw styles are drop-down lists.
    static const DWORD styles[] = {CBS_DROPDOWN, CBS_SIMPLE, CBS_DROPDOWNLIST, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                   CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE};
    // CBS_HASSTRINGS keeps the strings in the window even for owner-drawn styles, which
    // CB_GETLBTEXT and CB_FINDSTRINGEXACT rely on.
    p.Style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | styles[style_];
    if (sorted_) p.Style |= CBS_SORT;
}

void TCustomComboBox::CreateWnd() {
    TWinControl::CreateWnd();
    // Each new window gets the stored limit afresh.
    SendMessageA(handle_, CB_LIMITTEXT, static_cast<WPARAM>(max_length_), 0);
    HookEditField();
    // saved_items_ is emptied before adding, so after a failure it holds only the entries the
    // window did not take.
    std::vector<TStringItem> items = std::move(saved_items_);
    saved_items_.clear();
    int selected = std::exchange(saved_index_, -1);
    // A sorted window places the entries itself: follow the selected one.
    int newSelected = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        LRESULT at = SendMessageA(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].String.c_str()));
        if (at < 0) {
            // Keep what the window could not take rather than lose it.
            saved_items_.assign(items.begin() + static_cast<long>(i), items.end());
            RaiseInsertError();
        }
        SendMessageA(handle_, CB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(items[i].Object));
        // newSelected follows the selected entry, and any later entry placed at or before it
        // pushes it down one. For saved {b, a, c} with "b" selected, "b" lands at 0, "a" lands at
        // 0 so the selection becomes 1, and "c" lands at 2 so it stays 1.
        if (static_cast<int>(i) == selected) newSelected = static_cast<int>(at);
        else if (newSelected >= 0 && at <= newSelected) ++newSelected;
    }
    if (newSelected >= 0) SendMessageA(handle_, CB_SETCURSEL, static_cast<WPARAM>(newSelected), 0);
    // The stored text is set after the selection, which replaces the edit text with the selected
    // entry's.
    if (HasEditField()) SetWindowTextQuietly(StoredText());
    // Heights and the drop-down size are set only once the entries are in.
    ApplyItemHeights();
    AdjustDropDown();
}

void TCustomComboBox::ApplyItemHeights() {
    // A font set after the measuring may have sized the selection field
    // for the font; owner-drawn entries keep their measured height.
    if (style_ != csOwnerDrawFixed && style_ != csOwnerDrawVariable) return;
    // -1 addresses the selection field. 0 sets the height of every entry for the fixed style,
    // while the variable style keeps each height measured per entry.
    SendMessageA(handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), measured_field_height_);
    if (style_ == csOwnerDrawFixed) SendMessageA(handle_, CB_SETITEMHEIGHT, 0, item_height_);
}

void TCustomComboBox::DestroyWnd() {
    // Entries and selection are copied out before the base class destroys the window, so the next
    // CreateWnd can put them back.
    saved_items_ = WindowItems();
    saved_index_ = static_cast<int>(SendMessageA(handle_, CB_GETCURSEL, 0, 0));
    TWinControl::DestroyWnd();
}

void TCustomComboBox::HookEditField() {
    // Only styles with an edit field get the hook.
    if (!HasEditField()) return;
    // The edit field is the combo box's child window of class "Edit".
    HWND edit = FindWindowExA(handle_, nullptr, "Edit", nullptr);
    if (!edit) return;
    SetPropA(edit, kComboProp, this);
    // The previous procedure goes into a window property so EditWindowProc can pass messages on to
    // it.
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TCustomComboBox::EditWindowProc)));
    SetPropA(edit, kEditProcProp, reinterpret_cast<HANDLE>(previous));
}

LRESULT CALLBACK TCustomComboBox::EditWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(window, kEditProcProp));
    auto* combo = static_cast<TCustomComboBox*>(GetPropA(window, kComboProp));
    // Without a stored previous procedure there is nothing to chain to.
    if (!previous) return DefWindowProcA(window, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message the window gets, so the original procedure is restored
        // here.
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        // The properties go with the window, once its own procedure is done.
        TWindowProperty comboProp(window, kComboProp), procProp(window, kEditProcProp);
        return CallWindowProcA(previous, window, msg, wParam, lParam);
    }
    if (combo) {
        // The edit field's focus is the combo box's for the form (active
        // control, OnEnter / OnExit).
        if (msg == WM_SETFOCUS) {
            // The form decides through SetFocusedControl. If it refuses, the edit field's
            // WM_SETFOCUS is swallowed; without a form, focus is accepted.
            bool accepted = CallbackBarrier(combo, true, [combo] {
                TCustomForm* form = combo->ParentForm();
                return !form || form->SetFocusedControl(combo);
            });
            if (!accepted) return 0;
        } else if (msg == WM_KILLFOCUS && combo->ControlState().Contains(csFocusing)) {
            return 0;
        }
    }
    return CallWindowProcA(previous, window, msg, wParam, lParam);
}

void TCustomComboBox::AdjustDropDown() {
    // csSimple has no drop-down, and without a window there is nothing to size.
    if (style_ == csSimple || !HandleAllocated()) return;
    int itemHeight = static_cast<int>(SendMessageA(handle_, CB_GETITEMHEIGHT, 0, 0));
    // Falls back to item_height_ when the window reports no height. With entries 16 high, a count
    // of 8 and a combo box 21 high, the window becomes 16*8 + 21 + 2 = 151 pixels tall.
    if (itemHeight <= 0) itemHeight = item_height_;
    // A window taller than the combo box sets the height of its list (which
    // shrinks to fit fewer entries); the combo box itself keeps its height.
    SetWindowPos(handle_, nullptr, 0, 0, Width(), itemHeight * std::max(drop_down_count_, 1) + Height() + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

// Without an OnDrawItem handler, fills the rectangle with the brush CNDrawItem set up and draws
// the entry's text 2 pixels in.
void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    canvas_->FillRect(rect);
    if (index >= 0) canvas_->TextOut(rect.left + 2, rect.top, items_->Strings(index));
}

// height arrives holding item_height_, and a handler may change it.
void TCustomComboBox::MeasureItem(int index, int& height) {
    if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomComboBox::CNCommand(TMessage& m) {
    // HIWORD of WParam is the notification code of the WM_COMMAND the parent reflected.
    switch (HIWORD(m.WParam)) {
    case CBN_DBLCLK: DblClick(); break;
    case CBN_EDITCHANGE:
        // Edits made through SetWindowTextQuietly or SetTextValue are not reported.
        if (quiet_text_ == 0) Change();
        break;
    case CBN_DROPDOWN:
        DropDown();
        break;
    case CBN_SELCHANGE: {
        // The edit field shows the chosen entry before the handlers run.
        int index = ItemIndex();
        if (HasEditField() && index >= 0) SetWindowTextQuietly(items_->Strings(index));
        // Click fires before Change.
        Click();
        Change();
        break;
    }
    }
}

void TCustomComboBox::CNDrawItem(TMessage& m) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
    TOwnerDrawState state = OwnerDrawStateFromFlags(dis->itemState);
    // itemID is -1 when there is no entry to draw, and only the background is filled then.
    int index = static_cast<int>(dis->itemID);
    {
        // The canvas is attached to the item's DC only for this block.
        TCanvasOnDC attached(*canvas_, dis->hDC);
        canvas_->SetFont(*Font());
        canvas_->Brush().SetStyle(bsSolid);
        canvas_->Brush().SetColor(Color());
        // The highlight colours are set before DrawItem, so an OnDrawItem handler finds them
        // already on the canvas.
        if (index >= 0 && state.Contains(odSelected)) {
            canvas_->Brush().SetColor(clHighlight);
            canvas_->Font().SetColor(clHighlightText);
        }
        if (index >= 0) DrawItem(index, dis->rcItem, state);
        else canvas_->FillRect(dis->rcItem);
        if (state.Contains(odFocused)) ::DrawFocusRect(dis->hDC, &dis->rcItem);
    }
    // A nonzero result tells the window the item was drawn.
    m.Result = 1;
}

void TCustomComboBox::CNMeasureItem(TMessage& m) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
    // Starts from item_height_; only the variable style asks each entry.
    int height = item_height_;
    if (style_ == csOwnerDrawVariable) MeasureItem(static_cast<int>(mis->itemID), height);
    // Never less than one pixel.
    height = std::max(height, 1);
    mis->itemHeight = static_cast<UINT>(height);
    // itemID -1 asks for the selection field's height, which is kept for ApplyItemHeights.
    if (static_cast<int>(mis->itemID) == -1) measured_field_height_ = height;
    m.Result = 1;
}

void TCustomComboBox::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case CN_COMMAND: CNCommand(m); return;
    case CN_DRAWITEM: CNDrawItem(m); return;
    case CN_MEASUREITEM: CNMeasureItem(m); return;
    // The base class handles the font first; then the owner-draw heights and the drop-down size
    // are redone for the new font.
    case CM_FONTCHANGED:
        TWinControl::Dispatch(m);
        if (HandleAllocated()) {
            ApplyItemHeights();
            AdjustDropDown();
        }
        return;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        // The edit field and the list take the combo box's colours.
        if (!FindControl(reinterpret_cast<HWND>(m.LParam))) {
            CNCtlColor(m);
            return;
        }
        break;
    }
    TWinControl::Dispatch(m);
}
