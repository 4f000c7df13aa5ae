/*
 * Fits a source picture to the screen by cutting or stretching it, then spreads the result over
 * the planes of the work picture. Control runs from fitPicture, which prepares the view and
 * settles what the full copy is, to buildWorkPicture, which reads the view for geometry 0 and a
 * 512 x 384 cut of the full copy otherwise. The view is cut at the snapped offset, while the work
 * picture of the wide geometries uses the offset as passed in. Both calls need the same geometry,
 * because the scaled copy is made only for a nonzero one.
 */
#include "picture/fitting.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/screen_size.h"

namespace vextor {

Point snappedOffset(const FitState& fit) {
    return {snapDown(fit.offset.x, fit.snapX), snapDown(fit.offset.y, fit.snapY)};
}

namespace {

// Coverage weights of one destination cell over the source cells of one axis: the destination
// cell d covers source interval [d * n / m, (d + 1) * n / m).
struct Span {
    // Source cell of weights[0]; weights[i] belongs to cell first + i.
    int first;
    std::vector<float> weights;  // one per covered source cell, summing to 1
};

// Both lengths must be above zero. Three source cells over two destination cells give a scale of
// 1.5: cell 0 covers [0, 1.5) with weights 2/3 and 1/3, cell 1 covers [1.5, 3) with 1/3 and 2/3.
std::vector<Span> coverage(int srcLen, int dstLen) {
    std::vector<Span> spans(static_cast<size_t>(dstLen));
    const double scale = double(srcLen) / dstLen;
    for (int d = 0; d < dstLen; ++d) {
        const double lo = d * scale, hi = (d + 1) * scale;
        const int first = int(std::floor(lo));
        // The interval is open at its end, so a whole hi leaves out the source cell that starts
        // there. The min keeps a hi rounded slightly above srcLen from naming a cell past the
        // last.
        const int last = std::min(srcLen - 1, int(std::ceil(hi)) - 1);
        Span& sp = spans[size_t(d)];
        sp.first = first;
        for (int i = first; i <= last; ++i) {
            const double w = std::min<double>(hi, i + 1) - std::max<double>(lo, i);
            sp.weights.push_back(float(w / scale));
        }
    }
    return spans;
}

}  // namespace

// Averages along x, then along y, which gives the same weighting as whole rectangles for far fewer
// products. The sums stay floats between the passes, so rounding happens once. An empty source
// gives a black picture.
RgbImage stretchAreaAverage(const RgbImage& src, int w, int h) {
    RgbImage out(w, h);
    if (src.empty() || w <= 0 || h <= 0) return out;
    const auto xs = coverage(src.width, w);
    const auto ys = coverage(src.height, h);
    // Horizontal pass into float rows, then the vertical pass; three channels per pixel.
    std::vector<float> rows(size_t(src.height) * size_t(w) * 3);
    for (int y = 0; y < src.height; ++y) {
        const uint32_t* line = &src.pixels[size_t(y) * size_t(src.width)];
        float* dst = &rows[size_t(y) * size_t(w) * 3];
        for (int x = 0; x < w; ++x) {
            const Span& sp = xs[size_t(x)];
            float r = 0, g = 0, b = 0;
            for (size_t i = 0; i < sp.weights.size(); ++i) {
                const uint32_t c = line[size_t(sp.first) + i];
                r += sp.weights[i] * float(redOf(c));
                g += sp.weights[i] * float(greenOf(c));
                b += sp.weights[i] * float(blueOf(c));
            }
            dst[3 * x] = r, dst[3 * x + 1] = g, dst[3 * x + 2] = b;
        }
    }
    // Half away from zero, as std::lround, without its library call: v + 0.5 is exact in double,
    // and the truncation of a negative sum only matters where the clamp gives 0 anyway.
    auto channel = [](float v) { return clampInt(int(double(v) + 0.5), 0, 255); };
    for (int y = 0; y < h; ++y) {
        const Span& sp = ys[size_t(y)];
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0;
            for (size_t i = 0; i < sp.weights.size(); ++i) {
                const float* p = &rows[(size_t(sp.first) + i) * size_t(w) * 3 + size_t(x) * 3];
                r += sp.weights[i] * p[0];
                g += sp.weights[i] * p[1];
                b += sp.weights[i] * p[2];
            }
            out.set(x, y, packRgb(channel(r), channel(g), channel(b)));
        }
    }
    return out;
}

// Clips the columns in source coordinates, then shifts them by x0 - x in the output. With x = -2,
// w = 5 and a source 10 wide, source columns 0..2 land in output columns 2..4.
RgbImage cutRectangle(const RgbImage& src, int x, int y, int w, int h) {
    RgbImage out(w, h);
    const int x0 = std::max(x, 0), x1 = std::min(x + w, src.width);
    for (int row = 0; row < h; ++row) {
        const int sy = y + row;
        // Must come before the copy, whose addresses and count hold only for a row and columns
        // inside the source. Skipped rows keep their initial black.
        if (sy < 0 || sy >= src.height || x0 >= x1) continue;
        std::copy_n(&src.pixels[size_t(sy) * size_t(src.width) + size_t(x0)], x1 - x0,
                    &out.pixels[size_t(row) * size_t(w) + size_t(x0 - x)]);
    }
    return out;
}

FittedPictures fitPicture(const RgbImage& source, const FitState& fit, int geometry) {
    FittedPictures pics;
    pics.source = &source;
    // The whole picture is used here, so the offset has no effect on the view.
    if (fit.autoResize) {
        pics.fittedView = stretchAreaAverage(source, kScreenWidth, kScreenHeight);
        if (geometry != 0) pics.scaledCopy = stretchAreaAverage(source, 512, 384);
        return pics;
    }
    const Point s = snappedOffset(fit);
    if (geometry == 0)
        pics.fittedView = cutRectangle(source, s.x, s.y, kScreenWidth, kScreenHeight);
    else
        pics.fittedView = stretchAreaAverage(cutRectangle(source, 2 * s.x, 2 * s.y, 512, 384),
                                             kScreenWidth, kScreenHeight);
    return pics;
}

std::string positionText(const FitState& fit) {
    const Point s = snappedOffset(fit);
    return "Pos: " + std::to_string(s.x) + "," + std::to_string(s.y);
}

// A picture no larger than the cut cannot move. The halving matches the doubled offset used when
// cutting and drops an odd pixel: width 801 gives 144, so the cut ends at column 800 and the last
// column stays out of reach.
Point dragLimits(int width, int height, int geometry) {
    if (geometry == 0) return {std::max(width - 256, 0), std::max(height - 192, 0)};
    return {std::max(width - 512, 0) >> 1, std::max(height - 384, 0) >> 1};
}

// Moving the pointer from 50 to 47 raises an offset of 10 to 13.
Point dragStep(Point offset, Point previousPointer, Point pointer, Point limits) {
    return {clampInt(offset.x + previousPointer.x - pointer.x, 0, limits.x),
            clampInt(offset.y + previousPointer.y - pointer.y, 0, limits.y)};
}

// Weighted pairs divide by the sum of their own weights, so equal components keep their level. Red
// 200 and blue 100 with mask 3 give 710 / 4.1, rounded to 173, against 150 unweighted. A single
// component ignores the weighting, and an empty mask gives 0.
int grey(int r, int g, int b, int mask, bool weighted) {
    // The weighted forms round each product to single precision, then sum and divide wider.
    const double pr = double(3.0f * float(r)), pg = double(5.9f * float(g)), pb = double(1.1f * float(b));
    auto nearest = [](double v) { return int(std::nearbyint(v)); };
    switch (mask & 7) {
    case 0: return 0;
    case 1: return b;
    case 2: return r;
    case 3: return weighted ? nearest((pr + pb) / double(4.1f)) : (r + b) >> 1;
    case 4: return g;
    case 5: return weighted ? nearest((pg + pb) / 7.0) : (g + b) >> 1;
    case 6: return weighted ? nearest((pr + pg) / double(8.9f)) : (r + g) >> 1;
    default: return weighted ? nearest((pr + pg + pb) / 10.0) : (r + g + b) / 3;
    }
}

namespace {

// The 512 x 384 rectangle of the full copy that the wide geometries read.
RgbImage wideCut(const FittedPictures& pics, Point offset) {
    return cutRectangle(pics.fullCopy(), 2 * offset.x, 2 * offset.y, 512, 384);
}

}  // namespace

// Geometry 0 fills all four planes, 1 only grey, and the others only red, green and blue; planes
// not filled keep their old contents. The mask and weighting therefore matter only for 0 and 1.
void buildWorkPicture(WorkPicture& work, const FittedPictures& pics, Point offset, int geometry,
                      int mask, bool weighted) {
    // A grey lookup per colour would need 16M entries; the formula is cheap enough per pixel.
    auto greyOf = [&](uint32_t c) { return grey(redOf(c), greenOf(c), blueOf(c), mask, weighted); };
    if (geometry == 0) {
        const RgbImage& v = pics.fittedView;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const uint32_t c = v.at(x, y);
                work.red(x, y) = int16_t(redOf(c));
                work.green(x, y) = int16_t(greenOf(c));
                work.blue(x, y) = int16_t(blueOf(c));
                work.grey(x, y) = int16_t(greyOf(c));
            }
        return;
    }
    const RgbImage cut = wideCut(pics, offset);
    // Each pixel becomes grey before its row pair is averaged, so the rounding in grey comes
    // first. Greys 100 and 103 give 101, as the shift drops the half.
    if (geometry == 1) {
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 512; ++x)
                work.grey(x, y) = int16_t((greyOf(cut.at(x, 2 * y)) + greyOf(cut.at(x, 2 * y + 1))) >> 1);
    } else if (geometry == 2) {
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 512; ++x) {
                const uint32_t a = cut.at(x, 2 * y), b = cut.at(x, 2 * y + 1);
                work.red(x, y) = int16_t((redOf(a) + redOf(b)) >> 1);
                work.green(x, y) = int16_t((greenOf(a) + greenOf(b)) >> 1);
                work.blue(x, y) = int16_t((blueOf(a) + blueOf(b)) >> 1);
            }
    } else {
        // Here columns are paired instead of rows, halving the width and keeping all 384 lines.
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 256; ++x) {
                const uint32_t a = cut.at(2 * x, y), b = cut.at(2 * x + 1, y);
                work.red(x, y) = int16_t((redOf(a) + redOf(b)) >> 1);
                work.green(x, y) = int16_t((greenOf(a) + greenOf(b)) >> 1);
                work.blue(x, y) = int16_t((blueOf(a) + blueOf(b)) >> 1);
            }
    }
}

}  // namespace vextor
