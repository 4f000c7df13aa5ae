#pragma once
// The Murrel window: frame picture, "Пуск!" and the frame count field. All work is
// murrel_logic's; this only draws and asks for the file.
#include <QString>
#include <QWidget>
#include <functional>

#include "murrel_logic.h"

class QLineEdit;
class QPushButton;

namespace vextor::tools {
class PictureView;
}

namespace vextor::murrel {

class MurrelWindow : public QWidget {
public:
    // Asks for a file, starting in `startDir`; an empty result means cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& startDir)>;
    using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

    explicit MurrelWindow(QWidget* parent = nullptr);

    void start();

    // The open dialog and the error box by default; tests put in their own.
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

private:
    MonoPicture picture_ = makeFramePicture();
    tools::PictureView* view_;
    QPushButton* start_;
    QLineEdit* count_;
    QString lastFile_;
    FileChooser chooseFile_;
    ErrorReporter reportError_;
};

}  // namespace vextor::murrel
