/*
 * Tests the scope owners of scoped_win32.h and TKernelHandle against live GDI, kernel and window
 * objects. Each test makes a resource and lets its owner end normally, through a move or through
 * an exception. A system query (GetObjectType, GetHandleInformation, GetCurrentObject, GetPropA,
 * GetClassInfo) then checks that the resource was released or restored. Release() is checked to
 * hand a resource over without freeing it. TTestDC supplies a memory context with a small bitmap
 * selected, so drawing state can be read back. Timer tests count the ticks of a callback through a
 * global counter.
 */
#include "classlib/gui/scoped_win32.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "classlib/gui/canvas.h"
#include "classlib/testing/gui_testing.h"

namespace {

// A memory DC with a small bitmap, deleted at the end of the test.
struct TTestDC {
    // Members are built in order (the memory DC, the bitmap, then its selection) and destroyed in
    // reverse, so the bitmap is selected out before it is deleted and the DC goes last.
    TMemoryDC dc;
    // The bitmap is made compatible with the screen rather than the memory DC, whose default
    // bitmap is monochrome.
    TGdiObject bitmap{CreateCompatibleBitmap(TWindowDC(nullptr), 8, 8)};
    TSelectedObject selected{dc, bitmap.Get()};
};

HGDIOBJ Current(HDC dc, UINT type) {
    return GetCurrentObject(dc, type);
}

TEST(ScopedWin32, CreatedObjectsAndContextsAreDeletedAndCanBeHandedOver) {
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HDC dc = nullptr;
    {
        TGdiObject owner(pen);
        TGdiObject moved(std::move(owner));
        // A moved-from owner is empty, so only moved deletes the pen.
        EXPECT_EQ(owner.Get(), nullptr);
        TMemoryDC memory;
        dc = memory;
        EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
        EXPECT_EQ(GetObjectType(moved.Get()), static_cast<DWORD>(OBJ_PEN));
    }
    // GetObjectType gives 0 for a handle that is no longer valid, so both the pen and the memory
    // DC were deleted when the block ended.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(dc), 0u);

    HGDIOBJ brush = CreateSolidBrush(RGB(4, 5, 6));
    {
        TGdiObject owner(brush);
        // Release gives up ownership without deleting, so the brush still exists after the block;
        // a temporary owner then deletes it.
        EXPECT_EQ(owner.Release(), brush);
    }
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    TGdiObject(brush).Reset();
    EXPECT_EQ(GetObjectType(brush), 0u);

    // A context made by CreateDC is deleted as well.
    HDC display = nullptr;
    {
        TCreatedDC created(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
        display = created;
        ASSERT_NE(display, nullptr);
        TCreatedDC moved(std::move(created));
        EXPECT_EQ(created.Get(), nullptr);
        EXPECT_EQ(GetObjectType(display), static_cast<DWORD>(OBJ_DC));
    }
    EXPECT_EQ(GetObjectType(display), 0u);
}

// GetHandleInformation fails on a closed handle, which makes it a probe for whether a kernel
// handle is still open.
bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

TEST(ScopedWin32, KernelHandlesAreClosedOnEveryPathAndCanBeHandedOver) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    {
        TKernelHandle owner(event);
        EXPECT_TRUE(owner);
        TKernelHandle moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(moved.Get(), event);
        EXPECT_TRUE(IsOpen(event));
    }
    EXPECT_FALSE(IsOpen(event));

    event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Leaving the block by an exception still closes the handle.
    EXPECT_THROW(
        {
            TKernelHandle owner(event);
            throw std::runtime_error("waiting failed");
        },
        std::runtime_error);
    EXPECT_FALSE(IsOpen(event));

    // Assigning or resetting closes the handle held before.
    HANDLE first = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE second = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    TKernelHandle owner(first);
    // Move assignment closes first at once, before taking over second.
    owner = TKernelHandle(second);
    EXPECT_FALSE(IsOpen(first));
    EXPECT_TRUE(IsOpen(second));
    owner.Reset();
    EXPECT_FALSE(IsOpen(second));

    // Handed over, it stays open.
    event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    {
        TKernelHandle given(event);
        EXPECT_EQ(given.Release(), event);
    }
    EXPECT_TRUE(IsOpen(event));
    TKernelHandle{event}.Reset();
    EXPECT_FALSE(IsOpen(event));

    // A failed open leaves it empty.
    TKernelHandle missing(CreateFileA("no such folder\\no such file", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    // CreateFile reports failure as INVALID_HANDLE_VALUE, not null, yet the owner must still read
    // as empty with a null Get().
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.Get(), nullptr);
}

TEST(ScopedWin32, SelectedObjectsAreSelectedBackOnEveryPath) {
    TTestDC target;
    // The DC's default pen, which every path below must leave selected.
    HGDIOBJ oldPen = Current(target.dc, OBJ_PEN);
    TGdiObject pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    {
        TSelectedObject selected(target.dc, pen.Get());
        EXPECT_EQ(Current(target.dc, OBJ_PEN), pen.Get());
        EXPECT_EQ(selected.Old(), oldPen);
    }
    EXPECT_EQ(Current(target.dc, OBJ_PEN), oldPen);

    EXPECT_THROW(
        {
            TSelectedObject selected(target.dc, pen.Get());
            throw std::runtime_error("drawing failed");
        },
        std::runtime_error);
    EXPECT_EQ(Current(target.dc, OBJ_PEN), oldPen);

    // Moved out of a function, the selection is undone once.
    auto select = [&] { return TSelectedObject(target.dc, pen.Get()); };
    {
        // Returned from the lambda, the owner moves out; the selection is undone only once, when
        // outer ends.
        TSelectedObject outer = select();
        EXPECT_EQ(Current(target.dc, OBJ_PEN), pen.Get());
    }
    EXPECT_EQ(Current(target.dc, OBJ_PEN), oldPen);
}

TEST(ScopedWin32, PaletteAndDrawingStateAreRestored) {
    TTestDC target;
    HGDIOBJ oldPalette = Current(target.dc, OBJ_PAL);
    // A LOGPALETTE with room for one more entry than it declares, so the palette gets two colours.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } colours{{0x300, 2, {{255, 0, 0, 0}}}, {{0, 0, 255, 0}}};
    TGdiObject palette(CreatePalette(&colours.header));
    ASSERT_NE(palette.Get(), nullptr);
    {
        // The palette is selected in forced-background mode, and the old palette comes back in the
        // same mode.
        TSelectedPalette selected(target.dc, static_cast<HPALETTE>(palette.Get()), true);
        EXPECT_TRUE(selected.Selected());
        EXPECT_EQ(Current(target.dc, OBJ_PAL), palette.Get());
    }
    EXPECT_EQ(Current(target.dc, OBJ_PAL), oldPalette);
    {
        // A null palette selects nothing, so Selected() is false and nothing is restored.
        TSelectedPalette none(target.dc, nullptr, false);
        EXPECT_FALSE(none.Selected());
    }
    EXPECT_EQ(Current(target.dc, OBJ_PAL), oldPalette);

    COLORREF oldText = GetTextColor(target.dc);
    try {
        TSavedDC saved(target.dc);
        // XOR with 0xFFFFFF inverts the colour, so it surely differs from the old one; RestoreDC
        // brings the old colour back as the exception leaves the scope.
        SetTextColor(target.dc, oldText ^ 0xFFFFFF);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetTextColor(target.dc), oldText);
}

TEST(ScopedWin32, BorrowedCanvasIsDetachedOnEveryPathAndGetsItsContextBack) {
    TTestDC first, second;
    auto canvas = MakeOwned<TCanvas>();
    HGDIOBJ firstBrush = Current(first.dc, OBJ_BRUSH);
    HGDIOBJ secondBrush = Current(second.dc, OBJ_BRUSH);
    {
        TCanvasOnDC on(*canvas, first.dc);
        EXPECT_EQ(on->Handle(), first.dc.Get());
        // Attaching selects the canvas's own objects into the context, so its brush is no longer
        // the default.
        EXPECT_NE(Current(first.dc, OBJ_BRUSH), firstBrush);
        try {
            // A nested borrowing, left by an exception, gives the canvas
            // back to the first context.
            TCanvasOnDC nested(*canvas, second.dc);
            canvas->FillRect(Rect(0, 0, 2, 2));
            throw std::runtime_error("drawing failed");
        } catch (const std::runtime_error&) {
        }
        // The nested owner detached the canvas from second, selecting the old brush back, and gave
        // the canvas first again.
        EXPECT_EQ(Current(second.dc, OBJ_BRUSH), secondBrush);
        EXPECT_EQ(canvas->Handle(), first.dc.Get());
    }
    // Once the outermost borrowing ends, the canvas is given back the null context it started
    // with.
    EXPECT_FALSE(canvas->HandleAllocated());
    EXPECT_EQ(Current(first.dc, OBJ_BRUSH), firstBrush);
}

TEST(ScopedWin32, WindowContextsCanBeMoved) {
    TWindowDC screen(nullptr);
    ASSERT_NE(screen.Get(), nullptr);
    HDC dc = screen;
    TWindowDC moved(std::move(screen));
    EXPECT_EQ(screen.Get(), nullptr);
    EXPECT_EQ(moved.Get(), dc);
    EXPECT_GT(GetDeviceCaps(moved, BITSPIXEL), 0);
}

// Contexts of every kind go back to the window's cache: a context left
// behind keeps its cache slot busy, so the next one would be another.
TEST(ScopedWin32, WindowContextsOfEveryKindAreReleased) {
    TOwnedWindow owned(CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_BORDER, 0, 0, 40, 30, nullptr, nullptr,
                                       nullptr, nullptr));
    const HWND window = owned.Get();
    ASSERT_NE(window, nullptr);
    // The temporary owner releases the context at the end of this statement, so only its value is
    // kept for comparison.
    const HDC before = TWindowDC::Whole(window).Get();
    ASSERT_NE(before, nullptr);
    for (int i = 0; i < 3; ++i) {
        TWindowDC whole = TWindowDC::Whole(window);
        EXPECT_EQ(whole.Get(), before);
    }
    EXPECT_EQ(TWindowDC::Whole(window).Get(), before);
    // The same check for GetDCEx with the cache flag.
    const HDC flaggedBefore = TWindowDC(window, DCX_CACHE | DCX_CLIPSIBLINGS).Get();
    ASSERT_NE(flaggedBefore, nullptr);
    for (int i = 0; i < 3; ++i) {
        TWindowDC flagged(window, DCX_CACHE | DCX_CLIPSIBLINGS);
        EXPECT_EQ(flagged.Get(), flaggedBefore);
    }
}

// Written by CountOwnedTick and read by the timer tests; it is a global because a TIMERPROC
// receives no user context.
int g_owned_ticks = 0;
void CALLBACK CountOwnedTick(HWND, UINT, UINT_PTR, DWORD) {
    ++g_owned_ticks;
}
// The owned timers' ticks while a timer of the same interval ticks five
// times (a timer still running would tick meanwhile); pending ones first go.
int OwnedTicksWhileAReferenceTicks() {
    // Drained first, so WM_TIMER messages already queued by a timer just killed are not counted.
    DrainMessages();
    g_owned_ticks = 0;
    EXPECT_TRUE(PumpForTimerTicks(1, 5));
    return g_owned_ticks;
}

TEST(ScopedWin32, TimersAreKilledOnEveryPathAndStartAgainUnderTheirId) {
    TOwnedWindow window(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    {
        TTimerHandle timer;
        // For a window timer, Get() holds the given id 7.
        ASSERT_TRUE(timer.Start(window.Get(), 7, 1, &CountOwnedTick));
        EXPECT_EQ(timer.Get(), 7u);
        // Set again under its id, the timer runs on: the kill of the one
        // it replaced must not end it.
        ASSERT_TRUE(timer.Start(window.Get(), 7, 1, &CountOwnedTick));
        g_owned_ticks = 0;
        // Ticks keep coming after the second Start, so the kill Start made before setting the
        // timer again did not end the replacement.
        EXPECT_TRUE(PumpUntil([] { return g_owned_ticks >= 3; }));
        // The moved-from timer is empty while moved keeps running, so ticks are seen inside the
        // block.
        TTimerHandle moved(std::move(timer));
        EXPECT_FALSE(timer);
        EXPECT_GT(OwnedTicksWhileAReferenceTicks(), 0);
    }
    // No ticks once moved is gone: the timer was killed when its last owner ended.
    EXPECT_EQ(OwnedTicksWhileAReferenceTicks(), 0);

    // A timer of the thread, under the id the system chose.
    EXPECT_THROW(
        {
            TTimerHandle timer;
            ASSERT_TRUE(timer.Start(nullptr, 0, 1, &CountOwnedTick));
            EXPECT_NE(timer.Get(), 0u);
            g_owned_ticks = 0;
            EXPECT_TRUE(PumpUntil([] { return g_owned_ticks >= 1; }));
            throw std::runtime_error("waiting failed");
        },
        std::runtime_error);
    // The thread timer, held under the id SetTimer returned, was killed even though its block
    // ended by exception.
    EXPECT_EQ(OwnedTicksWhileAReferenceTicks(), 0);
}

TEST(ScopedWin32, WindowPropertiesAndClassesAreRemoved) {
    TOwnedWindow window(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    ASSERT_TRUE(window);
    const char* const name = "QuilloryOwnedProperty";
    int data = 0;
    {
        // Set returns an owner holding the window; moving it keeps the property set, and only the
        // final owner removes it.
        TWindowProperty property = TWindowProperty::Set(window.Get(), name, &data);
        EXPECT_EQ(GetPropA(window.Get(), name), &data);
        TWindowProperty moved(std::move(property));
        EXPECT_EQ(GetPropA(window.Get(), name), &data);
    }
    EXPECT_EQ(GetPropA(window.Get(), name), nullptr);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA narrow{};
    narrow.lpfnWndProc = DefWindowProcA;
    narrow.hInstance = instance;
    narrow.lpszClassName = "QuilloryOwnedClass";
    ASSERT_TRUE(RegisterClassA(&narrow));
    // GiveBack unregisters now and reports the result; a second owner of the same name then fails,
    // because the class is already gone.
    EXPECT_TRUE(TWindowClass<char>(narrow.lpszClassName, instance).GiveBack());
    EXPECT_FALSE(GetClassInfoA(instance, narrow.lpszClassName, &narrow));
    EXPECT_FALSE(TWindowClass<char>("QuilloryOwnedClass", instance).GiveBack()) << "no such class any more";

    WNDCLASSW wide{};
    wide.lpfnWndProc = DefWindowProcW;
    wide.hInstance = instance;
    wide.lpszClassName = L"QuilloryOwnedClass.Wide";
    ASSERT_TRUE(RegisterClassW(&wide));
    { TWindowClass<wchar_t> owned(wide.lpszClassName, instance); }
    // Ending the wide owner without GiveBack unregisters its class too.
    EXPECT_FALSE(GetClassInfoW(instance, L"QuilloryOwnedClass.Wide", &wide));
}

}  // namespace
