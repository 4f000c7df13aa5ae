// PC picture output of the preview: every file is read back by a decoder nobody here wrote
// (ImageMagick for BMP, libpng, libjpeg) and compared with the preview it came from.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>

#include "formats/picture_writers.h"

namespace vextor {
namespace {

// Every pixel differs from its neighbours in all three channels, and the right half of a
// wide preview differs from the left.
Screen detailedPreview() {
    Screen s;
    // Red and blue repeat after 256 columns, because 3 * 256 is a multiple of 256, so green alone
    // tells the halves apart. Pixel (300, 10) is 44, 150, 142 and pixel (44, 10) is 44, 50, 142.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) s.previewAt(x, y) = packRgb(x & 255, (y * 5 + x / 256 * 100) & 255, (x * 3 + y) & 255);
    return s;
}

// Flat 16x16 blocks, so that a lossy encoder keeps each block's colour closely.
Screen blockPreview() {
    Screen s;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) {
            // JPEG transforms 8x8 blocks, and works in 16x16 units when chroma is halved both
            // ways, so tiles of 16 pixels put no colour edge inside a unit. Tile (3, 2) gets red
            // 111, green 139 and blue 174.
            const int bx = x / 16, by = y / 16;
            s.previewAt(x, y) = packRgb((bx * 37) & 255, (by * 53 + bx * 11) & 255, (bx * by * 29) & 255);
        }
    return s;
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // Assembled byte by byte, so the result does not depend on the host's byte order or on
    // alignment. Each byte is widened before its shift, which keeps a top byte of 128 or more out
    // of a signed int's sign bit. The caller must make sure that four bytes exist from the given
    // offset.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

std::optional<RgbImage> readPng(const std::vector<uint8_t>& bytes) {
    png_image image{};
    // libpng's simplified reader checks this field first, and wants the rest of the struct zeroed.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // The format is set between begin and finish: whatever the file stores, libpng then converts
    // it to three bytes a pixel. The buffer size on the next line is worked out from it, 147456
    // bytes for 256x192.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without gaps, which the 3 * i indexing below relies on.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
    RgbImage p(int(image.width), int(image.height));
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = packRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    return p;
}

std::optional<RgbImage> readJpeg(const std::vector<uint8_t>& bytes) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before the decompressor is created, since creation may
    // already report through it.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return std::nullopt;
    }
    // Reading the header fills in default output settings, so the colour space is chosen after it
    // and before decompression starts.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    // The output size is valid only once jpeg_start_decompress has run.
    RgbImage p(int(cinfo.output_width), int(cinfo.output_height));
    std::vector<uint8_t> row(size_t(cinfo.output_width) * 3);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Reading a line advances output_scanline, so the row number is taken beforehand.
        const int y = int(cinfo.output_scanline);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
        for (int x = 0; x < p.width; ++x) p.set(x, y, packRgb(row[3 * x], row[3 * x + 1], row[3 * x + 2]));
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return p;
}

// ImageMagick reads the BMP from disk and hands back a binary PPM.
std::optional<RgbImage> readBmpWithImageMagick(const std::vector<uint8_t>& bytes) {
    // The process id keeps test processes running side by side from overwriting each other's file.
    const auto path = std::filesystem::temp_directory_path() / ("vextor-bmp-" + std::to_string(::getpid()) + ".bmp");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the converter opens the file.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::string ppm;
    // If the converter fails, its output stays empty or short and the header or length check below
    // turns that into nullopt.
    if (FILE* p = ::popen(("convert '" + path.string() + "' ppm:- 2>/dev/null").c_str(), "r")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) ppm.append(buf, n);
        ::pclose(p);
    }
    // Removed before the output is parsed, so that the early returns leave no file behind.
    std::filesystem::remove(path);
    int w = 0, h = 0, max = 0, used = 0;
    // %n stores how many characters were consumed and does not count towards sscanf's result,
    // hence 3 and not 4. A maximum of 255 means one byte per channel.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &used) != 3 || max != 255) return std::nullopt;
    // Exactly one whitespace byte ends the header; skipping more could swallow a first pixel byte
    // that happens to look like a space. For a header of "P6", "256 192" and "255" on separate
    // lines, used is 14 and the pixels start at 15.
    const size_t start = size_t(used) + 1;
    // A cut-off picture is refused here, before the loop indexes past its end.
    if (ppm.size() < start + size_t(w) * size_t(h) * 3) return std::nullopt;
    RgbImage img(w, h);
    // The bytes pass through uint8_t because char may be signed, which would turn a level such as
    // 200 negative.
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = packRgb(uint8_t(ppm[start + 3 * i]), uint8_t(ppm[start + 3 * i + 1]), uint8_t(ppm[start + 3 * i + 2]));
    return img;
}

// The shell's own lookup exits with 0 only when it finds the command.
bool haveImageMagick() { return std::system("command -v convert >/dev/null 2>&1") == 0; }

TEST(PictureWriters, PreviewImageTakesTheRenderedWidth) {
    const Screen s = detailedPreview();
    const RgbImage narrow = previewImage(s, 256);
    const RgbImage wide = previewImage(s, 512);
    ASSERT_EQ(narrow.width, 256);
    ASSERT_EQ(narrow.height, 192);
    ASSERT_EQ(wide.width, 512);
    EXPECT_EQ(narrow.at(255, 191), s.previewAt(255, 191));
    // This column is in the right half, so a wide picture that merely repeated the left half would
    // fail on green.
    EXPECT_EQ(wide.at(300, 10), s.previewAt(300, 10));
    EXPECT_EQ(wide.at(511, 191), s.previewAt(511, 191));
}

TEST(PictureWriters, BmpHeadersAreTheClassic24BitOnes) {
    const auto bmp = encodeBmp(previewImage(detailedPreview(), 256));
    // A row of 256 pixels takes 768 bytes, already a multiple of four, so no padding enters this
    // size.
    ASSERT_EQ(bmp.size(), 54u + 256 * 192 * 3);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(le32(bmp, 2), bmp.size());
    EXPECT_EQ(le32(bmp, 10), 54u);    // pixels follow both headers
    EXPECT_EQ(le32(bmp, 14), 40u);    // BITMAPINFOHEADER
    EXPECT_EQ(le32(bmp, 18), 256u);
    EXPECT_EQ(le32(bmp, 22), 192u);   // positive height: bottom row first
    // The 16-bit plane count, which the format fixes at 1; the bits per pixel follow it.
    EXPECT_EQ(bmp[26] | bmp[27] << 8, 1);
    EXPECT_EQ(bmp[28] | bmp[29] << 8, 24);
    EXPECT_EQ(le32(bmp, 30), 0u);     // uncompressed
    // The first stored pixel is the bottom-left one, blue first.
    const uint32_t c = detailedPreview().previewAt(0, 191);
    EXPECT_EQ(bmp[54], blueOf(c));
    EXPECT_EQ(bmp[55], greenOf(c));
    EXPECT_EQ(bmp[56], redOf(c));
}

TEST(PictureWriters, BmpRowsArePaddedToFourBytes) {
    RgbImage odd(3, 2);
    // One coloured pixel at the end of the top row is enough to expose a wrong row order, a wrong
    // row stride or swapped channels.
    odd.set(2, 0, packRgb(1, 2, 3));
    const auto bmp = encodeBmp(odd);
    ASSERT_EQ(bmp.size(), 54u + 2 * 12);  // 9 bytes of pixels padded to 12
    EXPECT_EQ(bmp[54 + 12 + 6], 3);        // top row stored second: pixel 2, blue
    EXPECT_EQ(bmp[54 + 12 + 8], 1);
    // A picture without pixels gives no bytes at all, not a file of bare headers.
    EXPECT_TRUE(encodeBmp(RgbImage{}).empty());
}

TEST(PictureWriters, LosslessFormatsReadBackPixelForPixel) {
    const Screen s = detailedPreview();
    for (int width : {256, 512}) {
        const RgbImage picture = previewImage(s, width);
        const auto png = encodePng(picture);
        ASSERT_TRUE(png.has_value());
        const auto fromPng = readPng(*png);
        ASSERT_TRUE(fromPng.has_value()) << "libpng refused the file";
        EXPECT_TRUE(*fromPng == picture) << "PNG " << width;

        // Without the converter only the BMP half is skipped; the PNG check has already run for
        // this width.
        if (!haveImageMagick()) continue;
        const auto fromBmp = readBmpWithImageMagick(encodeBmp(picture));
        ASSERT_TRUE(fromBmp.has_value()) << "ImageMagick refused the BMP";
        EXPECT_TRUE(*fromBmp == picture) << "BMP " << width;
    }
}

TEST(PictureWriters, JpegKeepsFlatColoursAndFollowsTheQualityLevel) {
    const Screen s = blockPreview();
    size_t previousSize = 0;
    for (int level : {0, 5, 10}) {
        for (int width : {256, 512}) {
            const RgbImage picture = previewImage(s, width);
            const auto jpeg = encodeJpeg(picture, level);
            ASSERT_TRUE(jpeg.has_value()) << level;
            const auto back = readJpeg(*jpeg);
            ASSERT_TRUE(back.has_value()) << "libjpeg refused level " << level;
            ASSERT_EQ(back->width, width);
            ASSERT_EQ(back->height, 192);
            // The lower levels and the wide picture are checked only for being readable and of the
            // right size.
            if (level != 10 || width != 256) continue;
            // At the top level the centre of every block keeps its colour within a few steps.
            for (int by = 0; by < 12; ++by)
                for (int bx = 0; bx < 16; ++bx) {
                    // The centre is the point furthest from the block's edges, where ringing and
                    // chroma smoothing from the neighbours matter least.
                    const uint32_t want = picture.at(16 * bx + 8, 16 * by + 8);
                    const uint32_t got = back->at(16 * bx + 8, 16 * by + 8);
                    EXPECT_NEAR(redOf(got), redOf(want), 8) << bx << "," << by;
                    EXPECT_NEAR(greenOf(got), greenOf(want), 8) << bx << "," << by;
                    EXPECT_NEAR(blueOf(got), blueOf(want), 8) << bx << "," << by;
                }
        }
        // Sizes are compared at one width, so the level is the only thing that changes. The first
        // level only has to beat zero.
        const size_t size = encodeJpeg(previewImage(s, 256), level)->size();
        EXPECT_GT(size, previousSize) << "level " << level << " should keep more than the level below";
        previousSize = size;
    }
}

TEST(PictureWriters, QualityLevelsMapOntoTheEncoderScale) {
    // Inside the range a level counts for ten, so 5 gives 50. Level 0 gives 1 rather than 0, and
    // levels outside the range are clamped: -3 gives 1 and 42 gives 100.
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 10}, {5, 50}, {10, 100}, {42, 100}};
    for (auto [level, quality] : cases) EXPECT_EQ(jpegEncoderQuality(level), quality) << level;
}

}  // namespace
}  // namespace vextor
