#pragma once
// What both tools' windows share: a fixed-size dialog-like window with the frame picture at its
// top left, the open dialog and the error box (both replaceable, so tests can drive the window
// without them), and showing a run as it goes. Each tool adds its own controls below the picture.
#include <QSize>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "common/mono_picture.h"
#include "common/tool_io.h"

namespace vextor::tools {

class PictureView;

// Where the two windows differ in their frame.
struct ToolWindowLook {
    QString title;
    QString errorBoxTitle;
    QSize size;
    QString fileFilter;  // of the open dialog; empty: every file
};

class ToolWindow : public QWidget {
public:
    // Asks for a file, starting in `startDir`; an empty result means cancelled.
    using FileChooser = std::function<QString(QWidget* parent, const QString& startDir)>;
    using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

    // The open dialog and the error box by default; tests put in their own.
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }

protected:
    ToolWindow(const ToolWindowLook& look, MonoPicture picture, QWidget* parent);

    // Asks for a file in the folder of `nearFile` (when there is one); empty when cancelled.
    QString chooseFile(const QString& nearFile);
    void reportError(const std::string& message);

    void showPicture();
    // Shows a picture during a run, which holds up the event loop until it ends.
    void showNow(const MonoPicture& picture);
    // After a run: the picture it ended with, and its error if it failed.
    void showOutcome(const Status& status);

    MonoPicture picture_;

private:
    PictureView* view_;
    FileChooser chooseFile_;
    ErrorReporter reportError_;
};

// A file name from a dialog as the file system spells it.
std::filesystem::path localPath(const QString& name);

}  // namespace vextor::tools
