/*
 * Each colour set by hand, with the sliders, the bright box, the number field or the picture,
 * becomes one SAM colour number and goes through setCurrentColour. That writes it to the screen,
 * and showEntry reads the screen back into the controls. The sorts, the randomiser and a load
 * change the palette without that path and end by redrawing the swatches and the current entry;
 * only setCurrentColour emits entryChanged. The screen and the random source are held by reference
 * and must outlive the window.
 */
#include "palette_editor_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <filesystem>
#include <functional>

#include "formats/save_flow.h"
#include "formats/screen_kinds.h"
#include "modes/settings_text.h"
#include "picture/decode.h"
#include "qt_image.h"
#include "sam/palette.h"
#include "sam/palette_editor.h"
#include "sam/palette_file.h"
#include "services.h"

namespace vextor::gui {

namespace {

// Entries of palette A offered for a screen kind: the kind's row says (16 for mode 4 and
// laced screens, 4 for mode 3, only entry 0 for the rest).
int paletteEntriesOf(int kind) {
    // The count must not exceed 16, the size of swatches_. An unknown kind still gets one entry,
    // so the entry 0 that current_ starts on has a swatch.
    const ScreenKind* k = findScreenKind(kind);
    return k ? k->editor.paletteEntries : 1;
}

}  // namespace

namespace {

constexpr int kWidth = 450, kHeight = 340;
constexpr int kSwatchX = 16, kSwatchY = 24, kSwatchStep = 26, kSwatchSize = 24;
constexpr int kPictureX = 165, kPictureY = 75;
const QString kFilter = QStringLiteral("SAM Palette (*.spl)");

// Returns the widget with its own type, so a caller can create, place and store it in one
// expression. The position counts from the widget's parent: the dialog or one of its group boxes.
template <class W>
W* place(W* w, int x, int y, int width, int height, const QString& tip = {}) {
    w->setGeometry(x, y, width, height);
    if (!tip.isEmpty()) w->setToolTip(tip);
    return w;
}

QString colourName(uint32_t c) { return QColor(redOf(c), greenOf(c), blueOf(c)).name(); }

// The 128-colour picture; holding the left button picks the colour under the pointer.
class ColourPicture : public QWidget {
public:
    ColourPicture(QWidget* parent, std::function<void(QPoint)> pick) : QWidget(parent), pick_(std::move(pick)) {}
    void setPicture(QImage image) {
        image_ = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }
    void mousePressEvent(QMouseEvent* e) override { pickIfHeld(e); }
    void mouseMoveEvent(QMouseEvent* e) override { pickIfHeld(e); }

private:
    void pickIfHeld(QMouseEvent* e) {
        // A move event names no single button, so the held ones are tested. During a drag Qt keeps
        // sending moves from outside the widget, and the rectangle test keeps pick_ from getting
        // coordinates beyond the picture.
        if (!(e->buttons() & Qt::LeftButton)) return;
        const QPoint p = e->position().toPoint();
        if (rect().contains(p)) pick_(p);
    }
    std::function<void(QPoint)> pick_;
    QImage image_;
};

}  // namespace

PaletteEditorWindow::PaletteEditorWindow(Screen& screen, int base, int kind, RandomSource& random,
                                         Services* services, QWidget* parent)
    : QDialog(parent), screen_(screen), random_(random), services_(services ? services : &desktopServices()),
      base_(clampBase(base)), count_(paletteEntriesOf(kind)) {
    setWindowTitle(QStringLiteral("SAM Coupé Palette editor"));
    setFixedSize(kWidth, kHeight);
    // All builders come first: the button loop finds only buttons that exist by then, and the two
    // redraws use the swatches, sliders and fields without null checks.
    buildPaletteRow();
    buildRgbFrame();
    buildFader();
    buildPicture();
    buildControls();
    // Enter in the number field must not press a button: the first one is entry 0's swatch.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    redrawSwatches();
    showEntry();
}

void PaletteEditorWindow::buildPaletteRow() {
    // The box is a sibling of the swatches, not their parent, and is created first so that they
    // lie above it.
    place(new QGroupBox(QStringLiteral("SAM Palette"), this), 8, 4, 434, 52);
    for (int i = 0; i < count_; ++i) {
        auto* b = place(new QPushButton(this), kSwatchX + kSwatchStep * i, kSwatchY, kSwatchSize, kSwatchSize,
                        QStringLiteral("Palette data nr %1").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { selectEntry(i); });
        swatches_[size_t(i)] = b;
    }
}

void PaletteEditorWindow::buildRgbFrame() {
    auto* rgb = place(new QGroupBox(QStringLiteral("RGB"), this), 8, 58, 150, 144);
    const char* names[] = {"R", "G", "B"};
    const char* tips[] = {"Red component", "Green component", "Blue component"};
    for (int c = 0; c < 3; ++c) {
        auto* s = place(new QSlider(Qt::Vertical, rgb), 10 + 24 * c, 20, 20, 96, QString::fromLatin1(tips[c]));
        // Four levels for each of three components, with bright on or off, give 4 * 4 * 4 * 2 =
        // 128 colours, numbers 0 to 127.
        s->setRange(0, 3);
        // The default page step of 10 would jump from one end of the range to the other.
        s->setPageStep(1);
        s->setTickPosition(QSlider::TicksRight);
        // No value is set after this connect: composeFromControls would run while bright_ is still
        // null.
        connect(s, &QSlider::valueChanged, this, &PaletteEditorWindow::composeFromControls);
        levels_[size_t(c)] = s;
        place(new QLabel(QString::fromLatin1(names[c]), rgb), 15 + 24 * c, 118, 14, 18);
    }
    bright_ = place(new QCheckBox(QStringLiteral("Bright"), rgb), 84, 20, 62, 20,
                    QStringLiteral("SAM Palette bright component"));
    connect(bright_, &QCheckBox::toggled, this, &PaletteEditorWindow::composeFromControls);
    place(new QLabel(QStringLiteral("SAM Pal.:"), rgb), 84, 46, 62, 18);
    samNumber_ = place(new QLineEdit(rgb), 84, 64, 40, 20, QStringLiteral("Original SAM Palette number"));
    samNumber_->setReadOnly(true);
    typedNumber_ = place(new QLineEdit(rgb), 84, 96, 40, 20, QStringLiteral("Input SAM Palette number directly"));
    // At most three digits and no sign keep the number within 999; clampSamColour deals with what
    // lies above 127.
    typedNumber_->setMaxLength(3);
    typedNumber_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), typedNumber_));
    // textEdited comes with each change the user makes, so typing 1, 2, 7 applies 1, then 12, then
    // 127. showEntry never writes to this field, which would disturb the typing.
    connect(typedNumber_, &QLineEdit::textEdited, this, [this](const QString& text) {
        setCurrentColour(clampSamColour(leadingNumber(text.toStdString())));
    });
}

void PaletteEditorWindow::buildFader() {
    auto* fader = place(new QGroupBox(QStringLiteral("Save Palette fader"), this), 8, 204, 150, 66);
    // Sharing the parent box makes the two radio buttons exclusive, so savePalette needs to ask
    // only fourSteps_.
    noFade_ = place(new QRadioButton(QStringLiteral("No fade"), fader), 10, 20, 134, 20,
                    QStringLiteral("No Fade data, only palette"));
    fourSteps_ = place(new QRadioButton(QStringLiteral("Fade 4 steps"), fader), 10, 42, 134, 20,
                       QStringLiteral("Palette with fading data"));
    noFade_->setChecked(true);
}

void PaletteEditorWindow::buildPicture() {
    place(new QGroupBox(QStringLiteral("Mode 4 128 colors image"), this), 160, 58, 282, 212);
    auto* picture = place(new ColourPicture(this, [this](QPoint p) { pickAt(p); }), kPictureX, kPictureY,
                          kScreenWidth, kScreenHeight);
    picture->setPicture(toQImage(samColourPicture(screen_, base_)));
    picture_ = picture;
}

void PaletteEditorWindow::buildControls() {
    auto* controls = place(new QGroupBox(QStringLiteral("Controls"), this), 8, 272, 434, 64);
    place(new QLabel(QStringLiteral("Color #:"), controls), 8, 18, 56, 18);
    position_ = place(new QLineEdit(controls), 8, 38, 40, 20, QStringLiteral("Palette Position"));
    position_->setReadOnly(true);
    // An action with a null run is connected below through paletteAction, which adds the redraw.
    // loadPalette redraws by itself, and savePalette has nothing to redraw.
    struct Action {
        const char* text;
        const char* tip;
        void (PaletteEditorWindow::*run)();
    };
    // The order fixes both the places, three to a row, and the indices 1, 2, 4 and 5 used below.
    // Chroma sort, index 4, lands in column 1 of row 1, at x 62 + 123 = 185 and y 16 + 22 = 38.
    const Action actions[] = {
        {"Save Palette", "Saves SAM Palette", &PaletteEditorWindow::savePalette},
        {"Luma sort", "Sort Palette from darkest to lightest colour", nullptr},
        {"Revert Palette", "Revert palette order", nullptr},
        {"Load Palette", "Load SAM Palette", &PaletteEditorWindow::loadPalette},
        {"Chroma sort", "Sort Palette", nullptr},
        {"Randomize Palette", "Change to random palette", nullptr},
    };
    std::array<QPushButton*, 6> buttons{};
    for (int i = 0; i < 6; ++i) {
        const Action& a = actions[i];
        buttons[size_t(i)] = place(new QPushButton(QString::fromLatin1(a.text), controls), 62 + 123 * (i % 3),
                                   16 + 22 * (i / 3), 121, 22, QString::fromLatin1(a.tip));
        if (a.run) connect(buttons[size_t(i)], &QPushButton::clicked, this, a.run);
    }
    // The palette operations redraw the swatches and the current entry after running.
    auto paletteAction = [this](QPushButton* b, std::function<void()> run) {
        connect(b, &QPushButton::clicked, this, [this, run] {
            run();
            redrawSwatches();
            showEntry();
        });
    };
    paletteAction(buttons[1], [this] { sortPalette(screen_, count_, PaletteSort::Luma, base_); });
    paletteAction(buttons[2], [this] { revertPalette(screen_, count_, base_); });
    paletteAction(buttons[4], [this] { sortPalette(screen_, count_, PaletteSort::Chroma, base_); });
    paletteAction(buttons[5], [this] { randomisePalette(screen_, random_, base_); });
}

void PaletteEditorWindow::selectEntry(int entry) {
    current_ = entry;
    showEntry();
}

void PaletteEditorWindow::showEntry() {
    const int v = screen_.samPalette[size_t(current_)] & 127;
    const int levels[] = {samRedLevel(v), samGreenLevel(v), samBlueLevel(v)};
    for (int c = 0; c < 3; ++c) {
        // Without the block the first setValue would call composeFromControls with the new red and
        // the old green and blue. Going from levels 1, 1, 1 to 3, 0, 2 would write 3, 1, 1 into
        // the palette.
        const QSignalBlocker block(levels_[size_t(c)]);
        levels_[size_t(c)]->setValue(levels[c]);
    }
    {
        const QSignalBlocker block(bright_);
        bright_->setChecked(samBright(v) != 0);
    }
    samNumber_->setText(QString::number(v));
    position_->setText(QString::number(current_));
}

void PaletteEditorWindow::setCurrentColour(int value) {
    // False means the entry keeps its colour number, so no swatch is painted and no signal sent.
    if (!setEntryColour(screen_, current_, value, base_)) {
        showEntry();  // the controls may show another way to the same number
        return;
    }
    showEntry();
    paintSwatch(current_);
    emit entryChanged(current_, value);
}

void PaletteEditorWindow::composeFromControls() {
    setCurrentColour(composeSamColour(levels_[0]->value(), levels_[1]->value(), levels_[2]->value(),
                                      bright_->isChecked() ? 1 : 0));
}

// The picture is drawn unscaled from the widget's corner, so the point serves as screen
// coordinates unchanged. The mask keeps the number within 0 to 127.
void PaletteEditorWindow::pickAt(QPoint p) { setCurrentColour(screen_.red(p.x(), p.y()) & 127); }

void PaletteEditorWindow::paintSwatch(int entry) {
    // The colour comes from paletteRgb while showEntry reads samPalette, so a change to the
    // palette has to bring both up to date before the redraw.
    swatches_[size_t(entry)]->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid black;")
                                                .arg(colourName(screen_.paletteRgb[size_t(entry)])));
}

void PaletteEditorWindow::redrawSwatches() {
    for (int i = 0; i < count_; ++i) paintSwatch(i);
}

void PaletteEditorWindow::savePalette() {
    const QString chosen = services_->saveFileRequest(this, QStringLiteral("Save SAM Palette"), QString(), kFilter, kFilter);
    if (chosen.isEmpty()) return;  // a cancelled requester saves nothing
    // Palette files go to the working directory under the file part of the chosen name.
    const std::string name = paletteFileName(QFileInfo(chosen).fileName().toStdString());
    Reporter reporter;
    reporter.confirm = [this](const std::string& question) {
        return services_->question(this, QStringLiteral("File exist!"), QString::fromStdString(question));
    };
    reporter.error = [this](const std::string& text) {
        services_->message(this, QStringLiteral("Error"), QString::fromStdString(text));
    };
    const PaletteFader fader = fourSteps_->isChecked() ? PaletteFader::FourSteps : PaletteFader::None;
    const SaveResult r = savePaletteFile(screen_, fader, std::filesystem::current_path(), name, reporter);
    if (r.saved) services_->message(this, QStringLiteral("O.K."), QString::fromStdString(r.message));
}

void PaletteEditorWindow::loadPalette() {
    const QString chosen = services_->openFileRequest(this, QStringLiteral("Load SAM Palette"), QString(), kFilter, kFilter);
    if (chosen.isEmpty()) return;
    const auto bytes = readWholeFile(chosen.toStdString());
    // The empty check has to come first, since dereferencing bytes without a value is undefined.
    // An unreadable file and one that loadPaletteFile refuses get the same box.
    if (!bytes || !loadPaletteFile(screen_, *bytes, base_)) {
        services_->message(this, QStringLiteral("Error"), QStringLiteral("Cannot open file for loading."));
        return;
    }
    redrawSwatches();
    showEntry();
    services_->message(this, QStringLiteral("O.K."), QStringLiteral("File loaded."));
}

}  // namespace vextor::gui
