#include <gtest/gtest.h>

#include "shared_workspace.h"
#include "zx/workspace.h"
#include "zx/lowres_modes.h"
#include "zx/ordered_dither.h"

namespace vextor {
namespace {

using testing_support::setWorkPicture;

using Rgb = std::array<int, 3>;

void fillPlane(Workspace& ws, float (*f)(int x, int y)) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ws.planes.grey(x, y) = f(x, y);
}

TEST(MaskPixels, WholeScreenWhateverTheArea) {
    Screen s;
    maskPixels(s, Mask::LeftRight);
    for (int x = 0; x < 16; ++x) EXPECT_EQ(s.pixel(248 + x % 8, 191), x % 8 >= 4 ? 1 : 0);
    maskPixels(s, Mask::TopBottom);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(s.pixel(255, 176 + y), y % 8 >= 4 ? 1 : 0);
    EXPECT_EQ(s.pixel(0, 3), 0);
    EXPECT_EQ(s.pixel(0, 4), 1);
}

TEST(ColourLowres, HalvesBecomePaperAndInkForEveryCellHeight) {
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const int h : {1, 2, 8}) {
        ws.screen.ink[6143] = 5;  // stale
        setWorkPicture(ws, [](int x, int) { return x % 8 < 4 ? Rgb{200, 0, 0} : Rgb{0, 0, 200}; });
        const Area area{2, 3, 4, 5};
        convertColourLowres(ws, area, 127, 127, 127, 127, h, 0);
        const int perRow = 8 / h;
        for (int r = 0; r < 192 / h; ++r)
            for (int c = 0; c < 32; ++c) {
                const size_t cell = size_t(c + 32 * r);
                const bool inside = c >= 2 && c <= 3 && r >= 4 * perRow && r < 6 * perRow;
                ASSERT_EQ(ws.screen.paper[cell], inside ? 2 : 0) << "h " << h << " cell " << c << "," << r;
                ASSERT_EQ(ws.screen.ink[cell], inside ? 1 : 0) << "h " << h << " cell " << c << "," << r;
                ASSERT_EQ(ws.screen.bright[cell], inside ? 1 : 0) << "h " << h << " cell " << c << "," << r;
            }
        EXPECT_EQ(ws.screen.ink[6143], 0);
        EXPECT_EQ(ws.screen.pixel(3, 0), 0);  // the mask covers the whole screen
        EXPECT_EQ(ws.screen.pixel(4, 0), 1);
    }
}

TEST(ColourLowres, AveragesTruncateAndBrightMeansAgreeAcrossCellHeights) {
    struct Case {
        Rgb left, right;
        int method, adjBright;
        int paper, ink, bright;
    };
    // One pixel of 128 among 129s makes the half average 128: not above 255 - 127.
    // Bright test at t 128 wants the mean of the two halves at least 128 in every channel;
    // "Intelligent" wants the six half averages to add up to more than 8 x 128.
    const Case cases[] = {
        {{129, 129, 129}, {0, 0, 0}, 0, 127, 7, 0, 1},
        {{255, 255, 255}, {2, 2, 2}, 1, 127, 7, 0, 1},
        {{255, 255, 255}, {0, 0, 0}, 1, 127, 7, 0, 0},
        {{255, 255, 255}, {90, 90, 90}, 2, 127, 7, 0, 1},
        {{255, 255, 255}, {86, 86, 86}, 2, 127, 7, 0, 0},
        {{255, 0, 255}, {255, 255, 0}, 3, 127, 3, 6, 0},
    };
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const int h : {1, 2, 8})
        for (const Case& c : cases) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 8; ++x) {
                    const Rgb& v = x < 4 ? c.left : c.right;
                    ws.work.red(x, y) = int16_t(v[0]);
                    ws.work.green(x, y) = int16_t(v[1]);
                    ws.work.blue(x, y) = int16_t(v[2]);
                }
            convertColourLowres(ws, {0, 0, 0, 0}, 127, 127, 127, c.adjBright, h, c.method);
            EXPECT_EQ(ws.screen.paper[0], c.paper) << "h " << h << " left " << c.left[0];
            EXPECT_EQ(ws.screen.ink[0], c.ink) << "h " << h << " right " << c.right[0];
            EXPECT_EQ(ws.screen.bright[0], c.bright) << "h " << h << " method " << c.method << " right " << c.right[0];
        }
    // The truncating average: 3 x 129 + 128 over four pixels is 128.
    setWorkPicture(ws, [](int x, int y) { return x == 0 && y == 0 ? Rgb{128, 0, 0} : Rgb{129, 0, 0}; });
    convertColourLowres(ws, {0, 0, 0, 0}, 127, 127, 127, 127, 1, 0);
    EXPECT_EQ(ws.screen.paper[0], 0);
    EXPECT_EQ(ws.screen.paper[32], 2);
}

TEST(GreyLowres, HalfAverageOver32IsTheLevel) {
    struct Case {
        float left, right;
        int paper, ink;
    };
    const Case cases[] = {{31, 32, 0, 1}, {255, 63, 7, 1}, {64, 95.4f, 2, 2}, {0, 224, 0, 7}};
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const int h : {1, 2, 8})
        for (const bool useBright : {false, true})
            for (const Case& c : cases) {
                for (int y = 8; y < 8 + h; ++y)
                    for (int x = 8; x < 16; ++x) ws.planes.grey(x, y) = x < 12 ? c.left : c.right;
                const int row = 8 / h;  // character row 1 starts at attribute row 8 / h
                convertGreyLowres(ws, {1, 1, 1, 1}, h, useBright);
                EXPECT_EQ(ws.screen.paper[size_t(1 + 32 * row)], c.paper) << "h " << h << " " << c.left;
                EXPECT_EQ(ws.screen.ink[size_t(1 + 32 * row)], c.ink) << "h " << h << " " << c.right;
                EXPECT_EQ(ws.screen.bright[size_t(1 + 32 * row)], int(useBright));
                // Outside the area the cells are reset: white paper, bright as "Use BRIGHT".
                EXPECT_EQ(ws.screen.paper[0], 7);
                EXPECT_EQ(ws.screen.bright[0], int(useBright));
                EXPECT_EQ(ws.screen.paper[6143], 7);
            }
}

TEST(TopBottom, ColourAndGreyHalves) {
    Workspace ws;
    setWorkPicture(ws, [](int, int y) { return y % 8 < 4 ? Rgb{200, 0, 0} : Rgb{0, 200, 200}; });
    ws.screen.paper[767] = 3;
    convertColourTopBottom(ws, {0, 30, 0, 22}, 127, 127, 127, 127, 1);
    EXPECT_EQ(ws.screen.paper[0], 2);
    EXPECT_EQ(ws.screen.ink[0], 5);
    // Bright test: the sum of the two averages times 4 against 8 x 128 for each channel: red
    // 200 x 4 = 800 falls short.
    EXPECT_EQ(ws.screen.bright[0], 0);
    EXPECT_EQ(ws.screen.paper[767], 0);  // outside: black on black
    EXPECT_EQ(ws.screen.pixel(0, 3), 0);
    EXPECT_EQ(ws.screen.pixel(255, 191), 1);

    setWorkPicture(ws, [](int, int) { return Rgb{128, 128, 128}; });
    convertColourTopBottom(ws, {0, 0, 0, 0}, 127, 127, 127, 127, 1);
    EXPECT_EQ(ws.screen.bright[0], 1);  // (128 + 128) x 4 = 1024 >= 1024

    // Grey: the 32-value sum shifted right by 10.
    fillPlane(ws, [](int, int y) { return y % 8 < 4 ? 31.0f : 32.0f; });
    // "Use BRIGHT" sets the cells of the area and the reset ones outside alike.
    for (const bool useBright : {false, true}) {
        convertGreyTopBottom(ws, {0, 0, 0, 0}, useBright);
        EXPECT_EQ(ws.screen.paper[0], 0);
        EXPECT_EQ(ws.screen.ink[0], 1);
        EXPECT_EQ(ws.screen.bright[0], int(useBright));
        EXPECT_EQ(ws.screen.paper[1], 7);
        EXPECT_EQ(ws.screen.bright[1], int(useBright));
    }
}

TEST(BwBlocks, DarkQuadrantsCodesAndTheAverage127Edge) {
    Workspace ws;
    for (int i = 0; i < 768; ++i) ws.screen.paper3[size_t(i)] = 143;  // stale codes
    // Cell (0, 0): top half black, bottom half white. Cell (1, 0): every quadrant averages 127,
    // except the bottom right whose sum is one less (2031).
    fillPlane(ws, [](int x, int y) {
        if (x < 8) return y < 4 ? 0.0f : 255.0f;
        if (x == 15 && y == 7) return 126.0f;
        return 127.0f;
    });
    convertBwBlocks(ws, {0, 1, 0, 0}, true);
    EXPECT_EQ(ws.screen.paper3[0], 131);  // 128 + top right + top left
    EXPECT_EQ(ws.screen.pixel(7, 3), 1);
    EXPECT_EQ(ws.screen.pixel(0, 4), 0);
    EXPECT_EQ(ws.screen.paper3[1], 132);  // 128 + bottom right
    EXPECT_EQ(ws.screen.pixel(11, 3), 0);
    EXPECT_EQ(ws.screen.pixel(12, 4), 1);
    EXPECT_EQ(ws.screen.paper3[2], 128);    // outside the area: no quadrant filled
    EXPECT_EQ(ws.screen.paper3[767], 128);
    EXPECT_EQ(ws.screen.ink[0], 0);
    EXPECT_EQ(ws.screen.paper[0], 7);
}

TEST(GreyChunks, LevelsPatternsAndGrid) {
    struct Case {
        float value;  // every one of the quadrant's 16 plane values
        int level;
    };
    const Case cases[] = {{255, 15}, {160, 10}, {144, 9}, {128, 8}, {15.4f, 0}, {16, 1}, {-5, 0}, {300, 15}};
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const Case& c : cases) {
        static float value;
        value = c.value;
        fillPlane(ws, [](int, int) { return value; });
        convertGreyChunks(ws, {0, 0, 0, 0}, true);
        EXPECT_EQ(ws.screen.red(1, 1), c.level) << c.value;
        int ink = 0;
        for (int y = 4; y < 8; ++y)
            for (int x = 4; x < 8; ++x) {
                // Dots of the pattern are paper.
                ASSERT_EQ(ws.screen.pixel(x, y), 1 - ditherPattern4[size_t(c.level)][size_t(patternIndex(x, y))]);
                ink += ws.screen.pixel(x, y);
            }
        if (c.level == 15) {
            EXPECT_EQ(ink, 2);
        }
        if (c.level == 0) {
            EXPECT_EQ(ink, 16);
        }
    }
    // Level 9 looks like level 8.
    EXPECT_EQ(ditherPattern4[9], ditherPattern4[8]);
}

TEST(GreyChunks, QuadrantsOutsideTheAreaHoldNoStaleLevel) {
    Workspace ws;
    ws.screen.red(63, 47) = 1;  // a decision bit of an earlier colour mode
    ws.screen.red(10, 10) = 7;
    fillPlane(ws, [](int, int) { return 0.0f; });
    convertGreyChunks(ws, {1, 1, 1, 1}, true);
    EXPECT_EQ(ws.screen.red(2, 2), 0);
    EXPECT_EQ(ws.screen.red(3, 3), 0);
    EXPECT_EQ(ws.screen.red(1, 2), 15);
    EXPECT_EQ(ws.screen.red(4, 2), 15);
    EXPECT_EQ(ws.screen.red(63, 47), 15);
    EXPECT_EQ(ws.screen.red(10, 10), 15);
    EXPECT_EQ(ws.screen.pixel(0, 0), 0);  // its pixels are cleared
    EXPECT_EQ(ws.screen.pixel(8, 8), 1);
}

TEST(ColourBlocks, ThreeRedQuadrantsAndOneWhite) {
    Workspace ws;
    for (int i = 0; i < 768; ++i) ws.screen.paper3[size_t(i)] = 143;
    ws.screen.red(40, 40) = 1;
    // Cell (2, 1): bottom-left quadrant white, the rest red.
    setWorkPicture(ws, [](int x, int y) {
        return x >= 16 && x < 20 && y >= 12 && y < 16 ? Rgb{255, 255, 255} : Rgb{255, 0, 0};
    });
    convertColourBlocks(ws, 127, 127, 127, 127, {2, 2, 1, 1}, 0, true);
    const size_t cell = 2 + 32;
    EXPECT_EQ(ws.screen.paper[cell], 2);
    EXPECT_EQ(ws.screen.ink[cell], 7);
    EXPECT_EQ(ws.screen.bright[cell], 1);
    EXPECT_EQ(ws.screen.paper3[cell], 136);  // 128 + bottom left filled with ink
    EXPECT_EQ(ws.screen.red(4, 3), 1);
    EXPECT_EQ(ws.screen.red(5, 3), 0);
    EXPECT_EQ(ws.screen.red(4, 2), 0);
    EXPECT_EQ(ws.screen.pixel(16, 12), 1);
    EXPECT_EQ(ws.screen.pixel(20, 12), 0);
    EXPECT_EQ(ws.screen.pixel(19, 11), 0);
    // Outside the area: code 128, grid 0, reset attributes.
    EXPECT_EQ(ws.screen.paper3[0], 128);
    EXPECT_EQ(ws.screen.red(40, 40), 0);
    EXPECT_EQ(ws.screen.paper[0], 7);
}

TEST(ColourBlocks, QuadrantAveragesAndBrightSums) {
    // Quadrant averages are sums of 16 shifted right by 4: 15 x 129 + 128 gives 128, not red.
    Workspace ws;
    setWorkPicture(ws, [](int x, int y) { return x == 0 && y == 0 ? Rgb{128, 0, 0} : Rgb{129, 0, 0}; });
    convertColourBlocks(ws, 127, 127, 127, 127, {0, 0, 0, 0}, 2, true);
    EXPECT_EQ(ws.screen.paper[0], 2);  // three red quadrants
    EXPECT_EQ(ws.screen.ink[0], 0);
    EXPECT_EQ(ws.screen.red(0, 0), 1);  // the black top-left quadrant is ink
    EXPECT_EQ(ws.screen.paper3[0], 128 + 2);
    // "Intelligent": four red averages 128, 129, 129, 129 above t = 127 (adjBright 128):
    // 515 / 5 = 103, not above 127.
    convertColourBlocks(ws, 127, 127, 127, 128, {0, 0, 0, 0}, 2, true);
    EXPECT_EQ(ws.screen.bright[0], 0);
    // With t = 0 (adjBright 255): 515 / 5 = 103 > 0.
    convertColourBlocks(ws, 127, 127, 127, 255, {0, 0, 0, 0}, 2, true);
    EXPECT_EQ(ws.screen.bright[0], 1);
}

}  // namespace
}  // namespace vextor
