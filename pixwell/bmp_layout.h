// What the headers of a Windows or OS/2 bitmap file say, checked against
// each other and against the file's size.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pixwell/bmp_bitfields.h"

constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;

struct TBmpLayout {
    int64_t Width = 0;
    int64_t Height = 0;  // negative: top-down
    uint32_t BitCount = 0;
    uint32_t Compression = 0;  // kBiRgb, kBiRle8, kBiRle4 or kBiBitfields
    uint32_t ColorCount = 0;   // colour-table entries, for up to 8 bits
    uint32_t EntrySize = 4;    // bytes of a table entry: 3 in OS/2 1.x files
    uint64_t TableOffset = 0;
    uint64_t PixelOffset = 0;
    TBitField Fields[3];  // red, green, blue of 16- and 32-bit pixels
};

// OS/2 1.x headers (12 bytes: 1, 4, 8 or 24 bits) and Windows headers of
// 40 to 124 bytes: uncompressed 1, 4, 8, 16, 24 or 32 bits, 8- and 4-bit
// runs (bottom-up only), 16- and 32-bit bit fields. The colour table lies
// inside the file; the pixels are not checked here. False for anything else.
bool ReadBmpLayout(const uint8_t* data, size_t size, TBmpLayout& layout);
