// Placeholder until the settings tabs are built: defaults only.
#include "settings_panel.h"

namespace vextor::gui {

struct SettingsPanel::Controls {};

SettingsPanel::SettingsPanel(QWidget*, QWidget*, QWidget*, QObject* parent) : QObject(parent), c_(new Controls) {}
SettingsPanel::~SettingsPanel() { delete c_; }
void SettingsPanel::configurePanel(int) {}
Settings SettingsPanel::readSettings() const { return {}; }
void SettingsPanel::resetOnEnteringConverter() {}
void SettingsPanel::setBaseName(const QString&) {}
bool SettingsPanel::autoconvert() const { return true; }
bool SettingsPanel::autoResize() const { return false; }
int SettingsPanel::snapX() const { return 0; }
int SettingsPanel::snapY() const { return 0; }
int SettingsPanel::supersizeIndex() const { return 0; }

}  // namespace vextor::gui
