// The fifteen SAM modes: grey levels, grey ordered, grey error diffusion, nearest colour,
// checkerboard pairs, colour error diffusion and the interlace split, on small pictures whose
// screens are worked out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "modes/driver.h"
#include "modes/mode_table.h"
#include "picture/image.h"
#include "sam/sam_modes.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

using Colour = std::function<uint32_t(int x, int y)>;

// Writes only the red, green and blue planes of the work picture and only the given width and
// lines. Anything beyond them keeps its earlier contents, so a caller must match the family it
// converts: 256 x 192 for mode 4, 512 x 192 for mode 3 and 256 x 384 for the laced screens.
void setColourPicture(Workspace& ws, int width, int lines, const Colour& f) {
    for (int y = 0; y < lines; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = f(x, y);
            ws.work.red(x, y) = int16_t(redOf(c));
            ws.work.green(x, y) = int16_t(greenOf(c));
            ws.work.blue(x, y) = int16_t(blueOf(c));
        }
}

// Fills the plane that the grey conversions are tested on directly. The full 512 columns are set,
// so one fill serves both mode 3 and the narrower mode 4. The value is a float because one test
// needs 144.5, halfway between two levels.
void setGreyPlane(Workspace& ws, float v) {
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) ws.planes.grey(x, y) = v;
}

// Every pixel of the w x h picture in `pixels` satisfies `expect`.
int countPixels(const Screen& s, int w, int h, int value) {
    // Only the top left w x h block is looked at. A count equal to w * h therefore proves that the
    // whole block has this value.
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) n += s.pixel(x, y) == value;
    return n;
}

// Each case fills the whole screen with one grey that must come out as a single index. Plain
// levels round to steps of 17 in mode 4 and 63 in mode 3. Ordered dither works in sixteenths of a
// level, so 224 / 16 = 14 and 48 / 16 = 3 leave no remainder to dither. Error diffusion uses 17
// and 63 again: 136 = 8 x 17 and 126 = 2 x 63.
TEST(SamGreyModes, UniformGreysGiveTheirLevel) {
    struct Case {
        const char* what;
        SamScreen screen;
        int method;  // 0 levels, 1 ordered, 2 error diffusion
        float grey;
        int index;
    };
    const Case cases[] = {
        {"300: 128 / 17 = 7.53", SamScreen::Mode4, 0, 128, 8},
        {"300: top clamped to 14", SamScreen::Mode4, 0, 255, 15 - 1},
        {"350: 31 / 63 = 0.49", SamScreen::Mode3, 0, 31, 0},
        {"350: 32 / 63 = 0.51", SamScreen::Mode3, 0, 32, 1},
        {"301: 255 capped at 224", SamScreen::Mode4, 1, 255, 14},
        {"301: 16 n is level n", SamScreen::Mode4, 1, 96, 6},
        {"351: 255 / 5 capped at 48", SamScreen::Mode3, 1, 255, 3},
        {"302: a step value carries no error", SamScreen::Mode4, 2, 136, 8},
        {"302: 255 is taken as 254", SamScreen::Mode4, 2, 255, 14},
        {"352: a step value carries no error", SamScreen::Mode3, 2, 126, 2},
    };
    for (const Case& c : cases) {
        // A new workspace for each case, so a screen or report left by the case before cannot
        // satisfy the checks.
        auto ws = std::make_unique<Workspace>();
        setGreyPlane(*ws, c.grey);
        const Area all;
        if (c.method == 0) convertSamGreyLevels(*ws, all, c.screen);
        if (c.method == 1) convertSamGreyOrdered(*ws, all, c.screen);
        if (c.method == 2) convertSamGreyErrorDiffusion(*ws, all, c.screen, 2, 100);
        // A default Area covers the whole screen, so the expected count is the full width of the
        // family times 192.
        const int w = c.screen == SamScreen::Mode3 ? 512 : 256;
        EXPECT_EQ(countPixels(ws->screen, w, 192, c.index), w * 192) << c.what;
        EXPECT_EQ(ws->report, "No report available yet, for this mode") << c.what;
    }
}

TEST(SamGreyModes, PalettesOfTheGreyModes) {
    auto ws = std::make_unique<Workspace>();
    // 99 marks every entry, which shows afterwards which ones the conversion wrote and which it
    // left alone.
    for (int i = 0; i < 32; ++i) ws->screen.samPalette[size_t(i)] = 99;
    convertSamGreyLevels(*ws, Area{}, SamScreen::Mode3);
    EXPECT_EQ(ws->screen.samPalette[0], 0);
    EXPECT_EQ(ws->screen.samPalette[1], 15);
    EXPECT_EQ(ws->screen.samPalette[2], 120);
    EXPECT_EQ(ws->screen.samPalette[3], 127);
    EXPECT_EQ(ws->screen.samPalette[4], 99);  // entries 4..15 unchanged
    // Colour number 120 is level 2 with bright in every channel: 2 x 72 + 36 = 180.
    EXPECT_EQ(ws->screen.paletteRgb[2], packRgb(180, 180, 180));

    convertSamGreyOrdered(*ws, Area{}, SamScreen::Mode4);
    EXPECT_EQ(ws->screen.samPalette[15], 100);
    // Entries 16 to 31 are palette B, so this is the partner of entry 13 of palette A.
    EXPECT_EQ(ws->screen.samPalette[16 + 13], 127);
    // The preview colour is the mean of the two palettes: 119 gives 216, 127 gives 252, and (216 +
    // 252) / 2 = 234.
    EXPECT_EQ(ws->screen.paletteRgb[13], packRgb(234, 234, 234));  // 119 and 127 alternate
}

TEST(SamGreyModes, OrderedDitherFollowsThePatternAndErrorDiffusionKeepsTheMean) {
    auto ws = std::make_unique<Workspace>();
    setGreyPlane(*ws, 8);  // level 0 with pattern 8: a dot on half of the 4x4 positions
    convertSamGreyOrdered(*ws, Area{}, SamScreen::Mode4);
    EXPECT_EQ(countPixels(ws->screen, 256, 192, 1), 256 * 192 / 2);
    EXPECT_EQ(ws->screen.pixel(0, 0), 1);  // the first dot of every pattern
    // The pattern repeats every four pixels, so (4, 4) falls on the same position as (0, 0).
    EXPECT_EQ(ws->screen.pixel(4, 4), 1);

    // 8.5 steps of 17: error diffusion gives roughly as many 8s as 9s.
    setGreyPlane(*ws, 144.5f);
    convertSamGreyErrorDiffusion(*ws, Area{}, SamScreen::Mode4, 2, 100);
    const int eights = countPixels(ws->screen, 256, 192, 8), nines = countPixels(ws->screen, 256, 192, 9);
    // No third level may appear: the diffused error must never push a pixel past the two
    // neighbours of 8.5.
    EXPECT_EQ(eights + nines, 256 * 192);
    EXPECT_NEAR(double(nines) / (256 * 192), 0.5, 0.05);
}

TEST(SamGreyModes, TheAreaOfOneCellInMode3IsA16x8Block) {
    auto ws = std::make_unique<Workspace>();
    // 3 is also the index that the white area gives, so if this pixel survived, the count below
    // would be 129 instead of 128.
    ws->screen.pixel(500, 100) = 3;  // stale: cleared before converting
    setGreyPlane(*ws, 255);
    convertSamGreyLevels(*ws, Area{2, 2, 1, 1}, SamScreen::Mode3);
    EXPECT_EQ(countPixels(ws->screen, 512, 192, 3), 16 * 8);
    for (int y = 8; y < 16; ++y)
        for (int x = 32; x < 48; ++x) ASSERT_EQ(ws->screen.pixel(x, y), 3) << x << "," << y;
}

// "Custom Palette" with three entries (the fewest "Max Colours:" allows).
Settings customPalette() {
    Settings s;
    s.palette = PaletteChoice::Custom;
    // This is the highest index, not a count: 2 allows entries 0, 1 and 2.
    s.maxColourIndex = 2;
    return s;
}

// Sets colour numbers only and zeroes the entries not listed, palette B included. The RGB values
// are not derived here, so code that needs them without running a conversion must call
// computePaletteRgb first.
void loadPalette(Workspace& ws, std::initializer_list<int> entries) {
    std::fill(ws.screen.samPalette.begin(), ws.screen.samPalette.end(), 0);
    std::copy(entries.begin(), entries.end(), ws.screen.samPalette.begin());
}

TEST(SamColourModes, NearestEntryAndItsReport) {
    auto ws = std::make_unique<Workspace>();
    loadPalette(*ws, {0, 127, 32});  // black, white (252), red (144, 0, 0)
    Settings s = customPalette();
    // Left half red-ish, right half light grey; the last cell column stays outside the area.
    setColourPicture(*ws, 256, 192, [](int x, int) { return x < 128 ? packRgb(130, 20, 10) : packRgb(200, 200, 200); });
    // Cell columns 0 to 30 are pixels 0 to 247. The red half then has 128 x 192 = 24576 pixels and
    // the grey part 120 x 192 = 23040. The 1536 pixels outside show index 0 but are not counted
    // for ink 0 in the report.
    s.area = {0, 30, 0, 23};
    convertSamNearest(*ws, s, SamScreen::Mode4);
    EXPECT_EQ(ws->screen.pixel(0, 0), 2);
    EXPECT_EQ(ws->screen.pixel(200, 100), 1);
    EXPECT_EQ(ws->screen.pixel(250, 100), 0);  // outside the area
    std::string expected = "Ink 0 pixels number: 0 (SAM Palette value=0)\n"
                           "Ink 1 pixels number: 23040 (SAM Palette value=127)\n"
                           "Ink 2 pixels number: 24576 (SAM Palette value=32)\n";
    // The report lists all sixteen entries, also those beyond the highest index allowed.
    for (int i = 3; i < 16; ++i) expected += "Ink " + std::to_string(i) + " pixels number: 0 (SAM Palette value=0)\n";
    // The recommended difference is the palette base plus one, here 36 + 1.
    expected += "Maximal midtone difference: 0 (Recommended: 37)\n"
                "Red brightness value: 127\nGre brightness value: 127\nBlu brightness value: 127\n";
    EXPECT_EQ(ws->report, expected);

    // Mode 3 takes four entries and reports nothing.
    loadPalette(*ws, {0, 0, 0, 127});
    setColourPicture(*ws, 512, 192, [](int, int) { return packRgb(240, 240, 240); });
    s.area = {};
    convertSamNearest(*ws, s, SamScreen::Mode3);
    // Entry 3 is chosen although the settings stop at index 2: mode 3 does not follow that limit.
    EXPECT_EQ(countPixels(ws->screen, 512, 192, 3), 512 * 192);
    EXPECT_EQ(ws->report, "No report available yet, for this mode");
}

TEST(SamColourModes, MidtonePairsMakeACheckerboard) {
    auto ws = std::make_unique<Workspace>();
    // Entry 0 dark grey, entry 1 black; the luma sort puts black first.
    loadPalette(*ws, {8, 0, 8});
    Settings s = customPalette();
    s.adjust[4] = 37;  // 36 < 37: the black/dark grey pair is valid
    // 18 is the mean of black (0) and dark grey (36), so the mixed pair matches exactly while
    // either colour alone is 18 off in each channel.
    setColourPicture(*ws, 256, 192, [](int, int) { return packRgb(18, 18, 18); });
    s.area = {1, 2, 1, 2};
    convertSamMidtone(*ws, s);
    // The sort is written back to the screen palette, so the indices in the pixels and in the
    // report refer to the new order.
    EXPECT_EQ(ws->screen.samPalette[0], 0);
    EXPECT_EQ(ws->screen.samPalette[1], 8);
    // The pair (0, 1): phase 1 takes i = 0, phase 0 takes j = 1; each line starts opposite.
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) ASSERT_EQ(ws->screen.pixel(x, y), ((x - 8) + (y - 8)) % 2 ? 0 : 1) << x << "," << y;
    // The area is 2 x 2 cells, 256 pixels, and a checkerboard gives each entry half of them.
    EXPECT_NE(ws->report.find("Ink 0 pixels number: 128 (SAM Palette value=0)\n"), std::string::npos);
    EXPECT_NE(ws->report.find("Maximal midtone difference: 37 (Recommended: 37)\n"), std::string::npos);

    // A limit of 36 leaves only pairs of equal colours: the flat mean becomes solid.
    s.adjust[4] = 36;
    loadPalette(*ws, {8, 0, 8});
    // The difference must be strictly below the limit, and 36 is not below 36. Black and dark grey
    // are now equally far from 18, and the first one, entry 0, is kept.
    convertSamMidtone(*ws, s);
    EXPECT_EQ(ws->screen.pixel(8, 8), 0);
    EXPECT_EQ(ws->screen.pixel(9, 8), 0);

    // With a limit of 0 nothing is valid and every pixel is entry 0.
    s.adjust[4] = 0;
    // This is exactly the colour of entry 1, so getting entry 0 everywhere shows that even a pair
    // of one entry with itself is refused: its difference of 0 is not below 0.
    setColourPicture(*ws, 256, 192, [](int, int) { return packRgb(36, 36, 36); });
    convertSamMidtone(*ws, s);
    EXPECT_EQ(countPixels(ws->screen, 256, 192, 0), 256 * 192);
}

TEST(SamColourModes, PairTableKeepsTheFirstPairOfEachCode) {
    Screen sc;
    sc.samPalette = {};
    sc.samPalette[0] = 0, sc.samPalette[1] = 8, sc.samPalette[2] = 8;
    // With base 36 the number 8 becomes (36, 36, 36), which is 36 from black and so just inside
    // the limit of 37 used below.
    computePaletteRgb(sc, 36);
    const MidtonePairs p = buildMidtonePairs(sc, 3, 37);
    // The table is indexed by first entry * 16 + second entry.
    EXPECT_TRUE(p.valid[0 * 16 + 1]);
    EXPECT_FALSE(p.valid[0 * 16 + 2]);  // same code as (0, 1)
    EXPECT_TRUE(p.valid[1 * 16 + 1]);
    EXPECT_FALSE(p.valid[1 * 16 + 2]);  // same code as (1, 1)
    // (1, 0) has the same mean as (0, 1) but is a code of its own, because the order decides which
    // colour falls on which phase of the checkerboard.
    EXPECT_TRUE(p.valid[1 * 16 + 0]);
    EXPECT_FALSE(p.valid[2 * 16 + 0]);  // same code as (1, 0)
    EXPECT_FALSE(p.valid[2 * 16 + 1]);  // same code as (1, 1)
    EXPECT_EQ(p.colour[1], packRgb(18, 18, 18));
    EXPECT_FALSE(p.valid[3]);  // beyond count
}

TEST(SamColourModes, ErrorDiffusionOfAnExactColourAndOfAMidColour) {
    auto ws = std::make_unique<Workspace>();
    for (SamScreen screen : {SamScreen::Mode4, SamScreen::Mode3, SamScreen::Lace}) {
        for (Distance d : {Distance::Simple, Distance::Pythagoras}) {
            // Loaded again on every round, because the second half of the body replaces the
            // palette.
            loadPalette(*ws, {0, 127, 32, 0});
            Settings s = customPalette();
            // The laced picture has 384 lines, but they are split over two screens of 192, so the
            // counts below always use 192.
            const int w = screen == SamScreen::Mode3 ? 512 : 256, h = screen == SamScreen::Lace ? 384 : 192;
            // Exactly the colour of entry 2, so there is no error to spread and the screen must be
            // solid.
            setColourPicture(*ws, w, h, [](int, int) { return packRgb(144, 0, 0); });
            convertSamErrorDiffusion(*ws, s, screen, d);
            EXPECT_EQ(countPixels(ws->screen, w, 192, 2), w * 192);

            // Half white: black and white in about equal numbers.
            loadPalette(*ws, {0, 127, 0, 0});
            setColourPicture(*ws, w, h, [](int, int) { return packRgb(126, 126, 126); });
            convertSamErrorDiffusion(*ws, s, screen, d);
            const int white = countPixels(ws->screen, w, 192, 1), black = countPixels(ws->screen, w, 192, 0);
            // Entries 2 and 3 are black too. The sum is complete only if equal colours go to the
            // lowest index.
            EXPECT_EQ(white + black, w * 192);
            EXPECT_NEAR(double(white) / (w * 192), 0.5, 0.05);
        }
    }
}

TEST(SamColourModes, Mode3ErrorDiffusionReportsFourLongLines) {
    auto ws = std::make_unique<Workspace>();
    loadPalette(*ws, {0, 127, 32, 64});
    Settings s = customPalette();
    setColourPicture(*ws, 512, 192, [](int, int) { return packRgb(0, 144, 0); });
    convertSamErrorDiffusion(*ws, s, SamScreen::Mode3, Distance::Simple);
    // All four entries are listed whatever the highest index in the settings, with their RGB
    // values and without a midtone line. 98304 is 512 x 192, the whole screen.
    EXPECT_EQ(ws->report, "Ink 0 pixels number: 0 (SAM Palette value=0) - r:0, g:0, b:0\n"
                          "Ink 1 pixels number: 0 (SAM Palette value=127) - r:252, g:252, b:252\n"
                          "Ink 2 pixels number: 0 (SAM Palette value=32) - r:144, g:0, b:0\n"
                          "Ink 3 pixels number: 98304 (SAM Palette value=64) - r:0, g:144, b:0\n"
                          "Red brightness value: 127\nGre brightness value: 127\nBlu brightness value: 127\n");
}

TEST(SamLacedModes, EvenLinesGoToScreen1AndOddLinesToScreen2) {
    auto ws = std::make_unique<Workspace>();
    loadPalette(*ws, {0, 127, 0});
    Settings s = customPalette();
    setColourPicture(*ws, 256, 384, [](int, int y) { return y % 2 ? packRgb(255, 255, 255) : packRgb(0, 0, 0); });
    convertSamNearest(*ws, s, SamScreen::Lace);
    EXPECT_EQ(countPixels(ws->screen, 256, 192, 0), 256 * 192);
    // The second screen of a laced pair is kept in the green plane of the screen, the first in its
    // pixels.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(ws->screen.green(x, y), 1) << x << "," << y;
    // The counts cover both screens: 49152 = 256 x 192 is all the odd lines of the picture.
    EXPECT_NE(ws->report.find("Ink 1 pixels number: 49152 (SAM Palette value=127)\n"), std::string::npos);
}

TEST(SamLacedModes, LinesOutsideTheAreaAreClearedBeforeTheSplit) {
    auto ws = std::make_unique<Workspace>();
    loadPalette(*ws, {0, 127, 0});
    Settings s = customPalette();
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 256; ++x) ws->screen.pixel(x, y) = 7;  // left over from an earlier conversion
    setColourPicture(*ws, 256, 384, [](int, int) { return packRgb(255, 255, 255); });
    s.area = {0, 31, 23, 23};  // the last 16 lines of the 384: screen lines 184..191
    convertSamNearest(*ws, s, SamScreen::Lace);
    for (int y = 0; y < 192; ++y) {
        const int expected = y >= 184 ? 1 : 0;
        ASSERT_EQ(ws->screen.pixel(10, y), expected) << y;
        ASSERT_EQ(ws->screen.green(10, y), expected) << y;
    }
}

TEST(SamModes, EveryModeConvertsThroughTheDriverWithinItsEntries) {
    auto ws = std::make_unique<Workspace>();
    // 512 x 384 is the widest and the tallest picture needed, so the same one serves all three
    // families.
    setColourPicture(*ws, 512, 384, [](int x, int y) { return packRgb((x * 7) & 255, (y * 5) & 255, (x ^ y) & 255); });
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; ++x) ws->work.grey(x, y) = int16_t((x + y) & 255);
    int modes = 0;
    for (const ModeEntry& m : modeTable()) {
        if (m.group != Group::Sam4 && m.group != Group::Sam3 && m.group != Group::Sam4Lace) continue;
        ++modes;
        ASSERT_NE(m.chain, nullptr) << m.number;
        Settings s;
        // With a limit of 0 no pair is valid, and a midtone mode would give entry 0 alone and fail
        // the check for more than one index.
        s.adjust[4] = 37;
        s.maxColourIndex = 7;
        // The workspace is shared by all modes, so each conversion also has to cope with what the
        // one before left behind.
        convertScreen(*ws, normaliseSettings(s), m.number);
        const int w = m.group == Group::Sam3 ? 512 : 256;
        // The grey modes of mode 4 use indices 0 to 14, and the colour modes the eight entries
        // allowed above.
        const int entries = m.group == Group::Sam3 ? 4 : (m.number <= 302 ? 15 : 8);
        std::set<int> used;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < w; ++x) used.insert(ws->screen.pixel(x, y));
        // The set is ordered, so its last element is the highest index used.
        EXPECT_LT(*used.rbegin(), entries) << m.number;
        EXPECT_GT(used.size(), 1u) << m.number;
        EXPECT_EQ(ws->resultView.width, w) << m.number;
        EXPECT_FALSE(ws->report.empty()) << m.number;
    }
    // Guards the loop itself: if the group filter matched nothing, every check inside would pass
    // unseen.
    EXPECT_EQ(modes, 15);
}

}  // namespace
}  // namespace vextor
