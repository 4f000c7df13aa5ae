#pragma once
// The quality figure of one conversion after another of the same picture (the converter's
// status bar): the picture's side is made again only when the picture or the area changes.
#include <optional>

#include "picture/image.h"
#include "quality/quality_figure.h"

namespace vextor {

class QualityMeter {
public:
    // `picture` and `rect` as measuredPicture and measuredRect give them.
    QualityFigure measure(const RgbImage& picture, PixelRect rect, const RgbImage& result);

private:
    RgbImage picture_;
    PixelRect rect_;
    std::optional<QualityReference> reference_;
};

}  // namespace vextor
