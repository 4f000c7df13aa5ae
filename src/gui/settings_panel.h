#pragma once
// The converter's tabs "Conversion settings", "Options" and "processing": their controls,
// the per-mode configuration and the readers the converter takes its settings from.
#include <QObject>
#include <QString>
#include <memory>

#include "modes/adjust_rows.h"
#include "modes/settings_text.h"
#include "base/settings.h"
#include "picture/fitting.h"

class QWidget;

namespace vextor::gui {

struct PanelControls;

class SettingsPanel : public QObject {
    Q_OBJECT
public:
    // Builds every control onto the three (empty) tab pages.
    SettingsPanel(QWidget* conversionTab, QWidget* optionsTab, QWidget* processingTab,
                  QObject* parent = nullptr);
    ~SettingsPanel() override;

    // Rows, labels, option groups, extras and "Painter" for a mode.
    void configurePanel(int mode);
    // The snapshot plus every control the modes read directly, normalised.
    NormalisedSettings readSettings() const;
    // The resets done whenever the converter is entered.
    void resetOnEnteringConverter();
    // After loading: "Spectrum/SAM In-TAP file name" gets the first 9 characters, "Filename" all.
    void setBaseName(const QString& baseName);
    // "Filename" alone (a name chosen by "Save as…"), and the folder saves go to in its tool tip.
    void setFileName(const QString& name);
    void showSaveFolder(const QString& folder);

    bool autoconvert() const;
    bool autoResize() const;        // "Automatic resize x/y"
    Fitting fitting() const;        // the "Resize" choice as the core takes it
    int snapX() const;              // 0..4
    int snapY() const;
    int supersizeIndex() const;     // 0..3
    // "Animation start": on with frames 1..frameCount for an animation, off for 0.
    void offerStartFrame(int frameCount);
    int startFrame() const;

    // What the "Options" tab says about saving; "Decompr. Adr:" already clamped.
    SaveOptions saveOptions() const;
    int mode() const;               // the mode the panel was last configured for
    const AdjustState& adjustState() const;
    // Puts every adjustment value into its slider and value box, and the list choices into the lists.
    void refreshRows();
    // The best-quality modes' colour difference, chosen on their own tab.
    void setColourMetric(int metric) { colourMetric_ = metric; }

signals:
    void settingsChanged();         // a control event that changes conversion input
    void fittingChanged();          // "Original size" / "Automatic resize x/y"
    void workPictureChanged();      // "RED", "GREEN", "BLUE", "RGB Weighted"
    void snapChanged();
    void emphasizeChanged();        // "Display emphasize palette area": redraw the result
    void saveRequested();           // "Save now"
    void saveAsRequested();         // "Save as…" beside "Filename"
    void compressedSaveRequested(int target);  // 0 raw CDE, 1 TAP, 2 TZX, 3 REM TAP, 4 REM TZX
    void paletteEditorRequested();  // "Palette"
    void painterRequested();        // "Painter"
    void startFrameChanged(int frame);  // "Animation start", once the slider is let go

private:
    void showStartFrame(int frame);

    std::unique_ptr<PanelControls> c_;
    int colourMetric_ = 0;

    // One of each per tab, beside the tab's table of controls.
    void buildConversionTab(QWidget* page);
    void buildOptionsTab(QWidget* page);
    void buildProcessingTab(QWidget* page);
    void connectConversionTab();
    void connectRows();
    void connectOptionsTab();
    void connectProcessingTab();
};

}  // namespace vextor::gui
