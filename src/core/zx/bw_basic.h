#pragma once
// The three simplest black-and-white modes: threshold, random dither and tri-tone. Each clears
// the pixels and resets the 768 cells first, bright as useBright ("Use BRIGHT").
#include "base/settings.h"

namespace vextor {

struct Workspace;

// "B/W solid": paper where workGrey > 255 - brightness; reports the ink and paper counts.
void convertBwSolid(Workspace& ws, int brightness, Area area, bool useBright);
// "B/W Rnd dither" over greyPlane (after the level map).
void convertBwRandom(Workspace& ws, int brightness, Area area, bool useBright);
// "B/W Tritone": ink below the band, paper above, a checkerboard inside it.
void convertBwTritone(Workspace& ws, int mid1, int mid2, Area area, bool useBright);

// Pixel bounds of an area in character cells (inclusive), for 8-pixel columns.
struct PixelBounds {
    int x0, x1, y0, y1;
};
constexpr PixelBounds pixelBounds(Area a) { return {8 * a.x1, 8 * a.x2 + 7, 8 * a.y1, 8 * a.y2 + 7}; }

extern const char* const kNoReport;  // "No report available yet, for this mode"

}  // namespace vextor
