/*
 * Turns the picture into two screens whose pixels end up in planeR and planeG. The three grey
 * modes reduce each pixel to a code 0..2 and derive one ink bit per screen from it, after
 * startGreyScreens has cleared both planes and set the attributes. The multicell mode instead runs
 * a one-screen colour conversion twice and moves each result to its place before the shared
 * buffers are reused. Each conversion replaces the report at its end.
 */
#include "zx/two_screen_modes.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "zx/workspace.h"
#include "zx/attributes.h"
#include "zx/bw_basic.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"
#include "zx/screen_ops.h"

namespace vextor {

const std::string_view kMulticellReport =
    "No report available yet, for this mode, except that a converter built for two-screen colour "
    "pictures will give you better multicell results than this one.";

namespace {

// 32 columns x 24 rows of 8-line cells.
constexpr int kCells8 = 768;

// The grey modes draw black ink on bright white paper on both screens, so each screen adds 0
// or 127 per component and the mix has exactly three greys: 0, 127 and 254.
void startGreyScreens(Screen& sc) {
    // The whole planes are cleared, so pixels outside the area stay 0, which is paper and
    // therefore white on both screens.
    clearPlane(sc, Plane::Red);
    clearPlane(sc, Plane::Green);
    for (size_t c = 0; c < kCells8; ++c) {
        sc.ink2[c] = sc.ink3[c] = 0;
        sc.paper2[c] = sc.paper3[c] = 7;
        sc.bright2[c] = sc.bright3[c] = 1;
    }
}

// Plane value 1 means ink, which is black here. Code 1 at (0, 0) gives red 1 and green 0: black on
// screen 1, white on screen 2. At (1, 0) the two swap.
void drawGreyCode(Screen& sc, int code, int x, int y) {
    sc.blue(x, y) = int16_t(code);
    sc.red(x, y) = inkOnFirstScreen(code, x, y) ? 1 : 0;
    sc.green(x, y) = inkOnSecondScreen(code, x, y) ? 1 : 0;
}

}  // namespace

void convertTwoScreenTritone(Workspace& ws, int b1, int b2, Area area) {
    Screen& sc = ws.screen;
    startGreyScreens(sc);
    // Both ends of the band count as middle grey. With b1 = 100 and b2 = 180 the band is 75..155:
    // 74 is black, 75 and 155 are middle, 156 is white.
    const int t1 = 255 - b2, t2 = 255 - b1;
    const int lo = std::min(t1, t2), hi = std::max(t1, t2);
    const PixelBounds b = pixelBounds(area);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            const int v = ws.work.grey(x, y);
            const int code = v < lo ? kGreyBlack : v <= hi ? kGreyMiddle : kGreyWhite;
            // The tri-tone mode leaves planeB alone: only the dithered grey modes keep codes.
            sc.red(x, y) = inkOnFirstScreen(code, x, y) ? 1 : 0;
            sc.green(x, y) = inkOnSecondScreen(code, x, y) ? 1 : 0;
        }
    ws.report = kNoReport;
}

void convertTwoScreenOrdered(Workspace& ws, Area area) {
    Screen& sc = ws.screen;
    startGreyScreens(sc);
    const PixelBounds b = pixelBounds(area);
    for (int y = b.y0; y <= b.y1; ++y) {
        // The pointer already includes the plane margin, so plane[x] is pixel x. A value of 255 /
        // 8 = 31.875 rounds to entry 32, the last one used.
        const float* plane = &ws.planes.grey(0, y);
        for (int x = b.x0; x <= b.x1; ++x) {
            // Entries 0..32 of the stepped table reach codes 0..2; the clamp at 0 only guards the
            // index, the level map never leaves a negative value.
            const int e = std::clamp(int(roundHalfEven(double(plane[x]) / 8)), 0, 32);
            drawGreyCode(sc, steppedPattern7[size_t(e)][size_t(patternIndex(x, y))], x, y);
        }
    }
    ws.report = kNoReport;
}

void convertTwoScreenErrorDiffusion(Workspace& ws, int method, int percent, Area area) {
    Screen& sc = ws.screen;
    startGreyScreens(sc);
    const ErrorDiffuser diffuser(method, percent);
    const PixelBounds b = pixelBounds(area);
    // The first callback picks the level: below 110 gives 0, 110..219 gives 110, from 220 on gives
    // 220. Dividing the level by 110 then yields the grey code 0, 1 or 2.
    diffuser.scanArea(
        ws.planes.greyPlane.data(), b.x0, b.x1, b.y0, b.y1,
        [](int& v, ScanDirection) { return 110 * (int(v >= 110) + int(v > 219)); },
        [&](int x, int y, int q) { drawGreyCode(sc, q / 110, x, y); });
    ws.report = kNoReport;
}

void convertMulticell(Workspace& ws, const Settings& s) {
    Screen& sc = ws.screen;
    clearPixels(sc);
    clearPlane(sc, Plane::Red);
    clearPlane(sc, Plane::Green);
    resetAttributesBoth(sc, kCells8, s.useBright);

    // Both screens dither into planeR/G/B, so screen 1's pixels wait here until screen 2 is done.
    std::vector<uint8_t> firstScreen(size_t(kScreenHeight) * kScreenWidth);
    // Dithering has to come first, since the attribute step works from the planes it fills. The
    // result is then read from pixels and from ink, paper and bright.
    auto convertOne = [&](int adjR, int adjG, int adjB, int adjBright) {
        ditherRgbOrdered(ws, adjR, adjG, adjB, s.area, s.levelTable, s.range, OrderedRgbForm::Attribute);
        attributesFromPlanes(ws, adjBright, s.area, 8, s.brightMethod, s.useBright);
    };

    convertOne(s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), s.adjustValue(9));
    for (int y = 0; y < kScreenHeight; ++y)
        std::memcpy(&firstScreen[size_t(y) * kScreenWidth], &sc.pixel(0, y), kScreenWidth);
    // Saved now because the second conversion writes the same ink, paper and bright arrays.
    sc.ink2 = sc.ink;
    sc.paper2 = sc.paper;
    sc.bright2 = sc.bright;

    clearPixels(sc);
    convertOne(s.adjustValue(5), s.adjustValue(6), s.adjustValue(7), s.adjustValue(10));
    // planeG is free to take pixels only now, after the second conversion has finished with it as
    // a colour plane.
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* second = &sc.pixel(0, y);
        std::copy(second, second + kScreenWidth, &sc.green(0, y));
    }
    sc.ink3 = sc.ink;
    sc.paper3 = sc.paper;
    sc.bright3 = sc.bright;

    // Element-wise copying widens the bytes to the 16-bit plane values, and going by lines
    // respects the 512 stride of planeR.
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* first = &firstScreen[size_t(y) * kScreenWidth];
        std::copy(first, first + kScreenWidth, &sc.red(0, y));
    }
    ws.report = std::string(kMulticellReport);
}

}  // namespace vextor
