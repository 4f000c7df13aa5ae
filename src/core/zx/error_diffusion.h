#pragma once
// Error diffusion: one pixel's quantisation error spread over pixels not yet visited, by one of
// the ten kernels, scaled by "error diffusion %", in an alternating scan (pairs of lines: left to
// right, then right to left).
#include <algorithm>
#include <array>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "base/settings.h"
#include "zx/diffusion_kernels.h"
#include "zx/rounding.h"
#include "zx/work_planes.h"

namespace vextor {

struct Workspace;

enum class ScanDirection { LeftToRight, RightToLeft };

// The per-unit share of an error: share = error / 100 x percent and share / D, each held as a
// single-precision float (so at 100 % the share is exactly the error).
inline float unitShare(double error, int percent, int divisor) {
    const float share = float(error / 100 * percent);
    return float(double(share) / divisor);
}

// One kernel and percentage prepared for a whole scan. Every plane value is a whole number (the
// work picture and the level map give whole numbers, and every update rounds), and for a whole P
// round(P + x) is P + round(x) when P is even, P + round(1 + x) - 1 when P is odd (a tie goes to
// the even neighbour). So each target's update is P plus an increment tabled by the error and
// the parity of P, and the pixel-to-pixel chain of the scan runs in integers. It spreads exactly
// what diffuseError does; the increments hold while P + x is exact in double, which
// kWholeLow keeps, and anything outside the tables takes diffuseError's own arithmetic.
class ErrorDiffuser {
public:
    ErrorDiffuser(int method, int percent);

    // Spreads `error` around `centre`, a pixel's element in greyPlane or a colour plane.
    void spread(float* centre, int error, ScanDirection direction) const {
        withKernel([&]<int M>() {
            if (direction == ScanDirection::LeftToRight)
                spreadWith<M, true>(centre, error);
            else
                spreadWith<M, false>(centre, error);
        });
    }

    // The whole alternating scan of a pixel rectangle in N planes: quantise(int& v, direction),
    // record(c, x, y, q).
    // quantise must be a pure function of v and the direction: it is tabled over the usual range
    // of plane values once per direction, which takes the decision off the pixel-to-pixel chain
    // into one lookup by value.
    template <size_t N, class Quantise, class Record>
    void scanAreas(const std::array<float*, N>& planes, int x0, int x1, int y0, int y1, Quantise&& quantise,
                   Record&& record) const {
        const std::array<ValueTable, 2> tables{valueTable(quantise, ScanDirection::LeftToRight),
                                               valueTable(quantise, ScanDirection::RightToLeft)};
        for (int y = y0; y <= y1; ++y) {
            const size_t t = size_t((y - y0) & 1);
            const ScanDirection d = t == 0 ? ScanDirection::LeftToRight : ScanDirection::RightToLeft;
            const ValueTable& table = tables[t];
            auto decide = [&](size_t c, const std::array<int, N>& v, int x, auto&& sharesFor)
                              __attribute__((always_inline)) {
                Spread spread;
                int q;
                if (v[c] >= kValueLow && v[c] <= kValueHigh) {
                    const ValueEntry& e = table[size_t(v[c] - kValueLow)];
                    q = e.q;
                    spread = {e.error, e.shares};
                } else {
                    int w = v[c];
                    q = quantise(w, d);
                    spread = {w - q, sharesFor(w - q)};
                }
                record(c, x, y, q);
                return spread;
            };
            scanLine(planes, x0, x1, y, t == 0, decide);
        }
    }

    // The same in one plane: record(x, y, q).
    template <class Quantise, class Record>
    void scanArea(float* plane, int x0, int x1, int y0, int y1, Quantise&& quantise, Record&& record) const {
        scanAreas(std::array<float*, 1>{plane}, x0, x1, y0, y1, quantise,
                  [&](size_t, int x, int y, int q) { record(x, y, q); });
    }

    // The alternating scan of a pixel rectangle in N planes that are quantised together (one
    // decision per pixel from all N values): quantise(std::array<int, N> v, x, y) returns the
    // error of each plane, which is spread in that plane.
    template <size_t N, class Quantise>
    void scanJoint(const std::array<float*, N>& planes, int x0, int x1, int y0, int y1, Quantise&& quantise) const {
        for (int y = y0; y <= y1; ++y) {
            // The decision is taken once, when plane 0 asks, and handed to the other planes.
            std::array<Spread, N> joint;
            auto decide = [&](size_t c, const std::array<int, N>& value, int x, auto&& sharesFor)
                              __attribute__((always_inline)) {
                if (c == 0) {
                    const std::array<int, N> error = quantise(value, x, y);
                    for (size_t i = 0; i < N; ++i) joint[i] = {error[i], sharesFor(error[i])};
                }
                return joint[c];
            };
            scanLine(planes, x0, x1, y, ((y - y0) & 1) == 0, decide);
        }
    }

private:
    static constexpr int kErrorReach = 512;   // errors with tabled increments: -512..512
    static constexpr int kWholeLow = -8192;   // the lowest plane value the increments serve
    static constexpr int kValueLow = -kErrorReach, kValueHigh = 255;
    // What one error gives: its unit share (a float value, held as double for the arithmetic) and
    // each target's increment for an even and an odd P, side by side in one cache line.
    struct alignas(64) Shares {
        double unit;
        // [target][parity of P]
        std::array<int16_t, 2 * std::tuple_size_v<decltype(DiffusionKernel::targets)>> increments;
    };

    // A pixel's error and its shares (null: the exact arithmetic).
    struct Spread {
        int error = 0;
        const Shares* shares = nullptr;
    };

    // quantise tabled over the usual plane values for one direction: the decision, the error and
    // the shares of the error, so that a value leads straight to its increments.
    struct ValueEntry {
        const Shares* shares;
        int q;
        int error;
    };
    using ValueTable = std::array<ValueEntry, kValueHigh - kValueLow + 1>;
    template <class Quantise>
    ValueTable valueTable(Quantise& quantise, ScanDirection d) const {
        ValueTable t;
        for (int v = kValueLow; v <= kValueHigh; ++v) {
            int w = v;
            const int q = quantise(w, d);
            const int error = w - q;
            const bool tabled = error >= -kErrorReach && error <= kErrorReach;
            t[size_t(v - kValueLow)] = {tabled ? &shares_[size_t(error + kErrorReach)] : nullptr, q, error};
        }
        return t;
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

    template <size_t N, class Decide>
    void scanLine(const std::array<float*, N>& planes, int x0, int x1, int y, bool forward, Decide& decide) const {
        withKernel([&]<int M>() {
            if (forward)
                scanLineWith<M, true>(planes, x0, x1, y, decide);
            else
                scanLineWith<M, false>(planes, x0, x1, y, decide);
        });
    }

    // Columns a kernel reaches either side of the pixel, and lines below it.
    static constexpr int reachOf(const DiffusionKernel& k) {
        int r = 0;
        for (int i = 0; i < k.count; ++i) {
            const int dx = k.targets[size_t(i)].dx;
            r = std::max(r, dx < 0 ? -dx : dx);
        }
        return r;
    }
    static constexpr int depthOf(const DiffusionKernel& k) {
        int d = 0;
        for (int i = 0; i < k.count; ++i) d = std::max(d, int(k.targets[size_t(i)].dy));
        return d;
    }

    // One line of the scan over columns x0..x1 of line y, in N planes at once: decide(c, v, x,
    // sharesFor) gives plane c's spread of a pixel whose values are v. The plane values around
    // the pixel, as far as the kernel reaches, ride along in a window: each is read once and
    // written once, and the chains of updates from pixel to pixel (the next pixel's value above
    // all) stay in registers.
    template <int M, bool Forward, size_t N, class Decide>
    void scanLineWith(const std::array<float*, N>& planes, int x0, int x1, int y, Decide& decide) const {
        constexpr const DiffusionKernel& k = diffusionKernels[M];
        constexpr int step = Forward ? 1 : -1;
        constexpr int reach = reachOf(k), width = 2 * reach + 1;
        // One plane holds every line the kernel reaches as integers. With several planes the
        // integer units would run short, so there the lines below the pixel's own ride along as
        // doubles, updated in floating point exactly as diffuseError does: off the chain from
        // pixel to pixel, the floating-point units take that share of the work.
        constexpr int lines = N == 1 ? depthOf(k) + 1 : 1;
        constexpr int below = N == 1 ? 0 : depthOf(k);
        // window[c][dy][j], fine[c][dy - 1][j]: column x + step x (j - reach) of line y + dy in
        // plane c. On line y the window starts at the pixel itself (j = reach): nothing goes
        // back against the scan.
        std::array<std::array<std::array<int, width>, lines>, N> window;
        std::array<std::array<std::array<double, width>, below>, N> fine;
        auto first = [](int dy) { return dy == 0 ? reach : 0; };
        int x = Forward ? x0 : x1;
        std::array<float*, N> at;  // the pixel's own element in each plane
        #pragma GCC unroll 16
        for (size_t c = 0; c < N; ++c) at[c] = planes[c] + planeIndex(x, y);
        auto cell = [&](size_t c, int dy, int j) -> float& {
            return at[c][std::ptrdiff_t(dy) * kPlaneStride + step * (j - reach)];
        };
        #pragma GCC unroll 16
        for (size_t c = 0; c < N; ++c) {
            #pragma GCC unroll 16
            for (int dy = 0; dy < lines; ++dy)
                #pragma GCC unroll 16
                for (int j = first(dy); j < width; ++j) window[c][size_t(dy)][size_t(j)] = int(cell(c, dy, j));
            #pragma GCC unroll 16
            for (int dy = 1; dy <= below; ++dy)
                #pragma GCC unroll 16
                for (int j = 0; j < width; ++j) fine[c][size_t(dy - 1)][size_t(j)] = double(cell(c, dy, j));
        }
        for (int n = x1 - x0 + 1;;) {
            std::array<int, N> value;
            #pragma GCC unroll 16
            for (size_t c = 0; c < N; ++c) value[c] = window[c][0][reach];
            auto sharesFor = [this](int error) __attribute__((always_inline)) { return sharesOf(error); };
            #pragma GCC unroll 16
            for (size_t c = 0; c < N; ++c) {
                const Spread spread = decide(c, value, x, sharesFor);
                const Shares* shares = spread.shares;
                const double unit = below == 0 ? 0.0 : shares ? shares->unit : unitOf(spread.error);
                [&]<size_t... T>(std::index_sequence<T...>) {
                    (
                        [&] {
                            constexpr KernelTarget t = k.targets[T];
                            if constexpr (t.dy < lines) {
                                int& v = window[c][size_t(t.dy)][size_t(reach + t.dx)];
                                v = add(v, spread.error, t.weight, shares, int(T));
                            } else {
                                double& v = fine[c][size_t(t.dy - 1)][size_t(reach + t.dx)];
                                v = capAt255(roundHalfEven(v + t.weight * unit));
                            }
                        }(),
                        ...);
                }(std::make_index_sequence<size_t(k.count)>{});
            }
            if (--n == 0) break;
            // The window moves one column on: its trailing cells are final and go back to the planes.
            #pragma GCC unroll 16
            for (size_t c = 0; c < N; ++c) {
                #pragma GCC unroll 16
                for (int dy = 0; dy < lines; ++dy) {
                    auto& w = window[c][size_t(dy)];
                    cell(c, dy, first(dy)) = float(w[size_t(first(dy))]);
                    #pragma GCC unroll 16
                    for (int j = first(dy); j + 1 < width; ++j) w[size_t(j)] = w[size_t(j + 1)];
                }
                #pragma GCC unroll 16
                for (int dy = 1; dy <= below; ++dy) {
                    auto& w = fine[c][size_t(dy - 1)];
                    cell(c, dy, 0) = float(w[0]);
                    #pragma GCC unroll 16
                    for (int j = 0; j + 1 < width; ++j) w[size_t(j)] = w[size_t(j + 1)];
                }
            }
            x += step;
            #pragma GCC unroll 16
            for (size_t c = 0; c < N; ++c) {
                at[c] += step;
                #pragma GCC unroll 16
                for (int dy = 0; dy < lines; ++dy) window[c][size_t(dy)][width - 1] = int(cell(c, dy, width - 1));
                #pragma GCC unroll 16
                for (int dy = 1; dy <= below; ++dy) fine[c][size_t(dy - 1)][width - 1] = double(cell(c, dy, width - 1));
            }
        }
        #pragma GCC unroll 16
        for (size_t c = 0; c < N; ++c) {
            #pragma GCC unroll 16
            for (int dy = 0; dy < lines; ++dy)
                #pragma GCC unroll 16
                for (int j = first(dy); j < width; ++j) cell(c, dy, j) = float(window[c][size_t(dy)][size_t(j)]);
            #pragma GCC unroll 16
            for (int dy = 1; dy <= below; ++dy)
                #pragma GCC unroll 16
                for (int j = 0; j < width; ++j) cell(c, dy, j) = float(fine[c][size_t(dy - 1)][size_t(j)]);
        }
    }

    // Every target of kernel M gets its share of `error`, in the plane itself.
    template <int M, bool Forward>
    void spreadWith(float* p, int error) const {
        constexpr const DiffusionKernel& k = diffusionKernels[M];
        const Shares* shares = sharesOf(error);
        for (int i = 0; i < k.count; ++i) {
            const KernelTarget& t = k.targets[size_t(i)];
            float& v = p[std::ptrdiff_t(t.dy) * kPlaneStride + (Forward ? 1 : -1) * t.dx];
            v = float(add(int(v), error, t.weight, shares, i));
        }
    }

    // The shares of `error`, or null outside the table.
    const Shares* sharesOf(int error) const {
        return error >= -kErrorReach && error <= kErrorReach ? &shares_[size_t(error + kErrorReach)] : nullptr;
    }

    double unitOf(int error) const {
        const Shares* shares = sharesOf(error);
        return shares ? shares->unit : double(unitShare(error, percent_, divisor_));
    }

    // min(round(p + weight x unit), 255) for a whole p.
    int add(int p, int error, int weight, const Shares* shares, int target) const {
        return shares && p >= kWholeLow ? std::min(p + shares->increments[size_t(2 * target + (p & 1))], 255)
                                        : exactAdd(p, error, weight);
    }
    int exactAdd(int p, int error, int weight) const;

    int method_;
    int percent_;
    int divisor_;
    std::vector<Shares> shares_;  // [error + kErrorReach]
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
// "Boost Brightness"; ink where 0. Clears the pixels, resets the 768 cells (bright as useBright)
// and reports.
void convertBwErrorDiffusion(Workspace& ws, int method, bool boost, Area area, int percent, bool useBright);

// Quantises the area of greyPlane to the eight grey steps with error diffusion, the steps into
// planeR, then copies planeR (256 x 192) back into greyPlane; greyCells (steps) follows.
// Clears the pixels, resets all 6144 cells (bright as useBright) and reports.
void diffuseGreySteps(Workspace& ws, Area area, int method, int percent, bool useBright);

// RGB error diffusion of the work channels, each shifted by its adjust - 127. channel 0: the
// three decision planes planeR, planeG, planeB (cleared first); channel 1, 2 or 3 (red, green,
// blue): that channel alone into `pixels` (cleared first) with all 768 cells bright 1, paper 0,
// ink 2, 4 or 1. The channel's working plane is greyPlane, which ends holding the last channel
// diffused (blue for channel 0); channel 0 diffuses red and green alongside it in redPlane and
// greenPlane, whose contents it replaces. Reports.
void diffuseRgb(Workspace& ws, Area area, int adjR, int adjG, int adjB, int channel, int method, int percent);

}  // namespace vextor
