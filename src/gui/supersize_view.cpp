/*
 * Shows a picture pixel for pixel, without scaling it, in a modal dialog fixed to its size, and
 * repaints just the exposed part.
 */
#include "supersize_view.h"

#include <QPaintEvent>
#include <QPainter>

namespace vextor::gui {

SupersizeView::SupersizeView(const QImage& image, QWidget* parent) : QDialog(parent), image_(image) {
    setWindowTitle(QStringLiteral("Super size view"));
    setModal(true);
    setFixedSize(image_.size());
    // paintEvent() covers the exposed area itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SupersizeView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

}  // namespace vextor::gui
