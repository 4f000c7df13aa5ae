/*
 * Copies pictures pixel by pixel between the core's format and Qt's, in both directions, since the
 * two order red and blue differently.
 */
#include "qt_image.h"

namespace vextor::gui {

QImage toQImage(const RgbImage& image) {
    QImage out(image.width, image.height, QImage::Format_RGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.at(x, y);
            // qRgb also sets the alpha byte to opaque.
            line[x] = qRgb(redOf(c), greenOf(c), blueOf(c));
        }
    }
    return out;
}

RgbImage fromQImage(const QImage& image) {
    // Gives every source format 32-bit pixels, which the QRgb cast below depends on.
    const QImage src = image.convertToFormat(QImage::Format_RGB32);
    RgbImage out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x)
            out.set(x, y, packRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
    }
    return out;
}

}  // namespace vextor::gui
