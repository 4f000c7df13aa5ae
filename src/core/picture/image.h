#pragma once
// A plain 24-bit picture held as one 32-bit word per pixel, 0x00BBGGRR: the colour
// format of the screen preview, of every decoder's output and of every render.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/zeroed_buffer.h"

namespace vextor {

constexpr uint32_t packRgb(int r, int g, int b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}
constexpr int redOf(uint32_t c) { return int(c & 0xFF); }
constexpr int greenOf(uint32_t c) { return int((c >> 8) & 0xFF); }
constexpr int blueOf(uint32_t c) { return int((c >> 16) & 0xFF); }

struct RgbImage {
    int width = 0;
    int height = 0;
    UninitialisedBuffer<uint32_t> pixels;  // row-major, width * height, starts black

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
    // For a writer that fills every pixel: the picture does not start black.
    static RgbImage unfilled(int w, int h) {
        RgbImage image;
        image.width = w, image.height = h;
        image.pixels.resize(size_t(w) * size_t(h));
        return image;
    }

    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    void set(int x, int y, uint32_t c) { pixels[size_t(y) * size_t(width) + size_t(x)] = c; }
    bool empty() const { return pixels.empty(); }
    bool operator==(const RgbImage&) const = default;
};

// A pixel rectangle of a picture.
struct PixelRect {
    int x = 0, y = 0, width = 256, height = 192;
    bool operator==(const PixelRect&) const = default;
};
// The part of `r` inside `within`.
constexpr PixelRect intersected(PixelRect r, PixelRect within) {
    const int x0 = std::max(r.x, within.x), y0 = std::max(r.y, within.y);
    const int x1 = std::min(r.x + r.width, within.x + within.width);
    const int y1 = std::min(r.y + r.height, within.y + within.height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace vextor
