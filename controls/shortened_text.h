// Shortening a text to the width a canvas gives it.
#pragma once
#include <string>

class TCanvas;

// The text, or its longest head followed by "..." that fits the width on
// the canvas; "..." at the shortest.
std::string ShortenTextToWidth(const std::string& text, TCanvas& canvas, int maxWidth);
