#pragma once
// CIELAB colours and the colour differences measured in them. sRGB is turned into Lab (D50) as
// Little CMS's built-in sRGB and Lab profiles turn it: tables made through it once, then plain
// arithmetic per pixel, since a transform call per pixel is far too slow for whole screens.
#include <cstddef>
#include <cstdint>

namespace vextor {

struct Lab {
    double L = 0, a = 0, b = 0;
};

// An sRGB colour (0x00BBGGRR) in CIELAB.
Lab labOf(uint32_t rgb);
// A linear-light sRGB colour (each channel 0..1) in CIELAB: for colours mixed as light mixes.
Lab labOfLinear(double r, double g, double b);
// Many linear-light colours (planes of floats, each channel 0..1) in CIELAB, in single precision
// and without library calls: within 1e-4 of labOfLinear, for pictures taken pixel by pixel.
void labOfLinearBatch(const float* r, const float* g, const float* b, float* L, float* a, float* bLab, size_t n);
// The linear-light value of an 8-bit sRGB channel level.
double linearOfLevel(int level);

// CIEDE2000 with kL = kC = kH = 1.
double deltaE2000(const Lab& x, const Lab& y);
// Many colours as planes of floats, for batch work; each keeps its chroma (the hypot of a and b),
// worked out once for a side that meets many colours.
struct LabPlanes {
    const float* L;
    const float* a;
    const float* b;
    const float* chroma;
};
// CIEDE2000 of n pairs, x[i] against y[i], in single precision: within 1e-3 of deltaE2000 but for
// hues exactly opposite, where the formula's mean hue jumps by half a turn.
void deltaE2000Batch(const LabPlanes& x, const LabPlanes& y, float* out, size_t n);
// A colour as one record: Lab with its chroma. The same differences for pairs given as records,
// for callers that gather their pairs from tables of colours.
struct LabChroma {
    float L, a, b, chroma;
};
void deltaE2000Batch(const LabChroma* x, const LabChroma* y, float* out, size_t n);
// CIE76: the straight distance in Lab.
double deltaE76(const Lab& x, const Lab& y);

}  // namespace vextor
