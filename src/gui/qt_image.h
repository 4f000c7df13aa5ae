#pragma once
// Bridge between the core's 0x00BBGGRR pictures and Qt's images.
#include <QImage>

#include "picture/image.h"

namespace vextor::gui {

QImage toQImage(const RgbImage& image);     // Format_RGB32
RgbImage fromQImage(const QImage& image);

}  // namespace vextor::gui
