#pragma once
// The Fill tool: a span fill of the 4-connected region of the seed's pixel value.
#include <array>
#include <cstdint>
#include <vector>

#include "base/screen_size.h"
#include "editor/canvas.h"

namespace vextor {

constexpr int kFillGridStride = 258;  // the screen with a one-pixel border all round
constexpr int kFillGridLines = 194;

// Working storage of floodFill, kept by the caller between fills.
struct FillStore {
    std::array<uint8_t, kFillGridStride * kFillGridLines> fillGrid{};
    std::array<uint8_t, kScreenWidth * kScreenHeight> fillMask{};  // 1 = the fill plots this pixel
    std::vector<int> pending;                   // grid offsets of spans still to take
};

// Fills from screen point (x, y). ZX kinds flip the region (paper to ink or back); SAM kinds
// paint it in the pen's ink, and nothing when the seed already has that colour. With
// `useTexture` the brush is laid over the screen first and the region takes its pixels. The
// pen recolours every cell that holds a filled pixel.
void floodFill(const Canvas& c, FillStore& store, int x, int y, Pen pen, bool useTexture);

}  // namespace vextor
