// The modes of the "SCR Modes", "MLT/Hicolor modes", "IFLI (for ZX 128)" and "LowRes modes"
// groups run through the driver as the converter runs them: small pictures whose screens are
// worked out by hand, one table per rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modes/driver.h"
#include "modes/mode_table.h"
#include "shared_workspace.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

using testing_support::setWorkPicture;

using Rgb = std::array<int, 3>;
using PictureFn = std::function<Rgb(int x, int y)>;

Rgb grey(int v) { return {v, v, v}; }

bool inGroups(const ModeEntry& m) {
    return m.group == Group::Scr || m.group == Group::Mlt || m.group == Group::Ifli || m.group == Group::LowRes;
}

TEST(ZxModes, EveryModeOfTheFourGroupsConvertsAndReports) {
    int modes = 0;
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const ModeEntry& m : modeTable()) {
        if (!inGroups(m)) continue;
        ++modes;
        ASSERT_NE(m.chain, nullptr) << m.number;
        Settings s;
        setWorkPicture(ws, [](int x, int y) { return Rgb{x, y, (x + y) & 255}; });
        ws.report = "previous";
        convertScreen(ws, normaliseSettings(s), m.number);
        if (m.number == 0)
            EXPECT_EQ(ws.report.rfind("Ink pixels number: ", 0), 0u);
        else if (m.number == 12 || m.number == 13)
            EXPECT_EQ(ws.report, "previous") << m.number;  // the 3x3 cluster modes leave the log alone
        else
            EXPECT_EQ(ws.report, "No report available yet, for this mode") << m.number;
    }
    EXPECT_EQ(modes, 15 + 9 + 9 + 7);
}

// Black-and-white modes: a black left quarter, a band at x 64..127 and a white right half. The
// settings pick the band so that it comes out uniform only when the mode reads the right rows.
TEST(ZxModes, BlackAndWhiteModesInkWhereDark) {
    enum Band { Ink, Paper, Checker };
    struct Case {
        int mode, adjust1, adjust2, band;
        Band expected;
    };
    const Case cases[] = {
        {0, 200, 127, 100, Paper},    // workGrey 100 > 255 - 200
        {1, 127, 255, 130, Paper},    // contrast 255 maps 130 to 255, never below a random 3..253
        {2, 193, 127, 130, Paper},    // every threshold (at most 128) < 193 + 128 - 191; none < 193 - 191
        {3, 127, 255, 130, Paper},    // contrast 255: 130 maps above 255, so no error is left
        {4, 127, 255, 130, Paper},    // ... and every Big dot entry lies below 127 + 127 - 127
        {5, 100, 200, 100, Checker},  // the tri-tone band 55..155
        {12, 127, 255, 130, Paper},   // level round(255 / 21) = 12 lights every 3x3 position
        {13, 127, 255, 130, Paper},
    };
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const Case& c : cases) {
        Settings s;
        s.adjust[0] = c.adjust1;
        s.adjust[1] = c.adjust2;
        const int band = c.band;
        setWorkPicture(ws, [band](int x, int) { return grey(x < 64 ? 0 : x < 128 ? band : 255); });
        convertScreen(ws, normaliseSettings(s), c.mode);
        const Screen& sc = ws.screen;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                const int expected = x < 64    ? 1
                                     : x < 128 ? (c.expected == Ink ? 1 : c.expected == Paper ? 0 : (x + y + 1) & 1)
                                               : 0;
                ASSERT_EQ(sc.pixel(x, y), expected) << "mode " << c.mode << " at " << x << "," << y;
            }
        for (int cell = 0; cell < 768; ++cell) {
            ASSERT_EQ(sc.paper[size_t(cell)], 7) << c.mode;
            ASSERT_EQ(sc.ink[size_t(cell)], 0) << c.mode;
            ASSERT_EQ(sc.bright[size_t(cell)], 1) << c.mode;
        }
    }
}

// The colour and grey families on cells of 8 (SCR), 1 (MLT) and 2 (IFLI) lines. Cell column 0
// holds four dark lines above four light ones in every character row, column 1 is flat.
// SCR and MLT give a cell whose two colours came out equal a contrasting ink; IFLI keeps them.
struct CellExpect {
    int paper, ink;
};
struct GroupCase {
    int mode, cellHeight;
    bool separated;
};

void checkColumn(const Screen& sc, int column, int character, const std::vector<CellExpect>& rows, int mode) {
    // rows: the expected cells of one character row, top down (8 / cellHeight of them).
    for (size_t k = 0; k < rows.size(); ++k) {
        const size_t cell = size_t(column + 32 * (character * int(rows.size()) + int(k)));
        EXPECT_EQ(sc.paper[cell], rows[k].paper) << "mode " << mode << " column " << column << " row " << k;
        EXPECT_EQ(sc.ink[cell], rows[k].ink) << "mode " << mode << " column " << column << " row " << k;
    }
}

TEST(ZxModes, ColourFamiliesFollowTheirGroup) {
    // Red lines above yellow ones; column 1 white; everything else black.
    const GroupCase cases[] = {
        {6, 8, true},   {7, 8, true},   {8, 8, true},   {14, 8, true},  {50, 1, true},  {51, 1, true},
        {52, 1, true},  {58, 1, true},  {100, 2, false}, {101, 2, false}, {102, 2, false}, {108, 2, false},
    };
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const GroupCase& c : cases) {
        Settings s;
        setWorkPicture(ws, [](int x, int y) {
            if (x < 8) return y % 8 < 4 ? Rgb{255, 0, 0} : Rgb{255, 255, 0};
            if (x < 16) return Rgb{255, 255, 255};
            return Rgb{0, 0, 0};
        });
        convertScreen(ws, normaliseSettings(s), c.mode);
        const Screen& sc = ws.screen;
        const int white = c.separated ? 0 : 7;
        if (c.cellHeight == 8) {
            // 32 red and 32 yellow: the tie makes yellow paper and red ink.
            checkColumn(sc, 0, 5, {{6, 2}}, c.mode);
            EXPECT_EQ(sc.pixel(0, 40), 1) << c.mode;
            EXPECT_EQ(sc.pixel(7, 44), 0) << c.mode;
        } else {
            // Every line or line pair is one colour: paper that colour, ink 7.
            std::vector<CellExpect> rows(size_t(8 / c.cellHeight));
            for (size_t k = 0; k < rows.size(); ++k) rows[k] = {int(k) * c.cellHeight < 4 ? 2 : 6, 7};
            checkColumn(sc, 0, 5, rows, c.mode);
            EXPECT_EQ(sc.pixel(0, 40), 0) << c.mode;
            EXPECT_EQ(sc.pixel(7, 44), 0) << c.mode;
        }
        checkColumn(sc, 1, 23, std::vector<CellExpect>(size_t(8 / c.cellHeight), {7, white}), c.mode);
        EXPECT_EQ(sc.bright[0], 1) << c.mode;
        EXPECT_EQ(sc.pixel(12, 100), 0) << c.mode;
    }
}

TEST(ZxModes, GreyFamiliesFollowTheirGroup) {
    // Dark and light workGrey values that each family keeps exactly at levels 0 and 7 (no
    // dither pattern, no diffusion error): raw 8 -> plane 7 and 255 -> 253; ordered steps 0 and
    // 255; diffused steps 8 -> 7 and 232 -> 230. "Sorting" gives a flat cell ink 0.
    struct Case {
        GroupCase group;
        int dark, light;
    };
    const Case cases[] = {
        {{9, 8, true}, 8, 255},   {{10, 8, true}, 0, 255},   {{11, 8, true}, 8, 232},
        {{53, 1, true}, 8, 255},  {{54, 1, true}, 0, 255},   {{55, 1, true}, 8, 232},
        {{103, 2, false}, 8, 255}, {{104, 2, false}, 0, 255}, {{105, 2, false}, 8, 232},
    };
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const Case& c : cases) {
        Settings s;
        s.pixelComputing = 1;
        const int dark = c.dark, light = c.light;
        setWorkPicture(ws, [dark, light](int x, int y) { return grey(x < 8 && y % 8 >= 4 ? light : dark); });
        convertScreen(ws, normaliseSettings(s), c.group.mode);
        const Screen& sc = ws.screen;
        // A flat black cell: paper 0 and ink 0, made white where the group separates.
        const CellExpect black{0, c.group.separated ? 7 : 0};
        if (c.group.cellHeight == 8) {
            checkColumn(sc, 0, 3, {{0, 7}}, c.group.mode);  // tie: the darker level is paper
            EXPECT_EQ(sc.pixel(3, 24), 0) << c.group.mode;
            EXPECT_EQ(sc.pixel(3, 28), 1) << c.group.mode;
        } else {
            std::vector<CellExpect> rows(size_t(8 / c.group.cellHeight));
            for (size_t k = 0; k < rows.size(); ++k)
                rows[k] = int(k) * c.group.cellHeight < 4 ? black : CellExpect{7, 0};
            checkColumn(sc, 0, 3, rows, c.group.mode);
            EXPECT_EQ(sc.pixel(3, 28), 0) << c.group.mode;
        }
        checkColumn(sc, 1, 3, std::vector<CellExpect>(size_t(8 / c.group.cellHeight), black),
                    c.group.mode);
    }
}

// Which control sets the BRIGHT flag of a converted cell: for the colour modes the bright row
// with "Intelligent" (row value 0 puts the threshold at 255, so a white cell is not bright), for
// all others "Use BRIGHT".
TEST(ZxModes, BrightFollowsItsControl) {
    struct Case {
        int mode, row;  // row 0: "Use BRIGHT"
    };
    std::vector<Case> cases;
    for (int m : {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 53, 54, 55, 57, 103, 104, 105, 107, 152, 153, 154, 155})
        cases.push_back({m, 0});
    for (int m : {6, 7, 14, 50, 51, 58, 100, 101, 108, 56, 106, 150, 151, 156}) cases.push_back({m, 5});
    for (int m : {8, 52, 102}) cases.push_back({m, 9});
    ASSERT_EQ(cases.size(), 40u);
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    setWorkPicture(ws, [](int, int) { return grey(255); });
    for (const Case& c : cases)
        for (const bool on : {true, false}) {
            Settings s;
            s.brightMethod = 2;
            if (c.row == 0) s.useBright = on;
            else s.adjust[size_t(c.row - 1)] = on ? s.adjust[size_t(c.row - 1)] : 0;
            convertScreen(ws, normaliseSettings(s), c.mode);
            EXPECT_EQ(ws.screen.bright[0], on ? 1 : 0) << "mode " << c.mode << (on ? " on" : " off");
        }
}

// The low-resolution modes, each on a picture split the way its cells are.
TEST(ZxModes, LowResolutionModes) {
    struct Case {
        int mode;
        PictureFn picture;
        int cell, paper, ink;
        int paper3;                   // -1: not a block mode
        std::vector<std::array<int, 3>> pixels;  // x, y, value
    };
    const PictureFn redBlue = [](int x, int) { return x % 8 < 4 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; };
    const PictureFn blackWhite = [](int x, int) { return grey(x % 8 < 4 ? 0 : 255); };
    const PictureFn redBlueRows = [](int, int y) { return y % 8 < 4 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; };
    const PictureFn blackWhiteRows = [](int, int y) { return grey(y % 8 < 4 ? 0 : 255); };
    const Case cases[] = {
        {56, redBlue, 32 * 191 + 31, 2, 1, -1, {{3, 5, 0}, {4, 5, 1}}},
        {106, redBlue, 32 * 95 + 31, 2, 1, -1, {{3, 5, 0}, {4, 5, 1}}},
        {150, redBlue, 767, 2, 1, -1, {{3, 5, 0}, {4, 5, 1}}},
        // Grey: plane 0 is level 0, 253 is level 7.
        {57, blackWhite, 32 * 191, 0, 7, -1, {{3, 5, 0}, {4, 5, 1}}},
        {107, blackWhite, 32 * 95, 0, 7, -1, {{3, 5, 0}, {4, 5, 1}}},
        {152, blackWhite, 0, 0, 7, -1, {{3, 5, 0}, {4, 5, 1}}},
        {151, redBlueRows, 767, 2, 1, -1, {{0, 3, 0}, {0, 4, 1}}},
        {153, blackWhiteRows, 767, 0, 7, -1, {{0, 3, 0}, {0, 4, 1}}},
        // Blocks: the dark top quadrants filled with ink, code 128 + 1 + 2.
        {154, blackWhiteRows, 100, 7, 0, 131, {{0, 3, 1}, {7, 4, 0}}},
        // Chunks: a black quadrant is level 0, all ink; a white one (plane 253, sum 4048)
        // level 15: paper but for pattern positions (3, 0) and (1, 2).
        {155, blackWhiteRows, 100, 7, 0, -1, {{0, 0, 1}, {0, 4, 0}, {3, 4, 1}, {1, 6, 1}, {2, 6, 0}}},
        // Colour blocks: three red quadrants and a white bottom right one.
        {156,
         [](int x, int y) { return x % 8 >= 4 && y % 8 >= 4 ? Rgb{255, 255, 255} : Rgb{255, 0, 0}; },
         300, 2, 7, 132, {{4, 4, 1}, {3, 4, 0}, {4, 3, 0}}},
    };
    Workspace ws;  // shared by the cases: each conversion resets what it writes
    for (const Case& c : cases) {
        Settings s;
        setWorkPicture(ws, c.picture);
        convertScreen(ws, normaliseSettings(s), c.mode);
        const Screen& sc = ws.screen;
        EXPECT_EQ(sc.paper[size_t(c.cell)], c.paper) << c.mode;
        EXPECT_EQ(sc.ink[size_t(c.cell)], c.ink) << c.mode;
        if (c.paper3 >= 0) {
            EXPECT_EQ(sc.paper3[size_t(c.cell)], c.paper3) << c.mode;
        }
        for (const auto& [x, y, v] : c.pixels)
            EXPECT_EQ(sc.pixel(x, y), v) << "mode " << c.mode << " at " << x << "," << y;
    }
}

// The render the driver draws for each kind of mode.
TEST(ZxModes, RenderAndGreyView) {
    Workspace ws;
    Settings s;
    // Mode 9 on a flat plane of 150 (workGrey 152): level 4 everywhere, drawn grey.
    setWorkPicture(ws, [](int, int) { return grey(152); });
    convertScreen(ws, normaliseSettings(s), 9);
    EXPECT_EQ(ws.screen.paper[0], 4);
    EXPECT_EQ(ws.screen.ink[0], 0);
    EXPECT_EQ(ws.resultView.at(100, 100), packRgb(149, 149, 149));
    s.useBright = false;
    convertScreen(ws, normaliseSettings(s), 9);
    EXPECT_EQ(ws.resultView.at(100, 100), packRgb(117, 117, 117));

    // The colour modes draw in colour even with "as Grey scale" on.
    s = Settings{};
    setWorkPicture(ws, [](int x, int) { return x < 128 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; });
    convertScreen(ws, normaliseSettings(s), 6);
    EXPECT_EQ(ws.screen.paper[0], 2);
    EXPECT_EQ(ws.screen.ink[0], 7);
    EXPECT_EQ(ws.resultView.at(0, 0), packRgb(255, 0, 0));
    EXPECT_EQ(ws.resultView.at(255, 191), packRgb(0, 0, 255));

    // "Enable ColourDraw": the MLT preview shows 16 cell columns, the conversion covers all.
    s.rainbowOn = true;
    s.rainbowX = 8;
    convertScreen(ws, normaliseSettings(s), 51);
    EXPECT_EQ(ws.resultView.at(0, 0), packRgb(255, 0, 0));    // cell column 8: red
    EXPECT_EQ(ws.resultView.at(127, 0), packRgb(0, 0, 255));  // cell column 23: blue
    EXPECT_EQ(ws.resultView.at(128, 0), packRgb(0, 0, 0));
    EXPECT_EQ(ws.screen.paper[32 * 191 + 31], 1);
}

}  // namespace
}  // namespace vextor
