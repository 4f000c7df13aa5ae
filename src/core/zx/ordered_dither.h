#pragma once
// Position-dependent dithering: the ordered threshold test with its level tables and ranges,
// tri-tone per colour channel, the cluster matrices, the two 3x3 cluster modes and the ordered
// quantisation to the eight grey steps. Matrices are stored in screen orientation, [y][x], and
// tile the screen from pixel (0, 0).
#include <array>
#include <cstdint>

#include "base/settings.h"

namespace vextor {

struct Workspace;

// ---- Ordered matrices and level tables -------------------------------------------------

inline constexpr std::array<std::array<uint8_t, 8>, 8> orderMatrix8{{
    {15, 39, 6, 45, 14, 37, 7, 47},
    {55, 27, 60, 18, 53, 26, 58, 19},
    {2, 41, 12, 36, 4, 44, 9, 34},
    {62, 24, 51, 32, 64, 22, 50, 30},
    {13, 38, 8, 48, 16, 40, 5, 46},
    {54, 25, 57, 20, 56, 28, 59, 17},
    {3, 43, 10, 33, 1, 42, 11, 35},
    {63, 21, 49, 29, 61, 23, 52, 31},
}};
inline constexpr std::array<std::array<uint8_t, 4>, 4> orderMatrix4{{
    {5, 9, 7, 11},
    {14, 4, 16, 1},
    {8, 12, 6, 10},
    {15, 2, 13, 3},
}};
inline constexpr std::array<std::array<uint8_t, 2>, 2> orderMatrix2{{
    {2, 3},
    {4, 1},
}};

// A level-table entry: which matrix (by its size) and the multiplier k of its entries.
struct LevelTable {
    const char* label;
    int size;        // 8, 4 or 2
    int multiplier;  // k
};
inline constexpr std::array<LevelTable, 5> levelTables{{
    {"65 Levels (8x8)", 8, 2},
    {"65 Levels 2", 8, 3},
    {"65 Levels 3", 8, 4},
    {"17 Levels (4x4)", 4, 16},
    {"5 Levels (2x2)", 2, 64},
}};
// Range r divides every threshold by r + 1.
inline constexpr std::array<const char*, 5> rangeLabels{"Full range", "1/2 range", "1/3 range", "1/4 range",
                                                        "1/5 range"};

// Offsets of the ordered test: the attribute colour modes dither darker, every other use at 191.
constexpr int kOrderedOffsetAttribute = 223;
constexpr int kOrderedOffsetPlain = 191;

// The threshold M(x mod n, y mod n) x k / (range + 1) of a level table (0..4) at pixel (x, y);
// x and y are not negative.
constexpr int orderedThreshold(int table, int range, int x, int y) {
    const LevelTable& t = levelTables[size_t(table)];
    const int m = t.size == 8   ? orderMatrix8[size_t(y & 7)][size_t(x & 7)]
                  : t.size == 4 ? orderMatrix4[size_t(y & 3)][size_t(x & 3)]
                                : orderMatrix2[size_t(y & 1)][size_t(x & 1)];
    return m * t.multiplier / (range + 1);
}

// 1 when the threshold at (x, y) is below brightness + value - offset, else 0.
constexpr int orderedTest(int table, int brightness, int range, int value, int x, int y, int offset) {
    return orderedThreshold(table, range, x, y) < brightness + value - offset ? 1 : 0;
}

// ---- Cluster matrices -------------------------------------------------------------------

enum class Clustering { BigDot = 0, SmallDot = 1, Tilted = 2 };  // "Clustering method"
inline constexpr std::array<const char*, 3> clusteringLabels{"Big dot", "Small dot", "Tilted"};

inline constexpr std::array<std::array<uint8_t, 8>, 8> clusterBigDot{{
    {2, 7, 16, 34, 33, 32, 15, 6},
    {8, 17, 35, 49, 48, 47, 31, 14},
    {18, 36, 50, 57, 61, 56, 46, 30},
    {19, 37, 51, 62, 64, 60, 45, 29},
    {20, 38, 52, 58, 63, 59, 44, 28},
    {9, 21, 39, 53, 54, 55, 43, 27},
    {3, 10, 22, 40, 41, 42, 26, 13},
    {1, 4, 11, 23, 24, 25, 12, 5},
}};
inline constexpr std::array<std::array<uint8_t, 4>, 4> clusterSmallDot{{
    {7, 6, 5, 4},
    {8, 15, 14, 3},
    {9, 16, 13, 2},
    {10, 11, 12, 1},
}};
inline constexpr std::array<std::array<uint8_t, 4>, 4> clusterTilted{{
    {9, 6, 3, 16},
    {5, 2, 15, 12},
    {1, 14, 11, 8},
    {13, 10, 7, 4},
}};

// The two 3x3 cluster modes, indexed [y mod 3][(x + 4) mod 3]: their blocks start at the
// plane's left margin, four pixels left of the screen.
enum class Cluster3x3 { Diffusion = 0, Dispersion = 1 };
inline constexpr std::array<std::array<std::array<uint8_t, 3>, 3>, 2> cluster3x3Matrices{{
    {{{9, 4, 5}, {7, 2, 3}, {8, 6, 10}}},  // "3x3 diff cluster"
    {{{2, 8, 5}, {6, 9, 4}, {7, 3, 10}}},  // "3x3 disp cluster"
}};

// ---- 4x4 dot patterns and the stepped tables ---------------------------------------------

// Pattern L has a dot at (x mod 4, y mod 4) when L >= this entry; 16 marks the two positions
// that never get one.
inline constexpr std::array<std::array<uint8_t, 4>, 4> patternOrder4{{
    {1, 14, 4, 16},
    {10, 5, 13, 8},
    {3, 16, 2, 15},
    {12, 7, 11, 6},
}};

// Byte of position (x, y) inside a 16-byte pattern: 4 x (x mod 4) + (y mod 4).
constexpr int patternIndex(int x, int y) { return 4 * (x & 3) + (y & 3); }

using Pattern4 = std::array<uint8_t, 16>;

constexpr std::array<Pattern4, 16> makeDitherPattern4() {
    std::array<Pattern4, 16> t{};
    for (int level = 0; level < 16; ++level)
        for (int x = 0; x < 4; ++x)
            for (int y = 0; y < 4; ++y)
                t[size_t(level)][size_t(patternIndex(x, y))] = level >= patternOrder4[size_t(y)][size_t(x)] ? 1 : 0;
    return t;
}
// The sixteen 4x4 dot patterns, levels 0..15 (1 = dot).
inline constexpr std::array<Pattern4, 16> ditherPattern4 = makeDitherPattern4();

// Entry 16n + L of a stepped table is n + pattern L's dot at each position, for n below `top`;
// the last entry, 16 x top, is `top` everywhere.
template <int Top>
constexpr std::array<Pattern4, 16 * Top + 1> makeSteppedPattern() {
    std::array<Pattern4, 16 * Top + 1> t{};
    for (int n = 0; n < Top; ++n)
        for (int level = 0; level < 16; ++level)
            for (int p = 0; p < 16; ++p)
                t[size_t(16 * n + level)][size_t(p)] = uint8_t(n + ditherPattern4[size_t(level)][size_t(p)]);
    t[size_t(16 * Top)].fill(uint8_t(Top));
    return t;
}
// Levels 0..7 in 113 entries (grey steps, two-screen grey modes).
inline constexpr std::array<Pattern4, 113> steppedPattern7 = makeSteppedPattern<7>();
// Levels 0..14 in 225 entries (SAM grey ordered dither).
inline constexpr std::array<Pattern4, 225> steppedPattern14 = makeSteppedPattern<14>();

// Representative grey values of the eight grey levels 0..7.
inline constexpr std::array<int, 8> greySteps{7, 38, 70, 102, 134, 166, 198, 230};

// ---- Procedures ------------------------------------------------------------------------

// "B/W OrdDith" over greyPlane (after the level map): paper where the test says bright.
// Clears the pixels, resets the 768 cells (bright as useBright) and reports.
void convertBwOrdered(Workspace& ws, int brightness, int table, int range, Area area, bool useBright);

// Which of the three-plane forms of the ordered RGB dither runs.
enum class OrderedRgbForm {
    Attribute,  // offset 223; leaves the planes outside the area as they are; no report
    Rgb3,       // offset 191; clears the three planes first; reports
};
// The three decision planes planeR, planeG, planeB from the work channels (no level map), each
// with its channel's brightness, level table and range (the arrays in red, green, blue order).
void ditherRgbOrdered(Workspace& ws, int adjR, int adjG, int adjB, Area area, const std::array<int, 3>& levelTables,
                      const std::array<int, 3>& ranges, OrderedRgbForm form);
// The single-channel form for one animation frame: channel 1, 2 or 3 (red, green, blue) dithered
// at offset 191 with that channel's brightness, level table and range straight into `pixels`
// (cleared first), with every one of the 768 cells set to bright 1, paper 0 and ink 2, 4 or 1.
// Reports.
void ditherRgbOrderedChannel(Workspace& ws, int channel, int adjR, int adjG, int adjB, Area area,
                             const std::array<int, 3>& levelTables, const std::array<int, 3>& ranges);

// The three decision planes of "Colour Tritone": 0 below the channel's band, 1 above it, and a
// checkerboard (1 where x + y is even) inside it. Writes only the area; no report.
void ditherRgbTritone(Workspace& ws, int r1, int r2, int g1, int g2, int b1, int b2, Area area);

// "B/W Cluster art" over greyPlane with `method` a Clustering value (0..2); resets the 768 cells
// (bright as useBright); reports.
void convertBwCluster(Workspace& ws, int brightness, int method, Area area, bool useBright);

// "3x3 diff cluster" / "3x3 disp cluster": turns the whole greyPlane (plane columns 0..260,
// lines 0..191) into 0/1 block by block, then draws the area from it. Resets all 6144 cells
// (bright as useBright); leaves the report as it was.
void convertCluster3x3(Workspace& ws, Cluster3x3 matrix, Area area, bool useBright);

// Replaces the area's greyPlane values by the grey step their ordered dither gives; greyCells
// (steps) follows. No report.
void orderGreySteps(Workspace& ws, Area area);

}  // namespace vextor
