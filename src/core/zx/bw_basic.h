#pragma once
// The three simplest black-and-white modes: threshold, random dither and tri-tone.
#include "base/settings.h"

namespace vextor {

struct Workspace;

// "B/W solid": paper where workGrey > 255 - brightness; reports the ink and paper counts.
void convertBwSolid(Workspace& ws, const Settings& s, int brightness, Area area);
// "B/W Rnd dither" over greyPlane (after the level map).
void convertBwRandom(Workspace& ws, const Settings& s, int brightness, Area area);
// "B/W Tritone": ink below the band, paper above, a checkerboard inside it.
void convertBwTritone(Workspace& ws, const Settings& s, int mid1, int mid2, Area area);

// Pixel bounds of an area in character cells (inclusive), for 8-pixel columns.
struct PixelBounds {
    int x0, x1, y0, y1;
};
constexpr PixelBounds pixelBounds(Area a) { return {8 * a.x1, 8 * a.x2 + 7, 8 * a.y1, 8 * a.y2 + 7}; }

extern const char* const kNoReport;  // "No report available yet, for this mode"

}  // namespace vextor
