#pragma once
// The spare screen: a second screen the editor keeps for the whole run, exchanged with the
// edited one by the S key.
#include <array>
#include <cstdint>

#include "base/zeroed_buffer.h"
#include "editor/editor_state.h"
#include "editor/undo.h"
#include "zx/screen.h"

namespace vextor {

// Blank at start: every pixel 0, every cell ink 0 on paper 0 without BRIGHT, palette 0, kind 0.
struct SpareScreen {
    ZeroedBuffer<uint8_t> pixels = ZeroedBuffer<uint8_t>(kScreenWidth * kScreenHeight);
    AttributeArray ink{}, paper{}, bright{};
    std::array<int32_t, 16> samPalette{};  // palette A
    int kind = 0;
};

// Exchanges the 256x192 pixels, the first attribute set, palette A and the kind, derives the
// palette's PC colours with base 36 (palette B becomes a copy of A), and starts the editor
// afresh on the exchanged kind: entry state (the inversion flags stay) and an undo ring
// holding only the exchanged screen.
void exchangeSpareScreen(Screen& s, EditorState& e, SpareScreen& spare, UndoHistory& ring);

}  // namespace vextor
