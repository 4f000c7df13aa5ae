/*
 * Converts surface pixels to screen pixels by shifting with the zoom level, and moves the view's
 * origin. Each change of origin here passes through clampView, whose limits depend on view size
 * and zoom level, so those must be updated first.
 */
#include "editor/view.h"

#include <algorithm>

#include "base/numbers.h"

namespace vextor {
namespace {

void clampView(EditorState& e, int x, int y) {
    const ViewLimit limit = viewLimit(e);
    e.viewX = clampInt(x, 0, limit.x);
    e.viewY = clampInt(y, 0, limit.y);
}

}  // namespace

// Rounded up so that a cut square counts: 450 pixels at 16x give 29 columns.
int viewColumns(const EditorState& e) { return (e.viewWidth + zoomFactor(e.zoomLevel) - 1) >> e.zoomLevel; }
int viewLines(const EditorState& e) { return (e.viewHeight + zoomFactor(e.zoomLevel) - 1) >> e.zoomLevel; }

// At 16x a 448 pixel view holds 28 columns, so x stops at 256 - 28 = 228; at 1x the view is wider
// than the screen and x stays 0.
ViewLimit viewLimit(const EditorState& e) {
    // Whole squares only: the last one may be cut, but no part of the view lies past the screen.
    return {std::max(0, kScreenWidth - (e.viewWidth >> e.zoomLevel)),
            std::max(0, kScreenHeight - (e.viewHeight >> e.zoomLevel))};
}

void setSurfaceSize(EditorState& e, int width, int height) {
    e.viewWidth = std::max(kZoomViewWidth, width - kZoomViewLeft - kRightOfZoomView);
    e.viewHeight = std::max(kZoomViewHeight, height - kZoomViewTop - kBelowZoomView);
    clampView(e, e.viewX, e.viewY);
}

CanvasArea canvasAreaAt(const EditorState& e, int px, int py) {
    if (px >= 0 && px < kOverviewWidth && py >= 0 && py < kOverviewHeight) return CanvasArea::Overview;
    if (px > kZoomViewLeft && px < kZoomViewLeft + e.viewWidth + 8 && py > kZoomViewTop &&
        py < kZoomViewTop + e.viewHeight)
        return CanvasArea::ZoomView;
    return CanvasArea::None;
}

ScreenPoint zoomViewToScreen(const EditorState& e, int px, int py) {
    // The shift rounds down left of the view too: at 16x, px 277 gives viewX - 1, where a division
    // would give viewX.
    return {e.viewX + ((px - kZoomViewLeft) >> e.zoomLevel), e.viewY + ((py - kZoomViewTop) >> e.zoomLevel)};
}

bool zoomAround(EditorState& e, int level, int px, int py) {
    level = clampInt(level, kMinZoomLevel, kMaxZoomLevel);
    if (level == e.zoomLevel) return false;
    const int ax = px - kZoomViewLeft, ay = py - kZoomViewTop;
    // Read before the level changes. From 4x to 8x with viewX 100 and ax 200, held.x is 150 and
    // the new origin 150 - 25 = 125.
    const ScreenPoint held = zoomViewToScreen(e, px, py);
    e.zoomLevel = level;
    clampView(e, held.x - (ax >> level), held.y - (ay >> level));
    return true;
}

bool zoomIn(EditorState& e) {
    return zoomAround(e, e.zoomLevel + 1, kZoomViewLeft + e.viewWidth / 2, kZoomViewTop + e.viewHeight / 2);
}

bool zoomOut(EditorState& e) {
    return zoomAround(e, e.zoomLevel - 1, kZoomViewLeft + e.viewWidth / 2, kZoomViewTop + e.viewHeight / 2);
}

void positionView(EditorState& e, int x, int y) { clampView(e, x - viewColumns(e) / 2, y - viewLines(e) / 2); }

bool moveView(EditorState& e, ViewMove move) {
    const int x = e.viewX, y = e.viewY;
    switch (move) {
    case ViewMove::Down: clampView(e, x, y + 8); break;
    case ViewMove::Up: clampView(e, x, y - 8); break;
    case ViewMove::Right: clampView(e, x + 8, y); break;
    case ViewMove::Left: clampView(e, x - 8, y); break;
    }
    // Compared after clamping, so a key pressed at the limit gives false, a shortened move true.
    return e.viewX != x || e.viewY != y;
}

}  // namespace vextor
