/*
 * Maps surface points to the two views and moves the origin of the magnified part. Zooming changes
 * zoomLevel before calling clampView, because the limits are looked up by the current level.
 */
#include "editor/view.h"

#include "base/numbers.h"

namespace vextor {
namespace {

constexpr int snap8(int v) { return snapDown(v, 3); }

void clampView(EditorState& e, int x, int y) {
    const ViewLimit limit = viewLimit(e);
    e.viewX = clampInt(x, 0, limit.x);
    e.viewY = clampInt(y, 0, limit.y);
}

}  // namespace

CanvasArea canvasAreaAt(int px, int py) {
    if (px >= 0 && px < kOverviewWidth && py >= 0 && py < kOverviewHeight) return CanvasArea::Overview;
    if (px > kZoomViewLeft && px < 734 && py > kZoomViewTop && py < kZoomViewTop + kZoomViewHeight)
        return CanvasArea::ZoomView;
    return CanvasArea::None;
}

ScreenPoint zoomViewToScreen(const EditorState& e, int px, int py) {
    // The right shift rounds down, also for points left of or above the view: at level 3, px 277
    // gives -1 >> 3 = -1, one screen pixel before viewX.
    return {e.viewX + ((px - kZoomViewLeft) >> e.zoomLevel), e.viewY + ((py - kZoomViewTop) >> e.zoomLevel)};
}

bool zoomIn(EditorState& e) {
    if (e.zoomLevel >= 3) return false;
    ++e.zoomLevel;
    if (e.zoomLevel == 3)
        clampView(e, snap8(e.viewX + 32), e.viewY);
    else
        clampView(e, snap8(e.viewX + 24), e.viewY + 16);
    return true;
}

bool zoomOut(EditorState& e) {
    if (e.zoomLevel <= 1) return false;
    --e.zoomLevel;
    if (e.zoomLevel == 2)
        clampView(e, snap8(e.viewX - 24), e.viewY - 16);
    else
        clampView(e, snap8(e.viewX - 8), 0);
    return true;
}

// A pointer at (100, 50) snaps to (96, 48) and asks for origin (72, 24), which level 1 clamps to
// (32, 0).
void positionView(EditorState& e, int px, int py) { clampView(e, snap8(px) - 24, snap8(py) - 24); }

bool moveView(EditorState& e, ViewMove move) {
    // A move is allowed while the origin is below the limit less one, or at least 7 from 0.
    const ViewLimit limit = viewLimit(e);
    // No clamp is needed while the origin is a multiple of 8, as the limits are: at level 3, x 192
    // moves to 200 and then stops.
    switch (move) {
    case ViewMove::Down:
        if (e.viewY >= limit.y - 1) return false;
        e.viewY += 8;
        return true;
    case ViewMove::Up:
        if (e.viewY < 7) return false;
        e.viewY -= 8;
        return true;
    case ViewMove::Right:
        if (e.viewX >= limit.x - 1) return false;
        e.viewX += 8;
        return true;
    case ViewMove::Left:
        if (e.viewX < 7) return false;
        e.viewX -= 8;
        return true;
    }
    return false;
}

}  // namespace vextor
