// Run-length compressed bitmap pixels (8 and 4 bits per pixel).
#pragma once
#include <cstddef>
#include <cstdint>

#include "pixwell/dib_pixels.h"

// Draws the colour indices of a run-length stream into `image` (8 or 4 bits,
// rows zeroed, row 0 the bottom one, as the stream counts them). Pixels the
// stream skips keep index 0.
//
// Data that break the rules never reach outside the image: runs and moves
// past the right edge are cut there, and once the stream moves past the top
// row the picture is whole and the rest is not read. A stream that ends
// before its end-of-bitmap escape is kept only when it has covered every row;
// otherwise the file was cut short and the result is false, as for an
// uncompressed file that lacks rows.
bool DecodeRle(const uint8_t* data, size_t size, const TImageView& image);
