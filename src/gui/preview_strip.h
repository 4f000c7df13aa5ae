#pragma once
// The strip at the top of the converter: the fitted picture at x 0, the result at x 256
// (reaching to x 767 for the 512-wide modes). It keeps what was drawn until something is
// drawn over it, so a narrow result leaves the old right part standing until it is cleared.
// In a larger window it is shown enlarged by a whole factor.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace vextor::gui {

class PreviewStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 768;
    static constexpr int kHeight = 192;
    static constexpr int kResultX = 256;
    static constexpr int kWideX = 512;

    explicit PreviewStrip(QWidget* parent = nullptr);

    void drawFitted(const QImage& image);
    void drawResult(const QImage& image);
    // Paints the strip right of x 512 with the window background.
    void clearRight();
    // Shows every picture pixel as n x n screen pixels, crisp; the pictures keep their sizes.
    void setScale(int n);
    int scale() const { return scale_; }

    const QImage& surface() const { return surface_; }
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The converter handles the gestures; accepting here keeps them from travelling on.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawAt(int x, const QImage& image);

    void updateArea(const QRect& area);

    QImage surface_;
    QColor background_;
    int scale_ = 1;
};

}  // namespace vextor::gui
