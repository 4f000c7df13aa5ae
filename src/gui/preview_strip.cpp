#include "preview_strip.h"

#include <QMouseEvent>
#include <QPainter>

namespace vextor::gui {

PreviewStrip::PreviewStrip(QWidget* parent)
    : QWidget(parent),
      surface_(kWidth, kHeight, QImage::Format_RGB32),
      background_(palette().color(QPalette::Window)) {
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_.fill(background_);
}

void PreviewStrip::drawAt(int x, const QImage& image) {
    QPainter painter(&surface_);
    painter.drawImage(x, 0, image);
    painter.end();
    update(QRect(x, 0, image.width(), image.height()));
}

void PreviewStrip::drawFitted(const QImage& image) { drawAt(0, image); }

void PreviewStrip::drawResult(const QImage& image) { drawAt(kResultX, image); }

void PreviewStrip::clearRight() {
    QPainter painter(&surface_);
    painter.fillRect(kWideX, 0, kWidth - kWideX, kHeight, background_);
    painter.end();
    update(QRect(kWideX, 0, kWidth - kWideX, kHeight));
}

void PreviewStrip::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
}

void PreviewStrip::mousePressEvent(QMouseEvent* event) { event->accept(); }
void PreviewStrip::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void PreviewStrip::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

}  // namespace vextor::gui
