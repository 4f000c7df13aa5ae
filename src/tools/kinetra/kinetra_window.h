#pragma once
// The Kinetra window: frame picture, the range fields "От" / "До", "Открыть" and
// "Конвертировать". All work is kinetra_logic's; this only draws and asks for the file.
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>

#include "kinetra_logic.h"

class QPushButton;
class QSpinBox;

namespace vextor::tools {
class PictureView;
}

namespace vextor::kinetra {

class KinetraWindow : public QWidget {
public:
    // Asks for a file, starting in `startDir`; an empty result means cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& startDir)>;
    using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

    explicit KinetraWindow(QWidget* parent = nullptr);

    void open();
    void convert();

    // The open dialog and the error box by default; tests put in their own.
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

private:
    void showPrompt();

    MonoPicture picture_ = makeFramePicture();
    tools::PictureView* view_;
    QSpinBox* first_;
    QSpinBox* last_;
    QPushButton* open_;
    QPushButton* convert_;
    QString rememberedFile_;
    std::filesystem::path seriesDir_;
    FileChooser chooseFile_;
    ErrorReporter reportError_;
};

}  // namespace vextor::kinetra
