/*
 * Scores each result against a reference kept between calls.
 */
#include "quality/quality_meter.h"

namespace vextor {

QualityFigure QualityMeter::measure(const RgbImage& picture, PixelRect rect, const RgbImage& result) {
    // Without the first test, inputs equal to the default members would dereference an empty
    // optional.
    if (!reference_ || !(rect == rect_) || !(picture == picture_)) {
        reference_.emplace(picture, rect);
        picture_ = picture;
        rect_ = rect;
    }
    return reference_->measure(result);
}

}  // namespace vextor
