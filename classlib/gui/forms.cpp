/*
 * Implements the scrolling and form layer of the GUI classes. Scroll bar objects track a range and
 * a position for one direction of a control. Scrolling window controls size those ranges from
 * their children. Forms load layout text from a registry or from the executable's resources,
 * manage focus, menus and actions, and run modal loops. Each TControlScrollBar keeps a back
 * pointer to its TScrollingWinControl and calls UpdateScrollBars on changes; the control pushes
 * range and position into the system bars through Update. Forms join Screen in their constructor
 * and load layouts in AfterConstruction before OnCreate fires. They route messages to the menu
 * first, then to their own cases, then to the scrolling base.
 */
#include "classlib/gui/forms.h"

#include <functional>

#include "classlib/gui/menus.h"

#include <map>

#include "classlib/core/class_builder.h"
#include "classlib/gui/application.h"
#include "classlib/gui/callback_barrier.h"
#include "classlib/core/filer.h"
#include "classlib/core/scope_exit.h"
#include "classlib/platform/interaction.h"
#include "classlib/gui/screen.h"
#include "classlib/core/strutils.h"

DEFINE_ENUM_TYPE(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                 "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
DEFINE_ENUM_TYPE(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
DEFINE_ENUM_TYPE(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")

namespace {

// Indexed by modal result value, so the order must match the mr constants from mrNone (0) through
// mrYesToAll; both converters below walk it by index.
const char* const kModalResultNames[] = {"mrNone", "mrOk",  "mrCancel", "mrAbort",   "mrRetry",   "mrIgnore",
                                         "mrYes",  "mrNo",  "mrAll",    "mrNoToAll", "mrYesToAll"};

// Values outside 0..mrYesToAll return false and leave ident untouched.
bool ModalResultToIdent(int32_t value, std::string& ident) {
    if (value < 0 || value > mrYesToAll) return false;
    ident = kModalResultNames[value];
    return true;
}

// Case-insensitive linear scan over the name table; returns false without changing value when no
// name matches.
bool IdentToModalResult(const std::string& ident, int32_t& value) {
    for (int32_t i = 0; i <= mrYesToAll; ++i)
        if (SameText(ident, kModalResultNames[i])) {
            value = i;
            return true;
        }
    return false;
}

// A function-local static, so the map exists on first use whatever the order in which files are
// initialized; RegisterLayout stores keys upper-cased.
std::map<std::string, std::string>& Layouts() {
    static std::map<std::string, std::string> layouts;
    return layouts;
}

}  // namespace

// Built once on first call. Any int32 is a valid value, and only 0..mrYesToAll have identifiers.
const TTypeInfo* ModalResultType() {
    static const TTypeInfo info = [] {
        TTypeInfo t = MakeIntegerType("TModalResult", INT32_MIN, INT32_MAX);
        t.IntToIdent = ModalResultToIdent;
        t.IdentToInt = IdentToModalResult;
        return t;
    }();
    return &info;
}

// Keys are upper-cased, so class names that differ only in case share one entry, and a later
// registration replaces an earlier one.
void RegisterLayout(const std::string& className, const std::string& text) {
    Layouts()[UpperCase(className)] = text;
}

// Looks first in the registered layouts, then for an RT_RCDATA resource named by the upper-cased
// class name in the executable's own module. Resource memory belongs to the module and need not
// end in a null, so it is copied into text with its exact size.
bool FindLayout(const std::string& className, std::string& text) {
    auto it = Layouts().find(UpperCase(className));
    if (it != Layouts().end()) {
        text = it->second;
        return true;
    }
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, UpperCase(className).c_str(), reinterpret_cast<LPCSTR>(RT_RCDATA));
    if (!resource) return false;
    HGLOBAL data = LoadResource(module, resource);
    DWORD size = SizeofResource(module, resource);
    const char* bytes = static_cast<const char*>(LockResource(data));
    if (!bytes) return false;
    text.assign(bytes, size);
    return true;
}

// --- scroll bars ------------------------------------------------------------------

const TClassInfo& TControlScrollBar::StaticClass() {
    // Declares the persistent properties and their defaults on first call; the static makes one
    // class info shared by every instance.
    static const TClassInfo info =
        DefineClass<TControlScrollBar>("TControlScrollBar", &TPersistent::StaticClass(), [](auto& c) {
            PROPERTY(c, Increment).Default(8);
            PROPERTY(c, Position).Default(0);
            PROPERTY(c, Range).Default(0);
            PROPERTY(c, Tracking).Default(false);
            PROPERTY(c, Visible).Default(true);
        });
    return info;
}

// Plain fields are copied directly, but range is set before position, both through their setters.
// The position is then clamped against the new range, and the owning control scrolls and refreshes
// its bars. Any other source type goes to the base Assign.
void TControlScrollBar::Assign(const TPersistent* source) {
    if (auto* bar = dynamic_cast<const TControlScrollBar*>(source)) {
        increment_ = bar->increment_;
        tracking_ = bar->tracking_;
        visible_ = bar->visible_;
        SetRange(bar->range_);
        SetPosition(bar->position_);
        return;
    }
    TPersistent::Assign(source);
}

// Returns the client extent along this bar's direction: height for a vertical bar, width for a
// horizontal one. Before a window exists it uses the control's bounds. With withBars, it adds back
// the thickness of the crossing bar while that bar shows, giving the extent the area would have
// without it.
int32_t TControlScrollBar::ControlSize(bool withBars) const {
    RECT r{0, 0, control_->Width(), control_->Height()};
    if (control_->HandleAllocated()) GetClientRect(control_->handle_, &r);
    int32_t size = kind_ == sbVertical ? RectHeight(r) : RectWidth(r);
    if (withBars && control_->HandleAllocated()) {
        // The client area without this direction's crossing bar.
        const TControlScrollBar* other = kind_ == sbVertical ? control_->horz_.get() : control_->vert_.get();
        if (other->IsScrollBarVisible())
            size += GetSystemMetrics(kind_ == sbVertical ? SM_CYHSCROLL : SM_CXVSCROLL);
    }
    return size;
}

bool TControlScrollBar::IsScrollBarVisible() const {
    // A bar shows only when enabled and its range exceeds the current client extent. For example,
    // range 500 over a 300-pixel client shows; range 300 does not.
    return visible_ && range_ > ControlSize(false);
}

// Negative ranges become 0; an unchanged value returns early, so the control is not asked to
// refresh its bars.
void TControlScrollBar::SetRange(int32_t value) {
    value = std::max(value, 0);
    if (range_ == value) return;
    range_ = value;
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool value) {
    if (visible_ == value) return;
    visible_ = value;
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int32_t value) {
    // Position runs from 0 to range minus client extent. For example, range 500 with client 300
    // allows 0..200, so a request of 250 becomes 200. Contents move opposite to the change: going
    // from 50 to 120 gives delta -70, which scrolls children up or left by 70 pixels.
    int32_t limit = std::max(range_ - ControlSize(false), 0);
    value = std::clamp(value, 0, limit);
    if (value == position_) return;
    int32_t delta = position_ - value;
    position_ = value;
    if (kind_ == sbVertical) control_->ScrollBy(0, delta);
    else control_->ScrollBy(delta, 0);
    control_->UpdateScrollBars();
}

void TControlScrollBar::Update() {
    // updating_ blocks re-entry. Showing or hiding a bar can resize the client and bring WM_SIZE,
    // which reaches UpdateScrollBars and this method again.
    if (!control_->HandleAllocated() || updating_) return;
    updating_ = true;
    int bar = kind_ == sbVertical ? SB_VERT : SB_HORZ;
    int32_t page = ControlSize(false);
    if (visible_ && range_ > page) {
        // With nMin 0, nMax range_-1 and nPage the client extent, Windows allows thumb positions
        // up to range_-page, the same limit SetPosition uses. For example, range 500 and page 300
        // give 200. The page is kept at least 1.
        SCROLLINFO si{sizeof si, SIF_ALL, 0, range_ - 1, static_cast<UINT>(std::max(page, 1)), position_, 0};
        ShowScrollBar(control_->handle_, bar, TRUE);
        SetScrollInfo(control_->handle_, bar, &si, TRUE);
    } else {
        ShowScrollBar(control_->handle_, bar, FALSE);
    }
    updating_ = false;
    // Showing or hiding a bar changes the client size: clamp again.
    int32_t limit = std::max(range_ - ControlSize(false), 0);
    if (position_ > limit) SetPosition(limit);
}

// Turns a scroll request into a new position and lets SetPosition clamp it, so line, page or
// bottom steps that overshoot land on the limit. Unlisted codes such as SB_ENDSCROLL change
// nothing.
void TControlScrollBar::ScrollMessage(TMessage& m) {
    int32_t page = ControlSize(false);
    int32_t pos = position_;
    switch (LOWORD(m.WParam)) {
    case SB_LINEUP: pos -= increment_; break;
    case SB_LINEDOWN: pos += increment_; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Thumb drags read nTrackPos, the full 32-bit position, rather than the 16-bit value in
        // the high word of WParam.
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(control_->handle_, kind_ == sbVertical ? SB_VERT : SB_HORZ, &si);
        pos = si.nTrackPos;
        break;
    }
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = range_; break;
    default: return;
    }
    SetPosition(pos);
}

// --- scrolling controls -------------------------------------------------------------

const TClassInfo& TScrollingWinControl::StaticClass() {
    // AutoScroll defaults to on, and the bars are hidden here; descendants publish what they
    // expose, as TScrollBox does.
    static const TClassInfo info =
        DefineClass<TScrollingWinControl>("TScrollingWinControl", &TWinControl::StaticClass(), [](auto& c) {
            PROPERTY(c, AutoScroll).Default(true).Hidden();
            PROPERTY(c, HorzScrollBar).Hidden();
            PROPERTY(c, VertScrollBar).Hidden();
        });
    return info;
}

// Each bar gets a back pointer to this control and is owned through unique_ptr, so both exist from
// construction on.
TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

// Turning it on recomputes ranges from the children. Turning it off zeroes both ranges; once a
// window exists, Update then hides the bars and clamps their positions back to 0.
void TScrollingWinControl::SetAutoScroll(bool value) {
    if (auto_scroll_ == value) return;
    auto_scroll_ = value;
    if (value) CalcAutoRange();
    else {
        horz_->SetRange(0);
        vert_->SetRange(0);
    }
}

// Bars can only be shown once a window exists, so ranges set earlier are pushed now.
void TScrollingWinControl::CreateWnd() {
    TWinControl::CreateWnd();
    UpdateScrollBars();
}

// For example, horizontal position 40 and range 800 on a 300-wide client give a rect that starts
// at x=-40 and is 800 wide; a zero range keeps the client width.
void TScrollingWinControl::AdjustClientRect(TRect& rect) {
    // Children are laid out on the scrolled area.
    rect = Bounds(-horz_->ScrollPos(), -vert_->ScrollPos(), std::max(horz_->range_, RectWidth(rect)),
                  std::max(vert_->range_, RectHeight(rect)));
}

// Ranges are recomputed first, so they reflect the children's current positions before the base
// class aligns them.
void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
    CalcAutoRange();
    TWinControl::AlignControls(control, rect);
}

// Measures the children's extent in scrolled-area coordinates: each child's right or bottom edge
// plus the current scroll position. Only unaligned, left-aligned and top-aligned children count.
// alLeft children add only to the width and alTop children only to the height. For example, a
// child at Left -40, scrolled by 40, with Width 200 gives a right edge of 200.
void TScrollingWinControl::CalcAutoRange() {
    if (!auto_scroll_) return;
    int32_t right = 0, bottom = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        TAlign a = c->Align();
        if (a == alNone || a == alLeft || a == alTop) {
            int32_t x = c->Left() + horz_->ScrollPos() + c->Width();
            int32_t y = c->Top() + vert_->ScrollPos() + c->Height();
            if (a != alTop) right = std::max(right, x);
            if (a != alLeft) bottom = std::max(bottom, y);
        }
    }
    // Fields are written directly, bypassing SetRange's clamping and refresh, so both bars are
    // updated once after both ranges are set.
    updating_bars_ = true;
    horz_->range_ = right;
    vert_->range_ = bottom;
    updating_bars_ = false;
    UpdateScrollBars();
}

void TScrollingWinControl::UpdateScrollBars() {
    // Skipped while CalcAutoRange is writing ranges.
    if (updating_bars_) return;
    horz_->Update();
    vert_->Update();
}

// Scrolls only vertically. A child above the view moves the position up by the overshoot. A child
// below moves it down by the overshoot, but by no more than its top, so a child taller than the
// client ends with its top at the top. For example, client 300 and a child from 250 to 400 shift
// by min(100, 250) = 100.
void TScrollingWinControl::ScrollInView(TControl* control) {
    if (!control || !ContainsControl(control)) return;
    TRect r = control->BoundsRect();
    int32_t h = ClientHeight();
    if (r.top < 0) vert_->SetPosition(vert_->Position() + r.top);
    else if (r.bottom > h) vert_->SetPosition(vert_->Position() + std::min(r.bottom - h, r.top));
}

// LParam zero means the message came from the window's own bars; scroll bar controls send their
// handle in LParam and go to the base dispatch. WM_SIZE changes the client extent, so the bars are
// refreshed after the base handles it.
void TScrollingWinControl::Dispatch(TMessage& m) {
    switch (m.Msg) {
    case WM_VSCROLL:
        if (!m.LParam) {
            vert_->ScrollMessage(m);
            return;
        }
        break;
    case WM_HSCROLL:
        if (!m.LParam) {
            horz_->ScrollMessage(m);
            return;
        }
        break;
    case WM_SIZE:
        TWinControl::Dispatch(m);
        UpdateScrollBars();
        return;
    }
    TWinControl::Dispatch(m);
}

const TClassInfo& TScrollBox::StaticClass() {
    // Publishes the scroll box properties and sets the Color and ParentColor defaults to the
    // values the constructor sets.
    static const TClassInfo info = DefineClass<TScrollBox>("TScrollBox", &TScrollingWinControl::StaticClass(), [](auto& c) {
        c.Creatable();
        c.PublishAll("Align", "AutoScroll", "Color", "Ctl3D", "Enabled", "Font", "HorzScrollBar", "ParentColor",
                     "ParentCtl3D", "ParentFont", "ParentShowHint", "ShowHint", "TabOrder", "TabStop",
                     "VertScrollBar", "Visible", "OnClick", "OnDblClick", "OnEnter", "OnExit", "OnMouseDown",
                     "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp", "OnResize");
        c.Publish("Color").Default(clBtnFace);
        c.Publish("ParentColor").Default(false);
        PROPERTY(c, BorderStyle, BorderStyleType()).Default(bsSingle);
    });
    return info;
}

TScrollBox::TScrollBox(TComponent* owner) : TScrollingWinControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    SetBounds(0, 0, 185, 41);
    SetParentColor(false);
    SetColor(clBtnFace);
}

// The border is a window style fixed at creation, so the window is recreated; Realign then lays
// out the children for the changed client area.
void TScrollBox::SetBorderStyle(TBorderStyle style) {
    if (border_style_ == style) return;
    border_style_ = style;
    RecreateWnd();
    Realign();
}

void TScrollBox::CreateParams(TCreateParams& p) {
    TScrollingWinControl::CreateParams(p);
    // Only bsSingle adds a sunken client edge.
    if (border_style_ == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

// --- forms ---------------------------------------------------------------------------

const TClassInfo& TCustomForm::StaticClass() {
    // Every form property is hidden here, and TForm's publish list exposes them. ClientHeight and
    // ClientWidth go through the layout accessors and are marked not stored. BorderIcons defaults
    // to system menu, minimize and maximize.
    static const TClassInfo info = DefineClass<TCustomForm>("TCustomForm", &TScrollingWinControl::StaticClass(), [](auto& c) {
        PROPERTY(c, ActiveControl).Hidden();
        PROPERTY(c, BorderIcons).Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits()).Hidden();
        PROPERTY(c, BorderStyle).Default(bsSizeable).Hidden();
        c.Prop("ClientHeight", &TCustomForm::LayoutClientHeight, &TCustomForm::SetLayoutClientHeight)
            .Stored(false).Hidden();
        c.Prop("ClientWidth", &TCustomForm::LayoutClientWidth, &TCustomForm::SetLayoutClientWidth)
            .Stored(false).Hidden();
        PROPERTY(c, KeyPreview).Default(false).Hidden();
        PROPERTY(c, Menu).Hidden();
        PROPERTY(c, OldCreateOrder).Hidden();
        PROPERTY(c, PixelsPerInch).Hidden();
        PROPERTY(c, Position).Default(poDesigned).Hidden();
        PROPERTY(c, Scaled).Default(true).Hidden();
        PROPERTY(c, TextHeight).Hidden();
        PROPERTY(c, WindowState).Default(wsNormal).Hidden();
        EVENT(c, OnActivate).Hidden();
        EVENT(c, OnClose).Hidden();
        EVENT(c, OnCloseQuery).Hidden();
        EVENT(c, OnCreate).Hidden();
        EVENT(c, OnDeactivate).Hidden();
        EVENT(c, OnDestroy).Hidden();
        EVENT(c, OnHide).Hidden();
        EVENT(c, OnShow).Hidden();
    });
    return info;
}

const TClassInfo& TForm::StaticClass() {
    // Visible defaults to false, in line with forms starting hidden in the constructor.
    static const TClassInfo info = DefineClass<TForm>("TForm", &TCustomForm::StaticClass(), [](auto& c) {
        c.Creatable();
        c.PublishAll("ActiveControl", "BorderIcons", "BorderStyle", "Caption", "ClientHeight", "ClientWidth",
                     "Color", "Ctl3D", "Enabled", "Font", "HorzScrollBar", "KeyPreview", "Menu", "OldCreateOrder",
                     "ParentFont", "PixelsPerInch", "Position", "Scaled", "ShowHint", "TextHeight",
                     "VertScrollBar", "Visible", "WindowState", "OnActivate", "OnClick", "OnClose", "OnCloseQuery",
                     "OnCreate", "OnDblClick", "OnDeactivate", "OnDestroy", "OnHide", "OnKeyDown", "OnKeyPress",
                     "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnMouseWheel", "OnMouseWheelDown",
                     "OnMouseWheelUp", "OnResize", "OnShow");
        c.Publish("Color").Default(clBtnFace);
        c.Publish("Visible").Default(false);
        c.Publish("ParentFont").Default(false);
    });
    return info;
}

// Forms start hidden at 320 by 240 with their own color and font. The form is added to Screen's
// list when Screen exists and removed in the destructor.
TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) {
    SetControlStyle(TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    SetVisibleQuietly(false);
    SetParentColor(false);
    SetColor(clBtnFace);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    if (Screen) Screen->RemoveForm(this);
}

// Layouts load after construction, when every constructor has run, so virtual calls reach the
// final class. The walk collects classes from the most derived one up to, but not including,
// TForm, TCustomForm or LayoutRootClass, and applies them base first, so derived layouts override
// their parents. For example, TMyForm derived from TBaseForm derived from TForm applies
// TBaseForm's layout, then TMyForm's.
void TCustomForm::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    // The layout of each class from TForm down to this one.
    std::vector<const TClassInfo*> chain;
    const TClassInfo* root = &LayoutRootClass();
    for (const TClassInfo* c = &ClassType(); c && c != root && c != &TForm::StaticClass() &&
                                             c != &TCustomForm::StaticClass();
         c = c->Parent())
        chain.insert(chain.begin(), c);
    bool found = false;
    for (const TClassInfo* c : chain) {
        std::string text;
        if (!FindLayout(c->Name(), text)) continue;
        found = true;
        ReadComponentFromText(this, text);
    }
    // Classes in the chain may lack layouts as long as one has one; an empty chain, meaning a
    // framework form class itself, needs none.
    if (!chain.empty() && !found) throw EResNotFound("Resource " + ClassName() + " not found");
    // OnCreate fires only after all layouts are read, so handlers see the streamed children and
    // values.
    DoCreate();
}

// Classes at and above the returned one carry no layout. The walk also stops at TForm and
// TCustomForm, so an override can only end it earlier.
const TClassInfo& TCustomForm::LayoutRootClass() const {
    return TForm::StaticClass();
}

// OnDestroy runs only while the component is not yet marked destroying, and its exceptions are
// reported rather than thrown out of destruction. The application is told before the base teardown
// when the main form goes.
void TCustomForm::BeforeDestruction() {
    if (!ComponentState().Contains(csDestroying)) {
        try {
            DoDestroy();
        } catch (...) {
            ReportException(this);
        }
    }
    if (Application && Application->MainForm() == this) Application->MainFormDestroying();
    TScrollingWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    try {
        // Exceptions from OnCreate are reported rather than thrown, so a failing handler does not
        // abort the form's creation.
        if (OnCreate) OnCreate(this);
    } catch (...) {
        ReportException(this);
    }
}

void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

// With a window, returns the live client width; without one, the last value given to the layout
// setter.
int32_t TCustomForm::LayoutClientWidth() const {
    RECT r;
    return handle_ && GetClientRect(handle_, &r) ? r.right : layout_client_width_;
}

int32_t TCustomForm::LayoutClientHeight() const {
    RECT r;
    return handle_ && GetClientRect(handle_, &r) ? r.bottom : layout_client_height_;
}

// Converts the client width to an outer width using the styles CreateParams would give, so it
// works before a window exists. Only the horizontal result is used. The menu flag is FALSE, so a
// menu bar does not count.
void TCustomForm::SetLayoutClientWidth(int32_t value) {
    layout_client_width_ = value;
    TCreateParams p;
    CreateParams(p);
    RECT r{0, 0, value, 100};
    AdjustWindowRectEx(&r, p.Style, FALSE, p.ExStyle);
    SetWidth(RectWidth(r));
}

// Same conversion vertically; with the menu flag FALSE, a menu bar's height is not included in the
// outer height.
void TCustomForm::SetLayoutClientHeight(int32_t value) {
    layout_client_height_ = value;
    TCreateParams p;
    CreateParams(p);
    RECT r{0, 0, 100, value};
    AdjustWindowRectEx(&r, p.Style, FALSE, p.ExStyle);
    SetHeight(RectHeight(r));
}

// Replaces the base styles entirely and rebuilds them from border_style_ and border_icons_. The
// window's parent is the application's handle when an Application exists. A system menu needs some
// border. Minimize and maximize boxes also need a style other than dialog or tool window. For
// example, bsSizeable with all three icons gives caption, thick frame, system menu and both boxes.
void TCustomForm::CreateParams(TCreateParams& p) {
    TScrollingWinControl::CreateParams(p);
    p.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    p.ExStyle = 0;
    p.WndParent = Application ? Application->Handle() : nullptr;
    switch (border_style_) {
    case bsNone: p.Style |= WS_POPUP; break;
    case bsSingle:
    case bsToolWindow: p.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: p.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
        p.Style |= WS_POPUP | WS_CAPTION;
        p.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (border_style_ == bsToolWindow || border_style_ == bsSizeToolWin) p.ExStyle |= WS_EX_TOOLWINDOW;
    if (border_style_ != bsNone && border_icons_.Contains(biSystemMenu)) {
        p.Style |= WS_SYSMENU;
        if (border_style_ != bsDialog && border_style_ != bsToolWindow && border_style_ != bsSizeToolWin) {
            if (border_icons_.Contains(biMinimize)) p.Style |= WS_MINIMIZEBOX;
            if (border_icons_.Contains(biMaximize)) p.Style |= WS_MAXIMIZEBOX;
        }
    }
    p.WindowClass.style = CS_DBLCLKS;
    p.WindowClass.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
}

// A new window, including one made by RecreateWnd, gets the menu bar again. MenuMessage detaches
// the bar on WM_DESTROY, so its handle survives to be attached here.
void TCustomForm::CreateWnd() {
    TScrollingWinControl::CreateWnd();
    if (menu_) {
        ::SetMenu(handle_, menu_->Handle());
        menu_->SetWindowHandle(handle_);
    }
    if (window_state_ == wsMaximized) ShowWindow(handle_, SW_SHOWMAXIMIZED);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle style) {
    if (border_style_ == style) return;
    border_style_ = style;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons icons) {
    if (border_icons_ == icons) return;
    border_icons_ = icons;
    RecreateWnd();
}

// commands is indexed by state, so its order must follow TWindowState. Without a visible window
// the value is only stored; CMVisibleChanged and CreateWnd apply it later.
void TCustomForm::SetWindowState(TWindowState state) {
    window_state_ = state;
    if (HandleAllocated() && Visible()) {
        static const int commands[] = {SW_SHOWNORMAL, SW_MINIMIZE, SW_SHOWMAXIMIZED};
        ShowWindow(handle_, commands[state]);
    }
}

// Reads the real window visibility, which can differ from Visible() while a show or hide is under
// way.
bool TCustomForm::Showing() const {
    return handle_ && IsWindowVisible(handle_);
}

// When streaming this form itself, owned components without a parent control are passed after the
// controls, so they are written too.
void TCustomForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    TScrollingWinControl::GetChildren(proc, root);
    if (root != this) return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (!Components(i)->HasParent()) proc(Components(i));
}

void TCustomForm::VisibleChanging() {}

// Computes a centred position for the centring modes; other modes return without moving the form.
// For example, a 1280-wide work area and a 320-wide form give x = 480. Owner-centred placement
// falls back to the main form when the owner is not a form, and a form is never centred on itself.
// Negative coordinates are raised to 0.
void TCustomForm::PlaceWindow() {
    int32_t x = Left(), y = Top();
    switch (position_) {
    case poScreenCenter: {
        TRect work = Screen->WorkAreaRect();
        x = work.left + (RectWidth(work) - Width()) / 2;
        y = work.top + (RectHeight(work) - Height()) / 2;
        break;
    }
    case poDesktopCenter:
        x = Screen->DesktopLeft() + (Screen->DesktopWidth() - Width()) / 2;
        y = Screen->DesktopTop() + (Screen->DesktopHeight() - Height()) / 2;
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* center = Application->MainForm();
        if (position_ == poOwnerFormCenter) center = dynamic_cast<TCustomForm*>(Owner()) ? dynamic_cast<TCustomForm*>(Owner()) : center;
        if (center && center != this) {
            x = center->Left() + (center->Width() - Width()) / 2;
            y = center->Top() + (center->Height() - Height()) / 2;
        }
        break;
    }
    default: return;
    }
    x = std::max(x, 0);
    y = std::max(y, 0);
    SetBounds(x, y, Width(), Height());
}

// Reacts to Visible changing. Showing makes the window and fires OnShow. It then places the
// window, shows it in the stored state, and focuses the active control, else the first tab stop,
// else the form. showing_window_ stops re-entry; TScopeExit clears it on every exit, exceptions
// included. Hiding fires OnHide only when a window exists.
void TCustomForm::CMVisibleChanged(TMessage& m) {
    if (Visible()) {
        if (showing_window_) return;
        showing_window_ = true;
        TScopeExit shown([this] { showing_window_ = false; });
        HandleNeeded();
        try {
            DoShow();
        } catch (...) {
            ReportException(this);
        }
        PlaceWindow();
        // Indexed by window_state_, so the order must follow TWindowState.
        static const int commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
        ShowWindow(handle_, commands[window_state_]);
        if (active_control_) FocusControl(active_control_);
        else if (TWinControl* first = FindNextControl(nullptr, true, true, false)) FocusControl(first);
        else ::SetFocus(handle_);
    } else if (handle_) {
        try {
            DoHide();
        } catch (...) {
            ReportException(this);
        }
        ShowWindow(handle_, SW_HIDE);
    }
}

void TCustomForm::CMShowingChanged(TMessage&) {}

void TCustomForm::Show() {
    SetVisible(true);
    if (handle_) SetForegroundWindow(handle_);
}

// Defaults to true; OnCloseQuery can veto by setting canClose to false.
bool TCustomForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

// A modal form only records mrCancel, and its ShowModal loop then runs CloseModal. Otherwise
// OnCloseQuery may veto, and OnClose picks the action. The main form ends the application unless
// the handler picks caNone. Other forms hide by default, or are minimized or released as OnClose
// chooses.
void TCustomForm::Close() {
    if (modal_) {
        modal_result_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = Application->MainForm() == this ? caFree : caHide;
    if (Application->MainForm() == this) action = caHide;
    DoClose(action);
    if (action == caNone) return;
    if (Application->MainForm() == this) Application->Terminate();
    else if (action == caHide) Hide();
    else if (action == caMinimize) SetWindowState(wsMinimized);
    else Release();
}

// Outside a modal loop the value is ignored.
void TCustomForm::SetModalResult(TModalResult value) {
    if (modal_) modal_result_ = value;
}

// Runs from the modal loop once a result is set. A veto, an OnClose choice of caNone, or an
// exception resets the result to mrNone, so the loop keeps going. caFree also schedules release,
// and any other action leaves the result so the loop ends.
void TCustomForm::CloseModal() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone) modal_result_ = mrNone;
        else if (action == caFree) Release();
    } catch (...) {
        modal_result_ = mrNone;
        ReportException(this);
    }
}

// Refuses forms that are already visible, disabled or modal. The work goes to
// Interaction().ShowModal as a callback returning the result. It cancels mouse capture, disables
// the other task windows, and pumps messages until a result is set. The second TryFinally lambda
// re-enables those windows, restores the previously active window, clears modal_ and hides the
// form.
TModalResult TCustomForm::ShowModal() {
    if (Visible() || !Enabled() || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    return Interaction().ShowModal(this, [this]() -> int {
        // Ends any drag or capture held by another window, so it does not keep receiving input
        // during the modal loop.
        if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
        HWND activeWindow = GetActiveWindow();
        // The form is marked modal once its window stands and the others
        // are disabled: a form whose window could not be made stays able
        // to show.
        std::vector<HWND> disabled = Application->DisableTaskWindows(Handle());
        modal_ = true;
        modal_result_ = mrNone;
        TModalResult result = mrNone;
        TryFinally(
            [&] {
                Show();
                // Each pass handles one message. A result set by SetModalResult or Close makes
                // CloseModal run, and CloseModal may reset it to mrNone to keep looping.
                // Application termination becomes mrCancel.
                while (modal_result_ == mrNone) {
                    Application->HandleMessage();
                    if (Application->Terminated()) modal_result_ = mrCancel;
                    else if (modal_result_ != mrNone) CloseModal();
                }
                result = modal_result_;
            },
            [&] {
                Application->EnableTaskWindows(disabled);
                if (activeWindow && IsWindow(activeWindow)) SetActiveWindow(activeWindow);
                modal_ = false;
                Hide();
            });
        return result;
    });
}

// Freeing is deferred. With a window, CM_RELEASE is posted, and Dispatch frees the form once the
// messages queued before it are handled; without a window the application is asked to release it
// later.
void TCustomForm::Release() {
    if (handle_) PostMessageA(handle_, CM_RELEASE, 0, 0);
    else Application->ReleaseLater(this);
}

// Accepts null or a windowed control on this form other than the form itself; anything else
// throws. Focus moves only while the form shows and is not loading, so layouts can set the control
// before a window exists.
void TCustomForm::SetActiveControl(TWinControl* control) {
    if (active_control_ == control) return;
    if (control && (control == this || control->ParentForm() != this))
        throw EInvalidOperation("Invalid active control");
    active_control_ = control;
    if (control && Showing() && !ComponentState().Contains(csLoading)) FocusControl(control);
}

// Records the control as active even when it cannot take focus. System focus moves only when the
// control can focus and the form is showing.
void TCustomForm::FocusControl(TWinControl* control) {
    if (!control) return;
    bool focused = control->CanFocus();
    active_control_ = control;
    if (focused && Showing()) ::SetFocus(control->Handle());
}

// Called as focus moves to control. CM_EXIT goes to the old control and its parents, up to but not
// including the nearest one that also contains the new control. Then CM_ENTER goes down from there
// to the new control, outermost first. A handler that moves focus elsewhere changes
// focused_control_, and the walk stops with false. For example, moving from an edit in panel A to
// one in panel B exits edit A and panel A, then enters panel B and edit B.
bool TCustomForm::SetFocusedControl(TWinControl* control) {
    if (ComponentState().Contains(csDestroying)) return false;
    if (focused_control_ == control) {
        active_control_ = control;
        return true;
    }
    active_control_ = control;
    TWinControl* previous = focused_control_;
    focused_control_ = control;
    // Exit from the controls being left, enter into the ones reached.
    for (TWinControl* c = previous; c && c != this; c = c->Parent()) {
        if (control && c->ContainsControl(control)) break;
        c->Perform(CM_EXIT);
        if (focused_control_ != control) return false;
    }
    std::vector<TWinControl*> entered;
    for (TWinControl* c = control; c && c != this; c = c->Parent()) {
        if (previous && c->ContainsControl(previous)) break;
        entered.insert(entered.begin(), c);
    }
    for (TWinControl* c : entered) {
        c->Perform(CM_ENTER);
        if (focused_control_ != control) return false;
    }
    // Every child learns of the new focus; the control is passed in LParam.
    TMessage m{CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control), 0};
    Broadcast(m);
    return true;
}

// Clears each focus pointer when the departing control contains its target, so neither keeps
// pointing at a removed control.
void TCustomForm::ControlRemoving(TWinControl* control) {
    if (active_control_ && control->ContainsControl(active_control_)) active_control_ = nullptr;
    if (focused_control_ && control->ContainsControl(focused_control_)) focused_control_ = nullptr;
}

// OnKeyDown may change the key or set it to zero. The key is written back to the message, and a
// zero key returns true, meaning the form consumed it.
bool TCustomForm::DoKeyDown(TMessage& m) {
    WORD key = static_cast<WORD>(m.WParam);
    if (OnKeyDown) OnKeyDown(this, key, KeyboardShiftState());
    m.WParam = key;
    return key == 0;
}

bool TCustomForm::DoKeyUp(TMessage& m) {
    WORD key = static_cast<WORD>(m.WParam);
    if (OnKeyUp) OnKeyUp(this, key, KeyboardShiftState());
    m.WParam = key;
    return key == 0;
}

// The character is written back through unsigned char, so codes above 127 do not turn into
// negative WParam values.
bool TCustomForm::DoKeyPress(TMessage& m) {
    char ch = static_cast<char>(m.WParam);
    if (OnKeyPress) OnKeyPress(this, ch);
    m.WParam = static_cast<unsigned char>(ch);
    return ch == 0;
}

// With Alt up, Tab without Ctrl moves to the next tab stop, or the previous one with Shift. Arrow
// keys move among the active control's siblings and are never broadcast; they are marked handled
// only when a parent exists. Ctrl+Tab, other keys and any key with Alt down are broadcast to
// children. GetKeyState is negative while a key is down.
void TCustomForm::CMDialogKey(TMessage& m) {
    if (GetKeyState(VK_MENU) >= 0) {
        switch (m.WParam) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) >= 0) {
                SelectNext(active_control_, GetKeyState(VK_SHIFT) >= 0, true);
                m.Result = 1;
                return;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (active_control_ && active_control_->Parent()) {
                active_control_->Parent()->SelectNext(active_control_, m.WParam == VK_RIGHT || m.WParam == VK_DOWN,
                                                      false);
                m.Result = 1;
            }
            return;
        }
    }
    Broadcast(m);
}

// Detaches the old menu from the window and records the new one. Free notification lets
// Notification clear menu_ if the menu is destroyed first. Without a window, CreateWnd attaches
// the menu later.
void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu_ == menu) return;
    if (menu_) {
        menu_->SetWindowHandle(nullptr);
    }
    menu_ = menu;
    if (menu) menu->FreeNotification(this);
    if (!HandleAllocated()) return;
    // Setting the menu bar changes the client height: keep the client size.
    int32_t width = ClientWidth(), height = ClientHeight();
    ::SetMenu(handle_, menu ? menu->Handle() : nullptr);
    if (menu) menu->SetWindowHandle(handle_);
    SetClientWidth(width);
    SetClientHeight(height);
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    TScrollingWinControl::Notification(component, operation);
    // The bar is removed from the window so it does not refer to the destroyed menu's handle.
    if (operation == opRemove && component == menu_) {
        menu_ = nullptr;
        if (HandleAllocated()) ::SetMenu(handle_, nullptr);
    }
}

// Asks the form, every visible control (recursively) and every menu item to initiate their
// actions. Hidden controls and their children are skipped, and nothing runs at design time.
void TCustomForm::UpdateActions() {
    if (ComponentState().Contains(csDesigning)) return;
    InitiateAction();
    std::function<void(TWinControl*)> controls = [&](TWinControl* parent) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if (!c->Visible()) continue;
            c->InitiateAction();
            if (auto* win = dynamic_cast<TWinControl*>(c)) controls(win);
        }
    };
    controls(this);
    if (menu_) {
        std::function<void(TMenuItem*)> items = [&](TMenuItem* item) {
            for (int i = 0; i < item->Count(); ++i) {
                item->Items(i)->InitiateAction();
                items(item->Items(i));
            }
        };
        items(menu_->Items());
    }
}

// Offers the action first to the active control, then to the form, then to visible controls depth
// first, skipping the active control already asked. The first that accepts ends the search.
// execute selects ExecuteAction over UpdateAction.
bool TCustomForm::DispatchAction(TBasicAction* action, bool execute) {
    auto offer = [&](TControl* c) { return execute ? c->ExecuteAction(action) : c->UpdateAction(action); };
    if (active_control_ && active_control_ != this && offer(active_control_)) return true;
    if (offer(this)) return true;
    std::function<bool(TWinControl*)> controls = [&](TWinControl* parent) {
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if (!c->Visible()) continue;
            if (c != active_control_ && offer(c)) return true;
            if (auto* win = dynamic_cast<TWinControl*>(c); win && controls(win)) return true;
        }
        return false;
    };
    return controls(this);
}

// Lets the main menu take its messages first and returns true only when a message is fully
// handled. WM_MENUSELECT and WM_DESTROY do their work but return false, so normal handling
// continues.
bool TCustomForm::MenuMessage(TMessage& m) {
    if (!menu_) return false;
    switch (m.Msg) {
    case WM_COMMAND:
        // Accelerators and menus send no window; controls do.
        return m.LParam == 0 && HIWORD(m.WParam) <= 1 && menu_->DispatchCommand(LOWORD(m.WParam));
    case WM_INITMENUPOPUP:
        return menu_->DispatchPopup(reinterpret_cast<HMENU>(m.WParam));
    case WM_DRAWITEM:
        if (menu_->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam))) {
            m.Result = TRUE;
            return true;
        }
        return false;
    case WM_MEASUREITEM:
        if (menu_->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam))) {
            m.Result = TRUE;
            return true;
        }
        return false;
    case WM_MENUSELECT: {
        auto selected = DecodeMenuSelect(m);
        ShowMenuItemHint(selected ? menu_->FindItem(selected->value, selected->kind) : nullptr);
        return false;
    }
    case WM_DESTROY:
        // The system would destroy the menu bar with the window.
        if (GetMenu(handle_) == menu_->Handle()) ::SetMenu(handle_, nullptr);
        return false;
    }
    return false;
}

// Menu messages go first, then the form's own cases, then the scrolling base. WM_CLOSE goes
// through Close, so the query, OnClose and the close action all apply. CM_RELEASE frees the form
// after the messages posted before it.
void TCustomForm::Dispatch(TMessage& m) {
    if (MenuMessage(m)) return;
    switch (m.Msg) {
    case CM_DIALOGKEY: CMDialogKey(m); return;
    case CM_VISIBLECHANGED: CMVisibleChanged(m); return;
    case CM_RELEASE: Free(); return;
    case WM_CLOSE: Close(); return;
    case WM_ACTIVATE:
        // Default handling runs first, so system activation finishes before focus returns to the
        // active control and OnActivate fires.
        DefaultHandler(m);
        active_ = LOWORD(m.WParam) != WA_INACTIVE;
        if (active_) {
            Screen->SetActiveForm(this);
            if (active_control_ && active_control_->HandleAllocated() && active_control_->CanFocus())
                ::SetFocus(active_control_->Handle());
            if (OnActivate) OnActivate(this);
        } else if (OnDeactivate) {
            OnDeactivate(this);
        }
        return;
    // These two messages go straight to the default handler and do not reach the base classes'
    // Dispatch.
    case WM_SETTEXT:
        DefaultHandler(m);
        return;
    case WM_GETMINMAXINFO:
        DefaultHandler(m);
        return;
    }
    TScrollingWinControl::Dispatch(m);
}
