/*
 * Keeps the editor's rectangular window and runs the operations that act on it. A drag passes
 * through beginWindowSelection, moveWindowSelection and endWindowSelection, which share one
 * WindowSelection and show the band by xor drawing; the end of the drag turns its two corners into
 * an EditorWindow through setWindow. runWindowOp then takes the undo step, converts the window to
 * attribute cells and dispatches to pixel and cell work. Screen kinds without window cells get no
 * cell range, so the cell half of an operation is skipped for them.
 */
#include "editor/window_ops.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "base/numbers.h"
#include "base/screen_size.h"
#include "editor/shapes.h"

namespace vextor {

namespace {

constexpr int kCellColumns = 32;

size_t cellAt(int column, int row) { return size_t(column + kCellColumns * row); }

// A cell's colours are spread over three arrays, so all three must move together. Swapping a cell
// with itself, as happens in the middle of an odd range, changes nothing.
void swapCells(Screen& s, size_t a, size_t b) {
    std::swap(s.ink[a], s.ink[b]);
    std::swap(s.paper[a], s.paper[b]);
    std::swap(s.bright[a], s.bright[b]);
}

template <class Visit>
void forEachCell(const CellRange& r, Visit visit) {
    for (int row = r.r1; row <= r.r2; ++row)
        for (int column = r.c1; column <= r.c2; ++column) visit(cellAt(column, row));
}

// Whether a cell keeps its attributes under "CLR any but win". Columns count the window's
// width in whole cells from its first column. With 8-line cells rows do the same; finer cells
// keep exactly the rows the window covers, so no row of its last band is lost.
struct InsideCells {
    int c1, c2, r1, r2;
    bool contains(int column, int row) const { return column >= c1 && column <= c2 && row >= r1 && row <= r2; }
};

InsideCells insideCells(const EditorWindow& w, int lines) {
    const int c1 = w.x1 / 8, r1 = w.y1 / lines;
    const int r2 = lines == 8 ? r1 + (w.y2 - w.y1) / 8 : w.y2 / lines;
    return {c1, c1 + (w.x2 - w.x1) / 8, r1, r2};
}

void clearOutside(const Canvas& c, const EditorState& e, const EditorWindow& w) {
    Screen& s = c.screen;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (y < w.y1 || y > w.y2 || x < w.x1 || x > w.x2) s.pixel(x, y) = 0;
    const int lines = windowCellHeight(e.row());
    // Kinds without cells lose only their pixels; going on would divide by zero in insideCells.
    if (lines == 0) return;
    const InsideCells inside = insideCells(w, lines);
    for (int row = 0; row < kScreenHeight / lines; ++row)
        for (int column = 0; column < kCellColumns; ++column)
            if (!inside.contains(column, row)) penIntoCell(s, cellAt(column, row), penOf(e));
}

void mirror(Screen& s, const EditorWindow& w, const std::optional<CellRange>& cells) {
    // Stopping at half the distance swaps each pair once; a full pass would swap everything back.
    // Eight pixels give 7 / 2 = 3, so i runs 0..3 for four pairs; with five pixels, i = 2 meets
    // itself.
    for (int y = w.y1; y <= w.y2; ++y)
        for (int i = 0; i <= (w.x2 - w.x1) / 2; ++i) std::swap(s.pixel(w.x1 + i, y), s.pixel(w.x2 - i, y));
    if (!cells) return;
    // Cells move whole about the middle of the cell range, including those the window covers only
    // in part.
    for (int row = cells->r1; row <= cells->r2; ++row)
        for (int i = 0; i <= (cells->c2 - cells->c1) / 2; ++i)
            swapCells(s, cellAt(cells->c1 + i, row), cellAt(cells->c2 - i, row));
}

void flip(Screen& s, const EditorWindow& w, const std::optional<CellRange>& cells) {
    for (int x = w.x1; x <= w.x2; ++x)
        for (int i = 0; i <= (w.y2 - w.y1) / 2; ++i) std::swap(s.pixel(x, w.y1 + i), s.pixel(x, w.y2 - i));
    // Pixels are done by now whatever the kind; only the exchange of cell rows depends on having a
    // range.
    if (!cells) return;
    for (int i = 0; i <= (cells->r2 - cells->r1) / 2; ++i)
        for (int column = cells->c1; column <= cells->c2; ++column)
            swapCells(s, cellAt(column, cells->r1 + i), cellAt(column, cells->r2 - i));
}

const WindowOpEntry& windowOpEntry(WindowOp op) {
    for (const WindowOpEntry& entry : kWindowOps)
        if (entry.op == op) return entry;
    // An operation not in the table takes the first entry, whose changesScreen is true, so it
    // would still record an undo step.
    return kWindowOps[0];
}

}  // namespace

int windowCellHeight(const ScreenKind& kind) { return kind.editor.windowCellLines; }

std::optional<CellRange> windowCells(const ScreenKind& kind, const EditorWindow& w) {
    const int lines = windowCellHeight(kind);
    if (lines == 0) return std::nullopt;
    // Both ends are divided separately, so a partly covered cell counts: x 4..11 gives columns
    // 0..1.
    return CellRange{w.x1 / 8, w.x2 / 8, w.y1 / lines, w.y2 / lines};
}

int cellSnapX(const ScreenKind& kind, int x) {
    if (!kind.editor.rendered) return x;
    // SAM is tested before the cell height, because its height of 0 would otherwise leave x
    // unsnapped.
    if (kind.editor.sam) return snapDown(x, 1);
    return windowCellHeight(kind) ? snapDown(x, 3) : x;
}

int cellSnapY(const ScreenKind& kind, int y) {
    const int lines = windowCellHeight(kind);
    // The snap amount is a power of two, so the line count is turned into its exponent: 8 lines
    // give 3, 1 line gives 0. This relies on cell heights being powers of two.
    return lines ? snapDown(y, std::countr_zero(unsigned(lines))) : y;
}

// Corners are positions with the larger one excluded: 8,16 to 24,32 gives 8,16 - 23,31. Clamping
// comes first, so pointers outside the screen are accepted in either order.
void setWindow(EditorWindow& w, int ax, int ay, int bx, int by) {
    ax = clampInt(ax, 0, kScreenWidth);
    bx = clampInt(bx, 0, kScreenWidth);
    ay = clampInt(ay, 0, kScreenHeight);
    by = clampInt(by, 0, kScreenHeight);
    if (ax > bx) std::swap(ax, bx);
    if (ay > by) std::swap(ay, by);
    // A zoom view drag that starts and ends past the far edge keeps the last column or line,
    // so the window never leaves the screen.
    w = {std::min(ax, kScreenWidth - 1), std::min(ay, kScreenHeight - 1), bx - 1, by - 1};
    // Equal corners would give an end one less than the start: a click at x = 40 yields 40..39,
    // which becomes 40..40.
    if (w.x2 < w.x1) w.x2 = w.x1;
    if (w.y2 < w.y1) w.y2 = w.y1;
}

std::string windowStatusText(const EditorWindow& w) {
    return "Window: " + std::to_string(w.x1) + "," + std::to_string(w.y1) + " - " + std::to_string(w.x2) + "," +
           std::to_string(w.y2) + " : (" + std::to_string(w.width()) + "," + std::to_string(w.height()) + ")";
}

WindowSelection beginWindowSelection(const ScreenKind& kind, WindowMode mode, ScreenPoint p) {
    // The start is snapped once here; later moves snap only the free end.
    if (mode == WindowMode::Snap) p = {cellSnapX(kind, p.x), cellSnapY(kind, p.y)};
    return {mode, p, p};
}

bool moveWindowSelection(const Canvas& c, const ScreenKind& kind, WindowSelection& s, CanvasArea area,
                         ScreenPoint p) {
    const bool snap = s.mode == WindowMode::Snap;
    if (snap) p = {cellSnapX(kind, p.x), cellSnapY(kind, p.y)};
    // On the overview a free end stays on the screen, a snapped one may reach its far edge, so
    // that a drag past the edge takes the last cell.
    if (area == CanvasArea::Overview) {
        const int reach = snap ? 0 : 1;
        p = {clampInt(p.x, 0, kScreenWidth - reach), clampInt(p.y, 0, kScreenHeight - reach)};
    }
    // Snapped positions repeat while the pointer stays within a cell, so nothing is redrawn and
    // the caller is told the screen did not change.
    if (p == s.last) return false;
    // The old band has to be drawn from s.last before that is overwritten, since the second xor is
    // what erases it.
    drawBoxOutline(c, s.start.x, s.start.y, s.last.x, s.last.y, PlotOp::Xor, kKeepPen);
    drawBoxOutline(c, s.start.x, s.start.y, p.x, p.y, PlotOp::Xor, kKeepPen);
    s.last = p;
    return true;
}

void endWindowSelection(const Canvas& c, const WindowSelection& s, EditorWindow& w) {
    // The band lives in the screen's own pixels, so it must go before the window is used, or
    // operations and undo steps would include it.
    drawBoxOutline(c, s.start.x, s.start.y, s.last.x, s.last.y, PlotOp::Xor, kKeepPen);
    setWindow(w, s.start.x, s.start.y, s.last.x, s.last.y);
}

void runWindowOp(WindowOp op, const Canvas& c, const EditorState& e, EditorWindow& w, UndoHistory& ring) {
    // The snapshot has to precede the switch, as every case but the last edits the screen in
    // place.
    if (windowOpEntry(op).changesScreen) undoPush(ring, c.screen);
    Screen& s = c.screen;
    const std::optional<CellRange> cells = windowCells(e.row(), w);
    switch (op) {
    case WindowOp::ClearOutside:
        clearOutside(c, e, w);
        break;
    case WindowOp::ClearInside:
        drawBoxSolid(c, w.x1, w.y1, w.x2, w.y2, PlotOp::Reset, penOf(e));
        break;
    case WindowOp::InvertPixels:
        drawBoxSolid(c, w.x1, w.y1, w.x2, w.y2, PlotOp::Xor, kKeepPen);
        break;
    case WindowOp::InvertAttributes:
        if (cells) forEachCell(*cells, [&s](size_t i) { std::swap(s.ink[i], s.paper[i]); });
        break;
    case WindowOp::NegativeAttributes:
        if (cells)
            forEachCell(*cells, [&s](size_t i) {
                // Colours 0..7 map onto each other, 2 to 5 and 5 to 2, so a second press restores
                // them. Bright is left alone.
                s.ink[i] = int16_t(7 - s.ink[i]);
                s.paper[i] = int16_t(7 - s.paper[i]);
            });
        break;
    case WindowOp::ApplyAttributes:
        if (cells) forEachCell(*cells, [&s, pen = penOf(e)](size_t i) { penIntoCell(s, i, pen); });
        break;
    case WindowOp::Mirror:
        mirror(s, w, cells);
        break;
    case WindowOp::Flip:
        flip(s, w, cells);
        break;
    case WindowOp::SelectFullScreen:
        // The far edges are passed as 256 and 192 because setWindow leaves the larger corner out,
        // giving 0,0 - 255,191.
        setWindow(w, 0, 0, kScreenWidth, kScreenHeight);
        break;
    }
}

}  // namespace vextor
