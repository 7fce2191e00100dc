/*
 * Reads the 14-byte file header and then one of two header kinds into a TBmpLayout: the 12-byte
 * OS/2 core header or a 40-to-124-byte info header, chosen by the size field at offset 14. The
 * header readers set size, depth, compression and colour count; ReadFields adds the channel masks
 * of 16- and 32-bit pixels. ReadBmpLayout then places the colour table and the pixel start and
 * checks that the table lies inside the file.
 */
#include "pixwell/bmp_layout.h"

#include "pixwell/dib_layout.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// The top byte is widened to uint32_t first so that shifting it by 24 cannot land in the sign bit
// of an int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// OS/2 1.x: 16-bit width and height, always bottom-up and uncompressed.
bool ReadCoreHeader(const uint8_t* header, TBmpLayout& layout) {
    // Core layout: width at 4, height at 6, planes at 8, bit count at 10, all 16-bit. An unsigned
    // height cannot mark top-down rows.
    layout.Width = ReadU16(header + 4);
    layout.Height = ReadU16(header + 6);
    layout.BitCount = ReadU16(header + 10);
    layout.EntrySize = 3;
    if (ReadU16(header + 8) != 1 || layout.Width == 0 || layout.Height == 0) return false;
    if (layout.BitCount != 1 && layout.BitCount != 4 && layout.BitCount != 8 && layout.BitCount != 24) return false;
    if (layout.BitCount <= 8) layout.ColorCount = 1u << layout.BitCount;
    return true;
}

// The masks of red, green and blue, behind a 40-byte header or inside a
// larger one; plain 16- and 32-bit pixels have fixed ones.
bool ReadFields(const uint8_t* data, size_t size, uint32_t headerSize, TBmpLayout& layout) {
    // Defaults without explicit masks: 5 bits per channel for 16-bit pixels, one byte per channel
    // for 32-bit ones.
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (layout.BitCount == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (layout.Compression == kBiBitfields) {
        // 14 + 40 = 54. The masks sit just past a 40-byte header, or at the same offsets inside a
        // longer one.
        const uint64_t maskOffset = kFileHeaderSize + 40;
        if (maskOffset + 12 > size) return false;
        for (int i = 0; i < 3; ++i) masks[i] = ReadU32(data + maskOffset + 4 * i);
        // With only 40 header bytes, the 12 mask bytes come between header and table, so the table
        // starts 12 bytes later.
        if (headerSize == 40) layout.TableOffset += 12;
    }
    for (int i = 0; i < 3; ++i)
        if (!MakeBitField(masks[i], static_cast<int>(layout.BitCount), layout.Fields[i])) return false;
    return true;
}

bool ReadInfoHeader(const uint8_t* data, size_t size, uint32_t headerSize, TBmpLayout& layout,
                    uint32_t& colorsUsed) {
    const uint8_t* header = data + kFileHeaderSize;
    layout.Width = static_cast<int32_t>(ReadU32(header + 4));
    layout.Height = static_cast<int32_t>(ReadU32(header + 8));
    layout.BitCount = ReadU16(header + 14);
    layout.Compression = ReadU32(header + 16);
    colorsUsed = ReadU32(header + 32);
    // Width must be positive; a negative height is kept and means top-down rows.
    if (ReadU16(header + 12) != 1 || layout.Width <= 0 || layout.Height == 0) return false;
    switch (layout.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
    }
    switch (layout.Compression) {
    case kBiRgb: break;
    case kBiRle8:
    case kBiRle4:
        // Compressed rows are stored bottom-up only.
        if (layout.BitCount != (layout.Compression == kBiRle8 ? 8u : 4u) || layout.Height < 0) return false;
        break;
    case kBiBitfields:
        if (layout.BitCount != 16 && layout.BitCount != 32) return false;
        break;
    default: return false;
    }
    // Only 16- and 32-bit pixels get channel fields; 24-bit rows are already blue, green, red.
    if (layout.BitCount >= 16 && layout.BitCount != 24 && !ReadFields(data, size, headerSize, layout)) return false;
    if (layout.BitCount <= 8) {
        const uint32_t limit = 1u << layout.BitCount;
        if (colorsUsed > limit) return false;
        // A colours-used count of 0 means a full table, for example 256 entries at 8 bits.
        layout.ColorCount = colorsUsed ? colorsUsed : limit;
    }
    return true;
}

}  // namespace

bool ReadBmpLayout(const uint8_t* data, size_t size, TBmpLayout& layout) {
    layout = TBmpLayout{};
    // The 4 extra bytes make the header-size field readable.
    if (size < kFileHeaderSize + 4) return false;
    const uint32_t headerSize = ReadU32(data + 14);
    const bool core = headerSize == kCoreHeaderSize;
    // Also rejects a header that runs past the end of the file.
    if ((!core && (headerSize < 40 || headerSize > 124)) || kFileHeaderSize + headerSize > size) return false;
    layout.TableOffset = kFileHeaderSize + headerSize;
    // Entries a table holds for more than 8 bits are not needed, only passed.
    uint32_t colorsUsed = 0;
    if (core ? !ReadCoreHeader(data + kFileHeaderSize, layout)
             : !ReadInfoHeader(data, size, headerSize, layout, colorsUsed))
        return false;
    // Bounds the dimensions before later code multiplies them into byte counts.
    if (layout.Width > kMaxDimension || layout.Height > kMaxDimension || layout.Height < -kMaxDimension) return false;

    // Above 8 bits, the colours-used entries are only skipped over when the pixel offset is 0.
    const uint32_t tableCount = layout.BitCount <= 8 ? layout.ColorCount : colorsUsed;
    const uint64_t tableEnd = layout.TableOffset + uint64_t(tableCount) * layout.EntrySize;
    layout.PixelOffset = ReadU32(data + 10);
    if (layout.PixelOffset == 0) {
        layout.PixelOffset = tableEnd;
    } else if (layout.PixelOffset < tableEnd) {
        // A shorter table than declared: take the entries that are there.
        if (layout.PixelOffset < layout.TableOffset) return false;
        if (layout.BitCount <= 8) {
            // Example: 4-byte entries, table at 54 and pixels at 66 give (66 - 54) / 4 = 3
            // colours.
            layout.ColorCount = static_cast<uint32_t>((layout.PixelOffset - layout.TableOffset) / layout.EntrySize);
            if (layout.ColorCount == 0) return false;
        }
    }
    // For more than 8 bits ColorCount is 0, so this reduces to the table offset lying within the
    // file.
    return layout.TableOffset + uint64_t(layout.ColorCount) * layout.EntrySize <= size;
}
