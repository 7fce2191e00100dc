// Decoding of Windows and OS/2 bitmap files held in memory.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pixwell/pixwell.h"

bool LooksLikeBmp(const uint8_t* data, size_t size);

// The kinds ReadBmpLayout (bmp_layout.h) accepts, into a bottom-up image of
// the depths the programs draw: indexed pictures and 8- and 4-bit runs keep
// their depth and colour table; 16-, 24- and 32-bit pixels become 24-bit.
// The file may end right after the last row's pixels, without its padding.
// On any inconsistency returns false and `dib` owns nothing.
bool DecodeBmp(const uint8_t* data, size_t size, TDIB& dib);
