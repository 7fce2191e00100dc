// Painting what lies behind a control that draws itself transparently.
#pragma once

class TCanvas;
class TControl;

// Paints onto the canvas what lies behind the control: its parent's
// background and window, then the parent's windowless children before it
// in z-order that overlap it.
void DrawParentBackground(TControl* control, TCanvas& canvas);
