#pragma once
// A two-colour picture: set bits black on white, as both tools show and save their frames.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace vextor::tools {

struct MonoPicture {
    MonoPicture(int w, int h) : width(w), height(h), black(size_t(w) * size_t(h), 0) {}

    int width;
    int height;
    std::vector<uint8_t> black;  // 1 = black pixel, row by row

    bool isBlack(int x, int y) const { return black[size_t(y) * size_t(width) + size_t(x)] != 0; }
    void setBlack(int x, int y) { black[size_t(y) * size_t(width) + size_t(x)] = 1; }
    void clear() { std::fill(black.begin(), black.end(), uint8_t{0}); }
    bool operator==(const MonoPicture&) const = default;
};

// Paints the set bits of one screen byte at character column `column` (0..31) of row y; bit 7 is
// the leftmost pixel. Clear bits leave the picture as it is.
void drawScreenByte(MonoPicture& picture, int column, int y, uint8_t value);

// A 24-bit uncompressed BMP of the picture (bottom-up rows, padded to four bytes).
std::vector<uint8_t> encodeBmp(const MonoPicture& picture);

}  // namespace vextor::tools
