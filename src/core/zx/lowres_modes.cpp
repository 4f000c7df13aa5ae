/*
 * Builds low-resolution pictures by averaging small rectangles of the work picture or greyPlane.
 * One group lays a fixed half-and-half pixel mask over the screen and carries the picture in the
 * attributes alone, paper for one half of a cell and ink for the other. The other group works in 4
 * x 4 quadrants and draws them as pixels, filled or dotted. The conversions reset the whole screen
 * first and then fill the area, so cells outside it keep the reset state.
 */
#include "zx/lowres_modes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zx/workspace.h"
#include "zx/attributes.h"
#include "zx/bw_basic.h"
#include "zx/ordered_dither.h"
#include "zx/rounding.h"
#include "zx/screen_ops.h"

namespace vextor {

// Covers the whole screen, not just the area. In each group of eight, positions 0 to 3 stay 0 and
// show paper, 4 to 7 become 1 and show ink; the callers must therefore put the left or top half's
// colour in paper and the other half's in ink.
void maskPixels(Screen& s, Mask mask) {
    for (int y = 0; y < kScreenHeight; ++y) {
        uint8_t* line = &s.pixel(0, y);
        if (mask == Mask::LeftRight) {
            for (int x = 0; x < kScreenWidth; ++x) line[x] = (x & 7) >= 4 ? 1 : 0;
        } else {
            std::memset(line, (y & 7) >= 4 ? 1 : 0, kScreenWidth);
        }
    }
}

namespace {

// Holds totals, not averages, because the callers sum rectangles of different sizes and divide by
// their own pixel count.
struct ChannelSums {
    int r = 0, g = 0, b = 0;
};

// Channel sums of the work picture over a w x h rectangle at (x0, y0).
ChannelSums workSums(const WorkPicture& w, int x0, int y0, int width, int height) {
    ChannelSums s;
    for (int y = y0; y < y0 + height; ++y) {
        const size_t at = size_t(y) * kWorkStride + size_t(x0);
        const int16_t* r = &w.workRed[at];
        const int16_t* g = &w.workGreen[at];
        const int16_t* b = &w.workBlue[at];
        for (int x = 0; x < width; ++x) {
            s.r += r[x];
            s.g += g[x];
            s.b += b[x];
        }
    }
    return s;
}

// Sum of greyPlane over a w x h rectangle. The plane holds whole numbers after the level map;
// each is taken as its nearest integer so the sums are exact.
int greySum(const WorkPlanes& p, int x0, int y0, int width, int height) {
    int sum = 0;
    for (int y = y0; y < y0 + height; ++y) {
        const float* line = &p.greyPlane[planeIndex(x0, y)];
        for (int x = 0; x < width; ++x) sum += int(roundHalfEven(double(line[x])));
    }
    return sum;
}

// Colour number of three channel averages against the thresholds 255 - adj.
constexpr int thresholdColour(int r, int g, int b, int adjR, int adjG, int adjB) {
    // Blue counts 1, red 2 and green 4, and the comparison is strict. With all three adjusts at
    // 127 the threshold is 128, so averages of red 200, green 128 and blue 200 give 2 + 1 = 3.
    return int(b > 255 - adjB) + 2 * int(r > 255 - adjR) + 4 * int(g > 255 - adjG);
}

// Block codes stay meaningful outside the area: no quadrant is filled there.
void clearBlockCodes(Screen& s) { std::fill_n(s.paper3.begin(), 768, int16_t(blockCode(false, false, false, false))); }

void fillQuadrant(Screen& s, int x0, int y0, uint8_t value) {
    for (int y = y0; y < y0 + 4; ++y) std::memset(&s.pixel(x0, y), value, 4);
}

}  // namespace

void convertColourLowres(Workspace& ws, Area area, int adjR, int adjG, int adjB, int adjBright, int cellHeight,
                         int method) {
    Screen& sc = ws.screen;
    maskPixels(sc, Mask::LeftRight);
    zeroAttributes(sc, kAttributeCells);
    // The height must divide 8 exactly, or the attribute rows would not fill a character row. A
    // height of 2 gives 4 attribute rows per character row and 8 pixels in each half cell.
    const int h = cellHeight, perRow = 8 / h, halfPixels = 4 * h;
    // The factor h here matches the division by perRow = 8 / h in the bright decision below, so
    // threshold and means keep the same proportion at each height: 2 and 1/4 for height 2, 8 and 1
    // for height 8.
    const int brightThreshold = h * (255 - adjBright);
    // Rows count in attribute cells, not characters: with height 2, character row 3 covers
    // attribute rows 12 to 15.
    for (int r = perRow * area.y1; r <= perRow * (area.y2 + 1) - 1; ++r)
        for (int c = area.x1; c <= area.x2; ++c) {
            const ChannelSums left = workSums(ws.work, 8 * c, h * r, 4, h);
            const ChannelSums right = workSums(ws.work, 8 * c + 4, h * r, 4, h);
            const int lr = left.r / halfPixels, lg = left.g / halfPixels, lb = left.b / halfPixels;
            const int rr = right.r / halfPixels, rg = right.g / halfPixels, rb = right.b / halfPixels;
            const size_t cell = size_t(c + 32 * r);
            sc.paper[cell] = int16_t(thresholdColour(lr, lg, lb, adjR, adjG, adjB));
            sc.ink[cell] = int16_t(thresholdColour(rr, rg, rb, adjR, adjG, adjB));
            sc.bright[cell] = int16_t(decideBrightMeans((lr + rr) / perRow, (lg + rg) / perRow, (lb + rb) / perRow,
                                                        0, brightThreshold, method));
        }
    ws.report = kNoReport;
}

void convertGreyLowres(Workspace& ws, Area area, int cellHeight, bool useBright) {
    Screen& sc = ws.screen;
    maskPixels(sc, Mask::LeftRight);
    resetAttributes(sc, kAttributeCells, useBright);
    const int h = cellHeight, perRow = 8 / h;
    for (int r = perRow * area.y1; r <= perRow * (area.y2 + 1) - 1; ++r)
        for (int c = area.x1; c <= area.x2; ++c) {
            const size_t cell = size_t(c + 32 * r);
            // A half cell has 4h pixels, so dividing by 128h is the average divided by 32, in one
            // step without rounding twice. At height 2 an average of 200 sums to 1600, and 1600 /
            // 256 gives step 6. The clamp keeps plane values outside 0..255 from leaving the eight
            // steps.
            sc.paper[cell] = int16_t(clampInt(greySum(ws.planes, 8 * c, h * r, 4, h) / (128 * h), 0, 7));
            sc.ink[cell] = int16_t(clampInt(greySum(ws.planes, 8 * c + 4, h * r, 4, h) / (128 * h), 0, 7));
            sc.bright[cell] = int16_t(useBright);
        }
    ws.report = kNoReport;
}

void convertColourTopBottom(Workspace& ws, Area area, int adjR, int adjG, int adjB, int adjBright, int method) {
    Screen& sc = ws.screen;
    maskPixels(sc, Mask::TopBottom);
    // Here a cell is a full character, so 768 attributes are enough, unlike the modes with a
    // variable cell height.
    zeroAttributes(sc, 768);
    const int brightThreshold = (255 - adjBright) * 8;
    for (int r = area.y1; r <= area.y2; ++r)
        for (int c = area.x1; c <= area.x2; ++c) {
            const ChannelSums top = workSums(ws.work, 8 * c, 8 * r, 8, 4);
            const ChannelSums bottom = workSums(ws.work, 8 * c, 8 * r + 4, 8, 4);
            // Each half is 8 x 4 = 32 pixels, so the shift by 5 gives the mean.
            const int tr = top.r >> 5, tg = top.g >> 5, tb = top.b >> 5;
            const int br = bottom.r >> 5, bg = bottom.g >> 5, bb = bottom.b >> 5;
            const size_t cell = size_t(c + 32 * r);
            sc.paper[cell] = int16_t(thresholdColour(tr, tg, tb, adjR, adjG, adjB));
            sc.ink[cell] = int16_t(thresholdColour(br, bg, bb, adjR, adjG, adjB));
            sc.bright[cell] = int16_t(decideBrightMeans(tr + br, tg + bg, tb + bb, 0, brightThreshold, method));
        }
    ws.report = kNoReport;
}

void convertGreyTopBottom(Workspace& ws, Area area, bool useBright) {
    Screen& sc = ws.screen;
    maskPixels(sc, Mask::TopBottom);
    resetAttributes(sc, 768, useBright);
    for (int r = area.y1; r <= area.y2; ++r)
        for (int c = area.x1; c <= area.x2; ++c) {
            const size_t cell = size_t(c + 32 * r);
            // The shift by 10 combines the 32 pixels with the 32 grey levels per step: an average
            // of 200 sums to 6400 and gives 6. A negative sum shifts to a negative step, which the
            // clamp raises to 0.
            sc.paper[cell] = int16_t(clampInt(greySum(ws.planes, 8 * c, 8 * r, 8, 4) >> 10, 0, 7));
            sc.ink[cell] = int16_t(clampInt(greySum(ws.planes, 8 * c, 8 * r + 4, 8, 4) >> 10, 0, 7));
            sc.bright[cell] = int16_t(useBright);
        }
    ws.report = kNoReport;
}

void convertBwBlocks(Workspace& ws, Area area, bool useBright) {
    Screen& sc = ws.screen;
    resetAttributes(sc, 768, useBright);
    clearPixels(sc);
    clearBlockCodes(sc);
    for (int r = area.y1; r <= area.y2; ++r)
        for (int c = area.x1; c <= area.x2; ++c) {
            bool dark[2][2];  // [bottom][right]
            for (int qy = 0; qy < 2; ++qy)
                for (int qx = 0; qx < 2; ++qx) {
                    const int x0 = 8 * c + 4 * qx, y0 = 8 * r + 4 * qy;
                    // A sum of at most 2031 is an average below 127.
                    dark[qy][qx] = greySum(ws.planes, x0, y0, 4, 4) <= 2031;
                    // Only dark quadrants are drawn; the others rely on the pixels having been
                    // cleared before the loop.
                    if (dark[qy][qx]) fillQuadrant(sc, x0, y0, 1);
                }
            // The code takes the quadrants in the order top left, top right, bottom left, bottom
            // right, from the same flags that drew the pixels, so the two agree.
            sc.paper3[size_t(c + 32 * r)] = int16_t(blockCode(dark[0][0], dark[0][1], dark[1][0], dark[1][1]));
        }
    ws.report = kNoReport;
}

void convertGreyChunks(Workspace& ws, Area area, bool useBright) {
    Screen& sc = ws.screen;
    clearPixels(sc);
    resetAttributes(sc, 768, useBright);
    // Presets the level of all 64 x 48 quadrants to 15, the lightest, so those outside the area
    // match the blank pixels there.
    for (int by = 0; by < 48; ++by)
        for (int bx = 0; bx < 64; ++bx) sc.red(bx, by) = 15;
    for (int by = 2 * area.y1; by <= 2 * area.y2 + 1; ++by)
        for (int bx = 2 * area.x1; bx <= 2 * area.x2 + 1; ++bx) {
            // Sixteen pixels of 0..255 sum to at most 4080, so the shift by 8 gives levels 0 to
            // 15: an average of 100 sums to 1600 and gives 6. The clamp comes before the shift
            // because the level then indexes the pattern table.
            const int level = clampInt(greySum(ws.planes, 4 * bx, 4 * by, 4, 4), 0, 4095) >> 8;
            sc.red(bx, by) = int16_t(level);
            const Pattern4& dots = ditherPattern4[size_t(level)];
            // Dots are paper (white), the rest of the quadrant ink.
            for (int y = 4 * by; y < 4 * by + 4; ++y) {
                uint8_t* line = &sc.pixel(4 * bx, y);
                for (int k = 0; k < 4; ++k) line[k] = uint8_t(1 - dots[size_t(patternIndex(k, y))]);
            }
        }
    ws.report = kNoReport;
}

// Works in two passes per character. The first reduces each quadrant to one of eight colours and
// counts them; the second can start only when the count is complete, because ink and paper are
// chosen from all four quadrants together.
void convertColourBlocks(Workspace& ws, int adjR, int adjG, int adjB, int adjBright, Area area, int method,
                         bool useBright) {
    Screen& sc = ws.screen;
    clearPlane(sc, Plane::Red);
    resetAttributes(sc, 768, useBright);
    clearPixels(sc);
    clearBlockCodes(sc);
    const int t = 255 - adjBright;
    for (int r = area.y1; r <= area.y2; ++r)
        for (int c = area.x1; c <= area.x2; ++c) {
            PackedHistogram histogram = 0;
            int colours[2][2];  // [bottom][right]
            int sumR = 0, sumG = 0, sumB = 0, n = 0;
            for (int qy = 0; qy < 2; ++qy)
                for (int qx = 0; qx < 2; ++qx) {
                    const ChannelSums q = workSums(ws.work, 8 * c + 4 * qx, 8 * r + 4 * qy, 4, 4);
                    const int ar = q.r >> 4, ag = q.g >> 4, ab = q.b >> 4;
                    colours[qy][qx] = thresholdColour(ar, ag, ab, adjR, adjG, adjB);
                    histogram += countOf(colours[qy][qx]);
                    // Collects only channel averages above the bright threshold, with n counting
                    // them, up to 12 per cell. With t = 200, a quadrant averaging 220, 90 and 210
                    // adds to the red and blue sums and raises n by 2. For method 0 the sums and n
                    // stay zero.
                    if (method != 0) {
                        if (ar > t) { sumR += ar; ++n; }
                        if (ag > t) { sumG += ag; ++n; }
                        if (ab > t) { sumB += ab; ++n; }
                    }
                }
            const size_t cell = size_t(c + 32 * r);
            const InkPaper ip = chooseInkPaper(histogram);
            sc.bright[cell] = int16_t(decideBright(sumR, sumG, sumB, n, t, method));
            sc.paper[cell] = int16_t(ip.paper);
            sc.ink[cell] = int16_t(ip.ink);
            bool inked[2][2];
            for (int qy = 0; qy < 2; ++qy)
                for (int qx = 0; qx < 2; ++qx) {
                    // A cell can show just two colours, so each quadrant is assigned to the ink or
                    // paper side even when its own colour is neither. That one decision then feeds
                    // the red plane, the pixels and the block code.
                    inked[qy][qx] = splitBit(ip.paper, ip.ink, colours[qy][qx]) == 1;
                    sc.red(2 * c + qx, 2 * r + qy) = int16_t(inked[qy][qx]);
                    if (inked[qy][qx]) fillQuadrant(sc, 8 * c + 4 * qx, 8 * r + 4 * qy, 1);
                }
            // The block file takes its codes from paper3, so they must follow the picture.
            sc.paper3[cell] = int16_t(blockCode(inked[0][0], inked[0][1], inked[1][0], inked[1][1]));
        }
    ws.report = kNoReport;
}

}  // namespace vextor
