// The best-quality two-screen chain: the picture in linear light, then cell by cell the pair
// search, the chosen patterns' error carried to the cells not yet done (cell rows alternate
// direction), in two bands of cell rows as the one-screen chains run.
#include "modes/chains_gigascreen_best.h"

#include <array>
#include <vector>

#include "base/helper_thread.h"
#include "modes/best_band.h"
#include "modes/chains_best.h"
#include "modes/gigascreen_best_search.h"
#include "zx/bw_basic.h"
#include "zx/screen_ops.h"
#include "zx/workspace.h"

namespace vextor {

namespace {

using best::Linear;

constexpr int kCell = 8;

using best::CarriedError;

struct Run {
    const best::PairSearch& search;
    const std::vector<Linear>& picture;
    Screen& screen;
    int x1, x2;  // character columns

    void band(int firstRow, int lastRow) const {
        CarriedError carried((lastRow - firstRow + 1) * kCell);
        best::CellInput in;
        for (int row = firstRow; row <= lastRow; ++row) {
            const bool rightToLeft = ((row - firstRow) & 1) != 0;
            for (int n = 0; n <= x2 - x1; ++n)
                cell(rightToLeft ? x2 - n : x1 + n, row, rightToLeft, row == firstRow, kCell * firstRow, carried, in);
        }
    }

    void cell(int column, int row, bool rightToLeft, bool firstOfBand, int bandTop, CarriedError& carried,
              best::CellInput& in) const {
        const int left = kCell * column, top = kCell * row;
        in.rightToLeft = rightToLeft;
        in.keepsError = firstOfBand;
        best::readCell(picture, carried, kCell, left, top, bandTop, in);
        std::array<Linear, best::kMaxCellPixels> passed;
        const best::PairChoice choice = search.choose(in, best::Pruning::On, &passed);
        carried.carryOut(search.cells().kernelTargets(rightToLeft), passed, kCell, left, top - bandTop);
        write(choice, column, row);
    }

    // Screen 1 is planeR with ink2, paper2, bright2; screen 2 planeG with ink3, paper3, bright3.
    void write(const best::PairChoice& choice, int column, int row) const {
        const best::ScreenPair& pair = best::screenPairs()[size_t(choice.pair)];
        const best::Candidate& one = best::candidates()[size_t(pair.first)];
        const best::Candidate& two = best::candidates()[size_t(pair.second)];
        const size_t attr = size_t(column + 32 * row);
        screen.ink2[attr] = int16_t(one.ink), screen.paper2[attr] = int16_t(one.paper);
        screen.bright2[attr] = int16_t(one.bright);
        screen.ink3[attr] = int16_t(two.ink), screen.paper3[attr] = int16_t(two.paper);
        screen.bright3[attr] = int16_t(two.bright);
        for (int i = 0; i < kCell * kCell; ++i) {
            const int x = kCell * column + i % 8, y = kCell * row + i / 8;
            screen.red(x, y) = int16_t((choice.first >> i) & 1);
            screen.green(x, y) = int16_t((choice.second >> i) & 1);
        }
    }
};

}  // namespace

void chainGigascreenBest(Workspace& ws, const Settings& s) {
    constexpr int kBands = 2;  // whatever the number of cores, so the result never depends on it
    Screen& sc = ws.screen;
    clearPixels(sc);
    clearPlane(sc, Plane::Red);
    clearPlane(sc, Plane::Green);
    resetAttributesBoth(sc, 768, s.useBright);
    const best::PairSearch search(
        {kCell, best::Dither::Diffused, bestMetric(s), s.diffusionMethod, s.errorPercent, s.useBright});
    const std::vector<Linear> picture = bestLinearPicture(ws, s);
    const PixelBounds px = pixelBounds(s.area);
    const int first = px.y0 / kCell, last = px.y1 / kCell;
    const int split = first + (last - first + 2) / 2;
    const std::array<std::array<int, 2>, kBands> bands{{{first, split - 1}, {split, last}}};
    const Run run{search, picture, sc, s.area.x1, s.area.x2};
    shareItems(kBands, [&](int item, int) {
        const auto& b = bands[size_t(item)];
        if (b[0] <= b[1]) run.band(b[0], b[1]);
    });
    ws.report = kNoReport;
}

}  // namespace vextor
