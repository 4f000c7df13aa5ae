#pragma once
// "About Vextor": the logo, one line of version and notice, and "Done".
#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace vextor::gui {

// The 579 x 192 logo, drawn rather than stored so the program carries no picture files.
QImage drawLogo();

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    QLabel* logo() const { return logo_; }
    QLabel* notice() const { return notice_; }
    QPushButton* doneButton() const { return done_; }

private:
    QLabel* logo_;
    QLabel* notice_;
    QPushButton* done_;
};

}  // namespace vextor::gui
