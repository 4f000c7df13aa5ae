#include "editor_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace vextor::gui {

int buttonNumber(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0);
}

EditorSurface::EditorSurface(QWidget* parent) : QWidget(parent), image_(kWidth, kHeight, QImage::Format_RGB32) {
    setFixedSize(kWidth, kHeight);
    setMouseTracking(true);
    // A click on the canvas takes the keys from a field; the surface passes them to the window.
    setFocusPolicy(Qt::ClickFocus);  // hover hints and pointer feedback need moves without a button
    setAttribute(Qt::WA_OpaquePaintEvent);
    image_.fill(Qt::black);
}

bool EditorSurface::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = toolTipAt ? toolTipAt(help->pos()) : QString();
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void EditorSurface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void EditorSurface::resizeSurface(QSize size, QColor background) {
    setFixedSize(size);
    image_ = QImage(size, QImage::Format_RGB32);
    image_.fill(background);
}

void EditorSurface::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        emit middleDragged(event->position().toPoint());
        return;
    }
    emit pressed(event->position().toPoint(), buttonNumber(event->buttons()));
}

void EditorSurface::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::MiddleButton) {
        emit middleDragged(event->position().toPoint());
        return;
    }
    emit moved(event->position().toPoint(), buttonNumber(event->buttons()));
}

void EditorSurface::wheelEvent(QWheelEvent* event) {
    // One notch is 120; touchpads send less at a time, which adds up to a step.
    wheelRest_ += event->angleDelta().y();
    const int steps = wheelRest_ / 120;
    wheelRest_ -= steps * 120;
    if (steps) emit wheeled(event->position().toPoint(), steps);
    event->accept();
}

void EditorSurface::mouseReleaseEvent(QMouseEvent* event) {
    // buttons() no longer holds the button just let go, so letting go of the right one while the
    // left is down reports 1.
    emit released(event->position().toPoint(), buttonNumber(event->buttons()));
}

void EditorSurface::leaveEvent(QEvent*) { emit left(); }

}  // namespace vextor::gui
