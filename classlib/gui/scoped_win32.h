// Owners of Win32 resources for the length of a scope: each gives its
// resource back (releases, deletes, selects the old object back) when it
// goes, also when the scope is left by an exception. All are instances of
// the one family in classlib/owners/scoped_handle.h, each kind with its
// release step written once here; kernel handles have theirs in
// classlib/owners/kernel_handle.h (included here). They are move-only and
// never throw; a failed acquisition leaves an empty owner (Get() is null)
// for the caller to check. tools/check-owners.sh keeps releases by hand out
// of the rest of the code.
#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "classlib/core/scope_exit.h"
#include "classlib/gui/win32.h"
#include "classlib/owners/kernel_handle.h"
#include <objbase.h>
#include <ole2.h>

class TCanvas;

struct TReleaseDCStep {
    HWND window = nullptr;
    void operator()(HDC dc) const noexcept { ReleaseDC(window, dc); }
};
// A window's device context (GetDC, GetDCEx with flags or GetWindowDC /
// ReleaseDC); a null window gives the screen's.
class TWindowDC : public TScopedHandle<HDC, TReleaseDCStep> {
public:
    explicit TWindowDC(HWND window) noexcept : TScopedHandle(GetDC(window), {window}) {}
    TWindowDC(HWND window, DWORD flags) noexcept : TScopedHandle(GetDCEx(window, nullptr, flags), {window}) {}
    // The whole window's, frame included (GetWindowDC).
    static TWindowDC Whole(HWND window) noexcept { return TWindowDC(TScopedHandle(GetWindowDC(window), {window})); }

    operator HDC() const noexcept { return Get(); }

private:
    explicit TWindowDC(TScopedHandle&& dc) noexcept : TScopedHandle(std::move(dc)) {}
};

struct TDeleteDCStep {
    void operator()(HDC dc) const noexcept { DeleteDC(dc); }
};
// A device context we created (CreateDCA, CreateCompatibleDC / DeleteDC).
class TCreatedDC : public TScopedHandle<HDC, TDeleteDCStep> {
public:
    explicit TCreatedDC(HDC dc = nullptr) noexcept : TScopedHandle(dc) {}

    operator HDC() const noexcept { return Get(); }
};

// A memory device context we created (CreateCompatibleDC / DeleteDC).
class TMemoryDC : public TCreatedDC {
public:
    explicit TMemoryDC(HDC compatibleWith = nullptr) noexcept : TCreatedDC(CreateCompatibleDC(compatibleWith)) {}
};

struct TDeleteObjectStep {
    void operator()(HGDIOBJ object) const noexcept { DeleteObject(object); }
};
// Sole owner of a GDI object we created (bitmap, palette, pen, brush, font;
// DeleteObject), which it can also hand over.
using TGdiObject = TScopedHandle<HGDIOBJ, TDeleteObjectStep>;

struct TDestroyWindowStep {
    void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
struct TGlobalFreeStep {
    void operator()(HGLOBAL block) const noexcept { GlobalFree(block); }
};
struct TLocalFreeStep {
    void operator()(HLOCAL block) const noexcept { LocalFree(block); }
};
struct TFindCloseStep {
    void operator()(HANDLE search) const noexcept { FindClose(search); }
};
struct TFindCloseChangeNotificationStep {
    void operator()(HANDLE notification) const noexcept { FindCloseChangeNotification(notification); }
};
struct TImageListDestroyStep {
    void operator()(HIMAGELIST list) const noexcept { ImageList_Destroy(list); }
};
struct TDestroyIconStep {
    void operator()(HICON icon) const noexcept { DestroyIcon(icon); }
};
struct TDestroyMenuStep {
    void operator()(HMENU menu) const noexcept { DestroyMenu(menu); }
};
struct TFreeLibraryStep {
    void operator()(HMODULE module) const noexcept { FreeLibrary(module); }
};
struct TDragFinishStep {
    void operator()(HDROP drop) const noexcept { DragFinish(drop); }
};
struct TUnhookStep {
    void operator()(HHOOK hook) const noexcept { UnhookWindowsHookEx(hook); }
};
struct TVirtualFreeStep {
    void operator()(void* block) const noexcept { VirtualFree(block, 0, MEM_RELEASE); }
};

// A window we created (DestroyWindow).
using TOwnedWindow = TScopedHandle<HWND, TDestroyWindowStep>;
// Movable global memory (GlobalAlloc / GlobalFree); hand it over with
// Release() once the clipboard or a drop target has taken it.
using TGlobalMemory = TScopedHandle<HGLOBAL, TGlobalFreeStep>;
// Local memory the system allocated for us (LocalFree).
using TLocalMemory = TScopedHandle<HLOCAL, TLocalFreeStep>;
// A file search (FindFirstFile / FindClose).
using TFileSearch = TScopedHandle<HANDLE, TFindCloseStep>;
// A change notification (FindFirstChangeNotification /
// FindCloseChangeNotification).
using TChangeNotification = TScopedHandle<HANDLE, TFindCloseChangeNotificationStep>;
// An image list of the common controls (ImageList_Destroy).
using TImageListHandle = TScopedHandle<HIMAGELIST, TImageListDestroyStep>;
// An icon or cursor we made or loaded from a file (DestroyIcon).
using TIconHandle = TScopedHandle<HICON, TDestroyIconStep>;
// A menu not attached to a window (DestroyMenu).
using TMenuHandle = TScopedHandle<HMENU, TDestroyMenuStep>;
// A module we loaded (LoadLibrary / FreeLibrary).
using TLibrary = TScopedHandle<HMODULE, TFreeLibraryStep>;
// A dropped-files handle (DragFinish).
using TDropHandle = TScopedHandle<HDROP, TDragFinishStep>;
// A hook we installed (SetWindowsHookEx / UnhookWindowsHookEx).
using TWindowsHook = TScopedHandle<HHOOK, TUnhookStep>;
// Reserved memory (VirtualAlloc / VirtualFree with MEM_RELEASE).
using TVirtualMemory = TScopedHandle<void*, TVirtualFreeStep>;

// Memory of the COM task allocator (CoTaskMemAlloc / CoTaskMemFree): texts
// and item-ID lists the shell hands out.
struct TTaskMemFree {
    void operator()(void* block) const noexcept { CoTaskMemFree(block); }
};
template <class T>
using TTaskMemory = std::unique_ptr<T, TTaskMemFree>;

struct TGlobalUnlockStep {
    HGLOBAL block = nullptr;
    void operator()(const volatile void*) const noexcept { GlobalUnlock(block); }
};
// Global memory locked for the length of a scope (GlobalLock /
// GlobalUnlock); Get() is null when it could not be locked.
template <class T = void>
class TGlobalLock : public TScopedHandle<T*, TGlobalUnlockStep> {
public:
    explicit TGlobalLock(HGLOBAL block) noexcept
        : TScopedHandle<T*, TGlobalUnlockStep>(static_cast<T*>(block ? GlobalLock(block) : nullptr), {block}) {}
    // Takes over a lock taken before, which gave `data`.
    TGlobalLock(HGLOBAL block, void* data) noexcept
        : TScopedHandle<T*, TGlobalUnlockStep>(static_cast<T*>(data), {block}) {}
};

struct TEndPaintStep {
    HWND window = nullptr;
    PAINTSTRUCT paint{};
    // The painting is ended also when BeginPaint gave no context: it may
    // have hidden the caret all the same.
    bool Holds(HDC) const noexcept { return window != nullptr; }
    void operator()(HDC) const noexcept { EndPaint(window, &paint); }
};
// The painting of a window between BeginPaint and EndPaint.
class TPaintDC : public TScopedHandle<HDC, TEndPaintStep> {
public:
    explicit TPaintDC(HWND window) noexcept : TScopedHandle(Begin(window)) {}

    operator HDC() const noexcept { return Get(); }
    const PAINTSTRUCT& Paint() const noexcept { return Context().paint; }

private:
    static TScopedHandle Begin(HWND window) noexcept {
        TEndPaintStep step{window};
        HDC dc = BeginPaint(window, &step.paint);
        return TScopedHandle(dc, step);
    }
};

struct TCloseClipboardStep {
    void operator()(bool) const noexcept { CloseClipboard(); }
};
// The clipboard opened for a window (OpenClipboard / CloseClipboard); Opened()
// says whether it could be.
class TOpenClipboard : public TScopedHandle<bool, TCloseClipboardStep> {
public:
    explicit TOpenClipboard(HWND owner) noexcept : TScopedHandle(OpenClipboard(owner) != FALSE) {}

    bool Opened() const noexcept { return Get(); }
};

// A 32-bit top-down DIB section compatible with dc (null: the screen):
// pixels 0x00RRGGBB, rows top first, reached through bits. Empty (and bits
// null) when it cannot be made.
inline TGdiObject MakeDibSection32(HDC dc, int width, int height, uint32_t*& bits) noexcept {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* memory = nullptr;
    TGdiObject bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0));
    bits = bitmap.Get() ? static_cast<uint32_t*>(memory) : nullptr;
    return bitmap;
}

struct TSelectBackStep {
    HDC dc = nullptr;
    void operator()(HGDIOBJ old) const noexcept { SelectObject(dc, old); }
};
// A GDI object selected into a device context; the object it replaced is
// selected back at the end.
class TSelectedObject : public TScopedHandle<HGDIOBJ, TSelectBackStep> {
public:
    TSelectedObject(HDC dc, HGDIOBJ object) noexcept
        : TScopedHandle(object ? SelectObject(dc, object) : nullptr, {dc}) {}

    // The object that was selected before (null when selecting failed).
    HGDIOBJ Old() const noexcept { return Get(); }
};

struct TSelectPaletteBackStep {
    HDC dc = nullptr;
    bool forceBackground = false;
    void operator()(HPALETTE old) const noexcept { SelectPalette(dc, old, forceBackground); }
};
// A palette selected into a device context (nothing for a null palette);
// the previous one is selected back at the end, in the same mode. Realising
// the palette is left to the caller.
class TSelectedPalette : public TScopedHandle<HPALETTE, TSelectPaletteBackStep> {
public:
    TSelectedPalette(HDC dc, HPALETTE palette, bool forceBackground) noexcept
        : TScopedHandle(palette ? SelectPalette(dc, palette, forceBackground) : nullptr, {dc, forceBackground}) {}

    bool Selected() const noexcept { return Get() != nullptr; }
};

struct TRestoreDCStep {
    HDC dc = nullptr;
    void operator()(int saved) const noexcept { RestoreDC(dc, saved); }
};
// The drawing state of a device context (SaveDC), restored at the end.
class TSavedDC : public TScopedHandle<int, TRestoreDCStep> {
public:
    explicit TSavedDC(HDC dc) noexcept : TScopedHandle(SaveDC(dc), {dc}) {}
};

struct TGiveCanvasBackStep {
    HDC previous = nullptr;
    void operator()(TCanvas* canvas) const noexcept;
};
// A canvas of ours drawing on a device context someone else owns: the
// canvas is attached to it, and at the end detached (its objects selected
// out again) and given back the device context it had before.
class TCanvasOnDC : public TScopedHandle<TCanvas*, TGiveCanvasBackStep> {
public:
    TCanvasOnDC(TCanvas& canvas, HDC dc) noexcept;

    TCanvas* operator->() const noexcept { return Get(); }
    TCanvas& operator*() const noexcept { return *Get(); }
};

struct TKillTimerStep {
    HWND window = nullptr;
    void operator()(UINT_PTR id) const noexcept { KillTimer(window, id); }
};
// A timer (SetTimer / KillTimer): one of a window, under the id given to
// Start, or, for a null window, one of the thread, under the id the system
// chose.
class TTimerHandle : public TScopedHandle<UINT_PTR, TKillTimerStep> {
public:
    TTimerHandle() noexcept = default;
    // Sets the timer to fire every `elapse` milliseconds (through `proc`
    // where given), once the one held before is killed: setting a window's
    // timer again under its id replaces it, which the late kill would end.
    // False, and empty, when it could not be set. A window's id is not 0.
    bool Start(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) noexcept {
        Reset();
        UINT_PTR set = SetTimer(window, id, elapse, proc);
        if (set) TScopedHandle::operator=(TScopedHandle(window ? id : set, {window}));
        return set != 0;
    }
};

struct TRemovePropStep {
    const char* name = nullptr;  // a text that outlives the owner, or an atom (MAKEINTATOM)
    void operator()(HWND window) const noexcept { RemovePropA(window, name); }
};
// A property set on a window (SetPropA / RemovePropA), held by the window
// it is set on.
class TWindowProperty : public TScopedHandle<HWND, TRemovePropStep> {
public:
    TWindowProperty() noexcept = default;
    // Takes over the property `name` of `window`, set before.
    TWindowProperty(HWND window, const char* name) noexcept : TScopedHandle(window, {name}) {}
    // Sets it; empty when it could not be set.
    static TWindowProperty Set(HWND window, const char* name, HANDLE data) noexcept {
        return SetPropA(window, name, data) ? TWindowProperty(window, name) : TWindowProperty();
    }
};

template <class Char>
struct TUnregisterClassStep {
    HINSTANCE instance = nullptr;
    BOOL operator()(const Char* name) const noexcept {
        if constexpr (std::is_same_v<Char, wchar_t>)
            return UnregisterClassW(name, instance);
        else
            return UnregisterClassA(name, instance);
    }
};
// A window class registered in a module under a name that outlives the
// owner (RegisterClass / UnregisterClass). GiveBack() says whether it could
// be unregistered.
template <class Char>
class TWindowClass : public TScopedHandle<const Char*, TUnregisterClassStep<Char>> {
public:
    TWindowClass(const Char* name, HINSTANCE instance) noexcept
        : TScopedHandle<const Char*, TUnregisterClassStep<Char>>(name, {instance}) {}
};

struct TOleUninitializeStep {
    void operator()(bool) const noexcept { OleUninitialize(); }
};
// OLE started for this thread (OleInitialize / OleUninitialize); empty
// when it could not be started.
class TOleSession : public TScopedHandle<bool, TOleUninitializeStep> {
public:
    TOleSession() noexcept = default;
    static TOleSession Start() noexcept { return TOleSession(SUCCEEDED(OleInitialize(nullptr))); }

private:
    explicit TOleSession(bool started) noexcept : TScopedHandle(started) {}
};

struct TCoUninitializeStep {
    void operator()(bool) const noexcept { CoUninitialize(); }
};
// COM started for this thread (CoInitializeEx / CoUninitialize), also when
// it was started before in the same model (S_FALSE); empty when it could
// not be started.
class TComSession : public TScopedHandle<bool, TCoUninitializeStep> {
public:
    TComSession() noexcept = default;
    static TComSession Start(DWORD model) noexcept {
        HRESULT result = CoInitializeEx(nullptr, model);
        return TComSession(result == S_OK || result == S_FALSE);
    }

private:
    explicit TComSession(bool started) noexcept : TScopedHandle(started) {}
};

struct TGlobalDeleteAtomStep {
    void operator()(ATOM atom) const noexcept { GlobalDeleteAtom(atom); }
};
// One reference to a global atom (GlobalAddAtom / GlobalDeleteAtom): the
// atom table is the system's and outlives the program, so each added
// reference is given back.
using TGlobalAtom = TScopedHandle<ATOM, TGlobalDeleteAtomStep>;
