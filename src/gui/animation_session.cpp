#include "animation_session.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "base/progress_meter.h"
#include "converter_window.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "preview_strip.h"
#include "qt_image.h"
#include "services.h"
#include "settings_panel.h"

namespace vextor::gui {

namespace {

QString fromCore(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

AnimationSession::AnimationSession(ConverterWindow& window, Services& services)
    : window_(window), services_(services) {}

AnimationSession::~AnimationSession() { restoreControls(); }

void AnimationSession::disableControls() {
    auto off = [this](QWidget* w) {
        if (!w || !w->isEnabled()) return;
        w->setEnabled(false);
        disabled_.push_back(w);
    };
    auto named = [this](const char* name) { return window_.findChild<QWidget*>(QString::fromLatin1(name)); };
    auto frameOf = [&](const char* name) {
        QWidget* w = named(name);
        return w ? w->parentWidget() : nullptr;
    };
    for (const char* name : {"painter", "tileEditor", "fontEditor", "mapEditor", "tapeName"}) off(named(name));
    for (const char* name : {"compressedSave0", "supersize0", "snapX0", "snapY0", "originalSize"}) off(frameOf(name));
    for (const ModeEntry& m : modeTable())
        if (!convertsFrames(m.number)) off(window_.modeButton(m.number));
    if (QWidget* save = named("saveNow")) save->setEnabled(true);
}

void AnimationSession::restoreControls() {
    for (QWidget* w : disabled_) w->setEnabled(true);
    disabled_.clear();
}

void AnimationSession::showFrame() {
    window_.previewStrip()->drawFitted(toQImage(animFramePicture(window_.ws_.work)));
}

void AnimationSession::convertCurrentFrame() {
    if (saving_) return;
    const Settings settings = window_.settingsPanel()->readSettings();
    QElapsedTimer clock;
    clock.start();
    convertFrame(window_.ws_, settings, window_.mode_);
    window_.setStatusText(1, fromCore(conversionTimeText(int(clock.elapsed()))));
    showResultOfFrame(settings);
    window_.log()->setPlainText(fromCore(window_.ws_.report));
}

// The result and its quality figure against the frame it was converted from.
void AnimationSession::showResultOfFrame(const Settings& settings) {
    window_.showResult();
    window_.showQuality(animFramePicture(window_.ws_.work), {}, settings);
}

void AnimationSession::applyMode(int mode) {
    if (saving_) return;
    if (!convertsFrames(mode)) mode = 0;
    window_.mode_ = mode;
    if (QRadioButton* button = window_.modeButton(mode)) button->setChecked(true);
    SettingsPanel* panel = window_.settingsPanel();
    restoreControls();  // the panel set-up may enable what the animation keeps off
    panel->configurePanel(mode);
    disableControls();
    window_.geometry_ = findMode(mode)->geometry;
    panel->refreshRows();
    window_.previewStrip()->clearRight();
    convertCurrentFrame();
}

void AnimationSession::end(Outcome outcome) {
    outcome_ = outcome;
    if (loop_) loop_->quit();
}

void AnimationSession::abort() {
    if (saving_) return;
    services_.message(&window_, QStringLiteral("Error"), fromCore(std::string(kAnimAbortedText)));
    end(Outcome::Aborted);
}

void AnimationSession::windowClosed() {
    closed_ = true;
    end(Outcome::Closed);
}

void AnimationSession::startSaving() {
    if (saving_) return;
    saving_ = true;
    saveAll();
    saving_ = false;
}

void AnimationSession::saveAll() {
    SettingsPanel* panel = window_.settingsPanel();
    AnimRunSetup setup;
    setup.mode = window_.mode_;
    setup.settings = panel->readSettings();
    setup.save = panel->saveOptions();
    setup.dir = std::filesystem::current_path();
    AnimationRun run(*input_.source, window_.ws_, setup, window_.reporter());
    if (!run.start().saved) {
        end(Outcome::ContainerFailed);
        return;
    }
    const int m = run.frameCount();
    const ProgressMeter meter(m);
    while (!run.done()) {
        const int n = run.frame() + 1;
        if (n > 1) window_.setWindowTitle(fromCore(animProgressTitle(n, m)));
        // One pass of pending events per frame keeps the window painted and closable.
        QCoreApplication::processEvents();
        if (closed_) return;
        const FrameOutcome f = run.next();
        if (f.status == FrameStatus::Truncated) {
            run.finish();
            end(Outcome::Finished);
            return;
        }
        showFrame();
        showResultOfFrame(setup.settings);
        // The figures the command line's progress bar shows.
        window_.setStatusText(3, fromCore(progressText(meter.at(n))));
        if (n == m) break;
        window_.setStatusText(1, fromCore(frameConversionTimeText(f.elapsedMs)));
        window_.setStatusText(2, fromCore(estimatedEndText(f.elapsedMs, n, m)));
    }
    run.finish();
    services_.message(&window_, QStringLiteral("Done"), fromCore(std::string(kAnimFinishedText)));
    end(Outcome::Finished);
}

AnimationSession::Outcome AnimationSession::run(const QString& fileName, const QString& baseName) {
    SettingsPanel* panel = window_.settingsPanel();
    panel->resetOnEnteringConverter();
    panel->setBaseName(baseName);
    window_.showFileInTitle(baseName);
    disableControls();

    input_ = openAnimation(QFile::encodeName(fileName).toStdString(), {});
    if (!input_.source) {
        services_.message(&window_, QStringLiteral("Error"), fromCore(input_.error));
        // A file that could not even be opened ends there; one that was read ends as usual.
        if (input_.opened)
            services_.message(&window_, QStringLiteral("Done"), fromCore(std::string(kAnimFinishedText)));
        restoreControls();
        return Outcome::HeaderError;
    }
    if (!input_.source->load(1, window_.ws_.work)) {
        services_.message(&window_, QStringLiteral("Error"), fromCore(input_.source->failure(1)));
        input_ = {};
        restoreControls();
        return Outcome::HeaderError;
    }
    showFrame();
    applyMode(0);

    loop_ = std::make_unique<QEventLoop>();
    loop_->exec();
    loop_.reset();
    input_ = {};
    restoreControls();
    return outcome_;
}

}  // namespace vextor::gui
