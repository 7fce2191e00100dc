// JPEG files through OpenDib, written here with libjpeg's compressor.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pixwell/jpeg_test_pictures.h"
#include "pixwell/picture_files.h"
#include "pixwell/test_pictures.h"

using namespace test_pictures;

namespace {

// 16 x 16: top half red; bottom half green on the left, blue on the right.
std::string ColourJpeg() {
    std::vector<uint8_t> rgb;
    for (int row = 0; row < 16; ++row)
        for (int x = 0; x < 16; ++x)
            rgb.insert(rgb.end(), row < 8 ? std::initializer_list<uint8_t>{255, 0, 0}
                                  : x < 8 ? std::initializer_list<uint8_t>{0, 255, 0}
                                          : std::initializer_list<uint8_t>{0, 0, 255});
    return MakeJpeg(16, 16, 3, rgb);
}

bool Near(uint32_t colour, uint32_t expected) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(colour >> shift & 0xFF) - int(expected >> shift & 0xFF)) > 4) return false;
    return true;
}

TEST(Jpeg, ColourAndGreyPicturesLoadAsBottomUp24Bit) {
    TTempFile file("pixwell_colour.jpg", ColourJpeg());
    TLoaded colour(file.Name());
    ASSERT_EQ(colour.Result, 1);
    ASSERT_NE(colour.Dib.Bits, nullptr);
    EXPECT_EQ(InfoWidth(colour.Dib), 16);
    EXPECT_EQ(InfoHeight(colour.Dib), 16);
    EXPECT_EQ(InfoBitCount(colour.Dib), 24);
    EXPECT_EQ(colour.Dib.BytesPerLine, 48);
    EXPECT_PRED2(Near, getpixel(colour.Dib, 2, 2), 0x00FF00u);  // stored row 0 is the bottom
    EXPECT_PRED2(Near, getpixel(colour.Dib, 13, 2), 0xFF0000u);
    EXPECT_PRED2(Near, getpixel(colour.Dib, 8, 13), 0x0000FFu);

    std::vector<uint8_t> grey;
    for (int i = 0; i < 24 * 8; ++i) grey.push_back(i % 24 < 8 ? 40 : 220);
    file.Write(MakeJpeg(24, 8, 1, grey));
    TLoaded loaded(file.Name());
    ASSERT_NE(loaded.Dib.Bits, nullptr);
    EXPECT_EQ(InfoBitCount(loaded.Dib), 24);
    const uint32_t dark = getpixel(loaded.Dib, 3, 4);
    EXPECT_EQ(dark, (dark & 0xFF) * 0x010101u);  // grey: red, green and blue alike
    EXPECT_PRED2(Near, dark, 40 * 0x010101u);
    EXPECT_PRED2(Near, getpixel(loaded.Dib, 20, 4), 220 * 0x010101u);
}

TEST(Jpeg, EveryTruncationFailsAndOwnsNothing) {
    const std::string whole = ColourJpeg();
    TTempFile file("pixwell_cut.jpg", whole);
    for (size_t length = 0; length < whole.size(); ++length) {
        file.Write(whole.substr(0, length));
        TLoaded loaded(file.Name());
        ASSERT_EQ(loaded.Result, 0) << "cut at " << length;
        ASSERT_TRUE(IsEmptyRecord(loaded.Dib)) << "cut at " << length;
    }
}

TEST(Jpeg, AbsurdDimensionsFailBeforeDecoding) {
    std::string bytes = ColourJpeg();
    const size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    bytes.replace(frame + 5, 4, 4, '\xFF');  // after marker, length and precision: 65535 x 65535
    TTempFile file("pixwell_huge.jpg", bytes);
    TLoaded loaded(file.Name());
    EXPECT_EQ(loaded.Result, 0);
    EXPECT_TRUE(IsEmptyRecord(loaded.Dib));
}

// The committed pictures of every coding (cjpeg's baseline, progressive and
// arithmetic, ImageMagick's progressive 4:2:2), each ending in its end marker.
const char* const kCodings[] = {"baseline.jpg", "progressive.jpg", "arithmetic.jpg", "magick_progressive_422.jpg"};

// `extra` put in front of the end marker, the file's last two bytes.
std::string BeforeEnd(const std::string& jpeg, const std::string& extra) {
    return jpeg.substr(0, jpeg.size() - 2) + extra + jpeg.substr(jpeg.size() - 2);
}

// libjpeg reads bytes behind a scan's data into a bit buffer as wide as the
// machine's word before it looks for the next marker, and calls only those
// it did not take in "extraneous": how many it names depends on the build.
// Whether the picture loads must not.
TEST(JpegTrailingBytes, BytesInFrontOfTheEndMarkerLoadTheWholePictureInEveryBuild) {
    for (const char* coding : kCodings)
        for (size_t count = 1; count <= 16; ++count)
            for (char fill : {'\0', '\x7F'}) {
                SCOPED_TRACE(std::string(coding) + " with " + std::to_string(count) + " bytes of " +
                             std::to_string(int(fill)));
                ExpectReferencePixels(coding, BeforeEnd(PictureFile(coding), std::string(count, fill)));
            }
}

TEST(JpegTrailingBytes, BytesBehindTheEndMarkerAreNotRead) {
    for (const char* coding : kCodings)
        ExpectReferencePixels(coding, PictureFile(coding) + std::string(5, '\0') + "\xFF\xD8junk");
}

// What is missing stays refused: a file without its end marker, padded or
// not, and Huffman-coded data that runs out before the picture is whole.
TEST(JpegTrailingBytes, FilesCutShortAreRefusedWhateverFollows) {
    for (const char* coding : kCodings) {
        const std::string whole = PictureFile(coding);
        const std::string withoutEnd = whole.substr(0, whole.size() - 2);
        for (size_t count : {0, 1, 2, 7, 16})
            ExpectRefused(".jpg", withoutEnd + std::string(count, '\0'), std::string(coding) + " without its end marker, " +
                                                                    std::to_string(count) + " zero bytes");
        for (size_t length = 0; length < whole.size(); ++length) {
            TTempFile file("pixwell_cut.jpg", whole.substr(0, length));
            TLoaded loaded(file.Name());
            ASSERT_EQ(loaded.Result, 0) << coding << " cut at " << length;
            ASSERT_TRUE(IsEmptyRecord(loaded.Dib)) << coding << " cut at " << length;
        }
    }
    // The last scan's data shortened by a few bytes or by half, the end
    // marker kept. (Arithmetic-coded data that runs out is read on as zeros
    // without a word from libjpeg, so it cannot be told from whole data.)
    for (const char* coding : {"baseline.jpg", "progressive.jpg", "magick_progressive_422.jpg"}) {
        const std::string whole = PictureFile(coding);
        const size_t scan = whole.rfind("\xFF\xDA");
        const size_t data = scan + 2 + (uint8_t(whole[scan + 2]) << 8 | uint8_t(whole[scan + 3]));
        const size_t end = whole.size() - 2;
        for (size_t cut : {size_t(1), size_t(2), size_t(8), (end - data) / 2, end - data - 1})
            ExpectRefused(".jpg", whole.substr(0, end - cut) + "\xFF\xD9",
                          std::string(coding) + " without the last " + std::to_string(cut) + " bytes of data");
    }
}

}  // namespace
