#pragma once
// A band of cell rows as the best-quality chains work it: the error carried between its cells,
// with margins for the kernel's reach, and a cell's input read from the picture and that error.
#include <array>
#include <span>
#include <vector>

#include "base/screen_size.h"
#include "modes/chains_best_search.h"

namespace vextor::best {

class CarriedError {
public:
    explicit CarriedError(int lines) : lines_(lines), cells_(size_t(kStride) * size_t(lines + kMargin)) {}
    Linear& at(int x, int line) { return cells_[size_t(line) * kStride + size_t(x + kMargin)]; }
    int lines() const { return lines_; }

    // The shares of a cell's errors that land outside it (the search has spent those inside);
    // the cell's first pixel at column left, band line top.
    void carryOut(std::span<const CellSearch::Target> kernel, const std::array<Linear, kMaxCellPixels>& passed,
                  int cellHeight, int left, int top) {
        for (int i = 0; i < kCellWidth * cellHeight; ++i) {
            const int x = i % kCellWidth, y = i / kCellWidth;
            const Linear& e = passed[size_t(i)];
            for (const auto& t : kernel) {
                const int tx = x + t.dx, ty = y + t.dy;
                if ((tx >= 0 && tx < kCellWidth && ty < cellHeight) || top + ty >= lines_) continue;
                Linear& v = at(left + tx, top + ty);
                v.r += t.weight * e.r, v.g += t.weight * e.g, v.b += t.weight * e.b;
            }
        }
    }

private:
    static constexpr int kMargin = 3;  // kernels reach three columns either side and three lines down
    static constexpr int kStride = kScreenWidth + 2 * kMargin;
    int lines_;
    std::vector<Linear> cells_;
};

// The cell of `cellHeight` lines whose first pixel is (left, top), the band starting at line
// bandTop: its pixels with the carried error, its own pixels in Lab, and its blocks (2x2, or 4x1
// on 1-line cells) from `picture` (linear light, 256 x 192 row by row). Leaves the scan
// direction and keepsError to the caller.
void readCell(const std::vector<Linear>& picture, CarriedError& carried, int cellHeight, int left, int top, int bandTop,
              CellInput& in);

}  // namespace vextor::best
