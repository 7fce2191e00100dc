// Test helper: the committed pictures of pixwell/pictures/ and the pixels
// an independent decoder read from them (<name>.ppm, written with the
// pictures by tools/make_pixwell_pictures.py), built into the test program
// (cmake/embed_files.cmake).
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "pixwell/test_pictures.h"

struct TEmbeddedFile {
    const char* Name;
    const unsigned char* Bytes;
    size_t Size;
};
extern const TEmbeddedFile kEmbeddedFiles[];
extern const size_t kEmbeddedFileCount;

namespace test_pictures {

// The bytes of the committed file `name`; empty when there is none.
inline std::string PictureFile(std::string_view name) {
    for (size_t i = 0; i < kEmbeddedFileCount; ++i)
        if (name == kEmbeddedFiles[i].Name)
            return std::string(reinterpret_cast<const char*>(kEmbeddedFiles[i].Bytes), kEmbeddedFiles[i].Size);
    return {};
}

// Names of the committed pictures (every file but the references).
inline std::vector<std::string> PictureNames() {
    std::vector<std::string> names;
    for (size_t i = 0; i < kEmbeddedFileCount; ++i) {
        const std::string_view name = kEmbeddedFiles[i].Name;
        if (!name.ends_with(".ppm")) names.emplace_back(name);
    }
    return names;
}

// A picture's reference: RGB of every pixel as 0x00BBGGRR, rows from the top.
struct TReference {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
    uint32_t At(int x, int row) const { return Pixels[size_t(row) * Width + x]; }
};

// Reads "<stem>.ppm" (binary PPM, 8 bits a channel); Width 0 when it is
// missing or malformed.
inline TReference ReferenceOf(std::string_view picture) {
    TReference reference;
    const std::string ppm = PictureFile(std::string(picture.substr(0, picture.rfind('.'))) + ".ppm");
    int width = 0, height = 0, depth = 0, read = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &read) != 3 || depth != 255 ||
        width <= 0 || height <= 0 || ppm.size() != size_t(read) + 1 + size_t(width) * height * 3)
        return reference;
    const auto* rgb = reinterpret_cast<const uint8_t*>(ppm.data()) + read + 1;
    for (size_t i = 0; i < size_t(width) * height; ++i, rgb += 3)
        reference.Pixels.push_back(rgb[0] | rgb[1] << 8 | rgb[2] << 16);
    reference.Width = width;
    reference.Height = height;
    return reference;
}

// The colour OpenDib's image shows at (x, row from the top).
inline uint32_t LoadedColour(const TDIB& dib, int x, int row) {
    const uint32_t value = getpixel(dib, x, InfoHeight(dib) - 1 - row);
    return InfoBitCount(dib) <= 8 ? InfoColor(dib, value) : value;
}

// Opens `bytes` as a file of picture `name`'s kind and compares every pixel
// with that picture's reference; the first difference names its place.
inline void ExpectReferencePixels(const std::string& name, const std::string& bytes) {
    const TReference reference = ReferenceOf(name);
    ASSERT_GT(reference.Width, 0) << "no reference for " << name;
    TTempFile file("pixwell_reference" + name.substr(name.rfind('.')), bytes);
    TLoaded loaded(file.Name());
    ASSERT_EQ(loaded.Result, 1) << name;
    ASSERT_EQ(InfoWidth(loaded.Dib), reference.Width) << name;
    ASSERT_EQ(InfoHeight(loaded.Dib), reference.Height) << name;
    if (InfoBitCount(loaded.Dib) <= 8) {
        ASSERT_GT(InfoColorsUsed(loaded.Dib), 0u) << name;
    }
    for (int row = 0; row < reference.Height; ++row)
        for (int x = 0; x < reference.Width; ++x)
            ASSERT_EQ(LoadedColour(loaded.Dib, x, row), reference.At(x, row))
                << name << " at " << x << "," << row << " (0x00BBGGRR)";
}

// Opens `bytes` as a file ending in `suffix` and expects a clean refusal.
inline void ExpectRefused(const std::string& suffix, const std::string& bytes, const std::string& what) {
    TTempFile file("pixwell_refused" + suffix, bytes);
    TLoaded loaded(file.Name());
    EXPECT_EQ(loaded.Result, 0) << what;
    EXPECT_TRUE(IsEmptyRecord(loaded.Dib)) << what;
}

}  // namespace test_pictures
