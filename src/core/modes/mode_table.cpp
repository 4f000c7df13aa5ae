/*
 * Keeps the conversion modes and the groups their buttons belong to in two constant tables and
 * answers lookups by mode number or by group. A mode number is first turned into its row by
 * findMode(), and the panel and the screen kind are then read from that row. Whether a mode
 * converts animation frames takes one more step, from the row to its group. Both tables are fixed
 * at compile time, so the pointers, references and spans handed out stay valid for the whole run
 * and need no locking. The first row has to stay mode 0, because its panel stands in for unknown
 * numbers.
 */
#include "modes/mode_table.h"

#include <algorithm>

#include "modes/chains.h"
#include "modes/chains_best.h"

namespace vextor {

namespace {

using G = Group;
using LS = LabelSet;

// Option groups written as their letters, the way the panel's documentation lists them.
constexpr uint16_t groups(std::string_view letters) {
    // The position of a letter here is the bit number PanelConfig::has() tests, so the string must
    // keep the order of OptionGroup and match the one in optionGroupLetter(). For example "RUSZ"
    // finds positions 0, 1, 8 and 14 and gives 1 + 2 + 256 + 16384 = 16643. A letter missing from
    // the string makes find() return npos, and shifting by that is no constant expression, so a
    // mistyped row in the constexpr table fails to compile. The fifteen letters leave one bit of
    // the uint16_t free.
    constexpr std::string_view all = "RUEXDPGVSNWKQTZ";
    uint16_t bits = 0;
    for (char c : letters) bits = uint16_t(bits | (1u << all.find(c)));
    return bits;
}

// Shorthands for the extras column. They are plain ORs of Extra bits, so a row can add more to
// them, as mode 205 does with kCopyAll | kLists123.
constexpr uint8_t kNone = 0;
constexpr uint8_t kCopy123Lists = kCopy123 | kLists123;
constexpr uint8_t kCopy123NoBoost = kCopy123 | kBoostHidden;

// Tool-tip pieces: a kind word with its trailing blank, then the method words.
#define BW "Black&White "
// These have to be macros, because only adjacent string literals are joined by the compiler. COL
// "line art solid" " 64x192 " "attribure mask" becomes one literal that a const char* field can
// point at, with no string built at run time. The blanks at the joins are part of the pieces, so
// dropping one runs two words together in the tool tip.
#define COL "Colour "
#define GREY "Grey scale TV "
#define BEST "Colour closest to the picture, "

// Every enumerator of Group needs a row here, since groupInfo() dereferences its search result
// without testing it. On the first tab each frame starts where the one before it ends, as in 8 +
// 120 = 128 and 128 + 120 = 248, so changing one width means moving the frames after it. The first
// button ids are 20 apart, which leaves room for 20 consecutive ids per group; the largest group,
// SCR, has 15 modes. The last column is the switch that ModeEntry::convertsFrames() reads for all
// modes of the group.
constexpr GroupInfo kGroups[] = {
    {G::Scr, "SCR Modes", 0, 8, 120, 20, true},
    {G::Mlt, "MLT/Hicolor modes", 0, 128, 120, 40, true},
    {G::Ifli, "IFLI (for ZX 128)", 0, 248, 120, 60, false},
    {G::LowRes, "LowRes modes", 0, 368, 130, 80, true},
    {G::Laced, "Laced/special modes", 0, 498, 190, 100, true},
    {G::TimexHiRes, "Timex HiRes", 0, 688, 90, 120, false},
    {G::Sam4, "SAM Coup\u00e9 Mode 4", 1, 8, 140, 140, true},
    {G::Sam3, "SAM Coup\u00e9 Mode 3", 1, 150, 140, 160, false},
    {G::Sam4Lace, "SAM Mode 4 Interlace", 1, 292, 140, 180, false},
    {G::Best, "Best quality", 2, 8, 190, 200, true},
};

// Numbers must be unique, as a search stops at the first match. The row count of a panel equals
// the size of its label set, for example 9 with RGBA2B, so change both together. The chain's
// number follows the group's cell height: 8 for SCR, 1 for MLT and 2 for IFLI. Mode 103 runs
// chainGreySolid<2> without kReadsWorkGrey although mode 9 sets it for chainGreySolid<8>, because
// the flag concerns animation frames and the IFLI group converts none. Letting such a group
// convert frames means adding the flag to its grey rows, or they would read a stale workGrey.
constexpr ModeEntry kModes[] = {
    // number, group, label, hint, geometry, screen kind, flags,
    //  panel {rows, labels, option groups, extras, painter}, chain[, channel chain]
    {0, G::Scr, "B/W solid", BW "line art solid", 0, 0, kReadsWorkGrey,
     {1, LS::B, groups("RUSZ"), kNone, true}, chainBwSolid},
    {1, G::Scr, "B/W Rnd dither", BW "random dithered", 0, 0, kReadsWorkGrey,
     {2, LS::BC, groups("RUSZ"), kNone, true}, chainBwRandom},
    {2, G::Scr, "B/W OrdDith", BW "ordered dither", 0, 0, kReadsWorkGrey,
     {2, LS::BC, groups("RUSZ"), kLists1, true}, chainBwOrdered},
    {3, G::Scr, "B/W ErrDiff", BW "error diffusion", 0, 0, kReadsWorkGrey,
     {2, LS::BC, groups("RUSEXZ"), kNone, true}, chainBwErrorDiffusion},
    {4, G::Scr, "B/W Cluster art", BW "cluster dithered", 0, 0, kReadsWorkGrey,
     {2, LS::BC, groups("RUSGZ"), kNone, true}, chainBwCluster},
    {5, G::Scr, "B/W Tritone", BW "tri-tone dithered", 0, 0, kReadsWorkGrey,
     {2, LS::M, groups("RUSZ"), kNone, true}, chainBwTritone},
    {6, G::Scr, "Colour solid", COL "line art solid", 0, 1, 0,
     {5, LS::RGBAB, groups("DZ"), kCopy123, true}, chainColourSolid<8>},
    {7, G::Scr, "Colour OrdDith", COL "ordered dither", 0, 1, 0,
     {5, LS::RGBAB, groups("DZ"), kCopy123Lists, true}, chainColourOrdered<8>},
    {8, G::Scr, "Colour Tritone", COL "tri-tone dithered", 0, 1, 0,
     {9, LS::RGBA2B, groups("DZ"), kCopyAll, true}, chainColourTritone<8>},
    {9, G::Scr, "Grey Solid", GREY "solid", 0, 1, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUPVZ"), kNone, true}, chainGreySolid<8>},
    {10, G::Scr, "Grey OrdDith", GREY "ordered dither", 0, 1, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUPVZ"), kNone, true}, chainGreyOrdered<8>},
    {11, G::Scr, "Grey ErrDiff", GREY "error diffusion", 0, 1, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUPVEZ"), kNone, true}, chainGreyErrorDiffusion<8>},
    {12, G::Scr, "3x3 diff cluster", BW "diffusion cluster", 0, 0, kReadsWorkGrey,
     {2, LS::BC, groups("RUSZ"), kNone, true}, chainCluster3x3Diffusion},
    {13, G::Scr, "3x3 disp cluster", BW "dispersion cluster", 0, 0, kReadsWorkGrey,
     {2, LS::BC, groups("RUSZ"), kNone, true}, chainCluster3x3Dispersion},
    {14, G::Scr, "Errdiff col", COL "error diffusion", 0, 1, 0,
     {5, LS::RGBAB, groups("DEZ"), kCopy123NoBoost, true}, chainColourErrorDiffusion<8>},

    {50, G::Mlt, "Colour solid", COL "line art solid", 0, 2, 0,
     {5, LS::RGBAB, groups("DNW"), kCopy123, true}, chainColourSolid<1>},
    {51, G::Mlt, "Colour OrdDith", COL "ordered dither", 0, 2, 0,
     {5, LS::RGBAB, groups("DNW"), kCopy123Lists, true}, chainColourOrdered<1>},
    {52, G::Mlt, "Colour Tritone", COL "tri-tone dithered", 0, 2, 0,
     {9, LS::RGBA2B, groups("DNW"), kCopyAll, true}, chainColourTritone<1>},
    {53, G::Mlt, "Grey TV solid", GREY "solid", 0, 2, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUPVNW"), kNone, true}, chainGreySolid<1>},
    {54, G::Mlt, "Grey TV OrdDith", GREY "ordered dither", 0, 2, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUPVNW"), kNone, true}, chainGreyOrdered<1>},
    {55, G::Mlt, "Grey TV ErrDiff", GREY "error diffusion", 0, 2, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUPVENW"), kNone, true}, chainGreyErrorDiffusion<1>},
    {56, G::Mlt, "Colour Lowres", COL "line art solid" " 64x192 " "attribure mask", 0, 3, 0,
     {5, LS::RGBAB, groups("DNW"), kCopy123, false}, chainColourLowres<1>},
    {57, G::Mlt, "Grey Lowres", GREY "solid" " 64x192 " "attribure mask", 0, 3, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUVNW"), kNone, false}, chainGreyLowres<1>},
    {58, G::Mlt, "Errdiff col", COL "error diffusion", 0, 2, 0,
     {5, LS::RGBAB, groups("DENW"), kCopy123NoBoost, true}, chainColourErrorDiffusion<1>},

    {100, G::Ifli, "Colour solid", COL "line art solid", 0, 12, 0,
     {5, LS::RGBAB, groups("D"), kCopy123, true}, chainColourSolid<2>},
    {101, G::Ifli, "Colour OrdDith", COL "ordered dither", 0, 12, 0,
     {5, LS::RGBAB, groups("D"), kCopy123Lists, true}, chainColourOrdered<2>},
    {102, G::Ifli, "Colour Tritone", COL "tri-tone dithered", 0, 12, 0,
     {9, LS::RGBA2B, groups("D"), kCopyAll, true}, chainColourTritone<2>},
    {103, G::Ifli, "Grey TV solid", GREY "solid", 0, 12, kGreyRender,
     {2, LS::BC, groups("RUPV"), kNone, true}, chainGreySolid<2>},
    {104, G::Ifli, "Grey TV OrdDith", GREY "ordered dither", 0, 12, kGreyRender,
     {2, LS::BC, groups("RUPV"), kNone, true}, chainGreyOrdered<2>},
    {105, G::Ifli, "Grey TV ErrDiff", GREY "error diffusion", 0, 12, kGreyRender,
     {2, LS::BC, groups("RUEV"), kNone, true}, chainGreyErrorDiffusion<2>},
    {106, G::Ifli, "FLI Colour 64x96", COL "line art solid" " 64x96 " "attribure mask", 0, 10, 0,
     {5, LS::RGBAB, groups("D"), kCopy123, false}, chainColourLowres<2>},
    {107, G::Ifli, "FLI Grey 64x96", GREY "solid" " 64x96 " "attribure mask", 0, 10, kGreyRender,
     {2, LS::BC, groups("RUV"), kNone, false}, chainGreyLowres<2>},
    {108, G::Ifli, "Errdiff col", COL "error diffusion", 0, 12, 0,
     {5, LS::RGBAB, groups("DE"), kCopy123NoBoost, true}, chainColourErrorDiffusion<2>},

    {150, G::LowRes, "Col ATR 64x24", COL "low resolution " "attribure mask", 0, 4, 0,
     {5, LS::RGBAB, groups("D"), kCopy123, false}, chainColourLowres<8>},
    {151, G::LowRes, "Col ATR 32x48", COL "low resolution " "attribure mask", 0, 4, 0,
     {5, LS::RGBAB, groups("D"), kCopy123, false}, chainColourTopBottom},
    {152, G::LowRes, "Grey ATR 64x24", GREY "low resolution " "attribure mask", 0, 4, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUV"), kNone, false}, chainGreyLowres<8>},
    {153, G::LowRes, "Grey ATR 32x48", GREY "low resolution " "attribure mask", 0, 4, kGreyRender | kReadsWorkGrey,
     {2, LS::BC, groups("RUV"), kNone, false}, chainGreyTopBottom},
    {154, G::LowRes, "B/W Blocks 64x48", BW "low resolution " "solid", 0, 13, kReadsWorkGrey,
     {1, LS::B, groups("RU"), kNone, false}, chainBwBlocks},
    {155, G::LowRes, "Grey Chunks 64x48", GREY "low resolution " "chunks", 0, 5, kReadsWorkGrey,
     {2, LS::BC, groups("RK"), kNone, false}, chainGreyChunks},
    {156, G::LowRes, "Col Blocks 64x48", COL "low resolution " "solid", 0, 14, 0,
     {5, LS::RGBAB, groups("D"), kCopy123, false}, chainColourBlocks},

    {200, G::Laced, "Grey Gigascr/Lace tritone", GREY "Gigascreen/Lace " "tri-tone dithered", 0, 6, kReadsWorkGrey,
     {2, LS::B12, groups("R"), kNone, false}, chainTwoScreenTritone},
    {201, G::Laced, "Grey Gigascr/Lace OrdDith", GREY "Gigascreen/Lace " "ordered dither", 0, 6, kReadsWorkGrey,
     {2, LS::BC, groups("R"), kNone, false}, chainTwoScreenOrdered},
    {202, G::Laced, "Grey Gigascr/Lace errDiff", GREY "Gigascreen/Lace " "error diffusion", 0, 6, kReadsWorkGrey,
     {2, LS::BC, groups("RE"), kNone, false}, chainTwoScreenErrorDiffusion},
    {203, G::Laced, "Col. OrdDith Multichrome RGB3", COL "ordered dither" " Multichrome RGB-3", 0, 11, 0,
     {4, LS::RGBA, groups(""), kCopy123Lists, false}, chainRgb3Ordered, channelRgb3Ordered},
    {204, G::Laced, "Col. ErrDiff Multichrome RGB3", COL "error diffusion" " Multichrome RGB-3", 0, 11, 0,
     {4, LS::RGBA, groups("E"), kCopy123NoBoost, false}, chainRgb3ErrorDiffusion, channelRgb3ErrorDiffusion},
    {205, G::Laced, "Col. Gigascr/Lace Multicell", COL "Gigascreen/Lace " "ordered dither", 0, 7, 0,
     {10, LS::RGBA2BB, groups("D"), kCopyAll | kLists123, false}, chainMulticell},

    {250, G::TimexHiRes, "Solid", BW "line art solid", 1, 8, 0,
     {1, LS::B, groups("R"), kNone, false}, chainHiResSolid},
    {251, G::TimexHiRes, "Ordered", BW "ordered dither", 1, 8, 0,
     {2, LS::BC, groups("R"), kLists1, false}, chainHiResOrdered},
    {252, G::TimexHiRes, "ErrDiff", BW "error diffusion", 1, 8, 0,
     {2, LS::BC, groups("REX"), kNone, false}, chainHiResErrorDiffusion},
    {253, G::TimexHiRes, "Tritone", BW "tri-tone dithered", 1, 8, 0,
     {2, LS::M, groups("R"), kNone, false}, chainHiResTritone},

    {300, G::Sam4, "Grey fastink solid", "SAM Mode 4 15 gray levels", 0, 19, kReadsWorkGrey,
     {2, LS::BC, groups("R"), kNone, true}, chainSamGreyLevels4},
    {301, G::Sam4, "Grey fastink ordered", "SAM Mode 4 15 gray levels ordered dither", 0, 19, kReadsWorkGrey,
     {2, LS::BC, groups("R"), kNone, true}, chainSamGreyOrdered4},
    {302, G::Sam4, "Grey fastink errdiff", "SAM Mode 4 15 gray levels error diffusion", 0, 19, kReadsWorkGrey,
     {2, LS::BC, groups("RUPVE"), kNone, true}, chainSamGreyErrorDiffusion4},
    {303, G::Sam4, "Colour solid quantised", "SAM Mode 4 solid quantised colour", 0, 20, kOutlinesPaletteArea,
     {4, LS::RGBA, groups("QT"), kCopy123, true}, chainSamNearest4},
    {304, G::Sam4, "Midtone Colour", "SAM Mode 4 checkboard quantisation", 0, 20, kOutlinesPaletteArea,
     {5, LS::RGBAM, groups("QT"), kCopy123 | kRow5PaletteBase, true}, chainSamMidtone4},
    {305, G::Sam4, "ErrDiff Colour", "SAM Mode 4 quantised error diffusion (with simple quantisation)", 0, 20, kOutlinesPaletteArea,
     {4, LS::RGBA, groups("QTE"), kCopy123NoBoost, true}, chainSamErrorDiffusion4},
    {306, G::Sam4, "ErrDiff Col. Pythagoras", "SAM Mode 4 quantised error diffusion (with Pythagoras quantisation)", 0, 20, kOutlinesPaletteArea,
     {4, LS::RGBA, groups("QTE"), kCopy123NoBoost, true}, chainSamErrorDiffusionPythagoras4},

    {350, G::Sam3, "Grey levels", "SAM Mode 3 4 gray levels", 1, 21, 0,
     {2, LS::BC, groups("R"), kNone, false}, chainSamGreyLevels3},
    {351, G::Sam3, "Grey ordered dither", "SAM Mode 3 4 gray levels, ordered dither", 1, 21, 0,
     {2, LS::BC, groups("R"), kNone, false}, chainSamGreyOrdered3},
    {352, G::Sam3, "Grey error diffusion", "SAM Mode 3 4 gray levels error diffusion", 1, 21, 0,
     {2, LS::BC, groups("RUVE"), kNone, false}, chainSamGreyErrorDiffusion3},
    {353, G::Sam3, "Col. quantised", "SAM Mode 3 4 colours", 2, 21, kOutlinesPaletteArea,
     {4, LS::RGBA, groups("Q"), kCopy123, false}, chainSamNearest3},
    {354, G::Sam3, "Col. error diffusion", "SAM Mode 3 4 colours error diffusion", 2, 21, kOutlinesPaletteArea,
     {4, LS::RGBA, groups("QTE"), kCopy123NoBoost, false}, chainSamErrorDiffusion3},

    // The interlaced quantiser reads rows 1..3 as red, green and blue offsets like the other
    // quantised SAM modes, and row 4 drives all three, so the rows carry those names.
    {400, G::Sam4Lace, "Colour quantised", "SAM Mode 4 Laced colour quantised", 3, 22, 0,
     {4, LS::RGBA, groups("R"), kNone, false}, chainSamNearestLace},
    {401, G::Sam4Lace, "Col. error diff. simple", "SAM Mode 4 Laced colour error diffusion simple", 3, 22, 0,
     {4, LS::RGBA, groups("QTE"), kCopy123NoBoost, false}, chainSamErrorDiffusionLace},
    {402, G::Sam4Lace, "Col. error diff. Pythagoras", "SAM Mode 4 Laced colour error diffusion pythagoras", 3, 22, 0,
     {4, LS::RGBA, groups("QTE"), kCopy123NoBoost, false}, chainSamErrorDiffusionPythagorasLace},

    // Colours and dithering chosen together by the colour difference to the picture; "error
    // diffusion %" is the dither strength.
    {500, G::Best, "Best 8x8 diffused", BEST "error diffusion", 0, 1, 0,
     {4, LS::RGBA, groups("UEZ"), kCopy123NoBoost, true}, chainBest<8, best::Dither::Diffused>},
    {501, G::Best, "Best 8x8 ordered", BEST "ordered dither", 0, 1, 0,
     {4, LS::RGBA, groups("UEZ"), kCopy123NoBoost, true}, chainBest<8, best::Dither::Ordered>},
    {502, G::Best, "Best 8x1 diffused", BEST "error diffusion" " 8x1 cells", 0, 2, 0,
     {4, LS::RGBA, groups("UENW"), kCopy123NoBoost, true}, chainBest<1, best::Dither::Diffused>},
    {503, G::Best, "Best 8x2 diffused", BEST "error diffusion" " 8x2 cells", 0, 12, 0,
     {4, LS::RGBA, groups("UE"), kCopy123NoBoost, true}, chainBest<2, best::Dither::Diffused>},
};

#undef BW
#undef COL
#undef GREY
#undef BEST

// Stops the build when a row is lost or added by accident: the groups hold 15 + 9 + 9 + 7 + 6 + 4
// + 7 + 5 + 3 + 4 = 69 modes in table order. Raise the number together with the table. It checks
// the count alone, so a repeated mode number still passes.
static_assert(std::size(kModes) == 69);

}  // namespace

// The span views the table itself, with the rows in ascending mode number and the modes of a group
// next to each other. An index into it is not a mode number: mode 50 sits at index 15.
std::span<const ModeEntry> modeTable() { return kModes; }
// Gives the groups in the order of the Group enumerators, which is also ascending order of their
// first button ids.
std::span<const GroupInfo> modeGroups() { return kGroups; }

// Searches from the front because the numbers have gaps between the groups and can't serve as
// indexes. With at most 69 comparisons no separate index is kept, and there is nothing to update
// when a row is added.
const ModeEntry* findMode(int number) {
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [number](const ModeEntry& m) { return m.number == number; });
    // Any number without a row ends here as nullptr, negative ones included: 14 finds "Errdiff
    // col", while 15 falls in the gap before 50 and finds nothing. Callers have to test the result
    // before using it.
    return it == std::end(kModes) ? nullptr : &*it;
}

// Both conditions have to hold, and the chain is tested first, so a mode that can't run is refused
// whatever its group says. Mode 150 has a chain and its group allows frames, which gives true;
// mode 100 has a chain too, but the IFLI group gives false. The name on the right is the data
// field of GroupInfo, so this is no recursion.
bool ModeEntry::convertsFrames() const { return chain && groupInfo(group).convertsFrames; }

// Points into the mode's row instead of copying the panel, and passes the nullptr of findMode()
// on. Use this one where an unknown number has to be told apart from a real mode.
const PanelConfig* findPanelConfig(int mode) {
    const ModeEntry* m = findMode(mode);
    return m ? &m->panel : nullptr;
}

// Falls back on the first row, so the reference is valid for every number: 15 gets the panel with
// the single BRIGHT row of mode 0. The caller can't tell the fallback from a real answer, and
// moving another mode to the top of the table would change it.
const PanelConfig& panelConfig(int mode) {
    const PanelConfig* p = findPanelConfig(mode);
    return p ? *p : kModes[0].panel;
}

// The failure value is -1 because 0 is a real screen kind, the one of mode 0. Several modes share
// a kind, for example 6 and 500 both give 1, so the mode can't be worked back from the result.
int screenKindOf(int mode) {
    const ModeEntry* m = findMode(mode);
    return m ? m->screenKind : -1;
}

// The result of the search is dereferenced directly, which relies on kGroups having a row for each
// enumerator. Add the row in the same change as a new Group value.
const GroupInfo& groupInfo(Group group) {
    return *std::find_if(std::begin(kGroups), std::end(kGroups),
                         [group](const GroupInfo& g) { return g.group == group; });
}

}  // namespace vextor
