// Drawing bitmaps with a transparent colour: its pixels leave the
// destination as it was.
#pragma once
#include "classlib/core/color.h"
#include "classlib/gui/geometry.h"
#include "classlib/gui/win32.h"

class TBitmap;
class TCanvas;

// ColorToRGB of the colour, palette-relative.
COLORREF PaletteRelativeColor(TColor color);

// Stretches the source rectangle onto the destination, leaving the pixels
// of the transparent colour out.
void BlitStretchedTransparent(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                              int sourceY, int sourceWidth, int sourceHeight, HPALETTE palette,
                              COLORREF transparent);
// A destination size below 1 takes the bitmap's; a source size below 1 the
// whole bitmap. clNone draws opaque; clDefault takes the bottom-left pixel.
void DrawBitmapTransparent(TCanvas& canvas, TBitmap& bitmap, TColor transparent, int x, int y, int width,
                           int height, int sourceX = 0, int sourceY = 0, int sourceWidth = 0,
                           int sourceHeight = 0);
void DrawBitmapRectTransparent(TCanvas& canvas, int x, int y, int width, int height, const TRect& source,
                               TBitmap& bitmap, TColor transparent);
