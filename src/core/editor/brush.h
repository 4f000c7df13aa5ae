#pragma once
// The brush's pixel store. It outlives the editor, and the fill and shape tools lay the brush
// over the whole screen in it as their `texture`.
#include <array>
#include <cstddef>
#include <cstdint>

namespace vextor {

// A mono brush grabbed at the right or bottom edge takes one column and one line beyond the
// 256 x 192 screen.
constexpr int kBrushStride = 257;
constexpr int kBrushLines = 257;

struct Brush {
    std::array<uint8_t, size_t(kBrushStride) * kBrushLines> pixels{};  // pixel values, (x, y)
    int width = 2;
    int height = 2;

    uint8_t& at(int x, int y) { return pixels[size_t(y) * kBrushStride + size_t(x)]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * kBrushStride + size_t(x)]; }
};

// Lays copies of the brush from (0, 0) across the screen, right and down, in the brush's own
// store: `texture` (x, y) is then `brush.at(x, y)`, and the brush itself is unchanged inside
// its width and height.
void buildTexture(Brush& brush);

}  // namespace vextor
