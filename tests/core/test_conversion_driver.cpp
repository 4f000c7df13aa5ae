/*
 * Checks the steps that turn a grey picture into a two-colour screen, the table of conversion
 * modes, and the driver that runs a whole conversion. Input and results share one Workspace: a
 * test fills a grey buffer, calls a step, then reads back the plane, screen or report.
 * fillGreyPlane maps work.grey into planes.grey, while the random test writes that plane itself.
 * In the screen, pixel 1 is ink and 0 is paper.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "modes/driver.h"
#include "modes/mode_table.h"
#include "zx/workspace.h"
#include "zx/bw_basic.h"

namespace vextor {
namespace {

// The callback is a plain function pointer, so lambdas passed here cannot capture anything.
void fillGrey(Workspace& ws, int (*f)(int x, int y)) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 513; ++x) ws.work.grey(x, y) = int16_t(f(x, y));
}

TEST(LevelMap, DefaultsAndExtremes) {
    struct Case {
        int contrast, brightness, grey;
        float plane;
    };
    // Contrast c scales by (2c + 1) / 256 and brightness 127 subtracts 1: at contrast 127, grey
    // 129 gives 128.496 - 1 = 127.496, stored as 127.
    const Case cases[] = {
        {127, 127, 0, 0},   {127, 127, 1, 0},      // map(0) = -1 is clamped, map(1) = 0
        {127, 127, 127, 126}, {127, 127, 128, 126},  // 126.5 ties to the even 126
        {127, 127, 129, 127}, {127, 127, 255, 253},
        {0, 127, 255, 0},   {0, 127, 128, 0},      // contrast 0: everything -1 or 0
        {255, 127, 64, 127},                       // 127.75 - 1 = 126.75 -> 127
        {255, 127, 255, 255},                      // above 255 is clamped
        {127, 255, 200, 255}, {127, 0, 100, 0},
    };
    for (const Case& c : cases) {
        Workspace ws;
        fillGrey(ws, [](int, int) { return 0; });
        // Only one pixel differs from the zero background, so a result read from the wrong
        // position shows up in the cases whose expected value is not 0.
        ws.work.grey(17, 33) = int16_t(c.grey);
        fillGreyPlane(ws, c.contrast, c.brightness, 256);
        EXPECT_EQ(ws.planes.grey(17, 33), c.plane) << "c " << c.contrast << " b " << c.brightness << " grey " << c.grey;
    }
}

TEST(LevelMap, FillsTheRequestedWidthOnly) {
    Workspace ws;
    fillGrey(ws, [](int, int) { return 200; });
    // A clamped result lies in 0..255, so -5 can survive only if column 300 was not written.
    ws.planes.grey(300, 10) = -5.0f;
    fillGreyPlane(ws, 127, 127, 256);
    EXPECT_EQ(ws.planes.grey(255, 191), 198.0f);  // 200 * 255/256 - 1 = 198.2
    EXPECT_EQ(ws.planes.grey(300, 10), -5.0f);
    fillGreyPlane(ws, 127, 127, 512);
    EXPECT_EQ(ws.planes.grey(511, 191), 198.0f);
}

TEST(BwSolid, ThresholdCountsAndReport) {
    Workspace ws;
    // Two halves of 128 x 192 = 24576 pixels, one on each side of the threshold.
    fillGrey(ws, [](int x, int) { return x < 128 ? 128 : 129; });
    convertBwSolid(ws, 127, Area{}, true);
    EXPECT_EQ(ws.screen.pixel(0, 0), 1);    // 128 is not above 128: ink
    EXPECT_EQ(ws.screen.pixel(128, 0), 0);  // 129 is paper
    EXPECT_EQ(ws.report, "Ink pixels number: 24576\nPaper pixels number: 24576\nBrightness value: 127");

    // Converting again in the same workspace shows that the counts start from zero and the report
    // is replaced, not appended to.
    fillGrey(ws, [](int, int) { return 255; });
    convertBwSolid(ws, 127, Area{}, true);
    EXPECT_EQ(ws.report, "Ink pixels number: 0\nPaper pixels number: 49152\nBrightness value: 127");
}

TEST(BwSolid, PartialAreaLeavesResetPaperOutside) {
    Workspace ws;
    fillGrey(ws, [](int, int) { return 0; });
    ws.screen.pixel(200, 100) = 1;  // stale ink from an earlier conversion
    // Bounds are inclusive character cells, columns 0..15 and rows 0..23: 16 * 8 by 24 * 8 pixels,
    // which gives the 24576 counted below.
    const Area left{0, 15, 0, 23};
    convertBwSolid(ws, 127, left, true);
    EXPECT_EQ(ws.report, "Ink pixels number: 24576\nPaper pixels number: 0\nBrightness value: 127");
    EXPECT_EQ(ws.screen.pixel(127, 191), 1);
    EXPECT_EQ(ws.screen.pixel(200, 100), 0);
    // Cell 767 is the last of 32 x 24 and lies outside the area, yet its attributes must be reset
    // too.
    EXPECT_EQ(ws.screen.paper[767], 7);
    EXPECT_EQ(ws.screen.ink[767], 0);
    EXPECT_EQ(ws.screen.bright[767], 1);
    // The last argument sets the bright attribute.
    convertBwSolid(ws, 127, left, false);
    EXPECT_EQ(ws.screen.bright[0], 0);
}

TEST(BwTritone, BandAndCheckerboard) {
    Workspace ws;
    // adjust1 = 100, adjust2 = 200: ink below 55, paper above 155, checkerboard 55..155.
    struct Case {
        int grey, x, y, pixel;
    };
    // Inside the band a pixel is ink where x + y is even. The edge cases use positions where the
    // checkerboard would give the opposite of the neighbouring solid zone: 54 is ink at (1,0), but
    // 55 there is paper.
    const Case cases[] = {{54, 1, 0, 1}, {156, 0, 0, 0}, {55, 1, 0, 0}, {155, 0, 0, 1},
                          {100, 0, 0, 1}, {100, 1, 1, 1}, {100, 1, 0, 0}, {100, 0, 1, 0}};
    for (const Case& c : cases) {
        fillGrey(ws, [](int, int) { return 0; });
        ws.work.grey(c.x, c.y) = int16_t(c.grey);
        convertBwTritone(ws, 200, 100, Area{}, true);  // the order of the two values does not matter
        EXPECT_EQ(ws.screen.pixel(c.x, c.y), c.pixel) << "grey " << c.grey << " at " << c.x << "," << c.y;
    }
}

TEST(BwRandom, FixedEndsAndFairMiddle) {
    Workspace ws;
    // A fixed seed makes the run repeatable. The tolerance of 0.02 below is about six standard
    // deviations for 24576 pixels, so another seed should rarely fail.
    ws.random.seed(7);
    // Plane values 0..2 always ink, 253..255 always paper, 128 about half.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ws.planes.grey(x, y) = x < 64 ? 2.0f : x < 128 ? 253.0f : 128.0f;
    convertBwRandom(ws, 127, Area{}, true);
    int ink = 0, paper = 0, middle = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            // Ink pixels are 1, so each sum counts the ink in its strip.
            if (x < 64) ink += ws.screen.pixel(x, y);
            else if (x < 128) paper += ws.screen.pixel(x, y);
            else middle += ws.screen.pixel(x, y);
        }
    EXPECT_EQ(ink, 64 * 192);
    EXPECT_EQ(paper, 0);
    // Chance (253 - 128) / 251 over 24576 pixels.
    EXPECT_NEAR(middle / 24576.0, 125.0 / 251.0, 0.02);
}

TEST(ModeTable, UniqueModesInTheirGroups) {
    // Each group's modes are numbered from its base upwards, as many as the group has buttons.
    const std::map<Group, std::pair<int, int>> ranges{
        {Group::Scr, {0, 14}},      {Group::Mlt, {50, 58}},    {Group::Ifli, {100, 108}},
        {Group::LowRes, {150, 156}}, {Group::Laced, {200, 205}}, {Group::TimexHiRes, {250, 253}},
        {Group::Sam4, {300, 306}},  {Group::Sam3, {350, 354}},  {Group::Sam4Lace, {400, 402}},
        {Group::Best, {500, 505}}};
    std::set<int> numbers;
    for (const ModeEntry& m : modeTable()) {
        // insert reports false in second when the number is already present.
        EXPECT_TRUE(numbers.insert(m.number).second) << m.number;
        // at throws for a group that has no range here, so a new group must be added to the map as
        // well.
        const auto [lo, hi] = ranges.at(m.group);
        EXPECT_TRUE(m.number >= lo && m.number <= hi) << m.number;
    }
    // The ranges hold 15 + 9 + 9 + 7 + 6 + 4 + 7 + 5 + 3 + 6 = 71 numbers, so with the checks
    // above no number in them may be left out.
    EXPECT_EQ(numbers.size(), 71u);
    EXPECT_EQ(std::string(findMode(205)->label), "Col. Gigascr/Lace Multicell");
    EXPECT_EQ(std::string(findMode(56)->hint), "Colour line art solid 64x192 attribure mask");
    // 15 is the first number past the Scr range, in the gap before 50.
    EXPECT_EQ(findMode(15), nullptr);
}

TEST(ConvertScreen, RendersTheResultAndReportsTime) {
    Workspace ws;
    Settings s;
    fillGrey(ws, [](int x, int) { return x < 128 ? 0 : 255; });
    const int ms = convertScreen(ws, normaliseSettings(s), 0);
    // The elapsed time varies by machine and may round to 0, so only its sign is checked.
    EXPECT_GE(ms, 0);
    EXPECT_EQ(ws.resultView.width, 256);
    EXPECT_EQ(ws.resultView.at(0, 0), packRgb(0, 0, 0));          // ink 0
    EXPECT_EQ(ws.resultView.at(255, 0), packRgb(255, 255, 255));  // bright white paper
    EXPECT_EQ(conversionTimeText(3), "Conversion Time:3ms");
}

}  // namespace
}  // namespace vextor
