#pragma once
// The one in-memory target screen every mode writes and every consumer (preview, save
// formats, viewer, editor, animation) reads.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/screen_size.h"
#include "base/zeroed_buffer.h"

namespace vextor {

constexpr int kPixelsStride = 512;    // `pixels` and `planeR` are 512 x 384
constexpr int kPixelsLines = 384;
constexpr int kPreviewStride = 512;   // `preview` is 512 x 192
constexpr int kAttributeCells = 6144; // 32 columns x 192 rows of 1-line cells at most

using AttributeArray = std::array<int16_t, kAttributeCells>;

struct Screen {
    ZeroedBuffer<uint8_t> pixels = ZeroedBuffer<uint8_t>(kPixelsStride * kPixelsLines);
    AttributeArray ink{}, paper{}, bright{};
    AttributeArray ink2{}, paper2{}, bright2{};
    AttributeArray ink3{}, paper3{}, bright3{};
    ZeroedBuffer<int16_t> planeR = ZeroedBuffer<int16_t>(kPixelsStride * kPixelsLines);
    ZeroedBuffer<int16_t> planeG = ZeroedBuffer<int16_t>(kScreenWidth * kScreenHeight);
    ZeroedBuffer<int16_t> planeB = ZeroedBuffer<int16_t>(kScreenWidth * kScreenHeight);
    ZeroedBuffer<uint32_t> preview = ZeroedBuffer<uint32_t>(kPreviewStride * kScreenHeight);  // 0x00BBGGRR
    std::array<int32_t, 32> samPalette{};  // SAM colour numbers: palette A = 0..15, B = 16..31
    std::array<uint32_t, 32> paletteRgb{}; // PC colours of the 32 entries, 0x00BBGGRR

    uint8_t& pixel(int x, int y) { return pixels[size_t(y) * kPixelsStride + size_t(x)]; }
    uint8_t pixel(int x, int y) const { return pixels[size_t(y) * kPixelsStride + size_t(x)]; }
    int16_t& red(int x, int y) { return planeR[size_t(y) * kPixelsStride + size_t(x)]; }
    int16_t red(int x, int y) const { return planeR[size_t(y) * kPixelsStride + size_t(x)]; }
    int16_t& green(int x, int y) { return planeG[size_t(y) * kScreenWidth + size_t(x)]; }
    int16_t green(int x, int y) const { return planeG[size_t(y) * kScreenWidth + size_t(x)]; }
    int16_t& blue(int x, int y) { return planeB[size_t(y) * kScreenWidth + size_t(x)]; }
    int16_t blue(int x, int y) const { return planeB[size_t(y) * kScreenWidth + size_t(x)]; }
    uint32_t& previewAt(int x, int y) { return preview[size_t(y) * kPreviewStride + size_t(x)]; }
    uint32_t previewAt(int x, int y) const { return preview[size_t(y) * kPreviewStride + size_t(x)]; }
};

// Attribute cell of pixel (x, y) for a cell height of 8, 2 or 1 lines.
constexpr int cellIndex(int x, int y, int cellHeight) { return x / 8 + 32 * (y / cellHeight); }

// Attribute byte as stored: ink + 8 x paper + 64 x bright (flash always 0).
constexpr int attributeByte(int ink, int paper, int bright) { return ink + 8 * paper + 64 * bright; }

// Byte offset of pixel (x, y) in the 6144-byte bitmap: thirds, pixel lines, character rows.
constexpr int bitmapOffset(int x, int y) {
    return (y / 64) * 2048 + (y % 8) * 256 + ((y / 8) % 8) * 32 + x / 8;
}

}  // namespace vextor
