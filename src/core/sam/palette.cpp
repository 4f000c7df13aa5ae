#include "sam/palette.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/helper_thread.h"
#include "picture/image.h"
#include "sam/colour_cache.h"
#include "sam/pythagoras_search.h"
#include "zx/workspace.h"
#include "zx/rounding.h"
#include "zx/screen_ops.h"

namespace vextor {

uint32_t samToRgb(int value, int base) {
    const int b = clampBase(base);
    const int bright = samBright(value);
    return packRgb(samChannel(samRedLevel(value), bright, b), samChannel(samGreenLevel(value), bright, b),
                   samChannel(samBlueLevel(value), bright, b));
}

void computePaletteRgb(Screen& s, int base) {
    for (int k = 0; k < 16; ++k) {
        s.paletteRgb[size_t(k)] = samToRgb(s.samPalette[size_t(k)] & 127, base);
        s.samPalette[size_t(k + 16)] = s.samPalette[size_t(k)];
        s.paletteRgb[size_t(k + 16)] = s.paletteRgb[size_t(k)];
    }
}

void computeFastinkRgb(Screen& s) {
    constexpr int b = 36;
    for (int k = 0; k < 16; ++k) {
        const int a = s.samPalette[size_t(k)] & 127, c = s.samPalette[size_t(k + 16)] & 127;
        const int bright = (b * (samBright(a) + samBright(c))) / 2;
        s.paletteRgb[size_t(k)] = packRgb(b * (samRedLevel(a) + samRedLevel(c)) + bright,
                                          b * (samGreenLevel(a) + samGreenLevel(c)) + bright,
                                          b * (samBlueLevel(a) + samBlueLevel(c)) + bright);
        s.paletteRgb[size_t(k + 16)] = samToRgb(c, b);
    }
}

SamColourTable computeSamColourRgb(int base) {
    SamColourTable t;
    t.base = clampBase(base);
    for (int v = 0; v < 128; ++v) {
        const uint32_t c = samToRgb(v, t.base);
        t.r[size_t(v)] = int16_t(redOf(c));
        t.g[size_t(v)] = int16_t(greenOf(c));
        t.b[size_t(v)] = int16_t(blueOf(c));
    }
    return t;
}

// ---- Distances ------------------------------------------------------------------------

namespace {

// round(sqrt(ss)) for an integer sum of squares: sqrt of an integer is never exactly k + 0.5,
// so there is no tie to break and d <= k holds exactly when ss <= k * k + k.
int roundedRoot(int ss) { return int(roundHalfEven(std::sqrt(double(ss)))); }

int sumOfSquares(int dr, int dg, int db) { return dr * dr + dg * dg + db * db; }

}  // namespace

int colourDistance(Distance d, int r, int g, int b, int R, int G, int B) {
    if (d == Distance::Simple) return std::abs(R - r) + std::abs(G - g) + std::abs(B - b);
    return roundedRoot(sumOfSquares(R - r, G - g, B - b));
}

namespace {

int nearestEntry(const uint32_t* colours, int r, int g, int b, int count, Distance d) {
    int best = 0;
    if (d == Distance::Simple) {
        int bestDistance = kNoDistance;
        for (int i = 0; i < count; ++i) {
            const uint32_t c = colours[i];
            const int dist = std::abs(redOf(c) - r) + std::abs(greenOf(c) - g) + std::abs(blueOf(c) - b);
            if (dist < bestDistance) bestDistance = dist, best = i;
        }
        return best;
    }
    // Rounded distances tie far more often than squared ones: find the smallest square, then the
    // first entry whose rounded root equals the smallest root.
    std::array<int, 16> ss{};
    int smallest = kNoDistance;
    for (int i = 0; i < count; ++i) {
        const uint32_t c = colours[i];
        ss[size_t(i)] = sumOfSquares(redOf(c) - r, greenOf(c) - g, blueOf(c) - b);
        smallest = std::min(smallest, ss[size_t(i)]);
    }
    const int root = roundedRoot(smallest);
    const int limit = root * root + root;
    for (int i = 0; i < count; ++i)
        if (ss[size_t(i)] <= limit) return i;
    return best;
}

}  // namespace

int nearestPaletteEntry(const Screen& s, int r, int g, int b, int count, Distance d) {
    return nearestEntry(s.paletteRgb.data(), r, g, b, count, d);
}

// ---- The prepared Pythagoras search ------------------------------------------------------

constinit const PythagorasSearch::SlackTable PythagorasSearch::kRoundingSlack = PythagorasSearch::makeRoundingSlack();

PythagorasSearch::PythagorasSearch(const Screen& s, int count) : count_(std::clamp(count, 1, 16)) {
    // Unused entries lie at least 1290 away from any colour (no real distance exceeds 442), so
    // their keys stay above every real one, and at most 1732, so 16 x their rounded distance
    // still fits the 16 bits of the root pass.
    constexpr int16_t kFar = 1000;
    for (size_t i = 0; i < 16; ++i) {
        const uint32_t c = s.paletteRgb[i];
        const bool used = int(i) < count_;
        redGreen_[2 * i] = used ? int16_t(redOf(c)) : kFar;
        redGreen_[2 * i + 1] = used ? int16_t(greenOf(c)) : kFar;
        blue_[2 * i] = used ? int16_t(blueOf(c)) : kFar;
        colours_[i] = c;
    }
}

#if defined(__SSE2__)
int PythagorasSearch::firstAtRoundedRoot(const __m128i (&squares)[4]) {
    // Each entry's rounded distance: the sum of squares is exact as a float (below 2^24), its
    // square root is never within a float's precision of k + 0.5, and the conversion rounds to
    // nearest, as roundedRoot does.
    __m128i root[4];
    for (size_t k = 0; k < 4; ++k) root[k] = _mm_cvtps_epi32(_mm_sqrt_ps(_mm_cvtepi32_ps(squares[k])));
    // root x 16 + index: the least is the first entry at the smallest rounded distance.
    const __m128i low = _mm_or_si128(_mm_slli_epi16(_mm_packs_epi32(root[0], root[1]), 4),
                                     _mm_set_epi16(7, 6, 5, 4, 3, 2, 1, 0));
    const __m128i high = _mm_or_si128(_mm_slli_epi16(_mm_packs_epi32(root[2], root[3]), 4),
                                      _mm_set_epi16(15, 14, 13, 12, 11, 10, 9, 8));
    __m128i m = _mm_min_epi16(low, high);
    m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    m = _mm_min_epi16(m, _mm_shufflelo_epi16(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(m) & 15;
}
#else
int PythagorasSearch::plainSearch(int r, int g, int b) const {
    return nearestEntry(colours_.data(), r, g, b, count_, Distance::Pythagoras);
}
#endif

// ---- The 128-colour search ------------------------------------------------------------

namespace {

// Per channel value and bright bit, the two levels nearest to it. Any other level lies at least
// 2B further away, which loses under both distances (for Pythagoras the squared distance grows
// by at least 4B^2 = 2500, so even the rounded root grows by more than one); so the nearest of
// the 128 colours is always among the 16 combinations of these pairs, and searching those in
// colour-number order gives exactly the first-found result of the full search.
struct LevelPairs {
    std::array<std::array<std::array<uint8_t, 2>, 256>, 2> level{};
    std::array<std::array<std::array<int16_t, 2>, 256>, 2> value{};
    std::array<std::array<std::array<int32_t, 2>, 256>, 2> square{};  // (value - c)^2
    // Per channel (red, green, blue) and value, both bright bits' nearest level packed so that
    // three entries add up field by field: distance in bits 0-15 (bright 0) and 32-47 (bright 1),
    // the level's share of the colour number in bits 16-23 and 48-55.
    std::array<std::array<uint64_t, 256>, 3> simple{};
};

LevelPairs makeLevelPairs(int base) {
    LevelPairs p;
    for (int bright = 0; bright < 2; ++bright)
        for (int c = 0; c < 256; ++c) {
            std::array<int, 4> order{0, 1, 2, 3};
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return std::abs(samChannel(a, bright, base) - c) < std::abs(samChannel(b, bright, base) - c);
            });
            for (int k = 0; k < 2; ++k) {
                p.level[size_t(bright)][size_t(c)][size_t(k)] = uint8_t(order[size_t(k)]);
                const int v = samChannel(order[size_t(k)], bright, base);
                p.value[size_t(bright)][size_t(c)][size_t(k)] = int16_t(v);
                p.square[size_t(bright)][size_t(c)][size_t(k)] = (v - c) * (v - c);
            }
            const int level = order[0], shift = 32 * bright;
            const std::array<int, 3> share{composeSamColour(level, 0, 0, 0), composeSamColour(0, level, 0, 0),
                                           composeSamColour(0, 0, level, 0)};
            for (size_t channel = 0; channel < 3; ++channel)
                p.simple[channel][size_t(c)] |= uint64_t(std::abs(samChannel(level, bright, base) - c)) << shift |
                                                uint64_t(share[channel]) << (shift + 16);
        }
    return p;
}

// Each base's tables are built the first time a conversion asks for that base, so a run that
// uses one base (or none) does not pay for all twelve; batch threads may ask at once.
const LevelPairs& levelPairs(int base) {
    static std::array<LevelPairs, 12> all;
    static std::array<std::once_flag, 12> built;
    const size_t slot = size_t(clampBase(base) - 25);
    std::call_once(built[slot], [slot] { all[slot] = makeLevelPairs(int(slot) + 25); });
    return all[slot];
}

// Under the simple distance the channels are independent once the bright bit is fixed: the
// nearest level of each channel (the lower one on a tie, which also gives the lower colour number)
// makes the best colour of that bright bit, and the lower number wins between equal brights.
int nearestSimpleFromPairs(const LevelPairs& p, int r, int g, int b) {
    const uint64_t sum = p.simple[0][size_t(r)] + p.simple[1][size_t(g)] + p.simple[2][size_t(b)];
    const int dist0 = int(sum & 0xFFFF), dist1 = int((sum >> 32) & 0xFFFF);
    const int number0 = int((sum >> 16) & 0xFF), number1 = int((sum >> 48) & 0xFF) + 8;
    if (dist0 != dist1) return dist0 < dist1 ? number0 : number1;
    return std::min(number0, number1);
}

int nearestFromAllPairs(const LevelPairs& p, int r, int g, int b, Distance d);

// Under Pythagoras the squared distance is a sum over the channels, so each bright bit's smallest
// is its three nearest levels. Another level of a channel adds at least the difference of that
// channel's two squares; when no such difference fits between a bright's smallest and the limit
// of the rounded root, only the two all-nearest colours can be found first, and the lower number
// of those within the limit wins. Otherwise all 16 combinations are searched.
int nearestPythagorasFromPairs(const LevelPairs& p, int r, int g, int b) {
    std::array<int, 2> total{};
    for (size_t bright = 0; bright < 2; ++bright)
        total[bright] =
            p.square[bright][size_t(r)][0] + p.square[bright][size_t(g)][0] + p.square[bright][size_t(b)][0];
    const int root = roundedRoot(std::min(total[0], total[1]));
    const int limit = root * root + root;
    int best = 128;
    for (size_t bright = 0; bright < 2; ++bright) {
        if (total[bright] > limit) continue;
        const int slack = limit - total[bright];
        auto fits = [&](int c) { return p.square[bright][size_t(c)][1] - p.square[bright][size_t(c)][0] <= slack; };
        if (fits(r) || fits(g) || fits(b)) return nearestFromAllPairs(p, r, g, b, Distance::Pythagoras);
        best = std::min(best, composeSamColour(p.level[bright][size_t(r)][0], p.level[bright][size_t(g)][0],
                                               p.level[bright][size_t(b)][0], int(bright)));
    }
    return best;
}

int nearestFromPairs(const LevelPairs& p, int r, int g, int b, Distance d) {
    if (d == Distance::Simple) return nearestSimpleFromPairs(p, r, g, b);
    return nearestPythagorasFromPairs(p, r, g, b);
}

int nearestFromAllPairs(const LevelPairs& p, int r, int g, int b, Distance d) {
    std::array<int, 16> number{}, dist{};
    int smallest = kNoDistance;
    for (int bright = 0; bright < 2; ++bright) {
        const auto& lr = p.level[size_t(bright)][size_t(r)];
        const auto& lg = p.level[size_t(bright)][size_t(g)];
        const auto& lb = p.level[size_t(bright)][size_t(b)];
        const auto& vr = p.value[size_t(bright)][size_t(r)];
        const auto& vg = p.value[size_t(bright)][size_t(g)];
        const auto& vb = p.value[size_t(bright)][size_t(b)];
        for (int k = 0; k < 8; ++k) {
            const int kr = k >> 2, kg = (k >> 1) & 1, kb = k & 1;
            const int dr = vr[size_t(kr)] - r, dg = vg[size_t(kg)] - g, db = vb[size_t(kb)] - b;
            const size_t i = size_t(8 * bright + k);
            number[i] = composeSamColour(lr[size_t(kr)], lg[size_t(kg)], lb[size_t(kb)], bright);
            dist[i] = d == Distance::Simple ? std::abs(dr) + std::abs(dg) + std::abs(db) : sumOfSquares(dr, dg, db);
            smallest = std::min(smallest, dist[i]);
        }
    }
    int limit = smallest;
    if (d == Distance::Pythagoras) {
        const int root = roundedRoot(smallest);
        limit = root * root + root;
    }
    int best = 128;
    for (size_t i = 0; i < 16; ++i)
        if (dist[i] <= limit) best = std::min(best, number[i]);
    return best;
}

}  // namespace

int nearestSamColour(const SamColourTable& table, int r, int g, int b, Distance d) {
    const LevelPairs& p = levelPairs(table.base);
    return nearestFromPairs(p, clampInt(r, 0, 255), clampInt(g, 0, 255), clampInt(b, 0, 255), d);
}

ColourFrequency nearestSamColours(Workspace& ws, const SamColourTable& table, PixelArea area, ColourShift shift,
                                  Distance d, const SearchProgress& progress) {
    const LevelPairs& p = levelPairs(table.base);
    WorkPicture& w = ws.work;
    Screen& screen = ws.screen;
    // Every pixel is searched on its own, so the lines are shared with the helper thread; each
    // worker keeps its own cache and counts.
    // Under Pythagoras a cache of answers pays; the simple search costs less than a cache miss.
    std::array<ColourCache<uint8_t>, 2> caches;
    std::array<ColourFrequency, 2> frequency{};
    int lineTold = -1;  // only the calling thread (worker 0) touches it
    shareItems(area.y2 - area.y1 + 1, [&](int line, int worker) {
        const int y = area.y1 + line;
        ColourCache<uint8_t>& cache = caches[size_t(worker)];
        ColourFrequency& found = frequency[size_t(worker)];
        const int16_t* wr = &w.red(0, y);
        const int16_t* wg = &w.green(0, y);
        const int16_t* wb = &w.blue(0, y);
        int16_t* out = &screen.red(0, y);
        for (int x = area.x1; x <= area.x2; ++x) {
            const int r = clampInt(wr[x] + shift.r, 0, 255);
            const int g = clampInt(wg[x] + shift.g, 0, 255);
            const int b = clampInt(wb[x] + shift.b, 0, 255);
            const int number = d == Distance::Simple ? nearestSimpleFromPairs(p, r, g, b)
                                                     : cache(r, g, b, [&](int cr, int cg, int cb) {
                                                           return uint8_t(nearestPythagorasFromPairs(p, cr, cg, cb));
                                                       });
            out[x] = int16_t(number);
            ++found[size_t(number)];
        }
        // The caller's lines come in order, so they can tell the progress.
        if (worker == 0 && progress) {
            progress(y);
            lineTold = y;
        }
    });
    // The helper may have taken the last lines, even all of them.
    if (progress && lineTold != area.y2) progress(area.y2);
    for (size_t c = 0; c < 128; ++c) frequency[0][c] += frequency[1][c];
    return frequency[0];
}

void optimisePalette(Screen& s, int count, ColourFrequency frequency) {
    for (int i = 0; i < count && i < 16; ++i) {
        int best = 0, bestCount = 0;
        for (int c = 0; c < 128; ++c)
            if (frequency[size_t(c)] > bestCount) best = c, bestCount = frequency[size_t(c)];
        s.samPalette[size_t(i)] = best;
        frequency[size_t(best)] = -1;
    }
}

void optimisePalette(Screen& s, int count, PixelArea area) {
    ColourFrequency frequency{};
    for (int y = area.y1; y <= area.y2; ++y) {
        const int16_t* line = &s.red(0, y);
        for (int x = area.x1; x <= area.x2; ++x) ++frequency[size_t(line[x] & 127)];
    }
    optimisePalette(s, count, frequency);
}

PixelArea workPaletteArea(PixelArea a, SamScreen screen) {
    int x1 = clampInt(a.x1, 0, 255), x2 = clampInt(a.x2, 0, 255);
    int y1 = clampInt(a.y1, 0, 191), y2 = clampInt(a.y2, 0, 191);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (screen == SamScreen::Mode3) x1 = 2 * x1, x2 = 2 * x2 + 1;
    if (screen == SamScreen::Lace) y1 = 2 * y1, y2 = 2 * y2 + 1;
    return {x1, x2, y1, y2};
}

bool choosePalette(Workspace& ws, const Settings& s, SamScreen screen, Distance d, const SearchProgress& progress) {
    const int count = paletteCount(s, screen);
    const int base = clampBase(s.paletteBase);
    bool optimised = false;
    switch (s.palette) {
    case PaletteChoice::Optimised: {
        const PixelArea area = workPaletteArea(s.paletteArea, screen);
        const ColourShift shift{s.adjustValue(1) - 127, s.adjustValue(2) - 127, s.adjustValue(3) - 127};
        // The laced picture has two work lines per screen line; the bar counts screen lines.
        SearchProgress lineReached = progress;
        if (progress && screen == SamScreen::Lace) lineReached = [&progress](int y) { progress(y / 2); };
        optimisePalette(ws.screen, count, nearestSamColours(ws, computeSamColourRgb(base), area, shift, d, lineReached));
        optimised = true;
        break;
    }
    case PaletteChoice::Spectrum: {
        const auto& table = screen == SamScreen::Mode3 ? kSpectrumPaletteMode3 : kSpectrumPaletteMode4;
        std::copy(table.begin(), table.end(), ws.screen.samPalette.begin());
        break;
    }
    case PaletteChoice::Custom: break;
    }
    computePaletteRgb(ws.screen, base);
    return optimised;
}

void drawPaletteArea(Workspace& ws, PixelArea a, int shift) {
    RgbImage& image = ws.resultView;
    const int x1 = a.x1 << shift, x2 = shift ? (a.x2 << shift) + 1 : a.x2;
    const int w = image.width, h = image.height;
    constexpr uint32_t white = packRgb(255, 255, 255);
    auto plot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        image.pixels[size_t(y) * size_t(w) + size_t(x)] = white;
        if (x < kPreviewStride && y < kScreenHeight) ws.screen.previewAt(x, y) = white;
    };
    for (int x = x1; x <= x2; ++x) plot(x, a.y1), plot(x, a.y2);
    for (int y = a.y1; y <= a.y2; ++y) plot(x1, y), plot(x2, y);
}

// ---- Reports --------------------------------------------------------------------------

std::string shortEntryLine(int i, int count, int value) {
    return "Ink " + std::to_string(i) + " pixels number: " + std::to_string(count) +
           " (SAM Palette value=" + std::to_string(value) + ")\n";
}

std::string longEntryLine(int i, int count, int value, uint32_t rgb) {
    std::string line = shortEntryLine(i, count, value);
    line.pop_back();
    return line + " - r:" + std::to_string(redOf(rgb)) + ", g:" + std::to_string(greenOf(rgb)) +
           ", b:" + std::to_string(blueOf(rgb)) + "\n";
}

std::string midtoneLine(int limit, int base) {
    return "Maximal midtone difference: " + std::to_string(limit) + " (Recommended: " +
           std::to_string(clampBase(base) + 1) + ")\n";
}

std::string brightnessLines(const Settings& s) {
    return "Red brightness value: " + std::to_string(s.adjustValue(1)) + "\nGre brightness value: " +
           std::to_string(s.adjustValue(2)) + "\nBlu brightness value: " + std::to_string(s.adjustValue(3)) + "\n";
}

}  // namespace vextor
