#pragma once
// The editor's two pictures of the screen: the 1:1 overview and the magnified zoom view. The
// window only paints them.
#include "editor/editor_state.h"
#include "picture/image.h"
#include "zx/workspace.h"

namespace vextor {

// Renders the edited screen into `overview` (256 x 192) with the painter's render variant of
// its kind, showing the work picture through the lighttable colour, and leaves the rendered
// colours in `preview`. Kinds the editor does not render are left alone, overview and
// `preview` both.
void renderEditedScreen(Workspace& ws, const EditorState& e, RgbImage& overview);

// Draws the part of `preview` the view shows into `zoomView` (448 x 384), one square per
// screen pixel. At level 3 with a grid (blockSize 7) the one-pixel gaps between the squares
// are left as they are, so a grid painted there beforehand shows through.
void drawZoomView(const Screen& s, const EditorState& e, RgbImage& zoomView);

// Both of the above: what every poll of a stroke redraws.
void redrawCanvas(Workspace& ws, const EditorState& e, RgbImage& overview, RgbImage& zoomView);

}  // namespace vextor
