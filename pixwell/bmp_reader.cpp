/*
 * Decodes a bitmap held in memory into a TDIB. ReadBmpLayout checks the headers, and PixelsFit
 * checks the pixel bytes against the file before anything is allocated. CreateImage then builds
 * the bottom-up image with the file's colour table. Rows are copied, with bit-field pixels turned
 * into 24-bit, or expanded from runs by DecodeRle. A failure after the image exists discards it,
 * so the caller is left owning nothing.
 */
#include "pixwell/bmp_reader.h"

#include <cstring>

#include "pixwell/bmp_layout.h"
#include "pixwell/bmp_rle.h"
#include "pixwell/dib_layout.h"
#include "pixwell/dib_memory.h"
#include "pixwell/dib_pixels.h"

namespace {

void ReadColorTable(const uint8_t* data, const TBmpLayout& layout, TRGBQuad* table) {
    const uint8_t* entry = data + layout.TableOffset;
    for (uint32_t i = 0; i < layout.ColorCount; ++i, entry += layout.EntrySize)
        table[i] = TRGBQuad{entry[0], entry[1], entry[2], 0};
}

// Pixel bytes of one row without padding: 13 pixels at 1 bit give (13 + 7) / 8 = 2.
int64_t PixelBytes(const TBmpLayout& layout) { return (layout.Width * layout.BitCount + 7) / 8; }

// Whether the file holds the pixels, checked before the image is made.
// Uncompressed, the last row stored needs its pixels, not its padding.
bool PixelsFit(const TBmpLayout& layout, int64_t height, size_t size) {
    if (layout.PixelOffset > size) return false;
    if (layout.Compression == kBiRle8 || layout.Compression == kBiRle4) return true;
    const int64_t fileRowBytes = RowBytes(layout.Width, layout.BitCount);
    // Caps the pixel data size before the sum below is formed.
    if (fileRowBytes * height > kMaxPixelBytes) return false;
    // Every stored row but the last is counted in full; the last needs only its pixel bytes, so
    // the padding may be missing.
    return layout.PixelOffset + uint64_t(fileRowBytes * (height - 1) + PixelBytes(layout)) <= size;
}

void CopyRows(const uint8_t* data, const TBmpLayout& layout, const TImageView& image) {
    const int64_t height = image.Height;
    const int64_t fileRowBytes = RowBytes(layout.Width, layout.BitCount);
    for (int64_t row = 0; row < height; ++row) {
        // The image is bottom-up. For a top-down file, image row r therefore comes from file row
        // height-1-r.
        const int64_t fileRow = layout.Height < 0 ? height - 1 - row : row;
        const uint8_t* source = data + layout.PixelOffset + fileRow * fileRowBytes;
        uint8_t* line = image.Row(static_cast<int32_t>(row));
        // Both 16- and 32-bit pixels go through the channel fields, since ReadFields also sets
        // fixed masks when the file has none.
        if (layout.BitCount == 16 || layout.BitCount == 32)
            FieldsToBgr(source, static_cast<int>(layout.BitCount / 8), layout.Fields, layout.Width, line);
        else
            std::memcpy(line, source, static_cast<size_t>(PixelBytes(layout)));
    }
}

}  // namespace

bool LooksLikeBmp(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool DecodeBmp(const uint8_t* data, size_t size, TDIB& dib) {
    // Zeroed first, so any early return leaves a record that owns nothing.
    std::memset(&dib, 0, sizeof dib);
    TBmpLayout layout;
    if (!LooksLikeBmp(data, size) || !ReadBmpLayout(data, size, layout)) return false;

    const int64_t height = layout.Height < 0 ? -layout.Height : layout.Height;
    if (!PixelsFit(layout, height, size)) return false;

    // 256 entries suffice: ColorCount is at most 1 << 8 for indexed files and 0 otherwise.
    TRGBQuad table[256];
    ReadColorTable(data, layout, table);
    const int32_t bitCount = layout.BitCount <= 8 ? static_cast<int32_t>(layout.BitCount) : 24;
    if (!CreateImage(dib, static_cast<int32_t>(layout.Width), static_cast<int32_t>(height), bitCount, table,
                     layout.ColorCount))
        return false;
    TImageView image;
    if (ViewImage(dib, image)) {
        if (layout.Compression != kBiRle8 && layout.Compression != kBiRle4) {
            CopyRows(data, layout, image);
            return true;
        }
        // PixelsFit has already checked PixelOffset <= size, so the remaining length cannot wrap.
        if (DecodeRle(data + layout.PixelOffset, size - layout.PixelOffset, image)) return true;
    }
    DiscardImage(dib);
    return false;
}
