#include "editor/undo.h"

#include <algorithm>

#include "formats/screen_kinds.h"

namespace vextor {

namespace {

// The snapshot pieces read no chunk options; one default set serves every call.
constexpr ChunkOptions kNoChunks{};

}  // namespace

void undoReset(UndoRing& ring, const Screen& s, int kind) {
    const ScreenKind* row = findScreenKind(kind);
    ring.snapshot = row ? row->editor.snapshot : PieceList{};
    const std::vector<uint8_t> entry = buildPieces(s, ring.snapshot, kNoChunks);
    ring.steps.fill(entry);
}

void undoPush(UndoRing& ring, const Screen& s) {
    if (ring.snapshotLength() == 0) return;
    // Rotating moves the slots' storage, not their bytes.
    std::rotate(ring.steps.begin(), ring.steps.begin() + 1, ring.steps.end());
    ring.steps.back() = buildPieces(s, ring.snapshot, kNoChunks);
}

void undoPop(UndoRing& ring, Screen& s) {
    if (ring.snapshotLength() == 0) return;
    readPieces(ring.steps.back(), ring.snapshot, s, kNoChunks);
    std::rotate(ring.steps.rbegin(), ring.steps.rbegin() + 1, ring.steps.rend());
    ring.steps.front() = ring.steps[1];
}

}  // namespace vextor
