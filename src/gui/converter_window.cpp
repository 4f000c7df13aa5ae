#include "converter_window.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include "about_dialog.h"
#include "busy_cursor.h"
#include "recent_files.h"
#include "save_names.h"
#include "app_info.h"
#include "anim/anim_run.h"
#include "base/input_file.h"
#include "base/progress_meter.h"
#include "formats/compression.h"
#include "formats/save_flow.h"
#include "modes/chains_best_search.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "picture/decode.h"
#include "picture_load.h"
#include "preview_strip.h"
#include "qt_image.h"
#include "services.h"
#include "animation_session.h"
#include "gallery_window.h"
#include "editor_window.h"
#include "palette_editor_window.h"
#include "settings_panel.h"
#include "supersize_view.h"
#include "viewer_window.h"
#include "zx/render.h"

namespace vextor::gui {

namespace {

constexpr int kStatusWidths[ConverterWindow::kStatusFields] = {95, 200, 200, 200, 100};
constexpr int kStatusHeight = 22;
constexpr int kFontPixels = 11;

// Client layout of the converter.
constexpr int kPreviewWidth = 256;
constexpr int kPreviewHeight = 192;
constexpr int kTabTop = 200;
constexpr QRect kTabRect{0, kTabTop, 790, 311};
constexpr int kProgressX[2] = {770, 780};
constexpr int kGroupTop = 8;
constexpr int kGroupHeight = 270;
// On the tab page; the frame starts at kGroupTop and draws its line below its caption.
constexpr int kFirstButtonY = 28;
constexpr int kButtonStep = 14;
// Fields 2 and 3 together: a save or load text that needs more room spills into field 3.
constexpr int kMessageField = 2;
constexpr int kSpareField = 3;

const char* const kTabTitles[] = {"ZX Conv. modes", "SAM Conv. modes", "Best quality", "Conversion settings",
                                  "Options",        "processing",      "Log"};

QString fromCore(const std::string& text) { return QString::fromStdString(text); }

// The longest of the texts a status field shows of its own (the message field's paths elide).
std::vector<std::string> widestStatusTexts(int field) {
    switch (field) {
    case 1: return {conversionTimeText(99999), frameConversionTimeText(99999)};
    case 2: return {estimatedEndText(99999, 0, 99999)};
    case 3: return {progressText({99999, 99999, 99999, 99.0 * 3600 + 59 * 60 + 59})};
    case 4: return {"Pos: -9999,-9999"};
    case 5: return {qualityText({.mean = 99.9})};
    default: return {};
    }
}

// Fittings whose cut-out the mouse moves.
bool movable(Fitting fitting) { return fitting == Fitting::Original || fitting == Fitting::Cover; }

// Room a radio button needs for its caption.
int radioWidthFor(const QRadioButton* button) {
    const QStyle* style = button->style();
    return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, button) +
           style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, button) +
           button->fontMetrics().horizontalAdvance(button->text()) + 4;
}

}  // namespace

ConverterWindow::ConverterWindow(Services* services, QWidget* parent)
    : QMainWindow(parent), services_(services ? services : &desktopServices()),
      editorKeep_(std::make_unique<EditorKeep>()), recent_(services_->settingsStore()),
      saveMessages_(*services_, this, [this](const QString& text) { setStatusText(kMessageField, text); }) {
    setWindowTitle(kProgramName + QStringLiteral(", ") + kMakerNotice);
    setAcceptDrops(true);
    // Every control sits at a fixed place, so captions must fit the widths laid out for them.
    QFont small = font();
    small.setPixelSize(kFontPixels);
    small.setStretch(QFont::SemiCondensed);
    setFont(small);

    central_ = new QWidget(this);
    central_->setMinimumSize(kClientWidth, kClientHeight - kStatusHeight);
    setCentralWidget(central_);

    strip_ = new PreviewStrip(central_);
    strip_->move(0, 0);
    for (int i = 0; i < 2; ++i) {
        auto* bar = new QProgressBar(central_);
        bar->setOrientation(Qt::Vertical);
        bar->setRange(0, kPreviewHeight - 1);
        bar->setTextVisible(false);
        bar->setGeometry(kProgressX[i], 0, 8, kPreviewHeight);
        bar->hide();
        progress_[size_t(i)] = bar;
    }

    buildMenu();
    buildStatusBar();
    buildTabs(central_);
    connectPanel();

    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    lastFolder_ = recent_.lastFolder();
    rebuildRecentMenu();
    resize(minimumSizeHint());

    fitted_ = fitPicture(source_, fit_, geometry_);
    watch(central_);
}

ConverterWindow::~ConverterWindow() = default;

void ConverterWindow::buildMenu() {
    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    openAction_ = project->addAction(QStringLiteral("Open"), this, [this] {
        if (animation_) animation_->abort();
        else chooseFile();
    });
    openAction_->setShortcut(QKeySequence::Open);
    recentMenu_ = project->addMenu(QStringLiteral("Recent files"));
    saveAction_ = project->addAction(QStringLiteral("Save"), this, &ConverterWindow::save);
    saveAction_->setShortcut(QKeySequence::Save);
    convertAction_ = project->addAction(QStringLiteral("Convert"), this, &ConverterWindow::convert);
    convertAction_->setShortcut(Qt::Key_F5);
    galleryAction_ = project->addAction(QStringLiteral("Gallery"), this, &ConverterWindow::openGallery);
    galleryAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    bestOffsetAction_ = project->addAction(QStringLiteral("Best offset"), this, &ConverterWindow::chooseBestOffset);
    bestOffsetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    project->addSeparator();

    addressActions_ = addAddressActions(project, this, services_);
    project->addSeparator();
    QAction* quit = project->addAction(QStringLiteral("Quit"), this, &QWidget::close);
    quit->setShortcut(kQuitKeys);

    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    aboutAction_ = help->addAction(QStringLiteral("About Vextor"), this, &ConverterWindow::showAbout);
    aboutAction_->setShortcut(QKeySequence::HelpContents);
}

void ConverterWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusHeight);
    bar->setContentsMargins(0, 0, 0, 0);
    // A field widens when one of its own texts needs it; the position and quality fields, which
    // have room to spare, give that room up so the bar stays as wide as the window.
    const QFontMetrics metrics(font());
    const int padding = 12;
    int widths[kStatusFields], need[kStatusFields];
    int excess = 0;
    for (int i = 0; i < kStatusFields; ++i) {
        need[i] = 0;
        for (const std::string& text : widestStatusTexts(i + 1))
            need[i] = std::max(need[i], metrics.horizontalAdvance(fromCore(text)) + padding);
        widths[i] = std::max(kStatusWidths[i], need[i]);
        excess += widths[i] - kStatusWidths[i];
    }
    for (int i : {3, 4}) {
        const int give = std::clamp(widths[i] - need[i], 0, excess);
        widths[i] -= give;
        excess -= give;
    }
    for (int i = 0; i < kStatusFields; ++i) {
        auto* field = new QLabel(bar);
        field->setFixedWidth(widths[i]);
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        field->setIndent(2);
        bar->addWidget(field);
        status_[size_t(i)] = field;
    }
}

void ConverterWindow::buildTabs(QWidget* central) {
    tabs_ = new QTabWidget(central);
    tabs_->setGeometry(kTabRect);
    std::array<QWidget*, std::size(kTabTitles)> pages{};
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i] = new QWidget;
        tabs_->addTab(pages[i], QString::fromLatin1(kTabTitles[i]));
    }
    buildModeTabs({pages[0], pages[1], pages[2]});
    panel_ = new SettingsPanel(pages[3], pages[4], pages[5], this);
    buildMetricChoice(pages[2]);

    log_ = new QPlainTextEdit(pages[6]);
    log_->setGeometry(8, 8, 760, 270);
    log_->setReadOnly(true);
    log_->setToolTip(QStringLiteral("Reports some events or statistics"));
}

void ConverterWindow::buildModeTabs(const std::array<QWidget*, 3>& pages) {
    // One group over all tabs, so a mode button on any tab unchecks all the others.
    modeButtons_ = new QButtonGroup(this);
    modeButtons_->setExclusive(true);
    // A frame keeps its place and width unless a caption needs more; then it widens and the
    // frames after it on the tab move right.
    int nextX[3] = {0, 0, 0};
    for (const GroupInfo& group : modeGroups()) {
        auto* frame = new QGroupBox(QString::fromUtf8(group.title), pages[size_t(group.tab)]);
        std::vector<QRadioButton*> buttons;
        int width = group.width;
        for (const ModeEntry& entry : modeTable()) {
            if (entry.group != group.group) continue;
            auto* button = new QRadioButton(QString::fromUtf8(entry.label), frame);
            button->setToolTip(QString::fromUtf8(entry.hint));
            width = std::max(width, radioWidthFor(button) + 10);
            modeButtons_->addButton(button, entry.number);
            buttons.push_back(button);
        }
        const int x = std::max(group.x, nextX[group.tab]);
        nextX[group.tab] = x + width;
        frame->setGeometry(x, kGroupTop, width, kGroupHeight);
        for (size_t row = 0; row < buttons.size(); ++row)
            buttons[row]->setGeometry(6, kFirstButtonY - kGroupTop + kButtonStep * int(row), width - 10, kButtonStep);
    }
    connect(modeButtons_, &QButtonGroup::idClicked, this, &ConverterWindow::setMode);
}

// The colour difference the best-quality modes choose by, beside their buttons.
void ConverterWindow::buildMetricChoice(QWidget* page) {
    auto* frame = new QGroupBox(QStringLiteral("Colour difference"), page);
    frame->setGeometry(206, kGroupTop, 150, 78);
    auto* group = new QButtonGroup(frame);
    for (size_t i = 0; i < best::colourMetricLabels.size(); ++i) {
        auto* button = new QRadioButton(QString::fromUtf8(best::colourMetricLabels[i]), frame);
        button->setGeometry(6, 20 + 18 * int(i), 140, 18);
        button->setChecked(i == 0);
        group->addButton(button, int(i));
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        panel_->setColourMetric(id);
        requestConversion();
    });
}

void ConverterWindow::connectPanel() {
    connect(panel_, &SettingsPanel::settingsChanged, this, &ConverterWindow::requestConversion);
    connect(panel_, &SettingsPanel::fittingChanged, this, [this] {
        // An offset means something else under each fitting; re-choosing the same keeps it.
        if (panel_->fitting() != fit_.fitting) fit_.offset = {};
        showFitted();
        buildWorkPicture();
        requestConversion();
    });
    connect(panel_, &SettingsPanel::workPictureChanged, this, [this] {
        buildWorkPicture();
        requestConversion();
    });
    connect(panel_, &SettingsPanel::snapChanged, this, &ConverterWindow::showFitted);
    connect(panel_, &SettingsPanel::emphasizeChanged, this, &ConverterWindow::showResult);
    connect(panel_, &SettingsPanel::saveRequested, this, &ConverterWindow::save);
    connect(panel_, &SettingsPanel::saveAsRequested, this, &ConverterWindow::saveAs);
    connect(panel_, &SettingsPanel::compressedSaveRequested, this, &ConverterWindow::compressedSave);
    connect(panel_, &SettingsPanel::paletteEditorRequested, this, &ConverterWindow::openPaletteEditor);
    connect(panel_, &SettingsPanel::painterRequested, this, &ConverterWindow::openPainter);
    connect(panel_, &SettingsPanel::startFrameChanged, this, [this](int frame) {
        if (animation_) animation_->chooseStartFrame(frame);
    });
}

// A control event may raise several signals (a box that rebuilds the work picture also
// changes the settings); they are answered by one conversion once the event is handled.
void ConverterWindow::requestConversion() {
    if (conversionQueued_) return;
    conversionQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            conversionQueued_ = false;
            if (panel_->autoconvert()) convert();
        },
        Qt::QueuedConnection);
}

QRadioButton* ConverterWindow::modeButton(int mode) const {
    return qobject_cast<QRadioButton*>(modeButtons_->button(mode));
}

QLabel* ConverterWindow::statusField(int field) const {
    return field >= 1 && field <= kStatusFields ? status_[size_t(field - 1)] : nullptr;
}

void ConverterWindow::setStatusText(int field, const QString& text) {
    QLabel* label = statusField(field);
    if (!label) return;
    if (field == kMessageField) {
        // The spare field lends its room to a text too long for this one.
        QLabel* spare = statusField(kSpareField);
        const int narrow = kStatusWidths[kMessageField - 1];
        const bool spill = label->fontMetrics().horizontalAdvance(text) + 2 * label->indent() + 4 > narrow;
        label->setFixedWidth(spill ? narrow + spare->width() : narrow);
        spare->setVisible(!spill);
    }
    // A path loses its middle, never the file name at its end.
    const int room = label->width() - 2 * label->frameWidth() - 2 * label->indent() - 2;
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, room));
    label->setToolTip(label->text() == text ? QString() : text);
}

void ConverterWindow::start(const QString& pendingFile) { chooseFile(pendingFile); }

void ConverterWindow::chooseFile(const QString& pendingFile) {
    QString pending = pendingFile;
    for (;;) {
        QString name = pending;
        pending.clear();
        if (name.isEmpty())
            name = services_->openFileRequest(this, QStringLiteral("Select file to load"), lastFolder_,
                                              openRequestFilters(), allSupportedFilter());
        const ChosenFile file = splitFileName(name);
        // A cancelled request keeps the folder the next one starts in.
        if (!file.folder.isEmpty()) {
            lastFolder_ = file.folder;
            recent_.setLastFolder(lastFolder_);
        }

        switch (classifyExtension(file.extension)) {
        case FileClass::PcPicture:
            if (asksForAnimation(file)) {
                rememberFile(file.fileName);
                runAnimationConversion(file);
                break;
            }
            if (loadPicture(file)) {
                rememberFile(file.fileName);
                enterConverter();
                return;
            }
            break;
        case FileClass::Animation:
            rememberFile(file.fileName);
            runAnimationConversion(file);
            break;
        case FileClass::ScreenFile:
            rememberFile(file.fileName);
            pending = openScreenViewer(file);
            break;
        case FileClass::Special:
            services_->message(this, QStringLiteral("Error"), QStringLiteral("Not supported at present time"));
            break;
        case FileClass::Other:
            enterConverter();
            return;
        }
    }
}

// A picture file holding several frames (an animated GIF) may be converted frame by frame;
// the user says which. Escape keeps it a picture.
bool ConverterWindow::asksForAnimation(const ChosenFile& file) {
    if (file.extension != QLatin1String("gif")) return false;
    const std::optional<std::vector<uint8_t>> bytes = readWholeFile(QFile::encodeName(file.fileName).toStdString());
    if (!bytes || gifImageCount(*bytes, 2) < 2) return false;
    const QString text = QFileInfo(file.fileName).fileName() +
                         QStringLiteral(" holds several frames. Convert it frame by frame as an animation, or its "
                                        "first frame as a picture?");
    return services_->choose(this, QStringLiteral("Animated picture"), text,
                             {QStringLiteral("As an animation"), QStringLiteral("As a picture")}) == 0;
}

// A picture larger than the decoding budget is opened only when the user raises the budget for
// it, knowing how much memory it takes.
bool ConverterWindow::openAnyway(const ChosenFile& file, int64_t neededMemory, int64_t budget) {
    const QString needed = fromCore(memorySizeText(neededMemory));
    const QString text = QFileInfo(file.fileName).fileName() + QStringLiteral(" needs ") + needed +
                         QStringLiteral(" to open, more than the limit of ") +
                         fromCore(memorySizeText(budget)) + QStringLiteral(".\n\nOpen anyway, using ") +
                         needed + QStringLiteral("?");
    return services_->choose(this, QStringLiteral("Large picture"), text,
                             {QStringLiteral("Open anyway"), QStringLiteral("Cancel")}) == 0;
}

// Nothing of the converter changes unless the picture could be read: a failed file must
// not leave its name in the title or in the save name with the old picture behind it.
bool ConverterWindow::loadPicture(const ChosenFile& file) {
    LoadedPicture loaded;
    {
        // Always the full decode: a JPEG scaled down by its DCT fits to a visibly different
        // picture (up to tens of levels on detailed photographs), even where "Automatic
        // resize x/y" shrinks it afterwards.
        const BusyCursor busy;
        loaded = gui::loadPicture(file.fileName, file.extension, memoryBudget_);
    }
    // Each try that the budget refuses names a larger one (the file's size first, when the
    // file alone is past it), until the picture opens or the user says no.
    int64_t budget = memoryBudget_;
    while (!loaded.picture && loaded.neededMemory > budget && openAnyway(file, loaded.neededMemory, budget)) {
        budget = loaded.neededMemory;
        const BusyCursor busy;
        loaded = gui::loadPicture(file.fileName, file.extension, budget);
    }
    if (!loaded.picture) {
        services_->message(this, QStringLiteral("Error"), loaded.error);
        return false;
    }
    source_ = std::move(*loaded.picture);
    fit_.offset = {};
    currentFile_ = file;
    showFileInTitle(file.baseName);
    if (QRadioButton* button = modeButton(mode_)) button->setChecked(true);
    panel_->setBaseName(file.baseName);
    if (!loaded.warning.isEmpty())
        setStatusText(kMessageField, QFileInfo(file.fileName).fileName() + QStringLiteral(": ") + loaded.warning);
    return true;
}

void ConverterWindow::enterConverter() {
    const BusyCursor busy;
    panel_->resetOnEnteringConverter();
    applyMode();
}

void ConverterWindow::runAnimationConversion(const ChosenFile& file) {
    AnimationSession session(*this, *services_);
    animation_ = &session;
    const QString title = windowTitle();
    const AnimationSession::Outcome outcome = session.run(file.fileName, file.baseName);
    animation_ = nullptr;
    setWindowTitle(title);
    if (outcome == AnimationSession::Outcome::Closed) close();
}

// The viewer runs over the converter; "Open" comes back here to the file choice (with the
// file dropped on the viewer, if any), while "Quit" or closing the viewer ends the program.
// "Painter" closes the viewer, runs the editor on its screen and builds the viewer again on
// the file it showed.
QString ConverterWindow::openScreenViewer(const ChosenFile& file) {
    QString current = file.fileName;
    for (;;) {
        ViewerWindow viewer(services_, this);
        viewer.move(pos());
        viewer.setSaveFolder(saveFolder_);
        viewer.load(current);
        const int result = services_->runModal(viewer);
        saveFolder_ = viewer.saveFolder();
        if (result == ViewerWindow::kBackToFileChoice) return viewer.pendingFile();
        if (result != ViewerWindow::kOpenPainter) break;
        current = viewer.currentFile();
        if (!runEditor(viewer.workspace(), viewer.kind(), splitFileName(current).baseName)) break;
    }
    close();
    return {};
}

// The window the editor was opened from stays hidden until the editor is left.
bool ConverterWindow::runEditor(Workspace& ws, int kind, const QString& saveName) {
    const bool shown = isVisible();
    hide();
    EditorWindow editor(ws, *editorKeep_, kind, saveName, services_, this);
    const bool returned = services_->runModal(editor) == EditorWindow::kReturned;
    if (returned && shown) show();
    return returned;
}

Reporter ConverterWindow::reporter() { return saveMessages_.reporter(); }

std::filesystem::path ConverterWindow::saveFolder() const { return saveFolder_.path(); }

bool ConverterWindow::nameAccepted(const QString& baseName) {
    const QString problem = saveNameProblem(baseName);
    if (problem.isEmpty()) return true;
    services_->message(this, QStringLiteral("Error"), problem);
    setStatusText(kMessageField, QString::fromUtf8(kNameNotValidText.data(), int(kNameNotValidText.size())));
    return false;
}

void ConverterWindow::rememberFile(const QString& fileName) {
    recent_.add(QFileInfo(fileName).absoluteFilePath());
    rebuildRecentMenu();
}

void ConverterWindow::rebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recent_.files();
    for (const QString& file : files)
        recentMenu_->addAction(file, this, [this, file] {
            if (!animation_) chooseFile(file);
        });
    recentMenu_->setEnabled(!files.isEmpty());
}

void ConverterWindow::save() {
    if (animation_) {
        animation_->startSaving();
        return;
    }
    const SaveOptions options = panel_->saveOptions();
    if (!nameAccepted(QString::fromStdString(options.fileName))) return;
    // The status line names the full path.
    const SaveResult result = requestSave(ws_.screen, saveFolder(), findMode(mode_)->screenKind, options,
                                          panel_->readSettings(), reporter());
    saveMessages_.finish(result);
    if (result.saved && !result.log.empty()) log_->setPlainText(QString::fromStdString(result.log));
}

// The file request starts at the folder and name a save would use now; what it returns sets
// the folder of every later save (an animation's frames too) and the name, and saves.
void ConverterWindow::saveAs() {
    const SaveOptions options = panel_->saveOptions();
    const std::string extension = saveExtension(findMode(mode_)->screenKind, options, panel_->readSettings());
    const std::optional<QString> name = requestSaveAs(*services_, this, saveFolder_, fromCore(options.fileName),
                                                      fromCore(extension));
    if (!name) return;
    panel_->setFileName(*name);
    panel_->showSaveFolder(QString::fromStdString(saveFolder().string()));
    save();
}

void ConverterWindow::compressedSave(int target) {
    // The panel has already clamped "Decompr. Adr:" and written it back.
    const SaveOptions options = panel_->saveOptions();
    if (!nameAccepted(QString::fromStdString(options.fileName))) return;
    const SaveResult result = requestCompressedSave(ws_.screen, saveFolder(), options,
                                                    static_cast<CompressedTarget>(target), reporter());
    if (!result.log.empty()) log_->setPlainText(QString::fromStdString(result.log));
    saveMessages_.finish(result);
    saveMessages_.confirmSaved(result);
}

// The edited palette is drawn at once; "Custom Palette" keeps it for the next conversion.
void ConverterWindow::openPaletteEditor() {
    const ModeEntry& entry = *findMode(mode_);
    const Settings settings = panel_->readSettings();
    // The animation preview draws its SAM frames at base 36.
    const int base = animation_ ? 36 : settings.paletteBase;
    PaletteEditorWindow palette(ws_.screen, base, entry.screenKind, ws_.random, services_, this);
    services_->runModal(palette);
    renderMode(ws_, settings, entry);
    showResult();
}

// The editor works on the converted screen; coming back converts the picture again, so only
// what the editor saved survives.
void ConverterWindow::openPainter() {
    if (animation_) return;  // no painter on an animation frame
    if (!runEditor(ws_, screenKindOf(mode_), currentFile_.baseName)) {
        close();
        return;
    }
    enterConverter();
}

void ConverterWindow::setMode(int mode) {
    mode_ = mode;
    applyMode();
}

void ConverterWindow::applyMode() {
    if (animation_) {
        animation_->applyMode(mode_);
        return;
    }
    const ModeEntry* entry = findMode(mode_);
    if (!entry) {
        mode_ = 0;
        entry = findMode(0);
    }
    if (QRadioButton* button = modeButton(mode_)) button->setChecked(true);
    panel_->configurePanel(mode_);
    geometry_ = entry->geometry;
    showFitted();
    buildWorkPicture();
    // A narrow result would otherwise leave the last wide one standing beside it.
    if (geometry_ == 0 || geometry_ == 3) strip_->clearRight();
    convert();
}

void ConverterWindow::showFitted() {
    if (animation_ && !animation_->fitsPictures()) return;  // the strip shows the animation frame
    fit_.fitting = panel_->fitting();
    fit_.snapX = panel_->snapX();
    fit_.snapY = panel_->snapY();
    fitted_ = fitPicture(source_, fit_, geometry_);
    strip_->drawFitted(toQImage(fitted_.fittedView));
    setStatusText(4, fromCore(positionText(fit_)));
}

void ConverterWindow::buildWorkPicture() {
    if (animation_ && !animation_->fitsPictures()) return;  // the work picture holds the animation frame
    const Settings settings = panel_->readSettings();
    vextor::buildWorkPicture(ws_.work, fitted_, fit_.offset, geometry_, settings.greyMask(),
                             settings.rgbWeighted);
}

void ConverterWindow::convert() {
    if (animation_) {
        animation_->convertCurrentFrame();
        return;
    }
    const NormalisedSettings settings = panel_->readSettings();
    // The bar beside the preview appears only once a search has run long enough to be noticed.
    QElapsedTimer clock;
    clock.start();
    QProgressBar* bar = progress_[0];
    std::optional<BusyCursor> busy;
    ws_.progress = [bar, &clock, &busy](int line) {
        if (clock.elapsed() < 100) return;
        if (!busy) busy.emplace();
        bar->setVisible(true);
        bar->setValue(line);
        bar->repaint();
    };
    const int ms = convertScreen(ws_, settings, mode_);
    ws_.progress = nullptr;
    bar->setVisible(false);
    showResult();
    setStatusText(1, fromCore(conversionTimeText(ms)));
    showQuality(fitted_.fittedView, fitted_.covered, settings);
    log_->setPlainText(fromCore(ws_.report));
    if (gallery_ && gallery_->isVisible()) gallery_->refresh();
}

void ConverterWindow::showQuality(const RgbImage& picture, PixelRect covered, const Settings& settings) {
    const ModeEntry* entry = findMode(mode_);
    const bool grey = entry && shownInGrey(*entry, settings);
    const QualityFigure figure = quality_.measure(measuredPicture(picture, settings, grey),
                                                  measuredRect(covered, settings.area), ws_.resultView);
    setStatusText(5, fromCore(qualityText(figure)));
    statusField(5)->setToolTip(QString::fromUtf8(kQualityExplanation));
}

// A new file starts with its name in the title and none of the last file's messages or run figures.
void ConverterWindow::showFileInTitle(const QString& baseName) {
    setWindowTitle(baseName + QStringLiteral(": ") + kProgramName);
    setStatusText(kMessageField, {});
    setStatusText(kSpareField, {});
}

void ConverterWindow::openGallery() {
    if (!gallery_) {
        gallery_ = new GalleryWindow(*this);
        connect(gallery_, &GalleryWindow::modeChosen, this, &ConverterWindow::setMode);
    }
    gallery_->show();
    gallery_->raise();
    gallery_->refresh();
}

void ConverterWindow::chooseBestOffset() {
    if (animation_ || panel_->fitting() != Fitting::Original) return;
    const std::optional<BestOffset> best = searchBestOffset(*this);
    if (!best) return;
    fit_.offset = best->offset;  // still draggable from there
    showFitted();
    buildWorkPicture();
    convert();
}

void ConverterWindow::showResult() { strip_->drawResult(toQImage(ws_.resultView)); }

void ConverterWindow::showAbout() {
    AboutDialog about(this);
    services_->runModal(about);
}

void ConverterWindow::openSuperSizeView() {
    const ScreenKind* kind = findScreenKind(screenKindOf(mode_));
    const int previewWidth = kind ? kind->previewWidth() : kScreenWidth;
    SupersizeView view(toQImage(superSizeImage(ws_.screen, previewWidth, panel_->supersizeIndex())), this);
    services_->runModal(view);
}

// Gestures are judged in the window's client coordinates wherever the pointer is, also over
// the tab control's children, so every widget below the central one reports to us.
void ConverterWindow::watch(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) watch(child);
}

// The strip grows by whole factors as the window allows; the tab control follows it down.
// At the smallest size everything is at its usual place.
void ConverterWindow::layoutForSize(QSize size) {
    const int below = kClientHeight - kStatusHeight - kPreviewHeight;
    const int n = std::max(1, std::min((size.width() - (kClientWidth - PreviewStrip::kWidth)) / PreviewStrip::kWidth,
                                       (size.height() - below) / kPreviewHeight));
    strip_->setScale(n);
    for (int i = 0; i < 2; ++i)
        progress_[size_t(i)]->setGeometry(kProgressX[i] + PreviewStrip::kWidth * (n - 1), 0, 8, kPreviewHeight * n);
    tabs_->move(kTabRect.x(), kTabRect.y() + kPreviewHeight * (n - 1));
}

QPoint ConverterWindow::clientPoint(QPoint p) const {
    const int n = strip_->scale();
    if (p.y() < kPreviewHeight * n) return {p.x() / n, p.y() / n};
    return {p.x(), p.y() - kPreviewHeight * (n - 1)};
}

bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == central_ && event->type() == QEvent::Resize)
        layoutForSize(static_cast<QResizeEvent*>(event)->size());
    switch (event->type()) {
    case QEvent::ChildAdded:
        watch(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
            handleMouse(widget, static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool ConverterWindow::insideResultPreview(QPoint p) const {
    const int right = geometry_ == 0 ? PreviewStrip::kWideX : PreviewStrip::kWidth;
    return p.x() > kPreviewWidth - 1 && p.x() < right && p.y() > 0 && p.y() < kPreviewHeight;
}

void ConverterWindow::handleMouse(QWidget* widget, QMouseEvent* event) {
    const MouseKey key{event->type(), event->timestamp(), event->globalPosition(), event->buttons()};
    if (key == lastMouse_) return;
    lastMouse_ = key;

    const QPoint p = clientPoint(widget->mapTo(central_, event->position().toPoint()));
    const Qt::MouseButtons buttons = event->buttons();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if ((buttons & Qt::RightButton) && p.y() >= (animation_ ? 232 : kTabTop + 1)) convert();
        if (buttons == Qt::LeftButton && (!animation_ || animation_->fitsPictures()) && p.x() < kPreviewWidth &&
            p.y() < kPreviewHeight) {
            dragging_ = true;
            dragPointer_ = p;
        }
        if (buttons == Qt::RightButton && insideResultPreview(p)) openSuperSizeView();
        break;
    case QEvent::MouseMove:
        if (dragging_ && (buttons & Qt::LeftButton) && movable(panel_->fitting())) {
            // The picture follows the pointer: the cut-out moves against it.
            fit_.offset = {fit_.offset.x + dragPointer_.x() - p.x(), fit_.offset.y + dragPointer_.y() - p.y()};
            fit_ = placedFit(fit_, source_.width, source_.height, geometry_);
            showFitted();
        }
        dragPointer_ = p;
        break;
    case QEvent::MouseButtonRelease:
        if (dragging_ && event->button() == Qt::LeftButton) {
            dragging_ = false;
            buildWorkPicture();
            if (panel_->autoconvert()) convert();
        }
        break;
    default:
        break;
    }
}

// The window belongs at the desktop's top-left with its title bar on screen. Its frame is
// known only once the window manager has framed it, so the move waits for that.
void ConverterWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (placed_) return;
    placed_ = true;
    placeByFrame(50);
}

// Waits (up to `tries` short steps) until the window is on screen, framed, then moves it.
void ConverterWindow::placeByFrame(int tries) {
    const QWindow* handle = windowHandle();
    if (tries > 0 && (!handle || !handle->isExposed())) {
        QTimer::singleShot(20, this, [this, tries] { placeByFrame(tries - 1); });
        return;
    }
    if (const QScreen* where = screen()) move(where->availableGeometry().topLeft());
}

void ConverterWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (animation_) animation_->windowClosed();
    // Closing the converter ends the program, whatever other windows are open.
    QCoreApplication::quit();
}

void ConverterWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void ConverterWindow::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty()) return;
    event->acceptProposedAction();
    // Opened once the drop has finished: the file may lead to a requester or a box.
    QTimer::singleShot(0, this, [this, file] { chooseFile(file); });
}

}  // namespace vextor::gui
