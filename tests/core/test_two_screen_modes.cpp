// The "Laced/special modes": the grey two-screen modes (three greys mixed from two black and
// bright white screens), Multichrome RGB-3 and the two-screen colour multicell, run through the
// driver where the chain matters and called directly where a plane value must be exact.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "modes/driver.h"
#include "modes/mode_table.h"
#include "shared_workspace.h"
#include "zx/workspace.h"
#include "zx/two_screen_modes.h"

namespace vextor {
namespace {

using testing_support::setWorkPicture;

using Rgb = std::array<int, 3>;

void setGreyPlane(Workspace& ws, float v) {
    for (int y = 0; y < 195; ++y)
        for (int x = -4; x < 517; ++x) ws.planes.grey(x, y) = v;
}

// The grey code a pixel shows in the mix: both screens ink is black, one is middle grey.
int mixedCode(const Screen& sc, int x, int y) {
    const int inks = (sc.red(x, y) == 1) + (sc.green(x, y) == 1);
    return inks == 2 ? kGreyBlack : inks == 1 ? kGreyMiddle : kGreyWhite;
}

// The colour number screen 1 or 2 shows at (x, y).
int screenColour(const Screen& sc, int screen, int x, int y) {
    const size_t cell = size_t(cellIndex(x, y, 8));
    if (screen == 1) return sc.red(x, y) == 1 ? sc.ink2[cell] : sc.paper2[cell];
    return sc.green(x, y) == 1 ? sc.ink3[cell] : sc.paper3[cell];
}

std::unique_ptr<Workspace> makeWorkspace() { return std::make_unique<Workspace>(); }

TEST(TwoScreenModes, EveryModeConvertsAndReports) {
    auto ws = makeWorkspace();
    setWorkPicture(*ws, [](int x, int y) { return Rgb{x, y, (x + y) & 255}; });
    for (int mode = 200; mode <= 205; ++mode) {
        ws->report = "previous";
        convertScreen(*ws, normaliseSettings({}), mode);
        EXPECT_EQ(ws->resultView.width, 256) << mode;
        if (mode == 205) {
            const std::string lead = "No report available yet, for this mode, except that ";
            EXPECT_EQ(ws->report.rfind(lead, 0), 0u);
            EXPECT_GT(ws->report.size(), lead.size() + 20);  // the remark itself follows
        } else {
            EXPECT_EQ(ws->report, "No report available yet, for this mode") << mode;
        }
    }
}

// Black below the band, the checkered middle grey inside it, white above; the preview mixes
// them to 0, 127 and 254, and the grey modes set their own attributes whatever "Use BRIGHT" says.
TEST(TwoScreenModes, TritoneMixesThreeGreysInCheckerPhase) {
    auto ws = makeWorkspace();
    setWorkPicture(*ws, [](int x, int) {
        const int v = x < 64 ? 0 : x < 128 ? 128 : 255;
        return Rgb{v, v, v};
    });
    Settings s;
    s.useBright = false;
    convertScreen(*ws, normaliseSettings(s), 200);
    const Screen& sc = ws->screen;
    for (int cell = 0; cell < 768; ++cell) {
        ASSERT_EQ(sc.ink2[size_t(cell)], 0);
        ASSERT_EQ(sc.paper2[size_t(cell)], 7);
        ASSERT_EQ(sc.bright2[size_t(cell)], 1);
        ASSERT_EQ(sc.ink3[size_t(cell)], 0);
        ASSERT_EQ(sc.paper3[size_t(cell)], 7);
        ASSERT_EQ(sc.bright3[size_t(cell)], 1);
    }
    struct Case { int x, y; int16_t screen1, screen2; int mix; };
    const Case cases[] = {
        {0, 0, 1, 1, 0},        // black: ink on both
        {64, 0, 1, 0, 127},     // middle grey, x + y even: screen 1 only
        {65, 0, 0, 1, 127},     // odd: screen 2 only
        {64, 1, 0, 1, 127},
        {127, 191, 1, 0, 127},  // phase in absolute coordinates
        {200, 5, 0, 0, 254},    // white: paper on both
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(sc.red(c.x, c.y), c.screen1);
        EXPECT_EQ(sc.green(c.x, c.y), c.screen2);
        EXPECT_EQ(ws->resultView.at(c.x, c.y), packRgb(c.mix, c.mix, c.mix));
    }
}

TEST(TwoScreenModes, TritoneBandFromBothSlidersInEitherOrder) {
    struct Case { int b1, b2, grey, code; };
    const Case cases[] = {
        {127, 127, 127, kGreyBlack}, {127, 127, 128, kGreyMiddle}, {127, 127, 129, kGreyWhite},
        {200, 100, 54, kGreyBlack},  {200, 100, 55, kGreyMiddle},  {200, 100, 155, kGreyMiddle},
        {200, 100, 156, kGreyWhite}, {100, 200, 54, kGreyBlack},   {100, 200, 55, kGreyMiddle},
        {100, 200, 155, kGreyMiddle}, {100, 200, 156, kGreyWhite},
    };
    auto ws = makeWorkspace();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b1 << "/" << c.b2 << " grey " << c.grey);
        setWorkPicture(*ws, [&](int, int) { return Rgb{c.grey, c.grey, c.grey}; });
        convertTwoScreenTritone(*ws, c.b1, c.b2, Area{});
        for (int x = 0; x < 2; ++x) EXPECT_EQ(mixedCode(ws->screen, x, 7), c.code);
    }
}

// The codes of the stepped 4x4 patterns at a quarter of the plane value: round(v / 8) ties to
// even, so 4 makes no dot and 12 two.
TEST(TwoScreenModes, OrderedCodesFromTheSteppedPatterns) {
    struct Case { float v; std::array<int, 16> codes; };  // codes at (x, y), x + 4y, of each 4x4 tile
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {8, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {12, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {128, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {136, {2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {255, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    auto ws = makeWorkspace();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v = " << c.v);
        setGreyPlane(*ws, c.v);
        convertTwoScreenOrdered(*ws, Area{});
        for (int y = 0; y < 192; y += 61)
            for (int x = 0; x < 256; x += 37) {
                const int expected = c.codes[size_t((x & 3) + 4 * (y & 3))];
                ASSERT_EQ(ws->screen.blue(x, y), expected) << x << ", " << y;
                ASSERT_EQ(mixedCode(ws->screen, x, y), expected) << x << ", " << y;
            }
    }
}

// The chain's level map reads adjust2 as contrast and adjust1 as brightness: white 255 maps to
// 253 (code 2), and brightness 0 takes it down to 126 (e = 16, middle grey everywhere).
TEST(TwoScreenModes, OrderedChainRunsTheLevelMap) {
    struct Case { int brightness; int mix; };
    const Case cases[] = {{127, 254}, {0, 127}};
    auto ws = makeWorkspace();
    setWorkPicture(*ws, [](int, int) { return Rgb{255, 255, 255}; });
    for (const Case& c : cases) {
        Settings s;
        s.adjust[0] = c.brightness;
        convertScreen(*ws, normaliseSettings(s), 201);
        EXPECT_EQ(ws->resultView.at(13, 17), packRgb(c.mix, c.mix, c.mix)) << c.brightness;
    }
}

// Bins 0, 110 and 220: the pixel's code and the error that reaches its right neighbour with
// the "Simple" kernel (half of it, rounded to even).
TEST(TwoScreenModes, ErrorDiffusionBinsAndTheirErrors) {
    struct Case { float v; int16_t code; float neighbour; };
    const Case cases[] = {
        {109, kGreyBlack, 54},   // error 109: 54.5 rounds to 54
        {110, kGreyMiddle, 0},   // error 0
        {219, kGreyMiddle, 54},  // error 109
        {220, kGreyWhite, 0},    // error 0
        {255, kGreyWhite, 18},   // error 35: 17.5 rounds to 18
    };
    auto ws = makeWorkspace();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v = " << c.v);
        setGreyPlane(*ws, 0);
        ws->planes.grey(0, 0) = c.v;
        convertTwoScreenErrorDiffusion(*ws, 0, 100, Area{});
        EXPECT_EQ(ws->screen.blue(0, 0), c.code);
        EXPECT_EQ(mixedCode(ws->screen, 0, 0), c.code);
        EXPECT_EQ(ws->planes.grey(1, 0), c.neighbour);
    }
}

TEST(TwoScreenModes, ErrorDiffusionMixApproachesTheGrey) {
    auto ws = makeWorkspace();
    setGreyPlane(*ws, 0);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ws->planes.grey(x, y) = x < 128 ? 55.0f : 165.0f;
    convertTwoScreenErrorDiffusion(*ws, 2, 100, Area{});
    // 55 lies halfway between black and middle grey, 165 between middle grey and white.
    std::array<std::array<int, 3>, 2> counts{};
    for (int y = 0; y < 192; ++y)
        for (int x = 8; x < 248; ++x) ++counts[size_t(x >= 128)][size_t(mixedCode(ws->screen, x, y))];
    const int half = 120 * 192;
    EXPECT_NEAR(counts[0][kGreyBlack], half / 2, half / 20);
    EXPECT_NEAR(counts[0][kGreyMiddle], half / 2, half / 20);
    EXPECT_NEAR(counts[1][kGreyMiddle], half / 2, half / 20);
    EXPECT_NEAR(counts[1][kGreyWhite], half / 2, half / 20);
}

TEST(TwoScreenModes, RgbThreeShowsEachChannelsOwnScreen) {
    struct Case { int mode; Rgb colour; int x, y; Rgb shown; };
    const Case cases[] = {
        {203, {255, 0, 255}, 5, 9, {255, 0, 255}},
        {203, {100, 100, 100}, 6, 4, {255, 255, 255}},  // threshold 10 < 100 - 64: offset 191, not 223
        {203, {100, 100, 100}, 3, 3, {0, 0, 0}},        // threshold 64
        {204, {255, 0, 255}, 5, 9, {255, 0, 255}},
        {204, {0, 255, 0}, 200, 150, {0, 255, 0}},
    };
    auto ws = makeWorkspace();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.x << ", " << c.y);
        setWorkPicture(*ws, [&](int, int) { return c.colour; });
        convertScreen(*ws, normaliseSettings({}), c.mode);
        EXPECT_EQ(ws->resultView.at(c.x, c.y), packRgb(c.shown[0], c.shown[1], c.shown[2]));
    }
}

TEST(TwoScreenModes, RgbThreeReadsItsOwnSliders) {
    auto ws = makeWorkspace();
    setWorkPicture(*ws, [](int, int) { return Rgb{128, 128, 128}; });
    for (int mode : {203, 204}) {
        Settings s;
        s.adjust[0] = 255;  // red forced on
        s.adjust[1] = 0;    // green forced off
        convertScreen(*ws, normaliseSettings(s), mode);
        for (int x : {0, 77, 255}) {
            EXPECT_EQ(redOf(ws->resultView.at(x, 40)), 255) << mode;
            EXPECT_EQ(greenOf(ws->resultView.at(x, 40)), 0) << mode;
        }
    }
}

// Equal settings give two identical screens; the mix then shows a lit component at 190
// without BRIGHT and 254 with it.
TEST(TwoScreenModes, MulticellWithEqualSettingsGivesIdenticalScreens) {
    auto ws = makeWorkspace();
    setWorkPicture(*ws, [](int x, int y) { return Rgb{x, y, (3 * x + y) & 255}; });
    Settings s;
    s.brightMethod = 2;  // "Intelligent", so both bright values occur
    s.adjust[4] = s.adjust[0];
    s.adjust[5] = s.adjust[1];
    s.adjust[6] = s.adjust[2];
    s.adjust[9] = s.adjust[8];
    convertScreen(*ws, normaliseSettings(s), 205);
    const Screen& sc = ws->screen;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(sc.red(x, y), sc.green(x, y)) << x << ", " << y;
    EXPECT_EQ(sc.ink2, sc.ink3);
    EXPECT_EQ(sc.paper2, sc.paper3);
    EXPECT_EQ(sc.bright2, sc.bright3);
    std::array<bool, 2> seenBright{};
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) {
            const int b = sc.bright2[size_t(cellIndex(x, y, 8))];
            seenBright[size_t(b)] = true;
            const uint32_t p = ws->resultView.at(x, y);
            for (int v : {redOf(p), greenOf(p), blueOf(p)}) ASSERT_TRUE(v == 0 || v == (b ? 254 : 190)) << v;
        }
    EXPECT_TRUE(seenBright[0] && seenBright[1]);
}

// Screen 1 takes adjust1..3 and adjust9, screen 2 adjust5..7 and adjust10: all black with BRIGHT
// on one, all white without it on the other; outside the area both keep the reset cells.
TEST(TwoScreenModes, MulticellScreensReadTheirOwnSliders) {
    auto ws = makeWorkspace();
    setWorkPicture(*ws, [](int, int) { return Rgb{200, 200, 200}; });
    Settings s;
    s.brightMethod = 2;
    s.area = Area{0, 15, 0, 23};
    s.adjust = {0, 0, 0, 100, 255, 255, 255, 100, 127, 0};
    convertScreen(*ws, normaliseSettings(s), 205);
    const Screen& sc = ws->screen;
    for (int y : {0, 100, 191})
        for (int x : {0, 64, 127}) {
            EXPECT_EQ(screenColour(sc, 1, x, y), 0);
            EXPECT_EQ(screenColour(sc, 2, x, y), 7);
            EXPECT_EQ(ws->resultView.at(x, y), packRgb(95, 95, 95));
        }
    EXPECT_EQ(sc.bright2[0], 1);
    EXPECT_EQ(sc.bright3[0], 0);
    for (int y : {0, 191}) {
        EXPECT_EQ(sc.red(128, y), 0);
        EXPECT_EQ(sc.green(255, y), 0);
    }
    const size_t outside = size_t(cellIndex(128, 0, 8));
    EXPECT_EQ(sc.paper2[outside], 7);
    EXPECT_EQ(sc.paper3[outside], 7);
    EXPECT_EQ(sc.ink2[outside], 0);
}

}  // namespace
}  // namespace vextor
