// Run-length bitmaps whose data break the rules: runs, absolute runs and
// moves past the row or past the top of the picture, streams that end
// early. (Well-formed ones are compared with their reference pixels in
// reference_pictures_test.cpp.)
#include <gtest/gtest.h>

#include "pixwell/test_pictures.h"

using namespace test_pictures;

namespace {

// A 4 x 3 run-length file (8 or 4 bits) of 16 grey levels holding `stream`.
std::string RleBmp(int bitCount, const std::string& stream, int width = 4, int height = 3) {
    std::vector<uint32_t> greys;
    for (uint32_t i = 0; i < 16; ++i) greys.push_back(i * 0x111111u);
    std::string file = MakeBmp(width, height, bitCount, false, greys, [](int, int) { return 0u; });
    file.resize(54 + 16 * 4);
    PutU32(file, 30, bitCount == 8 ? 1 : 2);
    PutU32(file, 34, static_cast<uint32_t>(stream.size()));
    file += stream;
    PutU32(file, 2, static_cast<uint32_t>(file.size()));
    return file;
}

// The loaded colour indices as hex digits, rows from the top separated by
// '/'; "refused" when OpenDib refuses the file.
std::string Indices(const std::string& bytes) {
    TTempFile file("pixwell_rle.bmp", bytes);
    TLoaded loaded(file.Name());
    if (!loaded.Result) return IsEmptyRecord(loaded.Dib) ? "refused" : "refused, but the record is filled";
    std::string rows;
    for (int y = InfoHeight(loaded.Dib) - 1; y >= 0; --y) {
        for (int x = 0; x < InfoWidth(loaded.Dib); ++x) rows += "0123456789ABCDEF"[getpixel(loaded.Dib, x, y) & 15];
        if (y > 0) rows += '/';
    }
    return rows;
}

std::string S(std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(BmpRle, RunsPastTheRowAreCutAtItsEdge) {
    // 6 pixels of 7 in a row of 4, then a run of 5 where the row is full.
    EXPECT_EQ(Indices(RleBmp(8, S({6, 7, 2, 5, 0, 0, 1, 3, 0, 1}))), "0000/3000/7777");
    // An absolute run of 6; its last two pixels are dropped, its bytes all read.
    EXPECT_EQ(Indices(RleBmp(8, S({0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 2, 9, 0, 1}))), "0000/9900/1234");
    // 4 bits: a run of 7 and absolute runs of 5 (3 bytes and a pad byte) and 3.
    EXPECT_EQ(Indices(RleBmp(4, S({7, 0x12, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 3, 0x12, 0x30, 1, 0x4F, 0, 1}))),
              "1234/1234/1212");
    // An absolute run as long as runs go (and its pad byte) in a picture 3 pixels wide.
    std::string longRun = S({0, 255}) + std::string(255, '\x05') + S({0, 0, 0, 0, 1});
    EXPECT_EQ(Indices(RleBmp(8, longRun, 3, 2)), "000/555");
}

TEST(BmpRle, MovesPastTheEdgeOrTheTopEndWhereThePictureEnds) {
    // Past the right edge: the rest of that row takes nothing.
    EXPECT_EQ(Indices(RleBmp(8, S({0, 2, 9, 0, 2, 5, 0, 0, 1, 8, 0, 1}))), "0000/8000/0000");
    // Past the top: the picture is whole, what follows is not read.
    EXPECT_EQ(Indices(RleBmp(8, S({2, 1, 0, 2, 0, 200, 3, 3}))), "0000/0000/1100");
    // Rows beyond the top, without an end of bitmap.
    EXPECT_EQ(Indices(RleBmp(8, S({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 0}))), "3333/2222/1111");
    // A stream that has filled every row needs no end of bitmap.
    EXPECT_EQ(Indices(RleBmp(8, S({4, 1, 0, 0, 4, 2, 0, 0, 4, 3}))), "3333/2222/1111");
    EXPECT_EQ(Indices(RleBmp(8, S({4, 1, 0, 0, 4, 2, 0, 0, 0, 4, 1, 2, 3, 4}))), "1234/2222/1111");
    // An end of bitmap leaves the rest at index 0.
    EXPECT_EQ(Indices(RleBmp(4, S({3, 0x56, 0, 1}))), "0000/0000/5650");
}

// A stream that ends before it has covered the picture is cut short, like
// an uncompressed file that lacks rows: refused, not shown in part.
TEST(BmpRle, StreamsThatEndEarlyAreRefused) {
    const std::string cut[] = {
        S({}),
        S({4, 1, 0, 0, 4, 2}),                           // no third row
        S({4, 1, 0}),                                    // an escape without its kind
        S({4, 1, 0, 2, 1}),                              // a move without its rows
        S({0, 5, 1, 2}),                                 // an absolute run without its pixels
        S({4, 1, 0, 0, 4, 2, 0, 0, 0, 3, 1, 2, 3}),      // the last row 3 pixels short
    };
    for (const std::string& stream : cut) {
        EXPECT_EQ(Indices(RleBmp(8, stream)), "refused") << ::testing::PrintToString(stream);
        EXPECT_EQ(Indices(RleBmp(4, stream)), "refused") << ::testing::PrintToString(stream);
    }
}

TEST(BmpRle, HeadersThatDoNotFitRunsAreRefused) {
    const std::string stream = S({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1});
    std::string topDown = RleBmp(8, stream);
    PutU32(topDown, 22, uint32_t(-3));  // compressed rows are stored bottom-up only
    EXPECT_EQ(Indices(topDown), "refused");
    std::string eightBitRunsIn4 = RleBmp(4, stream);
    PutU32(eightBitRunsIn4, 30, 1);
    EXPECT_EQ(Indices(eightBitRunsIn4), "refused");
    std::string twentyFourBits = RleBmp(8, stream);
    PutU32(twentyFourBits, 28, 24, 2);
    EXPECT_EQ(Indices(twentyFourBits), "refused");
    // The data's size field is not needed: 0 reads the same.
    std::string noSize = RleBmp(8, stream);
    PutU32(noSize, 34, 0);
    EXPECT_EQ(Indices(noSize), "3333/2222/1111");
}

}  // namespace
