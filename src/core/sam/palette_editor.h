#pragma once
// The palette editor's operations on palette A: setting one entry, sorting, reversing and
// randomising the edited entries, the 128-colour picture and the bytes of a .spl file.
// Palette B follows A after every operation, as the colour modes expect.
#include <cstdint>
#include <vector>

#include "picture/image.h"
#include "zx/screen.h"

namespace vextor {

class RandomSource;

// A typed colour number, clamped to the 128 SAM colours.
constexpr int clampSamColour(int value) { return value < 0 ? 0 : (value > 127 ? 127 : value); }

// Sets palette A and B of `entry` to SAM colour `value` and its colour for `base`; returns
// whether the number changed (the window redraws only then).
bool setEntryColour(Screen& s, int entry, int value, int base);

enum class PaletteSort {
    Luma,    // darkest to lightest
    Chroma,  // by red + 256 x green + 65536 x blue
};
// Sorts entries 0..count-1 by the key of their colour for `base`; equal keys keep their order.
void sortPalette(Screen& s, int count, PaletteSort how, int base);
// Reverses the order of entries 0..count-1.
void revertPalette(Screen& s, int count, int base);
// All 16 entries of palette A become distinct random colour numbers; paletteRgb is plain.
void randomisePalette(Screen& s, RandomSource& random, int base);

// The 256x192 picture of planeR's colour numbers, as the last 128-colour search left them.
RgbImage samColourPicture(const Screen& s, int base);

enum class PaletteFader {
    None,        // 32 bytes: palette A, then palette B
    FourSteps,   // 64 bytes: palette A, then three copies each one level darker
};
// Colour number `value` with every channel level lowered by `step` (not below 0), bright kept.
int fadedSamColour(int value, int step);
// The bytes of a .spl file of the palette.
std::vector<uint8_t> buildPaletteFile(const Screen& s, PaletteFader fader);

}  // namespace vextor
