#pragma once
// The editor's two pictures of the screen: the 1:1 overview and the magnified zoom view, and
// what is drawn over them (rubber bands, the window, the brush, the zoomed area's frame). The
// window only paints them.
#include <vector>

#include "editor/editor_state.h"
#include "editor/view.h"
#include "picture/image.h"
#include "zx/workspace.h"

namespace vextor {

// Renders the edited screen into `overview` (256 x 192) with the painter's render variant of
// its kind, showing the work picture through the lighttable colour, and leaves the rendered
// colours in `preview`. Kinds the editor does not render are left alone, overview and
// `preview` both.
void renderEditedScreen(Workspace& ws, const EditorState& e, RgbImage& overview);

// Magnifies the part of `source` (256 x 192, the overview as drawn) the view shows into
// `zoomImage`, which is made (viewWidth + 1) x (viewHeight + 1): its first column and line lie
// left of and above the first square, at surface (277, 1). Squares are gridSquareSide wide,
// the grid goes over them, and what lies past the screen is black. `opaque` is set in the
// colours it draws itself (black and the grid's): with the source's colours opaque too, a
// window shows the picture as it is, without a copy.
void drawZoomView(const RgbImage& source, const EditorState& e, RgbImage& zoomImage, uint32_t opaque = 0);

// Both of the above, without anything drawn over them: what every step of a stroke redraws.
void redrawCanvas(Workspace& ws, const EditorState& e, RgbImage& overview, RgbImage& zoomImage);

// Black or white, whichever stands out more against `colour`.
uint32_t contrastingColour(uint32_t colour);

// Screen pixels drawn over the overview: in a colour of their own, or contrasting with what
// lies below.
struct OverlayPoint {
    ScreenPoint at;
    uint32_t colour;
    bool contrast;
};
void drawOverlay(const std::vector<OverlayPoint>& points, RgbImage& overview);

// The outline of the screen area the zoom view shows, drawn over the overview in contrast;
// nothing when it shows the whole screen.
void drawZoomFrame(const EditorState& e, RgbImage& overview);

}  // namespace vextor
