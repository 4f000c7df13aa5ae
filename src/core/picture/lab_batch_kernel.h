#pragma once
// The kernel of deltaE2000Batch (lab_batch.cpp) on vectors of four floats (SSE) or eight (AVX2,
// lab_batch_avx2.cpp, built for that instruction set alone). Everything here has internal
// linkage, so that neither build's code can stand in for the other's; and no step may fuse a
// multiply with an add, so that both give the same bits.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "picture/lab.h"
#if defined(__SSE2__)
#include <immintrin.h>
#endif

// The kernel is one long chain of dependent steps, so each loop step takes two groups of lanes
// and the compiler interleaves them: GCC does that only with scheduling before register
// allocation, which it leaves off on x86 unless asked (VEXTOR_INTERLEAVED, on the callers).
#define VEXTOR_INLINE [[gnu::always_inline]] inline
#if defined(__GNUC__) && !defined(__clang__)
#define VEXTOR_INTERLEAVED __attribute__((optimize("schedule-insns")))
#else
#define VEXTOR_INTERLEAVED
#endif

namespace vextor {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDeg = kPi / 180.0f;
// The cosines and sines of the angles in T, and of 275 degrees.
constexpr float kCos30 = 0.86602540f, kSin30 = 0.5f, kCos6 = 0.99452190f, kSin6 = 0.10452846f;
constexpr float kCos63 = 0.45399050f, kSin63 = 0.89100652f, kCos275 = 0.08715574f, kSin275 = -0.99619470f;
// Floors for divisors that may be zero: far below any real chroma, and the least normal float
// (a hue vector's squared length gets there only when both colours are all but grey).
constexpr float kTiny = 1e-30f, kTinyNormal = 1.2e-38f;

constexpr int32_t kSignBit = INT32_MIN;

template <class Floats> struct Ciede2000Kernel {
    using Ints = decltype(Floats{} < Floats{});
    static constexpr size_t kLanes = sizeof(Floats) / sizeof(float);

    VEXTOR_INLINE static Floats sqrtOf(Floats v) {
#if defined(__AVX__)
        if constexpr (kLanes == 8) return Floats(_mm256_sqrt_ps(__m256(v)));
#endif
#if defined(__SSE2__)
        if constexpr (kLanes == 4) return Floats(_mm_sqrt_ps(__m128(v)));
#endif
        for (size_t i = 0; i < kLanes; ++i) v[i] = std::sqrt(v[i]);
        return v;
    }

    VEXTOR_INLINE static Floats select(Ints mask, Floats yes, Floats no) {
        return std::bit_cast<Floats>((std::bit_cast<Ints>(yes) & mask) | (std::bit_cast<Ints>(no) & ~mask));
    }

    VEXTOR_INLINE static Floats maxOf(Floats v, Floats floor) { return select(v > floor, v, floor); }

    // v with the sign of s.
    VEXTOR_INLINE static Floats withSignOf(Floats v, Floats s) {
        return std::bit_cast<Floats>((std::bit_cast<Ints>(v) & ~kSignBit) | (std::bit_cast<Ints>(s) & kSignBit));
    }

    // v, negated where s is negative.
    VEXTOR_INLINE static Floats timesSignOf(Floats v, Floats s) {
        return std::bit_cast<Floats>(std::bit_cast<Ints>(v) ^ (std::bit_cast<Ints>(s) & kSignBit));
    }

    // atan2 in (-pi, pi]: the ratio of the smaller to the larger side, folded once more at
    // tan(pi/8) so that one short polynomial suffices (Cephes' single-precision coefficients).
    VEXTOR_INLINE static Floats atan2Of(Floats y, Floats x) {
        const Floats ax = withSignOf(x, Floats{} + 1.0f), ay = withSignOf(y, Floats{} + 1.0f);
        const Ints steep = ay > ax;
        const Floats small = select(steep, ax, ay), large = select(steep, ay, ax);
        const Ints folded = small > 0.41421356f * large;
        const Floats t =
            select(folded, small - large, small) / maxOf(select(folded, small + large, large), Floats{} + kTiny);
        const Floats z = t * t;
        Floats angle =
            (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z * t + t;
        angle += select(folded, Floats{} + kPi / 4, Floats{});
        angle = select(steep, kPi / 2 - angle, angle);
        angle = select(x < 0.0f, kPi - angle, angle);
        return withSignOf(angle, y);
    }

    // e^-q for q >= 0, taken as 0 beyond 25 (below anything the caller can see), which also keeps
    // what is made from it clear of subnormal floats: those are very slow on x86.
    VEXTOR_INLINE static Floats expMinus(Floats q) {
        constexpr float kCut = 25.0f;
        const Ints kept = q <= kCut;
        const Floats v = -select(kept, q, Floats{} + kCut);
        const Ints k = __builtin_convertvector(v * std::numbers::log2e_v<float> - 0.5f, Ints);
        const Floats kf = __builtin_convertvector(k, Floats);
        const Floats r = v - kf * 0.693359375f + kf * 2.12194440e-4f;
        Floats p = 1.9875691500e-4f * r + 1.3981999507e-3f;
        p = p * r + 8.3334519073e-3f;
        p = p * r + 4.1665795894e-2f;
        p = p * r + 1.6666665459e-1f;
        p = p * r + 5.0000001201e-1f;
        const Floats e = p * r * r + r + 1.0f;
        return select(kept, std::bit_cast<Floats>(std::bit_cast<Ints>(e) + (k << 23)), Floats{});
    }

    // sin x for 0 <= x <= pi/3, by its series to x^9.
    VEXTOR_INLINE static Floats sinSmall(Floats x) {
        const Floats z = x * x;
        const Floats p = (((z * (1.0f / 362880) - 1.0f / 5040) * z + 1.0f / 120) * z - 1.0f / 6) * z;
        return x + x * p;
    }

    // c^7 / (c^7 + 25^7), the weight of chroma in G and in R_T. Below a chroma of 0.01 it is under
    // 1e-24 and is taken as that, so that near-greys make no subnormal floats.
    VEXTOR_INLINE static Floats chromaWeight(Floats c) {
        c = maxOf(c, Floats{} + 0.01f);
        const Floats c2 = c * c, c7 = c2 * c2 * c2 * c;
        return c7 / (c7 + 6103515625.0f);
    }

    struct Lanes {
        Floats L, a, b, chroma;
    };

    VEXTOR_INLINE static Floats deltaE2000Lanes(const Lanes& x, const Lanes& y) {
        const Floats stretch = 1.5f - 0.5f * sqrtOf(chromaWeight(0.5f * (x.chroma + y.chroma)));
        const Floats a1 = stretch * x.a, a2 = stretch * y.a;
        const Floats c1 = sqrtOf(a1 * a1 + x.b * x.b), c2 = sqrtOf(a2 * a2 + y.b * y.b);
        // Each colour's (a', b) times the other's chroma: the unit hue vectors times C1'C2', with no
        // division. A colour without chroma has the zero vector.
        const Floats p1x = c2 * a1, p1y = c2 * x.b, p2x = c1 * a2, p2y = c1 * y.b;
        const Floats dx = p2x - p1x, dy = p2y - p1y, sx = p1x + p2x, sy = p1y + p2y;
        // The sign of the hue difference. Exactly opposite hues turn forward from the one below 180
        // degrees, as the formula's 0..360 hues do.
        const Floats cross = a1 * y.b - x.b * a2;
        const Ints firstBelowHalf = (x.b > 0.0f) | ((x.b == 0.0f) & (a1 > 0.0f));
        const Floats turn = select(cross == 0.0f, select(firstBelowHalf, Floats{} + 1.0f, Floats{} - 1.0f), cross);
        // (C1'C2')^2 (2 sin(dh/2))^2, and dH = 2 sqrt(C1'C2') sin(dh/2).
        const Floats apart = dx * dx + dy * dy;
        const Floats dH = withSignOf(sqrtOf(apart / maxOf(c1 * c2, Floats{} + kTiny)), turn);

        // The mean hue runs along the sum of the hue vectors, or across their difference (which keeps
        // its precision when the hues are nearly opposite); the turn picks the shorter way round.
        // Where one colour has no chroma the other's hue is the mean.
        const Ints close = sx * sx + sy * sy >= apart;
        const Ints grey1 = c1 == 0.0f, grey2 = c2 == 0.0f;
        const Floats mx =
            select(close, sx, timesSignOf(dy, turn)) + select(grey1, a2, Floats{}) + select(grey2, a1, Floats{});
        const Floats my =
            select(close, sy, timesSignOf(-dx, turn)) + select(grey1, y.b, Floats{}) + select(grey2, x.b, Floats{});
        const Floats m2 = mx * mx + my * my;
        const Floats rm = 1.0f / sqrtOf(maxOf(m2, Floats{} + kTinyNormal));
        const Ints none = m2 == 0.0f;  // neither colour has a hue: the mean hue is 0
        const Floats cos1 = select(none, Floats{} + 1.0f, mx * rm), sin1 = my * rm;
        const Floats cos2 = cos1 * cos1 - sin1 * sin1, sin2 = 2.0f * sin1 * cos1;
        const Floats cos3 = cos2 * cos1 - sin2 * sin1, sin3 = sin2 * cos1 + cos2 * sin1;
        const Floats cos4 = cos2 * cos2 - sin2 * sin2, sin4 = 2.0f * sin2 * cos2;
        const Floats t = 1.0f - 0.17f * (cos1 * kCos30 + sin1 * kSin30) + 0.24f * cos2 +
                         0.32f * (cos3 * kCos6 - sin3 * kSin6) - 0.20f * (cos4 * kCos63 + sin4 * kSin63);

        // The mean hue less 275 degrees, as the formula counts it from a hue in 0..360.
        Floats fromBlue = atan2Of(sin1 * kCos275 - cos1 * kSin275, cos1 * kCos275 + sin1 * kSin275);
        fromBlue = select(fromBlue >= 85 * kDeg, fromBlue - 2 * kPi, fromBlue);
        const Floats spread = fromBlue * (1.0f / (25 * kDeg));
        const Floats dTheta = (30 * kDeg) * expMinus(spread * spread);

        const Floats cMean = 0.5f * (c1 + c2);
        const Floats rt = -2.0f * sqrtOf(chromaWeight(cMean)) * sinSmall(2.0f * dTheta);
        // SL = (root + 0.015 (L-50)^2) / root; the three weights share one division.
        const Floats lOff = 0.5f * (x.L + y.L) - 50.0f, lOff2 = lOff * lOff;
        const Floats root = sqrtOf(20.0f + lOff2), slTop = root + 0.015f * lOff2;
        const Floats sc = 1.0f + 0.045f * cMean, sh = 1.0f + 0.015f * cMean * t;
        const Floats shared = 1.0f / (slTop * sc * sh);
        const Floats l = (y.L - x.L) * root * sc * sh * shared, c = (c2 - c1) * slTop * sh * shared,
                     h = dH * slTop * sc * shared;
        return sqrtOf(maxOf(l * l + c * c + h * h + rt * c * h, Floats{}));
    }

    VEXTOR_INLINE static Floats load(const float* p) {
        Floats v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }

    VEXTOR_INLINE static Lanes lanesAt(const LabPlanes& p, size_t i) {
        return {load(p.L + i), load(p.a + i), load(p.b + i), load(p.chroma + i)};
    }

    // The last few pairs, padded with black.
    VEXTOR_INLINE static Lanes tailLanes(const LabPlanes& p, size_t i, size_t count) {
        Lanes lanes{};
        for (size_t k = 0; k < count; ++k) {
            lanes.L[k] = p.L[i + k];
            lanes.a[k] = p.a[i + k];
            lanes.b[k] = p.b[i + k];
            lanes.chroma[k] = p.chroma[i + k];
        }
        return lanes;
    }

    // Pairs as records, turned into planes four records at a time.
    using Quad = float __attribute__((vector_size(16)));
    VEXTOR_INLINE static Quad record(const LabChroma* p, size_t i) {
        Quad v;
        std::memcpy(&v, p + i, sizeof v);
        return v;
    }
    // Four records' L, a, b and chroma.
    VEXTOR_INLINE static std::array<Quad, 4> quadAt(const LabChroma* p, size_t i) {
        const Quad r0 = record(p, i), r1 = record(p, i + 1), r2 = record(p, i + 2), r3 = record(p, i + 3);
        const Quad low01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5),
                   low23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
        const Quad high01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7),
                   high23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
        return {__builtin_shufflevector(low01, low23, 0, 1, 4, 5), __builtin_shufflevector(low01, low23, 2, 3, 6, 7),
                __builtin_shufflevector(high01, high23, 0, 1, 4, 5),
                __builtin_shufflevector(high01, high23, 2, 3, 6, 7)};
    }
    VEXTOR_INLINE static Lanes lanesAt(const LabChroma* p, size_t i) {
        if constexpr (kLanes == 4) {
            const auto q = quadAt(p, i);
            return {Floats(q[0]), Floats(q[1]), Floats(q[2]), Floats(q[3])};
        } else {
            static_assert(kLanes == 8);
            const auto lo = quadAt(p, i), hi = quadAt(p, i + 4);
            auto join = [](Quad a, Quad b) { return Floats(__builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7)); };
            return {join(lo[0], hi[0]), join(lo[1], hi[1]), join(lo[2], hi[2]), join(lo[3], hi[3])};
        }
    }
    VEXTOR_INLINE static Lanes tailLanes(const LabChroma* p, size_t i, size_t count) {
        Lanes lanes{};
        for (size_t k = 0; k < count; ++k) {
            lanes.L[k] = p[i + k].L;
            lanes.a[k] = p[i + k].a;
            lanes.b[k] = p[i + k].b;
            lanes.chroma[k] = p[i + k].chroma;
        }
        return lanes;
    }

    // Two groups of lanes a loop step, whose chains the compiler interleaves.
    template <class Pairs> VEXTOR_INLINE static void batch(const Pairs& x, const Pairs& y, float* out, size_t n) {
        size_t i = 0;
        for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
            const Floats d = deltaE2000Lanes(lanesAt(x, i), lanesAt(y, i));
            const Floats e = deltaE2000Lanes(lanesAt(x, i + kLanes), lanesAt(y, i + kLanes));
            std::memcpy(out + i, &d, sizeof d);
            std::memcpy(out + i + kLanes, &e, sizeof e);
        }
        for (; i + kLanes <= n; i += kLanes) {
            const Floats d = deltaE2000Lanes(lanesAt(x, i), lanesAt(y, i));
            std::memcpy(out + i, &d, sizeof d);
        }
        if (i < n) {
            const Floats d = deltaE2000Lanes(tailLanes(x, i, n - i), tailLanes(y, i, n - i));
            for (size_t k = 0; i + k < n; ++k) out[i + k] = d[k];
        }
    }
};

}  // namespace
}  // namespace vextor
