// Chains of the "Laced/special modes" (two screens, RGB-3) and "Timex HiRes" groups.
#include "modes/chains.h"
#include "modes/driver.h"
#include "zx/workspace.h"
#include "zx/error_diffusion.h"
#include "zx/hires_modes.h"
#include "zx/ordered_dither.h"
#include "zx/two_screen_modes.h"

namespace vextor {

// Tri-tone takes its two levels from rows 1 and 2 directly, so no grey plane is filled first.
void chainTwoScreenTritone(Workspace& ws, const Settings& s) {
    convertTwoScreenTritone(ws, s.adjustValue(1), s.adjustValue(2), s.area);
}

void chainTwoScreenOrdered(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kScreenWidth);
    convertTwoScreenOrdered(ws, s.area);
}

void chainTwoScreenErrorDiffusion(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kScreenWidth);
    convertTwoScreenErrorDiffusion(ws, s.diffusionMethod, s.errorPercent, s.area);
}

// Uses the same ditherer as chainColourOrdered, but in the Rgb3 form and with no
// attributesFromPlanes step after it.
void chainRgb3Ordered(Workspace& ws, const Settings& s) {
    ditherRgbOrdered(ws, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.area, s.levelTable, s.range,
                     OrderedRgbForm::Rgb3);
}

// Channel 0 stands for the full conversion; channelRgb3ErrorDiffusion passes 1..3 in the same
// place.
void chainRgb3ErrorDiffusion(Workspace& ws, const Settings& s) {
    diffuseRgb(ws, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), 0, s.diffusionMethod,
               s.errorPercent);
}

// convertFrame calls this with channel 1..3 only, and then renders the result as the kind's frame
// kind. All three level rows are still passed, whichever channel is wanted.
void channelRgb3Ordered(Workspace& ws, const Settings& s, int channel) {
    ditherRgbOrderedChannel(ws, channel, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.area, s.levelTable,
                            s.range);
}

void channelRgb3ErrorDiffusion(Workspace& ws, const Settings& s, int channel) {
    diffuseRgb(ws, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), channel, s.diffusionMethod,
               s.errorPercent);
}

void chainMulticell(Workspace& ws, const Settings& s) { convertMulticell(ws, s); }

void chainHiResSolid(Workspace& ws, const Settings& s) { convertHiResSolid(ws, s.adjustValue(1), s.area); }

// Like the standard screen's black-and-white modes, hi-res takes the red row's level table
// and range.
void chainHiResOrdered(Workspace& ws, const Settings& s) {
    // Brightness is fixed at 127, a shift of -1: with contrast 127, grey 200 becomes 198. The
    // brightness row goes to the converter instead, so it is not applied twice.
    fillGreyPlane(ws, s.adjustValue(2), 127, kWideWidth);
    convertHiResOrdered(ws, s.adjustValue(1), s.levelTable[0], s.range[0], s.area);
}

void chainHiResErrorDiffusion(Workspace& ws, const Settings& s) {
    // Unlike in the ordered chain, the brightness row is applied in the plane, so the converter is
    // not given it.
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kWideWidth);
    convertHiResErrorDiffusion(ws, s.diffusionMethod, s.boost, s.area, s.errorPercent);
}

void chainHiResTritone(Workspace& ws, const Settings& s) {
    convertHiResTritone(ws, s.adjustValue(1), s.adjustValue(2), s.area);
}

}  // namespace vextor
