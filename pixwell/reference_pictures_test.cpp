// The committed pictures (BMP kinds from ImageMagick and written by hand,
// JPEGs from cjpeg and ImageMagick, some with stray bytes) load through
// OpenDib with exactly the pixels an independent decoder read from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "pixwell/picture_files.h"
#include "pixwell/test_pictures.h"

using namespace test_pictures;

namespace {

class ReferencePicture : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferencePicture, LoadsWithTheReferencePixels) {
    ExpectReferencePixels(GetParam(), PictureFile(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Committed, ReferencePicture, ::testing::ValuesIn(PictureNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(ReferencePictures, EveryKindIsThere) {
    // A picture missing from the folder would pass unseen.
    const std::vector<std::string> names = PictureNames();
    EXPECT_GE(names.size(), 25u);
    for (const char* name : {"rle8_magick.bmp", "rle4_escapes.bmp", "rgb555.bmp", "rgb565_magick.bmp",
                             "rgb101010.bmp", "os2_8bit.bmp", "no_last_padding.bmp", "stray_before_end.jpg",
                             "stray_between_scans.jpg", "jfif_2_01.jpg"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

// Pictures with a colour table keep it, so palette screens show their own
// colours; the run-length ones keep their depth.
TEST(ReferencePictures, IndexedKindsStayIndexed) {
    const struct {
        const char* name;
        int bitCount;
    } cases[] = {{"rle8_magick.bmp", 8}, {"rle8_escapes.bmp", 8}, {"rle4_escapes.bmp", 4},
                 {"os2_1bit.bmp", 1},    {"os2_4bit.bmp", 4},     {"os2_8bit.bmp", 8},
                 {"rgb555.bmp", 24},     {"rgb101010.bmp", 24},   {"os2_24bit.bmp", 24}};
    for (const auto& c : cases) {
        TTempFile file("pixwell_indexed.bmp", PictureFile(c.name));
        TLoaded loaded(file.Name());
        ASSERT_EQ(loaded.Result, 1) << c.name;
        EXPECT_EQ(InfoBitCount(loaded.Dib), c.bitCount) << c.name;
        EXPECT_EQ(loaded.Dib.HasPalette, c.bitCount <= 8 ? 1 : 0) << c.name;
    }
}

}  // namespace
