#pragma once
// "Super size view": the converted screen enlarged 2x to 5x in a window of its own.
#include <QDialog>
#include <QImage>

namespace vextor::gui {

class SupersizeView : public QDialog {
    Q_OBJECT
public:
    explicit SupersizeView(const QImage& image, QWidget* parent = nullptr);

    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};

}  // namespace vextor::gui
