/*
 * Turns a grey picture into one-bit hi-res pixels, where 1 is ink. Each conversion first blanks
 * the screen and turns the character area into inclusive pixel bounds, then decides pixel by pixel
 * within them. Solid and tritone read the integer work picture, the other two read greyPlane, and
 * error diffusion also changes that plane as it goes.
 */
#include "zx/hires_modes.h"

#include <algorithm>

#include "zx/workspace.h"
#include "zx/bw_basic.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"
#include "zx/screen_ops.h"

namespace vextor {

namespace {

// Every hi-res mode starts from a blank 512-wide screen; the attributes stay as they are
// because the hi-res screen has none.
HiResBounds startHiRes(Workspace& ws, Area area) {
    clearPixels(ws.screen, true);
    ws.report = kNoReport;
    return hiResBounds(area);
}

}  // namespace

void convertHiResSolid(Workspace& ws, int brightness, Area area) {
    const HiResBounds b = startHiRes(ws, area);
    // A higher brightness lowers the limit and so leaves less ink: brightness 127 gives 128, where
    // grey 128 is still ink and 129 is paper.
    const int limit = 255 - brightness;
    for (int y = b.y0; y <= b.y1; ++y) {
        const int16_t* grey = &ws.work.grey(0, y);
        uint8_t* out = &ws.screen.pixel(0, y);
        for (int x = b.x0; x <= b.x1; ++x) out[x] = grey[x] <= limit ? 1 : 0;
    }
}

void convertHiResOrdered(Workspace& ws, int brightness, int table, int range, Area area) {
    const HiResBounds b = startHiRes(ws, area);
    for (int y = b.y0; y <= b.y1; ++y) {
        const float* plane = &ws.planes.grey(0, y);
        uint8_t* out = &ws.screen.pixel(0, y);
        for (int x = b.x0; x <= b.x1; ++x) {
            const int v = int(roundHalfEven(double(plane[x])));
            out[x] = uint8_t(1 - orderedTest(table, brightness, range, v, x, y, kOrderedOffsetPlain));
        }
    }
}

void convertHiResErrorDiffusion(Workspace& ws, int method, bool boost, Area area, int percent) {
    const HiResBounds b = startHiRes(ws, area);
    const ErrorDiffuser diffuser(method, percent);
    // "Boost Brightness" counts white as 127, so the rest of the error lightens the neighbours.
    const int white = boost ? 127 : 255;
    // With boost, a value of 200 passes on an error of 73; without it, -55. The scan writes the
    // spread errors back into greyPlane, so refill the plane before converting from it again.
    diffuser.scanArea(
        ws.planes.greyPlane.data(), b.x0, b.x1, b.y0, b.y1,
        [white](int& v, ScanDirection) { return white * int(v >= 127); },
        [&](int x, int y, int q) { ws.screen.pixel(x, y) = uint8_t(q == 0); });
}

void convertHiResTritone(Workspace& ws, int mid1, int mid2, Area area) {
    const HiResBounds b = startHiRes(ws, area);
    // Sorting the two levels makes their order irrelevant. Levels 100 and 150 give ink below 105,
    // paper above 155 and the checkerboard for 105 to 155 inclusive.
    const int hi = std::max(mid1, mid2), lo = std::min(mid1, mid2);
    for (int y = b.y0; y <= b.y1; ++y) {
        const int16_t* grey = &ws.work.grey(0, y);
        uint8_t* out = &ws.screen.pixel(0, y);
        for (int x = b.x0; x <= b.x1; ++x) {
            const int v = grey[x];
            const bool ink = v < 255 - hi ? true : v > 255 - lo ? false : ((x + y) & 1) == 0;
            out[x] = ink ? 1 : 0;
        }
    }
}

}  // namespace vextor
