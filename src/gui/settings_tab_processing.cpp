// "processing": fitting, the supersize view, the picture-move snap and the SAM palette.
#include <algorithm>

#include <QLabel>
#include <QSignalBlocker>

#include "settings_panel.h"
#include "settings_panel_controls.h"

namespace vextor::gui {

namespace {

// Each fit has an Id of its own because fitting() asks for them one by one. "Original size" is
// what fitting() falls back to when the other three are off.
constexpr Control kResizeFrame[] = {
    option(Id::OriginalSize, "originalSize", "Original size", 8, 18, 164, "Original picture sice, scrollable", true),
    option(Id::AutoResize, "autoResize", "Automatic resize x/y", 8, 40, 164, "Resized to Spectrum/SAM screen size"),
    option(Id::ContainFit, "containFit", "Keep aspect, whole", 8, 62, 164,
           "Scaled to fit the screen with its aspect ratio kept, black bands beside it"),
    option(Id::CoverFit, "coverFit", "Keep aspect, fill", 8, 84, 164,
           "Scaled to fill the screen with its aspect ratio kept, the rest cut off; scrollable"),
};
// The four share one Id, so their order is their meaning: supersizeIndex() returns the position in
// this list, and "1024 x 768" is 2. The enlargement is that position plus two, here 4x, so a row
// moved or inserted changes what the index stands for.
constexpr Control kSupersizeFrame[] = {
    option(Id::Supersize, "supersize0", "512 x 384", 8, 18, 164, "View in 2x size", true),
    option(Id::Supersize, "supersize1", "768 x 576", 8, 40, 164, "View in 3x size"),
    option(Id::Supersize, "supersize2", "1024 x 768", 8, 62, 164, "View in 4x size"),
    option(Id::Supersize, "supersize3", "1280 x 960", 8, 84, 164, "View in 5x size"),
};
// The position is the snap step that snapGroup() gives out as button id, and the step is a power
// of two: "X: 8 pix" stands at 3, and 2 to the 3rd is 8. The Y list below has to keep the same
// order.
constexpr Control kSnapXFrame[] = {
    option(Id::SnapX, "snapX0", "X: No snap", 8, 18, 104, "Scroll pixelwise", true),
    option(Id::SnapX, "snapX1", "X: 2 pix", 8, 40, 104, "Jump each 2nd pixel"),
    option(Id::SnapX, "snapX2", "X: 4 pix", 8, 62, 104, "Jump each 4th pixel"),
    option(Id::SnapX, "snapX3", "X: 8 pix", 8, 84, 104, "Jump each 8th pixel"),
    option(Id::SnapX, "snapX4", "X: 16 pix", 8, 106, 104, "Jump each 16th pixel"),
};
constexpr Control kSnapYFrame[] = {
    option(Id::SnapY, "snapY0", "Y: No snap", 8, 18, 104, "Scroll pixelwise", true),
    option(Id::SnapY, "snapY1", "Y: 2 pix", 8, 40, 104, "Jump each 2nd pixel"),
    option(Id::SnapY, "snapY2", "Y: 4 pix", 8, 62, 104, "Jump each 4th pixel"),
    option(Id::SnapY, "snapY3", "Y: 8 pix", 8, 84, 104, "Jump each 8th pixel"),
    option(Id::SnapY, "snapY4", "Y: 16 pix", 8, 106, 104, "Jump each 16th pixel"),
};
// An animation's first frame to convert; the slider is off for a still picture.
constexpr Control kStartFrameFrame[] = {
    slider(Id::StartFrame, "startFrame", {1, 1}, 1, 8, 20, 232, "The frame the preview shows and the saving run starts at"),
    label(Id::StartFrameText, "startFrameText", 8, 42, 232),
};
// Taken from the start settings, so the marked radio and the palette in kStartSettings can't drift
// apart. At most one of the three comparisons below is true.
constexpr PaletteChoice kStartPalette = kStartSettings.palette;
constexpr Control kQuantisationFrame[] = {
    option(Id::Optimised, "optimisedPalette", "Optimised Palette", 8, 18, 174,
           "find the most used colours and use them", kStartPalette == PaletteChoice::Optimised),
    option(Id::Spectrum, "spectrumPalette", "Spectrum Palette", 8, 40, 174, "To SAM's standard Spectrum Palette",
           kStartPalette == PaletteChoice::Spectrum),
    option(Id::Custom, "customPalette", "Custom Palette", 8, 62, 174, "To actual (edited or last used) palette",
           kStartPalette == PaletteChoice::Custom),
};
// Its own strip, because "Max Colours:" is enabled apart from the palette choice.
constexpr Control kMaxColoursStrip[] = {
    label("Max Colours:", 0, 1, 84),
    slider(Id::MaxColours, "maxColours", kMaxColoursRange, kStartSettings.maxColourIndex + 1, 88, 0, 180,
           "Maximum number of colours in optimised palette"),
    mirror(Id::None, "maxColoursBox", Id::MaxColours, 272, 0, 30, 2),
};
// The default values of PixelArea are what the two Reset buttons write, so they have to agree with
// the ranges named in those buttons' tooltips.
constexpr PixelArea kWholePicture{};

// The four paletteArea boxes share one Id and are told apart by position: x1, x2, y1, y2. The
// Reset buttons and readProcessingTab() both rely on that order. "Animation start" begins disabled
// and waits for offerStartFrame().
constexpr Control kProcessingTab[] = {
    frame("Resize", 8, 8, 180, 108, kResizeFrame),
    frame("Supersize resolution", 8, 120, 180, 112, kSupersizeFrame),
    frame("Pic mov snap X", 196, 8, 120, 130, kSnapXFrame),
    frame("Pic mov snap Y", 324, 8, 120, 130, kSnapYFrame),
    frame("Animation start", 196, 142, 248, 66, kStartFrameFrame).disabled(),
    frame("SAM Palette quantization", 452, 8, 190, 90, kQuantisationFrame).enabledBy(OptionGroup::Q),
    button(Id::PaletteButton, "paletteButton", "Palette", 650, 14, 80, 24, "Edit palette"),
    check(Id::Emphasize, "emphasizePaletteArea", "Display emphasize palette area", 452, 104, 250,
          "Draw border around emphasized area", kStartSettings.emphasizePaletteArea),
    label("X:", 452, 131, 20),
    number(Id::PaletteArea, "paletteArea0", kStartSettings.paletteArea.x1, 474, 130, 40, 3),
    number(Id::PaletteArea, "paletteArea1", kStartSettings.paletteArea.x2, 518, 130, 40, 3),
    button(Id::PaletteResetX, "paletteResetX", "Reset", 562, 130, 60, 20, "Reset X to 0-255"),
    label("Y:", 452, 155, 20),
    number(Id::PaletteArea, "paletteArea2", kStartSettings.paletteArea.y1, 474, 154, 40, 3),
    number(Id::PaletteArea, "paletteArea3", kStartSettings.paletteArea.y2, 518, 154, 40, 3),
    button(Id::PaletteResetY, "paletteResetY", "Reset", 562, 154, 60, 20, "Reset Y to 0-191"),
    label("Palette base:", 452, 183, 84),
    slider(Id::PaletteBase, "paletteBase", kPaletteBaseRange, kStartSettings.paletteBase, 540, 182, 180,
           "Base number for SAM<>PC palette calculation"),
    mirror(Id::None, "paletteBaseBox", Id::PaletteBase, 724, 182, 30, 2),
    strip(452, 208, 310, 24, kMaxColoursStrip).enabledBy(OptionGroup::T),
};

// The options of one snap frame as an exclusive group whose ids are the snap steps 0..4.
QButtonGroup* snapGroup(const std::vector<QWidget*>& options) {
    // The group belongs to the frame around the radios and is deleted with it. The list must not
    // be empty, since front() is read without a test.
    auto* group = new QButtonGroup(options.front()->parentWidget());
    // The ids are set by hand because those QButtonGroup deals out itself are negative, and
    // snapX() and snapY() would turn every one of them into 0.
    for (size_t i = 0; i < options.size(); ++i) group->addButton(static_cast<QRadioButton*>(options[i]), int(i));
    return group;
}

void setNumbers(QLineEdit* low, QLineEdit* high, int lowValue, int highValue) {
    low->setText(QString::number(lowValue));
    high->setText(QString::number(highValue));
}

}  // namespace

// Must run before connectProcessingTab(), which looks up the controls stored here and connects
// both snap groups.
void SettingsPanel::buildProcessingTab(QWidget* page) {
    PanelControls& c = *c_;
    // Fills c, so it has to come before the all() lookups that collect the snap radios.
    buildControls(page, kProcessingTab, c);
    c.snapX = snapGroup(c.all(Id::SnapX));
    c.snapY = snapGroup(c.all(Id::SnapY));
}

// Meant to run once for each panel: a second run would connect everything again, and each change
// would then be announced twice.
void SettingsPanel::connectProcessingTab() {
    const PanelControls& c = *c_;
    for (Id id : {Id::PaletteBase, Id::MaxColours})
        connect(c.slider(id), &QSlider::valueChanged, this, &SettingsPanel::settingsChanged);
    // textEdited comes with each keystroke, so a listener may read a number that is still being
    // typed: 1 and 12 on the way to 128.
    for (QWidget* box : c.all(Id::PaletteArea))
        connect(static_cast<QLineEdit*>(box), &QLineEdit::textEdited, this, &SettingsPanel::settingsChanged);
    for (Id id : {Id::Optimised, Id::Spectrum, Id::Custom})
        connect(c.option(id), &QRadioButton::toggled, this, [this](bool on) {
            // Switching the palette toggles two radios, the old one off and the new one on.
            // Passing on just the "on" gives one settingsChanged per switch.
            if (on) emit settingsChanged();
        });
    connect(c.check(Id::Emphasize), &QCheckBox::toggled, this, [this] {
        emit emphasizeChanged();
        emit settingsChanged();
    });

    connect(c.button(Id::PaletteResetX), &QPushButton::clicked, this, [this] {
        setNumbers(c_->box(Id::PaletteArea, 0), c_->box(Id::PaletteArea, 1), kWholePicture.x1, kWholePicture.x2);
    });
    connect(c.button(Id::PaletteResetY), &QPushButton::clicked, this, [this] {
        setNumbers(c_->box(Id::PaletteArea, 2), c_->box(Id::PaletteArea, 3), kWholePicture.y1, kWholePicture.y2);
    });

    // A click re-fits even when the option was already chosen.
    for (Id id : {Id::OriginalSize, Id::AutoResize, Id::ContainFit, Id::CoverFit})
        connect(c.option(id), &QRadioButton::clicked, this, [this] {
            // clicked, unlike toggled, isn't sent when code calls setChecked(), so only the user's
            // own choice gets here.
            emit fittingChanged();
            emit settingsChanged();
        });
    for (QButtonGroup* group : {c.snapX, c.snapY})
        connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
            // A new snap step is reported twice by the group, off for the old id and on for the
            // new one; one of them is enough.
            if (on) emit snapChanged();
        });
    connect(c.button(Id::PaletteButton), &QPushButton::clicked, this, &SettingsPanel::paletteEditorRequested);
    // A video is read in order, so the frame is chosen once the slider is let go.
    QSlider* start = c.slider(Id::StartFrame);
    // Without tracking, value() and valueChanged wait for the release while dragging. sliderMoved,
    // connected below, keeps the text in step meanwhile without asking for a frame.
    start->setTracking(false);
    connect(start, &QSlider::valueChanged, this, [this](int frame) {
        showStartFrame(frame);
        emit startFrameChanged(frame);
    });
    connect(start, &QSlider::sliderMoved, this, &SettingsPanel::showStartFrame);
}

void SettingsPanel::offerStartFrame(int frameCount) {
    QSlider* start = c_->slider(Id::StartFrame);
    {
        // Changing the range can move the value by itself, and setValue() may move it again.
        // Blocked, neither sends startFrameChanged for a frame the user didn't pick.
        const QSignalBlocker quiet(start);
        // The maximum never goes below 1, so a count of 0 gives the valid range 1 to 1.
        start->setRange(1, std::max(1, frameCount));
        start->setValue(1);
    }
    // Switches the whole frame, slider and text together. It has to come before showStartFrame(),
    // which reads the enabled state: a count of 0 leaves the text empty, 24 gives "Frame 1 of 24".
    start->parentWidget()->setEnabled(frameCount > 0);
    showStartFrame(1);
}

// Counted from 1. During a drag this is still the frame chosen before it.
int SettingsPanel::startFrame() const { return c_->slider(Id::StartFrame)->value(); }

// The frame comes in as an argument because value() lags behind while the slider is dragged.
void SettingsPanel::showStartFrame(int frame) {
    const QSlider* start = c_->slider(Id::StartFrame);
    static_cast<QLabel*>(c_->at(Id::StartFrameText))
        ->setText(start->parentWidget()->isEnabled() ? QStringLiteral("Frame %1 of %2").arg(frame).arg(start->maximum())
                                                     : QString());
}

// Writes only the fields this tab owns and leaves the rest of s as the caller had it.
void readProcessingTab(const PanelControls& c, Settings& s) {
    s.paletteBase = c.slider(Id::PaletteBase)->value();
    // The slider counts colours, the setting holds the highest index: 16 colours are stored as 15.
    // kMaxColoursStrip adds the 1 back for its start value.
    s.maxColourIndex = c.slider(Id::MaxColours)->value() - 1;
    auto number = [&c](size_t i) { return numberIn(c.box(Id::PaletteArea, i)); };
    // Filled by position, so the order of the boxes has to match the order of PixelArea's members.
    s.paletteArea = {number(0), number(1), number(2), number(3)};
    // Custom is also the answer if no palette radio is checked.
    s.palette = c.option(Id::Optimised)->isChecked()  ? PaletteChoice::Optimised
                : c.option(Id::Spectrum)->isChecked() ? PaletteChoice::Spectrum
                                                      : PaletteChoice::Custom;
    s.emphasizePaletteArea = c.check(Id::Emphasize)->isChecked();
}

// checkedId() is -1 when nothing is checked, which becomes 0, no snap.
int SettingsPanel::snapX() const { return std::max(0, c_->snapX->checkedId()); }
int SettingsPanel::snapY() const { return std::max(0, c_->snapY->checkedId()); }
bool SettingsPanel::autoResize() const { return c_->option(Id::AutoResize)->isChecked(); }
Fitting SettingsPanel::fitting() const {
    if (c_->option(Id::AutoResize)->isChecked()) return Fitting::Auto;
    if (c_->option(Id::ContainFit)->isChecked()) return Fitting::Contain;
    if (c_->option(Id::CoverFit)->isChecked()) return Fitting::Cover;
    return Fitting::Original;
}

// Gives 0, the 512 x 384 view, when no size is checked.
int SettingsPanel::supersizeIndex() const {
    const std::vector<QWidget*>& sizes = c_->all(Id::Supersize);
    for (size_t i = 0; i < sizes.size(); ++i)
        if (static_cast<QRadioButton*>(sizes[i])->isChecked()) return int(i);
    return 0;
}

}  // namespace vextor::gui
