#pragma once
// Modes that trade resolution for colour: every attribute cell split into two halves shown as
// its paper and ink through a fixed pixel mask, or into four 4x4 quadrants drawn as whole
// blocks or as grey dot patterns. The block and chunk modes also leave their 64 x 48 grid in
// planeR and their block-graphics codes in paper3 for the chunk and block file layouts.
#include "base/settings.h"

namespace vextor {

struct Workspace;
struct Screen;

enum class Mask {
    LeftRight,  // pixels 0..3 of every byte paper, 4..7 ink
    TopBottom,  // lines 0..3 of every character row paper, 4..7 ink
};
// Writes the mask over the whole 256 x 192 screen, whatever the area.
void maskPixels(Screen& s, Mask mask);

// Block-graphics character code of a cell from its four filled quadrants (128..143).
constexpr int blockCode(bool topLeft, bool topRight, bool bottomLeft, bool bottomRight) {
    return 128 + int(topRight) + 2 * int(topLeft) + 4 * int(bottomRight) + 8 * int(bottomLeft);
}

// Left half of each cell of cellHeight (8, 2 or 1) lines as paper, right half as ink, each
// coloured by the per-channel thresholds of its averages. Cells outside the area are black on
// black. "Bright method" is `method`.
void convertColourLowres(Workspace& ws, Area area, int adjR, int adjG, int adjB, int adjBright, int cellHeight,
                         int method);
// Left and right half averages of greyPlane as grey levels (average / 32); bright as useBright
// in every cell, inside the area or not.
void convertGreyLowres(Workspace& ws, Area area, int cellHeight, bool useBright);
// 8x8 cells split into top (paper) and bottom (ink) halves: 32 x 48 colour blocks.
void convertColourTopBottom(Workspace& ws, Area area, int adjR, int adjG, int adjB, int adjBright, int method);
// The grey form: half sums of greyPlane shifted right by 10 as levels; bright as useBright.
void convertGreyTopBottom(Workspace& ws, Area area, bool useBright);

// The block, chunk and colour block modes reset the 768 cells first, bright as useBright.
// "B/W Blocks 64x48": quadrants with a greyPlane average below 127 filled with ink; each cell's
// block code in paper3 (128 outside the area, where the pixels are cleared).
void convertBwBlocks(Workspace& ws, Area area, bool useBright);
// "Grey Chunks 64x48": each quadrant's level (sum / 256, 0..15) in planeR and drawn as that
// 4x4 dot pattern. Quadrants outside the area get level 15, the nearest to their cleared
// (all paper) pixels, so the chunk file holds no level left by another mode.
void convertGreyChunks(Workspace& ws, Area area, bool useBright);
// "Col Blocks 64x48": a colour per quadrant, the two colours of the cell chosen as in the
// standard modes, each quadrant drawn as ink or paper; the quadrant bits in planeR and the
// ink-filled quadrants as block code in paper3 (128 outside the area).
void convertColourBlocks(Workspace& ws, int adjR, int adjG, int adjB, int adjBright, Area area, int method,
                         bool useBright);

}  // namespace vextor
