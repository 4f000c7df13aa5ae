// The quality figure: CIEDE2000 between picture and result, mean and 95th percentile.
#include "quality/quality_figure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace vextor {

namespace {

// Results hold few colours (a palette and its mixes): their Lab values are kept by colour.
class LabCache {
public:
    const Lab& operator()(uint32_t rgb) {
        Slot& slot = slots_[(rgb * 2654435761u) >> (32 - kBits)];
        if (!slot.filled || slot.rgb != rgb) slot = {rgb, true, labOf(rgb)};
        return slot.lab;
    }

private:
    static constexpr int kBits = 12;
    struct Slot {
        uint32_t rgb = 0;
        bool filled = false;
        Lab lab;
    };
    std::array<Slot, size_t(1) << kBits> slots_{};
};

PixelRect clipped(PixelRect r, int width, int height) {
    const int x0 = std::clamp(r.x, 0, width), y0 = std::clamp(r.y, 0, height);
    const int x1 = std::clamp(r.x + r.width, x0, width), y1 = std::clamp(r.y + r.height, y0, height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Linear-light planes of an image's area, blurred by a Gaussian of sigma 1 (radius 3),
// edges extended; then each pixel in Lab.
std::vector<Lab> blurredLabOf(const RgbImage& image, PixelRect area) {
    constexpr std::array<double, 4> kTaps = {1.0, 0.60653066, 0.13533528, 0.011108997};
    double sum = kTaps[0];
    for (size_t i = 1; i < kTaps.size(); ++i) sum += 2.0 * kTaps[i];
    const int w = area.width, h = area.height;
    std::array<std::vector<double>, 3> plane, tmp;
    for (int c = 0; c < 3; ++c) {
        plane[size_t(c)].resize(size_t(w) * size_t(h));
        tmp[size_t(c)].resize(size_t(w) * size_t(h));
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb = image.at(area.x + x, area.y + y);
            for (int c = 0; c < 3; ++c)
                plane[size_t(c)][size_t(y * w + x)] = linearOfLevel(int((rgb >> (8 * c)) & 0xFF));
        }
    auto pass = [&](const std::vector<double>& in, std::vector<double>& out, bool across) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double v = 0;
                for (int k = -3; k <= 3; ++k) {
                    const int sx = across ? std::clamp(x + k, 0, w - 1) : x;
                    const int sy = across ? y : std::clamp(y + k, 0, h - 1);
                    v += kTaps[size_t(std::abs(k))] * in[size_t(sy * w + sx)];
                }
                out[size_t(y * w + x)] = v / sum;
            }
    };
    for (int c = 0; c < 3; ++c) {
        pass(plane[size_t(c)], tmp[size_t(c)], true);
        pass(tmp[size_t(c)], plane[size_t(c)], false);
    }
    std::vector<Lab> lab(size_t(w) * size_t(h));
    for (size_t i = 0; i < lab.size(); ++i) lab[i] = labOfLinear(plane[0][i], plane[1][i], plane[2][i]);
    return lab;
}

}  // namespace

PixelRect pixelRectOf(const Area& cells) {
    return {8 * cells.x1, 8 * cells.y1, 8 * (cells.x2 - cells.x1 + 1), 8 * (cells.y2 - cells.y1 + 1)};
}

RgbImage perceivedView(const RgbImage& result, int width, int height) {
    if (result.width == width && result.height == height) return result;
    RgbImage view(width, height);
    const int fx = std::max(1, result.width / std::max(1, width));
    const int fy = std::max(1, result.height / std::max(1, height));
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
            for (int c = 0; c < 3; ++c) {
                const double target = lin[c] / (fx * fy);
                int lo = 0, hi = 255;
                while (lo < hi) {
                    const int mid = (lo + hi) / 2;
                    if (linearOfLevel(mid) < target) lo = mid + 1;
                    else hi = mid;
                }
                if (lo > 0 && target - linearOfLevel(lo - 1) < linearOfLevel(lo) - target) --lo;
                level[c] = lo;
            }
            view.set(x, y, packRgb(level[0], level[1], level[2]));
        }
    return view;
}

QualityReference::QualityReference(const RgbImage& picture, PixelRect area, Blur blur)
    : width_(picture.width), height_(picture.height), area_(clipped(area, picture.width, picture.height)) {
    if (blur == Blur::Yes && area_.width > 0 && area_.height > 0) blurredLab_ = blurredLabOf(picture, area_);
    lab_.reserve(size_t(area_.width) * size_t(area_.height));
    LabCache cache;
    for (int y = area_.y; y < area_.y + area_.height; ++y)
        for (int x = area_.x; x < area_.x + area_.width; ++x) {
            const uint32_t rgb = picture.at(x, y);
            lab_.push_back(cache(rgb));
        }
}

QualityFigure QualityReference::measure(const RgbImage& result) const {
    const RgbImage view = perceivedView(result, width_, height_);
    std::vector<float> differences;
    differences.reserve(lab_.size());
    LabCache cache;
    double sum = 0;
    size_t i = 0;
    for (int y = area_.y; y < area_.y + area_.height; ++y)
        for (int x = area_.x; x < area_.x + area_.width; ++x) {
            const double d = deltaE2000(lab_[i++], cache(view.at(x, y)));
            sum += d;
            differences.push_back(float(d));
        }
    QualityFigure figure;
    if (differences.empty()) return figure;
    figure.mean = sum / double(differences.size());
    const size_t rank = std::min(differences.size() - 1, size_t(std::ceil(0.95 * double(differences.size()))) - 1);
    std::nth_element(differences.begin(), differences.begin() + std::ptrdiff_t(rank), differences.end());
    figure.p95 = differences[rank];
    return figure;
}

double QualityReference::blurredMean(const RgbImage& result) const {
    if (blurredLab_.empty()) return 0;
    const RgbImage view = perceivedView(result, width_, height_);
    const std::vector<Lab> seen = blurredLabOf(view, area_);
    double sum = 0;
    for (size_t i = 0; i < seen.size(); ++i) sum += deltaE2000(blurredLab_[i], seen[i]);
    return sum / double(seen.size());
}

QualityFigure measureQuality(const RgbImage& picture, const RgbImage& result, PixelRect area) {
    return QualityReference(picture, area).measure(result);
}

std::string qualityText(const QualityFigure& figure) {
    char text[32];
    std::snprintf(text, sizeof text, "\xCE\x94""E %.1f", figure.mean);
    return text;
}

}  // namespace vextor
