#pragma once
// The editor's window: a rectangle of the edited screen chosen by dragging with "Window mode 1
// (Free)" or "Window mode 2 (Attr/byte bound)", shown only in the status bar, and the buttons
// that act on it. The brush grab and the block export read it too.
#include <optional>
#include <string>

#include "editor/canvas.h"
#include "editor/undo.h"
#include "editor/view.h"

namespace vextor {

// Inclusive screen coordinates, 0 <= x1 <= x2 <= 255 and 0 <= y1 <= y2 <= 191. It lives for the
// program's run: a reopened editor starts with the last window.
struct EditorWindow {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    int width() const { return x2 - x1 + 1; }
    int height() const { return y2 - y1 + 1; }
    bool operator==(const EditorWindow&) const = default;
};

// The attribute cells a window covers, inclusive.
struct CellRange {
    int c1, c2, r1, r2;
    bool operator==(const CellRange&) const = default;
};

// Lines per attribute cell for window operations and block export; 0 when the kind has no
// cells for them (SAM kinds, and kinds the editor does not draw).
int windowCellHeight(const ScreenKind& kind);
std::optional<CellRange> windowCells(const ScreenKind& kind, const EditorWindow& w);

// Window mode 2 snaps to attribute cells across and down, or to SAM bytes (two pixels) across.
int cellSnapX(const ScreenKind& kind, int x);
int cellSnapY(const ScreenKind& kind, int y);

// The window from a start and an end position: each clamped to the screen's far edge (256,
// 192), the smaller taken as the first corner and the larger left out, at least 1 x 1.
void setWindow(EditorWindow& w, int ax, int ay, int bx, int by);
// "Window: 8,16 - 23,31 : (16,16)".
std::string windowStatusText(const EditorWindow& w);

// A drag of tool 16 (Free) or 17 (Snap), from press to release. The rubber band is an xor box
// outline that keeps every cell, so drawing it again removes it.
enum class WindowMode { Free = 1, Snap = 2 };
struct WindowSelection {
    WindowMode mode;
    ScreenPoint start, last;
};

// `p` is the pointer on the overview, or the zoom view's pointer converted to the screen.
WindowSelection beginWindowSelection(const ScreenKind& kind, WindowMode mode, ScreenPoint p);
// Moves the band's end; true when it moved (the screen changed).
bool moveWindowSelection(const Canvas& c, const ScreenKind& kind, WindowSelection& s, CanvasArea area,
                         ScreenPoint p);
// Removes the band and makes the window.
void endWindowSelection(const Canvas& c, const WindowSelection& s, EditorWindow& w);

// The window buttons. `label` is the mode 2 frame's caption, `freeLabel` the mode 1 frame's
// (nullptr when that frame has no such button).
enum class WindowOp {
    ClearOutside,
    ClearInside,
    InvertPixels,
    InvertAttributes,
    NegativeAttributes,
    ApplyAttributes,
    Mirror,
    Flip,
    SelectFullScreen,
};
struct WindowOpEntry {
    WindowOp op;
    const char* label;
    const char* freeLabel;
    bool changesScreen;  // records an undo step; selecting the whole screen changes nothing
};
inline constexpr WindowOpEntry kWindowOps[] = {
    {WindowOp::ClearOutside, "CLR any but win", "CLR any but win", true},
    {WindowOp::ClearInside, "CLR win", "CLR win", true},
    {WindowOp::InvertPixels, "Invert pixels", "Invert win", true},
    {WindowOp::InvertAttributes, "Invert attribute", nullptr, true},
    {WindowOp::NegativeAttributes, "Negative attr", nullptr, true},
    {WindowOp::ApplyAttributes, "Apply attr", nullptr, true},
    {WindowOp::Mirror, "Mirror", nullptr, true},
    {WindowOp::Flip, "Flip", nullptr, true},
    {WindowOp::SelectFullScreen, "Select full screen", nullptr, false},
};

// One button press: an undo step when it changes the screen, then the operation with the pen of `e`.
// The caller redraws the canvas afterwards.
void runWindowOp(WindowOp op, const Canvas& c, const EditorState& e, EditorWindow& w, UndoHistory& ring);

}  // namespace vextor
