// "Conversion settings": the ten adjustment rows and the option groups the modes read.
#include <QLabel>
#include <string>

#include "modes/mode_table.h"
#include "settings_panel.h"
#include "settings_panel_controls.h"
#include "zx/attributes.h"
#include "zx/diffusion_kernels.h"
#include "zx/ordered_dither.h"

namespace vextor::gui {

namespace {

// One control of an adjustment row (y relative to the row), the rows that have it, the panels
// that show it and the tool tip it takes from the row's words.
struct RowColumn {
    Control control;
    // Takes a row number counted from 1. Where it returns false, no widget exists and the role
    // holds a null entry for that row.
    bool (*builtIn)(int row);
    // Decides visibility each time a mode's panel is shown, for widgets that were built.
    bool (*shownIn)(const PanelConfig& cfg, int row);
    // A null member pointer leaves the column's tool tip alone.
    std::string RowToolTips::*tip;
};

// Row k starts at 8 + 20 * (k - 1): row 1 at 8 and row 10 at 188. Row 10 therefore ends at 208,
// just above the frames at 212, so another row or a larger pitch means moving those frames.
constexpr int kRowCount = 10;
constexpr int kRowTop = 8;
constexpr int kRowPitch = 20;

constexpr bool everyRow(int) { return true; }
constexpr bool firstThreeRows(int row) { return row <= 3; }
constexpr bool rowShown(const PanelConfig& cfg, int row) { return row <= cfg.rows; }

// The slider column must stay ahead of the value box, which binds to the latest slider built and
// so to the one in its own row. The slider's 0 here is only a placeholder that buildConversionTab
// replaces. Copy buttons exist in rows 1 to 3 and 5 to 7, and the two lists in rows 1 to 3.
constexpr RowColumn kRowColumns[] = {
    {label(Id::AdjustLabel, "adjustLabel%1", 8, 1, 50), everyRow, rowShown, nullptr},
    {slider(Id::AdjustSlider, "adjustSlider%1", kAdjustRange, 0, 58, 0, 310), everyRow, rowShown,
     &RowToolTips::slider},
    {mirror(Id::AdjustValue, "adjustValue%1", Id::AdjustSlider, 368, 0, 36, 3), everyRow, rowShown,
     &RowToolTips::valueBox},
    // The caption is wider than the button at the page's font size.
    {button(Id::CopyToAll, "copyToAll%1", "Copy to ALL", 408, 0, 64, 20).withFontPixels(10),
     [](int row) { return row != 4 && row < 8; },
     [](const PanelConfig& cfg, int row) { return cfg.copyButtonShown(row); }, &RowToolTips::copy},
    {button(Id::Reset, "reset%1", "Reset", 473, 0, 50, 20), everyRow, rowShown, &RowToolTips::reset},
    {list(Id::LevelTable, "levelTable%1", namesOf<levelTables, &LevelTable::label>, 528, 0, 135)
         .withHeight(20), firstThreeRows,
     [](const PanelConfig& cfg, int row) { return cfg.listsShown(row); }, nullptr},
    {list(Id::Range, "range%1", namesOf<rangeLabels>, 668, 0, 110).withHeight(20), firstThreeRows,
     [](const PanelConfig& cfg, int row) { return cfg.listsShown(row); }, nullptr},
};

// Boost has an option group of its own inside a frame that belongs to another group. Qt disables
// children along with their parent, so the box can be used only while both are enabled. The
// percentage box needs no role, because the slider's signal keeps it up to date.
constexpr Control kDiffusionFrame[] = {
    list(Id::Diffusion, "diffusionMethod", namesOf<diffusionKernels, &DiffusionKernel::name>, 8, 18, 120,
         "Choose the method of error diffusion dithering", kStartSettings.diffusionMethod),
    check(Id::Boost, "boostBrightness", "Boost Brightness", 134, 19, 114, "2/3 more brightness",
          kStartSettings.boost)
        .enabledBy(OptionGroup::X),
    label("error diffusion %", 8, 44, 150),
    slider(Id::ErrorPercent, "errorPercent", kErrorPercentRange, kStartSettings.errorPercent, 8, 64, 190,
           "Error distribution percentage"),
    mirror(Id::None, "errorPercentBox", Id::ErrorPercent, 204, 64, 36, 3),
};
constexpr Control kPixelFrame[] = {
    list(Id::PixelComputing, "pixelComputing", namesOf<pixelComputingLabels>, 8, 18, 106,
         "Choose the method of Ink pixel selection", kStartSettings.pixelComputing),
};
constexpr Control kClusterFrame[] = {
    list(Id::Clustering, "clusteringMethod", namesOf<clusteringLabels>, 8, 18, 106, "Choose the method clustering",
         kStartSettings.clustering),
};
constexpr Control kBrightMethodFrame[] = {
    list(Id::BrightMethod, "brightMethod", namesOf<brightMethodLabels>, 8, 18, 106, "Choose the BRIGHT afterburner",
         kStartSettings.brightMethod),
};
constexpr Control kBrightUseFrame[] = {
    check(Id::UseBright, "useBright", "Use BRIGHT", 8, 19, 106, "Set Bright bit", kStartSettings.useBright),
};
constexpr Control kRgbFrame[] = {
    check(Id::Red, "rgbRed", "RED", 8, 19, 56, "Red component of image on/off", kStartSettings.red),
    check(Id::Green, "rgbGreen", "GREEN", 66, 19, 64, "Green component of image on/off", kStartSettings.green),
    check(Id::Blue, "rgbBlue", "BLUE", 132, 19, 60, "Blue component of image on/off", kStartSettings.blue),
};
// Its frame shares option group R with the colour components, so both frames are filed together
// and can be switched as one.
constexpr Control kWeightedFrame[] = {
    check(Id::Weighted, "rgbWeighted", "RGB Weighted", 8, 3, 180, "Accurate RGB to grey transformation",
          kStartSettings.rgbWeighted),
};
constexpr Control kViewFrame[] = {
    check(Id::GreyView, "greyView", "as Grey scale", 8, 19, 114, "Simulate b/w TV", kStartSettings.greyView),
};
constexpr Control kAutoconvertFrame[] = {
    check(Id::Autoconvert, "autoconvert", "Autoconvert", 8, 3, 114, "Automatic conversion after usage of some controls",
          true),
};

// Below and beside the adjustment rows.
constexpr Control kConversionTab[] = {
    frame("Error diffusion method", 528, 72, 250, 90, kDiffusionFrame).enabledBy(OptionGroup::E),
    frame("Pixel computing", 528, 166, 122, 46, kPixelFrame).enabledBy(OptionGroup::P),
    frame("Clustering method", 656, 166, 122, 46, kClusterFrame).enabledBy(OptionGroup::G),
    frame("Bright method", 528, 216, 122, 46, kBrightMethodFrame).enabledBy(OptionGroup::D),
    frame("Bright use", 656, 216, 122, 46, kBrightUseFrame).enabledBy(OptionGroup::U),
    frame("RGB Components", 8, 212, 200, 44, kRgbFrame).enabledBy(OptionGroup::R),
    frame("", 8, 258, 200, 26, kWeightedFrame).enabledBy(OptionGroup::R),
    frame("View", 216, 212, 130, 44, kViewFrame).enabledBy(OptionGroup::V),
    frame("", 216, 258, 130, 26, kAutoconvertFrame),
};

}  // namespace

// Builds the grid row by row, which makes index k - 1 under a column's role belong to row k.
// showRows, refreshRows and connectRows depend on that.
void SettingsPanel::buildConversionTab(QWidget* page) {
    PanelControls& c = *c_;
    for (int k = 1; k <= kRowCount; ++k) {
        for (const RowColumn& column : kRowColumns) {
            // Without the null entry, row 5's copy button would land at index 3, where row 4 is
            // looked up.
            if (!column.builtIn(k)) {
                c.byId[size_t(column.control.id)].push_back(nullptr);  // keeps every role indexed by row
                continue;
            }
            Control cell = column.control;
            // The start position comes from the adjustment state. The value box is built next and
            // copies it from the slider.
            if (cell.kind == Kind::Slider) cell.value = c.adjust.value(k);
            buildControl(page, cell, c, kRowTop + kRowPitch * (k - 1), k);
        }
    }
    buildControls(page, kConversionTab, c);
}

// Prepares the adjustment state for the mode first, since the labels and tool tips below are taken
// from it. It changes texts and visibility but moves no slider or list; refreshRows does that.
void showRows(PanelControls& c, const PanelConfig& cfg) {
    configureRows(c.adjust, cfg, c.lastSnapshotPaletteBase);
    for (int k = 1; k <= kRowCount; ++k) {
        const size_t i = size_t(k - 1);
        const RowToolTips tips = rowToolTips(c.adjust, k);
        static_cast<QLabel*>(c.at(Id::AdjustLabel, i))->setText(qs(c.adjust.rows[i].label));
        for (const RowColumn& column : kRowColumns) {
            QWidget* w = c.at(column.control.id, i);
            // Null where the row was built without this control.
            if (!w) continue;
            if (column.tip) w->setToolTip(QString::fromStdString(tips.*column.tip));
            w->setVisible(column.shownIn(cfg, k));
        }
    }
}

// Copies the adjustment state into the widgets. The writes are quiet because a slider's signal
// would lead back through setRow into this method.
void SettingsPanel::refreshRows() {
    PanelControls& c = *c_;
    for (int k = 1; k <= kRowCount; ++k) {
        const size_t i = size_t(k - 1);
        setQuietly(c.slider(Id::AdjustSlider, i), c.box(Id::AdjustValue, i), c.adjust.value(k));
    }
    // Only rows 1 to 3 have lists; the later entries of both roles are null.
    for (size_t i = 0; i < 3; ++i) {
        setQuietly(c.list(Id::LevelTable, i), c.adjust.levelTable[i]);
        setQuietly(c.list(Id::Range, i), c.adjust.range[i]);
    }
}

// Connects the widgets to the adjustment state, so it has to run after the tab is built. The
// handlers hold the row number by value and reach the state through c_ when they run.
void SettingsPanel::connectRows() {
    const PanelControls& c = *c_;
    for (int k = 1; k <= kRowCount; ++k) {
        const size_t i = size_t(k - 1);
        // The state is changed first, then shown, then announced, so a slot that reads the panel
        // on settingsChanged finds state and widgets in agreement. All rows are refreshed, not
        // just the one that moved.
        connect(c.slider(Id::AdjustSlider, i), &QSlider::valueChanged, this, [this, k](int v) {
            setRow(c_->adjust, k, v);
            refreshRows();
            emit settingsChanged();
        });
        // A null entry stays null through the cast, so rows 4, 8, 9 and 10 are skipped here.
        if (QPushButton* copy = c.button(Id::CopyToAll, i))
            connect(copy, &QPushButton::clicked, this, [this, k] {
                copyToAll(c_->adjust, k);
                refreshRows();
                emit settingsChanged();
            });
        // Uses the mode and the palette base slider's position at the time of the click, whereas
        // showRows works from the stored lastSnapshotPaletteBase. That slider must exist before a
        // reset button can be clicked.
        connect(c.button(Id::Reset, i), &QPushButton::clicked, this, [this, k] {
            resetRow(c_->adjust, k, panelConfig(c_->mode), c_->slider(Id::PaletteBase)->value());
            refreshRows();
            emit settingsChanged();
        });
    }
    for (size_t i = 0; i < 3; ++i) {
        // The list already shows the new index, so storing it is enough and no refresh follows.
        connect(c.list(Id::LevelTable, i), &QComboBox::currentIndexChanged, this, [this, i](int index) {
            c_->adjust.levelTable[i] = index;
            emit settingsChanged();
        });
        connect(c.list(Id::Range, i), &QComboBox::currentIndexChanged, this, [this, i](int index) {
            c_->adjust.range[i] = index;
            emit settingsChanged();
        });
    }
}

// Separates controls that also announce a changed work picture from those that only announce
// changed settings.
void SettingsPanel::connectConversionTab() {
    connectRows();
    const PanelControls& c = *c_;
    // workPictureChanged goes out first, so slots connected directly to it have finished before
    // those of settingsChanged start.
    for (Id id : {Id::Red, Id::Green, Id::Blue, Id::Weighted})
        connect(c.check(id), &QCheckBox::toggled, this, [this] {
            emit workPictureChanged();
            emit settingsChanged();
        });
    for (Id id : {Id::Boost, Id::UseBright, Id::GreyView, Id::Autoconvert})
        connect(c.check(id), &QCheckBox::toggled, this, &SettingsPanel::settingsChanged);
    for (Id id : {Id::Diffusion, Id::PixelComputing, Id::Clustering, Id::BrightMethod})
        connect(c.list(id), &QComboBox::currentIndexChanged, this, &SettingsPanel::settingsChanged);
    connect(c.slider(Id::ErrorPercent), &QSlider::valueChanged, this, &SettingsPanel::settingsChanged);
}

// Fills only the fields listed here and leaves the rest of s as it was. The adjustment rows are
// not among them, since their values live in c.adjust, and neither is the Autoconvert box.
void readConversionTab(const PanelControls& c, Settings& s) {
    s.brightMethod = c.list(Id::BrightMethod)->currentIndex();
    s.greyView = c.check(Id::GreyView)->isChecked();
    s.errorPercent = c.slider(Id::ErrorPercent)->value();
    s.diffusionMethod = c.list(Id::Diffusion)->currentIndex();
    s.boost = c.check(Id::Boost)->isChecked();
    s.pixelComputing = c.list(Id::PixelComputing)->currentIndex();
    s.clustering = c.list(Id::Clustering)->currentIndex();
    s.useBright = c.check(Id::UseBright)->isChecked();
    s.red = c.check(Id::Red)->isChecked();
    s.green = c.check(Id::Green)->isChecked();
    s.blue = c.check(Id::Blue)->isChecked();
    s.rgbWeighted = c.check(Id::Weighted)->isChecked();
}

// Puts back just the three colour components; the other controls of the tab keep their state.
// Neither workPictureChanged nor settingsChanged results, so a caller that needs a new conversion
// must start it.
void resetConversionTab(PanelControls& c) {
    setQuietly(c.check(Id::Red), kStartSettings.red);
    setQuietly(c.check(Id::Green), kStartSettings.green);
    setQuietly(c.check(Id::Blue), kStartSettings.blue);
}

}  // namespace vextor::gui
