// Chains of the SAM Coupé modes: mode 4 (300..306), mode 3 (350..354) and laced mode 4 (400..402).
// The grey modes start from the level map (adjust2 contrast, adjust1 brightness).
#include "modes/chains.h"
#include "modes/driver.h"
#include "sam/sam_best.h"
#include "sam/sam_modes.h"
#include "zx/workspace.h"

namespace vextor {

// The level map comes first, since the converter is handed no contrast or brightness of its own,
// just the workspace, the area and the screen kind.
void chainSamGreyLevels4(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kScreenWidth);
    convertSamGreyLevels(ws, s.area, SamScreen::Mode4);
}
void chainSamGreyOrdered4(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kScreenWidth);
    convertSamGreyOrdered(ws, s.area, SamScreen::Mode4);
}
void chainSamGreyErrorDiffusion4(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kScreenWidth);
    convertSamGreyErrorDiffusion(ws, s.area, SamScreen::Mode4, s.diffusionMethod, s.errorPercent);
}
// The colour chains make no level map here; the converter gets the whole settings and takes its
// adjustments from there.
void chainSamNearest4(Workspace& ws, const Settings& s) { convertSamNearest(ws, s, SamScreen::Mode4, ws.progress); }
void chainSamMidtone4(Workspace& ws, const Settings& s) { convertSamMidtone(ws, s, ws.progress); }
// Differs from the Pythagoras chain below in nothing but the Distance value, so a change to how
// the error spreads belongs in the shared converter.
void chainSamErrorDiffusion4(Workspace& ws, const Settings& s) {
    convertSamErrorDiffusion(ws, s, SamScreen::Mode4, Distance::Simple, ws.progress);
}
void chainSamErrorDiffusionPythagoras4(Workspace& ws, const Settings& s) {
    convertSamErrorDiffusion(ws, s, SamScreen::Mode4, Distance::Pythagoras, ws.progress);
}

void chainSamBest4(Workspace& ws, const Settings& s) { convertSamBest(ws, s); }

// The map is filled to kWideWidth here. With kScreenWidth, as in the mode 4 chains, the columns
// further right would keep whatever the grey plane held before.
void chainSamGreyLevels3(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kWideWidth);
    convertSamGreyLevels(ws, s.area, SamScreen::Mode3);
}
void chainSamGreyOrdered3(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kWideWidth);
    convertSamGreyOrdered(ws, s.area, SamScreen::Mode3);
}
// The diffusion method and strength go to the converter separately, because the level map carries
// just contrast and brightness.
void chainSamGreyErrorDiffusion3(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), kWideWidth);
    convertSamGreyErrorDiffusion(ws, s.area, SamScreen::Mode3, s.diffusionMethod, s.errorPercent);
}
void chainSamNearest3(Workspace& ws, const Settings& s) { convertSamNearest(ws, s, SamScreen::Mode3, ws.progress); }
void chainSamErrorDiffusion3(Workspace& ws, const Settings& s) {
    convertSamErrorDiffusion(ws, s, SamScreen::Mode3, Distance::Simple, ws.progress);
}

// The laced chains share their converters with modes 4 and 3 and differ by the SamScreen value, so
// an edit in convertSamNearest reaches all three screens.
void chainSamNearestLace(Workspace& ws, const Settings& s) { convertSamNearest(ws, s, SamScreen::Lace, ws.progress); }
void chainSamErrorDiffusionLace(Workspace& ws, const Settings& s) {
    convertSamErrorDiffusion(ws, s, SamScreen::Lace, Distance::Simple, ws.progress);
}
void chainSamErrorDiffusionPythagorasLace(Workspace& ws, const Settings& s) {
    convertSamErrorDiffusion(ws, s, SamScreen::Lace, Distance::Pythagoras, ws.progress);
}

}  // namespace vextor
