// JPEG's DCT scaling: with a minimum size given, a picture is decoded at 1/2, 1/4 or 1/8 of its
// size. Fitted (area-averaged to 256x192 and 512x384), a scaled decode differs from the full one
// by 1-2 levels on plain gradients but by 2 to 50 on waves, grain or fine detail even at 1/2, so
// "Automatic resize" keeps the full decode. The picture is made here and written through libjpeg.
#include <gtest/gtest.h>

#include <functional>

#include "jpeg_writer.h"
#include "picture/decode.h"

namespace vextor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes jpegOf(const RgbImage& picture, int quality) {
    return writeJpeg({picture.width, picture.height, 3, JCS_RGB, quality}, [&](int y, JSAMPLE* row) {
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c = picture.at(x, y);
            row[x * 3] = JSAMPLE(redOf(c)), row[x * 3 + 1] = JSAMPLE(greenOf(c)), row[x * 3 + 2] = JSAMPLE(blueOf(c));
        }
    });
}

RgbImage paint(int w, int h, const std::function<uint32_t(int, int)>& colour) {
    RgbImage p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.set(x, y, colour(x, y));
    return p;
}

RgbImage smoothPicture(int w, int h) {
    return paint(w, h, [w, h](int x, int y) {
        return packRgb(x * 255 / (w - 1), y * 255 / (h - 1), (x + y) * 255 / (w + h - 2));
    });
}

TEST(JpegScaledDecode, TakesTheSmallestScaleThatKeepsTheMinimum) {
    const Bytes jpeg = jpegOf(smoothPicture(1001, 799), 90);
    struct Case {
        int minWidth, minHeight, width, height;
    };
    for (const Case& c : {Case{0, 0, 1001, 799}, Case{256, 0, 1001, 799}, Case{126, 100, 126, 100},
                          Case{127, 100, 251, 200}, Case{256, 192, 501, 400}, Case{501, 399, 501, 400},
                          Case{502, 100, 1001, 799}, Case{2000, 2000, 1001, 799}}) {
        PictureDecodeOptions o;
        o.minWidth = c.minWidth, o.minHeight = c.minHeight;
        const PictureLoad load = decodeJpeg(jpeg, o);
        ASSERT_TRUE(load.picture.has_value()) << load.error;
        EXPECT_EQ(load.picture->width, c.width) << c.minWidth << "x" << c.minHeight;
        EXPECT_EQ(load.picture->height, c.height) << c.minWidth << "x" << c.minHeight;
    }
}

}  // namespace
}  // namespace vextor
