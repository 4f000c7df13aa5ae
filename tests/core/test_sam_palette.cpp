// The SAM palette model: colour numbers, the derivations, the exact 128-colour search against a
// plain search over all 128 colours, the optimised palette, the palette choice, the reports and
// the .spl loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "picture/image.h"
#include "sam/palette.h"
#include "sam/palette_file.h"
#include "sam/pythagoras_search.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
Rgb unpack(uint32_t c) { return {redOf(c), greenOf(c), blueOf(c)}; }

TEST(SamPalette, ColourNumbersBecomePcColoursByTheFormula) {
    struct Case {
        int value, base;
        Rgb rgb;
    };
    const Case cases[] = {
        {127, 36, {252, 252, 252}}, {8, 36, {36, 36, 36}},
        {112, 36, {144, 144, 144}},  // level 2 in every channel, no bright
        {120, 36, {180, 180, 180}},  // the same with bright
        {127, 25, {175, 175, 175}},  // the brightest value of the lowest base
        {2, 36, {72, 0, 0}},     {4, 36, {0, 72, 0}},     {1, 36, {0, 0, 72}},
        {32, 36, {144, 0, 0}},   {64, 36, {0, 144, 0}},   {16, 36, {0, 0, 144}},
        {127, 99, {252, 252, 252}},  // bases are clamped to 25..36
        {127, 0, {175, 175, 175}},
    };
    for (const Case& c : cases) EXPECT_EQ(unpack(samToRgb(c.value, c.base)), c.rgb) << c.value << " base " << c.base;
}

TEST(SamPalette, PlainAndFastinkDerivations) {
    Screen s;
    s.samPalette[0] = 127;
    s.samPalette[1] = 8;
    s.samPalette[17] = 99;  // palette B is overwritten by the plain derivation
    computePaletteRgb(s, 36);
    EXPECT_EQ(unpack(s.paletteRgb[0]), (Rgb{252, 252, 252}));
    EXPECT_EQ(s.samPalette[17], 8);
    EXPECT_EQ(s.paletteRgb[17], s.paletteRgb[1]);

    std::copy(kFastinkGreysA.begin(), kFastinkGreysA.end(), s.samPalette.begin());
    std::copy(kFastinkGreysB.begin(), kFastinkGreysB.end(), s.samPalette.begin() + 16);
    computeFastinkRgb(s);
    EXPECT_EQ(unpack(s.paletteRgb[0]), (Rgb{0, 0, 0}));
    EXPECT_EQ(unpack(s.paletteRgb[1]), (Rgb{18, 18, 18}));     // 0 and 8: half a bright step
    EXPECT_EQ(unpack(s.paletteRgb[2]), (Rgb{36, 36, 36}));     // 8 and 8
    EXPECT_EQ(unpack(s.paletteRgb[7]), (Rgb{126, 126, 126}));  // 15 and 112: 36 x 3 + 36 / 2
    EXPECT_EQ(unpack(s.paletteRgb[14]), (Rgb{252, 252, 252}));
    EXPECT_EQ(s.samPalette[17], 8);  // palette B stays its own
}

// The plain first-found search over all 128 colours, as the fast search must behave.
int bruteNearest(int base, int r, int g, int b, Distance d) {
    int best = 0, bestDistance = kNoDistance;
    for (int v = 0; v < 128; ++v) {
        const uint32_t c = samToRgb(v, base);
        const int dist = colourDistance(d, r, g, b, redOf(c), greenOf(c), blueOf(c));
        if (dist < bestDistance) best = v, bestDistance = dist;
    }
    return best;
}

TEST(SamPalette, NearestSamColourEqualsTheFullSearch) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int base : {25, 29, 33, 36}) {
        const SamColourTable table = computeSamColourRgb(base);
        for (Distance d : {Distance::Simple, Distance::Pythagoras}) {
            int mismatches = 0;
            // A coarse grid through every channel plus random colours, ties included.
            for (int r = 0; r < 256; r += 15)
                for (int g = 0; g < 256; g += 15)
                    for (int b = 0; b < 256; b += 15)
                        mismatches += nearestSamColour(table, r, g, b, d) != bruteNearest(base, r, g, b, d);
            for (int k = 0; k < 2000; ++k) {
                const int r = channel(rng), g = channel(rng), b = channel(rng);
                mismatches += nearestSamColour(table, r, g, b, d) != bruteNearest(base, r, g, b, d);
            }
            EXPECT_EQ(mismatches, 0) << "base " << base << (d == Distance::Simple ? " simple" : " Pythagoras");
        }
    }
}

// Each base's tables are built when a search first needs them; batch conversions search from
// several threads at once, so the first uses race. Every thread must see complete tables.
TEST(SamPalette, LevelTablesBuiltOnFirstUseFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<int> mismatches(4, 0);
    for (size_t t = 0; t < mismatches.size(); ++t)
        threads.emplace_back([t, &mismatches] {
            for (int k = 0; k < 12; ++k) {
                const int base = 25 + int((k + 3 * t) % 12);  // each thread starts at another base
                const SamColourTable table = computeSamColourRgb(base);
                for (int c = 0; c < 256; c += 5)
                    mismatches[t] += nearestSamColour(table, c, 255 - c, c / 2, Distance::Pythagoras) !=
                                     bruteNearest(base, c, 255 - c, c / 2, Distance::Pythagoras);
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(SamPalette, PreparedPythagorasSearchEqualsTheEntrySearch) {
    // Random palettes of 2..16 entries, some entries repeated and some at equal rounded
    // distances, against random colours and the palette's own colours.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> channel(0, 255), sam(0, 127), entries(2, 16);
    int mismatches = 0;
    for (int round = 0; round < 200; ++round) {
        Screen s;
        const int count = entries(rng);
        for (int i = 0; i < 16; ++i) s.paletteRgb[size_t(i)] = samToRgb(sam(rng), 25 + round % 12);
        if (count > 2) s.paletteRgb[1] = s.paletteRgb[size_t(count - 1)];
        const PythagorasSearch search(s, count);
        for (int k = 0; k < 200; ++k) {
            const int r = channel(rng), g = channel(rng), b = channel(rng);
            mismatches += search(r, g, b) != nearestPaletteEntry(s, r, g, b, count, Distance::Pythagoras);
        }
        for (int i = 0; i < count; ++i) {
            const uint32_t c = s.paletteRgb[size_t(i)];
            mismatches += search(redOf(c), greenOf(c), blueOf(c)) !=
                          nearestPaletteEntry(s, redOf(c), greenOf(c), blueOf(c), count, Distance::Pythagoras);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Entries a step or two apart, in both orders, against every other colour of a cube around
    // them: a later entry is often strictly nearer while an earlier one rounds to the same
    // distance, and so comes first.
    const std::vector<std::vector<uint32_t>> close = {
        {packRgb(100, 100, 100), packRgb(101, 100, 100), packRgb(100, 102, 101), packRgb(0, 0, 0)},
        {packRgb(255, 255, 255), packRgb(100, 102, 101), packRgb(101, 100, 100), packRgb(100, 100, 100)},
        {packRgb(96, 100, 104), packRgb(104, 100, 96), packRgb(100, 104, 96), packRgb(100, 96, 104),
         packRgb(100, 100, 100)},
    };
    for (const auto& palette : close) {
        Screen s;
        for (size_t i = 0; i < palette.size(); ++i) s.paletteRgb[i] = palette[i];
        const int count = int(palette.size());
        const PythagorasSearch search(s, count);
        for (int r = 60; r <= 140; r += 2)
            for (int g = 61; g <= 141; g += 2)
                for (int b = 60; b <= 140; b += 2)
                    mismatches += search(r, g, b) != nearestPaletteEntry(s, r, g, b, count, Distance::Pythagoras);
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(SamPalette, DistancesAndTheFirstFoundTieRule) {
    EXPECT_EQ(colourDistance(Distance::Simple, 10, 20, 30, 13, 16, 30), 7);
    EXPECT_EQ(colourDistance(Distance::Pythagoras, 0, 0, 0, 3, 4, 0), 5);
    EXPECT_EQ(colourDistance(Distance::Pythagoras, 0, 0, 0, 1, 1, 0), 1);  // sqrt 2 rounds to 1

    Screen s;
    s.paletteRgb[0] = packRgb(10, 0, 0);
    s.paletteRgb[1] = packRgb(0, 10, 0);
    s.paletteRgb[2] = packRgb(0, 0, 0);
    EXPECT_EQ(nearestPaletteEntry(s, 5, 5, 0, 3, Distance::Simple), 0);  // 0 and 1 tie: the lower wins
    EXPECT_EQ(nearestPaletteEntry(s, 1, 0, 0, 3, Distance::Simple), 2);
    EXPECT_EQ(nearestPaletteEntry(s, 1, 0, 0, 2, Distance::Simple), 0);  // only the first `count` entries

    // Rounded roots tie where squares differ: sqrt 2 and sqrt 1 both give 1, so entry 0 stays.
    s.paletteRgb[0] = packRgb(1, 1, 0);
    s.paletteRgb[1] = packRgb(1, 0, 0);
    EXPECT_EQ(nearestPaletteEntry(s, 0, 0, 0, 2, Distance::Pythagoras), 0);
    EXPECT_EQ(nearestPaletteEntry(s, 0, 0, 0, 2, Distance::Simple), 1);
}

// planeR filled with colour numbers by rows, then optimised.
TEST(SamPalette, OptimisedPaletteTakesTheMostFrequentColours) {
    auto ws = std::make_unique<Workspace>();
    Screen& s = ws->screen;
    std::fill(s.samPalette.begin(), s.samPalette.end(), 55);
    const PixelArea area{0, 9, 0, 9};  // 100 pixels: 50 of colour 40, 30 of 7, 20 of 0
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) s.red(x, y) = int16_t(y < 5 ? 40 : (y < 8 ? 7 : 0));
    s.red(20, 20) = 99;  // outside the area
    optimisePalette(s, 16, area);
    EXPECT_EQ(s.samPalette[0], 40);
    EXPECT_EQ(s.samPalette[1], 7);
    EXPECT_EQ(s.samPalette[2], 0);
    for (int i = 3; i < 16; ++i) EXPECT_EQ(s.samPalette[size_t(i)], 0) << i;

    // Fewer entries wanted: the rest keep their values; equal counts go to the lower number.
    std::fill(s.samPalette.begin(), s.samPalette.end(), 55);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) s.red(x, y) = int16_t(x < 5 ? 90 : 12);
    optimisePalette(s, 3, area);
    EXPECT_EQ(s.samPalette[0], 12);
    EXPECT_EQ(s.samPalette[1], 90);
    EXPECT_EQ(s.samPalette[2], 0);
    EXPECT_EQ(s.samPalette[3], 55);
}

TEST(SamPalette, ChoosePaletteAppliesTheChoiceAndCopiesPaletteA) {
    auto ws = std::make_unique<Workspace>();
    Settings s;
    s.palette = PaletteChoice::Spectrum;
    choosePalette(*ws, s, SamScreen::Mode4, Distance::Simple);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ws->screen.samPalette[size_t(i)], kSpectrumPaletteMode4[size_t(i)]);
        EXPECT_EQ(ws->screen.samPalette[size_t(i + 16)], kSpectrumPaletteMode4[size_t(i)]);
    }
    EXPECT_EQ(unpack(ws->screen.paletteRgb[7]), (Rgb{180, 180, 180}));

    choosePalette(*ws, s, SamScreen::Mode3, Distance::Simple);
    const std::vector<int> mode3(ws->screen.samPalette.begin(), ws->screen.samPalette.begin() + 16);
    EXPECT_EQ(mode3, (std::vector<int>{0, 16, 32, 64, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    s.palette = PaletteChoice::Custom;
    s.paletteBase = 25;
    ws->screen.samPalette[0] = 127;
    choosePalette(*ws, s, SamScreen::Mode4, Distance::Simple);
    EXPECT_EQ(ws->screen.samPalette[0], 127);
    EXPECT_EQ(unpack(ws->screen.paletteRgb[16]), (Rgb{175, 175, 175}));

    // Optimised over a picture of pure (144, 0, 0) in the palette area only; the adjusted red is
    // shifted by adjust1 - 127 = +1, still nearest to colour 32.
    s.palette = PaletteChoice::Optimised;
    s.paletteBase = 36;
    s.adjust[0] = 128;
    s.paletteArea = {300, 250, 10, 0};  // clamped to 255 and ordered: columns 250..255, lines 0..10
    s.maxColourIndex = 2;               // three entries
    for (int y = 0; y <= 10; ++y)
        for (int x = 250; x < 256; ++x) ws->work.red(x, y) = 144;
    // The bar only moves forward and reaches the last line, whichever thread converted it.
    std::vector<int> lines;
    EXPECT_TRUE(choosePalette(*ws, s, SamScreen::Mode4, Distance::Simple, [&](int line) { lines.push_back(line); }));
    EXPECT_EQ(ws->screen.samPalette[0], 32);
    EXPECT_EQ(ws->screen.samPalette[1], 0);
    EXPECT_EQ(ws->screen.samPalette[3], 64);  // beyond "Max Colours:" the entry keeps its value
    EXPECT_TRUE(std::ranges::is_sorted(lines));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), 10);
}

TEST(SamPalette, PaletteAreaInTheWorkPictureOfEachFamily) {
    EXPECT_EQ(workPaletteArea({300, 10, 191, 5}, SamScreen::Mode4), (PixelArea{10, 255, 5, 191}));
    EXPECT_EQ(workPaletteArea({3, 4, 5, 6}, SamScreen::Mode3), (PixelArea{6, 9, 5, 6}));
    EXPECT_EQ(workPaletteArea({3, 4, 5, 6}, SamScreen::Lace), (PixelArea{3, 4, 10, 13}));
    EXPECT_EQ(workPaletteArea({-5, 0, -1, 999}, SamScreen::Mode4), (PixelArea{0, 0, 0, 191}));
}

TEST(SamPalette, ReportLinesAreExact) {
    EXPECT_EQ(shortEntryLine(3, 1200, 34), "Ink 3 pixels number: 1200 (SAM Palette value=34)\n");
    EXPECT_EQ(longEntryLine(0, 5, 127, packRgb(252, 252, 252)),
              "Ink 0 pixels number: 5 (SAM Palette value=127) - r:252, g:252, b:252\n");
    EXPECT_EQ(midtoneLine(0, 36), "Maximal midtone difference: 0 (Recommended: 37)\n");
    EXPECT_EQ(midtoneLine(40, 25), "Maximal midtone difference: 40 (Recommended: 26)\n");
    Settings s;
    s.adjust[0] = 1, s.adjust[1] = 2, s.adjust[2] = 255;
    EXPECT_EQ(brightnessLines(s), "Red brightness value: 1\nGre brightness value: 2\nBlu brightness value: 255\n");
}

TEST(SamPalette, OutlineOfThePaletteArea) {
    auto ws = std::make_unique<Workspace>();
    ws->resultView = RgbImage(512, 192);
    const uint32_t white = packRgb(255, 255, 255);
    drawPaletteArea(*ws, {10, 20, 5, 8}, 1);  // mode 3: columns 20..41
    const RgbImage& im = ws->resultView;
    auto at = [&](int x, int y) { return im.pixels[size_t(y) * 512 + size_t(x)]; };
    EXPECT_EQ(at(20, 5), white);
    EXPECT_EQ(at(41, 8), white);
    EXPECT_EQ(at(30, 8), white);
    EXPECT_EQ(at(20, 6), white);
    EXPECT_EQ(at(30, 6), 0u);  // inside stays
    EXPECT_EQ(at(42, 8), 0u);
    EXPECT_EQ(ws->screen.previewAt(41, 5), white);
}

TEST(SamPaletteFile, LoadsPaletteAFromTheFirstSixteenBytes) {
    Screen s;
    std::vector<uint8_t> file(64);
    for (size_t i = 0; i < 64; ++i) file[i] = uint8_t(i < 16 ? 100 + i : 1);
    file[3] = 0xFF;  // not a colour number: only seven bits count
    ASSERT_TRUE(loadPaletteFile(s, file, 36));
    EXPECT_EQ(s.samPalette[0], 100);
    EXPECT_EQ(s.samPalette[3], 127);
    EXPECT_EQ(s.samPalette[15], 115);
    EXPECT_EQ(s.samPalette[16], 100);  // palette B follows A, the fade steps are ignored
    EXPECT_EQ(unpack(s.paletteRgb[3]), (Rgb{252, 252, 252}));

    const std::vector<uint8_t> shortFile{5, 6};
    ASSERT_TRUE(loadPaletteFile(s, shortFile, 36));
    EXPECT_EQ(s.samPalette[1], 6);
    EXPECT_EQ(s.samPalette[2], 0);
    EXPECT_EQ(s.samPalette[15], 0);

    EXPECT_FALSE(loadPaletteFile(s, std::vector<uint8_t>{}, 36));
    EXPECT_EQ(s.samPalette[0], 5);
}

}  // namespace
}  // namespace vextor
