// Chains of the colour and grey families shared by the "SCR Modes", "MLT/Hicolor modes" and
// "IFLI (for ZX 128)" groups. The groups differ only in the cell height and in whether a cell
// whose two colours came out equal gets a contrasting ink afterwards.
#include "modes/chains.h"
#include "modes/driver.h"
#include "zx/attributes.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"
#include "zx/screen_ops.h"
#include "zx/workspace.h"

namespace vextor {

namespace {

// SCR and MLT separate equal ink and paper; IFLI keeps them, its all-paper cell shows right.
template <int CellHeight>
void separateForGroup(Workspace& ws) {
    static_assert(CellHeight == 8 || CellHeight == 2 || CellHeight == 1);
    if (!ws.separateInkPaper) return;
    if constexpr (CellHeight == 8) separateInkPaper(ws.screen, 768);
    else if constexpr (CellHeight == 1) separateInkPaper(ws.screen, kAttributeCells);
}

void levelMap(Workspace& ws, const Settings& s) { fillGreyPlane(ws, s.adjustValue(2), s.adjustValue(1), 256); }

}  // namespace

template <int CellHeight>
void chainColourSolid(Workspace& ws, const Settings& s) {
    convertColourSolid(ws, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(5), s.area,
                       CellHeight, s.brightMethod, s.useBright);
    separateForGroup<CellHeight>(ws);
}

template <int CellHeight>
void chainColourOrdered(Workspace& ws, const Settings& s) {
    ditherRgbOrdered(ws, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.area, s.levelTable, s.range,
                     OrderedRgbForm::Attribute);
    attributesFromPlanes(ws, s.adjustValue(5), s.area, CellHeight, s.brightMethod, s.useBright);
    separateForGroup<CellHeight>(ws);
}

// Tri-tone takes two levels per channel: red (1, 5), green (2, 6), blue (3, 7); bright is row 9.
template <int CellHeight>
void chainColourTritone(Workspace& ws, const Settings& s) {
    ditherRgbTritone(ws, s.adjustValue(1), s.adjustValue(5), s.adjustValue(2), s.adjustValue(6), s.adjustValue(3),
                     s.adjustValue(7), s.area);
    attributesFromPlanes(ws, s.adjustValue(9), s.area, CellHeight, s.brightMethod, s.useBright);
    separateForGroup<CellHeight>(ws);
}

template <int CellHeight>
void chainGreySolid(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    greyCells(ws, GreyVariant::Raw, s.area, CellHeight, s.useBright, s.pixelComputing);
    separateForGroup<CellHeight>(ws);
}

template <int CellHeight>
void chainGreyOrdered(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    orderGreySteps(ws, s.area);
    greyCells(ws, GreyVariant::Steps, s.area, CellHeight, s.useBright, s.pixelComputing);
    separateForGroup<CellHeight>(ws);
}

template <int CellHeight>
void chainGreyErrorDiffusion(Workspace& ws, const Settings& s) {
    levelMap(ws, s);
    diffuseGreySteps(ws, s.area, s.diffusionMethod, s.errorPercent, s.useBright);
    greyCells(ws, GreyVariant::Steps, s.area, CellHeight, s.useBright, s.pixelComputing);
    separateForGroup<CellHeight>(ws);
}

template <int CellHeight>
void chainColourErrorDiffusion(Workspace& ws, const Settings& s) {
    diffuseRgb(ws, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), 0, s.diffusionMethod,
               s.errorPercent);
    attributesFromPlanes(ws, s.adjustValue(5), s.area, CellHeight, s.brightMethod, s.useBright);
    separateForGroup<CellHeight>(ws);
}

#define VEXTOR_CELL_CHAINS(H)                                                  \
    template void chainColourSolid<H>(Workspace&, const Settings&);            \
    template void chainColourOrdered<H>(Workspace&, const Settings&);          \
    template void chainColourTritone<H>(Workspace&, const Settings&);          \
    template void chainGreySolid<H>(Workspace&, const Settings&);              \
    template void chainGreyOrdered<H>(Workspace&, const Settings&);            \
    template void chainGreyErrorDiffusion<H>(Workspace&, const Settings&);     \
    template void chainColourErrorDiffusion<H>(Workspace&, const Settings&);
VEXTOR_CELL_CHAINS(8)
VEXTOR_CELL_CHAINS(2)
VEXTOR_CELL_CHAINS(1)
#undef VEXTOR_CELL_CHAINS

}  // namespace vextor
