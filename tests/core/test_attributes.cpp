#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zx/workspace.h"
#include "zx/attributes.h"

namespace vextor {
namespace {

// Fills the 64 pixels of 8x8 cell (c, r) of the work picture from a list of (count, r, g, b) runs
// in pixel order (line by line).
struct PixelRun {
    int count, r, g, b;
};
void paintCell(Workspace& ws, int c, int r, const std::vector<PixelRun>& runs) {
    int i = 0;
    for (const PixelRun& run : runs)
        for (int k = 0; k < run.count; ++k, ++i) {
            const int x = 8 * c + i % 8, y = 8 * r + i / 8;
            ws.work.red(x, y) = int16_t(run.r);
            ws.work.green(x, y) = int16_t(run.g);
            ws.work.blue(x, y) = int16_t(run.b);
        }
    ASSERT_EQ(i, 64);
}

TEST(InkPaperSplit, EveryEntryKeepsItsOwnColoursAndSplitsByBrightness) {
    for (int paper = 0; paper < 8; ++paper)
        for (int ink = 0; ink < 8; ++ink) {
            if (paper == ink) {
                EXPECT_EQ(inkPaperSplit[size_t(paper * 8 + ink)], 0) << paper;
                continue;
            }
            EXPECT_EQ(splitBit(paper, ink, paper), 0) << paper << "/" << ink;
            EXPECT_EQ(splitBit(paper, ink, ink), 1) << paper << "/" << ink;
            // Colours beyond either of the two go with it; the split point lies between them.
            int changes = 0;
            for (int k = 1; k < 8; ++k) changes += splitBit(paper, ink, k) != splitBit(paper, ink, k - 1);
            EXPECT_EQ(changes, 1) << paper << "/" << ink;
        }
    // A few entries by their ink sets.
    EXPECT_EQ(inkPaperSplit[2 * 8 + 7], 7);    // paper 2, ink 7: colours 5..7 ink
    EXPECT_EQ(inkPaperSplit[5 * 8 + 7], 1);    // paper 5, ink 7: only 7
    EXPECT_EQ(inkPaperSplit[7 * 8 + 6], 254);  // paper 7, ink 6: 0..6
}

TEST(ChooseInkPaper, MostFrequentWithTiesToTheHigherColour) {
    struct Case {
        CellHistogram h;
        int paper, ink;
    };
    const Case cases[] = {
        {{0, 0, 40, 0, 0, 0, 0, 24}, 2, 7},
        {{0, 32, 0, 0, 0, 0, 32, 0}, 6, 1},   // tie: the higher colour is paper
        {{0, 0, 0, 0, 64, 0, 0, 0}, 4, 7},    // single colour: ink 7
        {{0, 0, 0, 0, 0, 0, 0, 64}, 7, 7},    // ... and 7 again on white
        {{64, 0, 0, 0, 0, 0, 0, 0}, 0, 7},
        {{10, 20, 0, 20, 0, 14, 0, 0}, 3, 1}, // paper tie 1/3 goes to 3; ink the other 20
        {{16, 16, 16, 16, 0, 0, 0, 0}, 3, 2},
    };
    for (const Case& c : cases) {
        const InkPaper ip = chooseInkPaper(c.h);
        EXPECT_EQ(ip.paper, c.paper);
        EXPECT_EQ(ip.ink, c.ink);
    }
}

TEST(DecideBright, FourMethods) {
    struct Case {
        int r, g, b, n, t, method, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 255, 0, 1},           // "Always"
        {99999, 99999, 99999, 0, 0, 3, 0}, // "No bright"
        // "Bright test" at t 128: red alone fails, all three at 64 x 200 pass (12800 / 8 = 1600).
        {12800, 0, 0, 64, 128, 1, 0},
        {12800, 12800, 12800, 192, 128, 1, 1},
        {1024, 1024, 1023, 3, 128, 1, 0},  // 1023 >> 3 = 127 < 128
        {1024, 1024, 1024, 3, 128, 1, 1},
        // "Intelligent": 10 red values of 250: 2500 / 11 = 227 > 128.
        {2500, 0, 0, 10, 128, 2, 1},
        {1290, 0, 0, 9, 128, 2, 1},        // 129 > 128
        {1280, 0, 0, 9, 128, 2, 0},        // 128 is not above 128
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideBright(c.r, c.g, c.b, c.n, c.t, c.method), c.expected)
            << c.r << " " << c.g << " " << c.b << " n " << c.n << " t " << c.t << " method " << c.method;

    // The means form scales by 4 in "Bright test" and is otherwise the same.
    EXPECT_EQ(decideBrightMeans(32, 32, 32, 0, 128, 1), 1);
    EXPECT_EQ(decideBrightMeans(32, 32, 31, 0, 128, 1), 0);
    EXPECT_EQ(decideBrightMeans(100, 20, 9, 0, 128, 2), 1);
    EXPECT_EQ(decideBrightMeans(100, 20, 8, 0, 128, 2), 0);
    EXPECT_EQ(decideBrightMeans(0, 0, 0, 0, 255, 0), 1);
    EXPECT_EQ(decideBrightMeans(255, 255, 255, 0, 0, 3), 0);
}

TEST(GreyLevel, BoundsOfBothVariants) {
    struct Case {
        GreyVariant variant;
        int v, level;
    };
    const Case cases[] = {
        {GreyVariant::Raw, -20, 0}, {GreyVariant::Raw, 38, 0},  {GreyVariant::Raw, 39, 1},
        {GreyVariant::Raw, 70, 1},  {GreyVariant::Raw, 71, 2},  {GreyVariant::Raw, 150, 4},
        {GreyVariant::Raw, 230, 6}, {GreyVariant::Raw, 231, 7}, {GreyVariant::Raw, 400, 7},
        {GreyVariant::Steps, 7, 0}, {GreyVariant::Steps, 8, 1}, {GreyVariant::Steps, 38, 1},
        {GreyVariant::Steps, 39, 2}, {GreyVariant::Steps, 198, 6}, {GreyVariant::Steps, 199, 7},
        {GreyVariant::Steps, 230, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(greyLevel(c.variant, c.v), c.level) << c.v;
    // Every step value is its own level.
    for (int k = 0; k < 8; ++k) EXPECT_EQ(greyLevel(GreyVariant::Steps, greySteps[size_t(k)]), k);
}

// greyPlane values of cell (0, 0) from a list of (count, value) runs in pixel order.
void paintGreyCell(Workspace& ws, const std::vector<std::pair<int, float>>& runs) {
    int i = 0;
    for (const auto& [count, value] : runs)
        for (int k = 0; k < count; ++k, ++i) ws.planes.grey(i % 8, i / 8) = value;
    ASSERT_EQ(i, 64);
}

TEST(GreyCells, PaperAndInkChoice) {
    // Raw levels: 20 -> 0, 60 -> 1, 90 -> 2, 120 -> 3, 150 -> 4, 180 -> 5, 210 -> 6, 250 -> 7.
    struct Case {
        const char* what;
        std::vector<std::pair<int, float>> runs;
        int pixelComputing;
        int paper, ink;
    };
    const Case cases[] = {
        {"dl 2 < du 3: the brighter side", {{40, 90}, {10, 20}, {14, 180}}, 0, 2, 5},
        {"dl = du: the brighter side", {{40, 90}, {10, 20}, {14, 150}}, 0, 2, 4},
        {"dl 2 > du 1", {{40, 90}, {10, 20}, {14, 120}}, 0, 2, 0},
        {"lowest below, highest above", {{30, 120}, {5, 60}, {5, 20}, {10, 150}, {14, 210}}, 0, 3, 6},
        {"only darker levels", {{50, 210}, {14, 150}}, 0, 6, 4},
        {"paper tie goes to the darker level", {{32, 210}, {32, 60}}, 0, 1, 6},
        {"flat bright cell: contrasting black ink", {{64, 150}}, 0, 4, 0},
        {"flat dark cell: contrasting white ink", {{64, 90}}, 0, 2, 7},
        {"sorting: most frequent other level", {{40, 90}, {10, 20}, {14, 180}}, 1, 2, 5},
        {"sorting: tie to the lower level", {{40, 90}, {12, 20}, {12, 180}}, 1, 2, 0},
        {"sorting: flat cell", {{64, 150}}, 1, 4, 0},
    };
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const Case& c : cases) {
        paintGreyCell(ws, c.runs);
        greyCells(ws, GreyVariant::Raw, {0, 0, 0, 0}, 8, true, c.pixelComputing);
        EXPECT_EQ(ws.screen.paper[0], c.paper) << c.what;
        EXPECT_EQ(ws.screen.ink[0], c.ink) << c.what;
        EXPECT_EQ(ws.screen.bright[0], 1) << c.what;
        // Each pixel shows ink or paper by the split of its own level.
        for (int i = 0; i < 64; ++i) {
            const int level = greyLevel(GreyVariant::Raw, int(ws.planes.grey(i % 8, i / 8)));
            ASSERT_EQ(ws.screen.pixel(i % 8, i / 8), splitBit(c.paper, c.ink, level)) << c.what << " pixel " << i;
        }
    }
}

TEST(GreyCells, RoundsPlaneValuesAndResetsEverythingOutsideTheArea) {
    Workspace ws;
    ws.screen.ink[6000] = 3;  // stale 1-line cell from an earlier multicolour conversion
    ws.screen.pixel(200, 100) = 1;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ws.planes.grey(x + 8, y + 8) = x < 4 ? 38.5f : 39.5f;  // ties to even: 38, 40
    greyCells(ws, GreyVariant::Raw, {1, 1, 1, 1}, 8, false, 0);
    const int cell = 1 + 32;
    EXPECT_EQ(ws.screen.paper[cell], 0);  // 32 pixels at 38 (level 0) win the tie against 40 (level 1)
    EXPECT_EQ(ws.screen.ink[cell], 1);
    EXPECT_EQ(ws.screen.bright[cell], 0);  // "Use BRIGHT" off inside the area too
    EXPECT_EQ(ws.screen.pixel(8, 8), 0);
    EXPECT_EQ(ws.screen.pixel(12, 8), 1);
    EXPECT_EQ(ws.screen.ink[6000], 0);
    EXPECT_EQ(ws.screen.paper[6000], 7);
    EXPECT_EQ(ws.screen.bright[6000], 0);
    EXPECT_EQ(ws.screen.pixel(200, 100), 0);
}

TEST(GreyCells, CellHeightSetsTheCellsCounted) {
    // Lines alternate dark (20) and bright (250): 8-line cells mix both, 1-line cells are flat.
    Workspace ws;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ws.planes.grey(x, y) = y % 2 ? 250.0f : 20.0f;
    greyCells(ws, GreyVariant::Raw, {0, 31, 0, 23}, 8, true, 0);
    EXPECT_EQ(ws.screen.paper[0], 0);  // tie 32/32 goes to the darker level
    EXPECT_EQ(ws.screen.ink[0], 7);
    EXPECT_EQ(ws.screen.pixel(3, 1), 1);

    greyCells(ws, GreyVariant::Raw, {0, 31, 2, 2}, 1, true, 0);
    // Character row 2 is 1-line cells rows 16..23.
    EXPECT_EQ(ws.screen.paper[32 * 16], 0);
    EXPECT_EQ(ws.screen.paper[32 * 17 + 31], 7);
    EXPECT_EQ(ws.screen.ink[32 * 17 + 31], 0);
    EXPECT_EQ(ws.screen.pixel(5, 17), 0);
    EXPECT_EQ(ws.screen.paper[32 * 15], 7);  // row 15 lies outside the area: reset
    EXPECT_EQ(ws.screen.paper[32 * 24], 7);
}

TEST(ConvertColourSolid, RedAndWhiteCell) {
    Workspace ws;
    // 40 red then 24 white pixels: paper red, ink white; entry (2, 7) makes white ink.
    paintCell(ws, 3, 2, {{40, 255, 0, 0}, {24, 255, 255, 255}});
    convertColourSolid(ws, 127, 127, 127, 127, {3, 3, 2, 2}, 8, 0, true);
    const int cell = 3 + 32 * 2;
    EXPECT_EQ(ws.screen.paper[cell], 2);
    EXPECT_EQ(ws.screen.ink[cell], 7);
    EXPECT_EQ(ws.screen.bright[cell], 1);
    EXPECT_EQ(ws.screen.pixel(24 + 7, 16 + 4), 0);  // pixel 39: red
    EXPECT_EQ(ws.screen.pixel(24, 16 + 5), 1);      // pixel 40: white
    EXPECT_EQ(ws.report, "No report available yet, for this mode");
}

TEST(ConvertColourSolid, ThresholdsAndBrightSums) {
    struct Case {
        PixelRun colour;
        int adjR, adjG, adjB, adjBright, method;
        int paper, bright;
    };
    const Case cases[] = {
        {{64, 128, 0, 0}, 127, 127, 127, 127, 0, 0, 1},    // 128 is not above 255 - 127
        {{64, 129, 0, 0}, 127, 127, 127, 127, 0, 2, 1},
        {{64, 0, 100, 0}, 127, 160, 127, 127, 0, 4, 1},    // green threshold 95
        {{64, 200, 0, 0}, 127, 127, 127, 127, 1, 2, 0},    // "Bright test": green and blue sums 0
        {{64, 200, 200, 200}, 127, 127, 127, 127, 1, 7, 1},
        {{64, 200, 0, 0}, 127, 127, 127, 127, 2, 2, 1},    // "Intelligent": 12800 / 65 = 196 > 128
        {{64, 200, 0, 0}, 127, 127, 127, 50, 2, 2, 0},     // t = 205: nothing counted
        {{64, 255, 255, 255}, 127, 127, 127, 127, 3, 7, 0},
    };
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const Case& c : cases) {
        paintCell(ws, 0, 0, {c.colour});
        convertColourSolid(ws, c.adjR, c.adjG, c.adjB, c.adjBright, {0, 0, 0, 0}, 8, c.method, true);
        EXPECT_EQ(ws.screen.paper[0], c.paper) << c.colour.r << "," << c.colour.g << "," << c.colour.b;
        EXPECT_EQ(ws.screen.bright[0], c.bright) << c.colour.r << "," << c.colour.g << "," << c.colour.b
                                                 << " method " << c.method;
    }
}

TEST(ConvertColourSolid, PartialAreaResetsAllCellHeights) {
    Workspace ws;
    for (int i = 0; i < kAttributeCells; ++i) ws.screen.paper[size_t(i)] = 3;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ws.work.red(x, y) = 255;
    ws.screen.pixel(250, 190) = 1;
    convertColourSolid(ws, 127, 127, 127, 127, {0, 0, 0, 0}, 1, 0, false);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(ws.screen.paper[size_t(32 * r)], 2) << r;
    EXPECT_EQ(ws.screen.paper[32 * 8], 7);  // line 8 is outside character row 0
    EXPECT_EQ(ws.screen.paper[1], 7);
    EXPECT_EQ(ws.screen.paper[6143], 7);
    EXPECT_EQ(ws.screen.bright[6143], 0);
    EXPECT_EQ(ws.screen.pixel(250, 190), 0);
}

TEST(AttributesFromPlanes, ColoursFromPlanesBrightFromThePicture) {
    Workspace ws;
    // Planes: cyan (green + blue) on the left half of the cell, black on the right; the
    // picture itself is dark, so "Intelligent" finds nothing above its threshold.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            ws.screen.green(x, y) = x < 4;
            ws.screen.blue(x, y) = x < 4;
            ws.screen.red(x, y) = 0;
            ws.work.red(x, y) = ws.work.green(x, y) = ws.work.blue(x, y) = 100;
        }
    attributesFromPlanes(ws, 127, {0, 0, 0, 0}, 8, 2, true);
    EXPECT_EQ(ws.screen.paper[0], 5);  // 32/32 tie: the higher colour
    EXPECT_EQ(ws.screen.ink[0], 0);
    EXPECT_EQ(ws.screen.bright[0], 0);
    EXPECT_EQ(ws.screen.pixel(0, 0), 0);
    EXPECT_EQ(ws.screen.pixel(7, 7), 1);

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) ws.work.red(x, y) = 255;
    attributesFromPlanes(ws, 127, {0, 0, 0, 0}, 8, 2, true);
    EXPECT_EQ(ws.screen.bright[0], 1);
    EXPECT_EQ(ws.screen.paper[0], 5);  // the picture's red does not colour the cell
}

}  // namespace
}  // namespace vextor
