#include "modes/mode_table.h"

#include <algorithm>

#include "modes/chains.h"

namespace vextor {

namespace {

using G = Group;
using R = Render;

// Tool-tip pieces: a kind word with its trailing blank, then the method words.
#define BW "Black&White "
#define COL "Colour "
#define GREY "Grey scale TV "

constexpr GroupInfo kGroups[] = {
    {G::Scr, "SCR Modes", 0, 8, 120, 20},
    {G::Mlt, "MLT/Hicolor modes", 0, 128, 120, 40},
    {G::Ifli, "IFLI (for ZX 128)", 0, 248, 120, 60},
    {G::LowRes, "LowRes modes", 0, 368, 130, 80},
    {G::Laced, "Laced/special modes", 0, 498, 190, 100},
    {G::TimexHiRes, "Timex HiRes", 0, 688, 90, 120},
    {G::Sam4, "SAM Coup\u00e9 Mode 4", 1, 8, 140, 140},
    {G::Sam3, "SAM Coup\u00e9 Mode 3", 1, 150, 140, 160},
    {G::Sam4Lace, "SAM Mode 4 Interlace", 1, 292, 140, 180},
};

constexpr ModeEntry kModes[] = {
    // number, group, label, hint, geometry, screen kind, render, grey render, chain
    {0, G::Scr, "B/W solid", BW "line art solid", 0, 0, R::Cells8, false, chainBwSolid},
    {1, G::Scr, "B/W Rnd dither", BW "random dithered", 0, 0, R::Cells8, false, chainBwRandom},
    {2, G::Scr, "B/W OrdDith", BW "ordered dither", 0, 0, R::Cells8, false, chainBwOrdered},
    {3, G::Scr, "B/W ErrDiff", BW "error diffusion", 0, 0, R::Cells8, false, chainBwErrorDiffusion},
    {4, G::Scr, "B/W Cluster art", BW "cluster dithered", 0, 0, R::Cells8, false, chainBwCluster},
    {5, G::Scr, "B/W Tritone", BW "tri-tone dithered", 0, 0, R::Cells8, false, chainBwTritone},
    {6, G::Scr, "Colour solid", COL "line art solid", 0, 1, R::Cells8, false, chainColourSolid<8>},
    {7, G::Scr, "Colour OrdDith", COL "ordered dither", 0, 1, R::Cells8, false, chainColourOrdered<8>},
    {8, G::Scr, "Colour Tritone", COL "tri-tone dithered", 0, 1, R::Cells8, false, chainColourTritone<8>},
    {9, G::Scr, "Grey Solid", GREY "solid", 0, 1, R::Cells8, true, chainGreySolid<8>},
    {10, G::Scr, "Grey OrdDith", GREY "ordered dither", 0, 1, R::Cells8, true, chainGreyOrdered<8>},
    {11, G::Scr, "Grey ErrDiff", GREY "error diffusion", 0, 1, R::Cells8, true, chainGreyErrorDiffusion<8>},
    {12, G::Scr, "3x3 diff cluster", BW "diffusion cluster", 0, 0, R::Cells8, false, chainCluster3x3Diffusion},
    {13, G::Scr, "3x3 disp cluster", BW "dispersion cluster", 0, 0, R::Cells8, false, chainCluster3x3Dispersion},
    {14, G::Scr, "Errdiff col", COL "error diffusion", 0, 1, R::Cells8, false, chainColourErrorDiffusion<8>},

    {50, G::Mlt, "Colour solid", COL "line art solid", 0, 2, R::ColourDraw, false, chainColourSolid<1>},
    {51, G::Mlt, "Colour OrdDith", COL "ordered dither", 0, 2, R::ColourDraw, false, chainColourOrdered<1>},
    {52, G::Mlt, "Colour Tritone", COL "tri-tone dithered", 0, 2, R::ColourDraw, false, chainColourTritone<1>},
    {53, G::Mlt, "Grey TV solid", GREY "solid", 0, 2, R::ColourDraw, true, chainGreySolid<1>},
    {54, G::Mlt, "Grey TV OrdDith", GREY "ordered dither", 0, 2, R::ColourDraw, true, chainGreyOrdered<1>},
    {55, G::Mlt, "Grey TV ErrDiff", GREY "error diffusion", 0, 2, R::ColourDraw, true, chainGreyErrorDiffusion<1>},
    {56, G::Mlt, "Colour Lowres", COL "line art solid" " 64x192 " "attribure mask", 0, 3, R::ColourDraw, false, chainColourLowres<1>},
    {57, G::Mlt, "Grey Lowres", GREY "solid" " 64x192 " "attribure mask", 0, 3, R::ColourDraw, true, chainGreyLowres<1>},
    {58, G::Mlt, "Errdiff col", COL "error diffusion", 0, 2, R::ColourDraw, false, chainColourErrorDiffusion<1>},

    {100, G::Ifli, "Colour solid", COL "line art solid", 0, 12, R::Cells2, false, chainColourSolid<2>},
    {101, G::Ifli, "Colour OrdDith", COL "ordered dither", 0, 12, R::Cells2, false, chainColourOrdered<2>},
    {102, G::Ifli, "Colour Tritone", COL "tri-tone dithered", 0, 12, R::Cells2, false, chainColourTritone<2>},
    {103, G::Ifli, "Grey TV solid", GREY "solid", 0, 12, R::Cells2, true, chainGreySolid<2>},
    {104, G::Ifli, "Grey TV OrdDith", GREY "ordered dither", 0, 12, R::Cells2, true, chainGreyOrdered<2>},
    {105, G::Ifli, "Grey TV ErrDiff", GREY "error diffusion", 0, 12, R::Cells2, true, chainGreyErrorDiffusion<2>},
    {106, G::Ifli, "FLI Colour 64x96", COL "line art solid" " 64x96 " "attribure mask", 0, 10, R::Cells2, false, chainColourLowres<2>},
    {107, G::Ifli, "FLI Grey 64x96", GREY "solid" " 64x96 " "attribure mask", 0, 10, R::Cells2, true, chainGreyLowres<2>},
    {108, G::Ifli, "Errdiff col", COL "error diffusion", 0, 12, R::Cells2, false, chainColourErrorDiffusion<2>},

    {150, G::LowRes, "Col ATR 64x24", COL "low resolution " "attribure mask", 0, 4, R::Cells8, false, chainColourLowres<8>},
    {151, G::LowRes, "Col ATR 32x48", COL "low resolution " "attribure mask", 0, 4, R::Cells8, false, chainColourTopBottom},
    {152, G::LowRes, "Grey ATR 64x24", GREY "low resolution " "attribure mask", 0, 4, R::Cells8, true, chainGreyLowres<8>},
    {153, G::LowRes, "Grey ATR 32x48", GREY "low resolution " "attribure mask", 0, 4, R::Cells8, true, chainGreyTopBottom},
    {154, G::LowRes, "B/W Blocks 64x48", BW "low resolution " "solid", 0, 13, R::Cells8, false, chainBwBlocks},
    {155, G::LowRes, "Grey Chunks 64x48", GREY "low resolution " "chunks", 0, 5, R::Cells8, false, chainGreyChunks},
    {156, G::LowRes, "Col Blocks 64x48", COL "low resolution " "solid", 0, 14, R::Cells8, false, chainColourBlocks},

    {200, G::Laced, "Grey Gigascr/Lace tritone", GREY "Gigascreen/Lace " "tri-tone dithered", 0, 6, R::TwoScreens, false, chainTwoScreenTritone},
    {201, G::Laced, "Grey Gigascr/Lace OrdDith", GREY "Gigascreen/Lace " "ordered dither", 0, 6, R::TwoScreens, false, chainTwoScreenOrdered},
    {202, G::Laced, "Grey Gigascr/Lace errDiff", GREY "Gigascreen/Lace " "error diffusion", 0, 6, R::TwoScreens, false, chainTwoScreenErrorDiffusion},
    {203, G::Laced, "Col. OrdDith Multichrome RGB3", COL "ordered dither" " Multichrome RGB-3", 0, 11, R::RgbPlanes, false, chainRgb3Ordered},
    {204, G::Laced, "Col. ErrDiff Multichrome RGB3", COL "error diffusion" " Multichrome RGB-3", 0, 11, R::RgbPlanes, false, chainRgb3ErrorDiffusion},
    {205, G::Laced, "Col. Gigascr/Lace Multicell", COL "Gigascreen/Lace " "ordered dither", 0, 7, R::TwoScreens, false, chainMulticell},

    {250, G::TimexHiRes, "Solid", BW "line art solid", 1, 8, R::HiRes, false, chainHiResSolid},
    {251, G::TimexHiRes, "Ordered", BW "ordered dither", 1, 8, R::HiRes, false, chainHiResOrdered},
    {252, G::TimexHiRes, "ErrDiff", BW "error diffusion", 1, 8, R::HiRes, false, chainHiResErrorDiffusion},
    {253, G::TimexHiRes, "Tritone", BW "tri-tone dithered", 1, 8, R::HiRes, false, chainHiResTritone},

    {300, G::Sam4, "Grey fastink solid", "SAM Mode 4 15 gray levels", 0, 19, R::Palette256, false, chainSamGreyLevels4},
    {301, G::Sam4, "Grey fastink ordered", "SAM Mode 4 15 gray levels ordered dither", 0, 19, R::Palette256, false, chainSamGreyOrdered4},
    {302, G::Sam4, "Grey fastink errdiff", "SAM Mode 4 15 gray levels error diffusion", 0, 19, R::Palette256, false, chainSamGreyErrorDiffusion4},
    {303, G::Sam4, "Colour solid quantised", "SAM Mode 4 solid quantised colour", 0, 20, R::Palette256, false, chainSamNearest4},
    {304, G::Sam4, "Midtone Colour", "SAM Mode 4 checkboard quantisation", 0, 20, R::Palette256, false, chainSamMidtone4},
    {305, G::Sam4, "ErrDiff Colour", "SAM Mode 4 quantised error diffusion (with simple quantisation)", 0, 20, R::Palette256, false, chainSamErrorDiffusion4},
    {306, G::Sam4, "ErrDiff Col. Pythagoras", "SAM Mode 4 quantised error diffusion (with Pythagoras quantisation)", 0, 20, R::Palette256, false, chainSamErrorDiffusionPythagoras4},

    {350, G::Sam3, "Grey levels", "SAM Mode 3 4 gray levels", 1, 21, R::Palette512, false, chainSamGreyLevels3},
    {351, G::Sam3, "Grey ordered dither", "SAM Mode 3 4 gray levels, ordered dither", 1, 21, R::Palette512, false, chainSamGreyOrdered3},
    {352, G::Sam3, "Grey error diffusion", "SAM Mode 3 4 gray levels error diffusion", 1, 21, R::Palette512, false, chainSamGreyErrorDiffusion3},
    {353, G::Sam3, "Col. quantised", "SAM Mode 3 4 colours", 2, 21, R::Palette512, false, chainSamNearest3},
    {354, G::Sam3, "Col. error diffusion", "SAM Mode 3 4 colours error diffusion", 2, 21, R::Palette512, false, chainSamErrorDiffusion3},

    {400, G::Sam4Lace, "Colour quantised", "SAM Mode 4 Laced colour quantised", 3, 22, R::PaletteLace, false, chainSamNearestLace},
    {401, G::Sam4Lace, "Col. error diff. simple", "SAM Mode 4 Laced colour error diffusion simple", 3, 22, R::PaletteLace, false, chainSamErrorDiffusionLace},
    {402, G::Sam4Lace, "Col. error diff. Pythagoras", "SAM Mode 4 Laced colour error diffusion pythagoras", 3, 22, R::PaletteLace, false, chainSamErrorDiffusionPythagorasLace},
};

#undef BW
#undef COL
#undef GREY

static_assert(std::size(kModes) == 65);

}  // namespace

std::span<const ModeEntry> modeTable() { return kModes; }
std::span<const GroupInfo> modeGroups() { return kGroups; }

const ModeEntry* findMode(int number) {
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [number](const ModeEntry& m) { return m.number == number; });
    return it == std::end(kModes) ? nullptr : &*it;
}

const GroupInfo& groupInfo(Group group) {
    return *std::find_if(std::begin(kGroups), std::end(kGroups),
                         [group](const GroupInfo& g) { return g.group == group; });
}

}  // namespace vextor
