#include "kinetra_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <climits>

#include "common/fit_font.h"
#include "common/picture_view.h"

namespace vextor::kinetra {

namespace {

std::filesystem::path toPath(const QString& name) { return std::filesystem::path(QFile::encodeName(name).toStdString()); }

QSpinBox* makeRangeField(QWidget* parent, int x, int y, int w, int h) {
    auto* field = new QSpinBox(parent);
    field->setGeometry(x, y, w, h);
    field->setRange(INT_MIN, INT_MAX);  // frame numbers have no bounds
    field->setValue(1);
    return field;
}

}  // namespace

KinetraWindow::KinetraWindow(QWidget* parent)
    : QWidget(parent),
      chooseFile_([](QWidget* parent, const QString& startDir) {
          return QFileDialog::getOpenFileName(parent, QString(), startDir,
                                              QStringLiteral("ZX screen (*.scr);;All files (*)"));
      }),
      reportError_([](QWidget* parent, const QString& message) {
          QMessageBox::critical(parent, QStringLiteral("Kinetra"), message);
      }) {
    setWindowTitle(QStringLiteral("Kinetra 0.0.3"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(274, 298);
    // The controls were laid out for a small dialog font of 11-pixel height; larger
    // desktop fonts would not fit the fixed places.
    QFont smallFont = font();
    smallFont.setPixelSize(11);
    setFont(smallFont);

    view_ = new tools::PictureView(this);
    view_->setGeometry(8, 8, kFrameWidth, kFrameHeight);
    view_->setPicture(picture_);
    view_->setObjectName(QStringLiteral("picture"));

    auto* fromLabel = new QLabel(QStringLiteral("От"), this);
    fromLabel->move(16, 236);
    first_ = makeRangeField(this, 40, 232, 73, 22);
    auto* toLabel = new QLabel(QStringLiteral("До"), this);
    toLabel->move(168, 236);
    last_ = makeRangeField(this, 192, 232, 65, 22);
    first_->setObjectName(QStringLiteral("first"));
    last_->setObjectName(QStringLiteral("last"));

    open_ = new QPushButton(QStringLiteral("Открыть"), this);
    open_->setGeometry(16, 264, 75, 25);
    convert_ = new QPushButton(QStringLiteral("Конвертировать"), this);
    convert_->setGeometry(168, 264, 91, 25);
    convert_->setFont(tools::fontToFit(font(), convert_->text(), 91 - 8));  // less the button's frame
    convert_->setEnabled(false);
    open_->setObjectName(QStringLiteral("open"));
    convert_->setObjectName(QStringLiteral("convert"));

    connect(open_, &QPushButton::clicked, this, [this] { open(); });
    connect(convert_, &QPushButton::clicked, this, [this] { convert(); });
}

void KinetraWindow::open() {
    picture_.clear();
    view_->setPicture(picture_);

    const QString startDir = rememberedFile_.isEmpty() ? QString() : QFileInfo(rememberedFile_).absolutePath();
    const QString chosen = chooseFile_(this, startDir);
    if (chosen.isEmpty()) return;

    // A name that is no frame number changes nothing: the old file, range and button state stay.
    const auto series = openSeries(toPath(chosen));
    if (!series.ok()) {
        reportError_(this, QString::fromStdString(series.error));
        return;
    }
    rememberedFile_ = chosen;
    seriesDir_ = series.value->dir;
    convert_->setEnabled(true);
    first_->setValue(series.value->first);
    last_->setValue(series.value->last);
    showPrompt();
}

void KinetraWindow::showPrompt() {
    // Drawn without antialiasing, so the picture (and a first frame saved from it) stays
    // two-coloured.
    QImage image = tools::toQImage(picture_);
    {
        QPainter painter(&image);
        const QString prompt = QStringLiteral("Выберите интервал и нажмите \"Конвертировать\"");
        QFont font = tools::fontToFit(this->font(), prompt, kFrameWidth - 1);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(1, 100, kFrameWidth, 40), Qt::AlignLeft | Qt::AlignTop, prompt);
    }
    tools::fromQImage(image, picture_);
    view_->setPicture(picture_);
}

void KinetraWindow::convert() {
    first_->interpretText();
    last_->interpretText();
    const Status status = convertFrames(seriesDir_, first_->value(), last_->value(), picture_,
                                        [this](int64_t, const MonoPicture& picture) {
                                            view_->setPicture(picture);
                                            view_->repaint();
                                        });
    view_->setPicture(picture_);
    if (!status.ok()) reportError_(this, QString::fromStdString(status.error));
}

}  // namespace vextor::kinetra
