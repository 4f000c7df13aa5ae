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
// The zoom view's top-left square is at surface pixel (278, 2); at the window's first size the
// view is 448 x 384. Its picture starts one pixel further up and left, where the grid's first
// lines fall.
constexpr int kZoomViewLeft = 278;
constexpr int kZoomViewTop = 2;
constexpr int kZoomViewWidth = 448;
constexpr int kZoomViewHeight = 384;
constexpr int kZoomImageLeft = kZoomViewLeft - 1;
constexpr int kZoomImageTop = kZoomViewTop - 1;
// What the surface keeps right of the zoom view (the tool panel and a gap) and below it.
constexpr int kRightOfZoomView = 54;
constexpr int kBelowZoomView = 3;

constexpr int kMinZoomLevel = 0;  // 1x
constexpr int kMaxZoomLevel = 4;  // 16x

constexpr int zoomFactor(int level) { return 1 << level; }  // surface pixels per screen pixel

// The largest view origin at the current level and view size; the smallest is 0, 0.
struct ViewLimit {
    int x, y;
};
ViewLimit viewLimit(const EditorState& e);
// Screen pixels the zoom view shows across and down (the last ones perhaps in part).
int viewColumns(const EditorState& e);
int viewLines(const EditorState& e);

// A surface of this size gives the zoom view the rest of its width and height; the origin is
// held within the new limits.
void setSurfaceSize(EditorState& e, int width, int height);

// Where a press lands. Presses count for the zoom view up to 8 pixels past its right edge.
enum class CanvasArea { None, Overview, ZoomView };
CanvasArea canvasAreaAt(const EditorState& e, int px, int py);

// The screen position under surface pixel (px, py) of the zoom view (also outside it, as a
// stroke that leaves the view reads it).
ScreenPoint zoomViewToScreen(const EditorState& e, int px, int py);

// Zoom to `level` keeping the screen position under surface pixel (px, py) of the zoom view
// where it is. True when the level changed.
bool zoomAround(EditorState& e, int level, int px, int py);
// One level in or out around the view's centre; 16x and 1x are the ends.
bool zoomIn(EditorState& e);
bool zoomOut(EditorState& e);

// The Position tool and a drag of the overview's frame: the view is centred on the screen
// position (x, y), within the limits.
void positionView(EditorState& e, int x, int y);

// An arrow key moves the origin by 8 within the level's limits. True when it moved.
enum class ViewMove { Down, Up, Right, Left };
bool moveView(EditorState& e, ViewMove move);

}  // namespace vextor
