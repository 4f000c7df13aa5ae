/*
 * Edits whole attribute cells of a screen, whose height comes from the kind's table row; a height
 * of 0 makes the cell work do nothing. Both inversion paths, the stroke under the pointer and the
 * automatic clean-up, end in one helper that changes a cell and then flags it in the editor state,
 * so a cell inverts once until the next stroke clears the flags. Clearing and colour picking are
 * the two directions of the pen: one writes its colours into the cells, the other loads it from
 * the screen.
 */
#include "editor/attribute_tools.h"

#include <algorithm>
#include <utility>

#include "editor/canvas.h"

namespace vextor {

namespace {

constexpr int kCellColumns = 32;

bool onScreen(int x, int y) { return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight; }

// Lines per attribute cell for the tools; 0 when the kind has no cells for them.
int cellLines(const EditorState& e) { return e.row().editor.drawCellLines; }

int cellCount(int lines) { return lines ? kCellColumns * (kScreenHeight / lines) : 0; }

struct Cell {
    int column, row;
    size_t index() const { return size_t(column + kCellColumns * row); }
};

// Expects pixels of 0 or 1 only, as 1 - pixel just swaps those two.
void invertPixels(Screen& s, Cell c, int lines) {
    for (int y = lines * c.row; y < lines * (c.row + 1); ++y)
        for (int x = 8 * c.column; x < 8 * c.column + 8; ++x) s.pixel(x, y) = uint8_t(1 - s.pixel(x, y));
}

void invertCellOnce(Screen& s, EditorState& e, Cell c, int lines, InversionMode mode) {
    const size_t i = c.index();
    if (e.cellDone[i]) return;
    switch (mode) {
    case InversionMode::SwapInkPaper:
        std::swap(s.ink[i], s.paper[i]);
        break;
    case InversionMode::SwapPixels:
        invertPixels(s, c, lines);
        break;
    case InversionMode::SwapBoth:
        invertPixels(s, c, lines);
        std::swap(s.ink[i], s.paper[i]);
        break;
    case InversionMode::NegativeAttribute:
        // Colours 0..7 are mirrored, so ink 2 becomes 5; BRIGHT and the pixels stay.
        s.ink[i] = int16_t(7 - s.ink[i]);
        s.paper[i] = int16_t(7 - s.paper[i]);
        break;
    }
    e.cellDone[i] = 1;
}

// Whether cell p, beside reference cell q, is to be "swap both" inverted.
bool clashesWith(const Screen& s, Cell p, Cell q) {
    // A shared colour in opposite roles counts, and so does an opposite ink/paper order: ink 1 on
    // paper 6 beside ink 5 on paper 2 clashes although no colour is shared.
    const int inkP = s.ink[p.index()], paperP = s.paper[p.index()];
    const int inkQ = s.ink[q.index()], paperQ = s.paper[q.index()];
    return paperP == inkQ || inkP == paperQ || (inkP < paperP && paperQ < inkQ) ||
           (paperP < inkP && inkQ < paperQ);
}

}  // namespace

void invertCell(Screen& s, EditorState& e, int x, int y, InversionMode mode) {
    const int lines = cellLines(e);
    if (lines == 0 || !onScreen(x, y)) return;
    invertCellOnce(s, e, {x / 8, y / lines}, lines, mode);
}

void beginInversionStroke(const Screen& s, EditorState& e, UndoHistory& ring) {
    undoPush(ring, s);
    e.cellDone.fill(0);
}

void optimiseAttributes(Screen& s, EditorState& e) {
    const int lines = cellLines(e);
    if (lines == 0) return;
    const int rows = kScreenHeight / lines;
    // Column 0 must be settled first: the second pass uses it as the fixed reference for each row
    // and never changes it. Both passes compare with a neighbour that has already had its turn, so
    // a correction carries on along the line.
    for (int row = 1; row < rows; ++row)
        if (clashesWith(s, {0, row}, {0, row - 1})) invertCellOnce(s, e, {0, row}, lines, InversionMode::SwapBoth);
    for (int row = 0; row < rows; ++row)
        for (int column = 1; column < kCellColumns; ++column)
            if (clashesWith(s, {column, row}, {column - 1, row}))
                invertCellOnce(s, e, {column, row}, lines, InversionMode::SwapBoth);
}

void clearScreen(Screen& s, const EditorState& e) {
    const int cells = cellCount(cellLines(e));
    // For kinds without cells the count is 0, so the attributes stay while the pixels are still
    // cleared.
    for (int cell = 0; cell < cells; ++cell) penIntoCell(s, size_t(cell), penOf(e));
    for (int y = 0; y < kScreenHeight; ++y) std::fill_n(&s.pixel(0, y), kScreenWidth, uint8_t(0));
}

void pickColour(const Screen& s, EditorState& e, int x, int y, int buttons) {
    if (!onScreen(x, y)) return;
    if (e.sam()) {
        // The buttons are tested as bits, so pressing both sets both pens.
        if (buttons & kLeftButton) e.penInk = s.pixel(x, y);
        if (buttons & kRightButton) e.penPaper = s.pixel(x, y);
        return;
    }
    const int lines = cellLines(e);
    if (lines == 0) return;
    const auto cell = size_t(cellIndex(x, y, lines));
    e.penInk = s.ink[cell];
    e.penPaper = s.paper[cell];
    e.penBright = s.bright[cell];
}

}  // namespace vextor
