#pragma once
// The editor's undo history: snapshots of the edited screen in its kind's snapshot layout (the
// kind row's `editor.snapshot`), with redo. Every change to the screen pushes the state before
// it; the colour picker, view changes and undo itself push nothing.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "formats/pieces.h"
#include "zx/screen.h"

namespace vextor {

// At least this many steps are kept, whatever the kind.
constexpr int kUndoStepsAtLeast = 256;
// Beyond that, steps are kept while they fit in this many bytes.
constexpr size_t kUndoBudgetBytes = size_t(16) << 20;

// Kept by the editor for as long as it is open.
struct UndoHistory {
    std::deque<std::vector<uint8_t>> undo;  // oldest first
    std::deque<std::vector<uint8_t>> redo;  // the step undone last is at the back
    PieceList snapshot;  // the edited kind's layout; empty: undo does nothing

    int snapshotLength() const { return snapshot.size(); }
    // How many steps fit for this kind.
    size_t capacity() const;
};

// Forgets every step and takes the layout of `kind`: on entry to the editor and after the spare
// screen exchange, so neither can be undone.
void undoReset(UndoHistory& h, int kind);
// Keeps the screen as the newest step before a change; the oldest step goes when the history is
// full, and whatever was undone can no longer be redone.
void undoPush(UndoHistory& h, const Screen& s);
// Takes back the newest step (the screen becomes what it was before its change) and keeps the
// screen for redo. False, and nothing changes, when there is nothing to undo.
bool undoPop(UndoHistory& h, Screen& s);
// Puts back the step undone last. False when there is nothing to redo.
bool redoPop(UndoHistory& h, Screen& s);

// The screen in the history's layout: two screens with equal snapshots look the same to undo.
std::vector<uint8_t> undoSnapshot(const UndoHistory& h, const Screen& s);

}  // namespace vextor
