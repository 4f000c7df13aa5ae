// Chains of the low-resolution modes: the "LowRes modes" group and the half-cell modes of the
// two multicolour groups.
#include "modes/chains.h"
#include "modes/driver.h"
#include "zx/lowres_modes.h"

namespace vextor {

namespace {

void levelMap(Workspace& ws, const Settings& s) { fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256); }

}  // namespace

template <int CellHeight>
void chainColourLowres(Workspace& ws, const Settings& s) {
    convertColourLowres(ws, s, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(5),
                        CellHeight, s.brightMethod);
}

template <int CellHeight>
void chainGreyLowres(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    convertGreyLowres(ws, s, s.area, CellHeight, s.useBright ? 1 : 0);
}

template void chainColourLowres<8>(Workspace&, const Settings&);
template void chainColourLowres<2>(Workspace&, const Settings&);
template void chainColourLowres<1>(Workspace&, const Settings&);
template void chainGreyLowres<8>(Workspace&, const Settings&);
template void chainGreyLowres<2>(Workspace&, const Settings&);
template void chainGreyLowres<1>(Workspace&, const Settings&);

void chainColourTopBottom(Workspace& ws, const Settings& s) {
    convertColourTopBottom(ws, s, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(5),
                           s.brightMethod);
}

void chainGreyTopBottom(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    convertGreyTopBottom(ws, s, s.area, s.useBright ? 1 : 0);
}

// The blocks threshold at a fixed contrast; only the brightness row moves them.
void chainBwBlocks(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, 127, s.adjustValue(1), 256);
    convertBwBlocks(ws, s, s.area);
}

void chainGreyChunks(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    convertGreyChunks(ws, s, s.area);
}

void chainColourBlocks(Workspace& ws, const Settings& s) {
    convertColourBlocks(ws, s, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(5), s.area,
                        s.brightMethod);
}

}  // namespace vextor
