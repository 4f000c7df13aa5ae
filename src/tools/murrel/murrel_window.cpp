#include "murrel_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "common/fit_font.h"
#include "common/picture_view.h"

namespace vextor::murrel {

MurrelWindow::MurrelWindow(QWidget* parent)
    : QWidget(parent),
      chooseFile_([](QWidget* parent, const QString& startDir) {
          return QFileDialog::getOpenFileName(parent, QString(), startDir);
      }),
      reportError_([](QWidget* parent, const QString& message) {
          QMessageBox::critical(parent, QStringLiteral("Murrel"), message);
      }) {
    setWindowTitle(QStringLiteral("Murrel"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(270, 240);
    // The controls were laid out for a small dialog font of 11-pixel height; larger
    // desktop fonts would not fit the fixed places.
    QFont smallFont = font();
    smallFont.setPixelSize(11);
    setFont(smallFont);

    view_ = new tools::PictureView(this);
    view_->setGeometry(8, 8, kPictureWidth, kPictureHeight);
    view_->setPicture(picture_);
    view_->setObjectName(QStringLiteral("picture"));

    start_ = new QPushButton(QStringLiteral("Пуск!"), this);
    start_->setGeometry(8, 208, 75, 25);
    auto* label = new QLabel(QStringLiteral("Сколько статдий:"), this);
    label->move(88, 212);
    label->setFont(tools::fontToFit(font(), label->text(), 184 - 88 - 2));  // up to the count field
    label->adjustSize();
    count_ = new QLineEdit(QString::fromLatin1(kDefaultCount), this);
    count_->setGeometry(184, 208, 81, 21);
    start_->setObjectName(QStringLiteral("start"));
    count_->setObjectName(QStringLiteral("count"));

    connect(start_, &QPushButton::clicked, this, [this] { start(); });
}

void MurrelWindow::start() {
    const QString startDir = lastFile_.isEmpty() ? QString() : QFileInfo(lastFile_).absolutePath();
    const QString chosen = chooseFile_(this, startDir);
    if (chosen.isEmpty()) return;
    lastFile_ = chosen;

    const auto count = parseFrameCount(count_->text().toStdString());
    if (!count.ok()) {
        reportError_(this, QString::fromStdString(count.error));
        return;
    }
    const std::filesystem::path chosenPath(QFile::encodeName(chosen).toStdString());
    const Status status = separateBackground(tools::folderOf(chosenPath), chosenPath, *count.value, picture_,
                                             [this](int, const MonoPicture& picture) {
                                                 view_->setPicture(picture);
                                                 view_->repaint();
                                             });
    view_->setPicture(picture_);
    if (!status.ok()) reportError_(this, QString::fromStdString(status.error));
}

}  // namespace vextor::murrel
