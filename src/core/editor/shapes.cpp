#include "editor/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace vextor {
namespace {

// a / b held as a single-precision float, with the IEEE results of a division by zero
// (which decide that a line with coincident ends matches no walk).
float slope(int a, int b) {
    if (b != 0) return float(double(a) / double(b));
    if (a == 0) return std::numeric_limits<float>::quiet_NaN();
    return a > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
}

// Walks `from`..`to` along one axis; u is the other coordinate, advanced by `step` per point.
// `swapped` says the walk runs down the y axis.
void walkLine(const Canvas& c, int from, int to, float u, float step, bool swapped, PlotOp op, int dash,
              Pen pen) {
    int t = dash;
    for (int w = from; w <= to; ++w) {
        if (t >= 0) {
            const int v = int(std::lrint(u));
            if (swapped)
                plotPoint(c, v, w, op, pen);
            else
                plotPoint(c, w, v, op, pen);
        }
        if (++t >= dash) t = -dash;
        u += step;  // accumulated in single precision, rounding included
    }
}

// The eight symmetric points of one circle step, in the order they are plotted.
template <typename Plot>
void circleSteps(int r, Plot plot) {
    int x = 0, y = r, d = r >> 1;
    do {
        if (d < 0) {
            d += y;
            --y;
        }
        d -= x + 1;
        plot(x, y);
        ++x;
    } while (x < y);
}

}  // namespace

void drawLine(const Canvas& c, int x1, int y1, int x2, int y2, PlotOp op, int dash, Pen pen) {
    const float rx = slope(x2 - x1, y2 - y1);
    const float ry = slope(y2 - y1, x2 - x1);
    // Comparisons with NaN are false, so coincident ends take none of the four walks.
    if (x1 <= x2 && std::fabs(rx) >= 1)
        walkLine(c, x1, x2, float(y1), ry, false, op, dash, pen);
    else if (x1 >= x2 && std::fabs(rx) >= 1)
        walkLine(c, x2, x1, float(y2), ry, false, op, dash, pen);
    else if (y1 < y2 && std::fabs(ry) >= 1)
        walkLine(c, y1, y2, float(x1), rx, true, op, dash, pen);
    else if (y1 >= y2 && std::fabs(ry) >= 1)
        walkLine(c, y2, y1, float(x2), rx, true, op, dash, pen);
}

void drawBoxOutline(const Canvas& c, int x1, int y1, int x2, int y2, PlotOp op, Pen pen) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    for (int x = x1 + 1; x <= x2 - 1; ++x) {
        plotPoint(c, x, y1, op, pen);
        plotPoint(c, x, y2, op, pen);
    }
    for (int y = y1; y <= y2; ++y) {
        plotPoint(c, x1, y, op, pen);
        plotPoint(c, x2, y, op, pen);
    }
}

void drawBoxSolid(const Canvas& c, int x1, int y1, int x2, int y2, PlotOp op, Pen pen) {
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
        for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) plotPoint(c, x, y, op, pen);
}

void drawCircleOutline(const Canvas& c, int cx, int cy, int r, PlotOp op, Pen pen) {
    circleSteps(r, [&](int x, int y) {
        plotPoint(c, cx + x, cy + y, op, pen);
        plotPoint(c, cx - x, cy + y, op, pen);
        plotPoint(c, cx + x, cy - y, op, pen);
        plotPoint(c, cx - x, cy - y, op, pen);
        plotPoint(c, cx + y, cy + x, op, pen);
        plotPoint(c, cx - y, cy + x, op, pen);
        plotPoint(c, cx + y, cy - x, op, pen);
        plotPoint(c, cx - y, cy - x, op, pen);
    });
}

void drawCircleSolid(const Canvas& c, int cx, int cy, int r, PlotOp op, Pen pen) {
    circleSteps(r, [&](int x, int y) {
        for (int col = cx - x; col <= cx + x; ++col) {
            plotPoint(c, col, cy + y, op, pen);
            plotPoint(c, col, cy - y, op, pen);
        }
        for (int col = cx - y; col <= cx + y; ++col) {
            plotPoint(c, col, cy + x, op, pen);
            plotPoint(c, col, cy - x, op, pen);
        }
    });
}

}  // namespace vextor
