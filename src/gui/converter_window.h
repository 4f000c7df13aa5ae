#pragma once
// The converter window: menu, status bar, the preview strip with the fitted picture and the
// converted result, the six-tab control panel, and the mouse gestures that move the picture,
// convert and enlarge the result. It owns the program's one Workspace.
#include <QEvent>
#include <QMainWindow>
#include <QPointF>
#include <array>
#include <filesystem>
#include <optional>
#include <memory>

#include "file_choice.h"
#include "recent_files.h"
#include "save_messages.h"
#include "save_names.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "base/reporter.h"
#include "quality/quality_meter.h"
#include "zx/workspace.h"

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QMouseEvent;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;

namespace vextor::gui {

class AnimationSession;
class GalleryWindow;
struct EditorKeep;
class PreviewStrip;
class Services;
class SettingsPanel;

class ConverterWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 794;
    static constexpr int kClientHeight = 550;
    static constexpr int kStatusFields = 5;

    // `services` answers every request and box; null means the real desktop.
    explicit ConverterWindow(Services* services = nullptr, QWidget* parent = nullptr);
    ~ConverterWindow() override;

    // The file named at start-up (empty: ask for one), then the converter.
    void start(const QString& pendingFile);
    // Opens `pendingFile`, or asks for a file when it is empty, and sends it where its
    // extension says; returns once the converter has a picture (or kept its old one).
    void chooseFile(const QString& pendingFile = {});

    void setMode(int mode);  // and applyMode()
    void applyMode();
    void convert();
    void showFitted();
    void buildWorkPicture();
    void showAbout();
    void openSuperSizeView();

    int mode() const { return mode_; }
    int geometry() const { return geometry_; }
    Point pictureOffset() const { return fit_.offset; }
    const RgbImage& sourcePicture() const { return source_; }
    const FittedPictures& fittedPictures() const { return fitted_; }
    const Workspace& workspace() const { return ws_; }
    const ChosenFile& currentFile() const { return currentFile_; }
    // The memory a picture may take to open without a question.
    void setMemoryBudget(int64_t bytes) { memoryBudget_ = bytes; }
    // Where saves go: the folder "Save as…" chose, else the working directory.
    std::filesystem::path saveFolder() const;

    SettingsPanel* settingsPanel() const { return panel_; }
    PreviewStrip* previewStrip() const { return strip_; }
    QTabWidget* tabs() const { return tabs_; }
    QButtonGroup* modeButtons() const { return modeButtons_; }
    QRadioButton* modeButton(int mode) const;
    QLabel* statusField(int field) const;  // 1..5
    void setStatusText(int field, const QString& text);
    QPlainTextEdit* log() const { return log_; }
    std::array<QProgressBar*, 2> progressBars() const { return progress_; }

    QAction* openAction() const { return openAction_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* convertAction() const { return convertAction_; }
    QAction* aboutAction() const { return aboutAction_; }
    QMenu* recentMenu() const { return recentMenu_; }
    QAction* galleryAction() const { return galleryAction_; }
    QAction* bestOffsetAction() const { return bestOffsetAction_; }
    GalleryWindow* gallery() const { return gallery_; }
    // "Visit Vextor Homepage", the shop entry, "Make donation", "Mail to the author".
    std::array<QAction*, 4> addressActions() const { return addressActions_; }

public slots:
    // Features that arrive with later work; each has its one entry point here.
    void save();
    void saveAs();
    void compressedSave(int target);
    void openPaletteEditor();
    void openPainter();
    // The gallery of the current tab's modes, and the search for the offset with the least clash.
    void openGallery();
    void chooseBestOffset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The animation variant works on the window's own workspace, mode and result strip.
    friend class AnimationSession;

    void buildMenu();
    void buildStatusBar();
    void buildTabs(QWidget* central);
    void buildModeTabs(const std::array<QWidget*, 3>& pages);
    void buildMetricChoice(QWidget* page);
    void connectPanel();
    void watch(QObject* object);

    // Reads the file into the source picture; says why in a box when it cannot.
    bool loadPicture(const ChosenFile& file);
    bool asksForAnimation(const ChosenFile& file);
    bool openAnyway(const ChosenFile& file, int64_t neededMemory, int64_t budget);
    // False, after a box naming the rule, when a save may not use `baseName`.
    bool nameAccepted(const QString& baseName);
    void rememberFile(const QString& fileName);
    void rebuildRecentMenu();
    void enterConverter();
    void runAnimationConversion(const ChosenFile& file);
    // Returns a file to open next, dropped on the viewer.
    QString openScreenViewer(const ChosenFile& file);
    // The screen editor over `ws`, the converter hidden meanwhile; true when it was left by
    // "Return", false when the program ends.
    bool runEditor(Workspace& ws, int kind, const QString& saveName);
    // Messages of the save flow: boxes, status field 2 and the overwrite question.
    Reporter reporter();

    void placeByFrame(int tries);
    void layoutForSize(QSize size);
    // A point of the central widget in the coordinates of the unscaled layout.
    QPoint clientPoint(QPoint p) const;
    void handleMouse(QWidget* widget, QMouseEvent* event);
    bool insideResultPreview(QPoint p) const;
    void showResult();
    // Status field 5: the figure of the last result against `picture`, over the part of the area
    // the picture covers.
    void showQuality(const RgbImage& picture, PixelRect covered, const Settings& settings);
    void showFileInTitle(const QString& baseName);
    void requestConversion();

    Services* services_;
    AnimationSession* animation_ = nullptr;  // set while an animation is converted
    Workspace ws_;
    std::unique_ptr<EditorKeep> editorKeep_;  // the editor's brush, spare screen and window, kept for the run
    RgbImage source_{256, 192};
    FitState fit_;
    FittedPictures fitted_;
    int mode_ = 0;
    int geometry_ = 0;
    ChosenFile currentFile_;
    QString lastFolder_;
    RecentFiles recent_;
    SaveFolder saveFolder_;  // shared with the viewer
    int64_t memoryBudget_ = kDefaultMemoryBudget;
    SaveMessages saveMessages_;

    // The left button went down on the fitted picture and has not come up yet.
    bool dragging_ = false;
    QPoint dragPointer_;
    // A mouse event ignored by a child reaches its parents too; it is handled once.
    struct MouseKey {
        QEvent::Type type = QEvent::None;
        quint64 timestamp = 0;
        QPointF global;
        Qt::MouseButtons buttons;
        bool operator==(const MouseKey&) const = default;
    } lastMouse_;
    bool conversionQueued_ = false;
    bool placed_ = false;

    QWidget* central_ = nullptr;
    PreviewStrip* strip_ = nullptr;
    std::array<QProgressBar*, 2> progress_{};
    QTabWidget* tabs_ = nullptr;
    QButtonGroup* modeButtons_ = nullptr;
    QPlainTextEdit* log_ = nullptr;
    SettingsPanel* panel_ = nullptr;
    std::array<QLabel*, kStatusFields> status_{};
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* convertAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QAction* galleryAction_ = nullptr;
    QAction* bestOffsetAction_ = nullptr;
    GalleryWindow* gallery_ = nullptr;
    QualityMeter quality_;
    std::array<QAction*, 4> addressActions_{};
};

}  // namespace vextor::gui
