/*
 * Turns picture values into dots by comparing each one with a threshold that depends only on the
 * pixel's screen position, so no error passes between pixels. The ordered routines build an 8x8
 * threshold tile and scan the area with it, while the cluster, tritone and grey step routines use
 * their own tables or bands. Black-and-white results go to the screen's pixels with 1 as ink, and
 * colour decisions go to the three planes, or to the pixels for a single channel. The grey
 * routines read greyPlane, which must therefore be filled beforehand, and two of them also
 * overwrite it.
 */
#include "zx/ordered_dither.h"

#include <algorithm>

#include "zx/workspace.h"
#include "zx/bw_basic.h"
#include "zx/error_diffusion.h"
#include "zx/screen_ops.h"

namespace vextor {

namespace {

// Every matrix size divides 8, so one 8x8 tile holds all thresholds of a table and range.
using ThresholdTile = std::array<std::array<int, 8>, 8>;

ThresholdTile thresholdTile(int table, int range) {
    // Out-of-range choices would index past the tables or divide by zero.
    table = std::clamp(table, 0, int(levelTables.size()) - 1);
    range = std::clamp(range, 0, int(rangeLabels.size()) - 1);
    ThresholdTile t{};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t[size_t(y)][size_t(x)] = orderedThreshold(table, range, x, y);
    return t;
}

int roundToInt(float v) { return int(roundHalfEven(double(v))); }

// Runs before any drawing, because the converters write pixels only inside the area and rely on
// this clearing for the rest.
void startStandardScreen(Workspace& ws, int cells, bool useBright) {
    clearPixels(ws.screen);
    resetAttributes(ws.screen, cells, useBright);
}

// Ordered test of one work channel over the area into a 0/1 target.
template <class Read, class Write>
void ditherChannel(const PixelBounds& b, int table, int range, int brightness, int offset, Read read, Write write) {
    const ThresholdTile tile = thresholdTile(table, range);
    // Folding the constants leaves one addition per pixel. With brightness 128, value 128 and
    // offset 191 the limit is 65, so the first level table at full range (thresholds 2 to 128)
    // passes 32 of its 64 positions.
    const int shift = brightness - offset;  // test: threshold < brightness + value - offset
    for (int y = b.y0; y <= b.y1; ++y) {
        // Masking the screen coordinate, not the distance from the area's corner, keeps the
        // pattern in step between areas converted separately.
        const auto& row = tile[size_t(y & 7)];
        for (int x = b.x0; x <= b.x1; ++x) write(x, y, row[size_t(x & 7)] < shift + read(x, y) ? 1 : 0);
    }
}

}  // namespace

void convertBwOrdered(Workspace& ws, int brightness, int table, int range, Area area, bool useBright) {
    startStandardScreen(ws, 768, useBright);
    const ThresholdTile tile = thresholdTile(table, range);
    const PixelBounds b = pixelBounds(area);
    const int shift = brightness - kOrderedOffsetPlain;
    for (int y = b.y0; y <= b.y1; ++y) {
        const auto& row = tile[size_t(y & 7)];
        // The plane has a margin left of screen x = 0, so the row pointer must come from
        // planeIndex; both pointers are then indexed by screen x.
        const float* plane = &ws.planes.greyPlane[planeIndex(0, y)];
        uint8_t* out = &ws.screen.pixel(0, y);
        // Paper where the test says bright.
        for (int x = b.x0; x <= b.x1; ++x) out[x] = row[size_t(x & 7)] < shift + roundToInt(plane[x]) ? 0 : 1;
    }
    ws.report = kNoReport;
}

void ditherRgbOrdered(Workspace& ws, int adjR, int adjG, int adjB, Area area, const std::array<int, 3>& levelTables,
                      const std::array<int, 3>& ranges, OrderedRgbForm form) {
    Screen& scr = ws.screen;
    const WorkPicture& w = ws.work;
    const bool rgb3 = form == OrderedRgbForm::Rgb3;
    if (rgb3) {
        clearPlane(scr, Plane::Red);
        clearPlane(scr, Plane::Green);
        clearPlane(scr, Plane::Blue);
    }
    // The larger offset lowers the limit by 32: brightness 128 and value 128 give 33 instead of
    // 65, so 16 of 64 positions pass in the first table at full range, not 32.
    const int offset = rgb3 ? kOrderedOffsetPlain : kOrderedOffsetAttribute;
    const PixelBounds b = pixelBounds(area);
    ditherChannel(b, levelTables[0], ranges[0], adjR, offset, [&](int x, int y) { return int(w.red(x, y)); },
                  [&](int x, int y, int v) { scr.red(x, y) = int16_t(v); });
    ditherChannel(b, levelTables[1], ranges[1], adjG, offset, [&](int x, int y) { return int(w.green(x, y)); },
                  [&](int x, int y, int v) { scr.green(x, y) = int16_t(v); });
    ditherChannel(b, levelTables[2], ranges[2], adjB, offset, [&](int x, int y) { return int(w.blue(x, y)); },
                  [&](int x, int y, int v) { scr.blue(x, y) = int16_t(v); });
    if (rgb3) ws.report = kNoReport;
}

void ditherRgbOrderedChannel(Workspace& ws, int channel, int adjR, int adjG, int adjB, Area area,
                             const std::array<int, 3>& levelTables, const std::array<int, 3>& ranges) {
    // Ink in the channel's own colour on black paper: red 2, green 4, blue 1.
    static constexpr int kInk[3] = {2, 4, 1};
    // Leaves before anything is cleared, so an invalid channel keeps the previous screen and
    // report.
    if (channel < 1 || channel > 3) return;
    const size_t c = size_t(channel - 1);
    Screen& scr = ws.screen;
    const WorkPicture& w = ws.work;
    clearPixels(scr);
    fillAttributes(scr, 768, 1, 0, kInk[c]);
    const auto& source = c == 0 ? w.workRed : c == 1 ? w.workGreen : w.workBlue;
    const int adjust = c == 0 ? adjR : c == 1 ? adjG : adjB;
    // A passed test writes 1, which is ink here, so brighter values light more dots;
    // convertBwOrdered has the opposite polarity.
    ditherChannel(
        pixelBounds(area), levelTables[c], ranges[c], adjust, kOrderedOffsetPlain,
        [&](int x, int y) { return int(source[size_t(y) * kWorkStride + size_t(x)]); },
        [&](int x, int y, int v) { scr.pixel(x, y) = uint8_t(v); });
    ws.report = kNoReport;
}

void ditherRgbTritone(Workspace& ws, int r1, int r2, int g1, int g2, int b1, int b2, Area area) {
    Screen& scr = ws.screen;
    const WorkPicture& w = ws.work;
    const PixelBounds b = pixelBounds(area);
    // 0 below 255 - hi, 1 above 255 - lo, the checkerboard between.
    auto tone = [](int v, int c1, int c2, int x, int y) -> int16_t {
        // The two limits may come in either order. With 100 and 180, values below 75 give 0,
        // values above 155 give 1, and 75 to 155 inclusive give the checkerboard.
        const int hi = std::max(c1, c2), lo = std::min(c1, c2);
        if (v < 255 - hi) return 0;
        if (v > 255 - lo) return 1;
        return ((x + y) & 1) == 0 ? 1 : 0;
    };
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            scr.red(x, y) = tone(w.red(x, y), r1, r2, x, y);
            scr.green(x, y) = tone(w.green(x, y), g1, g2, x, y);
            scr.blue(x, y) = tone(w.blue(x, y), b1, b2, x, y);
        }
}

void convertBwCluster(Workspace& ws, int brightness, int method, Area area, bool useBright) {
    startStandardScreen(ws, 768, useBright);
    const PixelBounds b = pixelBounds(area);
    const Clustering c = Clustering(std::clamp(method, 0, 2));
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const int v = roundToInt(ws.planes.grey(x, y));
            int test;
            if (c == Clustering::BigDot) {
                // Halving the value fits it to entries 1 to 64. Brightness 128 and value 64 give
                // 128 + 32 - 127 = 33, so 32 of the 64 positions become paper.
                test = clusterBigDot[size_t(y & 7)][size_t(x & 7)] < brightness + (v >> 1) - 127;
            } else {
                const auto& m = c == Clustering::SmallDot ? clusterSmallDot : clusterTilted;
                // The 4x4 entries run from 1 to 16, hence the coarser shifts: brightness acts in
                // steps of 8 and grey in steps of 16. Brightness 128 and value 128 give 16 + 8 -
                // 16 = 8, making 7 of 16 positions paper.
                test = m[size_t(y & 3)][size_t(x & 3)] < (brightness >> 3) + (v >> 4) - 16;
            }
            ws.screen.pixel(x, y) = uint8_t(1 - test);
        }
    ws.report = kNoReport;
}

void convertCluster3x3(Workspace& ws, Cluster3x3 matrix, Area area, bool useBright) {
    startStandardScreen(ws, kAttributeCells, useBright);
    const auto& m = cluster3x3Matrices[size_t(matrix)];
    // 87 blocks of 3 columns from the plane's left edge (screen x = -4) and 64 blocks of 3 lines.
    constexpr int kBlockColumns = 87 * 3;
    // The grey values are replaced in place even outside the area, so the plane must be refilled
    // before another conversion needs them.
    auto& plane = ws.planes.greyPlane;
    for (int y = 0; y < kScreenHeight; ++y) {
        float* row = &plane[size_t(y) * kPlaneStride];
        const auto& mr = m[size_t(y % 3)];
        for (int col = 0; col < kBlockColumns; ++col) {
            // A value of 130 gives level 6, which on the first row of the diffusion matrix (9, 4,
            // 5) yields 0, 1, 1. Entries run from 2 to 10, so levels 0 and 1 set nothing and
            // levels from 10 up set the whole block.
            const int level = clampInt(int(roundHalfEven(double(row[col]) / 21)), 0, 12);
            row[col] = level >= mr[size_t(col % 3)] ? 1.0f : 0.0f;
        }
    }
    const PixelBounds b = pixelBounds(area);
    // The exact float comparison works because the loop above stored only 0 or 1; this pass must
    // follow it.
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) ws.screen.pixel(x, y) = ws.planes.grey(x, y) == 0.0f ? 1 : 0;
}

// Works in place and is not repeatable: a 102 left by one pass is dithered again by a second and
// can become 134.
void orderGreySteps(Workspace& ws, Area area) {
    const PixelBounds b = pixelBounds(area);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            float& v = ws.planes.grey(x, y);
            // The level map keeps the plane at 0..255; the lower bound only guards the index.
            const int e = std::clamp(int(roundHalfEven(double(v) / 2)), 0, 112);
            // A value of 100 gives entry 50, which is 16 x 3 + 2: two of every 16 positions take
            // step 4 (134) and the others step 3 (102). Values from 224 up reach entry 112 and
            // become 230 everywhere.
            v = float(greySteps[steppedPattern7[size_t(e)][size_t(patternIndex(x, y))]]);
        }
}

}  // namespace vextor
