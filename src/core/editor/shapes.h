#pragma once
// The editor's shapes: each is a run of plotPoint calls with one op and one pen.
#include "editor/canvas.h"

namespace vextor {

// Single-precision DDA from (x1, y1) to (x2, y2). With dash n > 0 it draws its first point,
// leaves n out, draws n, leaves n out ..., counted from the end its walk starts at (the left
// end of a flat line, the top end of a steep one). Coincident ends draw nothing.
void drawLine(const Canvas& c, int x1, int y1, int x2, int y2, PlotOp op, int dash, Pen pen);

// The outline plots the pixels of a one-pixel-wide box twice, so a xor leaves it unchanged.
void drawBoxOutline(const Canvas& c, int x1, int y1, int x2, int y2, PlotOp op, Pen pen);
void drawBoxSolid(const Canvas& c, int x1, int y1, int x2, int y2, PlotOp op, Pen pen);

// Integer midpoint circles; radius 0 plots the centre eight times.
void drawCircleOutline(const Canvas& c, int cx, int cy, int r, PlotOp op, Pen pen);
void drawCircleSolid(const Canvas& c, int cx, int cy, int r, PlotOp op, Pen pen);

}  // namespace vextor
