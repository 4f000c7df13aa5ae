/*
 * Draws a finished box or circle in the form and plot op of its painting option, building the
 * brush texture first when the op is Texture.
 */
#include "editor/shape_modes.h"

#include <algorithm>
#include <cstdlib>

#include "editor/shapes.h"

namespace vextor {

void drawBoxPainting(const Canvas& c, const ShapePainting& p, int x1, int y1, int x2, int y2, Pen pen) {
    if (p.op == PlotOp::Texture) buildTexture(c.brush);
    if (p.solid)
        drawBoxSolid(c, x1, y1, x2, y2, p.op, pen);
    else
        drawBoxOutline(c, x1, y1, x2, y2, p.op, pen);
}

void drawCirclePainting(const Canvas& c, const ShapePainting& p, int cx, int cy, int ex, int ey, Pen pen) {
    if (p.op == PlotOp::Texture) buildTexture(c.brush);
    // From centre (10, 10) to (13, 5) the radius is max(3, 5) = 5.
    const int r = std::max(std::abs(ex - cx), std::abs(ey - cy));
    if (p.solid)
        drawCircleSolid(c, cx, cy, r, p.op, pen);
    else
        drawCircleOutline(c, cx, cy, r, p.op, pen);
}

}  // namespace vextor
