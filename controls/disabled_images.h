// The embossed look of disabled pictures: the pixels of an outline colour
// drawn as a highlight moved by (1, 1), then as a shadow.
#pragma once
#include "classlib/core/color.h"
#include "classlib/gui/win32.h"

class TBitmap;
class TCanvas;
class TCustomImageList;

// The raster operation of the disabled look: the brush where the source is
// white, the destination kept where it is black.
constexpr DWORD ROP_DisabledPaint = 0x00E20746;

// A new bitmap (the caller owns it) showing the outline-coloured pixels of
// the bitmap embossed: highlight moved by (1, 1), then shadow, on `back`.
TBitmap* CreateDisabledImage(TBitmap& bitmap, TColor outline, TColor back, TColor highlight, TColor shadow,
                             bool drawHighlight);
// The same on the button face colours.
TBitmap* MakeDisabledBitmap(TBitmap& bitmap, TColor outline);
// Draws one image of the list embossed at (x, y).
void DrawImageListItem(TCustomImageList& images, TCanvas& canvas, int x, int y, int index, TColor highlight,
                       TColor shadow, bool drawHighlight);
