#pragma once
// The tools' image control: shows a MonoPicture, black set bits on white. Header-only so the
// Qt-free tool libraries never see it.
#include <QImage>
#include <QPainter>
#include <QWidget>

#include "common/mono_picture.h"

namespace vextor::tools {

inline QImage toQImage(const MonoPicture& picture) {
    QImage image(picture.width, picture.height, QImage::Format_RGB32);
    for (int y = 0; y < picture.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) line[x] = picture.isBlack(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

// Back to two colours: whatever is drawn darker than mid grey becomes a set bit.
inline void fromQImage(const QImage& image, MonoPicture& picture) {
    picture.clear();
    for (int y = 0; y < picture.height && y < image.height(); ++y)
        for (int x = 0; x < picture.width && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) picture.setBlack(x, y);
}

class PictureView : public QWidget {
public:
    explicit PictureView(QWidget* parent) : QWidget(parent) {}

    void setPicture(const MonoPicture& picture) {
        image_ = toQImage(picture);
        update();
    }
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

}  // namespace vextor::tools
