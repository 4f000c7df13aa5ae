/*
 * Draws the zoom view's grid straight into the rendered picture, in two passes: gaps between
 * single pixels, then grey outlines around groups of pixels. Both passes get their positions from
 * eachLine, which turns the view's scroll origin and zoom factor into image coordinates.
 * gridSquareSide shares the pixel-line test with drawGrid, so the size of the squares and the gaps
 * drawn between them agree.
 */
#include "editor/grid.h"

#include <algorithm>

#include "editor/view.h"
#include "zx/render_image.h"

namespace vextor {
namespace {

constexpr uint32_t kGridGrey = packRgb(140, 140, 140);
constexpr uint32_t kGridDark = packRgb(100, 100, 100);
constexpr int kCellGridLevel = 2;   // 4x: the groups' outlines
constexpr int kPixelLinesLevel = 3;  // 8x: lines between the pixels too

uint32_t fillColour(GridFill f) {
    switch (f) {
    case GridFill::Black: return 0;
    case GridFill::Grey: return kGridGrey;
    case GridFill::Dark: return kGridDark;
    }
    return 0;
}

bool pixelLinesShown(const EditorState& e) {
    return e.gridOption != kNoGrid && e.pixelLines && e.zoomLevel >= kPixelLinesLevel;
}

// Image positions of the line after every `step`-th screen pixel counted from `origin`, the
// first of them perhaps the margin at 0.
template <typename Draw>
void eachLine(int origin, int step, int f, int extent, Draw draw) {
    // Rounds origin up to a multiple of step, so lines stay tied to screen coordinates while the
    // view scrolls: origin 5, step 8 and f 8 start at c = 8, image position 24.
    for (int c = (origin + step - 1) / step * step;; c += step) {
        const int at = (c - origin) * f;
        if (at > extent) break;
        draw(at);
    }
}

}  // namespace

int gridSquareSide(const EditorState& e) {
    const int f = zoomFactor(e.zoomLevel);
    return pixelLinesShown(e) ? f - 1 : f;
}

void drawGrid(const EditorState& e, RgbImage& image, uint32_t opaque) {
    if (e.gridOption == kNoGrid || e.zoomLevel < kCellGridLevel) return;
    const GridOption& g = kGridOptions[size_t(e.gridOption)];
    const int f = zoomFactor(e.zoomLevel);
    const int w = image.width - 1, h = image.height - 1;
    auto column = [&](int x, uint32_t colour) {
        for (int y = 0; y <= h; ++y) image.set(x, y, colour);
    };
    auto row = [&](int y, uint32_t colour) { std::fill_n(imageLine(image, y), image.width, colour); };
    if (pixelLinesShown(e)) {
        const uint32_t gap = fillColour(g.fill) | opaque;
        eachLine(e.viewX, 1, f, w, [&](int x) { column(x, gap); });
        eachLine(e.viewY, 1, f, h, [&](int y) { row(y, gap); });
    }
    // A zero step would divide by zero in eachLine, so ungrouped options stop here.
    if (g.groupWidth == 0) return;
    // Drawn after the gaps, so the outlines win where both fall on the same line.
    eachLine(e.viewX, g.groupWidth, f, w, [&](int x) { column(x, kGridGrey | opaque); });
    eachLine(e.viewY, g.groupHeight, f, h, [&](int y) { row(y, kGridGrey | opaque); });
}

}  // namespace vextor
