/*
 * Finds for an 8x8 cell the two screens' attributes and patterns whose averaged light comes
 * nearest to the picture. A table built once lists the distinct attribute pairs with the colours
 * they can show. For a cell, a cheap vector guess ranks the pairs, the best guesses are then
 * dithered in full with the error diffused inside the cell, and the lowest error wins. Lightness
 * floors and the best error so far cut losing trials short. The winner is run once more when the
 * caller wants the error that leaves the cell. After construction the search and the table are
 * just read, so several threads can share them.
 */
#include "modes/gigascreen_best_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <tuple>
#include <vector>

#include "modes/gigascreen_guess_kernel.h"
#include "picture/lab_batch_paths.h"

namespace vextor::best {

namespace {

// The cell is cut into 16 blocks of 2x2 pixels, four to a block row; the code below relies on
// these sizes, with 16 pixels to a block row and block column (i % 8) / 2.
constexpr int kCellPixels = 64;
constexpr int kBlocks = 16;
constexpr int kBlockRows = 4;
constexpr double kPixelShare = 0.01;  // as the one-screen search weighs a pixel's own distance

struct FloatLab {
    float L, a, b, chroma;
};

FloatLab floatLabOf(const Appearance& x) {
    return {float(x.lab.L), float(x.lab.a), float(x.lab.b), float(x.chroma)};
}

Linear plus(const Linear& x, const Linear& y) { return {x.r + y.r, x.g + y.g, x.b + y.b}; }
Linear minus(const Linear& x, const Linear& y) { return {x.r - y.r, x.g - y.g, x.b - y.b}; }
Linear scaled(const Linear& x, float k) { return {k * x.r, k * x.g, k * x.b}; }
float dot(const Linear& x, const Linear& y) { return x.r * y.r + x.g * y.g + x.b * y.b; }
Linear clamped(const Linear& x) {
    return {std::clamp(x.r, 0.0f, 1.0f), std::clamp(x.g, 0.0f, 1.0f), std::clamp(x.b, 0.0f, 1.0f)};
}

// What a pair shows: the colour of each pixel code (bit 0: ink on screen 1, bit 1: ink on
// screen 2) and the mixes of a 2x2 block with s inks on screen 1 and t on screen 2, base + s/4 x
// first + t/4 x second.
struct PairColours {
    // The index is the pixel code, so the order is paper/paper, ink on screen 1, ink on screen 2,
    // ink on both. The run splits the chosen code back into the two patterns by its bits.
    std::array<Linear, 4> colour;
    std::array<FloatLab, 4> colourLab;
    Linear base, first, second;
    std::array<Appearance, 25> mix;  // 5 x s + t
    std::array<FloatLab, 25> mixFloat;
    float lightest = 0, darkest = 0;  // of the mixes
};

struct PairTable {
    std::vector<ScreenPair> pairs;
    std::vector<PairColours> colours;
    int withoutBright = 0;
    // The pairs' base and two directions, channel by channel, and the directions' inverse
    // squared lengths (0 for none), for the guess to run over many pairs at once.
    struct Planes {
        std::vector<float> baseR, baseG, baseB, firstR, firstG, firstB, secondR, secondG, secondB, inverseFirst,
            inverseSecond;
    } planes;

    // Just pairs with a <= b are listed: averaging is symmetric, so exchanging the screens shows
    // the same colours.
    PairTable() {
        const auto list = candidates();
        const int n = int(list.size());
        // Two passes, the pairs without BRIGHT first; a pair that shows the colours of one
        // already listed adds nothing.
        std::vector<std::array<float, 12>> seen;
        // This order makes the pairs without BRIGHT a prefix of the table, so leaving BRIGHT out
        // is a matter of a smaller count. A pair belongs to the second pass as soon as one of its
        // screens is bright.
        for (int pass = 0; pass < 2; ++pass) {
            for (int a = 0; a < n; ++a)
                for (int b = a; b < n; ++b) {
                    const bool bright = a >= kCandidatesWithoutBright || b >= kCandidatesWithoutBright;
                    if (bright != (pass == 1)) continue;
                    PairColours pc = coloursOf(list[size_t(a)], list[size_t(b)]);
                    // Sorting makes the key independent of which colour is called ink: exchanging
                    // ink and paper on one screen permutes the four colours and gives the same
                    // key. The comparison is exact, and the pair listed first stays.
                    std::array<Linear, 4> sorted = pc.colour;
                    std::sort(sorted.begin(), sorted.end(), [](const Linear& x, const Linear& y) {
                        return std::tie(x.r, x.g, x.b) < std::tie(y.r, y.g, y.b);
                    });
                    std::array<float, 12> key;
                    for (size_t k = 0; k < 4; ++k) key[3 * k] = sorted[k].r, key[3 * k + 1] = sorted[k].g, key[3 * k + 2] = sorted[k].b;
                    if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
                    seen.push_back(key);
                    pairs.push_back({a, b});
                    colours.push_back(pc);
                }
            if (pass == 0) withoutBright = int(pairs.size());
        }
        for (const PairColours& pc : colours) {
            auto& q = planes;
            q.baseR.push_back(pc.base.r), q.baseG.push_back(pc.base.g), q.baseB.push_back(pc.base.b);
            q.firstR.push_back(pc.first.r), q.firstG.push_back(pc.first.g), q.firstB.push_back(pc.first.b);
            q.secondR.push_back(pc.second.r), q.secondG.push_back(pc.second.g), q.secondB.push_back(pc.second.b);
            const float aa = dot(pc.first, pc.first), bb = dot(pc.second, pc.second);
            // A direction is zero when that screen's ink and paper are equal; the inverse is then
            // 0 in place of a division by zero.
            q.inverseFirst.push_back(aa > 0 ? 1 / aa : 0), q.inverseSecond.push_back(bb > 0 ? 1 / bb : 0);
        }
        // Whole vectors of eight.
        for (auto* plane : {&planes.baseR, &planes.baseG, &planes.baseB, &planes.firstR, &planes.firstG, &planes.firstB,
                            &planes.secondR, &planes.secondG, &planes.secondB, &planes.inverseFirst,
                            &planes.inverseSecond})
            plane->resize((plane->size() + 7) / 8 * 8, 0.0f);
    }

    static PairColours coloursOf(const Candidate& one, const Candidate& two) {
        PairColours pc;
        const Linear ink1 = linearOfColour(one.ink, one.bright), paper1 = linearOfColour(one.paper, one.bright);
        const Linear ink2 = linearOfColour(two.ink, two.bright), paper2 = linearOfColour(two.paper, two.bright);
        pc.colour = {mixOfScreens(paper1, paper2), mixOfScreens(ink1, paper2), mixOfScreens(paper1, ink2),
                     mixOfScreens(ink1, ink2)};
        pc.base = pc.colour[0];
        // Because a mix is an average, ink on both screens equals base + first + second apart from
        // rounding. The four colours are thus the corners of a parallelogram, which both the mixes
        // and the nearest-point search rely on.
        pc.first = minus(pc.colour[1], pc.colour[0]);
        pc.second = minus(pc.colour[2], pc.colour[0]);
        for (size_t k = 0; k < 4; ++k) pc.colourLab[k] = floatLabOf(appearanceOf(pc.colour[k]));
        // Start values meant to be replaced by the first mix.
        pc.lightest = -1, pc.darkest = 1000;
        for (int s = 0; s <= 4; ++s)
            for (int t = 0; t <= 4; ++t) {
                const size_t m = size_t(5 * s + t);
                // Entry 13, for example, is s = 2 and t = 3: the base plus half of the first
                // direction and three quarters of the second.
                pc.mix[m] = appearanceOf(plus(pc.base, plus(scaled(pc.first, float(s) / 4), scaled(pc.second, float(t) / 4))));
                pc.mixFloat[m] = floatLabOf(pc.mix[m]);
                pc.lightest = std::max(pc.lightest, pc.mixFloat[m].L);
                pc.darkest = std::min(pc.darkest, pc.mixFloat[m].L);
            }
        return pc;
    }
};

// Built on the first call, which the language makes safe across threads, and constant afterwards.
// Constructing a PairSearch already triggers it, so the cost does not fall on the first cell.
const PairTable& pairTable() {
    static const PairTable t;
    return t;
}

// The colour the pair can show nearest to w, as a mix: base + s x first + t x second with s, t
// in 0..1 (the diffusion's error leaves the cell only along what the pair can show).
Linear nearestMix(const PairColours& pc, const Linear& w) {
    const Linear d = minus(w, pc.base);
    const float aa = dot(pc.first, pc.first), bb = dot(pc.second, pc.second), ab = dot(pc.first, pc.second);
    const float ad = dot(pc.first, d), bd = dot(pc.second, d);
    const float det = aa * bb - ab * ab;
    // The determinant is compared with the product of the squared lengths, so nearly parallel
    // directions count as flat whatever their size; the small floor covers a direction of zero
    // length.
    if (det > 1e-6f * std::max(aa * bb, 1e-12f)) {
        const float s = (ad * bb - bd * ab) / det, t = (bd * aa - ad * ab) / det;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1) return plus(pc.base, plus(scaled(pc.first, s), scaled(pc.second, t)));
    }
    // Outside (or flat): the nearest point of the four edges.
    Linear best = pc.base;
    float bestDistance = std::numeric_limits<float>::infinity();
    auto edge = [&](const Linear& from, const Linear& along) {
        const float len = dot(along, along);
        // An edge of zero length shrinks to its starting corner.
        const float u = len > 0 ? std::clamp(dot(minus(w, from), along) / len, 0.0f, 1.0f) : 0.0f;
        const Linear p = plus(from, scaled(along, u));
        const Linear e = minus(w, p);
        if (const float dist = dot(e, e); dist < bestDistance) bestDistance = dist, best = p;
    };
    edge(pc.base, pc.first);
    edge(pc.base, pc.second);
    edge(plus(pc.base, pc.first), pc.second);
    edge(plus(pc.base, pc.second), pc.first);
    return best;
}

GuessPlanes guessPlanesOf(const PairTable::Planes& q) {
    return {q.baseR.data(),   q.baseG.data(),   q.baseB.data(),   q.firstR.data(),       q.firstG.data(),       q.firstB.data(),
            q.secondR.data(), q.secondG.data(), q.secondB.data(), q.inverseFirst.data(), q.inverseSecond.data()};
}

// Averages the 16 block means into four quarters of the cell, the coarse picture that the guess is
// made from.
std::array<Linear, 4> quartersOf(const CellInput& cell) {
    std::array<Linear, 4> q{};
    for (int b = 0; b < kBlocks; ++b) {
        // Block 6 lies in the second block row, third column: 6 / 8 is 0 and (6 % 4) / 2 is 1, so
        // it counts towards the top right quarter.
        Linear& t = q[size_t((b / 8) * 2 + (b % 4) / 2)];
        t = plus(t, scaled(cell.blockMean[size_t(b)], 0.25f));
    }
    return q;
}

}  // namespace

// The path for four floats at a time, taken when AVX2 is absent or plain vectors are asked for.
void guessPairsFours(const GuessPlanes& q, const std::array<Linear, 4>& quarters, int count, float* guess) {
    PairGuessKernel<float __attribute__((vector_size(16)))>::run(q, quarters, count, guess);
}

// The mean is taken in linear light, where the light of two screens shown in turn adds up;
// averaging encoded values would give a wrong brightness.
Linear mixOfScreens(const Linear& a, const Linear& b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}; }

std::span<const ScreenPair> screenPairs() { return pairTable().pairs; }
int pairsWithoutBright() { return pairTable().withoutBright; }

// The cell height and the diffused dither are fixed here, whatever the setup says, since the
// patterns are 64-bit and the run spreads error.
PairSearch::PairSearch(const SearchSetup& setup, int shortlist)
    : cells_({8, Dither::Diffused, setup.metric, setup.kernel, setup.strength, setup.useBright, setup.plainVectors}),
      avx2_(avx2PathAvailable() && !setup.plainVectors) {
    pairCount_ = setup.useBright ? int(screenPairs().size()) : pairsWithoutBright();
    // At least one pair is tried, and no more than the table offers, so the shortlist can be
    // seeded from its first entries.
    shortlist_ = std::clamp(shortlist, 1, pairCount_);
    strength_ = float(setup.strength) / 100.0f;
}

// What the pairs share in one cell: its blocks and pixels as the metric takes them.
struct PairSearch::Scoring {
    std::array<FloatLab, kBlocks> target;
    std::array<FloatLab, kCellPixels> pixel;
};

PairSearch::Scoring PairSearch::scoringOf(const CellInput& cell) const {
    Scoring sc;
    for (int b = 0; b < kBlocks; ++b) sc.target[size_t(b)] = floatLabOf(cell.target[size_t(b)]);
    for (int i = 0; i < kCellPixels; ++i) {
        const Lab& own = cell.pixelLab[size_t(i)];
        // The chroma stays 0 because a pixel's own distance uses L, a and b alone.
        sc.pixel[size_t(i)] = {float(own.L), float(own.a), float(own.b), 0};
    }
    return sc;
}

// A block shows one of its pair's mixes, whose lightness lies between the darkest and the
// lightest: the lightness difference to the nearer end is a floor of its difference. The floors
// of the block rows from each one on.
PairSearch::Floors PairSearch::floorsOf(const Scoring& sc, int pair) const {
    const PairColours& pc = pairTable().colours[size_t(pair)];
    std::array<float, kBlockRows> row{};
    for (int b = 0; b < kBlocks; ++b) {
        const float L = sc.target[size_t(b)].L;
        row[size_t(b / 4)] += float(lightnessBound(cells_.setup().metric, L, std::clamp(L, pc.darkest, pc.lightest)));
    }
    Floors from{};
    // The sum runs from the bottom up: row floors 3, 1, 2, 4 become 10, 7, 6, 4, and a closing 0
    // that stands for no rows left.
    for (int r = kBlockRows - 1; r >= 0; --r) from[size_t(r)] = from[size_t(r + 1)] + row[size_t(r)];
    return from;
}

// Dithers the cell with one pair and adds up its error, one block row at a time. Returns an
// infinite error, with the patterns unfinished, once the pair cannot beat the limit. With passed
// given, it also stores for the pixels done the error to carry out of the cell.
PairChoice PairSearch::run(const CellInput& cell, const Scoring& sc, int pair, const Floors& floors, double limit,
                           int bestIndex, std::array<Linear, kMaxCellPixels>* passed) const {
    const PairColours& pc = pairTable().colours[size_t(pair)];
    const Metric metric = cells_.setup().metric;
    // A working copy: the diffusion changes the values of pixels still to come, while the caller's
    // cell has to stay the same for the next pair.
    std::array<Linear, kMaxCellPixels> cur = cell.value;
    PairChoice out{pair, 0, 0, 0};
    double pixelSum = 0, blockSum = 0;
    for (int row = 0, step = 0; row < kBlockRows; ++row) {
        std::array<int, 4> firstInks{}, secondInks{};
        float rowPixelSum = 0;
        // Sixteen steps are two pixel rows, so the four blocks of this row are complete when they
        // are scored.
        for (int n = 0; n < 16; ++n, ++step) {
            const int i = cells_.scanPixel(cell.rightToLeft, step);
            const Linear v = cur[size_t(i)];
            int code = 0;
            float nearest = std::numeric_limits<float>::infinity();
            for (int k = 0; k < 4; ++k) {
                const Linear d = minus(v, pc.colour[size_t(k)]);
                // The strict comparison keeps the lower code on a tie, so a screen with equal ink
                // and paper gets paper.
                if (const float dist = dot(d, d); dist < nearest) nearest = dist, code = k;
            }
            const int block = (i % 8) / 2;
            firstInks[size_t(block)] += code & 1;
            secondInks[size_t(block)] += code >> 1;
            out.first |= uint64_t(code & 1) << i;
            out.second |= uint64_t(code >> 1) << i;
            const FloatLab& shownLab = pc.colourLab[size_t(code)];
            const FloatLab& own = sc.pixel[size_t(i)];
            const float dL = shownLab.L - own.L, da = shownLab.a - own.a, db = shownLab.b - own.b;
            rowPixelSum += std::sqrt(dL * dL + da * da + db * db);
            const Linear shown = pc.colour[size_t(code)];
            // The code was chosen from the unclamped value, but the error is measured from the
            // clamped one, so that amounts beyond 0..1 do not pile up from pixel to pixel.
            const Linear wanted = clamped(v);
            const Linear e = scaled(minus(wanted, shown), strength_);
            for (const CellSearch::Share& share : cells_.cellShares(cell.keepsError, cell.rightToLeft, i)) {
                Linear& t = cur[size_t(share.pixel)];
                t = plus(t, scaled(e, share.weight));
            }
            // Error leaving the cell is measured from the nearest mix, not the wanted colour: what
            // this pair cannot show at all is dropped instead of pushed into the neighbours. Trial
            // runs pass null and save that work.
            if (passed) (*passed)[size_t(i)] = scaled(minus(nearestMix(pc, wanted), shown), strength_);
        }
        pixelSum += kPixelShare * double(rowPixelSum);
        std::array<float, 4> d{};
        // CIEDE2000 takes the row's four blocks in one batch of floats; the other metrics go block
        // by block from the unrounded appearances.
        if (metric == Metric::Ciede2000) {
            std::array<float, 4> xL, xa, xb, xc, yL, ya, yb, yc;
            for (size_t j = 0; j < 4; ++j) {
                const FloatLab& x = pc.mixFloat[size_t(5 * firstInks[j] + secondInks[j])];
                const FloatLab& y = sc.target[size_t(4 * row) + j];
                xL[j] = x.L, xa[j] = x.a, xb[j] = x.b, xc[j] = x.chroma;
                yL[j] = y.L, ya[j] = y.a, yb[j] = y.b, yc[j] = y.chroma;
            }
            deltaE2000Batch({xL.data(), xa.data(), xb.data(), xc.data()}, {yL.data(), ya.data(), yb.data(), yc.data()},
                            d.data(), 4);
        } else {
            for (size_t j = 0; j < 4; ++j)
                d[j] = float(difference(metric, pc.mix[size_t(5 * firstInks[j] + secondInks[j])],
                                        cell.target[size_t(4 * row) + j]));
        }
        for (float x : d) blockSum += double(x);
        // Error so far plus the least the remaining rows can add. With the floors 10, 7, 6, 4, 0,
        // a limit of 12 and 8 summed after the second row, the bound is 14 and the pair is
        // dropped. After the last row the floor is 0.
        const double bound = pixelSum + blockSum + double(floors[size_t(row + 1)]);
        // On an equal bound, a higher-numbered pair stops too, as it would lose the tie in choose.
        if (bound > limit || (bound == limit && pair > bestIndex)) {
            out.error = std::numeric_limits<double>::infinity();
            return out;
        }
    }
    out.error = pixelSum + blockSum;
    return out;
}

PairChoice PairSearch::evaluate(const CellInput& cell, int pair, std::array<Linear, kMaxCellPixels>* passed) const {
    // Zero floors and an infinite limit switch the early exit off, so a finite error is worked out
    // to the end.
    return run(cell, scoringOf(cell), pair, Floors{}, std::numeric_limits<double>::infinity(), 0, passed);
}

std::vector<int> PairSearch::shortlistOf(const CellInput& cell) const {
    const PairTable& table = pairTable();
    // Rounded up to whole eights to match the padded table planes, since the wide path stores
    // eight guesses at a time.
    std::vector<float> guess(static_cast<size_t>(pairCount_ + 7) / 8 * 8);
    (avx2_ ? guessPairsEights : guessPairsFours)(guessPlanesOf(table.planes), quartersOf(cell), pairCount_, guess.data());
    // The least keys of the guess's bits (they order as the guess does, the guess being
    // positive) over the pair's number, which settles ties: kept as the least so far, with the
    // greatest of them to beat.
    auto key = [&](int p) { return uint64_t(std::bit_cast<uint32_t>(guess[size_t(p)])) << 32 | uint32_t(p); };
    // The first pairs fill the list, and later ones replace its greatest key. The greatest is
    // searched for again just after a replacement, which is cheap for a short list.
    std::vector<uint64_t> kept(static_cast<size_t>(shortlist_));
    for (int p = 0; p < shortlist_; ++p) kept[size_t(p)] = key(p);
    auto greatest = std::max_element(kept.begin(), kept.end());
    for (int p = shortlist_; p < pairCount_; ++p)
        if (const uint64_t k = key(p); k < *greatest) {
            *greatest = k;
            greatest = std::max_element(kept.begin(), kept.end());
        }
    std::sort(kept.begin(), kept.end());
    std::vector<int> order(static_cast<size_t>(shortlist_));
    // The low 32 bits of a key are the pair's number.
    for (int k = 0; k < shortlist_; ++k) order[size_t(k)] = int(kept[size_t(k)] & 0xFFFFFFFF);
    return order;
}

// Tries the shortlisted pairs and keeps the lowest error, the lower pair number on a tie, so the
// order of trials does not decide between equals. The floor test, the early exit and the final
// comparison share this tie rule and have to be changed together.
PairChoice PairSearch::choose(const CellInput& cell, Pruning pruning, std::array<Linear, kMaxCellPixels>* passed) const {
    const bool prune = pruning == Pruning::On;
    const Scoring sc = scoringOf(cell);
    // The largest number with an infinite error loses to whichever pair is tried first, so
    // best.pair is a real table index afterwards.
    PairChoice best{std::numeric_limits<int>::max(), 0, 0, std::numeric_limits<double>::infinity()};
    // Likely winners first, so that the bound is tight early.
    for (int p : shortlistOf(cell)) {
        Floors floors{};
        if (prune) {
            floors = floorsOf(sc, p);
            // The floor of the whole cell can rule a pair out before a single pixel is dithered.
            if (floors[0] > best.error || (floors[0] == best.error && p > best.pair)) continue;
        }
        const PairChoice r = run(cell, sc, p, floors, prune ? best.error : std::numeric_limits<double>::infinity(),
                                 prune ? best.pair : 0, nullptr);
        if (r.error < best.error || (r.error == best.error && r.pair < best.pair)) best = r;
    }
    // The trials do not record outgoing error, so the winner is dithered again without a limit; a
    // stopped run would leave part of the array unset.
    if (passed) run(cell, sc, best.pair, Floors{}, std::numeric_limits<double>::infinity(), 0, passed);
    return best;
}

}  // namespace vextor::best
