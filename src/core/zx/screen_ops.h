#pragma once
// Set-up operations every mode starts from, and the small helpers shared by the modes.
// All set-up operations act on the whole screen, never only on the area.
#include <array>

#include "base/numbers.h"
#include "zx/screen.h"

namespace vextor {

enum class Plane { Red, Green, Blue };

void clearPixels(Screen& s, bool wide = false);
void clearPlane(Screen& s, Plane plane);
// Cells 0..count-1: ink 0, paper 7, bright as "Use BRIGHT".
void resetAttributes(Screen& s, int count, bool useBright);
void resetAttributesBoth(Screen& s, int count, bool useBright);
void zeroAttributes(Screen& s, int count);
void fillAttributes(Screen& s, int count, int bright, int paper, int ink);
// A cell whose ink equals its paper gets a contrasting ink: 7 on paper 0..3, 0 on paper 4..7.
void separateInkPaper(Screen& s, int count);

// Green, red and blue bits of a colour number (bits 2, 1, 0), in that order.
constexpr std::array<int, 3> colourBits(int c) { return {(c >> 2) & 1, (c >> 1) & 1, c & 1}; }
// The eight bits of a byte, most significant first.
constexpr std::array<int, 8> byteBits(int v) {
    return {(v >> 7) & 1, (v >> 6) & 1, (v >> 5) & 1, (v >> 4) & 1,
            (v >> 3) & 1, (v >> 2) & 1, (v >> 1) & 1, v & 1};
}

}  // namespace vextor
