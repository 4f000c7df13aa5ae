/*
 * Builds the fixed-size window with its picture view and routes file choices and error messages
 * through two replaceable functions. The window keeps the current picture, and the view holds its
 * own converted copy, so a change to the picture appears only after it is handed to the view
 * again.
 */
#include "tool_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "common/picture_view.h"

namespace vextor::tools {

// Both lambdas copy their string out of look, which is only a reference and may be gone when they
// are called.
ToolWindow::ToolWindow(const ToolWindowLook& look, MonoPicture picture, QWidget* parent)
    : QWidget(parent),
      picture_(std::move(picture)),
      chooseFile_([filter = look.fileFilter](QWidget* parent, const QString& startDir) {
          return QFileDialog::getOpenFileName(parent, QString(), startDir, filter);
      }),
      reportError_([title = look.errorBoxTitle](QWidget* parent, const QString& message) {
          QMessageBox::critical(parent, title, message);
      }) {
    setWindowTitle(look.title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(look.size);
    // The controls were laid out for a small dialog font of 11-pixel height; larger
    // desktop fonts would not fit the fixed places.
    QFont smallFont = font();
    smallFont.setPixelSize(11);
    setFont(smallFont);

    view_ = new PictureView(this);
    // The view takes its size from the picture given at construction; a larger one shown later
    // would be cut off.
    view_->setGeometry(8, 8, picture_.width, picture_.height);
    view_->setPicture(picture_);
    view_->setObjectName(QStringLiteral("picture"));
}

QString ToolWindow::chooseFile(const QString& nearFile) {
    return chooseFile_(this, nearFile.isEmpty() ? QString() : QFileInfo(nearFile).absolutePath());
}

void ToolWindow::reportError(const std::string& message) { reportError_(this, QString::fromStdString(message)); }

void ToolWindow::showPicture() { view_->setPicture(picture_); }

void ToolWindow::showNow(const MonoPicture& picture) {
    view_->setPicture(picture);
    // setPicture only schedules a paint, which would wait for the event loop; repaint() draws at
    // once.
    view_->repaint();
}

void ToolWindow::showOutcome(const Status& status) {
    // Comes before the error box, so the run's last picture is already set while the message is
    // open.
    showPicture();
    if (!status.ok()) reportError(status.error);
}

std::filesystem::path localPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

}  // namespace vextor::tools
