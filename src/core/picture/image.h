#pragma once
// A plain 24-bit picture held as one 32-bit word per pixel, 0x00BBGGRR: the colour
// format of the screen preview, of every decoder's output and of every render.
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

}  // namespace vextor
