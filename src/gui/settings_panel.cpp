/*
 * Runs the converter's three settings tabs and turns what they show into settings for a conversion
 * or a save. The constructor builds the widgets, connects them and then applies a mode; later
 * calls find widgets by role in the shared PanelControls. configurePanel adapts them to a mode,
 * and readSettings gathers the tabs into one normalised set.
 */
#include "settings_panel.h"

#include "modes/mode_table.h"
#include "modes/settings_text.h"
#include "settings_panel_controls.h"

namespace vextor::gui {

SettingsPanel::SettingsPanel(QWidget* conversionTab, QWidget* optionsTab, QWidget* processingTab, QObject* parent)
    : QObject(parent), c_(std::make_unique<PanelControls>()) {
    // The controls are placed at fixed pixel positions; a compact font keeps their captions
    // inside them whatever the desktop's default font is.
    for (QWidget* page : {conversionTab, optionsTab, processingTab}) {
        QFont font = page->font();
        font.setPixelSize(11);
        page->setFont(font);
    }
    buildConversionTab(conversionTab);
    buildOptionsTab(optionsTab);
    buildProcessingTab(processingTab);
    // Connecting looks widgets up by role, so the tabs have to be built first.
    connectConversionTab();
    connectOptionsTab();
    connectProcessingTab();
    configurePanel(0);
}

// Defined here because unique_ptr needs the complete PanelControls, which the header only
// declares.
SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::configurePanel(int mode) {
    PanelControls& c = *c_;
    const PanelConfig& cfg = panelConfig(mode);
    c.mode = findPanelConfig(mode) ? mode : 0;
    // Disabled controls keep their values, and the readers do not look at the enabled state.
    for (int g = 0; g < kOptionGroupCount; ++g)
        for (QWidget* w : c.groups[size_t(g)]) w->setEnabled(cfg.has(OptionGroup(g)));
    showRows(c, cfg);
    c.check(Id::Boost)->setVisible(cfg.boostShown());
    c.button(Id::Painter)->setEnabled(cfg.painter);
    refreshRows();
}

NormalisedSettings SettingsPanel::readSettings() const {
    Settings s;
    storeRows(c_->adjust, s);
    readConversionTab(*c_, s);
    readOptionsTab(*c_, s);
    readProcessingTab(*c_, s);
    // Comes from a member, as this choice has no control on these tabs.
    s.colourMetric = colourMetric_;
    const NormalisedSettings checked = normaliseSettings(s);
    // Keeps the palette base after normalising, not the raw control value.
    c_->lastSnapshotPaletteBase = checked->paletteBase;
    return checked;
}

SaveOptions SettingsPanel::saveOptions() const { return readSaveOptions(*c_); }

void SettingsPanel::resetOnEnteringConverter() {
    // The processing tab is left as the user set it.
    resetOptionsTab(*c_);
    resetConversionTab(*c_);
}

void SettingsPanel::setBaseName(const QString& baseName) {
    // "landscape01" becomes "landscape", which just fits the box's limit of 9.
    c_->box(Id::TapeName)->setText(baseName.left(9));
    c_->box(Id::FileName)->setText(baseName);
}

void SettingsPanel::setFileName(const QString& name) { c_->box(Id::FileName)->setText(name); }

void SettingsPanel::showSaveFolder(const QString& folder) {
    c_->box(Id::FileName)->setToolTip(QStringLiteral("PC-Container file name, saved in ") + folder);
}

bool SettingsPanel::autoconvert() const { return c_->check(Id::Autoconvert)->isChecked(); }
int SettingsPanel::mode() const { return c_->mode; }
const AdjustState& SettingsPanel::adjustState() const { return c_->adjust; }

}  // namespace vextor::gui
