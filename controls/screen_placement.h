// Keeping windows on the screen.
#pragma once
#include "classlib/gui/geometry.h"
#include "classlib/gui/win32.h"

// Moves the rectangle (keeping its size) into the screen; the left and top
// edges win when it is larger than the screen.
void KeepRectOnScreen(TRect& rect);
void CenterWindowOnScreen(HWND window);
