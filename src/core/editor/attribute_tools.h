#pragma once
// The editor tools that work on attribute cells rather than single pixels: the Inversion
// stroke, "Optimise attribute", "Clear screen", the colour picker and the attribute change
// stroke. Cells follow the kind row's drawing cell lines; kinds without them (3, 10 and the
// SAM kinds) keep their attributes untouched.
#include <cstdint>

#include "editor/editor_state.h"
#include "editor/undo.h"
#include "zx/screen.h"

namespace vextor {

// The pointer's buttons as one number.
enum MouseButtons : int { kNoButton = 0, kLeftButton = 1, kRightButton = 2, kBothButtons = 3 };

enum class InversionMode : uint8_t { SwapInkPaper = 0, SwapPixels = 1, SwapBoth = 2, NegativeAttribute = 3 };

struct InversionModeOption {
    InversionMode mode;
    const char* label;
};

// The "Inversion mode" frame, in its order; the first is selected when the editor opens.
inline constexpr InversionModeOption kInversionModes[] = {
    {InversionMode::SwapInkPaper, "Swap ink/paper"},
    {InversionMode::SwapPixels, "swap pixels"},
    {InversionMode::SwapBoth, "swap both"},
    {InversionMode::NegativeAttribute, "negative attribute"},
};

// Inverts the cell holding screen position (x, y) once: a cell already flagged in `cellDone`
// is left alone, and an inverted one is flagged.
void invertCell(Screen& s, EditorState& e, int x, int y, InversionMode mode);
// The press that begins an Inversion stroke: one undo step, and every cell may invert again.
void beginInversionStroke(const Screen& s, EditorState& e, UndoHistory& ring);

// Brings column 0 into line from the top down, then every row from left to right, by
// "swap both" inversions (which leave the look unchanged). Flagged cells are skipped and the
// flags are kept. The caller pushes the undo step first.
void optimiseAttributes(Screen& s, EditorState& e);

// The pen's colours (those not "keep") into every cell, then every pixel to 0. No undo step.
void clearScreen(Screen& s, const EditorState& e);

// The colour picker at screen position (x, y). ZX kinds: the pen takes the cell's ink, paper
// and BRIGHT, whichever button. SAM kinds: the left button sets penInk and the right button
// penPaper to the pixel's value.
void pickColour(const Screen& s, EditorState& e, int x, int y, int buttons);

// The attribute change stroke's step is plotPoint with PlotOp::AttributeOnly (editor/canvas.h).

}  // namespace vextor
