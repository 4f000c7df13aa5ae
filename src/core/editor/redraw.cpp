/*
 * Renders the edited screen into a 1:1 overview, then builds the magnified view by reading that
 * picture, not the screen. Overlay points are written into the overview itself, so they reach the
 * zoom view only when drawn between the two steps. redrawCanvas runs both steps back to back,
 * without overlays.
 */
#include "editor/redraw.h"

#include <algorithm>
#include <cstring>

#include "editor/grid.h"
#include "sam/sam_render.h"
#include "zx/render.h"
#include "zx/render_image.h"

namespace vextor {

void renderEditedScreen(Workspace& ws, const EditorState& e, RgbImage& overview) {
    const ScreenKind& row = e.row();
    if (!row.editor.rendered) return;
    if (row.render == Render::PaletteLace) {
        renderPaletteLace(ws.screen, overview);  // both images mixed, as the viewer shows them
        return;
    }
    if (row.editor.sam) {
        renderPalettePixelsEditor(ws.screen, ws.work, overview, kScreenWidth, e.lightColour);
        return;
    }
    renderCellsEditor(ws.screen, ws.work, overview, row.cells.cellHeight,
                      {e.lightColour, e.hideAttributes, e.greyView});
}

void drawZoomView(const RgbImage& source, const EditorState& e, RgbImage& image, uint32_t opaque) {
    const int width = e.viewWidth + 1, height = e.viewHeight + 1;
    // A new picture is made only when the view size changes, and it starts unfilled, so the top
    // line and left column must be written below as well as the squares.
    if (image.width != width || image.height != height) image = RgbImage::unfilled(width, height);
    const int f = zoomFactor(e.zoomLevel);
    const int side = gridSquareSide(e);
    std::fill_n(imageLine(image, 0), width, opaque);
    // One line of squares is built once and copied to each line of the squares below it.
    for (int i = 0; i * f < e.viewHeight; ++i) {
        const int sy = e.viewY + i;
        uint32_t* first = imageLine(image, 1 + i * f);
        first[0] = opaque;
        for (int j = 0; j * f < e.viewWidth; ++j) {
            const int sx = e.viewX + j;
            const uint32_t colour = sx < source.width && sy < source.height ? source.at(sx, sy) : opaque;
            // The last square is cut at the view's edge: with f 16 and viewWidth 450, square 28
            // starts at 448 and gets at most 2 pixels.
            std::fill_n(first + 1 + j * f, std::min(side, e.viewWidth - j * f), colour);
        }
        const int lines = std::min(side, e.viewHeight - i * f);
        for (int line = 1; line < lines; ++line)
            std::memcpy(imageLine(image, 1 + i * f + line), first, sizeof(uint32_t) * size_t(width));
    }
    drawGrid(e, image, opaque);
}

void redrawCanvas(Workspace& ws, const EditorState& e, RgbImage& overview, RgbImage& zoomImage) {
    renderEditedScreen(ws, e, overview);
    drawZoomView(overview, e, zoomImage);
}

uint32_t contrastingColour(uint32_t c) {
    // The weights add up to 1000, so the limit is scaled instead of dividing the sum: full green
    // gives 149685 and gets black, full red 76245 and gets white.
    const int luma = 299 * redOf(c) + 587 * greenOf(c) + 114 * blueOf(c);
    return luma >= 128 * 1000 ? packRgb(0, 0, 0) : packRgb(255, 255, 255);
}

void drawOverlay(const std::vector<OverlayPoint>& points, RgbImage& overview) {
    for (const OverlayPoint& p : points) {
        if (p.at.x < 0 || p.at.y < 0 || p.at.x >= overview.width || p.at.y >= overview.height) continue;
        // Contrast is taken from the pixel as it is now, so a point listed twice changes twice:
        // black turns white, then black again.
        overview.set(p.at.x, p.at.y, p.contrast ? contrastingColour(overview.at(p.at.x, p.at.y)) : p.colour);
    }
}

void drawZoomFrame(const EditorState& e, RgbImage& overview) {
    const int x1 = e.viewX, y1 = e.viewY;
    const int x2 = std::min(kScreenWidth, e.viewX + viewColumns(e)) - 1;
    const int y2 = std::min(kScreenHeight, e.viewY + viewLines(e)) - 1;
    if (x1 == 0 && y1 == 0 && x2 == kScreenWidth - 1 && y2 == kScreenHeight - 1) return;
    std::vector<OverlayPoint> frame;
    for (int x = x1; x <= x2; ++x) frame.push_back({{x, y1}, 0, true}), frame.push_back({{x, y2}, 0, true});
    // The rows above already hold the corners, which must not be contrasted twice.
    for (int y = y1 + 1; y < y2; ++y) frame.push_back({{x1, y}, 0, true}), frame.push_back({{x2, y}, 0, true});
    drawOverlay(frame, overview);
}

}  // namespace vextor
