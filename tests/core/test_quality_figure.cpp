// The colour difference and the quality figure built on it.
#include <lcms2.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <thread>
#include <tuple>

#include <gtest/gtest.h>

#include "picture/fitting.h"
#include "picture/lab.h"
#include "picture/lab_batch_paths.h"
#include "quality/quality_figure.h"

namespace vextor {
namespace {

// One published pair and its difference. The expected values carry four decimals, so a tolerance
// of 5e-5, half a unit in the last place, asks for agreement to every printed digit.
struct DeltaCase {
    Lab x, y;
    double expected;
};

// The published CIEDE2000 test pairs (Sharma, Wu and Dalal, 2005).
const DeltaCase kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

// Copies field by field into the struct that Little CMS reads. Both keep doubles in the order L,
// a, b, so nothing is rounded on the way.
cmsCIELab cmsLab(const Lab& c) { return {c.L, c.a, c.b}; }

TEST(ColourDifference, MatchesThePublishedPairsAndLittleCms) {
    for (const DeltaCase& c : kSharmaPairs) {
        const double ours = deltaE2000(c.x, c.y);
        EXPECT_NEAR(ours, c.expected, 5e-5) << c.x.L << "," << c.x.a << "," << c.x.b;
        EXPECT_NEAR(deltaE2000(c.y, c.x), ours, 1e-12);  // symmetric
        const cmsCIELab a = cmsLab(c.x), b = cmsLab(c.y);
        // The three ones are the weights of lightness, chroma and hue, left neutral as in the
        // published pairs. The second implementation guards against a mistyped table row.
        EXPECT_NEAR(ours, cmsCIE2000DeltaE(&a, &b, 1, 1, 1), 1e-4);
    }
    // The older formula is the plain distance in Lab, so a 3-4-5 triangle gives the answer by
    // hand: sqrt(3*3 + 4*4 + 0) = 5.
    EXPECT_NEAR(deltaE76({50, 0, 0}, {53, 4, 0}), 5.0, 1e-12);
}

// Colours as the batch form takes them: planes of floats, each with its chroma.
struct ColourPlanes {
    // The four vectors grow together in add(), so index i is the same colour in each of them.
    std::vector<float> L, a, b, chroma;
    void add(const Lab& c) {
        L.push_back(float(c.L));
        a.push_back(float(c.a));
        b.push_back(float(c.b));
        // The chroma comes from the double a and b and is rounded once, not computed again from
        // the rounded floats. The record form below must do the same, or their results could
        // differ in the last bits.
        chroma.push_back(float(std::hypot(c.a, c.b)));
    }
    // Hands out pointers into the vectors. A later add() may move the storage, so take the planes
    // after the last colour has gone in and keep this object alive while they are used.
    LabPlanes planes() const { return {L.data(), a.data(), b.data(), chroma.data()}; }
};

using BatchForm = void (*)(const LabPlanes&, const LabPlanes&, float*, size_t);

// Runs one plane form over a list of pairs: the first colours go to one set of planes, the second
// to another, and result i belongs to pair i. The parameter's type also picks the plane overload
// of a name that exists for records too.
std::vector<float> batchDifferences(const std::vector<std::pair<Lab, Lab>>& pairs, BatchForm form = deltaE2000Batch) {
    ColourPlanes xs, ys;
    for (const auto& [x, y] : pairs) {
        xs.add(x);
        ys.add(y);
    }
    // Sized before the call, because the form writes through a bare pointer and cannot grow the
    // vector.
    std::vector<float> out(pairs.size());
    form(xs.planes(), ys.planes(), out.data(), out.size());
    return out;
}

using RecordForm = void (*)(const LabChroma*, const LabChroma*, float*, size_t);

// The same job for the interleaved layout, with L, a, b and chroma of a colour side by side. It
// rounds exactly as ColourPlanes does, so a differing bit comes from the arithmetic and not from
// the input.
std::vector<float> recordDifferences(const std::vector<std::pair<Lab, Lab>>& pairs, RecordForm form) {
    std::vector<LabChroma> xs, ys;
    auto record = [](const Lab& c) {
        return LabChroma{float(c.L), float(c.a), float(c.b), float(std::hypot(c.a, c.b))};
    };
    for (const auto& [x, y] : pairs) {
        xs.push_back(record(x));
        ys.push_back(record(y));
    }
    std::vector<float> out(pairs.size());
    form(xs.data(), ys.data(), out.data(), out.size());
    return out;
}

size_t bitsDiffering(const std::vector<float>& a, const std::vector<float>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]);
    return differing;
}

// Rounds to float and widens again, so that the scalar form receives the very colours the batch
// form saw. Otherwise the rounding of the input would be counted as an error of the batch.
Lab inFloats(const Lab& c) { return {float(c.L), float(c.a), float(c.b)}; }

// Both orders of every pair; an odd count, so that the short tail is measured like the rest.
TEST(ColourDifference, BatchFormMatchesThePublishedPairs) {
    std::vector<std::pair<Lab, Lab>> pairs;
    std::vector<double> expected;
    for (const DeltaCase& c : kSharmaPairs) {
        pairs.insert(pairs.end(), {{c.x, c.y}, {c.y, c.x}});
        expected.insert(expected.end(), {c.expected, c.expected});
    }
    // The 34 published pairs in both orders make 68; dropping one leaves 67 = 8 * 8 + 3, so three
    // results fall outside full groups of eight. The expected list keeps its extra last entry,
    // which the loop below never reaches.
    pairs.pop_back();
    const std::vector<float> out = batchDifferences(pairs);
    // The batch works in floats, so it is held to 1e-3 here and not to the 5e-5 asked of the
    // double form.
    for (size_t i = 0; i < pairs.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-3) << i;
}

// Builds a colour from lightness, chroma and a hue in radians, which lets the random kinds below
// place pairs by hue. A chroma of 0 gives a grey whatever the hue.
Lab atHue(double L, double chroma, double hue) { return {L, chroma * std::cos(hue), chroma * std::sin(hue)}; }

// Random pairs of every kind that takes its own path through the formula: far apart, close,
// hues nearly opposite (the mean hue's wrap), a mean hue near 0 degrees, little or no chroma.
TEST(ColourDifference, BatchFormAgreesWithTheScalarFormOnRandomPairs) {
    using Random = std::mt19937;
    auto uniform = [](Random& r, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(r); };
    // The three draws stand in a braced list, which is evaluated from left to right, so L, a and b
    // take their numbers in that order.
    auto anyLab = [&](Random& r) { return Lab{uniform(r, 0, 100), uniform(r, -128, 128), uniform(r, -128, 128)}; };
    constexpr double kPi = std::numbers::pi;
    // A named source of pairs; the name appears in failure messages. The functions hold references
    // to uniform and anyLab, so those must outlive the array.
    struct Kind {
        const char* name;
        std::function<std::pair<Lab, Lab>(Random&)> pairOf;
    };
    const Kind kinds[] = {
        {"any", [&](Random& r) { return std::pair{anyLab(r), anyLab(r)}; }},
        {"close",
         [&](Random& r) {
             const Lab x = anyLab(r);
             // The exponent is drawn evenly, not the step, so steps run from 0.001 to about 3.2
             // with each size equally common. An even draw of the step itself would hardly ever
             // test the smallest differences.
             const double step = std::pow(10.0, uniform(r, -3, 0.5));
             return std::pair{x, Lab{x.L + step * uniform(r, -1, 1), x.a + step * uniform(r, -1, 1),
                                     x.b + step * uniform(r, -1, 1)}};
         }},
        {"opposite hues",
         [&](Random& r) {
             const double hue = uniform(r, 0, 2 * kPi);
             // An offset of 0.0001 to 0.1 radian to either side of a half turn. The hue difference
             // thus falls just below and just above 180 degrees, where the formula changes the way
             // it takes the mean hue.
             const double off = std::pow(10.0, uniform(r, -4, -1)) * (r() & 1 ? 1 : -1);
             return std::pair{atHue(uniform(r, 0, 100), uniform(r, 0, 130), hue),
                              atHue(uniform(r, 0, 100), uniform(r, 0, 130), hue + kPi + off)};
         }},
        {"mean hue near 0",
         [&](Random& r) {
             // Hues within about 17 degrees of the axis, on either side. Hues of 350 and 10
             // degrees have the plain mean 180, while the right one is 0, so these pairs need the
             // wrap as well.
             return std::pair{atHue(uniform(r, 0, 100), uniform(r, 0, 130), uniform(r, -0.3, 0.3)),
                              atHue(uniform(r, 0, 100), uniform(r, 0, 130), uniform(r, -0.3, 0.3))};
         }},
        {"near greys",
         [&](Random& r) {
             // Chroma from 1e-8 to 1, again spread evenly over its powers of ten, so that hues
             // computed from nearly vanishing a and b are tested too.
             auto nearGrey = [&] { return atHue(uniform(r, 0, 100), std::pow(10.0, uniform(r, -8, 0)), uniform(r, 0, 2 * kPi)); };
             return std::pair{nearGrey(), nearGrey()};
         }},
        {"no chroma",
         [&](Random& r) {
             Lab x = anyLab(r), y = anyLab(r);
             x.a = x.b = 0;
             // One colour is always an exact grey and the other is in about half of the pairs. The
             // swap below puts the lone grey on either side, since a hue is undefined there and
             // each side has to cope with it.
             if (r() & 1) y.a = y.b = 0;
             return r() & 1 ? std::pair{x, y} : std::pair{y, x};
         }},
    };
    // One generator serves all kinds in turn, so a kind added or moved in the list changes the
    // pairs drawn for those after it.
    Random random(2000);
    for (const Kind& kind : kinds) {
        // 200003 leaves three pairs over after groups of eight and also after groups of four.
        std::vector<std::pair<Lab, Lab>> pairs(200003);  // a short tail too
        for (auto& [x, y] : pairs) std::tie(x, y) = kind.pairOf(random);
        const std::vector<float> out = batchDifferences(pairs);
        double largest = 0;
        for (size_t i = 0; i < pairs.size(); ++i) {
            const double scalar = deltaE2000(inFloats(pairs[i].first), inFloats(pairs[i].second));
            // Keeps the worst error of the kind and checks it once after the loop, so a broken
            // kind gives one message and not thousands.
            largest = std::max(largest, std::fabs(double(out[i]) - scalar));
        }
        EXPECT_LT(largest, 1e-3) << kind.name;
        // Planes or records, eight lanes or four: the same bits, so that a search's choices never
        // depend on the form or the processor.
        EXPECT_EQ(bitsDiffering(out, recordDifferences(pairs, deltaE2000Batch)), 0u) << kind.name;
#if VEXTOR_HAS_AVX2_PATH
        // The macro says that the two paths were compiled, this call whether they can run on the
        // present processor. Without them the comparisons above still count, and the loop goes on
        // to the next kind.
        if (!avx2PathAvailable()) continue;
        EXPECT_EQ(bitsDiffering(batchDifferences(pairs, deltaE2000BatchFours),
                                batchDifferences(pairs, deltaE2000BatchEights)),
                  0u)
            << kind.name;
        // Planes and records are each compared across the two widths; the check above already ties
        // planes to records for the form in default use.
        EXPECT_EQ(bitsDiffering(recordDifferences(pairs, deltaE2000BatchFours),
                                recordDifferences(pairs, deltaE2000BatchEights)),
                  0u)
            << kind.name;
#endif
    }
}

// The table-built conversion gives what a Little CMS transform of the same colour gives.
TEST(ColourDifference, LabConversionAgreesWithTheTransform) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile(), lab = cmsCreateLab4Profile(nullptr);
    // The flag stops Little CMS from replacing the chain of steps by a quicker, less exact table,
    // which could use up the 1e-3 tolerance. The output type writes straight into a cmsCIELab of
    // doubles.
    cmsHTRANSFORM t =
        cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        const uint32_t rgb = random() & 0xFFFFFF;
        // Red is the lowest byte of a packed colour and blue the highest, while the transform
        // reads bytes in the order R, G, B. 0x0000BF is therefore a red of 191.
        const uint8_t in[3] = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16)};
        cmsCIELab expected;
        cmsDoTransform(t, in, &expected, 1);
        const Lab ours = labOf(rgb);
        // Stops at the first colour that is off, printed in hexadecimal, as one wrong table entry
        // would otherwise fail for many of the 2000.
        ASSERT_NEAR(ours.L, expected.L, 1e-3) << std::hex << rgb;
        ASSERT_NEAR(ours.a, expected.a, 1e-3) << std::hex << rgb;
        ASSERT_NEAR(ours.b, expected.b, 1e-3) << std::hex << rgb;
    }
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    EXPECT_NEAR(labOf(0xFFFFFF).L, 100.0, 1e-3);
    EXPECT_NEAR(labOf(0).L, 0.0, 1e-9);
}

// Red follows x, green follows y and blue is the low byte of their product. Up to 256 by 256 no
// two pixels share a colour, so a pixel read from the wrong place shows up as a difference.
RgbImage gradient(int w, int h) {
    RgbImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.set(x, y, packRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
    return image;
}

// Raises each channel by the same amount and stops at 255, so bright pixels move less: by 48,
// level 230 goes up by just 25. There is no lower stop, so the amount must not be negative.
RgbImage shiftedLevels(const RgbImage& image, int by) {
    RgbImage out = image;
    for (uint32_t& c : out.pixels)
        c = packRgb(std::min(255, redOf(c) + by), std::min(255, greenOf(c) + by), std::min(255, blueOf(c) + by));
    return out;
}

TEST(QualityFigure, IsZeroForTheSamePictureAndGrowsWithTheDistortion) {
    const RgbImage picture = gradient(256, 192);
    const QualityReference reference(picture, {});
    const QualityFigure same = reference.measure(picture);
    // Exact zeros, without a tolerance: equal colours must convert to equal Lab values on both
    // sides.
    EXPECT_EQ(same.mean, 0.0);
    EXPECT_EQ(same.p95, 0.0);
    EXPECT_EQ(same.blurred, 0.0);
    QualityFigure last;
    for (int by : {4, 16, 48}) {
        const QualityFigure f = reference.measure(shiftedLevels(picture, by));
        EXPECT_GT(f.mean, last.mean) << by;
        EXPECT_GT(f.blurred, last.blurred) << by;
        // The percentile is not required to grow from step to step, just to stay at or above half
        // the mean.
        EXPECT_GE(f.p95, f.mean * 0.5) << by;
        last = f;
    }
}

// Only the conversion area counts; the 95th percentile reports a few bad pixels that the
// mean hides.
TEST(QualityFigure, MeasuresTheAreaAndItsWorstPixels) {
    const RgbImage picture = gradient(256, 192);
    RgbImage result = picture;
    // Negates the right half, x from 128 on. Subtracting from 0xFFFFFF complements each channel
    // separately, because no channel can borrow from its neighbour.
    for (int y = 0; y < 192; ++y)
        for (int x = 128; x < 256; ++x) result.set(x, y, 0xFFFFFF - picture.at(x, y));
    // The area counts cells of 8 pixels with both ends included: columns 0 to 15 are x 0 to 127,
    // the untouched half, and columns 16 to 31 are the negated one.
    EXPECT_EQ(measureQuality(picture, result, pixelRectOf(Area{0, 15, 0, 23})).mean, 0.0);
    EXPECT_GT(measureQuality(picture, result, pixelRectOf(Area{16, 31, 0, 23})).mean, 10.0);

    RgbImage speckled = picture;
    // One pixel in ten is wrong. That is more than the 5% lying above the 95th percentile, so the
    // percentile lands among the wrong pixels, while the mean is diluted by the nine right ones.
    for (int i = 0; i < 256 * 192; i += 10) speckled.pixels[size_t(i)] = 0xFFFFFF - picture.pixels[size_t(i)];
    const QualityFigure f = measureQuality(picture, speckled);
    EXPECT_GT(f.p95, 2.0 * f.mean);
}

// The figures are those of the pixel-by-pixel differences, the percentile counted by rank; and
// measures from several threads at once on one reference agree.
TEST(QualityFigure, MatchesThePixelByPixelDifferences) {
    const RgbImage picture = gradient(256, 192);
    const PixelRect area{24, 16, 200, 150};
    const QualityReference reference(picture, area);
    std::mt19937 random(5);
    std::vector<RgbImage> results = {shiftedLevels(picture, 9), shiftedLevels(picture, 60)};
    RgbImage noisy = picture;
    // The mask flips just the low six bits of each channel, so a level moves by at most 63 and
    // stays in range.
    for (uint32_t& c : noisy.pixels) c ^= random() & 0x3F3F3F;
    results.push_back(noisy);
    // Right only at every 32nd pixel of the area: a sample taken at a fixed step sees no error.
    RgbImage rightOnAGrid = shiftedLevels(picture, 40);
    // i counts the area's pixels row by row. With a width of 200, i = 224 is column 24 of row 1,
    // so the right pixels do not line up in columns.
    for (int i = 0; i < area.width * area.height; i += 32)
        rightOnAGrid.set(area.x + i % area.width, area.y + i / area.width, picture.at(area.x + i % area.width, area.y + i / area.width));
    results.push_back(rightOnAGrid);
    for (const RgbImage& result : results) {
        std::vector<double> differences;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                differences.push_back(deltaE2000(labOf(picture.at(x, y)), labOf(result.at(x, y))));
        std::sort(differences.begin(), differences.end());
        double sum = 0;
        for (double d : differences) sum += d;
        // The smallest value with at least 95% of the pixels at or below it. For 200 * 150 = 30000
        // pixels that is the 28500th, index 28499.
        const size_t rank = size_t(std::ceil(0.95 * double(differences.size()))) - 1;
        QualityFigure figures[2];
        // Both threads measure on the same reference and write to different elements of figures.
        // The join has to come before the values are read.
        std::thread other([&] { figures[1] = reference.measure(result); });
        figures[0] = reference.measure(result);
        other.join();
        for (const QualityFigure& f : figures) {
            EXPECT_NEAR(f.mean, sum / double(differences.size()), 1e-4);
            EXPECT_NEAR(f.p95, differences[rank], 1e-3);
        }
        // Exact equality here: the work may not depend on what another thread does at the same
        // time.
        EXPECT_EQ(figures[0].p95, figures[1].p95);
        EXPECT_EQ(figures[0].mean, figures[1].mean);
    }
}

// A 512-wide result is seen as pairs mixed in light: black and white pairs look mid grey.
TEST(QualityFigure, MixesWideResultsAsLight) {
    RgbImage wide(512, 192);
    // Whitens the even columns, so each pair holds one white and one dark pixel.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 512; x += 2) wide.set(x, y, 0xFFFFFF);
    const RgbImage seen = perceivedView(wide, 256, 192);
    ASSERT_EQ(seen.width, 256);
    const int level = redOf(seen.at(10, 10));
    // Half the light, not half the level. A plain average of levels, about 128, would stand for
    // only some 0.21 of the light in sRGB and fail here.
    EXPECT_NEAR(linearOfLevel(level), 0.5, 0.01);
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the \x94 escape. The two bytes are the Greek capital delta in UTF-8.
    EXPECT_EQ(qualityText({20.0, 30.0, 7.44}), "\xCE\x94""E 7.4");  // the blurred mean
}

// The C++ standard fixes the output of this generator, so a seed gives the same picture on every
// platform.
RgbImage noise(int width, int height, uint32_t seed) {
    std::mt19937 random(seed);
    RgbImage image(width, height);
    for (uint32_t& c : image.pixels) c = random() & 0xFFFFFF;
    return image;
}

// Each pixel of a result twice as wide or twice as tall is mixed with its partner alone, to the
// level nearest their mean light (the upper one on a tie).
TEST(QualityFigure, MixesEachPairOfAWideOrTallResult) {
    // Searches all 256 levels by brute force, independently of any table in the code under test.
    // Levels are tried upwards and <= lets a later one win, which gives the upper level on a tie.
    auto nearestLevel = [](double light) {
        int best = 0;
        for (int level = 1; level < 256; ++level)
            if (std::abs(linearOfLevel(level) - light) <= std::abs(linearOfLevel(best) - light)) best = level;
        return best;
    };
    for (auto [width, height] : {std::pair{512, 192}, std::pair{256, 384}}) {
        const RgbImage result = noise(width, height, 11);
        const RgbImage seen = perceivedView(result, 256, 192);
        // The factors are 2 and 1 for the wide result, 1 and 2 for the tall one.
        const int fx = width / 256, fy = height / 192;
        // The steps of 7 and 5 keep the slow search to 28 * 52 pixels a shape and still reach odd
        // and even positions both ways.
        for (int y = 0; y < 192; y += 7)
            for (int x = 0; x < 256; x += 5) {
                // The partner is the last pixel of the block. For the wide result x = 10 pairs
                // columns 20 and 21 of one row; for the tall one the column stays and the rows are
                // 2y and 2y + 1.
                const uint32_t a = result.at(fx * x, fy * y), b = result.at(fx * x + fx - 1, fy * y + fy - 1);
                int level[3];
                for (int c = 0; c < 3; ++c) {
                    const int shift = 8 * c;
                    level[c] = nearestLevel((linearOfLevel(int(a >> shift & 0xFF)) + linearOfLevel(int(b >> shift & 0xFF))) / 2);
                }
                ASSERT_EQ(seen.at(x, y), packRgb(level[0], level[1], level[2])) << width << "x" << height << " " << x << "," << y;
            }
    }
}

// A reference cut from a larger picture's Lab measures exactly as one made from the cut-out.
TEST(QualityFigure, ReferenceCutFromALargerPictureMeasuresAsTheCutOut) {
    const RgbImage picture = noise(300, 220, 3);
    // The part of the picture the cut-outs span.
    const auto lab = std::make_shared<const LabPicture>(labPictureOf(picture, {5, 3, 290, 214}));
    const RgbImage result = noise(256, 192, 4);
    // The cut is given in the large picture's coordinates, the area in those of the cut-out. The
    // far corner just fits: 39 + 256 = 295 = 5 + 290 and 25 + 192 = 217 = 3 + 214.
    const struct {
        PixelRect cut, area;
    } cases[] = {
        {{5, 3, 256, 192}, {}},                     // the part's corner
        {{39, 25, 256, 192}, {}},                   // its far corner
        {{13, 5, 256, 192}, {24, 16, 200, 150}},    // an area inside
        {{7, 20, 256, 192}, {-8, 180, 300, 40}},    // an area reaching out, clipped
    };
    for (const auto& c : cases) {
        const RgbImage cutOut = cutRectangle(picture, c.cut.x, c.cut.y, 256, 192);
        const QualityFigure expected = QualityReference(cutOut, c.area).measure(result);
        // The origin is passed in the large picture's coordinates, although the Lab part itself
        // starts at (5, 3).
        const QualityFigure got = QualityReference(lab, cutOut, {c.cut.x, c.cut.y}, c.area).measure(result);
        EXPECT_EQ(got.mean, expected.mean) << c.cut.x << "," << c.cut.y;
        EXPECT_EQ(got.p95, expected.p95) << c.cut.x << "," << c.cut.y;
        EXPECT_EQ(got.blurred, expected.blurred) << c.cut.x << "," << c.cut.y;
    }
}

// Differences read from planes kept by colour are those the batch gives, whether a result holds only
// kept colours, some, or none; for a reference of its own or cut-outs sharing the planes, with
// planes made by several threads measuring at once.
TEST(QualityFigure, DifferencePlanesGiveTheFiguresOfTheBatch) {
    const uint32_t kept[] = {0x000000, 0x0000BF, 0xFFFF00, 0xBFBFBF};
    std::mt19937 random(8);
    // Draws a picture with about the given percentage of colours from outside the kept ones: 0
    // uses kept colours alone, since no remainder is below 0, and 100 draws them all at random.
    auto drawn = [&](int offPalettePercent) {
        RgbImage image(256, 192);
        for (uint32_t& c : image.pixels)
            c = int(random() % 100) < offPalettePercent ? random() & 0xFFFFFF : kept[random() % std::size(kept)];
        return image;
    };
    const std::vector<RgbImage> results = {drawn(0), drawn(3), drawn(100)};
    const RgbImage picture = noise(270, 200, 9);
    const auto lab = std::make_shared<const LabPicture>(labPictureOf(picture, {0, 0, 270, 200}));
    const auto shared = std::make_shared<const DifferencePlanes>(lab, kept);
    const PixelRect area{8, 8, 240, 176};
    // The second cut ends exactly at the picture's edge, 14 + 256 = 270 and 8 + 192 = 200, so a
    // wrong offset into the shared planes would read beyond them or from the wrong pixels.
    for (const PixelRect cut : {PixelRect{0, 0, 256, 192}, PixelRect{14, 8, 256, 192}}) {
        const RgbImage cutOut = cutRectangle(picture, cut.x, cut.y, 256, 192);
        // Never given any planes, so it supplies the figures that the other two must match.
        const QualityReference plain(cutOut, area);
        QualityReference own(cutOut, area);
        own.keepDifferencePlanes(kept);
        const QualityReference cutFrom(lab, cutOut, {cut.x, cut.y}, area, shared);
        // The cast gives both entries of the list one type, as own is not const and cutFrom is.
        for (const QualityReference* withPlanes : {static_cast<const QualityReference*>(&own), &cutFrom})
            for (const RgbImage& result : results) {
                const QualityFigure expected = plain.measure(result);
                QualityFigure other;
                std::thread second([&] { other = withPlanes->measure(result); });
                const QualityFigure got = withPlanes->measure(result);
                second.join();
                for (const QualityFigure& f : {got, other}) {
                    EXPECT_EQ(f.mean, expected.mean) << cut.x;
                    EXPECT_EQ(f.p95, expected.p95) << cut.x;
                }
            }
    }
}

}  // namespace
}  // namespace vextor
