#include "picture/fitting.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/screen_size.h"

namespace vextor {

Point snappedOffset(const FitState& fit) {
    if (fit.fitting != Fitting::Original) return fit.offset;
    return {snapDown(fit.offset.x, fit.snapX), snapDown(fit.offset.y, fit.snapY)};
}

Size aspectSize(int width, int height, int tw, int th, Fitting fitting) {
    const int64_t w = std::max(width, 1), h = std::max(height, 1);
    // Wider than the target: Contain matches the widths, Cover the heights.
    const bool matchWidth = (w * th >= h * tw) == (fitting == Fitting::Contain);
    // A very long picture's cover stretch is only ever computed in part; the cap keeps its size an int.
    auto rounded = [](int64_t num, int64_t den) { return int(std::min<int64_t>((2 * num + den) / (2 * den), 1 << 28)); };
    Size s = matchWidth ? Size{tw, rounded(h * tw, w)} : Size{rounded(w * th, h), th};
    if (fitting == Fitting::Cover) return {std::max(s.width, tw), std::max(s.height, th)};
    return {std::clamp(s.width, 1, tw), std::clamp(s.height, 1, th)};
}

namespace {

// The target of a geometry: the screen, or the 512 x 384 the wide layouts read.
Size targetOf(int geometry) { return geometry == 0 ? Size{kScreenWidth, kScreenHeight} : Size{512, 384}; }

// A cover crop starts at the centre of the part of the scaled picture that does not fit, moved by
// the offset, and stays within the picture. Spare and offset count pairs of pixels for the wide
// geometries, as their offsets always do.
int coverStart(int spare, int offset) { return std::clamp(spare / 2 + offset, 0, spare); }
int coverUnit(int geometry) { return geometry == 0 ? 1 : 2; }

}  // namespace

OffsetRange offsetRange(const FitState& fit, int width, int height, int geometry) {
    if (fit.fitting == Fitting::Original) return {{0, 0}, dragLimits(width, height, geometry)};
    if (fit.fitting != Fitting::Cover) return {};
    const Size target = targetOf(geometry);
    const Size scaled = aspectSize(width, height, target.width, target.height, Fitting::Cover);
    const int unit = coverUnit(geometry);
    const int spareX = (scaled.width - target.width) / unit, spareY = (scaled.height - target.height) / unit;
    // The offsets at which coverStart reaches 0 and the spare.
    return {{-(spareX / 2), -(spareY / 2)}, {spareX - spareX / 2, spareY - spareY / 2}};
}

FitState placedFit(const FitState& fit, int width, int height, int geometry) {
    const OffsetRange range = offsetRange(fit, width, height, geometry);
    FitState placed = fit;
    placed.offset = {std::clamp(fit.offset.x, range.lo.x, range.hi.x), std::clamp(fit.offset.y, range.lo.y, range.hi.y)};
    return placed;
}

namespace {

// Coverage weights of one destination cell over the source cells of one axis: the destination
// cell d covers source interval [d * n / m, (d + 1) * n / m). Only the cells first..first+count-1.
struct Span {
    // Source cell of weights[0]; weights[i] belongs to cell first + i.
    int first;
    std::vector<float> weights;  // one per covered source cell, summing to 1
};

std::vector<Span> coverage(int srcLen, int dstLen, int firstCell, int count) {
    std::vector<Span> spans(static_cast<size_t>(count));
    const double scale = double(srcLen) / dstLen;
    for (int k = 0; k < count; ++k) {
        const int d = firstCell + k;
        const double lo = d * scale, hi = (d + 1) * scale;
        const int first = int(std::floor(lo));
        const int last = std::min(srcLen - 1, int(std::ceil(hi)) - 1);
        Span& sp = spans[size_t(k)];
        sp.first = first;
        for (int i = first; i <= last; ++i) {
            const double w = std::min<double>(hi, i + 1) - std::max<double>(lo, i);
            sp.weights.push_back(float(w / scale));
        }
    }
    return spans;
}

// The w x h window at (x0, y0) of the source stretched to sw x sh, computing only that window,
// so a cover fit of a very long picture never holds its whole stretch.
RgbImage stretchWindow(const RgbImage& src, int sw, int sh, int x0, int y0, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0) return RgbImage(w, h);
    RgbImage out = RgbImage::unfilled(w, h);  // every pixel is written below
    const auto xs = coverage(src.width, sw, x0, w);
    const auto ys = coverage(src.height, sh, y0, h);
    const int rowLo = ys.front().first, rowHi = ys.back().first + int(ys.back().weights.size());
    // Horizontal pass into float rows, then the vertical pass; three channels per pixel.
    std::vector<float> rows(size_t(rowHi - rowLo) * size_t(w) * 3);
    for (int y = rowLo; y < rowHi; ++y) {
        const uint32_t* line = &src.pixels[size_t(y) * size_t(src.width)];
        float* dst = &rows[size_t(y - rowLo) * size_t(w) * 3];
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
                const float* p = &rows[(size_t(sp.first - rowLo) + i) * size_t(w) * 3 + size_t(x) * 3];
                r += sp.weights[i] * p[0];
                g += sp.weights[i] * p[1];
                b += sp.weights[i] * p[2];
            }
            out.set(x, y, packRgb(channel(r), channel(g), channel(b)));
        }
    }
    return out;
}

}  // namespace

RgbImage stretchAreaAverage(const RgbImage& src, int w, int h) { return stretchWindow(src, w, h, 0, 0, w, h); }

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

namespace {

// The source fitted to `target` with its aspect ratio kept: centred on black (Contain), or the
// centred crop moved by `offset` (Cover).
RgbImage aspectFit(const RgbImage& source, int geometry, Fitting fitting, Point offset) {
    const Size target = targetOf(geometry);
    const int unit = coverUnit(geometry);
    const Size scaled = aspectSize(source.width, source.height, target.width, target.height, fitting);
    const int spareX = scaled.width - target.width, spareY = scaled.height - target.height;
    if (fitting == Fitting::Contain)
        return cutRectangle(stretchAreaAverage(source, scaled.width, scaled.height), spareX / 2, spareY / 2,
                            target.width, target.height);
    const int x = coverStart(spareX / unit, offset.x) * unit, y = coverStart(spareY / unit, offset.y) * unit;
    return stretchWindow(source, scaled.width, scaled.height, x, y, target.width, target.height);
}

}  // namespace

FittedPictures fitPicture(const RgbImage& source, const FitState& fit, int geometry) {
    FittedPictures pics;
    pics.source = &source;
    if (fit.fitting == Fitting::Contain || fit.fitting == Fitting::Cover) {
        // As under "Automatic resize x/y", the view is fitted from the source, not from the copy.
        pics.fittedView = aspectFit(source, 0, fit.fitting, fit.offset);
        if (fit.fitting == Fitting::Contain) {
            const Size scaled = aspectSize(source.width, source.height, kScreenWidth, kScreenHeight, Fitting::Contain);
            pics.covered = {(kScreenWidth - scaled.width) / 2, (kScreenHeight - scaled.height) / 2, scaled.width,
                            scaled.height};
        }
        if (geometry != 0) pics.scaledCopy = aspectFit(source, geometry, fit.fitting, fit.offset);
        return pics;
    }
    if (fit.fitting == Fitting::Auto) {
        pics.fittedView = stretchAreaAverage(source, kScreenWidth, kScreenHeight);
        if (geometry != 0) pics.scaledCopy = stretchAreaAverage(source, 512, 384);
        return pics;
    }
    const Point s = snappedOffset(fit);
    if (geometry == 0) {
        pics.fittedView = cutRectangle(source, s.x, s.y, kScreenWidth, kScreenHeight);
        pics.covered = intersected({0, 0, source.width - s.x, source.height - s.y}, {});
    } else {
        pics.fittedView = stretchAreaAverage(cutRectangle(source, 2 * s.x, 2 * s.y, 512, 384),
                                             kScreenWidth, kScreenHeight);
        // A view pixel halves two source pixels; one the source reaches at all is its own.
        const int w = source.width - 2 * s.x, h = source.height - 2 * s.y;
        pics.covered = intersected({0, 0, (w + 1) / 2, (h + 1) / 2}, {});
    }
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

namespace {

// std::nearbyint under the default rounding for |v| < 2^51: adding 2^52 of v's sign leaves no
// fraction bits, so the sum is v rounded half to even. Plain arithmetic, so loops vectorise.
double nearestEven(double v) {
    const double big = std::copysign(0x1p52, v);
    return (v + big) - big;
}

// The grey of one mask (blue 1, red 2, green 4): the weighted forms round each product to
// single precision, then sum and divide wider.
template <int Mask, bool Weighted>
int greyForm(int r, int g, int b) {
    const double pr = double(3.0f * float(r)), pg = double(5.9f * float(g)), pb = double(1.1f * float(b));
    auto nearest = [](double v) { return int(nearestEven(v)); };
    if constexpr (Mask == 0) return 0;
    else if constexpr (Mask == 1) return b;
    else if constexpr (Mask == 2) return r;
    else if constexpr (Mask == 3) return Weighted ? nearest((pr + pb) / double(4.1f)) : (r + b) >> 1;
    else if constexpr (Mask == 4) return g;
    else if constexpr (Mask == 5) return Weighted ? nearest((pg + pb) / 7.0) : (g + b) >> 1;
    else if constexpr (Mask == 6) return Weighted ? nearest((pr + pg) / double(8.9f)) : (r + g) >> 1;
    else return Weighted ? nearest((pr + pg + pb) / 10.0) : (r + g + b) / 3;
}

// use(form) with the form of (mask, weighted) chosen once, so a loop inside `use` runs one
// form without a switch per pixel.
template <typename Use>
decltype(auto) withGreyForm(int mask, bool weighted, Use&& use) {
    auto pick = [&]<bool W>(std::bool_constant<W>) -> decltype(auto) {
        switch (mask & 7) {
        case 0: return use(greyForm<0, W>);
        case 1: return use(greyForm<1, W>);
        case 2: return use(greyForm<2, W>);
        case 3: return use(greyForm<3, W>);
        case 4: return use(greyForm<4, W>);
        case 5: return use(greyForm<5, W>);
        case 6: return use(greyForm<6, W>);
        default: return use(greyForm<7, W>);
        }
    };
    return weighted ? pick(std::true_type{}) : pick(std::false_type{});
}

}  // namespace

int grey(int r, int g, int b, int mask, bool weighted) {
    return withGreyForm(mask, weighted, [&](auto form) { return form(r, g, b); });
}

void greyRow(const int16_t* r, const int16_t* g, const int16_t* b, int16_t* out, int count, int mask, bool weighted) {
    withGreyForm(mask, weighted, [&](auto form) {
        for (int x = 0; x < count; ++x) out[x] = int16_t(form(r[x], g[x], b[x]));
    });
}

RgbImage greyPicture(const RgbImage& picture, int mask, bool weighted) {
    RgbImage out = RgbImage::unfilled(picture.width, picture.height);
    withGreyForm(mask, weighted, [&](auto form) {
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            const uint32_t c = picture.pixels[i];
            const int g = clampInt(form(redOf(c), greenOf(c), blueOf(c)), 0, 255);
            out.pixels[i] = packRgb(g, g, g);
        }
    });
    return out;
}


namespace {

// The 512 x 384 rectangle of the full copy that the wide geometries read; a scaled copy is
// already that rectangle.
RgbImage wideCut(const FittedPictures& pics, Point offset) {
    if (!pics.scaledCopy.empty()) return pics.scaledCopy;
    return cutRectangle(pics.fullCopy(), 2 * offset.x, 2 * offset.y, 512, 384);
}

}  // namespace

void buildWorkPicture(WorkPicture& work, const FittedPictures& pics, Point offset, int geometry,
                      int mask, bool weighted) {
    if (geometry == 0) {
        const RgbImage& v = pics.fittedView;
        for (int y = 0; y < kScreenHeight; ++y) {
            const uint32_t* row = &v.pixels[size_t(y) * size_t(v.width)];
            int16_t *r = &work.red(0, y), *g = &work.green(0, y), *b = &work.blue(0, y);
            for (int x = 0; x < kScreenWidth; ++x)
                r[x] = int16_t(redOf(row[x])), g[x] = int16_t(greenOf(row[x])), b[x] = int16_t(blueOf(row[x]));
            greyRow(r, g, b, &work.grey(0, y), kScreenWidth, mask, weighted);
        }
        return;
    }
    const RgbImage cut = wideCut(pics, offset);
    if (geometry == 1) {
        withGreyForm(mask, weighted, [&](auto form) {
            auto greyOf = [&](uint32_t c) { return form(redOf(c), greenOf(c), blueOf(c)); };
            for (int y = 0; y < 192; ++y)
                for (int x = 0; x < 512; ++x)
                    work.grey(x, y) = int16_t((greyOf(cut.at(x, 2 * y)) + greyOf(cut.at(x, 2 * y + 1))) >> 1);
        });
    } else if (geometry == 2) {
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 512; ++x) {
                const uint32_t a = cut.at(x, 2 * y), b = cut.at(x, 2 * y + 1);
                work.red(x, y) = int16_t((redOf(a) + redOf(b)) >> 1);
                work.green(x, y) = int16_t((greenOf(a) + greenOf(b)) >> 1);
                work.blue(x, y) = int16_t((blueOf(a) + blueOf(b)) >> 1);
            }
    } else {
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
