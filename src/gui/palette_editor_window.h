#pragma once
// The SAM palette editor: swatches of the edited entries, level sliders, bright and number
// fields for the current entry, the 128-colour picture to pick from, sorts, randomising and
// the .spl save and load. It edits the screen's palette in place; "Custom Palette" and the
// caller's next redraw use what it leaves.
#include <QDialog>
#include <array>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace vextor {
class RandomSource;
struct Screen;
}  // namespace vextor

namespace vextor::gui {

class Services;

class PaletteEditorWindow : public QDialog {
    Q_OBJECT
public:
    // `base` is clamped to 25..36; `kind` is the screen kind, which decides how many entries
    // are edited.
    PaletteEditorWindow(Screen& screen, int base, int kind, RandomSource& random, Services* services = nullptr,
                        QWidget* parent = nullptr);

    int entryCount() const { return count_; }
    int currentEntry() const { return current_; }
    QPushButton* swatch(int entry) const { return swatches_[size_t(entry)]; }
    QWidget* colourPicture() const { return picture_; }

signals:
    // An entry's colour number really changed (the swatch and "SAM Pal.:" were redrawn).
    void entryChanged(int entry, int value);

private:
    void buildPaletteRow();
    void buildRgbFrame();
    void buildControls();
    void buildPicture();
    void buildFader();

    void selectEntry(int entry);
    void showEntry();
    void setCurrentColour(int value);
    void composeFromControls();
    void pickAt(QPoint p);
    void paintSwatch(int entry);
    void redrawSwatches();
    void savePalette();
    void loadPalette();

    Screen& screen_;
    RandomSource& random_;
    Services* services_;
    int base_;
    int count_;
    int current_ = 0;

    std::array<QPushButton*, 16> swatches_{};
    std::array<QSlider*, 3> levels_{};  // red, green, blue
    QCheckBox* bright_ = nullptr;
    QLineEdit* samNumber_ = nullptr;
    QLineEdit* typedNumber_ = nullptr;
    QLineEdit* position_ = nullptr;
    QWidget* picture_ = nullptr;
    QRadioButton* noFade_ = nullptr;
    QRadioButton* fourSteps_ = nullptr;
};

}  // namespace vextor::gui
