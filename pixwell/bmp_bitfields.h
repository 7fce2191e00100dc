// The colour channels of 16- and 32-bit bitmap pixels, read as Windows
// shows them.
#pragma once
#include <cstdint>

// One channel: the bits of its mask within the pixel.
struct TBitField {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
};

// False for a mask no pixel of `pixelBits` bits can hold (bits beyond the
// pixel) or one in pieces. A zero mask makes a channel that is always 0.
bool MakeBitField(uint32_t mask, int pixelBits, TBitField& field);

// The channel's 8-bit value: a field of 8 bits or more gives its top 8
// bits; a shorter one is widened by repeating its top bits once behind it
// (5 bits: v << 3 | v >> 2, 6 bits: v << 2 | v >> 4).
uint8_t FieldValue(const TBitField& field, uint32_t pixel);

// `width` little-endian pixels of `bytesPerPixel` (2 or 4) bytes into
// 3-byte blue, green, red; `fields` are red, green, blue.
void FieldsToBgr(const uint8_t* source, int bytesPerPixel, const TBitField (&fields)[3], int64_t width,
                 uint8_t* target);
