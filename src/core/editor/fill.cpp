#include "editor/fill.h"

#include <algorithm>

#include "base/screen_size.h"

namespace vextor {
namespace {

// No pixel takes this value, so the border stops every scan at the screen edge.
constexpr uint8_t kBorder = 17;
constexpr int kBelow = kFillGridStride;

constexpr int gridOffset(int x, int y) { return (y + 1) * kFillGridStride + (x + 1); }
constexpr int maskOffset(int g) { return (g / kFillGridStride - 1) * kScreenWidth + g % kFillGridStride - 1; }

void copyToGrid(const Screen& s, FillStore& store) {
    auto& grid = store.fillGrid;
    std::fill(grid.begin(), grid.end(), kBorder);
    for (int y = 0; y < kScreenHeight; ++y)
        std::copy_n(s.pixels.data() + size_t(y) * kPixelsStride, kScreenWidth, grid.begin() + gridOffset(0, y));
}

// Marks the region of `old` around `seed` (a grid offset) and turns it to `fresh` in the grid.
// Each span is taken on the lowest pixel of the vertical run it starts from. A stack of pending
// seeds stands in for recursion, whose depth would grow with the number of spans; the order
// of visits does not change the region.
void fillSpans(FillStore& store, int seed, uint8_t old, uint8_t fresh) {
    auto& grid = store.fillGrid;
    auto& pending = store.pending;
    pending.clear();
    pending.push_back(seed);
    while (!pending.empty()) {
        int at = pending.back();
        pending.pop_back();
        if (grid[size_t(at)] != old) continue;
        while (grid[size_t(at + kBelow)] == old) at += kBelow;
        int left = at, right = at;
        while (grid[size_t(right + 1)] == old) ++right;
        while (grid[size_t(left - 1)] == old) --left;
        for (int g = left; g <= right; ++g) {
            grid[size_t(g)] = fresh;
            store.fillMask[size_t(maskOffset(g))] = 1;
        }
        for (int g = left; g <= right; ++g) {
            if (grid[size_t(g + kBelow)] == old) pending.push_back(g + kBelow);
            if (grid[size_t(g - kBelow)] == old) pending.push_back(g - kBelow);
        }
    }
}

PlotOp fillOp(bool sam, bool useTexture, uint8_t fresh) {
    if (useTexture) return PlotOp::Texture;
    if (sam) return PlotOp::Set;
    return fresh == 1 ? PlotOp::Set : PlotOp::Reset;
}

}  // namespace

void floodFill(const Canvas& c, FillStore& store, int x, int y, Pen pen, bool useTexture) {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) return;
    copyToGrid(c.screen, store);
    std::fill(store.fillMask.begin(), store.fillMask.end(), uint8_t(0));
    if (useTexture) buildTexture(c.brush);

    const uint8_t old = c.screen.pixel(x, y);
    const uint8_t fresh = c.sam ? uint8_t(pen.ink) : uint8_t(1 - old);
    if (fresh == old) return;
    fillSpans(store, gridOffset(x, y), old, fresh);

    const PlotOp op = fillOp(c.sam, useTexture, fresh);
    for (int py = 0; py < kScreenHeight; ++py)
        for (int px = 0; px < kScreenWidth; ++px)
            if (store.fillMask[size_t(py * kScreenWidth + px)]) plotPoint(c, px, py, op, pen);
}

}  // namespace vextor
