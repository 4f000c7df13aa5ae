#include "editor/redraw.h"

#include <algorithm>

#include "editor/view.h"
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

void drawZoomView(const Screen& s, const EditorState& e, RgbImage& zoomView) {
    if (zoomView.width != kZoomViewWidth || zoomView.height != kZoomViewHeight)
        zoomView = RgbImage(kZoomViewWidth, kZoomViewHeight);
    const int f = zoomFactor(e.zoomLevel);
    const int side = e.zoomLevel == 3 ? std::min(e.blockSize, f) : f;
    for (int i = 0; i < kZoomViewHeight / f; ++i) {
        for (int j = 0; j < kZoomViewWidth / f; ++j) {
            const uint32_t colour = s.previewAt(e.viewX + j, e.viewY + i);
            for (int line = i * f; line < i * f + side; ++line) {
                uint32_t* out = imageLine(zoomView, line) + j * f;
                std::fill(out, out + side, colour);
            }
        }
    }
}

void redrawCanvas(Workspace& ws, const EditorState& e, RgbImage& overview, RgbImage& zoomView) {
    renderEditedScreen(ws, e, overview);
    drawZoomView(ws.screen, e, zoomView);
}

}  // namespace vextor
