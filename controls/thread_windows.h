// This thread's active window and pending messages.
#pragma once
#include "classlib/gui/win32.h"

// Removes one pending message of that number for the window; a WM_QUIT
// taken out that way is posted again.
void RemovePendingMessage(HWND window, UINT message);
// Whether the active window is a top-level window of this thread.
bool IsActiveWindowOfThisThread();
