// sRGB to CIELAB through tables made by Little CMS, and CIEDE2000.
#include "picture/lab.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

namespace vextor {

namespace {

// sRGB is a matrix-shaper profile: XYZ is the sum of each channel's curve times its column,
// so three ramps of 256 XYZ values give every colour's XYZ exactly as the transform does.
struct XyzTables {
    std::array<double, 256> linear{};
    std::array<std::array<cmsCIEXYZ, 256>, 3> channel{};

    XyzTables() {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE xyz = cmsCreateXYZProfile();
        cmsHTRANSFORM toXyz =
            cmsCreateTransform(srgb, TYPE_RGB_8, xyz, TYPE_XYZ_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
        for (int c = 0; c < 3; ++c) {
            for (int v = 0; v < 256; ++v) {
                uint8_t rgb[3] = {0, 0, 0};
                rgb[c] = uint8_t(v);
                cmsDoTransform(toXyz, rgb, &channel[size_t(c)][size_t(v)], 1);
            }
        }
        // The Y ramp of pure red over red's full Y is the channel's linear curve.
        for (int v = 0; v < 256; ++v) linear[size_t(v)] = channel[0][size_t(v)].Y / channel[0][255].Y;
        cmsDeleteTransform(toXyz);
        cmsCloseProfile(xyz);
        cmsCloseProfile(srgb);
    }
};

const XyzTables& tables() {
    static const XyzTables t;
    return t;
}

double labCurve(double t) {
    constexpr double kEpsilon = 216.0 / 24389.0, kKappa = 24389.0 / 27.0;
    return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

Lab labOfXyz(double x, double y, double z) {
    const double fx = labCurve(x / cmsD50_XYZ()->X), fy = labCurve(y / cmsD50_XYZ()->Y),
                 fz = labCurve(z / cmsD50_XYZ()->Z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double square(double v) { return v * v; }

using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));

// The Lab curve on four values at once. The cube root starts from the exponent divided by three
// (the float's bits as an integer, shifted by the constant that makes 1 come out near 1) and
// takes three Newton steps, each squaring the relative error: 3 % -> 1e-3 -> 1e-6 -> float.
Floats labCurveOf(Floats t) {
    constexpr float kEpsilon = 216.0f / 24389.0f, kKappa = 24389.0f / 27.0f;
    const Ints bits = std::bit_cast<Ints>(t);
    Floats y = std::bit_cast<Floats>(__builtin_convertvector(__builtin_convertvector(bits, Floats) * (1.0f / 3), Ints) +
                                     709921077);
    for (int step = 0; step < 3; ++step) y = (2.0f * y + t / (y * y)) * (1.0f / 3);
    const Floats linear = (kKappa * t + 16.0f) / 116.0f;
    const Ints above = t > kEpsilon;
    return std::bit_cast<Floats>((std::bit_cast<Ints>(y) & above) | (std::bit_cast<Ints>(linear) & ~above));
}

Floats loadFloats(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

void labOfLinearBatch(const float* r, const float* g, const float* b, float* L, float* a, float* bLab, size_t n) {
    const auto& t = tables().channel;
    const cmsCIEXYZ* white = cmsD50_XYZ();
    // The profile's matrix with each row over the white's component.
    const cmsCIEXYZ &R = t[0][255], &G = t[1][255], &B = t[2][255];
    const float xr = float(R.X / white->X), xg = float(G.X / white->X), xb = float(B.X / white->X);
    const float yr = float(R.Y / white->Y), yg = float(G.Y / white->Y), yb = float(B.Y / white->Y);
    const float zr = float(R.Z / white->Z), zg = float(G.Z / white->Z), zb = float(B.Z / white->Z);
    for (size_t i = 0; i < n; i += 4) {
        // The last few padded with black.
        std::array<float, 3 * 4> in{};
        const size_t count = std::min<size_t>(4, n - i);
        std::memcpy(&in[0], r + i, count * sizeof(float));
        std::memcpy(&in[4], g + i, count * sizeof(float));
        std::memcpy(&in[8], b + i, count * sizeof(float));
        const Floats vr = loadFloats(&in[0]), vg = loadFloats(&in[4]), vb = loadFloats(&in[8]);
        const Floats fx = labCurveOf(xr * vr + xg * vg + xb * vb), fy = labCurveOf(yr * vr + yg * vg + yb * vb),
                     fz = labCurveOf(zr * vr + zg * vg + zb * vb);
        const Floats vL = 116.0f * fy - 16.0f, va = 500.0f * (fx - fy), vbLab = 200.0f * (fy - fz);
        std::memcpy(L + i, &vL, count * sizeof(float));
        std::memcpy(a + i, &va, count * sizeof(float));
        std::memcpy(bLab + i, &vbLab, count * sizeof(float));
    }
}

double linearOfLevel(int level) { return tables().linear[size_t(level & 0xFF)]; }

Lab labOf(uint32_t rgb) {
    const auto& t = tables().channel;
    const cmsCIEXYZ& r = t[0][size_t(rgb & 0xFF)];
    const cmsCIEXYZ& g = t[1][size_t((rgb >> 8) & 0xFF)];
    const cmsCIEXYZ& b = t[2][size_t((rgb >> 16) & 0xFF)];
    return labOfXyz(r.X + g.X + b.X, r.Y + g.Y + b.Y, r.Z + g.Z + b.Z);
}

Lab labOfLinear(double r, double g, double b) {
    const auto& t = tables().channel;
    // Full-level columns scale linearly: the profile's matrix applied to linear light.
    const cmsCIEXYZ &R = t[0][255], &G = t[1][255], &B = t[2][255];
    return labOfXyz(r * R.X + g * G.X + b * B.X, r * R.Y + g * G.Y + b * B.Y, r * R.Z + g * G.Z + b * B.Z);
}

double deltaE76(const Lab& x, const Lab& y) {
    return std::sqrt(square(x.L - y.L) + square(x.a - y.a) + square(x.b - y.b));
}

// Sharma, Wu and Dalal's formulation, term by term.
double deltaE2000(const Lab& x, const Lab& y) {
    constexpr double kPow25To7 = 6103515625.0;  // 25^7
    constexpr double kDeg = std::numbers::pi / 180.0;
    const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
    const double cMean = 0.5 * (c1 + c2);
    const double cMean7 = std::pow(cMean, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + kPow25To7)));
    const double a1 = (1.0 + g) * x.a, a2 = (1.0 + g) * y.a;
    const double c1p = std::hypot(a1, x.b), c2p = std::hypot(a2, y.b);
    auto hueOf = [](double b, double a) {
        if (a == 0.0 && b == 0.0) return 0.0;
        const double h = std::atan2(b, a);
        return h < 0 ? h + 2.0 * std::numbers::pi : h;
    };
    const double h1 = hueOf(x.b, a1), h2 = hueOf(y.b, a2);
    const double dL = y.L - x.L, dC = c2p - c1p;
    double dh = 0.0;
    if (c1p * c2p != 0.0) {
        dh = h2 - h1;
        if (dh > std::numbers::pi) dh -= 2.0 * std::numbers::pi;
        else if (dh < -std::numbers::pi) dh += 2.0 * std::numbers::pi;
    }
    const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(0.5 * dh);
    const double lMean = 0.5 * (x.L + y.L), cpMean = 0.5 * (c1p + c2p);
    double hMean = h1 + h2;
    if (c1p * c2p != 0.0) {
        if (std::fabs(h1 - h2) <= std::numbers::pi) hMean *= 0.5;
        else hMean = hMean < 2.0 * std::numbers::pi ? 0.5 * (hMean + 2.0 * std::numbers::pi)
                                                    : 0.5 * (hMean - 2.0 * std::numbers::pi);
    }
    const double t = 1.0 - 0.17 * std::cos(hMean - 30.0 * kDeg) + 0.24 * std::cos(2.0 * hMean) +
                     0.32 * std::cos(3.0 * hMean + 6.0 * kDeg) - 0.20 * std::cos(4.0 * hMean - 63.0 * kDeg);
    const double dTheta = 30.0 * kDeg * std::exp(-square((hMean / kDeg - 275.0) / 25.0));
    const double cpMean7 = std::pow(cpMean, 7.0);
    const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + kPow25To7));
    const double sl = 1.0 + 0.015 * square(lMean - 50.0) / std::sqrt(20.0 + square(lMean - 50.0));
    const double sc = 1.0 + 0.045 * cpMean, sh = 1.0 + 0.015 * cpMean * t;
    const double rt = -std::sin(2.0 * dTheta) * rc;
    const double l = dL / sl, c = dC / sc, h = dH / sh;
    return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

}  // namespace vextor
