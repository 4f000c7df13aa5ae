/*
 * Reduces grey or colour planes to few levels and passes each pixel's error on to neighbours not
 * yet scanned. ErrorDiffuser tabulates the shares once per conversion, and its scans take a
 * quantiser that picks the output value and a writer that stores it. diffuseError and
 * diffuseError3 spread one pixel's error straight from the kernel instead. The work planes serve
 * as scratch during a scan, so results go to the screen, and only diffuseGreySteps copies them
 * back.
 */
#include "zx/error_diffusion.h"

#include <algorithm>

#include "zx/workspace.h"
#include "zx/bw_basic.h"
#include "zx/ordered_dither.h"
#include "zx/screen_ops.h"

namespace vextor {

namespace {

// A method outside the table falls back to the default kernel, the same rule as in the
// ErrorDiffuser constructor, so both paths pick the same kernel.
const DiffusionKernel& kernelOf(int method) {
    return diffusionKernels[size_t(method >= 0 && method < kDiffusionKernelCount ? method : kDefaultDiffusionMethod)];
}

// One pixel's spread straight from the kernel table, for callers that diffuse pixel by pixel.
void spreadOnce(const DiffusionKernel& k, float* centre, float unit, ScanDirection direction) {
    const int sign = direction == ScanDirection::LeftToRight ? 1 : -1;
    for (int i = 0; i < k.count; ++i) {
        const KernelTarget& t = k.targets[size_t(i)];
        // Only dx is mirrored, as the lines below are still ahead in either direction. With a unit
        // of 2, Floyd-Steinberg adds 14 to the next pixel and 6, 10 and 2 below.
        float& v = centre[std::ptrdiff_t(t.dy) * kPlaneStride + sign * t.dx];
        v = float(capAt255(roundHalfEven(double(v) + t.weight * double(unit))));
    }
}

}  // namespace

// divisor_ is computed from method_, so method_ must stay declared before it in the class.
ErrorDiffuser::ErrorDiffuser(int method, int percent)
    : method_(method >= 0 && method < kDiffusionKernelCount ? method : kDefaultDiffusionMethod),
      percent_(percent),
      divisor_(diffusionKernels[size_t(method_)].divisor),
      shares_(2 * kErrorReach + 1) {
    const DiffusionKernel& k = diffusionKernels[size_t(method_)];
    for (int e = -kErrorReach; e <= kErrorReach; ++e) {
        Shares& s = shares_[size_t(e + kErrorReach)];
        s.unit = unitShare(e, percent, divisor_);
        for (size_t t = 0; t < size_t(k.count); ++t) {
            const double x = k.targets[t].weight * s.unit;
            // Rounding half to even depends on the parity of the value added to, hence two
            // increments per target: for x = 0.5 an even value gains 0 and an odd one gains 1.
            s.increments[2 * t] = int16_t(roundHalfEven(x));
            s.increments[2 * t + 1] = int16_t(roundHalfEven(1.0 + x) - 1.0);
        }
    }
}

// Works from the formula rather than shares_, so the error is not bound to the table's range.
int ErrorDiffuser::exactAdd(int p, int error, int weight) const {
    return int(capAt255(roundHalfEven(double(p) + weight * double(unitShare(error, percent_, divisor_)))));
}

void diffuseError(Workspace& ws, int x, int y, int method, double error, int percent, ScanDirection direction) {
    const DiffusionKernel& k = kernelOf(method);
    spreadOnce(k, &ws.planes.greyPlane[planeIndex(x, y)], unitShare(error, percent, k.divisor), direction);
}

void diffuseError3(Workspace& ws, int x, int y, int method, double errorR, double errorG, double errorB, int percent,
                   ScanDirection direction) {
    const DiffusionKernel& k = kernelOf(method);
    const size_t i = planeIndex(x, y);
    // percent x (error / 100), as green and blue take it, is the same product as red's.
    spreadOnce(k, &ws.planes.redPlane[i], unitShare(errorR, percent, k.divisor), direction);
    spreadOnce(k, &ws.planes.greenPlane[i], unitShare(errorG, percent, k.divisor), direction);
    spreadOnce(k, &ws.planes.bluePlane[i], unitShare(errorB, percent, k.divisor), direction);
}

void convertBwErrorDiffusion(Workspace& ws, int method, bool boost, Area area, int percent, bool useBright) {
    clearPixels(ws.screen);
    resetAttributes(ws.screen, 768, useBright);
    const ErrorDiffuser diffuser(method, percent);
    // "Boost Brightness" counts white as 127, so the rest of the error lightens the neighbours.
    const int white = boost ? 127 : 255;
    const PixelBounds b = pixelBounds(area);
    // Values below 127 become 0 and are drawn as ink. With boost, a 200 counts as 127 and leaves
    // an error of 73, where plain white would leave -55.
    diffuser.scanArea(
        ws.planes.greyPlane.data(), b.x0, b.x1, b.y0, b.y1,
        [white](int& v, ScanDirection) { return white * int(v >= 127); },
        [&](int x, int y, int q) { ws.screen.pixel(x, y) = uint8_t(q == 0); });
    ws.report = kNoReport;
}

void diffuseGreySteps(Workspace& ws, Area area, int method, int percent, bool useBright) {
    clearPixels(ws.screen);
    resetAttributes(ws.screen, kAttributeCells, useBright);
    const ErrorDiffuser diffuser(method, percent);
    const PixelBounds b = pixelBounds(area);
    diffuser.scanArea(
        ws.planes.greyPlane.data(), b.x0, b.x1, b.y0, b.y1,
        [](int& v, ScanDirection) {
            // v is a reference, so the cap also applies to the value the scan goes on with.
            v = std::min(v, 255);
            // The greatest step not above v; everything below 38 goes to the first step.
            int level = 0;
            // The steps ascend, so the number of steps reached is the index: 60 reaches only 38,
            // giving level 1 and output 38.
            for (size_t k = 1; k < greySteps.size(); ++k) level += int(v >= greySteps[k]);
            return greySteps[size_t(level)];
        },
        [&](int x, int y, int q) { ws.screen.red(x, y) = int16_t(q); });
    // The scan leaves spread errors in greyPlane, so the chosen steps wait in the red plane and
    // replace them afterwards, as GreyVariant::Steps expects.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) ws.planes.grey(x, y) = float(ws.screen.red(x, y));
    ws.report = kNoReport;
}

void diffuseRgb(Workspace& ws, Area area, int adjR, int adjG, int adjB, int channel, int method, int percent) {
    // An unknown channel leaves the screen, the planes and the report untouched.
    if (channel < 0 || channel > 3) return;
    Screen& scr = ws.screen;
    // Channel 0 leaves 0 or 1 per pixel in the three decision planes, from which
    // attributesFromPlanes later builds the cells; channels 1 to 3 draw directly into the pixels.
    if (channel == 0) {
        clearPlane(scr, Plane::Red);
        clearPlane(scr, Plane::Green);
        clearPlane(scr, Plane::Blue);
    } else {
        static constexpr int kInk[3] = {2, 4, 1};  // the channel's own colour on black paper
        fillAttributes(scr, 768, 1, 0, kInk[channel - 1]);
        clearPixels(scr);
    }
    const ErrorDiffuser diffuser(method, percent);
    const PixelBounds b = pixelBounds(area);
    WorkPlanes& wp = ws.planes;
    // The three channels are independent: they are diffused side by side, blue in greyPlane.
    const std::array<float*, 3> planes{wp.redPlane.data(), wp.greenPlane.data(), wp.greyPlane.data()};
    const std::array<const ZeroedBuffer<int16_t>*, 3> sources{&ws.work.workRed, &ws.work.workGreen, &ws.work.workBlue};
    const std::array<int, 3> adjust{adjR, adjG, adjB};
    // Loads the whole plane from the work picture, discarding its earlier contents. An adjustment
    // of 150 shifts by 23, so 240 is clamped to 255.
    auto fill = [&](float* plane, size_t c) {
        const int shift = adjust[c] - 127;
        const auto& src = *sources[c];
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                plane[planeIndex(x, y)] = float(clampInt(src[size_t(y) * kWorkStride + size_t(x)] + shift, 0, 255));
    };
    // Only a value of exactly 127 depends on the direction: it becomes 255 from left to right and
    // 0 on the way back.
    auto quantise = [](int& v, ScanDirection d) { return 255 * int(v >= (d == ScanDirection::LeftToRight ? 127 : 128)); };
    if (channel == 0) {
        for (size_t c = 0; c < 3; ++c) fill(planes[c], c);
        std::array<int16_t*, 3> out{scr.planeR.data(), scr.planeG.data(), scr.planeB.data()};
        // The red plane is indexed with its own line stride, so the offset has to be worked out
        // per channel.
        const std::array<int, 3> stride{kPixelsStride, kScreenWidth, kScreenWidth};
        diffuser.scanAreas(planes, b.x0, b.x1, b.y0, b.y1, quantise, [&](size_t c, int x, int y, int q) {
            out[c][size_t(y) * size_t(stride[c]) + size_t(x)] = int16_t(q == 255);
        });
    } else {
        const size_t c = size_t(channel - 1);
        fill(wp.greyPlane.data(), c);
        diffuser.scanArea(wp.greyPlane.data(), b.x0, b.x1, b.y0, b.y1, quantise,
                          [&](int x, int y, int q) { scr.pixel(x, y) = uint8_t(q == 255); });
    }
    ws.report = kNoReport;
}

}  // namespace vextor
