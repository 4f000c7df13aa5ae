#pragma once
// The editor's drawing surface: a 780 x 389 picture the window composes (overview, colour
// rows, zoom view, tool panel) and this widget only shows. Pointer events are reported in
// surface pixels with the buttons as one number: 1 left, 2 right, 3 both, 0 none.
#include <QImage>
#include <functional>
#include <QWidget>

namespace vextor::gui {

class EditorSurface : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 780;   // at the window's first size
    static constexpr int kHeight = 389;

    explicit EditorSurface(QWidget* parent = nullptr);
    // A new size starts a new picture in the window's background colour.
    void resizeSurface(QSize size, QColor background);

    // The tool tip for a surface pixel; empty shows none.
    std::function<QString(QPoint)> toolTipAt;

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

signals:
    void pressed(QPoint p, int buttons);
    void moved(QPoint p, int buttons);
    void released(QPoint p, int buttons);
    void left();
    void wheeled(QPoint p, int steps);    // + away from the user
    void middleDragged(QPoint p);          // the middle button held over the surface

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage image_;
    int wheelRest_ = 0;
};

// Qt's buttons as the editor counts them.
int buttonNumber(Qt::MouseButtons buttons);

}  // namespace vextor::gui
