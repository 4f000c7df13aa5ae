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
    ring.slots.fill(entry);
}

void undoPush(UndoRing& ring, const Screen& s) {
    if (ring.snapshotLength() == 0) return;
    // Rotating moves the slots' storage, not their bytes.
    std::rotate(ring.slots.begin(), ring.slots.begin() + 1, ring.slots.end());
    ring.slots.back() = buildPieces(s, ring.snapshot, kNoChunks);
}

void undoPop(UndoRing& ring, Screen& s) {
    if (ring.snapshotLength() == 0) return;
    readPieces(ring.slots.back(), ring.snapshot, s, kNoChunks);
    std::rotate(ring.slots.rbegin(), ring.slots.rbegin() + 1, ring.slots.rend());
    ring.slots.front() = ring.slots[1];
}

}  // namespace vextor
