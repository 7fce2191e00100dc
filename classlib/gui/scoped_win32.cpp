/*
 * Attaches a canvas to a borrowed device context after storing the context it held; the release
 * step hands that context back.
 */
#include "classlib/gui/scoped_win32.h"

#include "classlib/gui/canvas.h"

TCanvasOnDC::TCanvasOnDC(TCanvas& canvas, HDC dc) noexcept : TScopedHandle(&canvas, {canvas.dc_}) {
    canvas.SetHandle(dc);
}

void TGiveCanvasBackStep::operator()(TCanvas* canvas) const noexcept {
    canvas->SetHandle(previous);
}
