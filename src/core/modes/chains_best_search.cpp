#include "modes/chains_best_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "zx/diffusion_kernels.h"

namespace vextor::best {

namespace {

constexpr std::array<Candidate, 71> kCandidates = [] {
    std::array<Candidate, 71> list{};
    size_t n = 0;
    for (int bright = 0; bright <= 1; ++bright)
        for (int paper = 0; paper < 8; ++paper)
            for (int ink = paper; ink < 8; ++ink)
                if (!(bright == 1 && ink == 0)) list[n++] = {ink, paper, bright};
    return list;
}();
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

// Set bits of a block's mask (at most four), without a library call on plain x86-64.
int bitCount(uint64_t v) {
    int n = 0;
    for (; v; v &= v - 1) ++n;
    return n;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

double encodeSrgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return 255.0 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055);
}

// A colouring's two colours as the decision needs them: ink shows where the pixel's projection
// on ink - paper passes base + threshold x length2.
struct Geometry {
    Linear ink, paper, dir;
    float base = 0, length2 = 0;
};

struct Tables {
    std::array<Geometry, kCandidates.size()> geometry;
    // The 2x2 block of a colouring with 0..4 pixels of ink, mixed in linear light.
    std::array<std::array<Appearance, 5>, kCandidates.size()> mix;
    // The lightness of each mix, by quarters of ink.
    std::array<std::array<double, 5>, kCandidates.size()> lightness;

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
            for (int q = 0; q <= 4; ++q) lightness[c][size_t(q)] = mix[c][size_t(q)].lab.L;
        }
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

// How far a block's mean lies from the colours a colouring can mix: a cheap guess of its error,
// used only to try likely winners first.
float distanceToMixes(const Geometry& g, const Linear& m) {
    const Linear d{m.r - g.paper.r, m.g - g.paper.g, m.b - g.paper.b};
    const float t = g.length2 > 0 ? std::clamp((d.r * g.dir.r + d.g * g.dir.g + d.b * g.dir.b) / g.length2, 0.0f, 1.0f)
                                  : 0.0f;
    const float r = d.r - t * g.dir.r, gg = d.g - t * g.dir.g, b = d.b - t * g.dir.b;
    return r * r + gg * gg + b * b;
}

// What a lightness difference is worth at least in the metric: CIEDE2000 divides it by SL, which
// is at most 1.7471 for lightness in 0..100.
double lightnessWeight(Metric m) {
    switch (m) {
        case Metric::Ciede2000: return 1.0 / 1.75;
        case Metric::Cie76: return 1.0;
        case Metric::WeightedRgb: break;
    }
    return 0.0;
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
        case Metric::Cie76: return deltaE76(x.lab, y.lab);
        case Metric::WeightedRgb: {
            // The red-mean weighting: green counts most, red more among reds, blue among blues.
            const double rMean = 0.5 * (x.r + y.r), dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
            return std::sqrt((2 + rMean / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rMean) / 256) * db * db);
        }
        case Metric::Ciede2000: break;
    }
    return deltaE2000(x.lab, y.lab);
}

double lowerBound(Metric m, const Appearance& x, const Appearance& y) {
    // Shaved a little, so that rounding in the full formula can never put it below the bound.
    constexpr double kShave = 1.0 - 1e-9;
    const double dL = x.lab.L - y.lab.L, da = x.lab.a - y.lab.a, db = x.lab.b - y.lab.b;
    switch (m) {
        case Metric::Cie76: return std::sqrt(dL * dL + da * da + db * db) * kShave;
        case Metric::WeightedRgb: return 0;
        case Metric::Ciede2000: break;
    }
    const double mid = 0.5 * (x.lab.L + y.lab.L) - 50.0;
    const double sl = 1.0 + 0.015 * mid * mid / std::sqrt(20.0 + mid * mid);
    const double sc = 1.0 + 0.0675 * (x.chroma + y.chroma);
    constexpr double kLeastShare = 0.133;  // 1 - sqrt(3) / 2, rounded down
    return std::sqrt(dL * dL / (sl * sl) + kLeastShare * (da * da + db * db) / (sc * sc)) * kShave;
}

CellSearch::CellSearch(const SearchSetup& setup) : setup_(setup) {
    const int h = setup.height;
    candidateCount_ = setup.useBright ? int(kCandidates.size()) : kCandidatesWithoutBright;
    strength_ = float(setup.strength) / 100.0f;
    if (h == 1) {
        blockRows_ = 1, linesPerBlockRow_ = 1, blocksPerRow_ = 2;
        for (int b = 0; b < 2; ++b) blockMask_[size_t(b)] = uint64_t(15) << (4 * b);
    } else {
        blockRows_ = h / 2, linesPerBlockRow_ = 2, blocksPerRow_ = 4;
        for (int b = 0; b < blocks(); ++b) {
            const int x = 2 * (b % 4), y = 2 * (b / 4);
            blockMask_[size_t(b)] = (uint64_t(3) << (8 * y + x)) | (uint64_t(3) << (8 * (y + 1) + x));
        }
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            threshold_[size_t(y)][size_t(x)] =
                setup.dither == Dither::Ordered
                    ? 0.5f + strength_ * ((float(kBayer[size_t(y)][size_t(x)]) + 0.5f) / 64.0f - 0.5f)
                    : 0.5f;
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
                    if (tx >= 0 && tx < kCellWidth && ty < h) ps.share[size_t(ps.count++)] = {8 * ty + tx, t.weight};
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

namespace {

// Four colourings are dithered side by side, one in each lane of a vector: the same arithmetic
// as one at a time, so a colouring's pattern never depends on its neighbours in the batch.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

struct LaneColour {
    Lanes r, g, b;
};

Lanes broadcast(float v) { return Lanes{v, v, v, v}; }

// The weight of a pixel's own distance against its block's.
constexpr double kPixelShare = 0.01;

}  // namespace

void CellSearch::run(const CellInput& cell, const Batch& batch, double limit, int bestIndex,
                     std::array<CellChoice, kLanes>& out, std::array<Linear, kMaxCellPixels>* diffused) const {
    const Tables& tab = tables();
    const int d = cell.rightToLeft ? 1 : 0;
    const bool diffuse = setup_.dither == Dither::Diffused;
    LaneColour ink, paper, dir, inkLab, paperLab;
    Lanes base, length2;
    for (int k = 0; k < kLanes; ++k) {
        const Geometry& g = tab.geometry[size_t(batch.candidate[size_t(k)])];
        const auto& mix = tab.mix[size_t(batch.candidate[size_t(k)])];
        inkLab.r[k] = float(mix[4].lab.L), inkLab.g[k] = float(mix[4].lab.a), inkLab.b[k] = float(mix[4].lab.b);
        paperLab.r[k] = float(mix[0].lab.L), paperLab.g[k] = float(mix[0].lab.a), paperLab.b[k] = float(mix[0].lab.b);
        ink.r[k] = g.ink.r, ink.g[k] = g.ink.g, ink.b[k] = g.ink.b;
        paper.r[k] = g.paper.r, paper.g[k] = g.paper.g, paper.b[k] = g.paper.b;
        dir.r[k] = g.dir.r, dir.g[k] = g.dir.g, dir.b[k] = g.dir.b;
        base[k] = g.base, length2[k] = g.length2;
    }
    const Lanes zero = broadcast(0), one = broadcast(1), strength = broadcast(strength_);
    std::array<LaneColour, kMaxCellPixels> cur;
    for (int i = 0; i < pixels(); ++i) {
        const Linear& v = cell.value[size_t(i)];
        cur[size_t(i)] = {broadcast(v.r), broadcast(v.g), broadcast(v.b)};
    }
    std::array<uint64_t, kLanes> pattern{};
    std::array<std::array<int, kMaxBlocks>, kLanes> quarters;
    std::array<std::array<double, kMaxBlocks + 1>, kLanes> boundFrom{};  // [lane][b]: bounds of blocks b.. summed
    std::array<double, kLanes> bound{}, pixelSum{};
    std::array<bool, kLanes> alive{};
    for (int k = 0; k < batch.count; ++k) alive[size_t(k)] = true;
    // Cannot win: above the error to beat, or level with it but later in the list.
    auto beaten = [&](double b, int k) {
        return b > limit || (b == limit && batch.candidate[size_t(k)] > bestIndex);
    };
    auto clamp = [&](Lanes v) { return v < zero ? zero : (v > one ? one : v); };
    const int perRow = kCellWidth * linesPerBlockRow_;
    // The patterns first, with the cheap bound of each finished block row.
    for (int row = 0, step = 0; row < blockRows_; ++row) {
        for (int n = 0; n < perRow; ++n, ++step) {
            const int i = order_[size_t(d)][size_t(step)];
            const LaneColour v = cur[size_t(i)];
            const Lanes projection = v.r * dir.r + v.g * dir.g + v.b * dir.b;
            const Lanes threshold = broadcast(threshold_[size_t((cell.top + i / 8) & 7)][size_t(i & 7)]);
            const LaneMask isInk = projection > base + threshold * length2;
            const Lab& own = cell.pixelLab[size_t(i)];
            const Lanes dL = (isInk ? inkLab.r : paperLab.r) - broadcast(float(own.L));
            const Lanes da = (isInk ? inkLab.g : paperLab.g) - broadcast(float(own.a));
            const Lanes db = (isInk ? inkLab.b : paperLab.b) - broadcast(float(own.b));
            const Lanes distance2 = dL * dL + da * da + db * db;
            for (int k = 0; k < kLanes; ++k) {
                pattern[size_t(k)] |= uint64_t(isInk[k] & 1) << i;
                pixelSum[size_t(k)] += kPixelShare * std::sqrt(double(distance2[k]));
            }
            if (!diffuse) continue;
            const LaneColour e{(clamp(v.r) - (isInk ? ink.r : paper.r)) * strength,
                               (clamp(v.g) - (isInk ? ink.g : paper.g)) * strength,
                               (clamp(v.b) - (isInk ? ink.b : paper.b)) * strength};
            const PixelShares& ps = shares_[cell.keepsError ? 1 : 0][size_t(d)][size_t(i)];
            for (int s = 0; s < ps.count; ++s) {
                const Share& share = ps.share[size_t(s)];
                const Lanes w = broadcast(share.weight);
                LaneColour& t = cur[size_t(share.pixel)];
                t.r += w * e.r, t.g += w * e.g, t.b += w * e.b;
            }
            if (diffused) (*diffused)[size_t(i)] = {e.r[0], e.g[0], e.b[0]};
        }
        bool any = false;
        for (int k = 0; k < batch.count; ++k) {
            if (!alive[size_t(k)]) continue;
            const auto& mix = tab.mix[size_t(batch.candidate[size_t(k)])];
            for (int b = row * blocksPerRow_; b < (row + 1) * blocksPerRow_; ++b) {
                const int q = bitCount(pattern[size_t(k)] & blockMask_[size_t(b)]);
                quarters[size_t(k)][size_t(b)] = q;
                boundFrom[size_t(k)][size_t(b)] = lowerBound(setup_.metric, mix[size_t(q)], cell.target[size_t(b)]);
                bound[size_t(k)] += boundFrom[size_t(k)][size_t(b)];
            }
            alive[size_t(k)] = !beaten(bound[size_t(k)] + pixelSum[size_t(k)], k);
            any = any || alive[size_t(k)];
        }
        if (!any) break;
    }
    // Then the true errors, in block order; the blocks still to come count by their bounds.
    const int blockCount = blocks();
    for (int k = 0; k < batch.count; ++k) {
        CellChoice& r = out[size_t(k)];
        r = {batch.candidate[size_t(k)], pattern[size_t(k)], std::numeric_limits<double>::infinity()};
        if (!alive[size_t(k)]) continue;
        auto& from = boundFrom[size_t(k)];
        for (int b = blockCount - 1; b >= 0; --b) from[size_t(b)] += from[size_t(b + 1)];
        const auto& mix = tab.mix[size_t(r.candidate)];
        double error = pixelSum[size_t(k)];
        bool won = true;
        for (int b = 0; b < blockCount && won; ++b) {
            error += difference(setup_.metric, mix[size_t(quarters[size_t(k)][size_t(b)])], cell.target[size_t(b)]);
            won = !beaten(error + from[size_t(b + 1)], k);
        }
        if (won) r.error = error;
    }
}

CellChoice CellSearch::evaluate(const CellInput& cell, int candidate, std::array<Linear, kMaxCellPixels>* diffused) const {
    Batch batch;
    batch.candidate.fill(candidate);
    batch.count = 1;
    std::array<CellChoice, kLanes> out;
    run(cell, batch, std::numeric_limits<double>::infinity(), 0, out, diffused);
    return out[0];
}

CellChoice CellSearch::choose(const CellInput& cell, Pruning pruning) const {
    const Tables& tab = tables();
    std::array<int, kCandidates.size()> order;
    std::iota(order.begin(), order.begin() + candidateCount_, 0);
    // Before any dithering, a bound from lightness alone: a block can only show one of the
    // colouring's mixes.
    std::array<double, kCandidates.size()> before{};
    if (pruning == Pruning::On) {
        std::array<float, kCandidates.size()> guess{};
        const double weight = lightnessWeight(setup_.metric) * (1.0 - 1e-9);
        for (int c = 0; c < candidateCount_; ++c) {
            const Geometry& g = tab.geometry[size_t(c)];
            const auto& mixL = tab.lightness[size_t(c)];
            for (int b = 0; b < blocks(); ++b) {
                guess[size_t(c)] += distanceToMixes(g, cell.blockMean[size_t(b)]);
                const double L = cell.target[size_t(b)].lab.L;
                double nearest = std::fabs(mixL[0] - L);
                for (int q = 1; q <= 4; ++q)
                    nearest = std::min(nearest, std::fabs(mixL[size_t(q)] - L));
                before[size_t(c)] += nearest;
            }
            before[size_t(c)] *= weight;
        }
        // Likely winners first, so that the bound is tight early.
        std::sort(order.begin(), order.begin() + candidateCount_, [&](int a, int b) {
            return guess[size_t(a)] < guess[size_t(b)] || (guess[size_t(a)] == guess[size_t(b)] && a < b);
        });
    }
    CellChoice best{std::numeric_limits<int>::max(), 0, std::numeric_limits<double>::infinity()};
    std::array<CellChoice, kLanes> out;
    for (int n = 0; n < candidateCount_;) {
        Batch batch;
        while (batch.count < kLanes && n < candidateCount_) {
            const int c = order[size_t(n++)];
            if (pruning == Pruning::On &&
                (before[size_t(c)] > best.error || (before[size_t(c)] == best.error && c > best.candidate)))
                continue;
            batch.candidate[size_t(batch.count++)] = c;
        }
        if (batch.count == 0) break;
        for (int k = batch.count; k < kLanes; ++k) batch.candidate[size_t(k)] = batch.candidate[0];
        if (pruning == Pruning::On)
            run(cell, batch, best.error, best.candidate, out, nullptr);
        else
            run(cell, batch, std::numeric_limits<double>::infinity(), 0, out, nullptr);
        for (int k = 0; k < batch.count; ++k) {
            const CellChoice& r = out[size_t(k)];
            if (r.error < best.error || (r.error == best.error && r.candidate < best.candidate)) best = r;
        }
    }
    return best;
}

}  // namespace vextor::best
