/*
 * Lets the user pick one screen of a numbered series, adjust the frame range and convert it,
 * redrawing the picture as the run goes. open() has to succeed once before convert() can be
 * clicked: it fills seriesDir_ and both range fields and enables the convert button, which starts
 * disabled. Both work on picture_, so whatever open() leaves there, prompt included, is what
 * convertFrames starts from.
 */
#include "kinetra_window.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <climits>

#include "common/fit_font.h"
#include "common/picture_view.h"

namespace vextor::kinetra {

namespace {

QSpinBox* makeRangeField(QWidget* parent, int x, int y, int w, int h) {
    auto* field = new QSpinBox(parent);
    field->setGeometry(x, y, w, h);
    // QSpinBox starts with the range 0 to 99 and clamps setValue to it, so without this a series
    // ending at 250 would show 99.
    field->setRange(INT_MIN, INT_MAX);  // frame numbers have no bounds
    field->setValue(1);
    return field;
}

}  // namespace

KinetraWindow::KinetraWindow(QWidget* parent)
    : ToolWindow({QStringLiteral("Kinetra 0.0.3"), QStringLiteral("Kinetra"), QSize(274, 298),
                  QStringLiteral("ZX screen (*.scr);;All files (*)")},
                 makeFramePicture(), parent) {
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
    // Cleared before the dialog, so cancelling leaves a blank picture while the previous range and
    // folder stay ready for convert().
    picture_.clear();
    showPicture();

    const QString chosen = chooseFile(rememberedFile_);
    if (chosen.isEmpty()) return;

    // A name that is no frame number changes nothing: the old file, range and button state stay.
    const auto series = openSeries(tools::localPath(chosen));
    if (!series.ok()) {
        reportError(series.error);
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
        // The painter lives in its own block so that it has finished with the image before
        // fromQImage reads it back.
        QPainter painter(&image);
        const QString prompt = QStringLiteral("Выберите интервал и нажмите \"Конвертировать\"");
        // The text starts at x = 1, so it may take 255 of the 256 columns.
        QFont font = tools::fontToFit(this->font(), prompt, kFrameWidth - 1);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(1, 100, kFrameWidth, 40), Qt::AlignLeft | Qt::AlignTop, prompt);
    }
    tools::fromQImage(image, picture_);
    showPicture();
}

void KinetraWindow::convert() {
    // Text still being typed may not have become the field's value yet; this commits it before
    // value() is read.
    first_->interpretText();
    last_->interpretText();
    // The callback runs before each number, so the window trails by one: in a run from 3, frame 3
    // appears when 4 is about to start.
    const Status status = convertFrames(seriesDir_, first_->value(), last_->value(), picture_,
                                        [this](int64_t, const MonoPicture& picture) { showNow(picture); });
    showOutcome(status);
}

}  // namespace vextor::kinetra
