/*
 * Turns a point, an operation and a pen into a new pixel value and, on ZX kinds with cells, into
 * new colours for one attribute cell.
 */
#include "editor/canvas.h"

#include "base/numbers.h"
#include "base/screen_size.h"

namespace vextor {
namespace {

bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

uint8_t plottedPixel(const Canvas& c, int x, int y, PlotOp op, Pen pen) {
    const uint8_t old = c.screen.pixel(x, y);
    switch (op) {
    case PlotOp::Set: return c.sam ? uint8_t(pen.ink) : 1;
    case PlotOp::Reset: return c.sam ? uint8_t(pen.paper) : 0;
    // Xor undoes itself when repeated, as long as pixels stay within 0..15 on SAM or 0..1 on ZX: a
    // SAM pixel of 4 becomes 11, then 4 again.
    case PlotOp::Xor: return uint8_t((c.sam ? 15 : 1) - old);
    case PlotOp::Texture: return c.brush.at(x, y);
    case PlotOp::AttributeOnly: break;
    }
    return old;
}

}  // namespace

void plotPoint(const Canvas& c, int x, int y, PlotOp op, Pen pen) {
    if (onScreen(x, y)) c.screen.pixel(x, y) = plottedPixel(c, x, y, op, pen);
    if (c.sam || c.cellLines == 0) return;
    // Held to the screen, the point's cell is always one of the kind's cells.
    const size_t cell = size_t(cellIndex(clampInt(x, 0, kScreenWidth - 1), clampInt(y, 0, kScreenHeight - 1),
                                         c.cellLines));
    penIntoCell(c.screen, cell, pen);
}

void penIntoCell(Screen& s, size_t cell, Pen pen) {
    // Each field is tested separately, so paper 8, ink 2, bright 2 changes only the ink.
    if (pen.paper < kKeepColour) s.paper[cell] = int16_t(pen.paper);
    if (pen.ink < kKeepColour) s.ink[cell] = int16_t(pen.ink);
    if (pen.bright < kKeepBright) s.bright[cell] = int16_t(pen.bright);
}

}  // namespace vextor
