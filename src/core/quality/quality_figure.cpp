// The quality figure: CIEDE2000 between picture and result, mean and 95th percentile.
#include "quality/quality_figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vextor {

namespace {

// Lab's a and b are far from overflow, and std::hypot's care costs more than the conversion.
float chromaOf(const Lab& lab) { return float(std::sqrt(lab.a * lab.a + lab.b * lab.b)); }

LabPlanes planesFrom(const std::vector<float>& buffer, size_t from) {
    const size_t count = buffer.size() / 4;
    const float* p = buffer.data() + from;
    return {p, p + count, p + 2 * count, p + 3 * count};
}

// Colours go to the batch difference a short run at a time, so that they stay in the cache.
constexpr int kRun = 256;

// A colour ready for the batch difference, and its plane of differences if one is kept.
struct ColourEntry {
    uint32_t rgb = ~0u;  // none: no 24-bit colour
    float L = 0, a = 0, b = 0, chroma = 0;
    const float* plane = nullptr;
};

ColourEntry entryOf(uint32_t rgb) {
    const Lab lab = labOf(rgb);
    return {rgb, float(lab.L), float(lab.a), float(lab.b), chromaOf(lab)};
}

// Results hold few colours (a palette and its mixes): their Lab values are kept by colour,
// ready for the batch difference, with the plane of those that have one.
class LabCache {
public:
    explicit LabCache(const DifferencePlanes* planes = nullptr) : planes_(planes), slots_(size_t(1) << kBits) {}
    const ColourEntry& operator()(uint32_t rgb) {
        rgb &= 0xFFFFFF;
        ColourEntry& slot = slots_[(rgb * 2654435761u) >> (32 - kBits)];
        if (slot.rgb != rgb) {
            slot = entryOf(rgb);
            if (planes_) slot.plane = planes_->planeOf(rgb);
        }
        return slot;
    }

private:
    static constexpr int kBits = 12;
    const DifferencePlanes* planes_;
    std::vector<ColourEntry> slots_;
};

// The mean and the 95th percentile of the differences. The percentile is found exactly without
// sorting them all: a sample brackets it, one pass counts the values below the bracket and keeps
// those inside it, and only those are searched (all of them in the rare case the bracket missed).
QualityFigure figureOf(std::vector<float>& differences) {
    const size_t n = differences.size();
    const size_t rank = std::min(n - 1, size_t(std::ceil(0.95 * double(n))) - 1);
    constexpr size_t kSampleStride = 32;
    std::vector<float> sample;
    for (size_t i = 0; i < n; i += kSampleStride) sample.push_back(differences[i]);
    auto sampled = [&](double fraction) {
        const auto at = sample.begin() + std::ptrdiff_t(std::min(sample.size() - 1, size_t(fraction * double(sample.size()))));
        std::nth_element(sample.begin(), at, sample.end());
        return *at;
    };
    const float low = sampled(0.93), high = sampled(0.97);
    // One pass: four sums taking turns, so that no add waits for the one before, and the count
    // below the bracket and the values inside it.
    double sums[4] = {0, 0, 0, 0};
    size_t below = 0;
    std::vector<float> inside;
    inside.reserve(n / 16);
    auto count = [&](float d) {
        below += d < low;
        if (d >= low && d <= high) inside.push_back(d);
    };
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        for (size_t k = 0; k < 4; ++k) {
            sums[k] += double(differences[i + k]);
            count(differences[i + k]);
        }
    for (; i < n; ++i) {
        sums[0] += double(differences[i]);
        count(differences[i]);
    }
    const double mean = (sums[0] + sums[1] + sums[2] + sums[3]) / double(n);
    if (rank < below || rank >= below + inside.size()) {
        std::nth_element(differences.begin(), differences.begin() + std::ptrdiff_t(rank), differences.end());
        return {mean, differences[rank]};
    }
    std::nth_element(inside.begin(), inside.begin() + std::ptrdiff_t(rank - below), inside.end());
    return {mean, inside[rank - below]};
}

// The differences of the `m` pixels of a run at run[gathered[j]] to the colours `colours`
// (gathered the same way), written to out[gathered[j]].
void differencesOfSome(const LabPlanes& run, const LabPlanes& colours, const int* gathered, int m, float* out) {
    float L[kRun], a[kRun], b[kRun], chroma[kRun], d[kRun];
    for (int j = 0; j < m; ++j) {
        const auto k = size_t(gathered[j]);
        L[j] = run.L[k], a[j] = run.a[k], b[j] = run.b[k], chroma[j] = run.chroma[k];
    }
    deltaE2000Batch({L, a, b, chroma}, colours, d, size_t(m));
    for (int j = 0; j < m; ++j) out[gathered[j]] = d[j];
}

PixelRect clipped(PixelRect r, int width, int height) {
    const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    const int x1 = std::clamp(r.x + r.width, x0, width), y1 = std::clamp(r.y + r.height, y0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The linear light of each sRGB level, in single precision.
const std::array<float, 256>& linearLevels() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int level = 0; level < 256; ++level) t[size_t(level)] = float(linearOfLevel(level));
        return t;
    }();
    return table;
}

// Linear-light planes of an image's area, blurred by a Gaussian of sigma 1 (radius 3),
// edges extended; then each pixel in Lab, as planes.
std::vector<float> blurredLabOf(const RgbImage& image, PixelRect area) {
    constexpr int kRadius = 3;
    constexpr std::array<float, 4> kTaps = [] {
        constexpr std::array<double, 4> raw = {1.0, 0.60653066, 0.13533528, 0.011108997};
        const double sum = raw[0] + 2 * (raw[1] + raw[2] + raw[3]);
        return std::array<float, 4>{float(raw[0] / sum), float(raw[1] / sum), float(raw[2] / sum), float(raw[3] / sum)};
    }();
    const auto& linear = linearLevels();
    const int w = area.width, h = area.height;
    const size_t count = size_t(w) * size_t(h);
    if (count == 0) return {};
    std::vector<float> across(3 * count), light(3 * count);
    // Across: each row's light with its end pixels repeated, so the taps need no bounds.
    std::vector<float> row(size_t(w + 2 * kRadius));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < h; ++y) {
            const uint32_t* pixels = &image.pixels[size_t(area.y + y) * size_t(image.width) + size_t(area.x)];
            for (int x = 0; x < w; ++x) row[size_t(x + kRadius)] = linear[(pixels[x] >> (8 * c)) & 0xFF];
            for (int k = 0; k < kRadius; ++k) {
                row[size_t(k)] = row[kRadius];
                row[size_t(w + kRadius + k)] = row[size_t(w + kRadius - 1)];
            }
            float* out = &across[size_t(c) * count + size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x) {
                const float* r = &row[size_t(x + kRadius)];
                out[x] = kTaps[0] * r[0] + kTaps[1] * (r[-1] + r[1]) + kTaps[2] * (r[-2] + r[2]) + kTaps[3] * (r[-3] + r[3]);
            }
        }
    // Down: whole rows at a time, the rows beyond the edges being the edge rows.
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < h; ++y) {
            const float* rows[7];
            for (int k = -kRadius; k <= kRadius; ++k)
                rows[k + kRadius] = &across[size_t(c) * count + size_t(std::clamp(y + k, 0, h - 1)) * size_t(w)];
            float* out = &light[size_t(c) * count + size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x)
                out[x] = kTaps[0] * rows[3][x] + kTaps[1] * (rows[2][x] + rows[4][x]) +
                         kTaps[2] * (rows[1][x] + rows[5][x]) + kTaps[3] * (rows[0][x] + rows[6][x]);
        }
    std::vector<float> lab(4 * count);
    labOfLinearBatch(&light[0], &light[count], &light[2 * count], &lab[0], &lab[count], &lab[2 * count], count);
    for (size_t i = 0; i < count; ++i)
        lab[3 * count + i] = std::sqrt(lab[count + i] * lab[count + i] + lab[2 * count + i] * lab[2 * count + i]);
    return lab;
}

// The sRGB level nearest a linear-light value.
int levelOfLinear(double target) {
    int lo = 0, hi = 255;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (linearOfLevel(mid) < target) lo = mid + 1;
        else hi = mid;
    }
    if (lo > 0 && target - linearOfLevel(lo - 1) < linearOfLevel(lo) - target) --lo;
    return lo;
}

// Every pair of levels mixed as light, made once: most mixed results mix pairs (512-pixel
// modes), and a search per channel and pixel cost more than the conversion.
using PairMixes = std::array<uint8_t, 256 * 256>;
const PairMixes& pairMixes() {
    static const PairMixes table = [] {
        PairMixes t{};
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b)
                t[size_t(a * 256 + b)] = uint8_t(levelOfLinear((linearOfLevel(a) + linearOfLevel(b)) / 2));
        return t;
    }();
    return table;
}

// Mixes first[k * advance] with second[k * advance] into out[k] for `count` pixels.
void mixPairs(const uint32_t* first, const uint32_t* second, size_t advance, uint32_t* out, int count) {
    const PairMixes& mix = pairMixes();
    auto channel = [&](uint32_t a, uint32_t b, int shift) {
        return uint32_t(mix[size_t(((a >> shift) & 0xFF) << 8 | ((b >> shift) & 0xFF))]) << shift;
    };
    for (int k = 0; k < count; ++k) {
        const uint32_t a = first[size_t(k) * advance], b = second[size_t(k) * advance];
        out[k] = channel(a, b, 0) | channel(a, b, 8) | channel(a, b, 16);
    }
}

}  // namespace

PixelRect pixelRectOf(const Area& cells) {
    return {8 * cells.x1, 8 * cells.y1, 8 * (cells.x2 - cells.x1 + 1), 8 * (cells.y2 - cells.y1 + 1)};
}

PixelRect measuredRect(PixelRect covered, const Area& cells) { return intersected(pixelRectOf(cells), covered); }

RgbImage measuredPicture(const RgbImage& fitted, const Settings& s, bool shownInGrey) {
    return shownInGrey ? greyPicture(fitted, s.greyMask(), s.rgbWeighted) : fitted;
}

RgbImage perceivedView(const RgbImage& result, int width, int height) {
    if (result.width == width && result.height == height) return result;
    RgbImage view(width, height);
    const int fx = std::max(1, result.width / std::max(1, width));
    const int fy = std::max(1, result.height / std::max(1, height));
    if (fx * fy == 2 && fx * width <= result.width && fy * height <= result.height) {
        // Neighbours across, or lines one above the other.
        const size_t second = fx == 2 ? 1 : size_t(result.width);
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = &result.pixels[size_t(fy * y) * size_t(result.width)];
            mixPairs(row, row + second, size_t(fx), &view.pixels[size_t(y) * size_t(width)], width);
        }
        return view;
    }
    for (int y = 0; y < height && y * fy < result.height; ++y)
        for (int x = 0; x < width && x * fx < result.width; ++x) {
            double lin[3] = {0, 0, 0};
            for (int j = 0; j < fy; ++j)
                for (int i = 0; i < fx; ++i) {
                    const uint32_t rgb = result.at(std::min(x * fx + i, result.width - 1),
                                                   std::min(y * fy + j, result.height - 1));
                    for (int c = 0; c < 3; ++c) lin[c] += linearOfLevel(int((rgb >> (8 * c)) & 0xFF));
                }
            // Back to the nearest sRGB level of the mixed light.
            int level[3];
            for (int c = 0; c < 3; ++c) level[c] = levelOfLinear(lin[c] / (fx * fy));
            view.set(x, y, packRgb(level[0], level[1], level[2]));
        }
    return view;
}

LabPicture seenLabOf(const RgbImage& picture, PixelRect rect) { return {rect, blurredLabOf(picture, rect)}; }

LabPicture labPictureOf(const RgbImage& picture, PixelRect rect) {
    LabPicture lab{rect, {}};
    const size_t count = size_t(rect.width) * size_t(rect.height);
    lab.planes.resize(4 * count);
    LabCache cache;
    size_t i = 0;
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x, ++i) {
            const ColourEntry& e = cache(picture.at(x, y));
            lab.planes[i] = e.L;
            lab.planes[count + i] = e.a;
            lab.planes[2 * count + i] = e.b;
            lab.planes[3 * count + i] = e.chroma;
        }
    return lab;
}

QualityReference::QualityReference(const RgbImage& picture, PixelRect area)
    : width_(picture.width), height_(picture.height), area_(clipped(area, picture.width, picture.height)),
      lab_(std::make_shared<const LabPicture>(labPictureOf(picture, area_))), blurredLab_(blurredLabOf(picture, area_)) {}

DifferencePlanes::DifferencePlanes(std::shared_ptr<const LabPicture> lab, std::span<const uint32_t> colours)
    : lab_(std::move(lab)), count_(colours.size()), planes_(std::make_unique<Plane[]>(colours.size())) {
    for (size_t i = 0; i < count_; ++i) planes_[i].rgb = colours[i] & 0xFFFFFF;
}

const float* DifferencePlanes::planeOf(uint32_t rgb) const {
    for (size_t i = 0; i < count_; ++i) {
        Plane& p = planes_[i];
        if (p.rgb != rgb) continue;
        std::call_once(p.made, [&] {
            // Against one colour in runs, exactly as a measure takes them against a result.
            const ColourEntry e = entryOf(rgb);
            std::array<float, kRun> L, a, b, chroma;
            L.fill(e.L), a.fill(e.a), b.fill(e.b), chroma.fill(e.chroma);
            const size_t count = lab_->planes.size() / 4;
            p.differences = std::make_unique_for_overwrite<float[]>(count);  // every value written below
            for (size_t at = 0; at < count; at += kRun)
                deltaE2000Batch(planesFrom(lab_->planes, at), {L.data(), a.data(), b.data(), chroma.data()},
                                &p.differences[at], std::min(size_t(kRun), count - at));
        });
        return p.differences.get();
    }
    return nullptr;
}

QualityReference::QualityReference(std::shared_ptr<const LabPicture> lab, const RgbImage& cutOut, Point cut,
                                   PixelRect area, std::shared_ptr<const DifferencePlanes> planes)
    : width_(cutOut.width), height_(cutOut.height), area_(clipped(area, cutOut.width, cutOut.height)),
      lab_(std::move(lab)),
      labStart_(size_t(cut.y + area_.y - lab_->rect.y) * size_t(lab_->rect.width) +
                size_t(cut.x + area_.x - lab_->rect.x)),
      differencePlanes_(std::move(planes)), blurredLab_(blurredLabOf(cutOut, area_)) {}

void QualityReference::keepDifferencePlanes(std::span<const uint32_t> colours) {
    differencePlanes_ = std::make_shared<const DifferencePlanes>(lab_, colours);
}

QualityFigure QualityReference::measure(const RgbImage& result) const {
    const size_t count = size_t(area_.width) * size_t(area_.height);
    if (count == 0) return {};
    const bool asIs = result.width == width_ && result.height == height_;
    const RgbImage mixed = asIs ? RgbImage() : perceivedView(result, width_, height_);
    const RgbImage& view = asIs ? result : mixed;
    // The result's colours with a plane of differences are read from it, the others go to the batch.
    float L[kRun], a[kRun], b[kRun], chroma[kRun];
    int gathered[kRun];  // where in the run each colour sent to the batch stands
    std::vector<float> differences(count);
    LabCache cache(differencePlanes_.get());
    size_t i = 0;
    for (int y = 0; y < area_.height; ++y)
        for (int x0 = 0; x0 < area_.width; x0 += kRun) {
            const int n = std::min(kRun, area_.width - x0);
            const uint32_t* row = &view.pixels[size_t(area_.y + y) * size_t(view.width) + size_t(area_.x + x0)];
            const size_t at = labStart_ + size_t(y) * size_t(lab_->rect.width) + size_t(x0);
            int m = 0;
            for (int k = 0; k < n; ++k) {
                const ColourEntry& e = cache(row[k]);
                if (e.plane) {
                    differences[i + size_t(k)] = e.plane[at + size_t(k)];
                    continue;
                }
                L[m] = e.L;
                a[m] = e.a;
                b[m] = e.b;
                chroma[m] = e.chroma;
                gathered[m++] = k;
            }
            if (m == n) deltaE2000Batch(planesFrom(lab_->planes, at), {L, a, b, chroma}, &differences[i], size_t(n));
            else if (m > 0)
                differencesOfSome(planesFrom(lab_->planes, at), {L, a, b, chroma}, gathered, m, &differences[i]);
            i += size_t(n);
        }
    QualityFigure figure = figureOf(differences);
    figure.blurred = blurredMeanOf(view);
    return figure;
}

double QualityReference::blurredMeanOf(const RgbImage& view) const {
    const std::vector<float> seen = blurredLabOf(view, area_);
    std::vector<float> differences(seen.size() / 4);
    deltaE2000Batch(planesFrom(blurredLab_, 0), planesFrom(seen, 0), differences.data(), differences.size());
    double sum = 0;
    for (float d : differences) sum += double(d);
    return sum / double(differences.size());
}

QualityFigure measureQuality(const RgbImage& picture, const RgbImage& result, PixelRect area) {
    return QualityReference(picture, area).measure(result);
}

const char* const kQualityExplanation =
    "How far the screen looks from the picture: the mean CIEDE2000 colour difference of the two after a "
    "1-pixel blur in linear light (as the eye mixes neighbouring pixels), over the picture's own part of the "
    "conversion area; a result shown in grey is compared with the picture's greys. Lower is closer; below "
    "about 2 the difference is hard to see.";

std::string qualityText(const QualityFigure& figure) {
    char text[32];
    std::snprintf(text, sizeof text, "\xCE\x94""E %.1f", figure.blurred);
    return text;
}

}  // namespace vextor
