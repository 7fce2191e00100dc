// Pixwell's committed bitmaps (run-length, 16-bit, bit fields, OS/2 and the
// plain kinds) as the player shows them: loaded by OpenDib and drawn by
// DrawDIB, they look as the platform itself draws the file's own header
// and pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "pixwell/picture_files.h"
#include "player/test_canvas.h"

using namespace test_canvas;

namespace {

// The file's BITMAPINFO and pixels drawn by SetDIBitsToDevice. A
// run-length move leaves the pixels it skips as they were: the canvas
// starts in the colour of index 0, which the library gives them.
void DrawFileByGdi(const std::string& file, TDibCanvas& canvas) {
    // Room behind the pixels, for a file that ends without its last padding.
    const std::string bytes = file + std::string(16, '\0');
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bytes.data() + 14);
    uint32_t offset = 0;
    std::memcpy(&offset, bytes.data() + 10, 4);
    if (info->bmiHeader.biSize != sizeof(BITMAPCOREHEADER) && info->bmiHeader.biBitCount <= 8) {
        const RGBQUAD first = *reinterpret_cast<const RGBQUAD*>(bytes.data() + 14 + info->bmiHeader.biSize);
        canvas.Clear(RGB(first.rgbRed, first.rgbGreen, first.rgbBlue));
    }
    ASSERT_NE(SetDIBitsToDevice(canvas.DC(), 0, 0, canvas.Width(), canvas.Height(), 0, 0, 0, canvas.Height(),
                                bytes.data() + offset, info, DIB_RGB_COLORS),
              0);
}

TEST(DrawnPictures, EveryCommittedBitmapLooksAsThePlatformDrawsIt) {
    TDeviceScope device;  // a true-colour screen
    int compared = 0;
    for (const std::string& name : test_pictures::PictureNames()) {
        if (!name.ends_with(".bmp")) continue;
        const std::string file = test_pictures::PictureFile(name);
        test_pictures::TTempFile temp("player_drawn.bmp", file);
        test_pictures::TLoaded loaded(temp.Name());
        ASSERT_EQ(loaded.Result, 1) << name;
        const int width = DIBWidth(loaded.Dib), height = DIBHeight(loaded.Dib);
        TDibCanvas shown(width, height, RGB(1, 2, 3)), drawn(width, height, RGB(1, 2, 3));
        DrawDIB(shown.DC(), 0, 0, width, height, loaded.Dib, 0, 0, width, height, true, SRCCOPY, true, nullptr);
        DrawFileByGdi(file, drawn);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(shown.Pixel(x, y), drawn.Pixel(x, y)) << name << " at " << x << "," << y << std::hex;
        ++compared;
    }
    EXPECT_GE(compared, 16);
}

}  // namespace
