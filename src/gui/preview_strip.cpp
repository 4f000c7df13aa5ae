/*
 * Pictures are drawn into an unscaled off-screen image, and paintEvent copies the damaged part of
 * it to the widget, enlarged by scale_. Drawing therefore survives repaints and scale changes.
 */
#include "preview_strip.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace vextor::gui {

PreviewStrip::PreviewStrip(QWidget* parent)
    : QWidget(parent),
      surface_(kWidth, kHeight, QImage::Format_RGB32),
      background_(palette().color(QPalette::Window)) {
    setFixedSize(kWidth, kHeight);
    // Tells Qt not to erase before painting, so the surface must hold defined pixels from the
    // start; hence the fill below.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.fill(background_);
}

void PreviewStrip::drawAt(int x, const QImage& image) {
    QPainter painter(&surface_);
    painter.drawImage(x, 0, image);
    painter.end();
    updateArea(QRect(x, 0, image.width(), image.height()));
}

void PreviewStrip::updateArea(const QRect& area) {
    // At scale 2 a result at x 256, 256 wide and 192 high, damages x 512, 512 wide and 384 high.
    update(QRect(area.topLeft() * scale_, area.size() * scale_));
}

void PreviewStrip::setScale(int n) {
    scale_ = std::max(1, n);
    setFixedSize(kWidth * scale_, kHeight * scale_);
    update();
}

void PreviewStrip::drawFitted(const QImage& image) { drawAt(0, image); }

void PreviewStrip::drawResult(const QImage& image) { drawAt(kResultX, image); }

void PreviewStrip::clearRight() {
    QPainter painter(&surface_);
    painter.fillRect(kWideX, 0, kWidth - kWideX, kHeight, background_);
    painter.end();
    updateArea(QRect(kWideX, 0, kWidth - kWideX, kHeight));
}

void PreviewStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    if (scale_ == 1) {
        painter.drawImage(event->rect(), surface_, event->rect());
        return;
    }
    // Whole picture pixels around the damaged area, each drawn as a block (no smoothing).
    const QRect dirty = event->rect();
    // Division rounds down to whole picture pixels. At scale 3, damage from 4 to 10 takes pixels 1
    // to 3 and repaints 3 to 11.
    const QRect source(QPoint(dirty.left() / scale_, dirty.top() / scale_),
                       QPoint(dirty.right() / scale_, dirty.bottom() / scale_));
    painter.drawImage(QRect(source.topLeft() * scale_, source.size() * scale_), surface_, source);
}

void PreviewStrip::mousePressEvent(QMouseEvent* event) { event->accept(); }
void PreviewStrip::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void PreviewStrip::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

}  // namespace vextor::gui
