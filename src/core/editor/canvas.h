#pragma once
// The single-point primitive every drawing tool of the editor is built from.
#include "editor/brush.h"
#include "editor/editor_state.h"
#include "zx/screen.h"

namespace vextor {

// What plotPoint does to the pixel. The numbers are the editor's operation codes.
enum class PlotOp : int {
    Set = 0,        // ZX: 1; SAM: the ink argument
    Reset = 1,      // ZX: 0; SAM: the paper argument
    Xor = 2,        // ZX: 1 - pixel; SAM: 15 - pixel
    Texture = 3,    // the texture at the point
    AttributeOnly = 99,
};

// The attributes a plotted point gives its cell: colours 0..7 or kKeepColour, BRIGHT 0, 1 or
// kKeepBright. SAM kinds read only ink and paper, as the colours of set and reset.
struct Pen {
    int paper = kKeepColour;
    int ink = kKeepColour;
    int bright = kKeepBright;
};

// Rubber-band previews toggle pixels and must leave every cell as it was.
inline constexpr Pen kKeepPen{};

inline Pen penOf(const EditorState& e) { return {e.penPaper, e.penInk, e.penBright}; }

// The edited screen as the drawing tools see it.
struct Canvas {
    Screen& screen;
    Brush& brush;    // its store holds `texture` once buildTexture has run
    bool sam;        // pixels are palette indices and there are no cells
    int cellLines;   // lines per attribute cell; 0: the tools change pixels only
};

inline Canvas editorCanvas(Screen& screen, Brush& brush, const EditorState& e) {
    return {screen, brush, e.sam(), e.row().editor.drawCellLines};
}

// The pen's colours that are not "keep" into one cell; FLASH is never set.
void penIntoCell(Screen& s, size_t cell, Pen pen);

// Applies op to pixel (x, y) when it is on the screen. On a ZX kind with cells the pen then
// recolours the cell of the point held to the screen, so a point off the screen still
// recolours the nearest edge cell.
void plotPoint(const Canvas& c, int x, int y, PlotOp op, Pen pen);

}  // namespace vextor
