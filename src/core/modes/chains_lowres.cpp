// Chains of the low-resolution modes: the "LowRes modes" group and the half-cell modes of the
// two multicolour groups.
#include "modes/chains.h"
#include "modes/driver.h"
#include "zx/lowres_modes.h"

namespace vextor {

namespace {

void levelMap(Workspace& ws, const Settings& s) { fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256); }

}  // namespace

// The cell height is a template argument so that each instance has the plain (Workspace&, const
// Settings&) form that the driver calls through a mode entry's chain.
template <int CellHeight>
void chainColourLowres(Workspace& ws, const Settings& s) {
    convertColourLowres(ws, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(5),
                        CellHeight, s.brightMethod);
}

template <int CellHeight>
void chainGreyLowres(Workspace& ws, const Settings& s) {
    // Rebuilds the grey plane from the work picture on each run, so repeated conversions do not
    // pile up contrast or brightness.
    levelMap(ws, s);
    convertGreyLowres(ws, s.area, CellHeight, s.useBright);
}

// The template bodies exist only in this source file, so other files can link just the heights
// instantiated here; a new height needs its own line.
template void chainColourLowres<8>(Workspace&, const Settings&);
template void chainColourLowres<2>(Workspace&, const Settings&);
template void chainColourLowres<1>(Workspace&, const Settings&);
template void chainGreyLowres<8>(Workspace&, const Settings&);
template void chainGreyLowres<2>(Workspace&, const Settings&);
template void chainGreyLowres<1>(Workspace&, const Settings&);

void chainColourTopBottom(Workspace& ws, const Settings& s) {
    convertColourTopBottom(ws, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(5),
                           s.brightMethod);
}

void chainGreyTopBottom(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    convertGreyTopBottom(ws, s.area, s.useBright);
}

// The blocks threshold at a fixed contrast; only the brightness row moves them.
void chainBwBlocks(Workspace& ws, const Settings& s) {
    // Contrast 127 scales by 255/256, so with brightness 148 a grey of 100 becomes 99.6 + 20,
    // stored as 120.
    fillGreyPlane(ws, 127, s.adjustValue(1), 256);
    convertBwBlocks(ws, s.area, s.useBright);
}

void chainGreyChunks(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    convertGreyChunks(ws, s.area, s.useBright);
}

// No level map is needed: the adjustment rows go straight to the converter.
void chainColourBlocks(Workspace& ws, const Settings& s) {
    convertColourBlocks(ws, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(5), s.area,
                        s.brightMethod, s.useBright);
}

}  // namespace vextor
