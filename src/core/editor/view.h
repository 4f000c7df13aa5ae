#pragma once
// Where the editor's two views sit on its drawing surface, which part of the screen the zoom
// view shows, and how zooming, the Position tool and the arrow keys move it.
#include "base/screen_size.h"
#include "editor/editor_state.h"

namespace vextor {

struct ScreenPoint {
    int x, y;
    bool operator==(const ScreenPoint&) const = default;
};

// The overview shows the screen 1:1 at the surface's top-left corner.
constexpr int kOverviewWidth = kScreenWidth;
constexpr int kOverviewHeight = kScreenHeight;
// The zoom view: a 448 x 384 area whose top-left pixel is surface pixel (278, 2).
constexpr int kZoomViewLeft = 278;
constexpr int kZoomViewTop = 2;
constexpr int kZoomViewWidth = 448;
constexpr int kZoomViewHeight = 384;

// The largest view origin of each zoom level (index 1..3); the smallest is 0, 0.
struct ViewLimit {
    int x, y;
};
inline constexpr ViewLimit kViewLimits[] = {{0, 0}, {32, 0}, {144, 96}, {200, 144}};

constexpr int zoomFactor(int level) { return 1 << level; }  // surface pixels per screen pixel
inline ViewLimit viewLimit(const EditorState& e) { return kViewLimits[e.zoomLevel]; }

// Where a press lands. Presses count for the zoom view up to x 733, past the squares it shows.
enum class CanvasArea { None, Overview, ZoomView };
CanvasArea canvasAreaAt(int px, int py);

// The screen position under surface pixel (px, py) of the zoom view (also outside it, as a
// stroke that leaves the view reads it).
ScreenPoint zoomViewToScreen(const EditorState& e, int px, int py);

// Zoom in (level 3 does nothing) and out (level 1 does nothing), moving the view origin so the
// view stays around the same part of the screen. True when the level changed; on reaching
// level 3 the caller reads the grid selection again.
bool zoomIn(EditorState& e);
bool zoomOut(EditorState& e);

// The Position tool: the view origin follows the pointer on the overview.
void positionView(EditorState& e, int px, int py);

// An arrow key moves the origin by 8 within the level's limits. True when it moved.
enum class ViewMove { Down, Up, Right, Left };
bool moveView(EditorState& e, ViewMove move);

}  // namespace vextor
