#include "modes/chains_best_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <type_traits>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "picture/lab_batch_paths.h"
#include "zx/diffusion_kernels.h"

namespace vextor::best {

namespace {

// Colourings are dithered side by side, one in each lane of a vector (four in the plain SSE
// build, eight in the AVX2 one): the same arithmetic as one at a time, so a colouring's pattern
// never depends on its neighbours in the batch, nor on the build.
using Lanes4 = float __attribute__((vector_size(16)));
using Lanes8 = float __attribute__((vector_size(32)));
template <class Lanes> constexpr int kWidth = int(sizeof(Lanes) / sizeof(float));
template <class Lanes> using MaskOf = decltype(Lanes{} < Lanes{});
using Doubles4 = double __attribute__((vector_size(32)));
using Doubles8 = double __attribute__((vector_size(64)));
template <class Lanes> using DoublesOf = std::conditional_t<kWidth<Lanes> == 4, Doubles4, Doubles8>;

// The helpers are inlined into each build, so the way eight-lane vectors would pass between
// functions built without AVX never applies.
#if defined(__GNUC__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#define VEXTOR_LANES [[gnu::always_inline]] inline

template <class Lanes> struct ColourOf { Lanes r, g, b; };

template <class Lanes> VEXTOR_LANES Lanes broadcast(float v) { return Lanes{} + v; }

template <class Lanes> VEXTOR_LANES Lanes load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Lanes> VEXTOR_LANES void store(float* p, Lanes v) { std::memcpy(p, &v, sizeof v); }

#if defined(__SSE2__)
Lanes4 sqrtOf(Lanes4 v) { return Lanes4(_mm_sqrt_ps(__m128(v))); }
// v within 0..1, in two instructions where the compiler would make a compare and a blend of each
// bound.
Lanes4 clamp01(Lanes4 v) { return Lanes4(_mm_max_ps(_mm_min_ps(__m128(v), _mm_set1_ps(1)), _mm_setzero_ps())); }
// Bit k set: lane k of the mask is set.
int laneBits(MaskOf<Lanes4> m) { return _mm_movemask_ps(__m128(m)); }
#else
Lanes4 sqrtOf(Lanes4 v) {
    for (int k = 0; k < 4; ++k) v[k] = std::sqrt(v[k]);
    return v;
}
Lanes4 clamp01(Lanes4 v) {
    const Lanes4 low = v < 1 ? v : Lanes4{} + 1;
    return low > 0 ? low : Lanes4{};
}
int laneBits(MaskOf<Lanes4> m) { return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8); }
#endif

// The eight-lane forms, made of the four-lane ones in registers; only the AVX2 build takes them.
VEXTOR_LANES Lanes4 lowHalf(Lanes8 v) { return __builtin_shufflevector(v, v, 0, 1, 2, 3); }
VEXTOR_LANES Lanes4 highHalf(Lanes8 v) { return __builtin_shufflevector(v, v, 4, 5, 6, 7); }
VEXTOR_LANES Lanes8 sqrtOf(Lanes8 v) {
    const Lanes4 low = sqrtOf(lowHalf(v)), high = sqrtOf(highHalf(v));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}
// As the four-lane form rounds: the lesser of v and 1 (1 where v is not below it), then the
// greater of that and 0 (0 where it is not above).
VEXTOR_LANES Lanes8 clamp01(Lanes8 v) {
    const Lanes8 low = v < 1 ? v : Lanes8{} + 1;
    return low > 0 ? low : Lanes8{};
}
VEXTOR_LANES int laneBits(MaskOf<Lanes8> m) {
    return laneBits(MaskOf<Lanes4>(__builtin_shufflevector(m, m, 0, 1, 2, 3))) |
           laneBits(MaskOf<Lanes4>(__builtin_shufflevector(m, m, 4, 5, 6, 7))) << 4;
}

constexpr std::array<Candidate, 71> kCandidates = [] {
    std::array<Candidate, 71> list{};
    size_t n = 0;
    for (int bright = 0; bright <= 1; ++bright)
        for (int paper = 0; paper < 8; ++paper)
            for (int ink = paper; ink < 8; ++ink)
                if (!(bright == 1 && ink == 0)) list[n++] = {ink, paper, bright};
    return list;
}();
constexpr size_t kColours = 16;  // colour number + 8 x bright

// The weight of a pixel's own distance against its block's.
constexpr double kPixelShare = 0.01;

static_assert(kPaddedCandidates >= kCandidates.size() && kPaddedCandidates % 8 == 0);
static_assert(kCandidates[kCandidatesWithoutBright].bright == 1 && kCandidates[kCandidatesWithoutBright - 1].bright == 0);

// The 8x8 ordered-dither matrix, 0..63, each 2x2 step spreading the previous one.
constexpr std::array<std::array<int, 8>, 8> kBayer = [] {
    std::array<std::array<int, 8>, 8> m{};
    for (int size = 1; size < 8; size *= 2)
        for (int y = size - 1; y >= 0; --y)
            for (int x = size - 1; x >= 0; --x) {
                const int v = 4 * m[size_t(y)][size_t(x)];
                m[size_t(y)][size_t(x)] = v;
                m[size_t(y)][size_t(x + size)] = v + 2;
                m[size_t(y + size)][size_t(x)] = v + 3;
                m[size_t(y + size)][size_t(x + size)] = v + 1;
            }
    return m;
}();

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

double encodeSrgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

using FloatLab = LabChroma;

FloatLab floatLabOf(const Appearance& x) {
    return {float(x.lab.L), float(x.lab.a), float(x.lab.b), float(x.chroma)};
}

float deltaE2000Float(const FloatLab& x, const FloatLab& y) {
    float out = 0;
    deltaE2000Batch(&x, &y, &out, 1);
    return out;
}

// A colouring's two colours as the decision needs them: ink shows where the pixel's projection
// on ink - paper passes base + threshold x length2.
struct Geometry {
    Linear ink, paper, dir;
    float base = 0, length2 = 0;
};

// A colouring's whole cell with a share of ink in 64ths, mixed in linear light.
Appearance cellMixOf(const Geometry& g, int inkSixtyFourths) {
    const float i = float(inkSixtyFourths) / kMaxCellPixels, p = 1 - i;
    return appearanceOf({i * g.ink.r + p * g.paper.r, i * g.ink.g + p * g.paper.g, i * g.ink.b + p * g.paper.b});
}

struct Tables {
    std::array<Geometry, kCandidates.size()> geometry;
    // The 2x2 block of a colouring with 0..4 pixels of ink, mixed in linear light.
    std::array<std::array<Appearance, 5>, kCandidates.size()> mix;
    // The mixes as the single-precision CIEDE2000 takes them.
    std::array<std::array<FloatLab, 5>, kCandidates.size()> mixFloat;
    // The whole cell of a colouring with 0..64 of 64 pixels of ink, mixed in linear light (fewer
    // pixels count in steps: a 1-line cell's ink pixel as eight 64ths).
    std::array<std::array<FloatLab, kMaxCellPixels + 1>, kCandidates.size()> cellMix;
    // The plain colours (colour number + 8 x bright) as run() takes them, and each colouring's two.
    std::array<FloatLab, kColours> colourLab;
    std::array<uint8_t, kCandidates.size()> inkColour, paperColour;
    // Planes over the colourings, padded to whole vectors, for a cell's first pass.
    struct Planes {
        std::array<std::array<float, kPaddedCandidates>, 5> lightness;
        std::array<float, kPaddedCandidates> paperR, paperG, paperB, dirR, dirG, dirB, inverseLength2;
        std::array<float, kPaddedCandidates> cellPaperL, cellInkL;  // the whole cell's, all paper or all ink
    } planes{};

    Tables() {
        for (size_t c = 0; c < kCandidates.size(); ++c) {
            const Candidate& k = kCandidates[c];
            Geometry& g = geometry[c];
            g.ink = linearOfColour(k.ink, k.bright);
            g.paper = linearOfColour(k.paper, k.bright);
            g.dir = {g.ink.r - g.paper.r, g.ink.g - g.paper.g, g.ink.b - g.paper.b};
            g.base = g.paper.r * g.dir.r + g.paper.g * g.dir.g + g.paper.b * g.dir.b;
            g.length2 = g.dir.r * g.dir.r + g.dir.g * g.dir.g + g.dir.b * g.dir.b;
            for (int q = 0; q <= 4; ++q) {
                const float i = float(q) / 4, p = 1 - i;
                mix[c][size_t(q)] = appearanceOf(
                    {i * g.ink.r + p * g.paper.r, i * g.ink.g + p * g.paper.g, i * g.ink.b + p * g.paper.b});
            }
            for (int q = 0; q <= 4; ++q) {
                mixFloat[c][size_t(q)] = floatLabOf(mix[c][size_t(q)]);
                planes.lightness[size_t(q)][c] = mixFloat[c][size_t(q)].L;
            }
            for (int q = 0; q <= kMaxCellPixels; ++q) cellMix[c][size_t(q)] = floatLabOf(cellMixOf(g, q));
            inkColour[c] = uint8_t(k.ink + 8 * k.bright), paperColour[c] = uint8_t(k.paper + 8 * k.bright);
            colourLab[inkColour[c]] = mixFloat[c][4], colourLab[paperColour[c]] = mixFloat[c][0];
            planes.paperR[c] = g.paper.r, planes.paperG[c] = g.paper.g, planes.paperB[c] = g.paper.b;
            planes.dirR[c] = g.dir.r, planes.dirG[c] = g.dir.g, planes.dirB[c] = g.dir.b;
            planes.inverseLength2[c] = g.length2 > 0 ? 1 / g.length2 : 0;
            planes.cellPaperL[c] = cellMix[c][0].L, planes.cellInkL[c] = cellMix[c][kMaxCellPixels].L;
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

std::span<const Candidate> candidates() { return kCandidates; }

Linear linearOfColour(int colour, int bright) {
    const float on = float(linearOfLevel(bright ? 255 : 191));
    return {(colour & 2) ? on : 0.0f, (colour & 4) ? on : 0.0f, (colour & 1) ? on : 0.0f};
}

Appearance appearanceOf(const Linear& c) {
    const double r = clamp01(c.r), g = clamp01(c.g), b = clamp01(c.b);
    const Lab lab = labOfLinear(r, g, b);
    return {lab, std::sqrt(lab.a * lab.a + lab.b * lab.b), encodeSrgb(r), encodeSrgb(g), encodeSrgb(b)};
}

double difference(Metric m, const Appearance& x, const Appearance& y) {
    switch (m) {
        case Metric::Ciede2000: return deltaE2000Float(floatLabOf(x), floatLabOf(y));
        case Metric::Cie76: return deltaE76(x.lab, y.lab);
        case Metric::WeightedRgb: {
            // The red-mean weighting: green counts most, red more among reds, blue among blues.
            const double rMean = 0.5 * (x.r + y.r), dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
            return std::sqrt((2 + rMean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rMean) / 256) * db * db);
        }
    }
    return 0;
}

namespace {

// What a lightness difference is worth at least: CIEDE2000 divides it by SL, at most 1.7471 for
// lightness in 0..100.
double lightnessWeight(Metric m) {
    switch (m) {
        case Metric::Ciede2000: return 1 / 1.75;
        case Metric::Cie76: return 1;
        case Metric::WeightedRgb: break;
    }
    return 0;
}
// Taken off every floor: it covers single-precision rounding, in the differences and in the sums.
constexpr float kFloorSlack = 2e-3f;

// lightnessBound() of lanes of pairs. For CIEDE2000 its lightness term on its own, with SL at the
// pair's mean lightness: the rest of the formula only adds (its rotation term takes back at most
// sqrt(3)/2 of what chroma and hue add). SL rises by under 0.017 per unit of mean lightness, so
// the bound grows as the lightnesses part on either side.
template <class Lanes>
VEXTOR_LANES Lanes lightnessFloors(Metric m, Lanes L1, Lanes L2) {
    const Lanes diff = L1 - L2, apart = diff < 0 ? -diff : diff;
    Lanes bound = apart * float(lightnessWeight(m));
    if (m == Metric::Ciede2000) {
        const Lanes u = 0.5f * (L1 + L2) - 50.0f;
        bound = apart / (1.0f + 0.015f * u * u / sqrtOf(20.0f + u * u));
    }
    bound -= kFloorSlack;
    return bound > 0 ? bound : Lanes{};
}

// The least of those floors from L to any lightness between a and b: the nearer end's.
template <class Lanes>
VEXTOR_LANES Lanes rangeFloors(Metric m, Lanes L, Lanes a, Lanes b) {
    const Lanes low = a < b ? a : b, high = a < b ? b : a;
    return lightnessFloors(m, L, L < low ? low : (L > high ? high : L));
}

}  // namespace

double lightnessBound(Metric m, double L1, double L2) {
    return lightnessFloors(m, Lanes4{} + float(L1), Lanes4{} + float(L2))[0];
}

namespace {

struct KindTuning {
    int height;  // 0: any
    Dither dither;
    Tuning tuning;
};
constexpr KindTuning kTunings[] = {
    {0, Dither::Ordered, {.cellShare = 2, .linesPerCellColumn = 1, .columnsPerCellRow = 5, .orderedCurve = 1.1f}},
    {1, Dither::Diffused, {.cellShare = 2, .carriedInCell = 0.9f, .restPassedOn = 0.1f}},
    {2, Dither::Diffused,
     {.cellShare = 3, .carriedInCell = 0.5f, .oneColourPassesAll = true, .orderedNoise = 0.65f, .linesPerCellColumn = 5,
      .columnsPerCellRow = 1}},
    {8, Dither::Diffused,
     {.cellShare = 1, .carriedInCell = 1, .orderedNoise = 0.85f, .linesPerCellColumn = 5, .columnsPerCellRow = 1}},
};

Tuning tuningOf(int height, Dither dither) {
    for (const KindTuning& k : kTunings)
        if (k.dither == dither && (k.height == 0 || k.height == height)) return k.tuning;
    return {};
}

}  // namespace

namespace {
// The ordered matrix as a share: 0..1, centred in its 64 steps.
float bayer(int x, int y) { return (float(kBayer[size_t(y)][size_t(x)]) + 0.5f) / 64.0f; }
}  // namespace

CellSearch::CellSearch(const SearchSetup& setup)
    : avx2_(avx2PathAvailable() && !setup.plainVectors), setup_(setup), tuning_(tuningOf(setup.height, setup.dither)) {
    const int h = setup.height;
    candidateCount_ = setup.useBright ? int(kCandidates.size()) : kCandidatesWithoutBright;
    strength_ = float(setup.strength) / 100.0f;
    if (h == 1)
        blockRows_ = 1, linesPerBlockRow_ = 1, blocksPerRow_ = 2;
    else
        blockRows_ = h / 2, linesPerBlockRow_ = 2, blocksPerRow_ = 4;
    for (int i = 0; i < pixels(); ++i) columnBlock_[size_t(i)] = (i % 8) / (8 / blocksPerRow_);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            threshold_[size_t(y)][size_t(x)] =
                setup.dither == Dither::Ordered
                    ? 0.5f + strength_ * (std::pow(bayer(x, y), tuning_.orderedCurve) - 0.5f)
                    : 0.5f + tuning_.orderedNoise * (bayer(x, y) - 0.5f);
    const DiffusionKernel& k = diffusionKernels[size_t(std::clamp(setup.kernel, 0, kDiffusionKernelCount - 1))];
    for (int d = 0; d < 2; ++d) {
        const int s = d == 0 ? 1 : -1;
        for (int i = 0; i < k.count; ++i) {
            const KernelTarget& t = k.targets[size_t(i)];
            targets_[size_t(d)].push_back({s * t.dx, t.dy, float(t.weight) / float(k.divisor)});
        }
        for (int y = 0, n = 0; y < h; ++y)
            for (int j = 0; j < kCellWidth; ++j) {
                const int x = d == 0 ? j : kCellWidth - 1 - j;
                order_[size_t(d)][size_t(n++)] = 8 * y + x;
                if (setup.dither != Dither::Diffused) continue;
                PixelShares& ps = shares_[0][size_t(d)][size_t(8 * y + x)];
                for (const Target& t : targets_[size_t(d)]) {
                    const int tx = x + t.dx, ty = y + t.dy;
                    if (tx < 0 || tx >= kCellWidth || ty >= h) continue;
                    if (ty == y && t.dx == s) ps.next = ps.count;
                    ps.share[size_t(ps.count++)] = {8 * ty + tx, t.weight};
                }
                // Kept whole: the shares inside the cell scaled up to the full error.
                PixelShares& whole = shares_[1][size_t(d)][size_t(8 * y + x)];
                whole = ps;
                float sum = 0;
                for (int k = 0; k < ps.count; ++k) sum += ps.share[size_t(k)].weight;
                for (int k = 0; k < ps.count; ++k) whole.share[size_t(k)].weight /= sum;
            }
    }
}

// What the batches of one cell share: its blocks and pixels as the metric takes them, and for
// each colouring the least that its block rows from each one on can add (zero without pruning).
struct CellSearch::Scoring {
    std::array<FloatLab, kMaxBlocks> target;
    std::array<FloatLab, kMaxCellPixels> pixel;  // the picture's own pixels (chroma unused)
    std::array<float, kMaxCellPixels> threshold;  // each pixel's
    Appearance cell;                             // the whole cell to show, mixed
    FloatLab cellFloat{};
    std::array<std::array<double, kMaxBlockRows + 1>, kCandidates.size()> floorFrom{};
};

void CellSearch::blockDifferences(const CellInput& cell, const Scoring& scoring, const Batch& batch, const LaneFlags& alive,
                                  const RowQuarters& quarters, int row, RowDifferences& out, const LaneInk* cellInk,
                                  LaneTerms& cellTerm) const {
    const Tables& tab = tables();
    const int first = row * blocksPerRow_;
    if (setup_.metric != Metric::Ciede2000) {
        for (int k = 0; k < kLanes; ++k) {
            if (!alive[size_t(k)]) continue;
            const int c = batch.candidate[size_t(k)];
            for (int j = 0; j < blocksPerRow_; ++j) {
                const Appearance& shown = tab.mix[size_t(c)][size_t(quarters[size_t(k)][size_t(j)])];
                out[size_t(k)][size_t(j)] = difference(setup_.metric, shown, cell.target[size_t(first + j)]);
            }
            if (cellInk) cellTerm[size_t(k)] = cellDifference(scoring, c, (*cellInk)[size_t(k)]);
        }
        return;
    }
    // The live lanes' pairs, lane by lane, then their whole cells': one call, whose long chain of
    // steps costs about the same for one pair as for all.
    constexpr int kMaxPairs = kLanes * 5;
    std::array<FloatLab, kMaxPairs> xs, ys;
    std::array<float, kMaxPairs> d;
    size_t n = 0;
    auto add = [&](const FloatLab& x, const FloatLab& y) { xs[n] = x, ys[n] = y, ++n; };
    for (int k = 0; k < kLanes; ++k)
        for (int j = 0; j < blocksPerRow_ && alive[size_t(k)]; ++j)
            add(tab.mixFloat[size_t(batch.candidate[size_t(k)])][size_t(quarters[size_t(k)][size_t(j)])],
                scoring.target[size_t(first + j)]);
    const int step = kMaxCellPixels / pixels();  // 64ths per pixel
    for (int k = 0; k < kLanes && cellInk; ++k)
        if (alive[size_t(k)])
            add(tab.cellMix[size_t(batch.candidate[size_t(k)])][size_t((*cellInk)[size_t(k)] * step)], scoring.cellFloat);
    deltaE2000Batch(xs.data(), ys.data(), d.data(), n);
    n = 0;
    for (int k = 0; k < kLanes; ++k)
        for (int j = 0; j < blocksPerRow_ && alive[size_t(k)]; ++j) out[size_t(k)][size_t(j)] = d[n++];
    for (int k = 0; k < kLanes && cellInk; ++k)
        if (alive[size_t(k)]) cellTerm[size_t(k)] = cellTermOf(d[n++]);
}

template <class Lanes>
[[gnu::always_inline]] inline void CellSearch::runLanes(const CellInput& cell, const Scoring& scoring,
                                                        const Batch& batch, double limit, int bestIndex,
                                                        std::array<CellChoice, kLanes>& out, LanePassed* passed) const {
    using Colour = ColourOf<Lanes>;
    using Mask = MaskOf<Lanes>;
    const Tables& tab = tables();
    const int d = cell.rightToLeft ? 1 : 0;
    const bool diffuse = setup_.dither == Dither::Diffused;
    Colour ink, paper, dir, inkLab, paperLab;
    Lanes base, length2, inverseLength2;
    for (int k = 0; k < kWidth<Lanes>; ++k) {
        const Geometry& g = tab.geometry[size_t(batch.candidate[size_t(k)])];
        const auto& mix = tab.mix[size_t(batch.candidate[size_t(k)])];
        inkLab.r[k] = float(mix[4].lab.L), inkLab.g[k] = float(mix[4].lab.a), inkLab.b[k] = float(mix[4].lab.b);
        paperLab.r[k] = float(mix[0].lab.L), paperLab.g[k] = float(mix[0].lab.a), paperLab.b[k] = float(mix[0].lab.b);
        ink.r[k] = g.ink.r, ink.g[k] = g.ink.g, ink.b[k] = g.ink.b;
        paper.r[k] = g.paper.r, paper.g[k] = g.paper.g, paper.b[k] = g.paper.b;
        dir.r[k] = g.dir.r, dir.g[k] = g.dir.g, dir.b[k] = g.dir.b;
        base[k] = g.base, length2[k] = g.length2;
        inverseLength2[k] = tab.planes.inverseLength2[size_t(batch.candidate[size_t(k)])];
    }
    const Lanes strength = broadcast<Lanes>(strength_);
    // Lanes whose pair is one colour, where they pass all their error on.
    const Mask oneColour = tuning_.oneColourPassesAll ? length2 == 0 : Mask{};
    std::array<Colour, kMaxCellPixels> cur;
    for (int i = 0; i < pixels(); ++i) {
        const Linear& v = cell.value[size_t(i)];
        cur[size_t(i)] = {broadcast<Lanes>(v.r), broadcast<Lanes>(v.g), broadcast<Lanes>(v.b)};
    }
    std::array<int, kMaxCellPixels> inkLanes;  // bit k: lane k shows ink
    DoublesOf<Lanes> pixelSum{};
    std::array<double, kLanes> blockSum{};
    LaneInk inkSoFar{};
    LaneTerms cellTerm{};
    LaneFlags alive{};
    for (int k = 0; k < batch.count; ++k) alive[size_t(k)] = true;
    // Cannot win: above the error to beat, or level with it but later in the list.
    auto beaten = [&](double b, int k) {
        return b > limit || (b == limit && batch.candidate[size_t(k)] > bestIndex);
    };
    const int perRow = kCellWidth * linesPerBlockRow_, step64 = kMaxCellPixels / pixels();
    // Row by row of blocks: the patterns, then the blocks' differences; a colouring is abandoned
    // once what it has plus the floors of the rows to come cannot win.
    Colour toNext{};  // what the pixel before passes to the next, where `carried`
    bool carried = false;
    for (int row = 0, step = 0; row < blockRows_; ++row) {
        std::array<Mask, 4> inkCount{};  // minus the ink pixels of each block of the row
        Lanes rowPixelSum{};
        for (int n = 0; n < perRow; ++n, ++step) {
            const int i = order_[size_t(d)][size_t(step)];
            // The share from the pixel before, last to arrive, is added here: the same sum as in
            // memory, without waiting on a store and a load in the chain from pixel to pixel.
            Colour v = cur[size_t(i)];
            if (carried) v.r += toNext.r, v.g += toNext.g, v.b += toNext.b;
            const Lanes projection = v.r * dir.r + v.g * dir.g + v.b * dir.b;
            const Lanes threshold = broadcast<Lanes>(scoring.threshold[size_t(i)]);
            const Mask isInk = projection > base + threshold * length2;
            inkCount[size_t(columnBlock_[size_t(i)])] += isInk;
            const FloatLab& own = scoring.pixel[size_t(i)];
            const Lanes dL = (isInk ? inkLab.r : paperLab.r) - own.L;
            const Lanes da = (isInk ? inkLab.g : paperLab.g) - own.a;
            const Lanes db = (isInk ? inkLab.b : paperLab.b) - own.b;
            rowPixelSum += sqrtOf(dL * dL + da * da + db * db);
            inkLanes[size_t(i)] = laneBits(isInk);
            if (!diffuse) continue;
            const Colour shown{isInk ? ink.r : paper.r, isInk ? ink.g : paper.g, isInk ? ink.b : paper.b};
            const Colour wanted{clamp01(v.r), clamp01(v.g), clamp01(v.b)};
            // Both outcomes' errors are under way before the decision, which then only picks.
            const Colour eInk{(wanted.r - ink.r) * strength, (wanted.g - ink.g) * strength,
                              (wanted.b - ink.b) * strength};
            const Colour ePaper{(wanted.r - paper.r) * strength, (wanted.g - paper.g) * strength,
                                (wanted.b - paper.b) * strength};
            const Colour e{isInk ? eInk.r : ePaper.r, isInk ? eInk.g : ePaper.g, isInk ? eInk.b : ePaper.b};
            const PixelShares& ps = shares_[cell.keepsError ? 1 : 0][size_t(d)][size_t(i)];
            carried = ps.next >= 0;
            if (carried) {
                const Lanes w = broadcast<Lanes>(ps.share[size_t(ps.next)].weight);
                const Colour toInk{w * eInk.r, w * eInk.g, w * eInk.b};
                const Colour toPaper{w * ePaper.r, w * ePaper.g, w * ePaper.b};
                toNext = {isInk ? toInk.r : toPaper.r, isInk ? toInk.g : toPaper.g, isInk ? toInk.b : toPaper.b};
            }
            for (int s = 0; s < ps.count; ++s) {
                if (s == ps.next) continue;
                const Share& share = ps.share[size_t(s)];
                const Lanes w = broadcast<Lanes>(share.weight);
                Colour& t = cur[size_t(share.pixel)];
                t.r += w * e.r, t.g += w * e.g, t.b += w * e.b;
            }
            if (!passed) continue;
            // Out of the cell goes only the error along the pair, to the nearest colour the pair
            // mixes: the rest no colouring of this cell could have shown, and carried on it
            // builds up cell after cell until the neighbours' patterns give way.
            const Lanes t = clamp01((wanted.r * dir.r + wanted.g * dir.g + wanted.b * dir.b - base) * inverseLength2);
            const Colour along{(paper.r + t * dir.r - shown.r) * strength, (paper.g + t * dir.g - shown.g) * strength,
                               (paper.b + t * dir.b - shown.b) * strength};
            const Lanes rest = oneColour ? broadcast<Lanes>(1) : broadcast<Lanes>(tuning_.restPassedOn);
            LaneError& out = (*passed)[size_t(i)];
            store(out.r.data(), along.r + rest * (e.r - along.r));
            store(out.g.data(), along.g + rest * (e.g - along.g));
            store(out.b.data(), along.b + rest * (e.b - along.b));
        }
        pixelSum += kPixelShare * __builtin_convertvector(rowPixelSum, DoublesOf<Lanes>);
        RowQuarters quarters;
        for (int k = 0; k < kWidth<Lanes>; ++k)
            for (int j = 0; j < blocksPerRow_; ++j) {
                quarters[size_t(k)][size_t(j)] = -inkCount[size_t(j)][k];
                inkSoFar[size_t(k)] -= inkCount[size_t(j)][k];
            }
        const int pixelsLeft = (blockRows_ - 1 - row) * perRow;
        const bool last = row == blockRows_ - 1;  // with the whole cell's term, the error is complete
        RowDifferences differences;
        blockDifferences(cell, scoring, batch, alive, quarters, row, differences, last ? &inkSoFar : nullptr, cellTerm);
        // The whole cell's mix lightens (or darkens) steadily with its ink, so its lightness with
        // the ink so far and any of the pixels left lies between those two ends'.
        Lanes cellFloor{};
        if (!last) {
            Lanes fewest, most;
            for (int k = 0; k < kWidth<Lanes>; ++k) {
                const auto& mix = tab.cellMix[size_t(batch.candidate[size_t(k)])];
                fewest[k] = mix[size_t(inkSoFar[size_t(k)] * step64)].L;
                most[k] = mix[size_t((inkSoFar[size_t(k)] + pixelsLeft) * step64)].L;
            }
            cellFloor = rangeFloors(setup_.metric, broadcast<Lanes>(scoring.cellFloat.L), fewest, most);
        }
        bool any = false;
        for (int k = 0; k < batch.count; ++k) {
            if (!alive[size_t(k)]) continue;
            for (int j = 0; j < blocksPerRow_; ++j) blockSum[size_t(k)] += differences[size_t(k)][size_t(j)];
            const int c = batch.candidate[size_t(k)];
            const double floor =
                last ? cellTerm[size_t(k)] : scoring.floorFrom[size_t(c)][size_t(row + 1)] + cellTermOf(cellFloor[k]);
            alive[size_t(k)] = !beaten(pixelSum[k] + blockSum[size_t(k)] + floor, k);
            any = any || alive[size_t(k)];
        }
        if (!any) break;
    }
    for (int k = 0; k < batch.count; ++k) {
        CellChoice& r = out[size_t(k)];
        r = {batch.candidate[size_t(k)], 0, std::numeric_limits<double>::infinity()};
        if (!alive[size_t(k)]) continue;
        r.error = pixelSum[k] + blockSum[size_t(k)] + cellTerm[size_t(k)];
        for (int i = 0; i < pixels(); ++i) r.pattern |= uint64_t((inkLanes[size_t(i)] >> k) & 1) << i;
    }
}

double CellSearch::cellDifference(const Scoring& scoring, int candidate, int inkPixels) const {
    const int q = inkPixels * (kMaxCellPixels / pixels());
    return cellTermOf(difference(setup_.metric, cellMixOf(tables().geometry[size_t(candidate)], q), scoring.cell));
}

double CellSearch::cellTermOf(double difference) const { return tuning_.cellShare * blocks() * difference; }

float CellSearch::thresholdAt(const CellInput& cell, int i) const {
    const int cellRow = cell.top / setup_.height, cellColumn = cell.left / kCellWidth;
    const int line = cell.top + i / kCellWidth + tuning_.linesPerCellColumn * cellColumn;
    const int column = i % kCellWidth + tuning_.columnsPerCellRow * cellRow;
    return threshold_[size_t(line & 7)][size_t(column & 7)];
}

void CellSearch::copyLane(const LanePassed& passed, int lane, int pixels, std::array<Linear, kMaxCellPixels>& out) {
    for (int i = 0; i < pixels; ++i) {
        const LaneError& e = passed[size_t(i)];
        out[size_t(i)] = {e.r[lane], e.g[lane], e.b[lane]};
    }
}

CellSearch::Scoring CellSearch::scoringOf(const CellInput& cell) const {
    Scoring scoring;
    Linear sum{0, 0, 0};
    for (int b = 0; b < blocks(); ++b) {
        scoring.target[size_t(b)] = floatLabOf(cell.target[size_t(b)]);
        const Linear& m = cell.blockMean[size_t(b)];
        sum.r += m.r, sum.g += m.g, sum.b += m.b;
    }
    // The picture's cell, and with the error carried in (the mean of the pixels as they enter).
    Linear withError{0, 0, 0};
    for (int i = 0; i < pixels(); ++i) {
        const Linear& v = cell.value[size_t(i)];
        withError.r += v.r, withError.g += v.g, withError.b += v.b;
    }
    const float n = float(blocks()), np = float(pixels()), share = tuning_.carriedInCell;
    const Linear own{sum.r / n, sum.g / n, sum.b / n};
    scoring.cell = appearanceOf({own.r + share * (withError.r / np - own.r), own.g + share * (withError.g / np - own.g),
                                 own.b + share * (withError.b / np - own.b)});
    scoring.cellFloat = floatLabOf(scoring.cell);
    for (int i = 0; i < pixels(); ++i) {
        const Lab& own = cell.pixelLab[size_t(i)];
        scoring.pixel[size_t(i)] = {float(own.L), float(own.a), float(own.b), 0};
        scoring.threshold[size_t(i)] = thresholdAt(cell, i);
    }
    return scoring;
}

CellChoice CellSearch::evaluate(const CellInput& cell, int candidate, std::array<Linear, kMaxCellPixels>* diffused) const {
    Batch batch;
    batch.candidate.fill(candidate);
    batch.count = 1;
    std::array<CellChoice, kLanes> out;
    LanePassed passed;
    run(cell, scoringOf(cell), batch, std::numeric_limits<double>::infinity(), 0, out, diffused ? &passed : nullptr);
    if (diffused) copyLane(passed, 0, pixels(), *diffused);
    return out[0];
}

// Before any dithering, for each colouring: how far the blocks' means lie from the colours it
// can mix in linear light (a guess of its error, to try likely winners first), and the floors of
// its block rows from lightness alone, since a block can only show one of its five mixes.
template <class Lanes>
[[gnu::always_inline]] inline void CellSearch::firstPassLanes(const CellInput& cell, Scoring& scoring,
                                                              Guesses& guess) const {
    const auto& p = tables().planes;
    const Lanes zero = broadcast<Lanes>(0), one = broadcast<Lanes>(1),
                weight = broadcast<Lanes>(float(lightnessWeight(setup_.metric))), slack = broadcast<Lanes>(kFloorSlack);
    RowFloors rowFloor{};
    pixelFloors<Lanes>(scoring, rowFloor);
    for (int b = 0; b < blocks(); ++b) {
        const Linear& m = cell.blockMean[size_t(b)];
        const Lanes L = broadcast<Lanes>(float(cell.target[size_t(b)].lab.L));
        float* floor = rowFloor[size_t(b / blocksPerRow_)].data();
        for (size_t c = 0; c < kPaddedCandidates; c += kWidth<Lanes>) {
            const Lanes dr = m.r - load<Lanes>(&p.paperR[c]), dg = m.g - load<Lanes>(&p.paperG[c]),
                        db = m.b - load<Lanes>(&p.paperB[c]);
            const Lanes dirR = load<Lanes>(&p.dirR[c]), dirG = load<Lanes>(&p.dirG[c]), dirB = load<Lanes>(&p.dirB[c]);
            Lanes t = (dr * dirR + dg * dirG + db * dirB) * load<Lanes>(&p.inverseLength2[c]);
            t = t < zero ? zero : (t > one ? one : t);
            const Lanes er = dr - t * dirR, eg = dg - t * dirG, eb = db - t * dirB;
            const Lanes g = load<Lanes>(&guess[c]) + er * er + eg * eg + eb * eb;
            store(&guess[c], g);
            Lanes nearest = L - load<Lanes>(&p.lightness[0][c]);
            nearest = nearest < zero ? -nearest : nearest;
            for (size_t q = 1; q <= 4; ++q) {
                Lanes d = L - load<Lanes>(&p.lightness[q][c]);
                d = d < zero ? -d : d;
                nearest = d < nearest ? d : nearest;
            }
            Lanes f = nearest * weight - slack;
            f = load<Lanes>(floor + c) + (f < zero ? zero : f);
            store(floor + c, f);
        }
    }
    // The whole cell's floor with any ink, between the colouring's two colours.
    Guesses cellFloor;
    for (size_t c = 0; c < kPaddedCandidates; c += kWidth<Lanes>)
        store(&cellFloor[c], rangeFloors(setup_.metric, broadcast<Lanes>(scoring.cellFloat.L),
                                         load<Lanes>(&p.cellPaperL[c]), load<Lanes>(&p.cellInkL[c])));
    for (int c = 0; c < candidateCount_; ++c) {
        auto& from = scoring.floorFrom[size_t(c)];
        for (int row = blockRows_ - 1; row >= 0; --row)
            from[size_t(row)] = from[size_t(row + 1)] + double(rowFloor[size_t(row)][size_t(c)]);
        // Only choose() reads the first: run() adds the cell's floor for the ink it has.
        from[0] += cellTermOf(cellFloor[size_t(c)]);
    }
}

// The pixels' own share of the error, row by row of blocks: a colouring's pixel can do no better
// than the nearer of its two colours, measured as run() measures it.
template <class Lanes>
[[gnu::always_inline]] inline void CellSearch::pixelFloors(const Scoring& scoring, RowFloors& rowFloor) const {
    const Tables& tab = tables();
    const int n = pixels();
    std::array<std::array<float, kMaxCellPixels>, 3> own;
    for (int i = 0; i < n; ++i)
        own[0][size_t(i)] = scoring.pixel[size_t(i)].L, own[1][size_t(i)] = scoring.pixel[size_t(i)].a,
        own[2][size_t(i)] = scoring.pixel[size_t(i)].b;
    std::array<std::array<float, kMaxCellPixels>, kColours> distance;
    for (size_t k = 0; k < kColours; ++k) {
        const FloatLab& colour = tab.colourLab[k];
        for (int i = 0; i < n; i += kWidth<Lanes>) {
            const Lanes dL = colour.L - load<Lanes>(&own[0][size_t(i)]),
                        da = colour.a - load<Lanes>(&own[1][size_t(i)]),
                        db = colour.b - load<Lanes>(&own[2][size_t(i)]);
            const Lanes d = sqrtOf(dL * dL + da * da + db * db);
            store(&distance[k][size_t(i)], d);
        }
    }
    const int perRow = kCellWidth * linesPerBlockRow_;
    for (int c = 0; c < candidateCount_; ++c) {
        const auto& ink = distance[tab.inkColour[size_t(c)]];
        const auto& paper = distance[tab.paperColour[size_t(c)]];
        for (int row = 0; row < blockRows_; ++row) {
            Lanes sum{};
            for (int i = row * perRow; i < (row + 1) * perRow; i += kWidth<Lanes>) {
                const Lanes a = load<Lanes>(&ink[size_t(i)]), b = load<Lanes>(&paper[size_t(i)]);
                sum += a < b ? a : b;
            }
            float total = 0;
            for (int k = 0; k < kWidth<Lanes>; ++k) total += sum[k];
            const float floor = float(kPixelShare) * total - kFloorSlack;
            rowFloor[size_t(row)][size_t(c)] += std::max(floor, 0.0f);
        }
    }
}

// The same code in each: only the instructions differ (AVX2 picks by mask in one step where SSE
// takes three), never the arithmetic, which fuses no multiply with an add.
struct CellSearch::Builds {
    using Out = std::array<CellChoice, kLanes>;
    static void run(const CellSearch& s, const CellInput& cell, const Scoring& scoring, const Batch& batch,
                    double limit, int bestIndex, Out& out, LanePassed* passed) {
        s.runLanes<Lanes4>(cell, scoring, batch, limit, bestIndex, out, passed);
    }
    static void firstPass(const CellSearch& s, const CellInput& cell, Scoring& scoring, Guesses& guess) {
        s.firstPassLanes<Lanes4>(cell, scoring, guess);
    }
#if VEXTOR_HAS_AVX2_PATH
    __attribute__((target("avx2"))) static void runAvx2(const CellSearch& s, const CellInput& cell,
                                                        const Scoring& scoring, const Batch& batch, double limit,
                                                        int bestIndex, Out& out, LanePassed* passed) {
        s.runLanes<Lanes8>(cell, scoring, batch, limit, bestIndex, out, passed);
    }
    __attribute__((target("avx2"))) static void firstPassAvx2(const CellSearch& s, const CellInput& cell,
                                                              Scoring& scoring, Guesses& guess) {
        s.firstPassLanes<Lanes8>(cell, scoring, guess);
    }
#endif
};

int CellSearch::batchWidth() const { return avx2_ ? kWidth<Lanes8> : kWidth<Lanes4>; }

void CellSearch::run(const CellInput& cell, const Scoring& scoring, const Batch& batch, double limit, int bestIndex,
                     std::array<CellChoice, kLanes>& out, LanePassed* passed) const {
#if VEXTOR_HAS_AVX2_PATH
    if (avx2_) return Builds::runAvx2(*this, cell, scoring, batch, limit, bestIndex, out, passed);
#endif
    Builds::run(*this, cell, scoring, batch, limit, bestIndex, out, passed);
}

void CellSearch::firstPass(const CellInput& cell, Scoring& scoring, Guesses& guess) const {
#if VEXTOR_HAS_AVX2_PATH
    if (avx2_) return Builds::firstPassAvx2(*this, cell, scoring, guess);
#endif
    Builds::firstPass(*this, cell, scoring, guess);
}

CellChoice CellSearch::choose(const CellInput& cell, Pruning pruning, std::array<Linear, kMaxCellPixels>* diffused) const {
    std::array<int, kCandidates.size()> order;
    std::iota(order.begin(), order.begin() + candidateCount_, 0);
    Scoring scoring = scoringOf(cell);
    Guesses guess{};
    if (pruning == Pruning::On) firstPass(cell, scoring, guess);
    if (pruning == Pruning::On) {
        // Likely winners first, so that the bound is tight early: the first batch's worth in
        // order, the rest as they fall (by then the bound is close, and a full sort cost more
        // than it saved). Keys of the guess's bits (they order as the guess does, the guess
        // being positive) over the colouring's number, which settles ties.
        std::array<uint64_t, kCandidates.size()> keys;
        for (int c = 0; c < candidateCount_; ++c)
            keys[size_t(c)] = uint64_t(std::bit_cast<uint32_t>(guess[size_t(c)])) << 32 | uint32_t(c);
        const auto firstBatch = keys.begin() + std::min(batchWidth(), candidateCount_);
        std::nth_element(keys.begin(), firstBatch, keys.begin() + candidateCount_);
        std::sort(keys.begin(), firstBatch);
        for (int c = 0; c < candidateCount_; ++c) order[size_t(c)] = int(keys[size_t(c)] & 0xFFFF);
    }
    CellChoice best{std::numeric_limits<int>::max(), 0, std::numeric_limits<double>::infinity()};
    std::array<CellChoice, kLanes> out;
    LanePassed passed;
    const int width = batchWidth();
    for (int n = 0; n < candidateCount_;) {
        Batch batch;
        while (batch.count < width && n < candidateCount_) {
            const int c = order[size_t(n++)];
            const double floor = scoring.floorFrom[size_t(c)][0];
            if (pruning == Pruning::On && (floor > best.error || (floor == best.error && c > best.candidate))) continue;
            batch.candidate[size_t(batch.count++)] = c;
        }
        if (batch.count == 0) break;
        for (int k = batch.count; k < kLanes; ++k) batch.candidate[size_t(k)] = batch.candidate[0];
        if (pruning == Pruning::On)
            run(cell, scoring, batch, best.error, best.candidate, out, diffused ? &passed : nullptr);
        else
            run(cell, scoring, batch, std::numeric_limits<double>::infinity(), 0, out, diffused ? &passed : nullptr);
        for (int k = 0; k < batch.count; ++k) {
            const CellChoice& r = out[size_t(k)];
            if (r.error < best.error || (r.error == best.error && r.candidate < best.candidate)) {
                best = r;
                if (diffused) copyLane(passed, k, pixels(), *diffused);
            }
        }
    }
    return best;
}

}  // namespace vextor::best
