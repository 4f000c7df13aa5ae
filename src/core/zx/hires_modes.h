#pragma once
// The black-and-white methods over the 512 x 192 monochrome hi-res screen: `pixels` x 0..511,
// 1 = ink. The area still counts in standard character cells, each 16 x 8 hi-res pixels wide.
// The attribute arrays are neither reset nor written.
#include "base/settings.h"

namespace vextor {

struct Workspace;

// Pixel bounds of an area on the hi-res screen (inclusive), in 16-pixel columns.
struct HiResBounds {
    int x0, x1, y0, y1;
};
constexpr HiResBounds hiResBounds(Area a) { return {16 * a.x1, 16 * a.x2 + 15, 8 * a.y1, 8 * a.y2 + 7}; }

// "Solid": ink where workGrey <= 255 - brightness.
void convertHiResSolid(Workspace& ws, int brightness, Area area);
// "Ordered" over greyPlane (after the level map with width 512): paper where the ordered test
// at offset 191 says bright; the matrices tile from x = 0 across the full width.
void convertHiResOrdered(Workspace& ws, int brightness, int table, int range, Area area);
// "ErrDiff" over greyPlane (after the level map with width 512): 0 below 127, else 255, or 127
// with "Boost Brightness"; ink where 0.
void convertHiResErrorDiffusion(Workspace& ws, int method, bool boost, Area area, int percent);
// "Tritone" over workGrey: ink below 255 - max(mid1, mid2), paper above 255 - min(mid1, mid2),
// a checkerboard between.
void convertHiResTritone(Workspace& ws, int mid1, int mid2, Area area);

}  // namespace vextor
