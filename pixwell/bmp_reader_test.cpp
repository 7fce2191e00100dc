// Bitmap files through OpenDib: every depth, both row orders, and files
// that are truncated, corrupt or hostile.
#include <gtest/gtest.h>

#include <climits>

#include "pixwell/picture_files.h"
#include "pixwell/test_pictures.h"

using namespace test_pictures;

namespace {

constexpr int kWidth = 13;  // not a multiple of 8: rows carry padding
constexpr int kHeight = 5;

// Rows are padded to a multiple of 4 bytes: 13 pixels at 24 bits give (312 + 31) / 32 * 4 = 40.
size_t RowBytes(int bitCount) { return (size_t(kWidth) * bitCount + 31) / 32 * 4; }

// Differs from row to row and column to column, so a flipped, shifted or
// mis-padded image shows.
uint32_t Pattern(int bitCount, int x, int row) {
    // An index taken modulo the table size. For example, 4 bits at x=1, row=1 gives 48 % 16 = 0.
    if (bitCount <= 8) return (x * 37 + row * 11) % (1u << bitCount);
    // Each term stays below 256 for x < 13 and row < 5, so the three bytes never spill into each
    // other.
    return (x * 19 + 3) | (row * 50 + 1) << 8 | ((x ^ row) * 13 + 7) << 16;
}

std::string PatternBmp(int bitCount, bool topDown, std::vector<uint32_t> colors = {}) {
    if (colors.empty() && bitCount <= 8)
        for (int i = 0; i < 1 << bitCount; ++i) colors.push_back(i * 0x010101u);
    return MakeBmp(kWidth, kHeight, bitCount, topDown, colors,
                   [=](int x, int row) { return Pattern(bitCount, x, row); });
}

// getpixel counts stored rows from the bottom: picture row r is y = H-1-r.
void ExpectPattern(const TLoaded& loaded, int bitCount) {
    ASSERT_EQ(loaded.Result, 1);
    ASSERT_NE(loaded.Dib.Bits, nullptr);
    ASSERT_EQ(InfoWidth(loaded.Dib), kWidth);
    ASSERT_EQ(InfoHeight(loaded.Dib), kHeight);
    // 32-bit files come back as 24-bit images.
    EXPECT_EQ(InfoBitCount(loaded.Dib), bitCount == 32 ? 24 : bitCount);
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(getpixel(loaded.Dib, x, kHeight - 1 - row), Pattern(bitCount, x, row)) << x << "," << row;
}

class BmpDepths : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(BmpDepths, LoadsEveryPixelInPictureOrder) {
    const auto [bitCount, topDown] = GetParam();
    TTempFile file("pixwell_depth.bmp", PatternBmp(bitCount, topDown));
    ExpectPattern(TLoaded(file.Name()), bitCount);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, BmpDepths,
                         ::testing::Combine(::testing::Values(1, 4, 8, 24, 32), ::testing::Bool()));

TEST(Bmp, IndexedPicturesKeepTheColoursTheyHaveAndGetAPalette) {
    const std::vector<uint32_t> colors = {0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
    // x % 4 uses each of the four colours.
    TTempFile file("pixwell_colors.bmp", MakeBmp(5, 2, 4, false, colors, [](int x, int) { return x % 4u; }));
    TLoaded loaded(file.Name());
    ASSERT_NE(loaded.Dib.Bits, nullptr);
    ASSERT_EQ(InfoColorsUsed(loaded.Dib), 4u);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(InfoColor(loaded.Dib, i), colors[i]);
    EXPECT_EQ(loaded.Dib.HasPalette, 1);
    EXPECT_TRUE(IsPaletteObject(loaded.Dib.Palette));

    // Declares 256 colours, but the pixels start after 3 entries.
    std::string bytes = PatternBmp(8, false);
    // Offset 54 is 14 + 40. Removing 253 of the 256 four-byte entries leaves 3.
    bytes.erase(54 + 3 * 4, 253 * 4);
    // Offset 10 holds the pixel offset.
    PutU32(bytes, 10, 54 + 3 * 4);
    file.Write(bytes);
    TLoaded shortTable(file.Name());
    ExpectPattern(shortTable, 8);
    // The reader counts only the entries that lie before the pixels.
    EXPECT_EQ(InfoColorsUsed(shortTable.Dib), 3u);

    TTempFile trueColour("pixwell_true.bmp", PatternBmp(24, false));
    EXPECT_EQ(TLoaded(trueColour.Name()).Dib.HasPalette, 0);
}

TEST(Bmp, ThirtyTwoBitFieldsAreReadByTheirMasks) {
    std::string bytes = PatternBmp(32, false);
    // Offset 30 is the compression field: 14 + 16.
    PutU32(bytes, 30, 3);  // bit fields; the masks follow a version 3 header
    std::string masks(12, '\0');
    PutU32(masks, 0, 0x000000FF);  // red in the byte plain files keep blue in
    PutU32(masks, 4, 0x0000FF00);
    PutU32(masks, 8, 0x00FF0000);
    // Placing the masks after the header moves the pixels 12 bytes on, which the new pixel offset
    // records.
    bytes.insert(54, masks);
    PutU32(bytes, 10, 54 + 12);
    TTempFile file("pixwell_fields.bmp", bytes);
    TLoaded loaded(file.Name());
    ASSERT_NE(loaded.Dib.Bits, nullptr);
    const uint32_t plain = Pattern(32, 0, kHeight - 1);
    // y = 0 is the bottom stored row, picture row kHeight-1. With red taken from the low byte, the
    // red and blue bytes trade places.
    EXPECT_EQ(getpixel(loaded.Dib, 0, 0), (plain & 0xFF00) | (plain & 0xFF) << 16 | plain >> 16);
}

// A file may end right after the last row's pixels, without that row's
// padding; any shorter one is refused.
TEST(BmpDamage, EveryTruncationFailsAndOwnsNothing) {
    for (int bitCount : {1, 8, 24}) {
        // Only the 8-bit case is top-down, so truncation hits both row orders.
        const std::string whole = PatternBmp(bitCount, bitCount == 8);
        const size_t pixelBytes = (kWidth * bitCount + 7) / 8;
        // Example: at 1 bit a row is 4 bytes with 2 of pixels, so the file may lose its last 2
        // bytes.
        const size_t shortest = whole.size() - (RowBytes(bitCount) - pixelBytes);
        TTempFile file("pixwell_cut.bmp", whole);
        for (size_t length = 0; length < whole.size(); ++length) {
            file.Write(whole.substr(0, length));
            TLoaded loaded(file.Name());
            if (length >= shortest) {
                ExpectPattern(loaded, bitCount);
                continue;
            }
            ASSERT_EQ(loaded.Result, 0) << bitCount << " bits cut at " << length;
            ASSERT_TRUE(IsEmptyRecord(loaded.Dib)) << bitCount << " bits cut at " << length;
        }
    }
    // The other kinds: `padding` bytes end the last row stored.
    const struct {
        const char* name;
        size_t padding;
    } kinds[] = {{"rle8_escapes.bmp", 0}, {"rle4_escapes.bmp", 0}, {"rgb555.bmp", 2},   {"rgb444_palette.bmp", 2},
                 {"os2_4bit.bmp", 0},     {"os2_24bit.bmp", 3},   {"rgb101010.bmp", 0}, {"bgr101111_v4.bmp", 0}};
    for (const auto& kind : kinds) {
        const std::string whole = PictureFile(kind.name);
        ASSERT_FALSE(whole.empty()) << kind.name;
        // Every length short of the whole file minus its final padding must be refused.
        for (size_t length = 0; length < whole.size() - kind.padding; ++length)
            ExpectRefused(".bmp", whole.substr(0, length), kind.name + (" cut at " + std::to_string(length)));
        ExpectReferencePixels(kind.name, whole.substr(0, whole.size() - kind.padding));
    }
}

TEST(BmpDamage, HostileHeadersFail) {
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
        int bytes;
    } cases[] = {
        {"header size 39", 14, 39, 4},          {"absurd header size", 14, 0x7FFFFFF0, 4},
        {"width 0", 18, 0, 4},                  {"negative width", 18, uint32_t(-13), 4},
        {"huge width", 18, 0x40000000, 4},      {"height 0", 22, 0, 4},
        {"most negative height", 22, uint32_t(INT_MIN), 4},
        {"huge height", 22, 0x7FFFFFFF, 4},     {"two planes", 26, 2, 2},
        {"7 bits", 28, 7, 2},                   {"4-bit runs in an 8-bit file", 30, 2, 4},
        {"JPEG inside", 30, 4, 4},              {"unknown compression", 30, 7, 4},
        {"257 colours", 46, 257, 4},            {"huge colour count", 46, 0xFFFFFFFF, 4},
        {"pixels beyond the file", 10, 0x7FFFFFFF, 4},
        {"pixels inside the header", 10, 20, 4}, {"not a bitmap", 0, 'B' | 'X' << 8, 2},
    };
    for (const auto& c : cases) {
        std::string bytes = PatternBmp(8, false);
        // Writes c.bytes bytes of c.value at c.at. Offsets: 14 header size, 18 width, 22 height,
        // 26 planes, 28 bit count, 30 compression, 46 colours used, 10 pixel offset.
        PutU32(bytes, c.at, c.value, c.bytes);
        TTempFile file("pixwell_hostile.bmp", bytes);
        TLoaded loaded(file.Name());
        EXPECT_EQ(loaded.Result, 0) << c.what;
        EXPECT_TRUE(IsEmptyRecord(loaded.Dib)) << c.what;
    }
}

TEST(BmpDamage, BitFieldsNoPixelCanHoldAreRefused) {
    // Both files keep their masks right behind a 40-byte header: red at 54.
    const struct {
        const char* what;
        const char* name;
        size_t at;
        uint32_t mask;
    } cases[] = {
        {"red in two pieces", "rgb565_v3.bmp", 54, 0xF100},
        {"green beyond a 16-bit pixel", "rgb565_v3.bmp", 58, 0x1F0000},
        {"blue in two pieces", "rgb101010.bmp", 62, 0x800003FF},
    };
    for (const auto& c : cases) {
        std::string bytes = PictureFile(c.name);
        PutU32(bytes, c.at, c.mask);
        ExpectRefused(".bmp", bytes, c.what);
    }
}

TEST(BmpDamage, Os2HeadersThatDoNotFitAreRefused) {
    // The 12-byte header: width, height, planes and bit count of 16 bits each.
    const struct {
        const char* what;
        size_t at;
        uint32_t value;
    } cases[] = {{"width 0", 18, 0}, {"height 0", 20, 0}, {"two planes", 22, 2}, {"16 bits", 24, 16},
                 {"32 bits", 24, 32}, {"2 bits", 24, 2},  {"pixels inside the header", 10, 20}};
    for (const auto& c : cases) {
        std::string bytes = PictureFile("os2_8bit.bmp");
        // Only 2 bytes are written, matching the core header's 16-bit fields: width 18, height 20,
        // planes 22, bit count 24.
        PutU32(bytes, c.at, c.value, 2);
        ExpectRefused(".bmp", bytes, c.what);
    }
}

TEST(BmpDamage, AnyDamagedByteLoadsConsistentlyOrNotAtAll) {
    std::vector<std::pair<std::string, std::string>> files = {{"4-bit", PatternBmp(4, false)}};
    for (const char* name : {"rle8_escapes.bmp", "rle4_escapes.bmp", "rgb565_v3.bmp", "rgb444_palette.bmp",
                             "os2_4bit.bmp", "bgr101111_v4.bmp"})
        files.emplace_back(name, PictureFile(name));
    for (const auto& [name, whole] : files) {
        TTempFile file("pixwell_flip.bmp", whole);
        for (size_t at = 0; at < whole.size(); ++at)
            for (uint8_t flip : {0x01, 0x80, 0xFF}) {
                std::string bytes = whole;
                bytes[at] = static_cast<char>(bytes[at] ^ flip);
                file.Write(bytes);
                TLoaded loaded(file.Name());
                if (!loaded.Result) {
                    ASSERT_TRUE(IsEmptyRecord(loaded.Dib)) << name << " byte " << at;
                    continue;
                }
                // A damaged file that still loads must have positive dimensions.
                ASSERT_GT(InfoWidth(loaded.Dib), 0);
                ASSERT_GT(InfoHeight(loaded.Dib), 0);
                // Reads the far corner the header declares, so the pixel buffer must reach that
                // far.
                getpixel(loaded.Dib, InfoWidth(loaded.Dib) - 1, InfoHeight(loaded.Dib) - 1);
            }
    }
}

TEST(BmpDamage, NamesThatLeadNowhereFail) {
    TTempFile empty("pixwell_empty.bmp", "");
    TTempFile text("pixwell_text.bmp", "Just some text, no picture at all.");
    // Empty name, missing file, a directory, an empty file, plain text, and a null name.
    for (const char* name : {"", "pixwell_no_such_file.bmp", ".", empty.Name(), text.Name(), (const char*)nullptr}) {
        TLoaded loaded(name);
        EXPECT_EQ(loaded.Result, 0) << (name ? name : "nullptr");
        EXPECT_TRUE(IsEmptyRecord(loaded.Dib));
    }
    // A null first argument fails as well.
    EXPECT_EQ(OpenDib(nullptr, text.Name(), 0, nullptr), 0);
}

}  // namespace
