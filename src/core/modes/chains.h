#pragma once
// Chains of the modes, one per mode family file; the mode table points at them.
#include "base/settings.h"

namespace vextor {

struct Workspace;

// Black-and-white standard modes.
void chainBwSolid(Workspace& ws, const Settings& s);
void chainBwRandom(Workspace& ws, const Settings& s);
void chainBwTritone(Workspace& ws, const Settings& s);
void chainBwOrdered(Workspace& ws, const Settings& s);
void chainBwErrorDiffusion(Workspace& ws, const Settings& s);
void chainBwCluster(Workspace& ws, const Settings& s);
void chainCluster3x3Diffusion(Workspace& ws, const Settings& s);
void chainCluster3x3Dispersion(Workspace& ws, const Settings& s);

// Colour and grey families of the "SCR Modes" (cell height 8), "MLT/Hicolor modes" (1) and
// "IFLI (for ZX 128)" (2) groups; the cell height also decides the group's ink/paper
// separation. Instantiated for 8, 2 and 1.
template <int CellHeight> void chainColourSolid(Workspace& ws, const Settings& s);
template <int CellHeight> void chainColourOrdered(Workspace& ws, const Settings& s);
template <int CellHeight> void chainColourTritone(Workspace& ws, const Settings& s);
template <int CellHeight> void chainGreySolid(Workspace& ws, const Settings& s);
template <int CellHeight> void chainGreyOrdered(Workspace& ws, const Settings& s);
template <int CellHeight> void chainGreyErrorDiffusion(Workspace& ws, const Settings& s);
template <int CellHeight> void chainColourErrorDiffusion(Workspace& ws, const Settings& s);

// Low-resolution modes: the left/right halves of cells of 8, 2 or 1 lines (instantiated for
// each), the top/bottom halves of 8x8 cells, and the 64 x 48 blocks and chunks.
template <int CellHeight> void chainColourLowres(Workspace& ws, const Settings& s);
template <int CellHeight> void chainGreyLowres(Workspace& ws, const Settings& s);
void chainColourTopBottom(Workspace& ws, const Settings& s);
void chainGreyTopBottom(Workspace& ws, const Settings& s);
void chainBwBlocks(Workspace& ws, const Settings& s);
void chainGreyChunks(Workspace& ws, const Settings& s);
void chainColourBlocks(Workspace& ws, const Settings& s);

// Two-screen grey modes, Multichrome RGB-3, two-screen colour multicell, and the Timex hi-res
// black-and-white modes over the 512-wide work grey.
void chainTwoScreenTritone(Workspace& ws, const Settings& s);
void chainTwoScreenOrdered(Workspace& ws, const Settings& s);
void chainTwoScreenErrorDiffusion(Workspace& ws, const Settings& s);
void chainRgb3Ordered(Workspace& ws, const Settings& s);
void chainRgb3ErrorDiffusion(Workspace& ws, const Settings& s);
// One colour screen (channel 1..3) of an RGB-3 animation frame.
void channelRgb3Ordered(Workspace& ws, const Settings& s, int channel);
void channelRgb3ErrorDiffusion(Workspace& ws, const Settings& s, int channel);
void chainMulticell(Workspace& ws, const Settings& s);
void chainHiResSolid(Workspace& ws, const Settings& s);
void chainHiResOrdered(Workspace& ws, const Settings& s);
void chainHiResErrorDiffusion(Workspace& ws, const Settings& s);
void chainHiResTritone(Workspace& ws, const Settings& s);

// SAM Coupé modes: mode 4 (256 x 192), mode 3 (512 x 192) and laced mode 4 (256 x 384).
void chainSamGreyLevels4(Workspace& ws, const Settings& s);
void chainSamGreyOrdered4(Workspace& ws, const Settings& s);
void chainSamGreyErrorDiffusion4(Workspace& ws, const Settings& s);
void chainSamNearest4(Workspace& ws, const Settings& s);
void chainSamMidtone4(Workspace& ws, const Settings& s);
void chainSamErrorDiffusion4(Workspace& ws, const Settings& s);
void chainSamErrorDiffusionPythagoras4(Workspace& ws, const Settings& s);
void chainSamBest4(Workspace& ws, const Settings& s);
void chainSamGreyLevels3(Workspace& ws, const Settings& s);
void chainSamGreyOrdered3(Workspace& ws, const Settings& s);
void chainSamGreyErrorDiffusion3(Workspace& ws, const Settings& s);
void chainSamNearest3(Workspace& ws, const Settings& s);
void chainSamErrorDiffusion3(Workspace& ws, const Settings& s);
void chainSamNearestLace(Workspace& ws, const Settings& s);
void chainSamErrorDiffusionLace(Workspace& ws, const Settings& s);
void chainSamErrorDiffusionPythagorasLace(Workspace& ws, const Settings& s);

}  // namespace vextor
