/*
 * Turns the work picture, or its grey plane, into SAM screens that hold a palette entry number for
 * each pixel. A conversion clears the screen, settles the palette, walks the pixels of the chosen
 * area and leaves a report text in the workspace. The grey modes load fixed palettes and go from
 * grey value to entry by arithmetic or a pattern table; the colour modes choose a palette first
 * and then match pixels against paletteRgb, which must be final before a search is built from it.
 * Laced colour pictures are converted at full height and split into two screens as the last step
 * on the pixels.
 */
#include "sam/sam_modes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/helper_thread.h"
#include "picture/image.h"
#include "sam/colour_cache.h"
#include "sam/pythagoras_search.h"
#include "zx/workspace.h"
#include "zx/bw_basic.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"
#include "zx/screen_ops.h"

namespace vextor {

namespace {

// Needed for the plane copy before error diffusion, which takes whole lines; the pixel loops get
// their limits from samBounds instead.
int workWidth(SamScreen screen) { return screen == SamScreen::Mode3 ? kWideWidth : kScreenWidth; }
int workLines(SamScreen screen) { return screen == SamScreen::Lace ? kPixelsLines : kScreenHeight; }

// Every mode starts from a screen of entry 0. The laced modes clear all 384 lines of their
// picture, not only the upper 192 that clearPixels covers: the lower half would otherwise keep
// whatever an earlier laced conversion left outside the area and the split would show it.
void clearSamPixels(Screen& s, SamScreen screen) {
    if (screen != SamScreen::Lace) {
        clearPixels(s, screen == SamScreen::Mode3);
        return;
    }
    for (int y = 0; y < kPixelsLines; ++y) std::fill_n(&s.pixel(0, y), kScreenWidth, uint8_t(0));
}

// Adjust rows 1 to 3 store the shift with 127 as no change: a row at 137 adds 10 to its channel,
// one at 117 takes 10 away.
ColourShift colourShift(const Settings& s) {
    return {s.adjustValue(1) - 127, s.adjustValue(2) - 127, s.adjustValue(3) - 127};
}

// The nearest of a list of colours by the simple distance (the lower index wins a tie), with a
// direct-mapped cache because neighbouring pixels so often repeat a colour. Up to 16 colours (a
// palette) the search is branch-free: distance x 16 + index in 16-bit lanes, whose least value
// is the answer. Longer lists (the midtone pairs) go through blocks of 8.
class NearestColour {
public:
    // The count is rounded up to whole blocks of eight, so 17 colours are searched as 24 lanes.
    // The arrays hold 256 colours, which is just enough for all pairs of sixteen entries; a longer
    // list would not fit.
    explicit NearestColour(const std::vector<uint32_t>& colours)
        : count_(int(colours.size())), padded_((count_ + kBlock - 1) / kBlock * kBlock) {
        // The far value has to suit the search that the count selects: 10000 x 16 would overflow a
        // 16-bit lane in the keyed search. Only red needs it, since one distant channel already
        // puts a lane out of reach.
        r_.fill(count_ <= kKeyed ? kKeyedFar : kFar);
        g_.fill(0);
        b_.fill(0);
        for (int i = 0; i < count_; ++i) {
            r_[size_t(i)] = int16_t(redOf(colours[size_t(i)]));
            g_[size_t(i)] = int16_t(greenOf(colours[size_t(i)]));
            b_[size_t(i)] = int16_t(blueOf(colours[size_t(i)]));
        }
    }
    // The index fits the cache's byte because a list has at most 256 colours. Cached answers
    // belong to this object's own list, which does not change after construction.
    int operator()(int r, int g, int b) {
        return cache_(r, g, b, [this](int cr, int cg, int cb) { return uint8_t(search(cr, cg, cb)); });
    }

private:
    static constexpr int kBlock = 8;
    static constexpr int kKeyed = 16;
    // Padding lies further than any real colour can (765) and still fits 16 bits once keyed:
    // (1100 + 255 + 255) x 16 + 15 < 32768. For the longer lists 10000 + 2 x 255 fits an int16.
    static constexpr int16_t kKeyedFar = 1100;
    static constexpr int16_t kFar = 10000;

public:
    // The search itself, for callers with a cache of their own.
    int search(int r, int g, int b) const {
#if defined(__SSE2__)
        const __m128i vr = _mm_set1_epi16(int16_t(r)), vg = _mm_set1_epi16(int16_t(g)), vb = _mm_set1_epi16(int16_t(b));
        auto distances = [&](size_t i) {
            // SSE2 has no absolute value for 16-bit lanes, so the larger of d and -d is taken.
            auto absDiff = [](const int16_t* c, __m128i v) {
                const __m128i d = _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(c)), v);
                return _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
            };
            return _mm_add_epi16(_mm_add_epi16(absDiff(&r_[i], vr), absDiff(&g_[i], vg)), absDiff(&b_[i], vb));
        };
        // Folds eight lanes to one in three steps: the halves are swapped and compared, then
        // neighbouring pairs of lanes, then single neighbours. Lane 0 then holds the least of them
        // all.
        auto leastLane = [](__m128i m) {
            m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
            m = _mm_min_epi16(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
            m = _mm_min_epi16(m, _mm_shufflelo_epi16(m, _MM_SHUFFLE(2, 3, 0, 1)));
            return int(int16_t(_mm_cvtsi128_si32(m)));
        };
        // With entries 3 and 9 both at distance 20 the keys are 20 x 16 + 3 = 323 and 329; the
        // least is 323, and its low four bits give entry 3, so a tie goes to the lower index
        // without a branch.
        if (count_ <= kKeyed) {
            const __m128i low = _mm_set_epi16(7, 6, 5, 4, 3, 2, 1, 0);
            const __m128i high = _mm_set_epi16(15, 14, 13, 12, 11, 10, 9, 8);
            const __m128i k0 = _mm_or_si128(_mm_slli_epi16(distances(0), 4), low);
            const __m128i k1 = _mm_or_si128(_mm_slli_epi16(distances(8), 4), high);
            return leastLane(_mm_min_epi16(k0, k1)) & 15;
        }
        int best = 0;
        int smallest = 32767;
        for (int base = 0; base < padded_; base += kBlock) {
            const __m128i d = distances(size_t(base));
            const int least = leastLane(d);
            // Strictly nearer only: an earlier block keeps a tie, and within the block the first lane wins.
            if (least >= smallest) continue;
            smallest = least;
            // The byte mask has two bits per 16-bit lane, hence the halving. If lanes 2 and 5 of
            // the block at 16 share the least distance, the lowest set bit is 4 and the answer is
            // 16 + 4 / 2 = 18.
            const unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(d, _mm_set1_epi16(int16_t(least)))));
            best = base + std::countr_zero(mask) / 2;
        }
        return best;
#else
        // Strictly smaller wins here too, so ties fall to the lower index just as in the SSE2
        // search.
        int best = 0;
        int smallest = 32767;
        for (int i = 0; i < count_; ++i) {
            const int d = std::abs(r_[size_t(i)] - r) + std::abs(g_[size_t(i)] - g) + std::abs(b_[size_t(i)] - b);
            if (d < smallest) smallest = d, best = i;
        }
        return best;
#endif
    }

private:
    int count_;
    int padded_;
    std::array<int16_t, 256> r_{}, g_{}, b_{};
    ColourCache<uint8_t> cache_;
};

std::vector<uint32_t> paletteColours(const Screen& s, int count) {
    return {s.paletteRgb.begin(), s.paletteRgb.begin() + count};
}

std::string entryReport(const Screen& s, const std::array<int, 16>& counts, int entries, bool withColour) {
    std::string text;
    for (int i = 0; i < entries; ++i)
        text += withColour ? longEntryLine(i, counts[size_t(i)], s.samPalette[size_t(i)], s.paletteRgb[size_t(i)])
                           : shortEntryLine(i, counts[size_t(i)], s.samPalette[size_t(i)]);
    return text;
}

// The grey modes ignore the palette in the settings. Mode 3 takes its PC colours at base 36
// whatever base the user chose; the other screens get two palettes, A from entry 0 and B from
// entry 16, both written before their PC colours are derived.
void loadGreyPalette(Screen& s, SamScreen screen) {
    if (screen == SamScreen::Mode3) {
        std::copy(kMode3Greys.begin(), kMode3Greys.end(), s.samPalette.begin());
        computePaletteRgb(s, 36);
        return;
    }
    std::copy(kFastinkGreysA.begin(), kFastinkGreysA.end(), s.samPalette.begin());
    std::copy(kFastinkGreysB.begin(), kFastinkGreysB.end(), s.samPalette.begin() + 16);
    computeFastinkRgb(s);
}

int roundToInt(double v) { return int(roundHalfEven(v)); }

}  // namespace

// Changes an area in cells to pixel limits, with both end cells included. Columns 2 to 3 become x
// 16 to 31, or 32 to 63 on the wide mode 3 screen; laced cells are 16 lines high because that
// picture has twice the lines.
SamBounds samBounds(Area a, SamScreen screen) {
    const int cellWidth = screen == SamScreen::Mode3 ? 16 : 8;
    const int cellHeight = screen == SamScreen::Lace ? 16 : 8;
    return {cellWidth * a.x1, cellWidth * a.x2 + cellWidth - 1, cellHeight * a.y1, cellHeight * a.y2 + cellHeight - 1};
}

// ---- Grey modes ---------------------------------------------------------------------------

void convertSamGreyLevels(Workspace& ws, Area area, SamScreen screen) {
    clearSamPixels(ws.screen, screen);
    loadGreyPalette(ws.screen, screen);
    const SamBounds b = samBounds(area, screen);
    const double step = screen == SamScreen::Mode3 ? 63.0 : 17.0;
    // White rounds to one entry too many, 255 / 17 = 15 and 255 / 63 = 4, so the clamp brings it
    // back to the last grey in use, 14 or 3.
    const int top = screen == SamScreen::Mode3 ? 3 : 14;
    for (int y = b.y0; y <= b.y1; ++y) {
        const float* grey = &ws.planes.grey(0, y);
        uint8_t* out = &ws.screen.pixel(0, y);
        for (int x = b.x0; x <= b.x1; ++x) out[x] = uint8_t(clampInt(roundToInt(double(grey[x]) / step), 0, top));
    }
    ws.report = kNoReport;
}

// Ordered dither: the grey value selects a pattern and the pixel's position selects the entry
// within it, so no pixel depends on its neighbours.
void convertSamGreyOrdered(Workspace& ws, Area area, SamScreen screen) {
    clearSamPixels(ws.screen, screen);
    loadGreyPalette(ws.screen, screen);
    const SamBounds b = samBounds(area, screen);
    const bool mode3 = screen == SamScreen::Mode3;
    for (int y = b.y0; y <= b.y1; ++y) {
        const float* grey = &ws.planes.grey(0, y);
        uint8_t* out = &ws.screen.pixel(0, y);
        for (int x = b.x0; x <= b.x1; ++x) {
            // Both scales index the same pattern table. Mode 3 uses patterns 0 to 48, with grey
            // 120 giving 24 and white capped from 51; the other screens use the grey itself up to
            // 224. Negative greys are lifted to pattern 0 on the next line.
            const int level = mode3 ? std::min(roundToInt(double(grey[x]) / 5.0), 48) : std::min(roundToInt(grey[x]), 224);
            out[x] = steppedPattern14[size_t(std::max(level, 0))][size_t(patternIndex(x, y))];
        }
    }
    ws.report = kNoReport;
}

void convertSamGreyErrorDiffusion(Workspace& ws, Area area, SamScreen screen, int method, int percent) {
    clearSamPixels(ws.screen, screen);
    loadGreyPalette(ws.screen, screen);
    const SamBounds b = samBounds(area, screen);
    const int step = screen == SamScreen::Mode3 ? 63 : 17;
    // The limit is one below 4 x 63 = 252 so that a full white, quantised to 252, is stored as 251
    // / 63 = 3 and not as an entry 4 outside the four of mode 3.
    const int top = screen == SamScreen::Mode3 ? 251 : 254;
    const ErrorDiffuser diffuser(method, percent);
    diffuser.scanArea(
        ws.planes.greyPlane.data(), b.x0, b.x1, b.y0, b.y1,
        [&](int& v, ScanDirection) {
            // Written through the reference, so the cap also changes the caller's value. The level
            // is then the multiple of the step at or below v: 100 becomes 5 x 17 = 85, stored as
            // entry 5 with 15 left over. Negative values end at 0.
            v = std::min(v, 254);
            return clampInt((v / step) * step, 0, top);
        },
        [&](int x, int y, int q) { ws.screen.pixel(x, y) = uint8_t(q / step); });
    ws.report = kNoReport;
}

// ---- Colour modes -------------------------------------------------------------------------

void convertSamNearest(Workspace& ws, const Settings& s, SamScreen screen, const SearchProgress& progress) {
    Screen& sc = ws.screen;
    clearSamPixels(sc, screen);
    const int count = paletteCount(s, screen);
    // Must come before the search is built, because NearestColour takes its own copy of the
    // colours and would not see a later change of palette.
    choosePalette(ws, s, screen, Distance::Simple, progress);
    NearestColour nearest(paletteColours(sc, count));
    const ColourShift shift = colourShift(s);
    const SamBounds b = samBounds(s.area, screen);
    std::array<int, 16> counts{};
    for (int y = b.y0; y <= b.y1; ++y) {
        const int16_t* wr = &ws.work.red(0, y);
        const int16_t* wg = &ws.work.green(0, y);
        const int16_t* wb = &ws.work.blue(0, y);
        uint8_t* out = &sc.pixel(0, y);
        for (int x = b.x0; x <= b.x1; ++x) {
            const int i = nearest(clampInt(wr[x] + shift.r, 0, 255), clampInt(wg[x] + shift.g, 0, 255),
                                  clampInt(wb[x] + shift.b, 0, 255));
            out[x] = uint8_t(i);
            ++counts[size_t(i)];
        }
    }
    // Waits until the whole picture is converted, since the split moves lines up within it and
    // reads down to the last one. The counts were taken over both halves.
    if (screen == SamScreen::Lace) splitInterlace(sc);
    ws.report = screen == SamScreen::Mode3
                    ? std::string(kNoReport)
                    : entryReport(sc, counts, 16, false) + midtoneLine(0, s.paletteBase) + brightnessLines(s);
}

std::string paletteEntryReport(const Screen& s, const std::array<int, 16>& counts, int entries) {
    return entryReport(s, counts, entries, true);
}

// Orders the first `count` colour numbers from dark to light. Only samPalette is moved, so
// paletteRgb no longer matches it until the caller runs computePaletteRgb again.
void lumaSortPalette(Screen& s, int count, int base) {
    auto luma = [base](int value) {
        // The weights add up to 10, so the luma stays within 0 to 255: pure green at 255 gives 150
        // and pure blue 28.
        const uint32_t c = samToRgb(value & 127, base);
        return roundToInt((3.0 * redOf(c) + 5.9 * greenOf(c) + 1.1 * blueOf(c)) / 10.0);
    };
    // Neighbours change places only when strictly out of order, so equal lumas keep their order.
    std::stable_sort(s.samPalette.begin(), s.samPalette.begin() + count,
                     [&](int32_t a, int32_t b) { return luma(a) < luma(b); });
}

// Lists the pairs of entries that may be mixed in a checkerboard, with the colour each mix makes.
// Pair (i, j) sits at i x 16 + j, so (2, 5) is 37. It reads both samPalette and paletteRgb, which
// have to agree.
MidtonePairs buildMidtonePairs(const Screen& s, int count, int limit) {
    MidtonePairs p;
    std::vector<int> codes;
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const uint32_t ci = s.paletteRgb[size_t(i)], cj = s.paletteRgb[size_t(j)];
            const int sum = std::abs(redOf(ci) - redOf(cj)) + std::abs(greenOf(ci) - greenOf(cj)) +
                            std::abs(blueOf(ci) - blueOf(cj));
            // The mean channel difference must be strictly below the limit: at 30 a sum of 89
            // passes and 90 does not. At limit 0 even an entry paired with itself fails, and no
            // pair is valid.
            if (!(double(sum) / 3.0 < double(limit))) continue;
            // Only the first pair of each code stays valid.
            const int code = s.samPalette[size_t(i)] + 256 * s.samPalette[size_t(j)];
            // Two entries with the same colour number would give the same pairs again. The order
            // within a pair counts: numbers 5 and 9 make 2309 one way round and 1289 the other.
            if (std::find(codes.begin(), codes.end(), code) != codes.end()) continue;
            codes.push_back(code);
            const size_t e = size_t(i * 16 + j);
            p.valid[e] = true;
            p.colour[e] = packRgb((redOf(ci) + redOf(cj)) / 2, (greenOf(ci) + greenOf(cj)) / 2,
                                  (blueOf(ci) + blueOf(cj)) / 2);
        }
    return p;
}

// Draws each pixel as one half of the pair whose mixed colour is nearest to it, so neighbouring
// pixels blend into shades the palette lacks.
void convertSamMidtone(Workspace& ws, const Settings& s, const SearchProgress& progress) {
    Screen& sc = ws.screen;
    clearSamPixels(sc, SamScreen::Mode4);
    const int count = paletteCount(s, SamScreen::Mode4);
    const int base = clampBase(s.paletteBase);
    choosePalette(ws, s, SamScreen::Mode4, Distance::Simple, progress);
    // The sort moves the colour numbers alone, so the PC colours are derived again before the
    // pairs are built from them.
    lumaSortPalette(sc, count, base);
    computePaletteRgb(sc, base);
    const int limit = s.adjustValue(5);
    const MidtonePairs pairs = buildMidtonePairs(sc, count, limit);

    // A pair whose colour an earlier pair already has can never be strictly nearer, so the search
    // only needs the first pair of every colour.
    std::vector<uint32_t> colours;
    // Leads from an index in the shortened colour list back to the pair. Since (i, j) and (j, i)
    // mix to the same colour, the one with the lower entry first is kept, and after the sort that
    // entry is not the lighter by luma.
    std::vector<int> entry;
    for (int e = 0; e < 256; ++e)
        if (pairs.valid[size_t(e)] && std::find(colours.begin(), colours.end(), pairs.colour[size_t(e)]) == colours.end())
            colours.push_back(pairs.colour[size_t(e)]), entry.push_back(e);
    NearestColour nearest(colours);

    const ColourShift shift = colourShift(s);
    const SamBounds b = samBounds(s.area, SamScreen::Mode4);
    std::array<int, 16> counts{};
    for (int y = b.y0; y <= b.y1; ++y) {
        const int16_t* wr = &ws.work.red(0, y);
        const int16_t* wg = &ws.work.green(0, y);
        const int16_t* wb = &ws.work.blue(0, y);
        uint8_t* out = &sc.pixel(0, y);
        for (int x = b.x0; x <= b.x1; ++x) {
            int i = 0;
            // With no valid pair, as at limit 0, there is nothing to search and the area is filled
            // with entry 0.
            if (!colours.empty()) {
                const int e = entry[size_t(nearest(clampInt(wr[x] + shift.r, 0, 255), clampInt(wg[x] + shift.g, 0, 255),
                                                   clampInt(wb[x] + shift.b, 0, 255)))];
                // The checkerboard starts at the area's own corner, where the phase is 0. For pair
                // 37 that pixel gets entry 37 % 16 = 5, and its neighbours to the right and below
                // get 37 / 16 = 2.
                const bool phase = ((x - b.x0) + (y - b.y0)) & 1;
                i = phase ? e / 16 : e % 16;
            }
            out[x] = uint8_t(i);
            ++counts[size_t(i)];
        }
        if (progress) progress(kScreenHeight - 1 - y);  // the bar counts the remaining lines here
    }
    ws.report = entryReport(sc, counts, 16, false) + midtoneLine(limit, base) + brightnessLines(s);
}

void convertSamErrorDiffusion(Workspace& ws, const Settings& s, SamScreen screen, Distance d,
                              const SearchProgress& progress) {
    Screen& sc = ws.screen;
    clearSamPixels(sc, screen);
    const int count = paletteCount(s, screen);
    choosePalette(ws, s, screen, d, progress);

    const int width = workWidth(screen), lines = workLines(screen);
    WorkPlanes& pl = ws.planes;
    // The diffuser is given these copies and not the work picture. An item touches just its own
    // line of each plane, so the lines do not depend on one another.
    shareItems(lines, [&](int y, int) {
        std::copy_n(&ws.work.red(0, y), width, &pl.redPlane[planeIndex(0, y)]);
        std::copy_n(&ws.work.green(0, y), width, &pl.greenPlane[planeIndex(0, y)]);
        std::copy_n(&ws.work.blue(0, y), width, &pl.bluePlane[planeIndex(0, y)]);
    });

    NearestColour nearestSimple(paletteColours(sc, count));
    const PythagorasSearch nearestPythagoras(sc, count);
    const ColourShift shift = colourShift(s);
    const ErrorDiffuser diffuser(s.diffusionMethod, s.errorPercent);
    const SamBounds b = samBounds(s.area, screen);
    std::array<int, 16> counts{};
    // The cache keeps the entry with its colour (index | r << 8 | g << 16 | b << 24), so the
    // pixel's error needs no second lookup on the way to the next pixel.
    ColourCache<uint32_t> cache;
    const std::array<float*, 3> planes{pl.redPlane.data(), pl.greenPlane.data(), pl.bluePlane.data()};
    // The plane values stay whole numbers (every update rounds) and never exceed 255 (every
    // update caps), so adding the shift needs no rounding, and without a shift only the low end
    // needs a clamp: the pixel-to-pixel chain runs through here.
    auto shifted = [&](std::array<int, 3> v) {
        return std::array<int, 3>{clampInt(v[0] + shift.r, 0, 255), clampInt(v[1] + shift.g, 0, 255),
                                  clampInt(v[2] + shift.b, 0, 255)};
    };
    auto unshifted = [](std::array<int, 3> v) {
        return std::array<int, 3>{std::max(v[0], 0), std::max(v[1], 0), std::max(v[2], 0)};
    };
    // One body serves both adjustments and both searches. They arrive as template arguments, so
    // the choice between them is made once before the scan and not at each pixel.
    auto scan = [&](auto&& adjust, auto&& nearest) {
        diffuser.scanJoint(planes, b.x0, b.x1, b.y0, b.y1, [&](std::array<int, 3> value, int x, int y) {
            const std::array<int, 3> v = adjust(value);
            const uint32_t entry = cache(v[0], v[1], v[2], [&](int r, int g, int bl) {
                const int i = nearest(r, g, bl);
                // The shift pushes out the top byte of paletteRgb and leaves the low byte free for
                // the index, which is below 16.
                return uint32_t(i) | sc.paletteRgb[size_t(i)] << 8;
            });
            const size_t i = entry & 255;
            sc.pixel(x, y) = uint8_t(i);
            ++counts[i];
            // The error is taken from the shifted and clamped value, so what the clamp cut off is
            // not passed on. A value of (210, 90, 50) shown as (200, 100, 50) leaves (10, -10, 0).
            return std::array<int, 3>{v[0] - int((entry >> 8) & 255), v[1] - int((entry >> 16) & 255),
                                      v[2] - int(entry >> 24)};
        });
    };
    auto scanWith = [&](auto&& nearest) {
        if (shift.r == 0 && shift.g == 0 && shift.b == 0)
            scan(unshifted, nearest);
        else
            scan(shifted, nearest);
    };
    // Calls search directly, because the scan's cache already stands in front of it and a second
    // one would only repeat the work.
    if (d == Distance::Simple)
        scanWith([&](int r, int g, int bl) { return nearestSimple.search(r, g, bl); });
    else
        scanWith(nearestPythagoras);
    if (screen == SamScreen::Lace) splitInterlace(sc);
    ws.report = entryReport(sc, counts, screen == SamScreen::Mode3 ? 4 : 16, true) + brightnessLines(s);
}

void splitInterlace(Screen& s) {
    // Line y is written only after lines 2y and 2y + 1 are read, and later lines read further down.
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* odd = &s.pixel(0, 2 * y + 1);
        int16_t* second = &s.green(0, y);
        for (int x = 0; x < kScreenWidth; ++x) second[x] = odd[x];
        std::copy_n(&s.pixel(0, 2 * y), kScreenWidth, &s.pixel(0, y));
    }
}

// The area is mapped with the mode 4 layout whichever screen the palette is meant for, as no
// screen is passed in.
void outlinePaletteArea(Workspace& ws, PixelArea paletteArea, int shift) {
    drawPaletteArea(ws, workPaletteArea(paletteArea, SamScreen::Mode4), shift);
}

}  // namespace vextor
