// Chains of the black-and-white modes of the "SCR Modes" group; its colour and grey modes
// share their chains with the multicolour groups (chains_multicolour.cpp).
#include "modes/chains.h"
#include "modes/driver.h"
#include "zx/bw_basic.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"

namespace vextor {

void chainBwSolid(Workspace& ws, const Settings& s) { convertBwSolid(ws, s, s.adjustValue(1), s.area); }

void chainBwRandom(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), 127, 256);
    convertBwRandom(ws, s, s.adjustValue(1), s.area);
}

void chainBwTritone(Workspace& ws, const Settings& s) {
    convertBwTritone(ws, s, s.adjustValue(1), s.adjustValue(2), s.area);
}

// The black-and-white modes take the red row's level table and range.
void chainBwOrdered(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), 127, 256);
    convertBwOrdered(ws, s, s.adjustValue(1), s.levelTable[0], s.range[0], s.area);
}

void chainBwErrorDiffusion(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256);
    convertBwErrorDiffusion(ws, s, s.diffusionMethod, s.boost, s.area, s.errorPercent);
}

void chainBwCluster(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), 127, 256);
    convertBwCluster(ws, s, s.adjustValue(1), s.clustering, s.area);
}

void chainCluster3x3Diffusion(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256);
    convertCluster3x3(ws, s, Cluster3x3::Diffusion, s.area);
}

void chainCluster3x3Dispersion(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256);
    convertCluster3x3(ws, s, Cluster3x3::Dispersion, s.area);
}

}  // namespace vextor
