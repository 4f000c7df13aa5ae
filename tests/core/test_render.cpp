/*
 * Checks how screens turn into RGB pictures: the colour tables first, then the renderers built on
 * them, the editor variants that let a work picture show through, and the enlarged views. A
 * typical test makes its own zeroed screen, sets a few pixels and attributes, renders, and
 * compares the image with colours worked out in the test. Many renderers also copy their result
 * into the screen's preview, so tests fill that with marks beforehand to see what was written and
 * what was left alone. The enlarged views read only the preview, and are tested from those marks
 * without rendering first.
 */
#include "sam/sam_render.h"
#include "zx/render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "sam/palette.h"
#include "zx/screen_ops.h"

namespace vextor {
namespace {

constexpr uint32_t rgb(int r, int g, int b) { return packRgb(r, g, b); }
constexpr uint32_t grey(int g) { return packRgb(g, g, g); }

// Screens are large; keep them off the stack.
std::unique_ptr<Screen> makeScreen() { return std::make_unique<Screen>(); }

// A recognisable value for every preview position, never black.
uint32_t previewMark(int x, int y) { return uint32_t(1 + x + 1000 * y); }

// Must run before the render under test, since expectPreviewIsImage treats a surviving mark as
// proof that a position was not written.
void markPreview(Screen& s) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kPreviewStride; ++x) s.previewAt(x, y) = previewMark(x, y);
}

// Checks that `preview` holds the image (a 256- or 512-wide render) and nothing beyond it.
void expectPreviewIsImage(const Screen& s, const RgbImage& image) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kPreviewStride; ++x) {
            // After a 256-wide render, columns 256 and up must still hold their marks; after a
            // 512-wide one the image covers them. A renderer that clears or overruns the line
            // fails here.
            const uint32_t want = x < image.width ? image.at(x, y) : previewMark(x, y);
            ASSERT_EQ(s.previewAt(x, y), want) << "preview at " << x << "," << y;
        }
}

// ---------------------------------------------------------------------------------------------
// Palettes

TEST(RenderPalette, ZxColoursFollowTheBitsAndBright) {
    struct Case { int colour, bright; uint32_t want; };
    // Bit 0 of the colour number is blue, bit 1 red and bit 2 green, each at 191 or, with BRIGHT,
    // 255. Colour 6 is 4 + 2, so green and red together make yellow.
    const Case cases[] = {
        {0, 0, rgb(0, 0, 0)},       {0, 1, rgb(0, 0, 0)},  // black stays black with BRIGHT
        {7, 0, grey(191)},          {7, 1, grey(255)},
        {6, 0, rgb(191, 191, 0)},   {6, 1, rgb(255, 255, 0)},
        {1, 1, rgb(0, 0, 255)},     {2, 0, rgb(191, 0, 0)},
        {3, 1, rgb(255, 0, 255)},   {4, 0, rgb(0, 191, 0)},
        {5, 1, rgb(0, 255, 255)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zxColour(c.colour, c.bright), c.want) << c.colour << "/" << c.bright;
        // Without the grey view, cellColour must give exactly the ZX colour; later tests rely on
        // this when they work out their expectations.
        EXPECT_EQ(cellColour(c.colour, c.bright, false), c.want);
    }
}

TEST(RenderPalette, GreyViewLevelsRiseWithColourNumber) {
    // The whole table, colours 0..7 without and with BRIGHT. The levels are given, not derived
    // from the colour bits, so they are written out here again.
    constexpr int kLevels[2][8] = {{0, 20, 56, 80, 117, 137, 179, 198}, {0, 24, 72, 101, 149, 178, 226, 250}};
    for (int bright = 0; bright <= 1; ++bright)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(greyViewColour(c, bright), grey(kLevels[bright][c])) << c << "/" << bright;
    EXPECT_EQ(cellColour(1, 1, true), grey(24));
    // The colour numbers are in order of brightness, and BRIGHT lifts every colour but black.
    for (int bright = 0; bright <= 1; ++bright) {
        EXPECT_EQ(greyViewColour(0, bright), grey(0));
        for (int c = 1; c < 8; ++c) {
            const uint32_t g = greyViewColour(c, bright);
            // Once the three channels are known to be equal, comparing red alone is enough to
            // compare brightness.
            EXPECT_EQ(redOf(g), greenOf(g));
            EXPECT_EQ(redOf(g), blueOf(g));
            EXPECT_GT(redOf(g), redOf(greyViewColour(c - 1, bright))) << c;
            if (bright) {
                EXPECT_GT(redOf(g), redOf(greyViewColour(c, 0))) << c;
            }
        }
    }
}

TEST(RenderPalette, SamColoursForABase) {
    struct Case { int value, base; uint32_t want; };
    // Bits 6, 5 and 4 add four steps to green, red and blue, bits 2, 1 and 0 add two, and bit 3
    // adds one to all three; a step is worth the base. So 25 = 16 + 8 + 1 gives red 1, green 1,
    // blue 7 steps: (36, 36, 252). Seven steps of 36 still fit a byte, seven of 37 would not.
    const Case cases[] = {
        {127, 36, grey(252)}, {8, 36, grey(36)}, {127, 25, grey(175)}, {0, 36, grey(0)},
        // 112 sets only the three high bits: level 2, not 3.
        {112, 36, grey(144)}, {120, 36, grey(180)}, {119, 36, grey(216)},
        // One channel at a time: high bits 5/6/4 and low bits 1/2/0 are red/green/blue.
        {34, 36, rgb(216, 0, 0)}, {68, 36, rgb(0, 216, 0)}, {17, 36, rgb(0, 0, 216)},
        {32, 36, rgb(144, 0, 0)}, {2, 36, rgb(72, 0, 0)},   {25, 36, rgb(36, 36, 252)},
        // Bases outside 25..36 are clamped.
        {127, 99, grey(252)}, {127, 0, grey(175)},
    };
    for (const auto& c : cases) EXPECT_EQ(samToRgb(c.value, c.base), c.want) << c.value << " base " << c.base;
}

TEST(RenderPalette, SamGreysRiseInEvenSteps) {
    // The grey ramp the fastink modes pair up: each step one base higher than the last.
    const int greys[] = {0, 8, 7, 15, 112, 120, 119, 127};
    for (int base : {25, 30, 36})
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(samToRgb(greys[i], base), grey(i * base)) << greys[i] << " base " << base;
}

TEST(RenderPalette, PlainDerivationCopiesPaletteAToB) {
    auto s = makeScreen();
    // Starts all 32 entries at 99 and then changes two in palette A only, so palette B can match
    // afterwards only if it was really copied.
    for (int k = 0; k < 32; ++k) s->samPalette[size_t(k)] = 99;
    s->samPalette[0] = 127;
    s->samPalette[5] = 34;
    computePaletteRgb(*s, 36);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(s->samPalette[size_t(16 + k)], s->samPalette[size_t(k)]);
        EXPECT_EQ(s->paletteRgb[size_t(16 + k)], s->paletteRgb[size_t(k)]);
        // The colours follow from the SAM values with the given base: 127 gives grey 252 and 34
        // gives red 216. A change to samPalette shows in paletteRgb only after this step has run.
        EXPECT_EQ(s->paletteRgb[size_t(k)], samToRgb(s->samPalette[size_t(k)], 36));
    }
    EXPECT_EQ(s->paletteRgb[0], grey(252));
    EXPECT_EQ(s->paletteRgb[5], rgb(216, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Attribute screens

// Every cell of every height gets its own attributes and the pixels a pattern, so a wrong cell
// row, column or pixel stride shows up somewhere on the screen.
void fillCellsFixture(Screen& s) {
    // Ink changes with each cell, paper with every eighth and bright with every third, so a
    // neighbouring cell nearly always looks different. The pixel pattern fills the whole stride,
    // past column 255, to expose reads from the wrong half of a line.
    for (int i = 0; i < kAttributeCells; ++i) {
        s.ink[size_t(i)] = int16_t(i % 8);
        s.paper[size_t(i)] = int16_t((i / 8 + 3) % 8);
        s.bright[size_t(i)] = int16_t((i / 3) % 2);
    }
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kPixelsStride; ++x) s.pixel(x, y) = uint8_t((x * 7 + y * 3) % 5 == 0);
}

TEST(RenderCells, EveryPixelTakesInkOrPaperOfItsCell) {
    for (int height : {8, 2, 1}) {
        for (bool greyView : {false, true}) {
            SCOPED_TRACE(testing::Message() << "cell height " << height << (greyView ? " grey" : ""));
            auto s = makeScreen();
            fillCellsFixture(*s);
            markPreview(*s);
            RgbImage image(3, 3);  // a stale image of the wrong size is replaced
            // The first flag selects the grey view. The second asks for the preview to be written
            // too, which expectPreviewIsImage then depends on.
            renderCells(*s, image, height, {greyView, true});
            ASSERT_EQ(image.width, 256);
            ASSERT_EQ(image.height, 192);
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x) {
                    // Attributes lie 32 to a row, and a row covers height lines. Pixel (100, 50)
                    // belongs to cell 12 + 32 * 6 = 204 at height 8, but to 12 + 32 * 50 = 1612 at
                    // height 1.
                    const size_t cell = size_t(x / 8 + 32 * (y / height));
                    const int colour = s->pixel(x, y) == 1 ? s->ink[cell] : s->paper[cell];
                    ASSERT_EQ(image.at(x, y), cellColour(colour, s->bright[cell], greyView)) << x << "," << y;
                }
            expectPreviewIsImage(*s, image);
        }
    }
}

TEST(RenderCells, CellHeightDecidesWhichRowALineReads) {
    auto s = makeScreen();
    s->paper[0] = 1;   // blue: attribute row 0
    s->paper[32] = 2;  // red: row 1
    s->paper[64] = 4;  // green: row 2
    struct Case { int height, x, y; uint32_t want; };
    const Case cases[] = {
        {8, 0, 7, rgb(0, 0, 191)}, {8, 0, 8, rgb(191, 0, 0)}, {8, 0, 16, rgb(0, 191, 0)},
        {2, 0, 1, rgb(0, 0, 191)}, {2, 0, 2, rgb(191, 0, 0)}, {2, 0, 4, rgb(0, 191, 0)},
        {1, 7, 0, rgb(0, 0, 191)}, {1, 7, 1, rgb(191, 0, 0)}, {1, 7, 2, rgb(0, 191, 0)},
        {1, 8, 2, grey(0)},        {1, 0, 3, grey(0)},
    };
    RgbImage image;
    for (const auto& c : cases) {
        renderCells(*s, image, c.height, {});
        EXPECT_EQ(image.at(c.x, c.y), c.want) << "height " << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(RenderCells, ResetScreenIsWhitePaperAsUseBrightSays) {
    // What cells outside a partial conversion area show after a standard mode.
    for (bool useBright : {true, false}) {
        auto s = makeScreen();
        // Resets 768 cells, all that a cell height of 8 reads. With the pixels cleared only the
        // paper shows: colour 7 at 255 with bright and 191 without.
        resetAttributes(*s, 768, useBright);
        clearPixels(*s);
        RgbImage image;
        renderCells(*s, image, 8, {});
        const uint32_t want = useBright ? grey(255) : grey(191);
        EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [&](uint32_t c) { return c == want; }))
            << "useBright " << useBright;
    }
}

TEST(RenderCells, AnimationVariantLeavesPreviewAlone) {
    auto s = makeScreen();
    fillCellsFixture(*s);
    markPreview(*s);
    RgbImage image;
    // Four renderers run in turn with the preview flag off, and the marks are checked once at the
    // end, so a write by any of them is caught.
    renderCells(*s, image, 8, {false, false});
    renderTwoScreens(*s, image, {false, false});
    renderRgbPlanes(*s, image, {false, false});
    renderPalettePixels(*s, image, 256, {false, false});
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kPreviewStride; ++x) ASSERT_EQ(s->previewAt(x, y), previewMark(x, y));
}

TEST(RenderTwoScreens, MixAddsBothScreensPerComponent) {
    struct Case {
        int p1, ink2, paper2, bright2;
        int p2, ink3, paper3, bright3;
        uint32_t want;
        const char* what;
    };
    // Each colour is halved, rounding down, before the two are added: white on both gives 127 +
    // 127 = 254, not 255. Cyan at 191 and bright cyan at 255 give 95 + 127 = 222, where adding
    // first would give 223.
    const Case cases[] = {
        {0, 0, 7, 1, 0, 0, 7, 1, grey(254), "bright white paper on both"},
        {1, 0, 7, 1, 0, 0, 7, 1, grey(127), "black ink on screen 1, bright white paper on 2"},
        {0, 7, 0, 0, 1, 7, 0, 0, grey(95), "black paper on 1, white ink on 2, no BRIGHT"},
        {1, 2, 0, 1, 1, 4, 0, 0, rgb(127, 95, 0), "bright red ink and green ink"},
        {1, 6, 5, 0, 0, 3, 5, 1, rgb(95, 222, 127), "yellow ink and bright cyan paper"},
        {0, 6, 5, 0, 1, 5, 3, 1, rgb(0, 222, 222), "cyan paper and bright cyan ink"},
    };
    for (const auto& c : cases) {
        auto s = makeScreen();
        markPreview(*s);
        // Cell of pixel (100, 50): column 12, row 6.
        const size_t cell = 12 + 32 * 6;
        s->ink2[cell] = int16_t(c.ink2), s->paper2[cell] = int16_t(c.paper2), s->bright2[cell] = int16_t(c.bright2);
        s->ink3[cell] = int16_t(c.ink3), s->paper3[cell] = int16_t(c.paper3), s->bright3[cell] = int16_t(c.bright3);
        // Screen 1 takes its pixels from the red plane and its colours from attribute set 2;
        // screen 2 uses the green plane and set 3. The first attribute set and the main pixel
        // plane play no part.
        s->red(100, 50) = int16_t(c.p1);
        s->green(100, 50) = int16_t(c.p2);
        // The neighbour in planeR's wide line must not leak in.
        s->red(100 + 256, 50) = 1;
        RgbImage image;
        renderTwoScreens(*s, image);
        EXPECT_EQ(image.at(100, 50), c.want) << c.what;
        EXPECT_EQ(s->previewAt(100, 50), c.want) << c.what;
        // Pixel (90, 50) lies in column 11, the cell to the left of the painted one, and shows
        // that the colours did not spread.
        EXPECT_EQ(image.at(90, 50), grey(0)) << c.what;  // zeroed cells and planes: black on black
    }
}

TEST(RenderHiRes, InkBlackPaperWhiteAcross512Columns) {
    auto s = makeScreen();
    markPreview(*s);
    // The attributes stay zero, which a cell renderer would draw as black on black. The white
    // paper expected below shows that this mode ignores them.
    s->pixel(0, 0) = 1;
    s->pixel(300, 17) = 1;
    s->pixel(511, 191) = 1;
    RgbImage image;
    renderHiRes(*s, image);
    ASSERT_EQ(image.width, 512);
    ASSERT_EQ(image.height, 192);
    EXPECT_EQ(image.at(0, 0), grey(0));
    EXPECT_EQ(image.at(300, 17), grey(0));
    EXPECT_EQ(image.at(511, 191), grey(0));
    EXPECT_EQ(image.at(299, 17), grey(255));
    // Column 256 must not repeat column 0. A renderer that used only the left half of the line
    // twice would draw a fourth black pixel here.
    EXPECT_EQ(image.at(256, 0), grey(255));
    // The total settles the rest of the picture: exactly the three pixels that were set are black.
    EXPECT_EQ(std::count(image.pixels.begin(), image.pixels.end(), grey(0)), 3);
    expectPreviewIsImage(*s, image);
}

TEST(RenderRgbPlanes, EachPlaneDrivesItsChannel) {
    auto s = makeScreen();
    s->red(10, 5) = 1;
    s->green(10, 5) = 1;
    s->blue(11, 5) = 1;
    s->red(12, 5) = 1, s->green(12, 5) = 1, s->blue(12, 5) = 1;
    s->red(10 + 256, 5) = 1;  // beyond the screen in planeR's wide line
    s->red(13, 5) = 2;        // stray values must not spill into green
    RgbImage image;
    renderRgbPlanes(*s, image);
    EXPECT_EQ(image.at(10, 5), rgb(255, 255, 0));
    EXPECT_EQ(image.at(11, 5), rgb(0, 0, 255));
    EXPECT_EQ(image.at(12, 5), grey(255));
    // A value of 2 still gives full red and nothing else, so the plane is read as zero or nonzero
    // and not shifted into the packed colour.
    EXPECT_EQ(image.at(13, 5), rgb(255, 0, 0));
    EXPECT_EQ(image.at(10, 4), grey(0));
    // With a stride of 256, red (266, 5) would be read as (10, 6). This pixel staying black shows
    // that the red plane's wider line is respected.
    EXPECT_EQ(image.at(10, 6), grey(0));
    EXPECT_EQ(s->previewAt(10, 5), rgb(255, 255, 0));
}

// ---------------------------------------------------------------------------------------------
// ColourDraw window

TEST(RenderColourDrawWindow, ShowsSixteenCellColumnsOfTheChosenLines) {
    struct Case { int x0, yTop, yBottom, firstColumn, firstLine, lastLine; };
    const Case cases[] = {
        {2, 0, 191, 2, 0, 191},
        {2, 191, 0, 2, 0, 191},     // swapped lines still show everything
        {0, 20, 10, 0, 10, 20},
        {16, 5, 5, 16, 5, 5},
        {40, -7, 300, 16, 0, 191},  // out-of-range settings are held to the screen
        {-3, 100, 150, 0, 100, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x0 " << c.x0 << " y " << c.yTop << ".." << c.yBottom);
        auto s = makeScreen();
        fillCellsFixture(*s);
        markPreview(*s);
        RgbImage image(256, 192);
        // Grey 77 occurs nowhere in the expected picture, so any position that is neither drawn
        // nor cleared fails the comparison.
        std::fill(image.pixels.begin(), image.pixels.end(), grey(77));  // must be cleared
        renderColourDrawWindow(*s, image, c.x0, c.yTop, c.yBottom, false);
        ASSERT_EQ(image.width, 256);
        ASSERT_EQ(image.height, 192);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                uint32_t want = 0;
                // The window keeps its lines where they are but moves its columns to the left
                // edge: 16 columns of 8 pixels fill x from 0 to 127. Everything else must be
                // black.
                if (x < 128 && y >= c.firstLine && y <= c.lastLine) {
                    // With first column 2, image x = 5 reads screen x = 21, in cell column 2. The
                    // cells are one line high, so the row is y itself.
                    const int sx = 8 * c.firstColumn + x;
                    const size_t cell = size_t(sx / 8 + 32 * y);
                    want = zxColour(s->pixel(sx, y) == 1 ? s->ink[cell] : s->paper[cell], s->bright[cell]);
                }
                ASSERT_EQ(image.at(x, y), want) << x << "," << y;
            }
        // This renderer writes the image only; the mark at (5, 5) must survive.
        ASSERT_EQ(s->previewAt(5, 5), previewMark(5, 5));
    }
}

TEST(RenderColourDrawWindow, HonoursGreyView) {
    auto s = makeScreen();
    s->paper[3 + 32 * 9] = 1;
    s->bright[3 + 32 * 9] = 1;
    RgbImage image;
    // Cell column 3 moves to the left edge, so the painted cell appears at x = 0 to 7 and the
    // black one beside it from x = 8. The lines are passed in reverse, as 191 and 0, and still
    // cover the screen.
    renderColourDrawWindow(*s, image, 3, 191, 0, true);
    EXPECT_EQ(image.at(0, 9), grey(24));
    EXPECT_EQ(image.at(8, 9), grey(0));
}

// ---------------------------------------------------------------------------------------------
// SAM palette renders

TEST(RenderPalettePixels, NarrowUsesPaletteRgbAsItIs) {
    auto s = makeScreen();
    markPreview(*s);
    s->samPalette[3] = 127;
    s->paletteRgb[3] = rgb(1, 2, 3);  // e.g. the fastink means; must not be recomputed
    s->pixel(10, 10) = 3;
    // Pixels may hold any byte, but the palette has 32 entries. An index beyond them must draw
    // black and not read past the table.
    s->pixel(11, 10) = 200;           // no such entry
    s->pixel(300, 10) = 3;            // outside a 256-wide screen
    RgbImage image;
    renderPalettePixels(*s, image, 256);
    ASSERT_EQ(image.width, 256);
    EXPECT_EQ(image.at(10, 10), rgb(1, 2, 3));
    EXPECT_EQ(image.at(11, 10), grey(0));
    // The 256-wide form leaves paletteRgb as the caller prepared it, even though samPalette says
    // 127 for the same entry. Callers must therefore fill paletteRgb first.
    EXPECT_EQ(s->paletteRgb[3], rgb(1, 2, 3));
    expectPreviewIsImage(*s, image);
}

TEST(RenderPalettePixels, WideDerivesThePaletteWithBase36First) {
    auto s = makeScreen();
    markPreview(*s);
    s->samPalette[0] = 8;
    s->samPalette[3] = 127;
    // If palette B were kept, value 17 would draw entry 19 as pure blue (0, 0, 216). After the
    // copy it holds 127 like entry 3, so both pixels come out as grey 252.
    s->samPalette[19] = 17;  // palette B is overwritten by palette A
    s->paletteRgb[3] = rgb(1, 2, 3);
    s->pixel(400, 10) = 3;
    s->pixel(401, 10) = 19;
    RgbImage image;
    renderPalettePixels(*s, image, 512);
    ASSERT_EQ(image.width, 512);
    ASSERT_EQ(image.height, 192);
    EXPECT_EQ(image.at(400, 10), grey(252));
    EXPECT_EQ(image.at(401, 10), grey(252));
    // Pixels that were never set use entry 0, whose value 8 is one step of 36. This confirms the
    // base.
    EXPECT_EQ(image.at(0, 0), grey(36));
    // The wide render changes the screen: palette B now equals palette A, and the colour preset
    // for entry 3 is gone.
    EXPECT_EQ(s->samPalette[19], 127);
    expectPreviewIsImage(*s, image);
}

TEST(RenderPaletteLace, MeanOfEntryPAndEntry16PlusQPerChannel) {
    struct Case { int a, b; uint32_t want; };  // SAM colours of entries p and q
    // For 34 and 25 the channels are (216 + 36) / 2 = 126, (0 + 36) / 2 = 18 and (0 + 252) / 2 =
    // 126. A mean taken on the packed number could carry from one channel into the next.
    const Case cases[] = {
        {127, 0, grey(126)},
        {8, 0, grey(18)},
        {8, 127, grey(144)},
        {34, 25, rgb(126, 18, 126)},  // red 216 with (36, 36, 252): channels stay apart
        {127, 127, grey(252)},
    };
    for (const auto& c : cases) {
        auto s = makeScreen();
        s->samPalette[1] = c.a;
        // The green plane holds 2, which selects entry 16 + 2 = 18. That entry is a copy of entry
        // 2 by the time it is drawn, so the second colour is set here.
        s->samPalette[2] = c.b;
        s->samPalette[18] = 99;  // rebuilt from palette A before drawing
        s->pixel(20, 30) = 1;
        s->green(20, 30) = 2;
        s->green(21, 30) = 40;  // no entry 56: counts as black
        s->pixel(21, 30) = 1;
        RgbImage image;
        renderPaletteLace(*s, image);
        EXPECT_EQ(image.at(20, 30), c.want) << c.a << " + " << c.b;
        EXPECT_EQ(s->previewAt(20, 30), c.want);
        const uint32_t a = samToRgb(c.a, 36);
        // With black as the other half, exactly half of the first colour remains in each channel.
        EXPECT_EQ(image.at(21, 30), rgb(redOf(a) >> 1, greenOf(a) >> 1, blueOf(a) >> 1));
    }
}

// ---------------------------------------------------------------------------------------------
// Editor variants

TEST(RenderCellsEditor, TransparentColourShowsTheWorkPicture) {
    struct Case { int ink, paper, transparent, pixel; bool showsWork; };
    // The comparison uses the colour number that the pixel selects, so a transparent paper leaves
    // ink pixels alone unless both have that number. The value -1 matches no colour and switches
    // transparency off.
    const Case cases[] = {
        {2, 3, 3, 0, true},   // paper pixel of a transparent paper
        {2, 3, 3, 1, false},  // its ink pixel keeps the ink
        {2, 3, 2, 1, true},   // transparent ink
        {2, 3, 2, 0, false},
        {4, 4, 4, 1, true},   // both: everything shows through
        {4, 4, 4, 0, true},
        {2, 3, -1, 0, false},
        {0, 0, 5, 0, false},
    };
    for (const auto& c : cases) {
        auto s = makeScreen();
        auto work = std::make_unique<WorkPicture>();
        // Both heights use the same screen, but pixel (40, 17) belongs to cell 5 + 32 * 2 = 69 at
        // height 8 and to 5 + 32 * 17 = 549 at height 1, so each pass paints its own cell.
        for (int height : {8, 1}) {
            const size_t cell = size_t(cellIndex(40, 17, height));
            s->ink[cell] = int16_t(c.ink), s->paper[cell] = int16_t(c.paper), s->bright[cell] = 1;
            s->pixel(40, 17) = uint8_t(c.pixel);
            work->red(40, 17) = 10, work->green(40, 17) = 20, work->blue(40, 17) = 30;
            RgbImage image;
            renderCellsEditor(*s, *work, image, height, {c.transparent, false, false});
            const uint32_t own = zxColour(c.pixel ? c.ink : c.paper, 1);
            const uint32_t want = c.showsWork ? rgb(10, 20, 30) : own;
            EXPECT_EQ(image.at(40, 17), want) << "height " << height << " transparent " << c.transparent;
            EXPECT_EQ(s->previewAt(40, 17), want);
        }
    }
}

TEST(RenderCellsEditor, HiddenAttributesDrawInkZeroOnPaperSeven) {
    struct Case { int height; bool greyView; uint32_t paper, ink; };
    const Case cases[] = {
        {8, false, grey(191), grey(0)},  // bright dropped on 8- and 2-line cells
        {2, false, grey(191), grey(0)},
        {1, false, grey(255), grey(0)},  // 1-line cells keep their bright
        {8, true, grey(198), grey(0)},
        {1, true, grey(250), grey(0)},
    };
    for (const auto& c : cases) {
        auto s = makeScreen();
        auto work = std::make_unique<WorkPicture>();
        // The stored attributes are ink 2, paper 5, bright 1, none of which may show through
        // except bright on 1-line cells. Paper 7 is grey 191 when bright is dropped and 255 when
        // it is kept.
        std::fill(s->ink.begin(), s->ink.end(), int16_t(2));
        std::fill(s->paper.begin(), s->paper.end(), int16_t(5));
        std::fill(s->bright.begin(), s->bright.end(), int16_t(1));
        s->pixel(9, 9) = 1;
        RgbImage image;
        renderCellsEditor(*s, *work, image, c.height, {-1, true, c.greyView});
        EXPECT_EQ(image.at(9, 9), c.ink) << "height " << c.height;
        EXPECT_EQ(image.at(10, 9), c.paper) << "height " << c.height;
        EXPECT_EQ(s->previewAt(10, 9), c.paper);
    }
    // Hidden attributes are what the transparent colour is compared with.
    auto s = makeScreen();
    auto work = std::make_unique<WorkPicture>();
    work->red(10, 9) = 200;
    RgbImage image;
    // The stored paper is 0, so transparent colour 7 can match only the substituted paper 7. The
    // work picture's red must then appear at an untouched pixel.
    renderCellsEditor(*s, *work, image, 8, {7, true, false});
    EXPECT_EQ(image.at(10, 9), rgb(200, 0, 0));
}

TEST(RenderPalettePixelsEditor, TransparentIndexShowsTheWorkPicture) {
    for (int width : {256, 512}) {
        auto s = makeScreen();
        auto work = std::make_unique<WorkPicture>();
        s->samPalette[2] = 127;
        s->samPalette[5] = 8;
        // Prepares paletteRgb before rendering, as the narrow form expects. Entries 2 and 5 become
        // grey 252 and grey 36, so an ignored transparent index would show up as 36.
        computePaletteRgb(*s, 36);
        // Uses the last column of each width, where an error in the line length of the screen or
        // the work picture would show first.
        const int x = width - 1;
        s->pixel(x, 3) = 5;
        s->pixel(x - 1, 3) = 2;
        work->red(x, 3) = 1, work->green(x, 3) = 2, work->blue(x, 3) = 3;
        RgbImage image;
        renderPalettePixelsEditor(*s, *work, image, width, 5);
        ASSERT_EQ(image.width, width);
        EXPECT_EQ(image.at(x, 3), rgb(1, 2, 3));
        EXPECT_EQ(image.at(x - 1, 3), grey(252));
        EXPECT_EQ(s->previewAt(x, 3), rgb(1, 2, 3));
    }
}

// ---------------------------------------------------------------------------------------------
// Enlarged views

TEST(ZoomPreview, SquareAndWideForms) {
    auto s = makeScreen();
    markPreview(*s);
    const RgbImage square = zoomPreview(*s, true);
    ASSERT_EQ(square.width, 512);
    ASSERT_EQ(square.height, 384);
    // The square form doubles the left 256 columns and each line, so image (511, 383) comes from
    // preview (255, 191).
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) ASSERT_EQ(square.at(x, y), previewMark(x / 2, y / 2)) << x << "," << y;
    const RgbImage wide = zoomPreview(*s, false);
    ASSERT_EQ(wide.width, 512);
    ASSERT_EQ(wide.height, 384);
    // The wide form uses all 512 columns once and doubles only the lines, giving the same 512 by
    // 384 size from twice as many columns.
    for (int y = 0; y < 384; ++y)
        for (int x = 0; x < 512; ++x) ASSERT_EQ(wide.at(x, y), previewMark(x, y / 2)) << x << "," << y;
}

TEST(SuperSizeImage, SizeAndBoxGeometry) {
    struct Case {
        int previewWidth, factor, width, height;
        std::vector<int> owners;  // preview column drawn at image columns 0, 1, 2 ...
    };
    // A box is factor + 2 pixels wide and high. At preview width 256 the boxes sit side by side.
    // At 512 box n starts at n * size / 2, rounded down: size 5 gives starts 0, 2, 5, 7 and 10,
    // hence the owners 0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4.
    const Case cases[] = {
        {256, 0, 512, 384, {0, 0, 1, 1, 2}},
        {256, 1, 768, 576, {0, 0, 0, 1, 1, 1, 2}},
        {256, 3, 1280, 960, {0, 0, 0, 0, 0, 1}},
        // Wide boxes overlap their right neighbour, which is drawn later and wins.
        {512, 0, 512, 384, {0, 1, 2, 3, 4}},
        {512, 1, 768, 576, {0, 1, 1, 2, 3, 3, 4}},
        {512, 2, 1024, 768, {0, 0, 1, 1, 2, 2}},
        {512, 3, 1280, 960, {0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4}},
        {512, 9, 1280, 960, {0, 0, 1, 1, 1, 2}},  // factor held to 0..3
    };
    auto s = makeScreen();
    markPreview(*s);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.previewWidth << " factor " << c.factor);
        const RgbImage img = superSizeImage(*s, c.previewWidth, c.factor);
        ASSERT_EQ(img.width, c.width);
        ASSERT_EQ(img.height, c.height);
        // Repeats the clamping of the factor, so factor 9 is checked with size 5, like factor 3.
        const int size = std::clamp(c.factor, 0, 3) + 2;
        for (size_t x = 0; x < c.owners.size(); ++x)
            for (int y : {0, size - 1, size, c.height - 1})
                EXPECT_EQ(img.at(int(x), y), previewMark(c.owners[x], y / size)) << "column " << x << " line " << y;
        // The last preview column reaches the right edge: nothing is left black, nothing spills.
        const int lastColumn = c.previewWidth - 1;
        // At width 512 and size 5 the last box starts at 511 * 5 / 2 = 1277 and would end at 1282,
        // so it has to be cut off at the image width of 1280.
        EXPECT_EQ(img.at(c.width - 1, c.height - 1), previewMark(lastColumn, 191));
        // No preview mark is 0, so a zero pixel can only be one that no box covered.
        EXPECT_EQ(std::count(img.pixels.begin(), img.pixels.end(), 0u), 0);
    }
}

}  // namespace
}  // namespace vextor
