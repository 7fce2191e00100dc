#include "editor/exe_image/image_extent.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "editor/exe_image/pe_test_images.h"

namespace {

using pe_test_images::PeImage;
using pe_test_images::TSections;

int64_t ImageEndOf(const std::string& image) {
    const char* name = "pe_image_test.bin";
    std::ofstream(name, std::ios::binary | std::ios::trunc) << image;
    int64_t end = ProgramImageEnd(name);
    std::remove(name);
    return end;
}

// The same bytes read from memory, as the builder reads the head of a
// template.
int64_t ImageEndInMemory(const std::string& image) {
    return ProgramImageEnd(reinterpret_cast<const uint8_t*>(image.data()), image.size());
}

TEST(ImageExtent, TheImageEndIsReadFrom32And64BitHeaders) {
    // The last section in the file need not come last in the table.
    TSections sections{{0x1600, 0x200}, {0x400, 0x1200}};
    EXPECT_EQ(ImageEndOf(PeImage(0x10B, 224, sections)), 0x1800);
    EXPECT_EQ(ImageEndOf(PeImage(0x20B, 240, sections)), 0x1800);
    // The section table follows the optional header, however long it is.
    EXPECT_EQ(ImageEndOf(PeImage(0x20B, 240 + 64, sections)), 0x1800);
    // Headers alone, when no section lies behind them.
    EXPECT_EQ(ImageEndOf(PeImage(0x20B, 240, {}, 0x600)), 0x600);

    // A 64-bit optional header too short for its fixed part, or no known
    // kind at all, is no image to trust.
    EXPECT_EQ(ImageEndOf(PeImage(0x20B, 96, sections)), -1);
    EXPECT_EQ(ImageEndOf(PeImage(0x10B, 64, sections)), -1);
    EXPECT_EQ(ImageEndOf(PeImage(0x107, 224, sections)), -1);
    EXPECT_EQ(ImageEndOf("no-such-program.exe"), -1);
}

// The end is what the headers say, whether the file holds that much or
// not; headers cut short give none.
TEST(ImageExtent, HeadersCutShortGiveNoEnd) {
    const std::string image = PeImage(0x10B, 224, {{0x400, 0x1200}, {0x1600, 0x200}});
    EXPECT_EQ(ImageEndInMemory(image), 0x1800);
    EXPECT_EQ(ImageEndInMemory(image.substr(0, 0x400)), 0x1800);
    const size_t table = 0x80 + 24 + 224;
    EXPECT_EQ(ImageEndInMemory(image.substr(0, table + 40 + 24)), 0x1800);  // the last field read
    for (size_t cut : {table + 40 + 23, table + 20, size_t(0x80 + 24 + 61), size_t(0x80 + 4), size_t(0x3F),
                       size_t(1), size_t(0)}) {
        EXPECT_EQ(ImageEndInMemory(image.substr(0, cut)), -1) << cut;
        EXPECT_EQ(ImageEndOf(image.substr(0, cut)), -1) << cut;
    }
}

}  // namespace
