#pragma once
// The editor's undo ring: eight snapshots of the edited screen in its kind's snapshot layout
// (the kind row's `editor.snapshot`). Every editing tool pushes one step at the press that
// begins it; the colour picker, "Clear screen", view changes and undo itself push nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "formats/pieces.h"
#include "zx/screen.h"

namespace vextor {

constexpr int kUndoSlots = 8;

// Slot 0 is the oldest step, slot 7 the newest. Kept by the editor for as long as it is open.
struct UndoRing {
    std::array<std::vector<uint8_t>, kUndoSlots> steps;
    PieceList snapshot;  // the edited kind's layout; empty: undo does nothing

    int snapshotLength() const { return snapshot.size(); }
};

// Fills all eight slots with the screen, in the snapshot layout of `kind`: on entry to the
// editor and after the spare screen exchange, so neither can be undone.
void undoReset(UndoRing& ring, const Screen& s, int kind);
// Drops the oldest step and keeps the screen as the newest.
void undoPush(UndoRing& ring, const Screen& s);
// Rebuilds the screen from the newest step. The oldest step stays in place, so undoing past
// the eighth step keeps restoring it.
void undoPop(UndoRing& ring, Screen& s);

}  // namespace vextor
