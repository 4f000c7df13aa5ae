#pragma once
// Error diffusion: one pixel's quantisation error spread over pixels not yet visited, by one of
// the ten kernels, scaled by "error diffusion %", in an alternating scan (pairs of lines: left to
// right, then right to left).
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "modes/settings.h"
#include "zx/diffusion_kernels.h"
#include "zx/work_planes.h"

namespace vextor {

struct Workspace;

enum class ScanDirection { LeftToRight, RightToLeft };

// std::nearbyint under the default rounding mode (ties to even), without the library call that
// would dominate the diffusion loops: adding and removing 1.5 x 2^52 leaves no fraction bits, so
// the addition itself rounds. Exact for |v| < 2^51, far beyond any plane value.
inline double roundHalfEven(double v) {
    constexpr double kShifter = 6755399441055744.0;  // 1.5 x 2^52
    return (v + kShifter) - kShifter;
}

// min(v, 255) without a branch: bright areas hit the cap at random, which a branch mispredicts.
inline double capAt255(double v) {
#if defined(__SSE2__)
    return _mm_cvtsd_f64(_mm_min_sd(_mm_set_sd(v), _mm_set_sd(255.0)));
#else
    return std::min(v, 255.0);
#endif
}

// The per-unit share of an error: share = error / 100 x percent and share / D, each held as a
// single-precision float (so at 100 % the share is exactly the error).
inline float unitShare(double error, int percent, int divisor) {
    const float share = float(error / 100 * percent);
    return float(double(share) / divisor);
}

// One kernel and percentage prepared for a whole scan: the unit share of every small integer
// error tabled, so the two divisions stay off the pixel-to-pixel dependency chain, and the scan
// compiled per kernel and direction, so the targets' offsets and weights are constants. Spreads
// exactly what diffuseError does.
class ErrorDiffuser {
public:
    ErrorDiffuser(int method, int percent);

    // Spreads `error` around `centre`, a pixel's element in greyPlane or a colour plane.
    void spread(float* centre, int error, ScanDirection direction) const {
        const double unit = unitOf(error);
        withKernel([&]<int M>() {
            if (direction == ScanDirection::LeftToRight)
                spreadWith<M, true, -1>(centre, unit);
            else
                spreadWith<M, false, -1>(centre, unit);
        });
    }

    // The whole alternating scan of a pixel rectangle in N planes: quantise(int& v, direction),
    // record(c, x, y, q).
    // quantise must be a pure function of v and the direction: it is tabled over the usual range
    // of plane values once per direction, which takes the decision and the share's lookup of the
    // error off the pixel-to-pixel chain into one lookup by value.
    template <size_t N, class Quantise, class Record>
    void scanAreas(const std::array<float*, N>& planes, int x0, int x1, int y0, int y1, Quantise&& quantise,
                   Record&& record) const {
        std::array<ValueTable, 2> tables;
        for (size_t t = 0; t < 2; ++t) {
            const ScanDirection d = t == 0 ? ScanDirection::LeftToRight : ScanDirection::RightToLeft;
            for (int v = kValueLow; v <= kValueHigh; ++v) {
                int w = v;
                const int q = quantise(w, d);
                tables[t].q[size_t(v - kValueLow)] = q;
                tables[t].unit[size_t(v - kValueLow)] = unitOf(w - q);
            }
        }
        for (int y = y0; y <= y1; ++y) {
            const size_t t = size_t((y - y0) & 1);
            const ScanDirection d = t == 0 ? ScanDirection::LeftToRight : ScanDirection::RightToLeft;
            const ValueTable& table = tables[t];
            auto decide = [&](int v, int& q) {
                if (v >= kValueLow && v <= kValueHigh) {
                    q = table.q[size_t(v - kValueLow)];
                    return table.unit[size_t(v - kValueLow)];
                }
                q = quantise(v, d);
                return unitOf(v - q);
            };
            withKernel([&]<int M>() {
                auto rec = [&](size_t c, int x, int q) { record(c, x, y, q); };
                if (t == 0)
                    scanTabledLineWith<M, true>(planes, x0, x1, y, decide, rec);
                else
                    scanTabledLineWith<M, false>(planes, x0, x1, y, decide, rec);
            });
        }
    }

    // The same in one plane: record(x, y, q).
    template <class Quantise, class Record>
    void scanArea(float* plane, int x0, int x1, int y0, int y1, Quantise&& quantise, Record&& record) const {
        scanAreas(std::array<float*, 1>{plane}, x0, x1, y0, y1, quantise,
                  [&](size_t, int x, int y, int q) { record(x, y, q); });
    }

    // The alternating scan of a pixel rectangle in N planes that are quantised together (one
    // decision per pixel from all N values): quantise(std::array<int, N>& v, x, y) returns the N
    // quantised values (and may change v first); v[c] - q[c] is spread in plane c.
    template <size_t N, class Quantise>
    void scanJoint(const std::array<float*, N>& planes, int x0, int x1, int y0, int y1, Quantise&& quantise) const {
        for (int y = y0; y <= y1; ++y) {
            const bool forward = ((y - y0) & 1) == 0;
            withKernel([&]<int M>() {
                if (forward)
                    scanJointLineWith<M, true>(planes, x0, x1, y, quantise);
                else
                    scanJointLineWith<M, false>(planes, x0, x1, y, quantise);
            });
        }
    }

private:
    static constexpr int kTableReach = 512;

    // Index of the target right beside the pixel, (+1, 0), or -1 ("Stevenson" has none).
    static constexpr int nextTarget(const DiffusionKernel& k) {
        for (int i = 0; i < k.count; ++i)
            if (k.targets[size_t(i)].dx == 1 && k.targets[size_t(i)].dy == 0) return i;
        return -1;
    }

    // Calls run.template operator()<method>() with the method as a constant.
    template <class Run>
    void withKernel(Run&& run) const {
        static_assert(kDiffusionKernelCount == 10);
        switch (method_) {
            case 0: run.template operator()<0>(); break;
            case 1: run.template operator()<1>(); break;
            case 2: run.template operator()<2>(); break;
            case 3: run.template operator()<3>(); break;
            case 4: run.template operator()<4>(); break;
            case 5: run.template operator()<5>(); break;
            case 6: run.template operator()<6>(); break;
            case 7: run.template operator()<7>(); break;
            case 8: run.template operator()<8>(); break;
            default: run.template operator()<9>(); break;
        }
    }

    // Every target of kernel M but `skip` gets weight x unit.
    template <int M, bool Forward, int Skip>
    static void spreadWith(float* p, double unit) {
        constexpr const DiffusionKernel& k = diffusionKernels[M];
        [&]<size_t... T>(std::index_sequence<T...>) {
            (
                [&] {
                    if constexpr (int(T) != Skip) {
                        constexpr KernelTarget t = k.targets[T];
                        add(p[std::ptrdiff_t(t.dy) * kPlaneStride + (Forward ? 1 : -1) * t.dx], t.weight * unit);
                    }
                }(),
                ...);
        }(std::make_index_sequence<size_t(k.count)>{});
    }

    template <int M, bool Forward, size_t N, class Quantise>
    void scanJointLineWith(const std::array<float*, N>& planes, int x0, int x1, int y, Quantise& quantise) const {
        constexpr const DiffusionKernel& k = diffusionKernels[M];
        constexpr int step = Forward ? 1 : -1;
        constexpr int next = nextTarget(k);
        int x = Forward ? x0 : x1;
        std::ptrdiff_t i = std::ptrdiff_t(planeIndex(x, y));
        std::array<double, N> value;
        for (size_t c = 0; c < N; ++c) value[c] = roundHalfEven(double(planes[c][i]));
        for (int n = x1 - x0 + 1; n > 0; --n, x += step, i += step) {
            std::array<int, N> v;
            for (size_t c = 0; c < N; ++c) v[c] = int(value[c]);
            const std::array<int, N> q = quantise(v, x, y);
            for (size_t c = 0; c < N; ++c) {
                float* p = planes[c] + i;
                const double unit = unitOf(v[c] - q[c]);
                spreadWith<M, Forward, next>(p, unit);
                if constexpr (next >= 0)
                    value[c] = add(p[step], k.targets[size_t(next)].weight * unit);
                else
                    value[c] = roundHalfEven(double(p[step]));
            }
        }
    }

    static constexpr int kValueLow = -kTableReach, kValueHigh = 255;
    struct ValueTable {
        std::array<int, kValueHigh - kValueLow + 1> q;
        std::array<double, kValueHigh - kValueLow + 1> unit;
    };

    // One line of the scan over columns x0..x1 of line y, in N planes at once: each pixel's
    // decision and unit share come from the value table found by decide(v, q). The value the
    // kernel feeds next along the line stays in a register (that chain is where the scan spends
    // its time), and the chains of independent planes overlap.
    template <int M, bool Forward, size_t N, class Decide, class Record>
    void scanTabledLineWith(const std::array<float*, N>& planes, int x0, int x1, int y, Decide& decide,
                            Record& record) const {
        constexpr const DiffusionKernel& k = diffusionKernels[M];
        constexpr int step = Forward ? 1 : -1;
        constexpr int next = nextTarget(k);
        int x = Forward ? x0 : x1;
        std::ptrdiff_t i = std::ptrdiff_t(planeIndex(x, y));
        std::array<double, N> value;
        for (size_t c = 0; c < N; ++c) value[c] = roundHalfEven(double(planes[c][i]));
        for (int n = x1 - x0 + 1; n > 0; --n, x += step, i += step) {
            for (size_t c = 0; c < N; ++c) {
                float* p = planes[c] + i;
                int q;
                const double unit = decide(int(value[c]), q);
                record(c, x, q);
                spreadWith<M, Forward, next>(p, unit);
                if constexpr (next >= 0)
                    value[c] = add(p[step], k.targets[size_t(next)].weight * unit);
                else
                    value[c] = roundHalfEven(double(p[step]));
            }
        }
    }

    double unitOf(int error) const {
        return error >= -kTableReach && error <= kTableReach ? unit_[size_t(error + kTableReach)]
                                                             : double(unitShare(error, percent_, divisor_));
    }
    // t = min(round(t + delta), 255); returns the new value.
    static double add(float& t, double delta) {
        const double v = capAt255(roundHalfEven(double(t) + delta));
        t = float(v);
        return v;
    }

    int method_;
    int percent_;
    int divisor_;
    std::array<double, 2 * kTableReach + 1> unit_;  // float values, held as double for the arithmetic
};

// Distributes `error` of pixel (x, y) over greyPlane with kernel `method` (0..9), mirrored for a
// right-to-left scan. Each target becomes min(round(t + weight x share / D), 255): planes are
// clamped only from above and may go negative. Pixels must lie in columns 0..511, lines 0..191.
void diffuseError(Workspace& ws, int x, int y, int method, double error, int percent, ScanDirection direction);

// The same over redPlane, greenPlane and bluePlane, each with its own error; lines 0..383.
void diffuseError3(Workspace& ws, int x, int y, int method, double errorR, double errorG, double errorB, int percent,
                   ScanDirection direction);

// Visits x0..x1 of lines y0..y1 in the alternating scan: line y0 left to right, y0 + 1 right to
// left, and so on. `visit(x, y, direction)`.
template <class Visit>
void forEachInScanOrder(int x0, int x1, int y0, int y1, Visit&& visit) {
    for (int y = y0; y <= y1; y += 2) {
        for (int x = x0; x <= x1; ++x) visit(x, y, ScanDirection::LeftToRight);
        if (y + 1 > y1) break;
        for (int x = x1; x >= x0; --x) visit(x, y + 1, ScanDirection::RightToLeft);
    }
}

// "B/W ErrDiff" over greyPlane (after the level map): 0 below 127, else 255, or 127 with
// "Boost Brightness"; ink where 0. Clears the pixels, resets the 768 cells and reports.
void convertBwErrorDiffusion(Workspace& ws, const Settings& s, int method, bool boost, Area area, int percent);

// Quantises the area of greyPlane to the eight grey steps with error diffusion, the steps into
// planeR, then copies planeR (256 x 192) back into greyPlane; greyCells (steps) follows.
// Clears the pixels, resets all 6144 cells and reports.
void diffuseGreySteps(Workspace& ws, const Settings& s, Area area, int method, int percent);

// RGB error diffusion of the work channels, each shifted by its adjust - 127. channel 0: the
// three decision planes planeR, planeG, planeB (cleared first); channel 1, 2 or 3 (red, green,
// blue): that channel alone into `pixels` (cleared first) with all 768 cells bright 1, paper 0,
// ink 2, 4 or 1. The channel's working plane is greyPlane, which ends holding the last channel
// diffused (blue for channel 0); channel 0 diffuses red and green alongside it in redPlane and
// greenPlane, whose contents it replaces. Reports.
void diffuseRgb(Workspace& ws, Area area, int adjR, int adjG, int adjB, int channel, int method, int percent);

}  // namespace vextor
