#include "zx/attributes.h"

#include <algorithm>
#include <cmath>

#include "zx/workspace.h"
#include "zx/bw_basic.h"
#include "zx/rounding.h"
#include "zx/screen_ops.h"

namespace vextor {

InkPaper chooseInkPaper(PackedHistogram counts) {
    // count x 8 + colour orders by count, ties by colour: the greatest key is the last colour
    // with the highest count. Branch-free, as the winner is as good as random.
    auto mostFrequent = [](PackedHistogram h) {
        int best = 0;
        for (int c = 0; c < 8; ++c) best = std::max(best, int((h >> (8 * c)) & 255) * 8 + c);
        return best & 7;
    };
    const int paper = mostFrequent(counts);
    return {paper, mostFrequent(counts & ~(PackedHistogram(255) << (8 * paper)))};
}

InkPaper chooseInkPaper(const CellHistogram& histogram) {
    PackedHistogram counts = 0;
    for (int c = 0; c < 8; ++c) counts |= PackedHistogram(std::min(histogram[size_t(c)], 255)) << (8 * c);
    return chooseInkPaper(counts);
}

int decideBright(int sumR, int sumG, int sumB, int n, int t, int method) {
    switch (method) {
    case 0: return 1;
    case 1: return (sumR >> 3) >= t && (sumG >> 3) >= t && (sumB >> 3) >= t ? 1 : 0;
    case 2: return (sumR + sumG + sumB) / (n + 1) > t ? 1 : 0;
    default: return 0;
    }
}

int decideBrightMeans(int meanR, int meanG, int meanB, int n, int t, int method) {
    if (method == 1) return meanR * 4 >= t && meanG * 4 >= t && meanB * 4 >= t ? 1 : 0;
    return decideBright(meanR, meanG, meanB, n, t, method);
}

namespace {

// Attribute rows that cover the area's character rows for a cell height of 8, 2 or 1.
struct CellRows {
    int first, last;
};
constexpr CellRows cellRows(Area a, int cellHeight) {
    const int perRow = 8 / cellHeight;
    return {perRow * a.y1, perRow * (a.y2 + 1) - 1};
}

// The cell walk shared by "Colour solid" and the attribute step after RGB dithering:
// colourAt(x, y) gives a pixel's colour number; bright sums come from the work picture.
template <class ColourAt>
void colourCells(Workspace& ws, int adjBright, Area area, int cellHeight, int method, bool useBright,
                 ColourAt colourAt) {
    Screen& sc = ws.screen;
    clearPixels(sc);
    resetAttributes(sc, kAttributeCells, useBright);
    const WorkPicture& w = ws.work;
    const int t = 255 - adjBright;
    const CellRows rows = cellRows(area, cellHeight);
    for (int r = rows.first; r <= rows.last; ++r) {
        const int y0 = cellHeight * r;
        for (int c = area.x1; c <= area.x2; ++c) {
            const int x0 = 8 * c;
            PackedHistogram histogram = 0;
            uint8_t colours[64];
            int sumR = 0, sumG = 0, sumB = 0, n = 0;
            for (int dy = 0; dy < cellHeight; ++dy) {
                const int y = y0 + dy;
                for (int dx = 0; dx < 8; ++dx) {
                    const int x = x0 + dx;
                    const int colour = colourAt(x, y);
                    colours[8 * dy + dx] = uint8_t(colour);
                    histogram += countOf(colour);
                    if (method != 0) {
                        const int vr = w.red(x, y), vg = w.green(x, y), vb = w.blue(x, y);
                        // Masks instead of branches: which channels pass is as good as random.
                        const int mr = -int(vr > t), mg = -int(vg > t), mb = -int(vb > t);
                        sumR += vr & mr;
                        sumG += vg & mg;
                        sumB += vb & mb;
                        n -= mr + mg + mb;
                    }
                }
            }
            const int cell = c + 32 * r;
            const InkPaper ip = chooseInkPaper(histogram);
            sc.bright[size_t(cell)] = int16_t(decideBright(sumR, sumG, sumB, n, t, method));
            sc.paper[size_t(cell)] = int16_t(ip.paper);
            sc.ink[size_t(cell)] = int16_t(ip.ink);
            const unsigned split = inkPaperSplit[size_t(ip.paper * 8 + ip.ink)];
            for (int dy = 0; dy < cellHeight; ++dy) {
                uint8_t* line = &sc.pixel(x0, y0 + dy);
                for (int dx = 0; dx < 8; ++dx) line[dx] = uint8_t((split >> (7 - colours[8 * dy + dx])) & 1u);
            }
        }
    }
    ws.report = kNoReport;
}

// Level of every value 0..255 in both variants; values beyond that range fall in level 0 or 7
// either way, so a clamp finds them too.
constexpr std::array<std::array<uint8_t, 256>, 2> kGreyLevels = [] {
    std::array<std::array<uint8_t, 256>, 2> t{};
    for (int v = 0; v < 256; ++v) {
        int raw = 0, steps = 0;
        // Raw: bounds 38, 70, ..., 230 (v <= 38 is level 0, above 230 level 7).
        for (int k = 1; k < 8; ++k)
            if (v > greySteps[size_t(k)]) raw = k;
        // Steps: bounds 7, 38, ..., 198 (v <= 7 is level 0, above 198 level 7).
        for (int k = 1; k < 8; ++k)
            if (v > greySteps[size_t(k - 1)]) steps = k;
        t[0][size_t(v)] = uint8_t(raw);
        t[1][size_t(v)] = uint8_t(steps);
    }
    return t;
}();

}  // namespace

int greyLevel(GreyVariant variant, int v) {
    return kGreyLevels[variant == GreyVariant::Raw ? 0 : 1][size_t(clampInt(v, 0, 255))];
}

void convertColourSolid(Workspace& ws, int adjR, int adjG, int adjB, int adjBright, Area area, int cellHeight,
                        int method, bool useBright) {
    const WorkPicture& w = ws.work;
    const int tr = 255 - adjR, tg = 255 - adjG, tb = 255 - adjB;
    colourCells(ws, adjBright, area, cellHeight, method, useBright, [&w, tr, tg, tb](int x, int y) {
        return int(w.blue(x, y) > tb) + 2 * int(w.red(x, y) > tr) + 4 * int(w.green(x, y) > tg);
    });
}

void attributesFromPlanes(Workspace& ws, int adjBright, Area area, int cellHeight, int method, bool useBright) {
    const Screen& sc = ws.screen;
    // The dithering writes 0 or 1; masking keeps any other value inside the colour range.
    colourCells(ws, adjBright, area, cellHeight, method, useBright, [&sc](int x, int y) {
        return (sc.blue(x, y) & 1) + 2 * (sc.red(x, y) & 1) + 4 * (sc.green(x, y) & 1);
    });
}

void greyCells(Workspace& ws, GreyVariant variant, Area area, int cellHeight, bool useBright, int pixelComputing) {
    Screen& sc = ws.screen;
    clearPixels(sc);
    resetAttributes(sc, kAttributeCells, useBright);
    const auto& levelOf = kGreyLevels[variant == GreyVariant::Raw ? 0 : 1];
    const CellRows rows = cellRows(area, cellHeight);
    for (int r = rows.first; r <= rows.last; ++r) {
        const int y0 = cellHeight * r;
        for (int c = area.x1; c <= area.x2; ++c) {
            const int x0 = 8 * c;
            CellHistogram histogram{};
            uint8_t levels[64];
            for (int dy = 0; dy < cellHeight; ++dy) {
                const float* plane = &ws.planes.grey(x0, y0 + dy);
                for (int dx = 0; dx < 8; ++dx) {
                    const int v = int(roundHalfEven(double(std::clamp(plane[dx], 0.0f, 255.0f))));
                    const int level = levelOf[size_t(v)];
                    levels[8 * dy + dx] = uint8_t(level);
                    ++histogram[size_t(level)];
                }
            }
            // Paper: the first level with the highest count (ties go to the darker level).
            int paper = 0;
            for (int k = 1; k < 8; ++k)
                if (histogram[size_t(k)] > histogram[size_t(paper)]) paper = k;
            int lowest = -1, highest = -1, other = -1;
            for (int k = 0; k < 8; ++k) {
                if (k == paper || histogram[size_t(k)] == 0) continue;
                if (k < paper && lowest < 0) lowest = k;
                if (k > paper) highest = k;
                if (other < 0 || histogram[size_t(k)] > histogram[size_t(other)]) other = k;
            }
            const int dl = lowest < 0 ? 0 : paper - lowest;
            const int du = highest < 0 ? 0 : highest - paper;
            int ink;
            if (pixelComputing == 1) {
                ink = other < 0 ? 0 : other;
            } else if (dl == 0 && du == 0) {
                // A flat cell never shows its ink; give it the contrasting colour rather than a
                // value left over from another cell, so the saved attribute depends on this
                // cell alone.
                ink = paper <= 3 ? 7 : 0;
            } else {
                ink = dl > du ? lowest : highest;
            }
            const int cell = c + 32 * r;
            sc.paper[size_t(cell)] = int16_t(paper);
            sc.ink[size_t(cell)] = int16_t(ink);
            sc.bright[size_t(cell)] = int16_t(useBright);
            const unsigned split = inkPaperSplit[size_t(paper * 8 + ink)];
            for (int dy = 0; dy < cellHeight; ++dy) {
                uint8_t* line = &sc.pixel(x0, y0 + dy);
                for (int dx = 0; dx < 8; ++dx) line[dx] = uint8_t((split >> (7 - levels[8 * dy + dx])) & 1u);
            }
        }
    }
    ws.report = kNoReport;
}

}  // namespace vextor
