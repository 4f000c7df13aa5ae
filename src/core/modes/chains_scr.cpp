// Chains of the "SCR Modes" group.
#include "modes/chains.h"
#include "modes/driver.h"
#include "zx/bw_basic.h"

namespace vextor {

void chainBwSolid(Workspace& ws, const Settings& s) { convertBwSolid(ws, s, s.adjustValue(1), s.area); }

void chainBwRandom(Workspace& ws, const Settings& s) {
    fillGreyPlane(ws, s.adjustValue(2), 127, 256);
    convertBwRandom(ws, s, s.adjustValue(1), s.area);
}

void chainBwTritone(Workspace& ws, const Settings& s) {
    convertBwTritone(ws, s, s.adjustValue(1), s.adjustValue(2), s.area);
}

}  // namespace vextor
