/*
 * Builds the embossed disabled look for a bitmap and for one image-list item. Both paths reduce
 * the picture to a monochrome mask with MonochromeCopy. PaintThroughMask then lays the highlight
 * brush through the mask at an offset of (1, 1) when asked, and the shadow brush at (0, 0) last,
 * so the shadow covers the highlight where they overlap. CreateDisabledImage paints onto a new
 * bitmap first filled with `back`; DrawImageListItem paints straight onto the caller's canvas.
 */
#include "controls/disabled_images.h"

#include <commctrl.h>

#include "classlib/comctrls/imglist.h"
#include "classlib/core/scope_exit.h"
#include "classlib/graphics/bitmap.h"
#include "classlib/gui/canvas.h"
#include "classlib/gui/scoped_win32.h"

namespace {

// A monochrome copy of a device context's pixels: white where they have
// the colour `white`, black elsewhere.
TGdiObject MonochromeCopy(HDC source, int width, int height, COLORREF white) {
    TGdiObject mono(CreateBitmap(width, height, 1, 1, nullptr));
    TMemoryDC dc(source);
    TSelectedObject selected(dc.Get(), mono.Get());
    // A colour-to-monochrome BitBlt turns pixels matching the source's background colour white and
    // all others black. So the background is set to `white` for the copy and restored afterwards.
    COLORREF oldBack = SetBkColor(source, white);
    BitBlt(dc.Get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
    SetBkColor(source, oldBack);
    return mono;
}

// Paints `brush` where the monochrome mask is white, offset by (x, y).
void PaintThroughMask(HDC destination, int x, int y, int width, int height, HBITMAP mask, TColor brush) {
    TMemoryDC dc(destination);
    TSelectedObject selectedMask(dc.Get(), mask);
    TGdiObject solid(CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(brush))));
    TSelectedObject selectedBrush(destination, solid.Get());
    // When the monochrome mask meets a colour destination, its 0 bits take the text colour and its
    // 1 bits the background colour. Black and white keep the mask as it is.
    COLORREF oldText = SetTextColor(destination, RGB(0, 0, 0));
    COLORREF oldBack = SetBkColor(destination, RGB(255, 255, 255));
    BitBlt(destination, x, y, width, height, dc.Get(), 0, 0, ROP_DisabledPaint);
    SetTextColor(destination, oldText);
    SetBkColor(destination, oldBack);
}

}  // namespace

TBitmap* CreateDisabledImage(TBitmap& bitmap, TColor outline, TColor back, TColor highlight, TColor shadow,
                             bool drawHighlight) {
    const int width = bitmap.Width(), height = bitmap.Height();
    TOwned<TBitmap> result(New<TBitmap>());
    result->SetSize(width, height);
    // An empty picture gives an empty bitmap of that size, with no GDI work done.
    if (width <= 0 || height <= 0) return result.release();
    // In a monochrome source the white pixels take the brushes; in a colour source the pixels of
    // the outline colour do.
    COLORREF white = bitmap.Monochrome() ? RGB(255, 255, 255) : static_cast<COLORREF>(ColorToRGB(outline));
    TGdiObject mono = MonochromeCopy(bitmap.Canvas()->Handle(), width, height, white);
    TCanvas& canvas = *result->Canvas();
    canvas.Brush().SetColor(back);
    canvas.FillRect(Rect(0, 0, width, height));
    HDC dc = canvas.Handle();
    HBITMAP mask = static_cast<HBITMAP>(mono.Get());
    // For example, one outline pixel at (2, 2) gets the highlight at (3, 3) and then the shadow at
    // (2, 2).
    if (drawHighlight) PaintThroughMask(dc, 1, 1, width, height, mask, highlight);
    PaintThroughMask(dc, 0, 0, width, height, mask, shadow);
    return result.release();
}

TBitmap* MakeDisabledBitmap(TBitmap& bitmap, TColor outline) {
    return CreateDisabledImage(bitmap, outline, clBtnFace, clBtnHighlight, clBtnShadow, true);
}

void DrawImageListItem(TCustomImageList& images, TCanvas& canvas, int x, int y, int index, TColor highlight,
                       TColor shadow, bool drawHighlight) {
    const TColor oldBrush = canvas.Brush().Color();
    // The brush colour is put back on every exit.
    TScopeExit restore([&canvas, oldBrush] { canvas.Brush().SetColor(oldBrush); });
    const int width = images.Width(), height = images.Height();
    TOwned<TBitmap> maskPicture(New<TBitmap>());
    maskPicture->SetSize(width, height);
    HDC maskDC = maskPicture->Canvas()->Handle();
    maskPicture->Canvas()->Brush().SetColor(clWhite);
    // The mask picture starts white, so ILD_MASK leaves transparent parts white and draws opaque
    // parts black.
    maskPicture->Canvas()->FillRect(Rect(0, 0, width, height));
    ImageList_Draw(images.Handle(), index, maskDC, 0, 0, ILD_MASK);
    // Opaque parts of the image are black in the mask: they take the brush.
    TGdiObject mono = MonochromeCopy(maskDC, width, height, RGB(0, 0, 0));
    HBITMAP mask = static_cast<HBITMAP>(mono.Get());
    HDC dc = canvas.Handle();
    if (drawHighlight) PaintThroughMask(dc, x + 1, y + 1, width, height, mask, highlight);
    PaintThroughMask(dc, x, y, width, height, mask, shadow);
}
