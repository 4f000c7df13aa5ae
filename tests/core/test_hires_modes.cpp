// The "Timex HiRes" modes: the black-and-white methods over the 512-wide work grey, with the
// area counted in 16-pixel columns and the preview 512 x 192.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "modes/driver.h"
#include "modes/mode_table.h"
#include "zx/workspace.h"
#include "zx/hires_modes.h"

namespace vextor {
namespace {

void setWideGrey(Workspace& ws, const std::function<int(int x, int y)>& f) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) ws.work.grey(x, y) = int16_t(f(x, y));
}

void setGreyPlane(Workspace& ws, float v) {
    for (int y = 0; y < 195; ++y)
        for (int x = -4; x < 517; ++x) ws.planes.grey(x, y) = v;
}

TEST(HiResModes, AreaCountsSixteenPixelColumnsAndLeavesAttributes) {
    struct Case { Area area; int x0, x1, y0, y1; };
    const Case cases[] = {
        {Area{}, 0, 511, 0, 191},
        {Area{0, 0, 0, 0}, 0, 15, 0, 7},
        {Area{31, 31, 23, 23}, 496, 511, 184, 191},
        {Area{10, 20, 3, 5}, 160, 335, 24, 47},
    };
    auto ws = std::make_unique<Workspace>();
    setWideGrey(*ws, [](int, int) { return 0; });  // black: ink wherever a mode converts
    for (int mode = 250; mode <= 253; ++mode)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " area columns " << c.area.x1 << ".." << c.area.x2);
            ws->screen.pixels.assign(ws->screen.pixels.size(), 1);  // a previous screen to clear
            ws->screen.ink[0] = 5;
            ws->screen.paper[767] = 3;
            ws->screen.bright[100] = 0;
            Settings s;
            s.area = c.area;
            ws->report.clear();
            convertScreen(*ws, normaliseSettings(s), mode);
            EXPECT_EQ(ws->report, "No report available yet, for this mode");
            int wrong = 0;
            for (int y = 0; y < 192; ++y)
                for (int x = 0; x < 512; ++x) {
                    const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                    wrong += ws->screen.pixel(x, y) != (inside ? 1 : 0);
                }
            EXPECT_EQ(wrong, 0);
            EXPECT_EQ(ws->screen.ink[0], 5);
            EXPECT_EQ(ws->screen.paper[767], 3);
            EXPECT_EQ(ws->screen.bright[100], 0);
        }
}

// Black left half, white right half: ink on the left, paper on the right, shown black and white
// at 512 x 192.
TEST(HiResModes, SolidPreviewIsFiveHundredTwelveWide) {
    auto ws = std::make_unique<Workspace>();
    setWideGrey(*ws, [](int x, int) { return x < 256 ? 0 : 255; });
    convertScreen(*ws, normaliseSettings({}), 250);
    ASSERT_EQ(ws->resultView.width, 512);
    ASSERT_EQ(ws->resultView.height, 192);
    for (int y : {0, 95, 191}) {
        EXPECT_EQ(ws->screen.pixel(255, y), 1);
        EXPECT_EQ(ws->screen.pixel(256, y), 0);
        EXPECT_EQ(ws->resultView.at(0, y), packRgb(0, 0, 0));
        EXPECT_EQ(ws->resultView.at(255, y), packRgb(0, 0, 0));
        EXPECT_EQ(ws->resultView.at(256, y), packRgb(255, 255, 255));
        EXPECT_EQ(ws->resultView.at(511, y), packRgb(255, 255, 255));
        EXPECT_EQ(ws->screen.previewAt(511, y), packRgb(255, 255, 255));
    }
}

TEST(HiResModes, SolidAndTritoneThresholds) {
    struct Case { int mode, adjust1, adjust2, grey, x, y, ink; };
    const Case cases[] = {
        {250, 127, 127, 128, 300, 0, 1},  // 128 <= 255 - 127
        {250, 127, 127, 129, 300, 0, 0},
        {250, 0, 127, 255, 511, 9, 1},    // brightness 0: everything is ink
        {253, 100, 200, 54, 400, 0, 1},   // below 255 - 200
        {253, 100, 200, 156, 400, 0, 0},  // above 255 - 100
        {253, 200, 100, 100, 400, 0, 1},  // band, x + y even; the slider order does not matter
        {253, 200, 100, 100, 401, 0, 0},
        {253, 100, 200, 155, 510, 1, 0},
    };
    auto ws = std::make_unique<Workspace>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " grey " << c.grey << " at " << c.x);
        setWideGrey(*ws, [&](int, int) { return c.grey; });
        Settings s;
        s.adjust[0] = c.adjust1;
        s.adjust[1] = c.adjust2;
        convertScreen(*ws, normaliseSettings(s), c.mode);
        EXPECT_EQ(ws->screen.pixel(c.x, c.y), c.ink);
    }
}

// "65 Levels (8x8)", full range, brightness 127, v = 100: the threshold must fall below
// v - 64 = 36 for paper. The matrix tiles from x = 0 across the full 512 columns.
TEST(HiResModes, OrderedThresholdsTileAcrossTheWideScreen) {
    struct Case { int table, range, x, y, ink; };
    const Case cases[] = {
        {0, 0, 6, 4, 0},          // matrix 5, threshold 10
        {0, 0, 3, 3, 1},          // matrix 32, threshold 64
        {0, 0, 6 + 256, 4, 0},    // the right half tiles the same way
        {0, 0, 3 + 504, 3 + 8, 1},
        {0, 1, 3, 3, 0},          // "1/2 range": 32 < 36
        {4, 0, 1, 1, 1},          // "5 Levels (2x2)": 64 is not below 36
        {4, 3, 301, 1, 0},        // ... at "1/4 range" it is 16
    };
    auto ws = std::make_unique<Workspace>();
    setGreyPlane(*ws, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << c.table << " range " << c.range << " at " << c.x << ", " << c.y);
        convertHiResOrdered(*ws, 127, c.table, c.range, Area{});
        EXPECT_EQ(ws->screen.pixel(c.x, c.y), c.ink);
    }
}

// The chains run the level map 512 wide: a white picture at full brightness (plane 255, no
// error left) turns every pixel to paper up to the last column, which a 256-wide map would have
// left at its old value.
TEST(HiResModes, LevelMapCoversTheFullWidth) {
    for (int mode : {251, 252}) {
        auto ws = std::make_unique<Workspace>();
        setWideGrey(*ws, [](int, int) { return 255; });
        Settings s;
        s.adjust[0] = 255;
        convertScreen(*ws, normaliseSettings(s), mode);
        int ink = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 512; ++x) ink += ws->screen.pixel(x, y);
        EXPECT_EQ(ink, 0) << mode;
    }
}

// A flat plane of 127: with "Boost Brightness" white counts 127, no error is left and all is
// paper; without it the -128 error mixes ink in, over the whole width.
TEST(HiResModes, ErrorDiffusionBoostAndWidth) {
    auto ws = std::make_unique<Workspace>();
    setGreyPlane(*ws, 127);
    convertHiResErrorDiffusion(*ws, 2, true, Area{}, 100);
    int ink = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) ink += ws->screen.pixel(x, y);
    EXPECT_EQ(ink, 0);

    setGreyPlane(*ws, 127);
    convertHiResErrorDiffusion(*ws, 2, false, Area{}, 100);
    int left = 0, right = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) (x < 256 ? left : right) += ws->screen.pixel(x, y);
    const int half = 256 * 192;
    EXPECT_NEAR(left, half / 2, half / 20);
    EXPECT_NEAR(right, half / 2, half / 20);
}

}  // namespace
}  // namespace vextor
