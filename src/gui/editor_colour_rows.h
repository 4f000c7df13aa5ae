#pragma once
// The pen's colour rows below the overview and the marks that show the colours of the cell
// under the pointer. ZX screens (and SAM screens without an editable palette) get four rows
// of ZX colours; a SAM screen with its own palette gets two rows of its sixteen colours.
#include <optional>

#include <QImage>

#include "editor/editor_state.h"
#include "editor/view.h"
#include "zx/screen.h"

namespace vextor::gui {

// Whether the kind's palette is the user's to choose: its pen rows show the palette.
bool editablePalette(const ScreenKind& kind);

void drawColourRows(QImage& surface, const EditorState& e, const Screen& s, QColor background);

// The marks under the rows for the pixel at `p`; none when the pointer is off the canvas.
void drawPointerMarks(QImage& surface, const EditorState& e, const Screen& s, std::optional<ScreenPoint> p,
                      QColor background);

// A click on the rows; returns the Changed bits (kPenChanged, and kScreenChanged when the
// lighttable colour changed).
unsigned clickColourRows(EditorState& e, int px, int py, int buttons);

}  // namespace vextor::gui
