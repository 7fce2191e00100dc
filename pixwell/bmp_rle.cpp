#include "pixwell/bmp_rle.h"

namespace {

// Where the next pixel goes; writes past the right edge or the top row are
// dropped.
struct TPen {
    const TImageView& Image;
    int64_t X = 0;
    int64_t Y = 0;

    void Put(uint32_t index) {
        if (X < Image.Width) SetPixelValue(Image, static_cast<int32_t>(X), static_cast<int32_t>(Y), index);
        ++X;
    }
    bool Covered() const { return Y >= Image.Height || (Y == Image.Height - 1 && X >= Image.Width); }
};

// Pixel i of a run: 4-bit runs alternate the two nibbles of their bytes.
uint32_t RunPixel(uint8_t byte, int64_t i, bool fourBits) {
    if (!fourBits) return byte;
    return i % 2 == 0 ? byte >> 4 : byte & 0x0F;
}

}  // namespace

bool DecodeRle(const uint8_t* data, size_t size, const TImageView& image) {
    const bool fourBits = image.BitCount == 4;
    TPen pen{image};
    size_t at = 0;
    while (pen.Y < image.Height) {
        if (size - at < 2) return pen.Covered();
        const uint8_t count = data[at];
        const uint8_t second = data[at + 1];
        at += 2;
        if (count > 0) {
            // Encoded run: `count` pixels of the second byte.
            for (int64_t i = 0; i < count && pen.X < image.Width; ++i) pen.Put(RunPixel(second, i, fourBits));
            continue;
        }
        if (second == 0) {  // end of line
            pen.X = 0;
            ++pen.Y;
        } else if (second == 1) {  // end of bitmap
            return true;
        } else if (second == 2) {  // move right and up
            if (size - at < 2) return pen.Covered();
            pen.X += data[at];
            pen.Y += data[at + 1];
            at += 2;
        } else {
            // Absolute run: `second` pixels stored one by one, padded to 16 bits.
            const size_t bytes = fourBits ? (second + 1u) / 2 : second;
            const size_t there = size - at < bytes ? size - at : bytes;
            for (int64_t i = 0; i < second && pen.X < image.Width; ++i) {
                const size_t byte = fourBits ? size_t(i / 2) : size_t(i);
                if (byte >= there) break;
                pen.Put(RunPixel(data[at + byte], i, fourBits));
            }
            if (there < bytes) return pen.Covered();
            at += bytes + bytes % 2;
            if (at > size) at = size;
        }
    }
    return true;
}
