#pragma once
// How close a screen looks to its picture: CIEDE2000 colour differences between the fitted
// picture and the rendered result, pixel by pixel over the conversion area.
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/settings.h"
#include "picture/image.h"
#include "picture/lab.h"

namespace vextor {

struct QualityFigure {
    double mean = 0;  // mean CIEDE2000
    double p95 = 0;   // 95th percentile
};

// A pixel rectangle of the 256x192 picture.
struct PixelRect {
    int x = 0, y = 0, width = 256, height = 192;
};
// The pixels of the conversion area (its cells are 8x8).
PixelRect pixelRectOf(const Area& cells);

// A result as the eye takes it, at the picture's size: a result twice as wide (512-pixel
// modes) has each pair of neighbours mixed; two-screen and laced renders are mixed already.
RgbImage perceivedView(const RgbImage& result, int width, int height);

// The pixels of a rectangle of a picture in Lab, as four planes one after another: L, a, b and
// chroma, row by row.
struct LabPicture {
    PixelRect rect;  // where they stand in the picture
    std::vector<float> planes;
};
// The pixels of `rect` (inside the picture) in Lab.
LabPicture labPictureOf(const RgbImage& picture, PixelRect rect);

// The differences of every pixel of a Lab picture to each of a few colours that most results
// are drawn in (a screen's palette): a plane is worked out the first time a result holds its
// colour, then read by every later measure against the picture, from any thread. A plane costs
// about what one measure does, so it pays only where many results are measured.
class DifferencePlanes {
public:
    DifferencePlanes(std::shared_ptr<const LabPicture> lab, std::span<const uint32_t> colours);
    // The differences to `rgb`, indexed as the picture's Lab planes; null for a colour not kept.
    const float* planeOf(uint32_t rgb) const;

private:
    struct Plane {
        uint32_t rgb = 0;
        std::once_flag made;
        std::unique_ptr<float[]> differences;
    };
    std::shared_ptr<const LabPicture> lab_;
    size_t count_;
    std::unique_ptr<Plane[]> planes_;  // made on demand, behind their once flags
};

// The picture's side of the measure, kept to measure many results of the same picture
// (every mode of a gallery, every offset tried) without converting it to Lab again.
class QualityReference {
public:
    enum class Blur { No, Yes };
    // With Blur::Yes the blurred picture is kept too, for blurredMean.
    QualityReference(const RgbImage& picture, PixelRect area, Blur blur = Blur::No);
    // The reference of the cut-out `cut` of a picture, part of which is in `lab` (the cut's area
    // inside it): the same figures as one made from the cut-out's pixels, with no pixel converted
    // again, so that the cut-outs at many offsets share one conversion.
    // `planes`, if given, are over `lab`.
    QualityReference(std::shared_ptr<const LabPicture> lab, PixelRect cut, PixelRect area,
                     std::shared_ptr<const DifferencePlanes> planes = nullptr);

    // Keeps the planes of `colours` for the measures to come (before any of them starts).
    void keepDifferencePlanes(std::span<const uint32_t> colours);

    QualityFigure measure(const RgbImage& result) const;
    // The mean after a 1-pixel Gaussian blur of both in linear light: how a dithered screen
    // is seen from a normal distance. Needs a reference made with Blur::Yes.
    double blurredMean(const RgbImage& result) const;

private:
    int width_, height_;
    PixelRect area_;
    // The picture's pixels in Lab: the area's alone, or a larger part of a picture the area is cut
    // from, starting at labStart_.
    std::shared_ptr<const LabPicture> lab_;
    size_t labStart_ = 0;
    std::shared_ptr<const DifferencePlanes> differencePlanes_;
    std::vector<float> blurredLab_;  // the same after the blur, with Blur::Yes
};

QualityFigure measureQuality(const RgbImage& picture, const RgbImage& result, PixelRect area = {});

// The short form for a status bar: "ΔE 7.4".
std::string qualityText(const QualityFigure& figure);

}  // namespace vextor
