#include "zx/ordered_dither.h"

#include <gtest/gtest.h>

#include <memory>

#include "shared_workspace.h"
#include "zx/workspace.h"
#include "zx/bw_basic.h"

namespace vextor {
namespace {

constexpr Area kFirstCell{0, 0, 0, 0};

using testing_support::cleanWorkspace;
using testing_support::workspaceWithGreyPlane;

int cellsEqual(const Screen& s, int from, int to, int ink, int paper, int bright) {
    int n = 0;
    for (int i = from; i < to; ++i)
        n += s.ink[size_t(i)] == ink && s.paper[size_t(i)] == paper && s.bright[size_t(i)] == bright;
    return n;
}

TEST(OrderedDither, ThresholdsOfEveryLevelTableAndRange) {
    struct Case { int table, range, x, y, threshold; };
    const Case cases[] = {
        {0, 0, 4, 6, 2},     // matrix entry 1, k = 2
        {0, 0, 4, 3, 128},   // entry 64
        {0, 0, 12, 11, 128}, // the matrix tiles from (0, 0)
        {0, 0, 1, 0, 78},    // entry 39
        {1, 0, 4, 3, 192},   // "65 Levels 2": k = 3
        {2, 0, 4, 3, 256},   // "65 Levels 3": k = 4
        {2, 0, 4, 6, 4},
        {3, 0, 3, 1, 16},    // 4x4 entry 1, k = 16
        {3, 0, 2, 1, 256},   // 4x4 entry 16
        {3, 2, 2, 1, 85},    // 256 / 3, truncated
        {3, 0, 6, 5, 256},   // 4x4 tiles with period 4
        {4, 1, 1, 1, 32},    // "5 Levels (2x2)" at half range: 64, 128, 192, 256 halved
        {4, 1, 0, 0, 64},
        {4, 1, 1, 0, 96},
        {4, 1, 0, 1, 128},
        {0, 4, 4, 3, 25},    // 128 / 5, truncated
        {0, 3, 4, 6, 0},     // 2 / 4
        {4, 0, 3, 3, 64},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderedThreshold(c.table, c.range, c.x, c.y), c.threshold)
            << "table " << c.table << " range " << c.range << " at " << c.x << "," << c.y;
}

TEST(OrderedDither, TestComparesThresholdWithBrightnessPlusValueMinusOffset) {
    struct Case { int brightness, value, offset, x, y, result; };
    const Case cases[] = {
        {127, 66, 191, 4, 6, 0},   // threshold 2 < v - 64 needs v > 66
        {127, 67, 191, 4, 6, 1},
        {127, 192, 191, 4, 3, 0},  // threshold 128
        {127, 193, 191, 4, 3, 1},
        {127, 98, 223, 4, 6, 0},   // the attribute offset: v - 96
        {127, 99, 223, 4, 6, 1},
        {200, 0, 191, 4, 6, 1},    // 2 < 9
        {0, 255, 191, 4, 3, 0},    // 128 < 64 fails
    };
    for (const auto& c : cases)
        EXPECT_EQ(orderedTest(0, c.brightness, 0, c.value, c.x, c.y, c.offset), c.result)
            << "a " << c.brightness << " v " << c.value << " offset " << c.offset;
}

TEST(OrderedDither, BwOrderedPaperWhereTheTestSaysBrightAndOnlyInsideTheArea) {
    struct Case { float plane; int x, y; uint8_t pixel; };
    const Case cases[] = {
        {66.0f, 4, 6, 1},  {67.0f, 4, 6, 0},   // threshold 2
        {66.5f, 4, 6, 1},  {67.5f, 4, 6, 0},   // plane values round half to even: 66, 68
        {192.0f, 4, 3, 1}, {193.0f, 4, 3, 0},  // threshold 128
    };
    for (const auto& c : cases) {
        auto ws = workspaceWithGreyPlane(c.plane);
        convertBwOrdered(*ws, 127, 0, 0, kFirstCell, true);
        EXPECT_EQ(ws->screen.pixel(c.x, c.y), c.pixel) << "plane " << c.plane << " at " << c.x << "," << c.y;
    }

    // v = 200 lies above every threshold of the full-range 8x8 table; outside the area the
    // screen is cleared, its cells reset.
    auto ws = workspaceWithGreyPlane(200.0f);
    std::fill(ws->screen.pixels.begin(), ws->screen.pixels.end(), 1);
    ws->screen.ink.fill(3);
    convertBwOrdered(*ws, 127, 0, 0, Area{2, 5, 1, 3}, false);
    int ink = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ink += ws->screen.pixel(x, y);
    EXPECT_EQ(ink, 0);
    EXPECT_EQ(cellsEqual(ws->screen, 0, 768, 0, 7, 0), 768);
    EXPECT_EQ(ws->report, kNoReport);

    // Black stays ink everywhere in the area, nowhere else.
    ws = workspaceWithGreyPlane(0.0f);
    convertBwOrdered(*ws, 127, 0, 0, Area{2, 5, 1, 3}, false);
    ink = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ink += ws->screen.pixel(x, y);
    EXPECT_EQ(ink, 4 * 8 * 3 * 8);
    EXPECT_EQ(ws->screen.pixel(16, 8), 1);
    EXPECT_EQ(ws->screen.pixel(15, 8), 0);

    // Choices outside the lists fall back to the nearest entry instead of reading past the
    // tables or dividing by zero: table 9 reads as "5 Levels", range -1 as "Full range".
    ws = workspaceWithGreyPlane(130.0f);
    convertBwOrdered(*ws, 127, 9, -1, kFirstCell, false);
    EXPECT_EQ(ws->screen.pixel(1, 1), 0);  // 64 < 66
    EXPECT_EQ(ws->screen.pixel(0, 0), 1);  // 128
}

TEST(OrderedDither, RgbPlanesUseEachChannelsTableRangeAndOffset) {
    const std::array<int, 3> levelTables{0, 4, 3};
    const std::array<int, 3> ranges{0, 1, 2};
    struct Case { OrderedRgbForm form; int red, green, blue; int16_t r, g, b; };
    // Red at (4, 6): threshold 2; green at (1, 1) of "5 Levels" at half range: 64 / 2 = 32;
    // blue at (2, 2) of "17 Levels" at a third: 6 x 16 / 3 = 32.
    const Case cases[] = {
        {OrderedRgbForm::Attribute, 98, 128, 128, 0, 0, 0},
        {OrderedRgbForm::Attribute, 99, 129, 129, 1, 1, 1},
        {OrderedRgbForm::Rgb3, 66, 96, 96, 0, 0, 0},
        {OrderedRgbForm::Rgb3, 67, 97, 97, 1, 1, 1},
    };
    for (const auto& c : cases) {
        Workspace* ws = &cleanWorkspace();
        std::fill(ws->work.workRed.begin(), ws->work.workRed.end(), int16_t(c.red));
        std::fill(ws->work.workGreen.begin(), ws->work.workGreen.end(), int16_t(c.green));
        std::fill(ws->work.workBlue.begin(), ws->work.workBlue.end(), int16_t(c.blue));
        ws->screen.red(100, 100) = 5;  // outside the area
        ws->screen.green(100, 100) = 5;
        ws->report = "kept";
        ditherRgbOrdered(*ws, 127, 127, 127, kFirstCell, levelTables, ranges, c.form);
        EXPECT_EQ(ws->screen.red(4, 6), c.r) << c.red;
        EXPECT_EQ(ws->screen.green(1, 1), c.g) << c.green;
        EXPECT_EQ(ws->screen.blue(2, 2), c.b) << c.blue;
        const bool rgb3 = c.form == OrderedRgbForm::Rgb3;
        EXPECT_EQ(ws->screen.red(100, 100), rgb3 ? 0 : 5);
        EXPECT_EQ(ws->screen.green(100, 100), rgb3 ? 0 : 5);
        EXPECT_EQ(ws->report, rgb3 ? kNoReport : "kept");
    }

    // Each channel takes its own brightness.
    Workspace* ws = &cleanWorkspace();
    std::fill(ws->work.workRed.begin(), ws->work.workRed.end(), int16_t(66));
    ditherRgbOrdered(*ws, 128, 127, 127, kFirstCell, levelTables, ranges, OrderedRgbForm::Rgb3);
    EXPECT_EQ(ws->screen.red(4, 6), 1);
}

TEST(OrderedDither, SingleChannelFormDrawsTheChannelInItsOwnInk) {
    const std::array<int, 3> levelTables{4, 0, 4};
    const std::array<int, 3> ranges{1, 0, 3};
    struct Case { int channel, ink; };
    for (const Case c : {Case{1, 2}, Case{2, 4}, Case{3, 1}}) {
        Workspace* ws = &cleanWorkspace();
        // Only the chosen channel is lit enough for the 8x8 pixel (4, 3) (threshold 128).
        auto& chosen = c.channel == 1 ? ws->work.workRed : c.channel == 2 ? ws->work.workGreen : ws->work.workBlue;
        std::fill(chosen.begin(), chosen.end(), int16_t(193));
        ws->screen.pixel(200, 100) = 1;
        ws->screen.red(0, 0) = 7;
        // Green uses the 8x8 table; red and blue the 2x2 one. Brightness 127, offset 191.
        ditherRgbOrderedChannel(*ws, c.channel, 127, 127, 127, kFirstCell, levelTables, ranges);
        EXPECT_EQ(cellsEqual(ws->screen, 0, 768, c.ink, 0, 1), 768) << c.channel;
        EXPECT_EQ(ws->screen.pixel(200, 100), 0) << "pixels cleared first";
        EXPECT_EQ(ws->screen.red(0, 0), 7) << "planes untouched";
        EXPECT_EQ(ws->report, kNoReport);
        int lit = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) lit += ws->screen.pixel(x, y);
        // Every threshold lies below 127 + 193 - 191 = 129: 2..128, 32..128 and 16..64.
        EXPECT_EQ(lit, 64) << c.channel;
        EXPECT_EQ(ws->screen.pixel(8, 0), 0);
    }
    // Green at 192 reads its own 8x8 table: (4, 3) is 128 (128 < 128 fails), (0, 1) is 110, where
    // red's 2x2 table at half range would say 128.
    Workspace* ws = &cleanWorkspace();
    std::fill(ws->work.workGreen.begin(), ws->work.workGreen.end(), int16_t(192));
    ditherRgbOrderedChannel(*ws, 2, 127, 127, 127, kFirstCell, levelTables, ranges);
    EXPECT_EQ(ws->screen.pixel(4, 3), 0);
    EXPECT_EQ(ws->screen.pixel(0, 1), 1);
}

TEST(OrderedDither, TritoneBandsPerChannel) {
    struct Case { int c1, c2, v, x, y; int16_t plane; };
    const Case cases[] = {
        {127, 127, 0, 0, 0, 0},   {127, 127, 127, 0, 0, 0}, {127, 127, 129, 1, 0, 1}, {127, 127, 255, 1, 0, 1},
        {127, 127, 128, 0, 0, 1}, {127, 127, 128, 1, 0, 0}, {127, 127, 128, 1, 1, 1}, {127, 127, 128, 0, 1, 0},
        {100, 200, 54, 0, 0, 0},  {200, 100, 54, 0, 0, 0},  // band 55..155 whichever slider is larger
        {200, 100, 55, 0, 0, 1},  {200, 100, 155, 1, 0, 0}, {200, 100, 156, 1, 0, 1},
    };
    for (const auto& c : cases) {
        Workspace* ws = &cleanWorkspace();
        ws->work.red(c.x, c.y) = int16_t(c.v);
        ws->work.green(c.x, c.y) = int16_t(c.v);
        ws->work.blue(c.x, c.y) = int16_t(c.v);
        // Only one channel at a time has the band under test; the others are fully open or shut.
        ditherRgbTritone(*ws, c.c1, c.c2, 255, 255, 0, 0, kFirstCell);
        EXPECT_EQ(ws->screen.red(c.x, c.y), c.plane) << c.c1 << "/" << c.c2 << " v " << c.v << " at " << c.x;
        EXPECT_EQ(ws->screen.green(c.x, c.y), c.v > 0 ? 1 : (((c.x + c.y) & 1) == 0 ? 1 : 0));
        EXPECT_EQ(ws->screen.blue(c.x, c.y), c.v == 255 ? (((c.x + c.y) & 1) == 0 ? 1 : 0) : 0);
    }
}

int paperCount(const Screen& s, int x0, int y0, int size) {
    int n = 0;
    for (int y = y0; y < y0 + size; ++y)
        for (int x = x0; x < x0 + size; ++x) n += s.pixel(x, y) == 0;
    return n;
}

TEST(OrderedDither, ClusterMethodsAtTheirEdges) {
    struct Case { Clustering method; int brightness; float plane; int paperIn8x8; };
    const Case checked[] = {
        {Clustering::BigDot, 127, 0.0f, 0},      // no entry below 0
        {Clustering::BigDot, 127, 255.0f, 64},   // 255 >> 1 = 127 beats the largest entry 64
        {Clustering::BigDot, 127, 100.0f, 49},   // entries 1..49 below 50
        {Clustering::BigDot, 127, 101.0f, 49},   // 101 >> 1 = 50 as well
        {Clustering::BigDot, 27, 255.0f, 26},    // entries below 27 + 127 - 127
        {Clustering::SmallDot, 127, 255.0f, 52}, // 15 + 15 - 16 = 14: entries 14, 15, 16 stay ink
        {Clustering::Tilted, 127, 255.0f, 52},
        {Clustering::SmallDot, 127, 0.0f, 0},
        {Clustering::SmallDot, 255, 0.0f, 56},   // 31 - 16 = 15: entries 1..14, four tiles of 14
        {Clustering::Tilted, 127, 160.0f, 32},   // 15 + 10 - 16 = 9: entries 1..8
    };
    for (const auto& c : checked) {
        auto ws = workspaceWithGreyPlane(c.plane);
        convertBwCluster(*ws, c.brightness, int(c.method), kFirstCell, true);
        EXPECT_EQ(paperCount(ws->screen, 0, 0, 8), c.paperIn8x8)
            << int(c.method) << " a " << c.brightness << " v " << c.plane;
        EXPECT_EQ(ws->report, kNoReport);
    }

    // The ink positions of white in "Small dot" and "Tilted" are where the entries 14..16 sit.
    auto ws = workspaceWithGreyPlane(255.0f);
    convertBwCluster(*ws, 127, int(Clustering::SmallDot), kFirstCell, true);
    EXPECT_EQ(ws->screen.pixel(1, 1), 1);  // 15
    EXPECT_EQ(ws->screen.pixel(1, 2), 1);  // 16
    EXPECT_EQ(ws->screen.pixel(2, 1), 1);  // 14
    EXPECT_EQ(ws->screen.pixel(0, 0), 0);
    convertBwCluster(*ws, 127, int(Clustering::Tilted), kFirstCell, true);
    EXPECT_EQ(ws->screen.pixel(3, 0), 1);  // 16
    EXPECT_EQ(ws->screen.pixel(2, 1), 1);  // 15
    EXPECT_EQ(ws->screen.pixel(1, 2), 1);  // 14
    EXPECT_EQ(ws->screen.pixel(1, 1), 0);
}

TEST(OrderedDither, Cluster3x3LevelsAndBlockOrigin) {
    struct Case { Cluster3x3 matrix; float plane; int x, y; uint8_t pixel; };
    // Pixel (1, 2) sits at dx = (1 + 4) mod 3 = 2, dy = 2: the entry 10 of both matrices.
    // Expected pixels: 1 = ink where the level is below the entry.
    const Case checked[] = {
        {Cluster3x3::Diffusion, 199.0f, 1, 2, 1},
        {Cluster3x3::Diffusion, 200.0f, 1, 2, 0},
        {Cluster3x3::Diffusion, 199.0f, 3, 0, 0},   // entry 4
        {Cluster3x3::Diffusion, 199.0f, 2, 0, 0},   // entry 9: level 9 lights it
        {Cluster3x3::Diffusion, 167.0f, 2, 0, 1},   // round(7.952) = 8 < 9
        {Cluster3x3::Dispersion, 199.0f, 1, 2, 1},
        {Cluster3x3::Dispersion, 200.0f, 1, 2, 0},
        {Cluster3x3::Dispersion, 31.0f, 2, 0, 1},   // entry 2; round(1.476) = 1
        {Cluster3x3::Dispersion, 32.0f, 2, 0, 0},   // round(1.524) = 2
        {Cluster3x3::Dispersion, 31.5f, 5, 3, 0},   // tiles every 3: entry 2 again; 1.5 rounds to 2
        {Cluster3x3::Diffusion, 52.5f, 1, 1, 1},    // dx 2, dy 1: entry 3; 2.5 rounds to the even 2
        {Cluster3x3::Diffusion, 300.0f, 1, 2, 0},   // levels clamp to 12
        {Cluster3x3::Diffusion, -50.0f, 0, 1, 1},   // and to 0
    };
    for (const auto& c : checked) {
        auto ws = workspaceWithGreyPlane(c.plane);
        convertCluster3x3(*ws, c.matrix, kFirstCell, true);
        EXPECT_EQ(ws->screen.pixel(c.x, c.y), c.pixel)
            << int(c.matrix) << " plane " << c.plane << " at " << c.x << "," << c.y;
    }
}

TEST(OrderedDither, Cluster3x3TurnsTheWholePlaneIntoDecisions) {
    auto ws = workspaceWithGreyPlane(200.0f);
    ws->screen.ink.fill(4);
    ws->report = "kept";
    ws->planes.grey(-4, 191) = 0.0f;
    convertCluster3x3(*ws, Cluster3x3::Diffusion, Area{1, 1, 1, 1}, true);
    // The plane holds 0/1 from its left margin to screen x = 256, on every line.
    EXPECT_EQ(ws->planes.grey(-4, 0), 1.0f);
    EXPECT_EQ(ws->planes.grey(-4, 191), 0.0f);
    EXPECT_EQ(ws->planes.grey(256, 100), 1.0f);
    EXPECT_EQ(ws->planes.grey(257, 100), 200.0f);  // beyond the last block column
    EXPECT_EQ(ws->planes.greyPlane[planeIndex(0, 192)], 200.0f);
    // Only the area is drawn; all 6144 cells are reset; the log keeps its text.
    EXPECT_EQ(ws->screen.pixel(0, 0), 0);
    EXPECT_EQ(paperCount(ws->screen, 8, 8, 8), 64);
    EXPECT_EQ(cellsEqual(ws->screen, 0, kAttributeCells, 0, 7, 1), kAttributeCells);
    EXPECT_EQ(ws->report, "kept");
}

TEST(OrderedDither, PatternsAndSteppedTables) {
    // Dots per level: 0..8 for levels 0..8, level 9 repeats 8, then 9..14.
    const int dots[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 11, 12, 13, 14};
    for (int level = 0; level < 16; ++level) {
        int n = 0;
        for (uint8_t d : ditherPattern4[size_t(level)]) n += d;
        EXPECT_EQ(n, dots[level]) << level;
    }
    EXPECT_EQ(ditherPattern4[9], ditherPattern4[8]);
    // Bytes are stored 4 x (x mod 4) + (y mod 4): pattern 3 has (0, 2) but not yet (2, 0).
    EXPECT_EQ(ditherPattern4[3][2], 1);
    EXPECT_EQ(ditherPattern4[3][8], 0);
    EXPECT_EQ(ditherPattern4[4][8], 1);
    EXPECT_EQ(patternIndex(6, 5), 9);
    // The two positions without a dot: (3, 0) and (1, 2).
    EXPECT_EQ(ditherPattern4[15][size_t(patternIndex(3, 0))], 0);
    EXPECT_EQ(ditherPattern4[15][size_t(patternIndex(1, 2))], 0);

    struct Case { int entry, position, value; };
    const Case stepped7[] = {{0, 0, 0}, {1, 0, 1}, {1, 1, 0}, {16, 0, 1}, {17, 0, 2}, {111, 0, 7},
                             {111, 12, 6}, {112, 12, 7}, {32, 5, 2}};
    for (const auto& c : stepped7)
        EXPECT_EQ(steppedPattern7[size_t(c.entry)][size_t(c.position)], c.value) << c.entry << "@" << c.position;
    EXPECT_EQ(steppedPattern14[223][0], 14);
    EXPECT_EQ(steppedPattern14[223][12], 13);
    EXPECT_EQ(steppedPattern14[224][12], 14);
    EXPECT_EQ(steppedPattern14[100][0], 7);  // 6 + dot of pattern 4 at (0, 0)
}

TEST(OrderedDither, OrderedGreyStepsQuantiseTheArea) {
    struct Case { float plane; int x, y; float step; };
    const Case cases[] = {
        {0.0f, 0, 0, 7.0f},      {0.0f, 5, 7, 7.0f},
        {1.0f, 0, 0, 7.0f},      // 0.5 rounds to 0
        {2.0f, 0, 0, 38.0f},     {2.0f, 4, 4, 38.0f},  {2.0f, 4, 0, 38.0f}, {2.0f, 1, 0, 7.0f},
        {16.0f, 2, 2, 38.0f},    {18.0f, 2, 2, 38.0f}, {18.0f, 0, 1, 7.0f},  // e 9 draws as e 8
        {20.0f, 0, 1, 38.0f},    // e 10 adds (0, 1)
        {5.0f, 0, 2, 7.0f},      // 2.5 rounds to the even 2, which has no dot at (0, 2)
        {6.0f, 0, 2, 38.0f},
        {222.0f, 3, 0, 198.0f},  // e 111: level 6 where pattern 15 has no dot
        {222.0f, 0, 0, 230.0f},
        {223.0f, 3, 0, 230.0f},  // 111.5 rounds to 112: 230 everywhere
        {255.0f, 1, 2, 230.0f},
        {130.0f, 0, 0, 166.0f},  // e 65 = 4 x 16 + 1: level 4 + dot
        {130.0f, 1, 0, 134.0f},
    };
    for (const auto& c : cases) {
        auto ws = workspaceWithGreyPlane(c.plane);
        ws->report = "kept";
        orderGreySteps(*ws, kFirstCell);
        EXPECT_EQ(ws->planes.grey(c.x, c.y), c.step) << "plane " << c.plane << " at " << c.x << "," << c.y;
        EXPECT_EQ(ws->planes.grey(8, 0), c.plane) << "outside the area";
        EXPECT_EQ(ws->report, "kept");
    }
}

}  // namespace
}  // namespace vextor
