/*
 * Swaps the edited screen's data with the spare's in place, then rebuilds the editor state and
 * undo ring from the kind that came in.
 */
#include "editor/spare_screen.h"

#include <algorithm>
#include <utility>

#include "sam/palette.h"

namespace vextor {

void exchangeSpareScreen(Screen& s, EditorState& e, SpareScreen& spare, UndoHistory& ring) {
    for (int y = 0; y < kScreenHeight; ++y) {
        uint8_t* line = &s.pixel(0, y);
        std::swap_ranges(line, line + kScreenWidth, spare.pixels.begin() + y * kScreenWidth);
    }
    s.ink.swap(spare.ink);
    s.paper.swap(spare.paper);
    s.bright.swap(spare.bright);
    std::swap_ranges(spare.samPalette.begin(), spare.samPalette.end(), s.samPalette.begin());
    computePaletteRgb(s, 36);

    // e.kind must be stored before editorOnEntry replaces the whole state, cellDone included.
    const int kind = std::exchange(spare.kind, e.kind);
    const auto cellDone = e.cellDone;
    e = editorOnEntry(kind);
    e.cellDone = cellDone;
    undoReset(ring, kind);
}

}  // namespace vextor
