#pragma once
// SAM colour numbers and their PC colours.
#include <cstdint>

#include "zx/screen.h"

namespace vextor {

constexpr int clampBase(int base) { return base < 25 ? 25 : (base > 36 ? 36 : base); }

// PC colour (0x00BBGGRR) of SAM colour 0..127 for a palette base 25..36 (clamped).
uint32_t samToRgb(int value, int base);

// Plain derivation: entries 0..15 from palette A, then palette A and its colours copied to 16..31.
void computePaletteRgb(Screen& s, int base);

}  // namespace vextor
