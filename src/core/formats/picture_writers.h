#pragma once
// PC picture output of the rendered result: 24-bit BMP (our own writer), PNG (libpng) and
// JPEG (libjpeg). Pictures in, bytes out.
#include <cstdint>
#include <optional>
#include <vector>

#include "picture/image.h"
#include "zx/screen.h"

namespace vextor {

// The rendered result as a picture: the first `width` columns (256, or 512 after a
// 512-pixel screen) of the 192 preview lines.
RgbImage previewImage(const Screen& s, int width);

// Uncompressed, 24 bits a pixel, a 14-byte file header and a 40-byte information header,
// rows bottom-up and padded to four bytes. Empty for an empty picture.
std::vector<uint8_t> encodeBmp(const RgbImage& picture);

// 8-bit RGB, no interlace. nullopt when libpng refuses. Fast compresses less for speed, for
// pictures made to be shown at once and thrown away (thumbnails); saves keep the default.
enum class PngEffort { Default, Fast };
std::optional<std::vector<uint8_t>> encodePng(const RgbImage& picture, PngEffort effort = PngEffort::Default);

// The "JPG save quality" level 0..10 on the encoder's 1..100 scale: ten steps of ten, level
// 0 giving the encoder's lowest quality rather than no picture.
constexpr int jpegEncoderQuality(int level) {
    const int q = 10 * (level < 0 ? 0 : level > 10 ? 10 : level);
    return q < 1 ? 1 : q;
}

// Baseline JPEG at the given level. nullopt when libjpeg refuses.
std::optional<std::vector<uint8_t>> encodeJpeg(const RgbImage& picture, int qualityLevel);

}  // namespace vextor
