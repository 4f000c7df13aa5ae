/*
 * Keeps a copy of the last picture and area beside their reference, so later results skip the Lab
 * conversion.
 */
#include "quality/quality_meter.h"

namespace vextor {

QualityFigure QualityMeter::measure(const RgbImage& picture, const Area& area, const RgbImage& result) {
    if (!reference_ || !(area == area_) || !(picture == picture_)) {
        reference_.emplace(picture, pixelRectOf(area));
        picture_ = picture;
        area_ = area;
    }
    return reference_->measure(result);
}

}  // namespace vextor
