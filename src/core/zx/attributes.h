#pragma once
// Attribute colour selection: which two colours an attribute cell keeps, its BRIGHT flag,
// and which of the two every pixel of the cell shows. The cell procedures here work on cells
// of 8, 2 or 1 lines, so the standard, 8x2 and 8x1 multicolour modes share them.
#include <array>
#include <cstdint>

#include "base/settings.h"
#include "zx/ordered_dither.h"  // greySteps, the representative value of grey levels 0..7

namespace vextor {

struct Workspace;

// Entry paper * 8 + ink: bit 7 - k is 1 when a pixel of colour k is drawn as ink in a cell
// with that paper and ink. Colours between the two are split by brightness.
constexpr std::array<uint8_t, 64> inkPaperSplit{
    0,   127, 63,  63,  31,  31,  15,  15,   //
    128, 0,   63,  31,  31,  15,  15,  15,   //
    128, 192, 0,   31,  15,  15,  7,   7,    //
    192, 192, 224, 0,   15,  7,   7,   7,    //
    224, 224, 224, 240, 0,   7,   3,   3,    //
    224, 224, 240, 240, 248, 0,   3,   1,    //
    224, 240, 240, 248, 248, 252, 0,   1,    //
    240, 240, 248, 248, 252, 252, 254, 0,
};

// 1 when a pixel of `colour` is ink in a cell with this paper and ink.
constexpr int splitBit(int paper, int ink, int colour) {
    return (inkPaperSplit[size_t(paper * 8 + ink)] >> (7 - colour)) & 1;
}

// Pixels per colour number 0..7 within one cell.
using CellHistogram = std::array<int, 8>;

struct InkPaper {
    int paper;
    int ink;
};

// The same counts packed one per byte, colour c in bits 8c..8c+7 (a cell has at most 64 pixels),
// so counting a pixel is one addition of countOf(colour).
using PackedHistogram = uint64_t;
constexpr PackedHistogram countOf(int colour) { return PackedHistogram(1) << (8 * colour); }

// Paper: the most frequent colour, ties to the higher number; ink: the most frequent of the
// others the same way, so a single-colour cell gets ink 7.
InkPaper chooseInkPaper(PackedHistogram counts);
InkPaper chooseInkPaper(const CellHistogram& histogram);

// The entries of "Bright method" and "Pixel computing", in list order.
inline constexpr std::array<const char*, 4> brightMethodLabels{"Always", "Bright test", "Intelligent", "No bright"};
inline constexpr std::array<const char*, 2> pixelComputingLabels{"Contr. Max", "Sorting"};

// "Bright method": 0 "Always", 1 "Bright test", 2 "Intelligent", 3 "No bright".
// sumR/G/B add up the cell's channel values above t = 255 - adjBright, n counts them.
int decideBright(int sumR, int sumG, int sumB, int n, int t, int method);
// The low-resolution form: its inputs are channel means, so "Bright test" scales by 4.
int decideBrightMeans(int meanR, int meanG, int meanB, int n, int t, int method);

// "Colour solid": per pixel a colour from the three channel thresholds, then per cell of
// cellHeight lines the two colours, the bright flag and the ink/paper split. The cells are reset
// first (bright as useBright), so those outside the area show white paper.
void convertColourSolid(Workspace& ws, int adjR, int adjG, int adjB, int adjBright, Area area, int cellHeight,
                        int method, bool useBright);
// The same over the decision planes planeR/G/B left by the RGB dithering; bright still comes
// from the work picture.
void attributesFromPlanes(Workspace& ws, int adjBright, Area area, int cellHeight, int method, bool useBright);

enum class GreyVariant {
    Raw,    // greyPlane straight from the level map
    Steps,  // greyPlane already quantised to greySteps
};
// Grey level per pixel (its colour number), the most frequent level as paper, the ink by
// "Pixel computing" (0 "Contr. Max", 1 "Sorting"), bright as useBright in every cell, inside
// the area or not. Under "Contr. Max" a cell of one level gets the contrasting ink, 7 on levels
// 0..3 and 0 on 4..7.
void greyCells(Workspace& ws, GreyVariant variant, Area area, int cellHeight, bool useBright, int pixelComputing);
// Level 0..7 of a rounded plane value in either variant.
int greyLevel(GreyVariant variant, int v);

}  // namespace vextor
