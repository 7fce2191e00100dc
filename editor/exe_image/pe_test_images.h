// Test helpers: the headers of program files, built in memory.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pe_test_images {

// (file offset, size) of a section's data.
using TSections = std::vector<std::pair<uint32_t, uint32_t>>;

// Writes PE headers at the start of image (at least 0x400 bytes): the
// given optional header (magic 0x10B: 32-bit, 0x20B: 64-bit) and a
// section table of the given ranges. Bytes the headers do not name are
// left as they are.
template <class Bytes>
void PutPeHeaders(Bytes& image, uint16_t magic, uint16_t optionalSize, const TSections& sections,
                  uint32_t headersSize = 0x400) {
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) image[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    };
    const size_t pe = 0x80;
    put(0, 0x5A4D, 2);
    put(0x3C, pe, 4);
    put(pe, 0x00004550, 4);
    put(pe + 4, magic == 0x20B ? 0x8664 : 0x14C, 2);
    put(pe + 6, static_cast<uint32_t>(sections.size()), 2);
    put(pe + 20, optionalSize, 2);
    put(pe + 24, magic, 2);
    put(pe + 24 + 60, headersSize, 4);
    // Fields that differ between the two kinds, with values that would
    // mislead a reader taking one kind for the other.
    put(pe + 24 + 56, 0x7FFF0000, 4);  // SizeOfImage
    put(pe + 24 + 92, 16, 4);          // PE32: NumberOfRvaAndSizes; PE32+: a stack size
    size_t table = pe + 24 + optionalSize;
    for (size_t i = 0; i < sections.size(); ++i) {
        put(table + 40 * i + 16, sections[i].second, 4);
        put(table + 40 * i + 20, sections[i].first, 4);
    }
}

// A program file of fileSize bytes, zero but for its headers.
inline std::string PeImage(uint16_t magic, uint16_t optionalSize, const TSections& sections,
                           uint32_t headersSize = 0x400, size_t fileSize = 0x2000) {
    std::string image(fileSize, '\0');
    PutPeHeaders(image, magic, optionalSize, sections, headersSize);
    return image;
}

}  // namespace pe_test_images
