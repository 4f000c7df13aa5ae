#pragma once
// The quality figure of one conversion after another of the same picture (the converter's
// status bar): the picture's side is made again only when the picture or the area changes.
#include <optional>

#include "base/settings.h"
#include "picture/image.h"
#include "quality/quality_figure.h"

namespace vextor {

class QualityMeter {
public:
    QualityFigure measure(const RgbImage& picture, const Area& area, const RgbImage& result);

private:
    RgbImage picture_;
    Area area_;
    std::optional<QualityReference> reference_;
};

}  // namespace vextor
