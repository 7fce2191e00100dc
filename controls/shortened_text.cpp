/*
 * Drops characters from the end of the text, two at the first step and one per step after, until
 * the head with "..." fits.
 */
#include "controls/shortened_text.h"

#include "classlib/gui/canvas.h"

std::string ShortenTextToWidth(const std::string& text, TCanvas& canvas, int maxWidth) {
    std::string result = text;
    const int length = static_cast<int>(text.size());
    for (int i = 1; i <= length && canvas.TextWidth(result) > maxWidth;) {
        ++i;
        int keep = length - i > 0 ? length - i : 0;
        result = text.substr(0, static_cast<size_t>(keep)) + "...";
    }
    return result;
}
