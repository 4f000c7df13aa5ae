/*
 * Converts the converter's picture in the modes of one tab and shows the results as ranked,
 * clickable thumbnails. A refresh collects the picture and settings on the GUI thread, a worker
 * converts them, and a queued call brings the entries back to fill the buttons. Only one run is
 * under way at a time; a refresh during it is remembered and starts another run afterwards. The
 * search for the best offset also converts on a worker, but holds its caller in a polling loop
 * until the worker ends.
 */
#include "gui/gallery_window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QScrollArea>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/converter_window.h"
#include "gui/qt_image.h"
#include "gui/settings_panel.h"
#include "modes/mode_table.h"

namespace vextor::gui {

namespace {

QString fromCore(const std::string& text) { return QString::fromStdString(text); }

// The picture as the converter holds it now: its fitting, its settings and its SAM palette.
PictureSetup setupOf(ConverterWindow& converter, const RgbImage* source) {
    PictureSetup setup;
    // Only a pointer is stored, so the caller must keep the picture alive and unchanged for as
    // long as the setup is used.
    setup.source = source;
    const SettingsPanel& panel = *converter.settingsPanel();
    setup.fit.fitting = panel.fitting();
    setup.fit.offset = converter.pictureOffset();
    setup.fit.snapX = panel.snapX();
    setup.fit.snapY = panel.snapY();
    setup.settings = panel.readSettings();
    // The palette is captured by value, so the worker can apply it without reaching into the
    // converter's own workspace.
    const auto palette = converter.workspace().screen.samPalette;
    setup.prepare = [palette](Workspace& ws) { ws.screen.samPalette = palette; };
    return setup;
}

// The modes of the mode tab in front; from a settings tab, those of the current mode's tab.
std::vector<int> modesOfCurrentTab(const ConverterWindow& converter) {
    auto modesOn = [](int tab) {
        std::vector<int> modes;
        for (const GroupInfo& group : modeGroups())
            if (group.tab == tab)
                for (int mode : modesOf(group.group)) modes.push_back(mode);
        return modes;
    };
    // A settings tab has no mode group, so its list comes back empty and the current mode's tab is
    // used instead.
    std::vector<int> modes = modesOn(converter.tabs()->currentIndex());
    return modes.empty() ? modesOn(groupInfo(findMode(converter.mode())->group).tab) : modes;
}

// A mode's number and label, cut short with an ellipsis where a long label would widen its
// column past the thumbnail (the tool tip has it whole).
QString captionLine(const QToolButton& button, int mode) {
    return button.fontMetrics().elidedText(fromCore(galleryCaption(mode)), Qt::ElideRight,
                                           GalleryWindow::kCellWidth - 12);
}

}  // namespace

// One conversion's input and result, shared by both threads without a lock: the GUI thread fills
// the setup and modes before the worker starts, and reads the entries only after joining it.
struct GalleryWindow::Run {
    PictureSetup setup;
    std::vector<int> modes;
    std::vector<GalleryEntry> entries;
};

GalleryWindow::GalleryWindow(ConverterWindow& converter)
    : QWidget(&converter, Qt::Window), converter_(converter) {
    setWindowTitle(QStringLiteral("Gallery"));
    auto* layout = new QVBoxLayout(this);
    note_ = new QLabel(QStringLiteral("Click a picture to choose its mode. \u0394E: colour difference to the "
                                      "picture as seen, lower is closer; #1 is the closest."),
                       this);
    note_->setToolTip(QString::fromUtf8(kQualityExplanation));
    layout->addWidget(note_);
    auto* scroll = new QScrollArea(this);
    auto* inner = new QWidget;
    grid_ = new QGridLayout(inner);
    grid_->setSpacing(4);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    // Every column as wide as a thumbnail cell, with room for the scroll bar and the margins.
    resize(kColumns * (kCellWidth + grid_->spacing()) + 64, 640);
}

GalleryWindow::~GalleryWindow() {
    // The flag asks the conversion to stop early, so the join need not wait for a whole run. It is
    // null until the first run.
    if (cancel_) cancel_->store(true);
    if (worker_.joinable()) worker_.join();
}

QToolButton* GalleryWindow::thumbnail(int mode) const {
    const auto it = buttons_.find(mode);
    return it == buttons_.end() ? nullptr : it->second;
}

void GalleryWindow::refresh() {
    markCurrent();
    if (busy()) {
        // However many refreshes arrive during a run, one more run follows, and it reads the
        // converter's state at that later time.
        pending_ = true;
        return;
    }
    start();
}

void GalleryWindow::start() {
    const RgbImage& picture = converter_.sourcePicture();
    // The worker reads its own copy: the converter may load another picture meanwhile.
    if (!source_ || !(*source_ == picture)) source_ = std::make_shared<const RgbImage>(picture);
    auto run = std::make_shared<Run>();
    run->setup = setupOf(converter_, source_.get());
    run->modes = modesOfCurrentTab(converter_);
    // With the same modes the buttons stay, so the old thumbnails remain visible until the new
    // ones arrive.
    if (run->modes != modes_) rebuildButtons(run->modes);
    markCurrent();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    // The setup holds a bare pointer to the picture; capturing the shared pointer keeps the
    // picture alive for the whole conversion.
    worker_ = std::thread([this, run, source = source_, cancel = cancel_] {
        run->entries = convertGallery(run->setup, run->modes, 0, cancel.get());
        // Delivered only while the window lives; its destructor waits for this thread first.
        QMetaObject::invokeMethod(this, [this, run] { showRun(run); }, Qt::QueuedConnection);
    });
}

void GalleryWindow::showRun(std::shared_ptr<Run> run) {
    // The worker posts this call as its last step, so the wait is short. It must be joined before
    // a new run, since assigning to a joinable std::thread ends the program.
    if (worker_.joinable()) worker_.join();
    // Each thumbnail's place when ranked by the figure, as the command line's gallery ranks.
    std::map<int, int> rank;
    for (const GalleryEntry& e : run->entries) {
        // The place is one plus the number of entries ranked before this one, so equals share it:
        // two tied in front are both #1 and the next is #3.
        int place = 1;
        for (const GalleryEntry& other : run->entries) place += ranksBefore(other, e);
        rank[e.mode] = place;
    }
    if (run->modes == modes_)
        for (const GalleryEntry& e : run->entries) {
            QToolButton* button = thumbnail(e.mode);
            if (!button) continue;
            const QImage image = toQImage(e.view).scaled(kThumbWidth, kThumbHeight, Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation);
            // The pixmap is made here and not in the worker because widgets and their pixmaps
            // belong to the GUI thread.
            button->setIcon(QPixmap::fromImage(image));
            button->setText(captionLine(*button, e.mode) + QChar('\n') + fromCore(qualityText(e.figure)) +
                            QStringLiteral("  #%1").arg(rank[e.mode]));
            button->setToolTip(fromCore(galleryCaption(e.mode)) + QChar('\n') + QString::fromUtf8(findMode(e.mode)->hint) +
                               QStringLiteral("\n\u0394E %1 as seen (blurred); pixel by pixel: mean %2, 95th percentile %3")
                                   .arg(e.figure.blurred, 0, 'f', 2)
                                   .arg(e.figure.mean, 0, 'f', 2)
                                   .arg(e.figure.p95, 0, 'f', 2));
        }
    // The signal at the end is held back while another run is due, so listeners hear of it once
    // the last run is shown.
    if (pending_) {
        pending_ = false;
        start();
        return;
    }
    emit refreshed();
}

void GalleryWindow::rebuildButtons(const std::vector<int>& modes) {
    // Deleting a button also takes it out of the grid layout, which frees its cell.
    for (auto& [mode, button] : buttons_) delete button;
    buttons_.clear();
    modes_ = modes;
    for (size_t i = 0; i < modes.size(); ++i) {
        auto* button = new QToolButton;
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(kThumbWidth, kThumbHeight));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedWidth(kCellWidth);
        button->setText(captionLine(*button, modes[i]));
        button->setToolTip(fromCore(galleryCaption(modes[i])));
        // A copy for the click handler, which runs long after the loop index and the list are
        // gone.
        const int mode = modes[i];
        connect(button, &QToolButton::clicked, this, [this, mode] {
            emit modeChosen(mode);
            markCurrent();  // checked is the converter's mode, whatever the click toggled
        });
        // Filled row by row: with four columns, for example, index 5 lands in row 1, column 1.
        // Adding it also gives the button its parent.
        grid_->addWidget(button, int(i) / kColumns, int(i) % kColumns);
        buttons_[mode] = button;
    }
}

void GalleryWindow::markCurrent() {
    // The buttons have no exclusive group, so this loop keeps at most one checked, and none when
    // the converter's mode is not on show.
    for (auto& [mode, button] : buttons_) button->setChecked(mode == converter_.mode());
}

std::optional<BestOffset> searchBestOffset(ConverterWindow& converter) {
    const PictureSetup setup = setupOf(converter, &converter.sourcePicture());
    // These are polled here while the worker runs, hence atomic. The result is a plain variable,
    // read only after the join.
    std::atomic<bool> cancel{false}, finished{false};
    std::atomic<int> done{0}, total{0};
    std::optional<BestOffset> best;
    std::thread worker([&] {
        best = findBestOffset(setup, converter.mode(), 0, [&](int d, int n) { done = d, total = n; }, &cancel);
        finished = true;
    });
    // Until the dialog shows, the window takes no input, so the picture stays the one searched.
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QProgressDialog> dialog;
    while (!finished) {
        // A search that ends within 100 ms shows no dialog at all.
        if (!dialog && clock.elapsed() > 100) {
            dialog = std::make_unique<QProgressDialog>(QStringLiteral("Trying every offset within a cell..."),
                                                       QStringLiteral("Cancel"), 0, 1, &converter);
            dialog->setWindowTitle(QStringLiteral("Best offset"));
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumDuration(0);
        }
        if (dialog) {
            // The total is 0 until the first report, and a range of 0 to 0 would turn the bar into
            // a busy indicator.
            dialog->setMaximum(std::max(1, total.load()));
            dialog->setValue(done);
            // This only asks the worker to stop; the loop goes on until it has finished.
            if (dialog->wasCanceled()) cancel = true;
        }
        QCoreApplication::processEvents(dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        // The pause keeps the polling from taking up a whole processor core.
        QThread::msleep(5);
    }
    worker.join();
    return best;
}

}  // namespace vextor::gui
