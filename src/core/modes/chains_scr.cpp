// Chains of the black-and-white modes of the "SCR Modes" group; its colour and grey modes
// share their chains with the multicolour groups (chains_multicolour.cpp).
#include "modes/chains.h"
#include "modes/driver.h"
#include "zx/bw_basic.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"

namespace vextor {

void chainBwSolid(Workspace& ws, const Settings& s) { convertBwSolid(ws, s.adjustValue(1), s.area, s.useBright); }

void chainBwRandom(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), 127, 256);
    convertBwRandom(ws, s.adjustValue(1), s.area, s.useBright);
}

void chainBwTritone(Workspace& ws, const Settings& s) {
    convertBwTritone(ws, s.adjustValue(1), s.adjustValue(2), s.area, s.useBright);
}

// The black-and-white modes take the red row's level table and range.
void chainBwOrdered(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), 127, 256);
    convertBwOrdered(ws, s.adjustValue(1), s.levelTable[0], s.range[0], s.area, s.useBright);
}

void chainBwErrorDiffusion(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256);
    convertBwErrorDiffusion(ws, s.diffusionMethod, s.boost, s.area, s.errorPercent, s.useBright);
}

void chainBwCluster(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), 127, 256);
    convertBwCluster(ws, s.adjustValue(1), s.clustering, s.area, s.useBright);
}

void chainCluster3x3Diffusion(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256);
    convertCluster3x3(ws, Cluster3x3::Diffusion, s.area, s.useBright);
}

void chainCluster3x3Dispersion(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256);
    convertCluster3x3(ws, Cluster3x3::Dispersion, s.area, s.useBright);
}

}  // namespace vextor
