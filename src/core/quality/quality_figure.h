#pragma once
// How close a screen looks to its picture: CIEDE2000 colour differences between the fitted
// picture and the rendered result over the conversion area, pixel by pixel and as seen.
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "base/settings.h"
#include "picture/fitting.h"
#include "picture/image.h"
#include "picture/lab.h"

namespace vextor {

struct QualityFigure {
    double mean = 0;  // mean CIEDE2000, pixel by pixel
    double p95 = 0;   // its 95th percentile
    // The mean after a Gaussian blur of sigma 1 of both in linear light: how a screen is seen
    // from a normal distance, where a dither's pixels mix as light does. The figure results
    // are ranked by: the unblurred mean punishes every dither.
    double blurred = 0;
};

// The pixels of the conversion area (its cells are 8x8).
PixelRect pixelRectOf(const Area& cells);
// The pixels a result is judged by: those of the conversion area that the picture covers
// (FittedPictures::covered) (a margin beside a small picture is black in both and would flatter it).
PixelRect measuredRect(PixelRect covered, const Area& cells);
// The picture a result is judged against: the fitted one, or its greys for a result shown in
// grey (which is drawn from those, not from the colours).
RgbImage measuredPicture(const RgbImage& fitted, const Settings& s, bool shownInGrey);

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
// The same after a Gaussian blur of sigma 1 in linear light (edges extended): the picture as
// seen, which the blurred mean compares.
LabPicture seenLabOf(const RgbImage& picture, PixelRect rect);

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
    QualityReference(const RgbImage& picture, PixelRect area);
    // The reference of `cutOut`, cut from a picture at `cut`, part of which is in `lab` (the cut's
    // area inside it): the same figures as one made from the cut-out alone, with no pixel
    // converted again, so that the cut-outs at many offsets share one conversion.
    // `planes`, if given, are over `lab`.
    QualityReference(std::shared_ptr<const LabPicture> lab, const RgbImage& cutOut, Point cut, PixelRect area,
                     std::shared_ptr<const DifferencePlanes> planes = nullptr);

    // Keeps the planes of `colours` for the measures to come (before any of them starts).
    void keepDifferencePlanes(std::span<const uint32_t> colours);

    QualityFigure measure(const RgbImage& result) const;

private:
    double blurredMeanOf(const RgbImage& view) const;

    int width_, height_;
    PixelRect area_;
    // The picture's pixels in Lab: the area's alone, or a larger part of a picture the area is cut
    // from, starting at labStart_.
    std::shared_ptr<const LabPicture> lab_;
    size_t labStart_ = 0;
    std::shared_ptr<const DifferencePlanes> differencePlanes_;
    std::vector<float> blurredLab_;  // the area's pixels after the blur, in Lab
};

QualityFigure measureQuality(const RgbImage& picture, const RgbImage& result, PixelRect area = {});

// The short form for a status bar, the blurred mean: "ΔE 7.4".
std::string qualityText(const QualityFigure& figure);
// What that figure measures, for a tool tip.
extern const char* const kQualityExplanation;

}  // namespace vextor
