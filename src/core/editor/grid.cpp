/*
 * Builds the grid picture that lies behind the zoom view and refreshes the view on top of it.
 * Choosing a grid updates the block size in the editor state, repaints the background, copies the
 * part under the view into the zoom image and finally draws the screen over that copy. The drawing
 * has to come last, since the copy overwrites the whole view.
 */
#include "editor/grid.h"

#include <algorithm>

#include "editor/redraw.h"
#include "editor/view.h"

namespace vextor {
namespace {

constexpr uint32_t kGridGrey = packRgb(140, 140, 140);
constexpr uint32_t kGridDark = packRgb(100, 100, 100);
constexpr int kGridZoomLevel = 3;

uint32_t fillColour(GridFill f) {
    switch (f) {
    case GridFill::Black: return 0;
    case GridFill::Grey: return kGridGrey;
    case GridFill::Dark: return kGridDark;
    }
    return 0;
}

void outline(RgbImage& image, int left, int top, int width, int height, uint32_t colour) {
    const int right = left + width - 1, bottom = top + height - 1;
    for (int x = left; x <= right; ++x) {
        image.set(x, top, colour);
        image.set(x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
        image.set(left, y, colour);
        image.set(right, y, colour);
    }
}

}  // namespace

void drawGridBackground(int option, int zoomLevel, RgbImage& background) {
    if (background.width != kGridBackgroundWidth || background.height != kGridBackgroundHeight)
        background = RgbImage(kGridBackgroundWidth, kGridBackgroundHeight);
    const GridOption& g = kGridOptions[size_t(option)];
    // At other zoom levels the background is plain black, whatever option is chosen.
    const bool shown = zoomLevel == kGridZoomLevel && option != kNoGrid;
    std::fill(background.pixels.begin(), background.pixels.end(), shown ? fillColour(g.fill) : 0u);
    // A group width of 0 means fill without outlines, and leaving here also keeps it out of the
    // divisions below.
    if (!shown || g.groupWidth == 0) return;
    const int f = zoomFactor(kGridZoomLevel);
    const int stepX = g.groupWidth * f, stepY = g.groupHeight * f;
    // Neighbouring outlines share their edge, which falls into the gap after a group's last square.
    for (int j = 0; j < kZoomViewHeight / stepY; ++j)
        for (int i = 0; i < kZoomViewWidth / stepX; ++i)
            outline(background, i * stepX, j * stepY, stepX + 1, stepY + 1, kGridGrey);
}

void selectGrid(EditorState& e, int option, const Screen& s, RgbImage& background, RgbImage& zoomView) {
    e.blockSize = gridBlockSize(option);
    drawGridBackground(option, e.zoomLevel, background);
    if (zoomView.width != kZoomViewWidth || zoomView.height != kZoomViewHeight)
        zoomView = RgbImage(kZoomViewWidth, kZoomViewHeight);
    // The view's position inside the background, so the copied lines stay aligned with it.
    const int dx = kZoomViewLeft - kGridBackgroundLeft, dy = kZoomViewTop - kGridBackgroundTop;
    for (int y = 0; y < kZoomViewHeight; ++y)
        for (int x = 0; x < kZoomViewWidth; ++x) zoomView.set(x, y, background.at(x + dx, y + dy));
    drawZoomView(s, e, zoomView);
}

}  // namespace vextor
