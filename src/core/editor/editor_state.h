#pragma once
// What the screen editor keeps while it is open, besides the screen it edits in place.
#include <array>
#include <cstdint>

#include "formats/screen_kinds.h"

namespace vextor {

constexpr int kKeepColour = 8;   // penInk / penPaper of a ZX kind: leave the cell's colour
constexpr int kKeepBright = 2;   // penBright: leave the cell's BRIGHT

struct EditorState {
    int kind = 1;            // screenKind of the edited screen
    int editTool = 0;        // 0..25, 0 = Position
    int zoomLevel = 3;       // 0..4: a screen pixel is a 1, 2, 4, 8 or 16 pixel square
    int viewX = 0, viewY = 0;  // screen position at the zoom view's top-left corner
    int viewWidth = 448, viewHeight = 384;  // the zoom view's size on the surface, which follows the window
    int gridOption = 0;      // the "Grid mode" option, 0 "No grid"
    bool pixelLines = true;  // from 8x a grid also parts every pixel from the next
    int penInk = kKeepColour;
    int penPaper = kKeepColour;
    int penBright = kKeepBright;
    int lightColour = 8;     // 8 (ZX) or 16 (SAM): no lighttable colour
    bool hideAttributes = false;
    bool greyView = false;
    std::array<uint8_t, 6144> cellDone{};  // cells the running Inversion stroke has inverted

    const ScreenKind& row() const { return *findScreenKind(kind); }
    bool sam() const { return row().editor.sam; }
};

// The state on entry to the editor for a screen of `kind` (a kind the editor renders).
inline EditorState editorOnEntry(int kind) {
    EditorState e;
    e.kind = kind;
    e.lightColour = findScreenKind(kind)->editor.sam ? 16 : 8;
    return e;
}

}  // namespace vextor
