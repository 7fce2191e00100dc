/*
 * Removes one queued message of a given number while keeping any quit request, and decides whether
 * the active window is one of this thread's top-level windows by enumerating them.
 */
#include "controls/thread_windows.h"

void RemovePendingMessage(HWND window, UINT message) {
    MSG msg;
    // Only a call asked to remove WM_QUIT can take one out; posting it again keeps the exit code.
    if (PeekMessageA(&msg, window, message, message, PM_REMOVE) && msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
}

namespace {
BOOL CALLBACK MatchActiveWindow(HWND window, LPARAM found) {
    auto* result = reinterpret_cast<bool*>(found);
    if (window == GetActiveWindow()) {
        *result = true;
        // Returning FALSE stops the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}
}  // namespace

bool IsActiveWindowOfThisThread() {
    bool found = false;
    EnumThreadWindows(GetCurrentThreadId(), MatchActiveWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}
