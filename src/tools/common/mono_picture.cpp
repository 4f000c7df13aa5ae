/*
 * Turns screen bytes into black pixels and a finished picture into the bytes of a BMP file, built
 * in memory so that the caller decides where they go.
 */
#include "mono_picture.h"

namespace vextor::tools {

void drawScreenByte(MonoPicture& picture, int column, int y, uint8_t value) {
    // Value 0x81 in column 1 blackens x = 8 and x = 15. The caller must keep column and y inside
    // the picture, because setBlack does not check them.
    for (int bit = 7; bit >= 0; --bit)
        if (value & (1u << bit)) picture.setBlack(8 * column + 7 - bit, y);
}

namespace {

// Least significant byte first, as BMP fields need: 54 in four bytes gives 54, 0, 0, 0.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> encodeBmp(const MonoPicture& picture) {
    // Rounds a row up to a multiple of four: 5 pixels take 15 bytes, stored as 16, while 256
    // pixels take 768 and need no padding.
    const uint32_t rowBytes = (uint32_t(picture.width) * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * uint32_t(picture.height);
    constexpr uint32_t headerBytes = 14 + 40;

    std::vector<uint8_t> out;
    out.reserve(headerBytes + imageBytes);
    out.push_back('B');
    out.push_back('M');
    putLe(out, headerBytes + imageBytes, 4);
    putLe(out, 0, 4);  // reserved
    putLe(out, headerBytes, 4);
    putLe(out, 40, 4);  // BITMAPINFOHEADER
    putLe(out, uint32_t(picture.width), 4);
    putLe(out, uint32_t(picture.height), 4);  // positive: rows stored bottom-up
    putLe(out, 1, 2);   // planes
    putLe(out, 24, 2);  // bits per pixel
    putLe(out, 0, 4);   // no compression
    putLe(out, imageBytes, 4);
    putLe(out, 2835, 4);  // 72 dpi, in pixels per metre
    putLe(out, 2835, 4);
    putLe(out, 0, 4);  // colours used
    putLe(out, 0, 4);  // important colours

    for (int y = picture.height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t level = picture.isBlack(x, y) ? 0 : 255;
            out.insert(out.end(), {level, level, level});
        }
        out.resize(rowStart + rowBytes, 0);
    }
    return out;
}

}  // namespace vextor::tools
