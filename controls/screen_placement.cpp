/*
 * Places rectangles and windows on the primary screen, whose size comes from GetSystemMetrics.
 */
#include "controls/screen_placement.h"

void KeepRectOnScreen(TRect& rect) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (rect.right > screenWidth) OffsetRect(&rect, screenWidth - rect.right, 0);
    // Right is fixed before left, so a rectangle wider than the screen ends with its left at 0 and
    // its right beyond the screen.
    if (rect.left < 0) OffsetRect(&rect, -rect.left, 0);
    if (rect.bottom > screenHeight) OffsetRect(&rect, 0, screenHeight - rect.bottom);
    if (rect.top < 0) OffsetRect(&rect, 0, -rect.top);
}

void CenterWindowOnScreen(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    // Clamping keeps the top-left corner on screen for windows larger than it.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
