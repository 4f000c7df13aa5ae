#pragma once
// The SAM palette model: colour numbers and their PC colours, the fixed palettes, the two
// colour distances, the 128-colour search and the palette choice of the colour modes.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "base/numbers.h"
#include "base/settings.h"
#include "zx/screen.h"

namespace vextor {

struct Workspace;

constexpr int clampBase(int base) { return base < 25 ? 25 : (base > 36 ? 36 : base); }

// A SAM colour number holds, per channel, a level 0..3 (low bit + 2 x high bit) and one bright
// bit shared by the three channels: bit 6 G1, 5 R1, 4 B1, 3 bright, 2 G0, 1 R0, 0 B0.
constexpr int samRedLevel(int v) { return ((v >> 1) & 1) + 2 * ((v >> 5) & 1); }
constexpr int samGreenLevel(int v) { return ((v >> 2) & 1) + 2 * ((v >> 6) & 1); }
constexpr int samBlueLevel(int v) { return (v & 1) + 2 * ((v >> 4) & 1); }
constexpr int samBright(int v) { return (v >> 3) & 1; }
constexpr int samChannel(int level, int bright, int base) { return level * 2 * base + bright * base; }
// The colour number of three levels and a bright bit.
constexpr int composeSamColour(int r, int g, int b, int bright) {
    return bright * 8 + (r & 1) * 2 + (r >> 1) * 32 + (g & 1) * 4 + (g >> 1) * 64 + (b & 1) + (b >> 1) * 16;
}

// PC colour (0x00BBGGRR) of SAM colour 0..127 for a palette base 25..36 (clamped).
uint32_t samToRgb(int value, int base);

// Plain derivation: entries 0..15 from palette A, then palette A and its colours copied to 16..31.
void computePaletteRgb(Screen& s, int base);
// Fastink mean (base 36): entry k of 0..15 gets the mean of A[k] and B[k]; 16..31 get B's own colours.
void computeFastinkRgb(Screen& s);

// samColourRgb: the 128 SAM colours for one base, one channel per array so searches vectorise.
struct SamColourTable {
    int base = 36;
    std::array<int16_t, 128> r{}, g{}, b{};
};
SamColourTable computeSamColourRgb(int base);

// ---- Fixed palettes ---------------------------------------------------------------------

// "Spectrum Palette" of mode 4 (the eighth is 120, the bright white of level 2, not 112).
inline constexpr std::array<int32_t, 16> kSpectrumPaletteMode4{0, 16, 32, 48, 64, 80, 96, 120,
                                                               0, 17, 34, 51, 68, 85, 102, 127};
// "Spectrum Palette" of mode 3: entries 0..3, the rest 0.
inline constexpr std::array<int32_t, 16> kSpectrumPaletteMode3{0, 16, 32, 64};
// The fastink greys: each entry alternates between its A and B colour, so a pair stands for the
// shade between two neighbouring SAM greys.
inline constexpr std::array<int32_t, 16> kFastinkGreysA{0, 0, 8, 8, 7, 7, 15, 15, 112, 112, 120, 120, 119, 119, 127, 100};
inline constexpr std::array<int32_t, 16> kFastinkGreysB{0, 8, 8, 7, 7, 15, 15, 112, 112, 120, 120, 119, 119, 127, 127, 100};
// Mode 3 greys, entries 0..3.
inline constexpr std::array<int32_t, 4> kMode3Greys{0, 15, 120, 127};

// ---- Distances and searches ---------------------------------------------------------------

enum class Distance { Simple, Pythagoras };

constexpr int kNoDistance = 16777215;  // the start of every best-distance search

// "simple": |dR| + |dG| + |dB|; "Pythagoras": the rounded Euclidean distance.
int colourDistance(Distance d, int r, int g, int b, int R, int G, int B);

// The nearest of palette entries 0..count-1 (paletteRgb) to (r, g, b); the lower entry wins a tie.
int nearestPaletteEntry(const Screen& s, int r, int g, int b, int count, Distance d);

// Which screen family a palette is chosen for: the area and the Spectrum table differ.
enum class SamScreen { Mode4, Mode3, Lace };

// The palette area in the work picture of a screen family (mode 3 doubles the columns, the laced
// modes the lines), after clamping and ordering the rectangle.
PixelArea workPaletteArea(PixelArea a, SamScreen screen);

// Called with the line reached (0..191 of the palette area's screen lines) during the search.
using SearchProgress = std::function<void(int line)>;

// Adjusted colour of a work pixel: each channel shifted by its slider - 127, clamped to 0..255.
struct ColourShift {
    int r = 0, g = 0, b = 0;  // adjust1..3 - 127
};

// How many pixels have each of the 128 colour numbers.
using ColourFrequency = std::array<int, 128>;

// For every pixel of `area` (work picture coordinates) the nearest of the 128 SAM colours to the
// adjusted colour, as a colour number in planeR; returns how often each number was found.
ColourFrequency nearestSamColours(Workspace& ws, const SamColourTable& table, PixelArea area, ColourShift shift,
                                  Distance d, const SearchProgress& progress = {});
// The nearest SAM colour number to one colour; exactly the first-found search over 0..127.
int nearestSamColour(const SamColourTable& table, int r, int g, int b, Distance d);

// Palette A entries 0..count-1: the most frequent colour numbers, the lower number on a tie.
void optimisePalette(Screen& s, int count, ColourFrequency frequency);
// The same from the colour numbers of planeR over `area`.
void optimisePalette(Screen& s, int count, PixelArea area);

// Palette entries a colour mode uses: four in mode 3, else "Max Colours:" (3..16).
inline int paletteCount(const Settings& s, SamScreen screen) {
    return screen == SamScreen::Mode3 ? 4 : clampInt(s.maxColourIndex, 2, 15) + 1;
}

// Applies the "SAM Palette quantization" choice to paletteCount entries; returns true when the
// palette was optimised from the picture. Afterwards paletteRgb is plain for the base and palette
// B equals palette A.
bool choosePalette(Workspace& ws, const Settings& s, SamScreen screen, Distance d, const SearchProgress& progress = {});

// The one-pixel white outline of the palette area on the result (ws.resultView and the screen's
// preview); `shift` 1 doubles the columns for the 512-wide mode 3 result.
void drawPaletteArea(Workspace& ws, PixelArea area, int shift);

// ---- Reports ----------------------------------------------------------------------------

std::string shortEntryLine(int i, int count, int value);
std::string longEntryLine(int i, int count, int value, uint32_t rgb);
std::string midtoneLine(int limit, int base);
std::string brightnessLines(const Settings& s);

}  // namespace vextor
