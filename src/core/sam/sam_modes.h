#pragma once
// The SAM Coupé conversions: mode 4 (256 x 192, 16 colours), mode 3 (512 x 192, 4 colours) and
// the interlaced mode 4 picture (256 x 384) split into two mode 4 screens.
#include <array>
#include <string>

#include "base/settings.h"
#include "sam/palette.h"

namespace vextor {

struct Workspace;

// The pixel rectangle of the conversion area in a family's work picture: mode 3 doubles the
// columns, the laced modes the lines.
struct SamBounds {
    int x0, x1, y0, y1;
};
SamBounds samBounds(Area area, SamScreen screen);

// Grey modes read greyPlane (after the level map, 256 or 512 columns). Mode 4 loads the fastink
// greys and their mean colours, mode 3 the four mode 3 greys (base 36). All report nothing.
void convertSamGreyLevels(Workspace& ws, Area area, SamScreen screen);
void convertSamGreyOrdered(Workspace& ws, Area area, SamScreen screen);
void convertSamGreyErrorDiffusion(Workspace& ws, Area area, SamScreen screen, int method, int percent);

// Colour modes read the work channels shifted by adjust1..3 - 127. Each chooses the palette,
// converts, leaves paletteRgb plain for "Palette base:" and writes its report. The laced forms
// convert the 384-line picture and then split it (splitInterlace).
void convertSamNearest(Workspace& ws, const Settings& s, SamScreen screen, const SearchProgress& progress = {});
void convertSamMidtone(Workspace& ws, const Settings& s, const SearchProgress& progress = {});
void convertSamErrorDiffusion(Workspace& ws, const Settings& s, SamScreen screen, Distance d,
                              const SearchProgress& progress = {});

// The report of a mode 4 colour mode: each entry's pixel count, colour number and PC colour.
std::string paletteEntryReport(const Screen& s, const std::array<int, 16>& counts, int entries);

// Line 2y of the 384-line picture in `pixels` goes to line y of `pixels` (screen 1), line 2y + 1
// to line y of planeG (screen 2).
void splitInterlace(Screen& s);

// The checkerboard pair table of "Midtone Colour" over palette entries 0..count-1 (paletteRgb,
// samPalette): entry i x 16 + j is valid when the pair's mean channel difference is below `limit`.
struct MidtonePairs {
    std::array<bool, 256> valid{};
    std::array<uint32_t, 256> colour{};  // per channel (Ci + Cj) div 2
};
MidtonePairs buildMidtonePairs(const Screen& s, int count, int limit);
// Sorts palette A entries 0..count-1 by luma of their colour with `base`; equal lumas keep order.
void lumaSortPalette(Screen& s, int count, int base);

// Outlines the palette area on the rendered result ("Display emphasize palette area"); call
// after the render. `shift` 1 for the 512-pixel mode 3 result, 0 otherwise.
void outlinePaletteArea(Workspace& ws, PixelArea paletteArea, int shift);

}  // namespace vextor
