// The "Best quality" chains: the picture in linear light after the adjustment rows, then cell by
// cell the search of chains_best_search.h, the chosen pattern's error carried to the cells not
// yet done (serpentine: cell rows alternate direction).
#include "modes/chains_best.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/helper_thread.h"
#include "modes/best_band.h"
#include "zx/bw_basic.h"
#include "zx/screen_ops.h"
#include "zx/workspace.h"

namespace vextor {

namespace {

using best::Linear;

// The screen is searched in two bands of cell rows, each with its own carried error, whatever
// the number of cores: the result never depends on how the bands were shared out.
constexpr int kBands = 2;

// The work picture shifted by the red, green and blue rows, in linear light, 256 x 192.
std::vector<Linear> linearPicture(const Workspace& ws, const Settings& s) {
    std::array<std::array<float, 256>, 3> curve{};
    for (int v = 0; v < 256; ++v) {
        const float l = float(linearOfLevel(v));
        for (auto& c : curve) c[size_t(v)] = l;
    }
    const std::array<int, 3> shift{s.adjustValue(1) - 127, s.adjustValue(2) - 127, s.adjustValue(3) - 127};
    auto level = [&](int16_t v, int c) { return curve[size_t(c)][size_t(clampInt(v + shift[size_t(c)], 0, 255))]; };
    std::vector<Linear> out(size_t(kScreenWidth) * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            out[size_t(y) * kScreenWidth + size_t(x)] = {level(ws.work.red(x, y), 0), level(ws.work.green(x, y), 1),
                                                         level(ws.work.blue(x, y), 2)};
    return out;
}

using best::CarriedError;

struct Band {
    int firstRow, lastRow;  // attribute rows
};

template <int CellHeight>
struct BestRun {
    const best::CellSearch& search;
    const std::vector<Linear>& picture;
    Screen& screen;
    int x1, x2;  // character columns

    void band(Band b) const {
        CarriedError carried((b.lastRow - b.firstRow + 1) * CellHeight);
        best::CellInput in;  // one for all cells: each fills what it reads
        for (int row = b.firstRow; row <= b.lastRow; ++row) {
            const bool rightToLeft = ((row - b.firstRow) & 1) != 0;
            for (int n = 0; n <= x2 - x1; ++n) cell(rightToLeft ? x2 - n : x1 + n, row, rightToLeft, b, carried, in);
        }
    }

    void cell(int column, int row, bool rightToLeft, Band b, CarriedError& carried, best::CellInput& in) const {
        const int left = 8 * column, top = CellHeight * row, bandTop = CellHeight * b.firstRow;
        in.rightToLeft = rightToLeft;
        // One-line cells always: their own pixels get only the share to the right, too little to
        // hold a pattern against the error carried down into them.
        in.keepsError = row == b.firstRow || CellHeight == 1;
        best::readCell(picture, carried, CellHeight, left, top, bandTop, in);
        const bool diffused = search.setup().dither == best::Dither::Diffused;
        std::array<Linear, best::kMaxCellPixels> passed;
        const best::CellChoice choice = search.choose(in, best::Pruning::On, diffused ? &passed : nullptr);
        if (diffused) carried.carryOut(search.kernelTargets(rightToLeft), passed, CellHeight, left, top - bandTop);
        const best::Candidate& k = best::candidates()[size_t(choice.candidate)];
        const size_t attr = size_t(column + 32 * row);
        screen.ink[attr] = int16_t(k.ink);
        screen.paper[attr] = int16_t(k.paper);
        screen.bright[attr] = int16_t(k.bright);
        for (int i = 0; i < search.pixels(); ++i) screen.pixel(left + i % 8, top + i / 8) = uint8_t((choice.pattern >> i) & 1);
    }
};

best::Metric metricOf(const Settings& s) {
    return best::Metric(std::clamp(s.colourMetric, 0, 2));
}

}  // namespace

std::vector<Linear> bestLinearPicture(const Workspace& ws, const Settings& s) { return linearPicture(ws, s); }
best::Metric bestMetric(const Settings& s) { return metricOf(s); }

template <int CellHeight, best::Dither D>
void chainBest(Workspace& ws, const Settings& s) {
    static_assert(CellHeight == 8 || CellHeight == 2 || CellHeight == 1);
    constexpr int rows = kScreenHeight / CellHeight;
    clearPixels(ws.screen);
    resetAttributes(ws.screen, 32 * rows, s.useBright);
    const best::CellSearch search({CellHeight, D, metricOf(s), s.diffusionMethod, s.errorPercent, s.useBright});
    const std::vector<Linear> picture = linearPicture(ws, s);
    const PixelBounds px = pixelBounds(s.area);
    const int first = px.y0 / CellHeight, last = px.y1 / CellHeight;
    const int split = first + (last - first + 1 + 1) / 2;
    const std::array<Band, kBands> bands{Band{first, split - 1}, Band{split, last}};
    const BestRun<CellHeight> run{search, picture, ws.screen, s.area.x1, s.area.x2};
    shareItems(kBands, [&](int item, int) {
        if (bands[size_t(item)].firstRow <= bands[size_t(item)].lastRow) run.band(bands[size_t(item)]);
    });
    ws.report = kNoReport;
}

template void chainBest<8, best::Dither::Diffused>(Workspace&, const Settings&);
template void chainBest<8, best::Dither::Ordered>(Workspace&, const Settings&);
template void chainBest<2, best::Dither::Diffused>(Workspace&, const Settings&);
template void chainBest<2, best::Dither::Ordered>(Workspace&, const Settings&);
template void chainBest<1, best::Dither::Diffused>(Workspace&, const Settings&);
template void chainBest<1, best::Dither::Ordered>(Workspace&, const Settings&);

}  // namespace vextor
