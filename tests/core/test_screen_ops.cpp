/*
 * Checks the helpers that reset, fill or clear parts of a Screen, and a few small arithmetic
 * functions. The clearing tests first give the screen one known value, run the helper, then check
 * both the region it should change and the area around it, so a helper that goes too far fails as
 * surely as one that stops short. Attribute checks pass through expectCells, which takes a getter
 * for the first or second attribute set. Each test builds its own screen, so the order of tests
 * doesn't matter.
 */
#include "zx/screen_ops.h"

#include <gtest/gtest.h>

#include <memory>

namespace vextor {
namespace {

// The value given for each group must differ from what the helper under test writes; otherwise an
// untouched element looks the same as a changed one.
std::unique_ptr<Screen> screenFilledWith(int16_t attribute, uint8_t pixel, int16_t plane) {
    auto s = std::make_unique<Screen>();
    for (auto* a : {&s->ink, &s->paper, &s->bright, &s->ink2, &s->paper2, &s->bright2, &s->ink3, &s->paper3,
                    &s->bright3})
        a->fill(attribute);
    std::fill(s->pixels.begin(), s->pixels.end(), pixel);
    for (auto* p : {&s->planeR, &s->planeG, &s->planeB}) std::fill(p->begin(), p->end(), plane);
    return s;
}

// The order is ink, paper, bright, so {0, 7, 1} in the tables means ink 0 on paper 7 with bright
// on.
struct Cell { int ink, paper, bright; };

Cell cellOf(const Screen& s, int i) { return {s.ink[size_t(i)], s.paper[size_t(i)], s.bright[size_t(i)]}; }
Cell cell2Of(const Screen& s, int i) { return {s.ink2[size_t(i)], s.paper2[size_t(i)], s.bright2[size_t(i)]}; }

// Checks from up to but not including to, so an empty range passes. A failed assertion leaves only
// this function; the calling test carries on with its next check.
void expectCells(const Screen& s, int from, int to, Cell want, Cell (*get)(const Screen&, int), const char* what) {
    for (int i = from; i < to; ++i) {
        const Cell c = get(s, i);
        ASSERT_EQ(c.ink, want.ink) << what << " cell " << i;
        ASSERT_EQ(c.paper, want.paper) << what << " cell " << i;
        ASSERT_EQ(c.bright, want.bright) << what << " cell " << i;
    }
}

TEST(ScreenOps, AttributeSetUpTouchesExactlyTheFirstCountCells) {
    struct Case { const char* what; void (*op)(Screen&, int); int count; Cell want; bool alsoSecondSet; };
    const Case cases[] = {
        {"reset, bright on", [](Screen& s, int n) { resetAttributes(s, n, true); }, 768, {0, 7, 1}, false},
        {"reset, bright off", [](Screen& s, int n) { resetAttributes(s, n, false); }, 3072, {0, 7, 0}, false},
        {"reset both", [](Screen& s, int n) { resetAttributesBoth(s, n, true); }, 768, {0, 7, 1}, true},
        {"reset both, no bright", [](Screen& s, int n) { resetAttributesBoth(s, n, false); }, 6144, {0, 7, 0}, true},
        {"zero", [](Screen& s, int n) { zeroAttributes(s, n); }, 768, {0, 0, 0}, false},
        {"fill", [](Screen& s, int n) { fillAttributes(s, n, 1, 2, 6); }, 3072, {6, 2, 1}, false},
    };
    for (const auto& c : cases) {
        // 5 occurs in none of the wanted cells, so the boundary at count is visible for ink, paper
        // and bright alike.
        auto s = screenFilledWith(5, 1, 1);
        c.op(*s, c.count);
        expectCells(*s, 0, c.count, c.want, cellOf, c.what);
        expectCells(*s, c.count, kAttributeCells, {5, 5, 5}, cellOf, c.what);
        if (c.alsoSecondSet) {
            expectCells(*s, 0, c.count, c.want, cell2Of, c.what);
            expectCells(*s, c.count, kAttributeCells, {5, 5, 5}, cell2Of, c.what);
        } else {
            expectCells(*s, 0, kAttributeCells, {5, 5, 5}, cell2Of, c.what);
        }
        // The third set, the pixels and the planes are never touched.
        EXPECT_EQ(s->ink3[0], 5) << c.what;
        EXPECT_EQ(s->pixel(0, 0), 1) << c.what;
        EXPECT_EQ(s->red(0, 0), 1) << c.what;
    }
}

TEST(ScreenOps, CountsOutsideTheCellArraysAreHeldToThem) {
    auto s = screenFilledWith(5, 0, 0);
    resetAttributesBoth(*s, 100000, true);  // would run past the arrays unchecked
    expectCells(*s, 0, kAttributeCells, {0, 7, 1}, cellOf, "reset");
    // A negative count is held to zero, so the cells keep the result of the reset above.
    zeroAttributes(*s, -4);
    expectCells(*s, 0, kAttributeCells, {0, 7, 1}, cellOf, "negative count");
    // Makes ink equal to paper throughout so that separateInkPaper has work to do; bright stays 1
    // from the earlier reset, which gives {7, 3, 1}.
    s->ink.fill(3);
    s->paper.fill(3);
    separateInkPaper(*s, kAttributeCells + 1);
    expectCells(*s, 0, kAttributeCells, {7, 3, 1}, cellOf, "separate");
}

TEST(ScreenOps, SeparateInkPaperGivesEqualCellsAContrastingInk) {
    auto s = std::make_unique<Screen>();
    // Cells 0..7: ink equal to paper 0..7. Cells 8..15: ink differs and must stay.
    for (int p = 0; p < 8; ++p) {
        s->paper[size_t(p)] = int16_t(p), s->ink[size_t(p)] = int16_t(p);
        // Adding 3 modulo 8 never gives the paper back: paper 6 gets ink 1.
        s->paper[size_t(8 + p)] = int16_t(p), s->ink[size_t(8 + p)] = int16_t((p + 3) % 8);
    }
    s->ink[20] = 2, s->paper[20] = 2;  // beyond the count
    separateInkPaper(*s, 16);
    // Dark papers 0 to 3 get ink 7 and light papers 4 to 7 get ink 0.
    const int16_t want[8] = {7, 7, 7, 7, 0, 0, 0, 0};
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(s->ink[size_t(p)], want[p]) << "paper " << p;
        EXPECT_EQ(s->paper[size_t(p)], p);
        EXPECT_EQ(s->ink[size_t(8 + p)], (p + 3) % 8) << "unequal cell " << p;
    }
    EXPECT_EQ(s->ink[20], 2);
}

TEST(ScreenOps, ClearPixelsCoversTheScreenOrTheWideScreen) {
    for (bool wide : {false, true}) {
        auto s = screenFilledWith(0, 1, 0);
        clearPixels(*s, wide);
        const int width = wide ? 512 : 256;
        // Scans the whole array, beyond the 192 lines and the chosen width, to show that the
        // margins keep their 1. At x 300, y 0 the pixel stays 1 in the normal case and becomes 0
        // in the wide one.
        for (int y = 0; y < kPixelsLines; ++y)
            for (int x = 0; x < kPixelsStride; ++x)
                ASSERT_EQ(s->pixel(x, y), (x < width && y < 192) ? 0 : 1) << x << "," << y << " wide " << wide;
    }
}

TEST(ScreenOps, ClearPlaneClearsOnlyItsPlaneInsideTheScreen) {
    for (Plane plane : {Plane::Red, Plane::Green, Plane::Blue}) {
        auto s = screenFilledWith(0, 0, 1);
        clearPlane(*s, plane);
        // True only for the plane being cleared and only inside 256 by 192. In the green and blue
        // passes it is false for red everywhere, so red must stay 1 throughout.
        auto cleared = [&](Plane p, int x, int y) { return p == plane && x < 256 && y < 192; };
        for (int y = 0; y < kPixelsLines; ++y)
            for (int x = 0; x < kPixelsStride; ++x)
                ASSERT_EQ(s->red(x, y), cleared(Plane::Red, x, y) ? 0 : 1) << x << "," << y;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) {
                ASSERT_EQ(s->green(x, y), plane == Plane::Green ? 0 : 1) << x << "," << y;
                ASSERT_EQ(s->blue(x, y), plane == Plane::Blue ? 0 : 1) << x << "," << y;
            }
    }
}

TEST(ScreenOps, SmallHelpers) {
    EXPECT_EQ(colourBits(6), (std::array<int, 3>{1, 1, 0}));  // green, red, blue
    EXPECT_EQ(colourBits(1), (std::array<int, 3>{0, 0, 1}));
    // The highest bit comes first: 0xA5 is 10100101.
    EXPECT_EQ(byteBits(0xA5), (std::array<int, 8>{1, 0, 1, 0, 0, 1, 0, 1}));
    struct Case { int v, lo, hi, want; };
    for (const Case c : {Case{-1, 0, 7, 0}, Case{8, 0, 7, 7}, Case{3, 0, 7, 3}, Case{0, 0, 7, 0}})
        EXPECT_EQ(clampInt(c.v, c.lo, c.hi), c.want);
    // The second argument is the number of low bits to drop: 13 without its low two bits is 12,
    // and 255 without its low three is 248.
    EXPECT_EQ(snapDown(13, 2), 12);
    EXPECT_EQ(snapDown(255, 3), 248);
    EXPECT_EQ(snapDown(-1, 1), -2);  // arithmetic shift
    // Ink sits in the low three bits, paper is worth 8 each and bright 64, 86 in total.
    EXPECT_EQ(attributeByte(6, 2, 1), 6 + 16 + 64);
    // Bitmap lines aren't stored in order: one line down within a character row is 256 bytes on,
    // while the next character row is only 32 on. So x 8, y 8 is 32 + 1 = 33, and the last pixel
    // falls in the last of 6144 bytes.
    EXPECT_EQ(bitmapOffset(0, 1), 256);
    EXPECT_EQ(bitmapOffset(8, 8), 33);
    EXPECT_EQ(bitmapOffset(255, 191), 6143);
}

}  // namespace
}  // namespace vextor
