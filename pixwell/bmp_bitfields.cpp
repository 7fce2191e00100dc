/*
 * Checks that a channel mask is one unbroken run of ones within the pixel and records its shift
 * and width. It then uses those fields to scale each channel of 16- or 32-bit pixels to 8 bits,
 * writing blue-green-red rows.
 */
#include "pixwell/bmp_bitfields.h"

#include <bit>

bool MakeBitField(uint32_t mask, int pixelBits, TBitField& field) {
    field = TBitField{};
    if (mask == 0) return true;
    if (pixelBits < 32 && mask >> pixelBits != 0) return false;
    const int shift = std::countr_zero(mask);
    const uint32_t bits = mask >> shift;
    // Shifted down, one run looks like 0b0111, and 0b0111 & 0b1000 is 0; 0b0101 & 0b0110 leaves
    // 0b0100.
    if ((bits & (bits + 1)) != 0) return false;  // not one run of ones
    field = TBitField{mask, shift, std::popcount(mask)};
    return true;
}

uint8_t FieldValue(const TBitField& field, uint32_t pixel) {
    if (field.Bits == 0) return 0;
    const uint32_t value = (pixel & field.Mask) >> field.Shift;
    if (field.Bits >= 8) return static_cast<uint8_t>(value >> (field.Bits - 8));
    const uint32_t wide = value << (8 - field.Bits);
    // 5 bits of 0x1F: wide is 0xF8, 0xF8 >> 5 is 0x07, giving 0xFF.
    return static_cast<uint8_t>(wide | wide >> field.Bits);
}

void FieldsToBgr(const uint8_t* source, int bytesPerPixel, const TBitField (&fields)[3], int64_t width,
                 uint8_t* target) {
    for (int64_t x = 0; x < width; ++x, source += bytesPerPixel, target += 3) {
        uint32_t pixel = source[0] | source[1] << 8;
        if (bytesPerPixel == 4) pixel |= source[2] << 16 | uint32_t(source[3]) << 24;
        target[0] = FieldValue(fields[2], pixel);
        target[1] = FieldValue(fields[1], pixel);
        target[2] = FieldValue(fields[0], pixel);
    }
}
