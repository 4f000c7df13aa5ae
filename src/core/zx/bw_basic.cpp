/*
 * Turns the picture into pixels of ink (1) and paper (0) by a fixed threshold, a random one or a
 * three-way split. The fixed and three-way modes read the work picture, while the random one reads
 * greyPlane, which has to be filled beforehand. Each replaces ws.report and leaves pixels outside
 * the area as the initial clearing set them.
 */
#include "zx/bw_basic.h"

#include <algorithm>
#include <string>

#include "zx/workspace.h"
#include "zx/screen_ops.h"

namespace vextor {

const char* const kNoReport = "No report available yet, for this mode";

namespace {

void startStandardScreen(Workspace& ws, bool useBright) {
    clearPixels(ws.screen);
    resetAttributes(ws.screen, 768, useBright);
}

}  // namespace

void convertBwSolid(Workspace& ws, int brightness, Area area, bool useBright) {
    startStandardScreen(ws, useBright);
    const PixelBounds b = pixelBounds(area);
    int inkCount = 0, paperCount = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            // The comparison is strict: at brightness 127 a grey of 128 is still ink and 129 is
            // paper.
            const bool paper = ws.work.grey(x, y) > 255 - brightness;
            ws.screen.pixel(x, y) = paper ? 0 : 1;
            ++(paper ? paperCount : inkCount);
        }
    ws.report = "Ink pixels number: " + std::to_string(inkCount) + "\nPaper pixels number: " +
                std::to_string(paperCount) + "\nBrightness value: " + std::to_string(brightness);
}

void convertBwRandom(Workspace& ws, int brightness, Area area, bool useBright) {
    startStandardScreen(ws, useBright);
    const PixelBounds b = pixelBounds(area);
    const float shift = float(brightness - 127);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const int r = ws.random.uniform(0, 250);
            // Only ink is written, so paper relies on the clearing at the start.
            if (ws.planes.grey(x, y) + shift < float(r + 3)) ws.screen.pixel(x, y) = 1;
        }
    ws.report = kNoReport;
}

void convertBwTritone(Workspace& ws, int mid1, int mid2, Area area, bool useBright) {
    startStandardScreen(ws, useBright);
    const int hi = std::max(mid1, mid2), lo = std::min(mid1, mid2);
    const PixelBounds b = pixelBounds(area);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const int v = ws.work.grey(x, y);
            // Both limits belong to the band: with 100 and 150, greys 105 to 155 give the
            // checkerboard, ink where x + y is even.
            const bool ink = v < 255 - hi ? true : v > 255 - lo ? false : ((x + y) & 1) == 0;
            ws.screen.pixel(x, y) = ink ? 1 : 0;
        }
    ws.report = kNoReport;
}

}  // namespace vextor
