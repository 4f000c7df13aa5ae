/*
 * Runs the whole separation from one button: start() asks for a file, reads the count field and
 * calls separateBackground, showing each picture once it is saved. The chosen file serves twice,
 * giving the attributes and, through its folder, the location of the series.
 */
#include "murrel_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/fit_font.h"

namespace vextor::murrel {

MurrelWindow::MurrelWindow(QWidget* parent)
    : ToolWindow({QStringLiteral("Murrel"), QStringLiteral("Murrel"), QSize(270, 240), QString()}, makeFramePicture(),
                 parent) {
    start_ = new QPushButton(QStringLiteral("Пуск!"), this);
    start_->setGeometry(8, 208, 75, 25);
    auto* label = new QLabel(QStringLiteral("Сколько статдий:"), this);
    label->move(88, 212);
    // The label starts at x = 88 and the field at 184, which leaves 94 pixels after a gap of 2.
    label->setFont(tools::fontToFit(font(), label->text(), 184 - 88 - 2));  // up to the count field
    // Has to follow setFont, since the label's size depends on its font.
    label->adjustSize();
    count_ = new QLineEdit(QString::fromLatin1(kDefaultCount), this);
    count_->setGeometry(184, 208, 81, 21);
    start_->setObjectName(QStringLiteral("start"));
    count_->setObjectName(QStringLiteral("count"));

    connect(start_, &QPushButton::clicked, this, [this] { start(); });
}

void MurrelWindow::start() {
    const QString chosen = chooseFile(lastFile_);
    if (chosen.isEmpty()) return;
    // Stored before the count is checked, so after a refused count the next dialog is still given
    // this file.
    lastFile_ = chosen;

    const auto count = parseFrameCount(count_->text().toStdString());
    if (!count.ok()) {
        reportError(count.error);
        return;
    }
    const std::filesystem::path chosenPath = tools::localPath(chosen);
    const Status status = separateBackground(tools::folderOf(chosenPath), chosenPath, *count.value, picture_,
                                             [this](int, const MonoPicture& picture) { showNow(picture); });
    showOutcome(status);
}

}  // namespace vextor::murrel
