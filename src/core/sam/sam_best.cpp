#include "sam/sam_best.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "picture/lab.h"
#include "sam/palette.h"
#include "sam/sam_modes.h"
#include "zx/diffusion_kernels.h"
#include "zx/bw_basic.h"
#include "zx/screen_ops.h"
#include "zx/workspace.h"

namespace vextor {

namespace {

constexpr int kEntries = 16;
constexpr int kSamColours = 128;

struct Light {
    float r = 0, g = 0, b = 0;
};

float squaredDistance(const Lab& x, const Lab& y) {
    const double dL = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return float(dL * dL + da * da + db * db);
}

// The 128 colours at one palette base, in linear light and in Lab.
struct SamColours {
    std::array<Light, kSamColours> light;
    std::array<Lab, kSamColours> lab;
    explicit SamColours(int base) {
        for (int c = 0; c < kSamColours; ++c) {
            const uint32_t rgb = samToRgb(c, base);
            light[size_t(c)] = {float(linearOfLevel(redOf(rgb))), float(linearOfLevel(greenOf(rgb))),
                                float(linearOfLevel(blueOf(rgb)))};
            lab[size_t(c)] = labOf(rgb);
        }
    }
    // The nearest colour to `lab` of those `allowed`; the lower number wins a tie.
    int nearest(const Lab& lab, const std::array<bool, kSamColours>& allowed) const {
        int best = -1;
        float least = std::numeric_limits<float>::infinity();
        for (int c = 0; c < kSamColours; ++c)
            if (allowed[size_t(c)])
                if (const float d = squaredDistance(lab, this->lab[size_t(c)]); d < least) least = d, best = c;
        return best;
    }
};

// The picture as weighted points: how many of its pixels lie nearest (in Lab) to each of the
// 128 colours, and their mean.
struct Bin {
    double weight = 0;
    Lab mean;
};

std::vector<Bin> binsOf(const std::vector<Lab>& pixels, const SamColours& colours) {
    std::array<bool, kSamColours> all;
    all.fill(true);
    std::vector<Bin> bins(kSamColours);
    for (const Lab& p : pixels) {
        Bin& b = bins[size_t(colours.nearest(p, all))];
        b.weight += 1;
        b.mean.L += p.L, b.mean.a += p.a, b.mean.b += p.b;
    }
    std::erase_if(bins, [](const Bin& b) { return b.weight == 0; });
    for (Bin& b : bins) b.mean = {b.mean.L / b.weight, b.mean.a / b.weight, b.mean.b / b.weight};
    return bins;
}

// Sixteen colours for the picture, darkest first (as a palette reads best): those nearest (in
// Lab) to the most pixels, or, with `covering`, those that leave the pixels least far from their
// nearest: chosen one at a time, each the one that brings them nearest, then each exchanged for
// any colour that brings them nearer still. Covering keeps a small subject in a colour of its own
// (a red beetle on green), where the most used colours would all be the background's.
std::array<int, kEntries> chooseColours(const std::vector<Bin>& bins, const SamColours& colours, bool covering) {
    std::array<int, kEntries> palette{};
    if (!covering) {
        std::vector<size_t> byUse(bins.size());
        for (size_t i = 0; i < bins.size(); ++i) byUse[i] = i;
        std::stable_sort(byUse.begin(), byUse.end(), [&](size_t x, size_t y) { return bins[x].weight > bins[y].weight; });
        std::array<bool, kSamColours> free;
        free.fill(true);
        for (int k = 0; k < kEntries; ++k) {
            // Fewer colours in the picture than entries: the rest nearest to its most used.
            const Bin& b = bins[byUse[std::min(size_t(k), byUse.size() - 1)]];
            palette[size_t(k)] = colours.nearest(b.mean, free);
            free[size_t(palette[size_t(k)])] = false;
        }
    } else {
        std::vector<std::array<float, kSamColours>> distance(bins.size());
        for (size_t i = 0; i < bins.size(); ++i)
            for (int c = 0; c < kSamColours; ++c)
                distance[i][size_t(c)] =
                    float(bins[i].weight) * std::sqrt(squaredDistance(bins[i].mean, colours.lab[size_t(c)]));
        // The cost of the first `size` entries: every bin at its nearest colour.
        auto cost = [&](int size) {
            double sum = 0;
            for (const auto& d : distance) {
                float least = std::numeric_limits<float>::infinity();
                for (int k = 0; k < size; ++k) least = std::min(least, d[size_t(palette[size_t(k)])]);
                sum += double(least);
            }
            return sum;
        };
        std::array<bool, kSamColours> used{};
        // Entry `slot` becomes the unused colour of least cost, keeping its own unless one beats `least`.
        auto settle = [&](int slot, int size, double least) {
            int best = palette[size_t(slot)];
            for (int c = 0; c < kSamColours; ++c) {
                if (used[size_t(c)]) continue;
                palette[size_t(slot)] = c;
                if (const double v = cost(size); v < least) least = v, best = c;
            }
            palette[size_t(slot)] = best;
            used[size_t(best)] = true;
        };
        for (int k = 0; k < kEntries; ++k) settle(k, k + 1, std::numeric_limits<double>::infinity());
        for (int k = 0; k < kEntries; ++k) {
            const double now = cost(kEntries);
            used[size_t(palette[size_t(k)])] = false;
            settle(k, kEntries, now);
        }
    }
    std::stable_sort(palette.begin(), palette.end(),
                     [&](int x, int y) { return colours.lab[size_t(x)].L < colours.lab[size_t(y)].L; });
    return palette;
}

// The area's pixels, in linear light and in Lab.
struct AreaPicture {
    int width = 0, height = 0;
    std::vector<Light> light;
    std::vector<Lab> lab;
};

// Each pixel the entry of `palette` nearest in Lab to it with the error carried in; the error
// carried on in linear light by the chosen kernel, serpentine.
std::vector<uint8_t> dithered(const AreaPicture& picture, const std::array<int, kEntries>& palette,
                              const SamColours& colours, const Settings& s) {
    const DiffusionKernel& kernel = diffusionKernels[size_t(std::clamp(s.diffusionMethod, 0, kDiffusionKernelCount - 1))];
    const float strength = float(std::clamp(s.errorPercent, 0, 100)) / 100.0f / float(kernel.divisor);
    const int width = picture.width;
    // Four lines of carried error, each with the kernel's reach of margin either side.
    constexpr int kReach = 3, kLines = 4;
    const int stride = width + 2 * kReach;
    std::vector<Light> error(size_t(stride) * kLines);
    auto carried = [&](int line, int x) -> Light& { return error[size_t(line % kLines) * size_t(stride) + size_t(x + kReach)]; };
    std::array<Lab, kEntries> paletteLab;
    for (int k = 0; k < kEntries; ++k) paletteLab[size_t(k)] = colours.lab[size_t(palette[size_t(k)])];
    std::vector<uint8_t> out(picture.light.size());
    for (int y = 0; y < picture.height; ++y) {
        for (int x = -kReach; x < width + kReach; ++x) carried(y + kReach, x) = {};
        const bool back = (y & 1) != 0;
        for (int n = 0; n < width; ++n) {
            const int x = back ? width - 1 - n : n;
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const Light& p = picture.light[i];
            const Light& e = carried(y, x);
            const Light want{std::clamp(p.r + e.r, 0.0f, 1.0f), std::clamp(p.g + e.g, 0.0f, 1.0f),
                             std::clamp(p.b + e.b, 0.0f, 1.0f)};
            const Lab seen = labOfLinear(want.r, want.g, want.b);
            int entry = 0;
            for (int k = 1; k < kEntries; ++k)
                if (squaredDistance(seen, paletteLab[size_t(k)]) < squaredDistance(seen, paletteLab[size_t(entry)])) entry = k;
            out[i] = uint8_t(entry);
            const Light& shown = colours.light[size_t(palette[size_t(entry)])];
            const Light d{strength * (want.r - shown.r), strength * (want.g - shown.g), strength * (want.b - shown.b)};
            for (int t = 0; t < kernel.count; ++t) {
                const KernelTarget& k = kernel.targets[size_t(t)];
                Light& to = carried(y + k.dy, x + (back ? -k.dx : k.dx));
                const float w = float(k.weight);
                to.r += w * d.r, to.g += w * d.g, to.b += w * d.b;
            }
        }
    }
    return out;
}

// How far a dithered result looks from the picture from a little way off: the mean Lab distance
// of their 4x4 blocks, each mixed in linear light.
double seenDistance(const AreaPicture& picture, const std::vector<uint8_t>& entries,
                    const std::array<int, kEntries>& palette, const SamColours& colours) {
    double sum = 0;
    int blocks = 0;
    for (int by = 0; by + 4 <= picture.height; by += 4)
        for (int bx = 0; bx + 4 <= picture.width; bx += 4, ++blocks) {
            Light want, shown;
            for (int y = by; y < by + 4; ++y)
                for (int x = bx; x < bx + 4; ++x) {
                    const size_t i = size_t(y) * size_t(picture.width) + size_t(x);
                    const Light& p = picture.light[i];
                    const Light& c = colours.light[size_t(palette[entries[i]])];
                    want.r += p.r, want.g += p.g, want.b += p.b;
                    shown.r += c.r, shown.g += c.g, shown.b += c.b;
                }
            sum += std::sqrt(squaredDistance(labOfLinear(want.r / 16, want.g / 16, want.b / 16),
                                             labOfLinear(shown.r / 16, shown.g / 16, shown.b / 16)));
        }
    return blocks ? sum / blocks : 0;
}

}  // namespace

void convertSamBest(Workspace& ws, const Settings& s) {
    Screen& sc = ws.screen;
    clearPixels(sc, false);
    const int base = clampBase(s.paletteBase);
    const SamColours colours(base);
    const PixelBounds px = pixelBounds(s.area);
    const std::array<int, 3> shift{s.adjustValue(1) - 127, s.adjustValue(2) - 127, s.adjustValue(3) - 127};
    AreaPicture picture{px.x1 - px.x0 + 1, px.y1 - px.y0 + 1, {}, {}};
    for (int y = px.y0; y <= px.y1; ++y)
        for (int x = px.x0; x <= px.x1; ++x) {
            auto level = [&](int16_t v, int c) { return clampInt(v + shift[size_t(c)], 0, 255); };
            const int r = level(ws.work.red(x, y), 0), g = level(ws.work.green(x, y), 1), b = level(ws.work.blue(x, y), 2);
            picture.light.push_back({float(linearOfLevel(r)), float(linearOfLevel(g)), float(linearOfLevel(b))});
            picture.lab.push_back(labOf(packRgb(r, g, b)));
        }
    // Both palettes dithered; the one whose result looks nearer the picture is kept.
    const std::vector<Bin> bins = binsOf(picture.lab, colours);
    std::array<int, kEntries> palette = chooseColours(bins, colours, false);
    std::vector<uint8_t> entries = dithered(picture, palette, colours, s);
    {
        const std::array<int, kEntries> covering = chooseColours(bins, colours, true);
        std::vector<uint8_t> other = dithered(picture, covering, colours, s);
        if (seenDistance(picture, other, covering, colours) < seenDistance(picture, entries, palette, colours)) {
            palette = covering;
            entries = std::move(other);
        }
    }
    for (int k = 0; k < kEntries; ++k) sc.samPalette[size_t(k)] = palette[size_t(k)];
    computePaletteRgb(sc, base);
    std::array<int, 16> counts{};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t e = entries[size_t(y) * size_t(picture.width) + size_t(x)];
            sc.pixel(px.x0 + x, px.y0 + y) = e;
            ++counts[e];
        }
    ws.report = paletteEntryReport(sc, counts, kEntries) + brightnessLines(s);
}

}  // namespace vextor
