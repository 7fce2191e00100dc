/*
 * Draws a bitmap, or a rectangle of it, stretched onto a canvas with one colour left out.
 * DrawBitmapTransparent settles the sizes and the transparent colour. It then either stretches
 * opaquely or passes the bitmap's canvas handle and palette to BlitStretchedTransparent, which
 * masks the transparent pixels and composes the picture off screen.
 */
#include "controls/transparent_bitmaps.h"

#include "classlib/core/scope_exit.h"
#include "classlib/graphics/bitmap.h"
#include "classlib/gui/canvas.h"
#include "classlib/gui/scoped_win32.h"

COLORREF PaletteRelativeColor(TColor color) {
    // 0x02000000 is the flag that Win32's PALETTERGB sets, so GDI matches the colour against the
    // selected palette.
    return static_cast<COLORREF>(ColorToRGB(color)) | 0x02000000;
}

void BlitStretchedTransparent(HDC destination, int x, int y, int width, int height, HDC source, int sourceX,
                              int sourceY, int sourceWidth, int sourceHeight, HPALETTE palette,
                              COLORREF transparent) {
    TMemoryDC backDC(destination), objectDC(destination), memoryDC(destination), saveDC(destination);
    TGdiObject backBitmap(CreateBitmap(sourceWidth, sourceHeight, 1, 1, nullptr));
    TGdiObject objectBitmap(CreateBitmap(sourceWidth, sourceHeight, 1, 1, nullptr));
    TGdiObject memoryBitmap(CreateCompatibleBitmap(destination, width, height));
    TGdiObject saveBitmap(CreateCompatibleBitmap(destination, sourceWidth, sourceHeight));
    TSelectedObject back(backDC.Get(), backBitmap.Get()), object(objectDC.Get(), objectBitmap.Get());
    TSelectedObject memory(memoryDC.Get(), memoryBitmap.Get()), save(saveDC.Get(), saveBitmap.Get());

    TSelectedPalette destinationPalette(destination, palette, true);
    TSelectedPalette savePalette(saveDC.Get(), palette, false);
    TSelectedPalette objectPalette(objectDC.Get(), palette, false);
    TSelectedPalette memoryPalette(memoryDC.Get(), palette, true);
    // Palettes are realized only when one is given.
    if (palette) {
        RealizePalette(destination);
        RealizePalette(saveDC.Get());
        RealizePalette(objectDC.Get());
        RealizePalette(memoryDC.Get());
    }
    const int mapMode = GetMapMode(destination);
    SetMapMode(source, mapMode);
    SetMapMode(saveDC.Get(), mapMode);

    BitBlt(saveDC.Get(), 0, 0, sourceWidth, sourceHeight, source, sourceX, sourceY, SRCCOPY);
    // A colour-to-one-bit copy turns pixels of the background colour white and all others black,
    // so the object mask is white where the source is transparent.
    COLORREF oldBack = SetBkColor(saveDC.Get(), transparent);
    BitBlt(objectDC.Get(), 0, 0, sourceWidth, sourceHeight, saveDC.Get(), 0, 0, SRCCOPY);
    SetBkColor(saveDC.Get(), oldBack);
    // The back mask is its inverse, white where the source is opaque.
    BitBlt(backDC.Get(), 0, 0, sourceWidth, sourceHeight, objectDC.Get(), 0, 0, NOTSRCCOPY);

    // The picture is composed in memory and copied back once, so the destination never shows a
    // half-drawn state.
    BitBlt(memoryDC.Get(), 0, 0, width, height, destination, x, y, SRCCOPY);
    // ANDing in the mask blanks the backdrop where the source is opaque.
    StretchBlt(memoryDC.Get(), 0, 0, width, height, objectDC.Get(), 0, 0, sourceWidth, sourceHeight, SRCAND);
    // Transparent source pixels turn black here, so the OR below adds only the opaque ones.
    BitBlt(saveDC.Get(), 0, 0, sourceWidth, sourceHeight, backDC.Get(), 0, 0, SRCAND);
    // This uses the same rectangles as the mask, so both line up after stretching.
    StretchBlt(memoryDC.Get(), 0, 0, width, height, saveDC.Get(), 0, 0, sourceWidth, sourceHeight, SRCPAINT);
    BitBlt(destination, x, y, width, height, memoryDC.Get(), 0, 0, SRCCOPY);
}

void DrawBitmapTransparent(TCanvas& canvas, TBitmap& bitmap, TColor transparent, int x, int y, int width,
                           int height, int sourceX, int sourceY, int sourceWidth, int sourceHeight) {
    if (width < 1) width = bitmap.Width();
    if (height < 1) height = bitmap.Height();
    // A missing source width or height resets the whole source rectangle, its offsets included.
    if (sourceWidth < 1 || sourceHeight < 1) {
        sourceX = sourceY = 0;
        sourceWidth = bitmap.Width();
        sourceHeight = bitmap.Height();
    }
    const bool monochrome = bitmap.Monochrome();
    // Colour bitmaps stretch with COLORONCOLOR, which drops pixels rather than merging them.
    if (!monochrome) SetStretchBltMode(canvas.Handle(), COLORONCOLOR);
    // Drawing from the bitmap's canvas is no change of the bitmap.
    TNotifyEvent onChange = bitmap.OnChange;
    bitmap.OnChange = nullptr;
    // OnChange is detached while the bitmap's canvas is in use and is given back on every return.
    TScopeExit restore([&bitmap, &onChange] { bitmap.OnChange = onChange; });
    HDC source = bitmap.Canvas()->Handle();
    if (transparent == clNone) {
        StretchBlt(canvas.Handle(), x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                   static_cast<DWORD>(canvas.CopyMode()));
        return;
    }
    if (transparent == clDefault) transparent = bitmap.Canvas()->Pixel(0, bitmap.Height() - 1);
    // A two-colour DIB shows its own palette's colours; only a monochrome
    // device bitmap is black and white, where the colour picks one of them.
    COLORREF colour = static_cast<COLORREF>(ColorToRGB(transparent));
    // Any colour with RGB 0 maps to black and any other to white; for example, clRed picks white.
    if (monochrome && bitmap.HandleType() == bmDDB) colour = (colour & 0xFFFFFF) == 0 ? RGB(0, 0, 0) : RGB(255, 255, 255);
    BlitStretchedTransparent(canvas.Handle(), x, y, width, height, source, sourceX, sourceY, sourceWidth,
                             sourceHeight, bitmap.Palette(), colour);
}

void DrawBitmapRectTransparent(TCanvas& canvas, int x, int y, int width, int height, const TRect& source,
                               TBitmap& bitmap, TColor transparent) {
    DrawBitmapTransparent(canvas, bitmap, transparent, x, y, width, height, source.left, source.top,
                          RectWidth(source), RectHeight(source));
}
