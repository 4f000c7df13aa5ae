#include "editor/undo.h"

#include <algorithm>

#include "formats/screen_kinds.h"

namespace vextor {

namespace {

// The snapshot pieces read no chunk options; one default set serves every call.
constexpr ChunkOptions kNoChunks{};

// Moves the screen onto `to` and the newest step of `from` into the screen.
bool exchange(const UndoHistory& h, std::deque<std::vector<uint8_t>>& from, std::deque<std::vector<uint8_t>>& to,
              Screen& s) {
    if (h.snapshotLength() == 0 || from.empty()) return false;
    to.push_back(undoSnapshot(h, s));
    readPieces(from.back(), h.snapshot, s, kNoChunks);
    from.pop_back();
    return true;
}

}  // namespace

size_t UndoHistory::capacity() const {
    if (snapshotLength() == 0) return 0;
    return std::max(size_t(kUndoStepsAtLeast), kUndoBudgetBytes / size_t(snapshotLength()));
}

std::vector<uint8_t> undoSnapshot(const UndoHistory& h, const Screen& s) {
    return buildPieces(s, h.snapshot, kNoChunks);
}

void undoReset(UndoHistory& h, int kind) {
    const ScreenKind* row = findScreenKind(kind);
    h.snapshot = row ? row->editor.snapshot : PieceList{};
    h.undo.clear();
    h.redo.clear();
}

void undoPush(UndoHistory& h, const Screen& s) {
    if (h.snapshotLength() == 0) return;
    h.redo.clear();
    if (h.undo.size() >= h.capacity()) h.undo.pop_front();
    h.undo.push_back(undoSnapshot(h, s));
}

bool undoPop(UndoHistory& h, Screen& s) { return exchange(h, h.undo, h.redo, s); }

bool redoPop(UndoHistory& h, Screen& s) { return exchange(h, h.redo, h.undo, s); }

}  // namespace vextor
