/*
 * Fills the pixel, plane and attribute arrays of a Screen in place and parts inks that equal their
 * papers. Every cell loop takes its length from cellCount, so a negative count changes nothing and
 * one above 6144 stops at the array end.
 */
#include "zx/screen_ops.h"

#include <algorithm>

namespace vextor {
namespace {

// Counts come from mode tables and file decoders; never let one run past the cell arrays.
size_t cellCount(int count) { return size_t(clampInt(count, 0, kAttributeCells)); }

}  // namespace

void clearPixels(Screen& s, bool wide) {
    const int width = wide ? kWideWidth : kScreenWidth;
    for (int y = 0; y < kScreenHeight; ++y)
        std::fill_n(&s.pixel(0, y), width, uint8_t(0));
}

// Goes line by line through the accessors because planeR has a stride of 512 and the other two
// planes are packed at kScreenWidth. In planeR only the first kScreenWidth columns are cleared.
void clearPlane(Screen& s, Plane plane) {
    for (int y = 0; y < kScreenHeight; ++y) {
        int16_t* line = plane == Plane::Red     ? &s.red(0, y)
                        : plane == Plane::Green ? &s.green(0, y)
                                                : &s.blue(0, y);
        std::fill_n(line, kScreenWidth, int16_t(0));
    }
}

void fillAttributes(Screen& s, int count, int bright, int paper, int ink) {
    const size_t n = cellCount(count);
    std::fill_n(s.ink.begin(), n, int16_t(ink));
    std::fill_n(s.paper.begin(), n, int16_t(paper));
    std::fill_n(s.bright.begin(), n, int16_t(bright));
}

void resetAttributes(Screen& s, int count, bool useBright) { fillAttributes(s, count, useBright ? 1 : 0, 7, 0); }

void resetAttributesBoth(Screen& s, int count, bool useBright) {
    resetAttributes(s, count, useBright);
    const size_t n = cellCount(count);
    std::fill_n(s.ink2.begin(), n, int16_t(0));
    std::fill_n(s.paper2.begin(), n, int16_t(7));
    std::fill_n(s.bright2.begin(), n, int16_t(useBright ? 1 : 0));
}

void zeroAttributes(Screen& s, int count) { fillAttributes(s, count, 0, 0, 0); }

// Only the ink changes: ink 3 on paper 3 becomes ink 7, ink 4 on paper 4 becomes ink 0.
void separateInkPaper(Screen& s, int count) {
    const size_t n = cellCount(count);
    for (size_t i = 0; i < n; ++i)
        if (s.ink[i] == s.paper[i]) s.ink[i] = s.paper[i] <= 3 ? 7 : 0;
}

}  // namespace vextor
