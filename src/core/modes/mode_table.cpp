/*
 * Holds two constant tables, the button groups with their place in the window and the conversion
 * modes with their label, screen kind, option panel and chain function, and answers lookups in
 * them. A mode row names its group by enum value, and groupInfo turns that into the group's row
 * when something common to the whole group is needed, such as whether it converts frames. The
 * other lookups start from a mode number and go through findMode, differing in what they give for
 * an unknown number: null, the first row's panel, or -1. Everything is built at compile time and
 * never changes, so the pointers, references and spans handed out stay valid for the whole run.
 */
#include "modes/mode_table.h"

#include <algorithm>

#include "modes/chains.h"
#include "modes/chains_best.h"
#include "modes/chains_gigascreen_best.h"

namespace vextor {

namespace {

using G = Group;
using LS = LabelSet;

// Option groups written as their letters, the way the panel's documentation lists them.
constexpr uint16_t groups(std::string_view letters) {
    // A letter's place in this string is its bit number: R is bit 0, U bit 1, E bit 2, and so on
    // to Z at bit 14. Reordering the string or inserting a letter before the end therefore changes
    // the masks of the modes below, and whatever tests those bits has to change with it. Append
    // new letters instead; the 16-bit result has room for one more after Z, and a seventeenth
    // letter would be cut off by the cast.
    constexpr std::string_view all = "RUEXDPGVSNWKQTZ";
    uint16_t bits = 0;
    // For "RUSZ" the bits 0, 1, 8 and 14 are set, giving 0x4103. The order of the letters in the
    // argument and repeats make no difference, because the bits are OR-ed together, and an empty
    // string gives 0, a panel with none of these groups. A letter that is not in the list makes
    // find return npos, and shifting by that is not allowed in a constant expression, so a
    // mistyped letter in the constexpr table stops the build instead of giving a wrong mask.
    for (char c : letters) bits = uint16_t(bits | (1u << all.find(c)));
    return bits;
}

// Shared by the single-screen ordered colour modes (7, 51 and 101) and the ordered RGB3 mode 203,
// so a change here reaches all four. Mode 205 spells out its own combination because it takes
// kCopyAll in place of kCopy123. The result is kept in eight bits, so a flag above bit 7 would be
// lost.
constexpr uint8_t kCopy123Lists = kCopy123 | kLists123;
// Used by the colour modes that diffuse the error and by the whole Best group, including mode 501,
// which is ordered. Changing it alters the panels of all of them at once; a mode that needs
// something different should get its own combination in its row.
constexpr uint8_t kCopy123NoBoost = kCopy123 | kBoostHidden;

// Tool-tip pieces: a kind word with its trailing blank, then the method words.
#define BW "Black&White "
// These are macros and not constants because the hints are joined by the compiler from
// neighbouring string literals, which works only with literals. COL "ordered dither" " Multichrome
// RGB-3" becomes "Colour ordered dither Multichrome RGB-3". Nothing adds a blank between the
// pieces, so each one has to bring its own; without the trailing blank here the words would run
// together.
#define COL "Colour "
// A piece in the middle needs a blank at its end as well: GREY "Gigascreen/Lace " "tri-tone
// dithered" reads "Grey scale TV Gigascreen/Lace tri-tone dithered".
#define GREY "Grey scale TV "
// Ends in a comma and a blank since the method follows as a second phrase: BEST "error diffusion"
// " 8x1 cells" reads "Colour closest to the picture, error diffusion 8x1 cells". The four short
// names are undefined again right after the mode table, so they cannot replace the same words in
// later code.
#define BEST "Colour closest to the picture, "

// Each tab lays its groups out from x = 8. On tab 0 they touch, each x being the previous x plus
// width (8 + 120 = 128, 128 + 120 = 248, up to 498 + 190 = 688), while tab 1 leaves two units
// between them (8 + 140 = 148, next at 150). Widening a group means moving those to its right. The
// first button ids are 20 apart, from 20 to 200; the largest group, Scr, has 15 modes, so ids
// counted up one per mode stay clear of the next group's. Keep that in mind before a group grows
// past 20.
constexpr GroupInfo kGroups[] = {
    {.group = G::Scr, .name = "scr", .title = "SCR Modes", .tab = 0, .x = 8, .width = 120,
     .firstButtonId = 20, .convertsFrames = true},
    {.group = G::Mlt, .name = "mlt", .title = "MLT/Hicolor modes", .tab = 0, .x = 128, .width = 120,
     .firstButtonId = 40, .convertsFrames = true},
    {.group = G::Ifli, .name = "ifli", .title = "IFLI (for ZX 128)", .tab = 0, .x = 248, .width = 120,
     .firstButtonId = 60, .convertsFrames = false},
    {.group = G::LowRes, .name = "lowres", .title = "LowRes modes", .tab = 0, .x = 368, .width = 130,
     .firstButtonId = 80, .convertsFrames = true},
    {.group = G::Laced, .name = "laced", .title = "Laced/special modes", .tab = 0, .x = 498, .width = 190,
     .firstButtonId = 100, .convertsFrames = true},
    {.group = G::TimexHiRes, .name = "timex", .title = "Timex HiRes", .tab = 0, .x = 688, .width = 90,
     .firstButtonId = 120, .convertsFrames = false},
    {.group = G::Sam4, .name = "sam4", .title = "SAM Coup\u00e9 Mode 4", .tab = 1, .x = 8, .width = 140,
     .firstButtonId = 140, .convertsFrames = true},
    {.group = G::Sam3, .name = "sam3", .title = "SAM Coup\u00e9 Mode 3", .tab = 1, .x = 150, .width = 140,
     .firstButtonId = 160, .convertsFrames = false},
    {.group = G::Sam4Lace, .name = "sam4-lace", .title = "SAM Mode 4 Interlace", .tab = 1, .x = 292, .width = 140,
     .firstButtonId = 180, .convertsFrames = false},
    {.group = G::Best, .name = "best", .title = "Best quality", .tab = 2, .x = 8, .width = 190,
     .firstButtonId = 200, .convertsFrames = true},
};

// Rows are found by .number and not by position: mode 50 is the sixteenth row. Only the first
// row's position matters, as panelConfig falls back on it. Several fields go together and should
// change together. A label set always comes with the same row count (B with 1, BC with 2, RGBA
// with 4, RGBAB with 5). A chain's numeric template argument agrees with the screen kind: <8> with
// kinds 1 and 4, <1> with 2 and 3, <2> with 12 and 10. Fields left out take their defaults, and
// designators must keep the order in which the members are declared.
constexpr ModeEntry kModes[] = {
    {.number = 0, .group = G::Scr, .label = "B/W solid", .hint = BW "line art solid", .screenKind = 0,
     .flags = kReadsWorkGrey, .panel = {.rows = 1, .labels = LS::B, .groups = groups("RUSZ"), .painter = true},
     .chain = chainBwSolid},
    {.number = 1, .group = G::Scr, .label = "B/W Rnd dither", .hint = BW "random dithered", .screenKind = 0,
     .flags = kReadsWorkGrey, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUSZ"), .painter = true},
     .chain = chainBwRandom},
    {.number = 2, .group = G::Scr, .label = "B/W OrdDith", .hint = BW "ordered dither", .screenKind = 0,
     .flags = kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUSZ"), .extras = kLists1, .painter = true},
     .chain = chainBwOrdered},
    {.number = 3, .group = G::Scr, .label = "B/W ErrDiff", .hint = BW "error diffusion", .screenKind = 0,
     .flags = kReadsWorkGrey, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUSEXZ"), .painter = true},
     .chain = chainBwErrorDiffusion},
    {.number = 4, .group = G::Scr, .label = "B/W Cluster art", .hint = BW "cluster dithered", .screenKind = 0,
     .flags = kReadsWorkGrey, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUSGZ"), .painter = true},
     .chain = chainBwCluster},
    {.number = 5, .group = G::Scr, .label = "B/W Tritone", .hint = BW "tri-tone dithered", .screenKind = 0,
     .flags = kReadsWorkGrey, .panel = {.rows = 2, .labels = LS::M, .groups = groups("RUSZ"), .painter = true},
     .chain = chainBwTritone},
    {.number = 6, .group = G::Scr, .label = "Colour solid", .hint = COL "line art solid", .screenKind = 1,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DZ"), .extras = kCopy123, .painter = true},
     .chain = chainColourSolid<8>},
    {.number = 7, .group = G::Scr, .label = "Colour OrdDith", .hint = COL "ordered dither", .screenKind = 1,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DZ"), .extras = kCopy123Lists, .painter = true},
     .chain = chainColourOrdered<8>},
    {.number = 8, .group = G::Scr, .label = "Colour Tritone", .hint = COL "tri-tone dithered", .screenKind = 1,
     .panel = {.rows = 9, .labels = LS::RGBA2B, .groups = groups("DZ"), .extras = kCopyAll, .painter = true},
     .chain = chainColourTritone<8>},
    {.number = 9, .group = G::Scr, .label = "Grey Solid", .hint = GREY "solid", .screenKind = 1,
     .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPVZ"), .painter = true}, .chain = chainGreySolid<8>},
    {.number = 10, .group = G::Scr, .label = "Grey OrdDith", .hint = GREY "ordered dither", .screenKind = 1,
     .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPVZ"), .painter = true}, .chain = chainGreyOrdered<8>},
    {.number = 11, .group = G::Scr, .label = "Grey ErrDiff", .hint = GREY "error diffusion", .screenKind = 1,
     .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPVEZ"), .painter = true},
     .chain = chainGreyErrorDiffusion<8>},
    {.number = 12, .group = G::Scr, .label = "3x3 diff cluster", .hint = BW "diffusion cluster", .screenKind = 0,
     .flags = kReadsWorkGrey, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUSZ"), .painter = true},
     .chain = chainCluster3x3Diffusion},
    {.number = 13, .group = G::Scr, .label = "3x3 disp cluster", .hint = BW "dispersion cluster", .screenKind = 0,
     .flags = kReadsWorkGrey, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUSZ"), .painter = true},
     .chain = chainCluster3x3Dispersion},
    {.number = 14, .group = G::Scr, .label = "Errdiff col", .hint = COL "error diffusion", .screenKind = 1,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DEZ"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainColourErrorDiffusion<8>},

    {.number = 50, .group = G::Mlt, .label = "Colour solid", .hint = COL "line art solid", .screenKind = 2,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DNW"), .extras = kCopy123, .painter = true},
     .chain = chainColourSolid<1>},
    {.number = 51, .group = G::Mlt, .label = "Colour OrdDith", .hint = COL "ordered dither", .screenKind = 2,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DNW"), .extras = kCopy123Lists, .painter = true},
     .chain = chainColourOrdered<1>},
    {.number = 52, .group = G::Mlt, .label = "Colour Tritone", .hint = COL "tri-tone dithered", .screenKind = 2,
     .panel = {.rows = 9, .labels = LS::RGBA2B, .groups = groups("DNW"), .extras = kCopyAll, .painter = true},
     .chain = chainColourTritone<1>},
    {.number = 53, .group = G::Mlt, .label = "Grey TV solid", .hint = GREY "solid", .screenKind = 2,
     .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPVNW"), .painter = true}, .chain = chainGreySolid<1>},
    {.number = 54, .group = G::Mlt, .label = "Grey TV OrdDith", .hint = GREY "ordered dither", .screenKind = 2,
     .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPVNW"), .painter = true}, .chain = chainGreyOrdered<1>},
    {.number = 55, .group = G::Mlt, .label = "Grey TV ErrDiff", .hint = GREY "error diffusion", .screenKind = 2,
     .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPVENW"), .painter = true},
     .chain = chainGreyErrorDiffusion<1>},
    {.number = 56, .group = G::Mlt, .label = "Colour Lowres", .hint = COL "line art solid" " 64x192 " "attribure mask",
     .screenKind = 3, .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DNW"), .extras = kCopy123},
     .chain = chainColourLowres<1>},
    {.number = 57, .group = G::Mlt, .label = "Grey Lowres", .hint = GREY "solid" " 64x192 " "attribure mask",
     .screenKind = 3, .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUVNW")}, .chain = chainGreyLowres<1>},
    {.number = 58, .group = G::Mlt, .label = "Errdiff col", .hint = COL "error diffusion", .screenKind = 2,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DENW"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainColourErrorDiffusion<1>},

    {.number = 100, .group = G::Ifli, .label = "Colour solid", .hint = COL "line art solid", .screenKind = 12,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("D"), .extras = kCopy123, .painter = true},
     .chain = chainColourSolid<2>},
    {.number = 101, .group = G::Ifli, .label = "Colour OrdDith", .hint = COL "ordered dither", .screenKind = 12,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("D"), .extras = kCopy123Lists, .painter = true},
     .chain = chainColourOrdered<2>},
    {.number = 102, .group = G::Ifli, .label = "Colour Tritone", .hint = COL "tri-tone dithered", .screenKind = 12,
     .panel = {.rows = 9, .labels = LS::RGBA2B, .groups = groups("D"), .extras = kCopyAll, .painter = true},
     .chain = chainColourTritone<2>},
    {.number = 103, .group = G::Ifli, .label = "Grey TV solid", .hint = GREY "solid", .screenKind = 12,
     .flags = kGreyRender, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPV"), .painter = true},
     .chain = chainGreySolid<2>},
    {.number = 104, .group = G::Ifli, .label = "Grey TV OrdDith", .hint = GREY "ordered dither", .screenKind = 12,
     .flags = kGreyRender, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPV"), .painter = true},
     .chain = chainGreyOrdered<2>},
    {.number = 105, .group = G::Ifli, .label = "Grey TV ErrDiff", .hint = GREY "error diffusion", .screenKind = 12,
     .flags = kGreyRender, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUEV"), .painter = true},
     .chain = chainGreyErrorDiffusion<2>},
    {.number = 106, .group = G::Ifli, .label = "FLI Colour 64x96",
     .hint = COL "line art solid" " 64x96 " "attribure mask", .screenKind = 10,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("D"), .extras = kCopy123},
     .chain = chainColourLowres<2>},
    {.number = 107, .group = G::Ifli, .label = "FLI Grey 64x96", .hint = GREY "solid" " 64x96 " "attribure mask",
     .screenKind = 10, .flags = kGreyRender, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUV")},
     .chain = chainGreyLowres<2>},
    {.number = 108, .group = G::Ifli, .label = "Errdiff col", .hint = COL "error diffusion", .screenKind = 12,
     .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("DE"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainColourErrorDiffusion<2>},

    {.number = 150, .group = G::LowRes, .label = "Col ATR 64x24", .hint = COL "low resolution " "attribure mask",
     .screenKind = 4, .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("D"), .extras = kCopy123},
     .chain = chainColourLowres<8>},
    {.number = 151, .group = G::LowRes, .label = "Col ATR 32x48", .hint = COL "low resolution " "attribure mask",
     .screenKind = 4, .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("D"), .extras = kCopy123},
     .chain = chainColourTopBottom},
    {.number = 152, .group = G::LowRes, .label = "Grey ATR 64x24", .hint = GREY "low resolution " "attribure mask",
     .screenKind = 4, .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUV")}, .chain = chainGreyLowres<8>},
    {.number = 153, .group = G::LowRes, .label = "Grey ATR 32x48", .hint = GREY "low resolution " "attribure mask",
     .screenKind = 4, .flags = kGreyRender | kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUV")}, .chain = chainGreyTopBottom},
    {.number = 154, .group = G::LowRes, .label = "B/W Blocks 64x48", .hint = BW "low resolution " "solid",
     .screenKind = 13, .flags = kReadsWorkGrey, .panel = {.rows = 1, .labels = LS::B, .groups = groups("RU")},
     .chain = chainBwBlocks},
    {.number = 155, .group = G::LowRes, .label = "Grey Chunks 64x48", .hint = GREY "low resolution " "chunks",
     .screenKind = 5, .flags = kReadsWorkGrey, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RK")},
     .chain = chainGreyChunks},
    {.number = 156, .group = G::LowRes, .label = "Col Blocks 64x48", .hint = COL "low resolution " "solid",
     .screenKind = 14, .panel = {.rows = 5, .labels = LS::RGBAB, .groups = groups("D"), .extras = kCopy123},
     .chain = chainColourBlocks},

    {.number = 200, .group = G::Laced, .label = "Grey Gigascr/Lace tritone",
     .hint = GREY "Gigascreen/Lace " "tri-tone dithered", .screenKind = 6, .flags = kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::B12, .groups = groups("R")}, .chain = chainTwoScreenTritone},
    {.number = 201, .group = G::Laced, .label = "Grey Gigascr/Lace OrdDith",
     .hint = GREY "Gigascreen/Lace " "ordered dither", .screenKind = 6, .flags = kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("R")}, .chain = chainTwoScreenOrdered},
    {.number = 202, .group = G::Laced, .label = "Grey Gigascr/Lace errDiff",
     .hint = GREY "Gigascreen/Lace " "error diffusion", .screenKind = 6, .flags = kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RE")}, .chain = chainTwoScreenErrorDiffusion},
    {.number = 203, .group = G::Laced, .label = "Col. OrdDith Multichrome RGB3",
     .hint = COL "ordered dither" " Multichrome RGB-3", .screenKind = 11,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups(""), .extras = kCopy123Lists}, .chain = chainRgb3Ordered,
     .channelChain = channelRgb3Ordered},
    {.number = 204, .group = G::Laced, .label = "Col. ErrDiff Multichrome RGB3",
     .hint = COL "error diffusion" " Multichrome RGB-3", .screenKind = 11,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("E"), .extras = kCopy123NoBoost},
     .chain = chainRgb3ErrorDiffusion, .channelChain = channelRgb3ErrorDiffusion},
    {.number = 205, .group = G::Laced, .label = "Col. Gigascr/Lace Multicell",
     .hint = COL "Gigascreen/Lace " "ordered dither", .screenKind = 7,
     .panel = {.rows = 10, .labels = LS::RGBA2BB, .groups = groups("D"), .extras = kCopyAll | kLists123},
     .chain = chainMulticell},

    {.number = 250, .group = G::TimexHiRes, .label = "Solid", .hint = BW "line art solid", .geometry = 1,
     .screenKind = 8, .panel = {.rows = 1, .labels = LS::B, .groups = groups("R")}, .chain = chainHiResSolid},
    {.number = 251, .group = G::TimexHiRes, .label = "Ordered", .hint = BW "ordered dither", .geometry = 1,
     .screenKind = 8, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("R"), .extras = kLists1},
     .chain = chainHiResOrdered},
    {.number = 252, .group = G::TimexHiRes, .label = "ErrDiff", .hint = BW "error diffusion", .geometry = 1,
     .screenKind = 8, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("REX")},
     .chain = chainHiResErrorDiffusion},
    {.number = 253, .group = G::TimexHiRes, .label = "Tritone", .hint = BW "tri-tone dithered", .geometry = 1,
     .screenKind = 8, .panel = {.rows = 2, .labels = LS::M, .groups = groups("R")}, .chain = chainHiResTritone},

    {.number = 300, .group = G::Sam4, .label = "Grey fastink solid", .hint = "SAM Mode 4 15 gray levels",
     .screenKind = 19, .flags = kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("R"), .painter = true}, .chain = chainSamGreyLevels4},
    {.number = 301, .group = G::Sam4, .label = "Grey fastink ordered",
     .hint = "SAM Mode 4 15 gray levels ordered dither", .screenKind = 19, .flags = kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("R"), .painter = true}, .chain = chainSamGreyOrdered4},
    {.number = 302, .group = G::Sam4, .label = "Grey fastink errdiff",
     .hint = "SAM Mode 4 15 gray levels error diffusion", .screenKind = 19, .flags = kReadsWorkGrey,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUPVE"), .painter = true},
     .chain = chainSamGreyErrorDiffusion4},
    {.number = 303, .group = G::Sam4, .label = "Colour solid quantised", .hint = "SAM Mode 4 solid quantised colour",
     .screenKind = 20, .flags = kOutlinesPaletteArea,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("QT"), .extras = kCopy123, .painter = true},
     .chain = chainSamNearest4},
    {.number = 304, .group = G::Sam4, .label = "Midtone Colour", .hint = "SAM Mode 4 checkboard quantisation",
     .screenKind = 20, .flags = kOutlinesPaletteArea,
     .panel = {.rows = 5, .labels = LS::RGBAM, .groups = groups("QT"), .extras = kCopy123 | kRow5PaletteBase,
               .painter = true},
     .chain = chainSamMidtone4},
    {.number = 305, .group = G::Sam4, .label = "ErrDiff Colour",
     .hint = "SAM Mode 4 quantised error diffusion (with simple quantisation)", .screenKind = 20,
     .flags = kOutlinesPaletteArea,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("QTE"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainSamErrorDiffusion4},
    {.number = 306, .group = G::Sam4, .label = "ErrDiff Col. Pythagoras",
     .hint = "SAM Mode 4 quantised error diffusion (with Pythagoras quantisation)", .screenKind = 20,
     .flags = kOutlinesPaletteArea,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("QTE"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainSamErrorDiffusionPythagoras4},

    {.number = 350, .group = G::Sam3, .label = "Grey levels", .hint = "SAM Mode 3 4 gray levels", .geometry = 1,
     .screenKind = 21, .panel = {.rows = 2, .labels = LS::BC, .groups = groups("R")}, .chain = chainSamGreyLevels3},
    {.number = 351, .group = G::Sam3, .label = "Grey ordered dither",
     .hint = "SAM Mode 3 4 gray levels, ordered dither", .geometry = 1, .screenKind = 21,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("R")}, .chain = chainSamGreyOrdered3},
    {.number = 352, .group = G::Sam3, .label = "Grey error diffusion",
     .hint = "SAM Mode 3 4 gray levels error diffusion", .geometry = 1, .screenKind = 21,
     .panel = {.rows = 2, .labels = LS::BC, .groups = groups("RUVE")}, .chain = chainSamGreyErrorDiffusion3},
    {.number = 353, .group = G::Sam3, .label = "Col. quantised", .hint = "SAM Mode 3 4 colours", .geometry = 2,
     .screenKind = 21, .flags = kOutlinesPaletteArea,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("Q"), .extras = kCopy123}, .chain = chainSamNearest3},
    {.number = 354, .group = G::Sam3, .label = "Col. error diffusion", .hint = "SAM Mode 3 4 colours error diffusion",
     .geometry = 2, .screenKind = 21, .flags = kOutlinesPaletteArea,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("QTE"), .extras = kCopy123NoBoost},
     .chain = chainSamErrorDiffusion3},

    // The interlaced quantiser reads rows 1..3 as red, green and blue offsets like the other
    // quantised SAM modes, and row 4 drives all three, so the rows carry those names.
    {.number = 400, .group = G::Sam4Lace, .label = "Colour quantised", .hint = "SAM Mode 4 Laced colour quantised",
     .geometry = 3, .screenKind = 22, .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("R")},
     .chain = chainSamNearestLace},
    {.number = 401, .group = G::Sam4Lace, .label = "Col. error diff. simple",
     .hint = "SAM Mode 4 Laced colour error diffusion simple", .geometry = 3, .screenKind = 22,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("QTE"), .extras = kCopy123NoBoost},
     .chain = chainSamErrorDiffusionLace},
    {.number = 402, .group = G::Sam4Lace, .label = "Col. error diff. Pythagoras",
     .hint = "SAM Mode 4 Laced colour error diffusion pythagoras", .geometry = 3, .screenKind = 22,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("QTE"), .extras = kCopy123NoBoost},
     .chain = chainSamErrorDiffusionPythagorasLace},

    // Colours and dithering chosen together by the colour difference to the picture; "error
    // diffusion %" is the dither strength.
    {.number = 500, .group = G::Best, .label = "Best 8x8 diffused", .hint = BEST "error diffusion", .screenKind = 1,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("UEZ"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainBest<8, best::Dither::Diffused>},
    {.number = 501, .group = G::Best, .label = "Best 8x8 ordered", .hint = BEST "ordered dither", .screenKind = 1,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("UEZ"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainBest<8, best::Dither::Ordered>},
    {.number = 502, .group = G::Best, .label = "Best 8x1 diffused", .hint = BEST "error diffusion" " 8x1 cells",
     .screenKind = 2,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("UENW"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainBest<1, best::Dither::Diffused>},
    {.number = 503, .group = G::Best, .label = "Best 8x2 diffused", .hint = BEST "error diffusion" " 8x2 cells",
     .screenKind = 12,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("UE"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainBest<2, best::Dither::Diffused>},
    // Both screens of a cell chosen together for the colour the eye mixes from them.
    {.number = 504, .group = G::Best, .label = "Best Gigascreen diffused",
     .hint = BEST "Gigascreen/Lace " "error diffusion", .screenKind = 7,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("UE"), .extras = kCopy123NoBoost},
     .chain = chainGigascreenBest},
    // Sixteen of the 128 colours chosen for the picture by the colour difference, then dithered.
    {.number = 505, .group = G::Best, .label = "Best SAM Mode 4", .hint = BEST "SAM Mode 4 palette and error diffusion",
     .screenKind = 20,
     .panel = {.rows = 4, .labels = LS::RGBA, .groups = groups("E"), .extras = kCopy123NoBoost, .painter = true},
     .chain = chainSamBest4},
};

#undef BW
#undef COL
#undef GREY
#undef BEST

// Catches a row lost or doubled while editing: 15 Scr, 9 Mlt, 9 Ifli, 7 LowRes, 6 Laced, 4 Timex,
// 7 Sam4, 5 Sam3, 3 Sam4Lace and 6 Best rows make 71. Adding a mode means raising the number on
// purpose. Only the count is tested, so two rows with the same mode number would still build, and
// findMode would then reach just the first of them.
static_assert(std::size(kModes) == 71);

}  // namespace

// A view of the table itself, not a copy, in the order written above. An index into it is not a
// mode number, because the numbers have gaps between the groups; read .number from the entry, or
// go through findMode.
std::span<const ModeEntry> modeTable() { return kModes; }
// Also a view, in the order of the rows above, which runs tab by tab and from left to right within
// a tab.
std::span<const GroupInfo> modeGroups() { return kGroups; }

// Scans the table from the start and stops at the first row with that number, so the cost grows
// with the table, which is fine for 71 rows but is better done once than inside a pixel loop.
// Numbers in the gaps, such as 15 or 499, and negative ones give null, so a caller with a number
// from outside has to test the result. The pointer refers to the table's own entry and must not be
// freed.
const ModeEntry* findMode(int number) {
    auto it = std::find_if(std::begin(kModes), std::end(kModes),
                           [number](const ModeEntry& m) { return m.number == number; });
    // The end test has to come first, since past the last row there is no entry to refer to. &*it
    // turns the iterator into a plain pointer to the entry.
    return it == std::end(kModes) ? nullptr : &*it;
}

// Both conditions must hold: the mode has a chain to run, and its group allows frames. The group
// is looked up only when there is a chain. Each row in the table sets one, so for those the group
// decides: mode 500 converts frames because Best does, mode 100 does not because Ifli does not. To
// change this for a single mode, the answer would have to move from the group to the mode's row.
bool ModeEntry::convertsFrames() const { return chain && groupInfo(group).convertsFrames; }

// For callers that must tell an unknown mode from a known one: null means there is no such number.
// Otherwise the pointer leads into the mode's entry in the table and stays valid as long as the
// table does.
const PanelConfig* findPanelConfig(int mode) {
    const ModeEntry* m = findMode(mode);
    return m ? &m->panel : nullptr;
}

// The variant that always has an answer, so the caller needs no null test. The price is that an
// unknown number looks like an ordinary mode; where the difference matters, call findPanelConfig.
const PanelConfig& panelConfig(int mode) {
    const PanelConfig* p = findPanelConfig(mode);
    // The fallback is taken by position, not by number. At present the first row is mode 0, whose
    // panel has one row and the label set B, so panelConfig(15) gives that panel. Putting another
    // mode at the head of the table would change what unknown numbers get.
    return p ? *p : kModes[0].panel;
}

// Returns -1 for an unknown mode, a value no row uses. Kind 0 is a real kind, that of mode 0 and
// other black and white modes, so test the result against -1 or for being negative, not for being
// zero. Different modes may share a kind: 205 and 504 both give 7.
int screenKindOf(int mode) {
    const ModeEntry* m = findMode(mode);
    return m ? m->screenKind : -1;
}

// The group must have a row in kGroups: the search result is dereferenced without a test for the
// end, as there is no sensible group to fall back on. All ten groups named in the mode table have
// one. When adding a Group value, add its row here along with the first mode that uses it, since
// convertsFrames comes through this lookup. The search goes by the .group field, so the rows need
// not follow the order of the enum.
const GroupInfo& groupInfo(Group group) {
    return *std::find_if(std::begin(kGroups), std::end(kGroups),
                         [group](const GroupInfo& g) { return g.group == group; });
}

}  // namespace vextor
