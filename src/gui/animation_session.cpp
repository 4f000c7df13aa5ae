#include "animation_session.h"

#include <QAbstractButton>
#include <algorithm>
#include <chrono>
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
#include "run_answers.h"
#include "services.h"
#include "settings_panel.h"

namespace vextor::gui {

namespace {

QString fromCore(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

AnimationSession::AnimationSession(ConverterWindow& window, Services& services)
    : window_(window), services_(services) {}

// Uses the stored widget pointers if any are left, so the window must outlive the session.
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
    for (const char* name : {"compressedSave0", "supersize0", "snapX0", "snapY0"}) off(frameOf(name));
    // Screen-sized frames have nothing to fit; a video's are fitted like a picture.
    if (!fitsPictures()) off(frameOf("originalSize"));
    for (const ModeEntry& m : modeTable())
        if (!convertsFrames(m.number)) off(window_.modeButton(m.number));
    if (QWidget* save = named("saveNow")) save->setEnabled(true);
}

// Clearing the list makes a repeated call harmless, as when the destructor follows run().
void AnimationSession::restoreControls() {
    for (QWidget* w : disabled_) w->setEnabled(true);
    disabled_.clear();
}

bool AnimationSession::fitsPictures() const { return input_.source && input_.source->lastPicture(); }

void AnimationSession::showFrame() {
    window_.previewStrip()->drawFitted(toQImage(animFramePicture(window_.ws_.work)));
}

// Frame n of the file as the preview: a video's frame becomes the window's picture, fitted and
// moved as one; a screen-sized frame is the work picture itself. A video read past frame n is
// opened again, as it is read in order only.
bool AnimationSession::previewFrame(int n) {
    bool loaded = input_.source->load(n, window_.ws_.work);
    if (!loaded && input_.video) {
        AnimationInput again = openAnimation(QFile::encodeName(fileName_).toStdString(), {});
        if (again.source) {
            input_ = std::move(again);
            loaded = input_.source->load(n, window_.ws_.work);
        }
    }
    if (!loaded) return false;
    if (const RgbImage* picture = input_.source->lastPicture()) {
        window_.source_ = *picture;
        window_.showFitted();
        window_.buildWorkPicture();
    } else {
        showFrame();
    }
    return true;
}

void AnimationSession::chooseStartFrame(int n) {
    if (saving_ || !input_.source) return;
    if (!previewFrame(n)) {
        services_.message(&window_, QStringLiteral("Error"), fromCore(input_.source->failure(n)));
        return;
    }
    convertCurrentFrame();
}

void AnimationSession::convertCurrentFrame() {
    if (saving_) return;
    const NormalisedSettings settings = window_.settingsPanel()->readSettings();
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

// A mode that cannot convert frames falls back to mode 0. Disabling again after configurePanel
// records the controls as the new mode left them, and the conversion comes last so that it reads
// the refreshed panel.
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

// Before the loop exists or after it is gone, this only stores the outcome.
void AnimationSession::end(Outcome outcome) {
    outcome_ = outcome;
    if (loop_) loop_->quit();
}

// "Open" before the run leaves the animation; during the run it stops the run after the frame
// in hand.
void AnimationSession::abort() {
    if (saving_) {
        stopRequested_ = true;
        return;
    }
    services_.message(&window_, QStringLiteral("Error"), fromCore(std::string(kAnimAbortedText)));
    end(Outcome::Aborted);
}

// Quitting the loop does not stop a running saveAll, which is called from inside it; closed_ is
// what saveAll checks between frames.
void AnimationSession::windowClosed() {
    closed_ = true;
    end(Outcome::Closed);
}

void AnimationSession::startSaving() {
    if (saving_) return;
    saving_ = true;
    stopRequested_ = false;
    saveAll();
    saving_ = false;
}

// The run's messages: those of the converter's saves, with the run's own overwrite question. A
// file kept at the user's word is no failure: its "not saved" box is left out.
Reporter AnimationSession::runReporter(RunAnswers& answers) {
    Reporter r = window_.reporter();
    r.confirm = [&answers](const std::string& question) { return answers.confirm(question); };
    r.error = [this, &answers, error = r.error](const std::string& text) {
        if (answers.lastDeclined() && text == kAbortedText) return;
        error(text);
    };
    return r;
}

void AnimationSession::saveAll() {
    SettingsPanel* panel = window_.settingsPanel();
    AnimRunSetup setup;
    setup.mode = window_.mode_;
    setup.settings = panel->readSettings();
    setup.save = panel->saveOptions();
    setup.dir = window_.saveFolder();
    setup.skipDeclined = true;
    RunAnswers answers(services_, &window_);
    // Frames are fitted as the preview shows them, from the frame it shows on.
    FramesFrom frames(*input_.source, panel->startFrame());
    frames.setFit(window_.fit_);
    AnimationRun run(frames, window_.ws_, setup, runReporter(answers));
    if (!run.start().saved) {
        if (answers.lastDeclined()) announceAborted();
        end(Outcome::ContainerFailed);
        return;
    }
    const int m = run.frameCount();
    const ProgressMeter meter(m);
    bool stopped = false;
    while (!run.done()) {
        const int n = run.frame() + 1;
        if (n > 1) window_.setWindowTitle(fromCore(animProgressTitle(n, m)));
        // One pass of pending events per frame keeps the window painted and closable.
        QCoreApplication::processEvents();
        if (closed_) return;
        const RunAnswers::Clock::duration askedBefore = answers.questionTime();
        const FrameOutcome f = run.next();
        if (f.status == FrameStatus::Truncated) {
            run.finish();
            end(Outcome::Finished);
            return;
        }
        if (f.status == FrameStatus::NotSaved || answers.cancelled() || stopRequested_) {
            stopped = true;
            break;
        }
        showFrame();
        showResultOfFrame(setup.settings);
        // The figures the command line's progress bar shows, the questions' time left out.
        const int asked = int(std::chrono::duration_cast<std::chrono::milliseconds>(answers.questionTime() - askedBefore).count());
        window_.setStatusText(3, fromCore(progressText(meter.at(n, ProgressMeter::Clock::now() - answers.questionTime()))));
        if (n == m) break;
        const int ms = std::max(0, f.elapsedMs - asked);
        window_.setStatusText(1, fromCore(frameConversionTimeText(ms)));
        window_.setStatusText(2, fromCore(estimatedEndText(ms, n, m)));
    }
    // A stopped tape is dropped, so the old file stays; frame files so far stay.
    if (stopped) {
        announceAborted();
        end(Outcome::Aborted);
        return;
    }
    run.finish();
    services_.message(&window_, QStringLiteral("Done"), fromCore(std::string(kAnimFinishedText)));
    end(Outcome::Finished);
}

void AnimationSession::announceAborted() {
    services_.message(&window_, QStringLiteral("Error"), fromCore(std::string(kAnimAbortedText)));
}

AnimationSession::Outcome AnimationSession::run(const QString& fileName, const QString& baseName) {
    SettingsPanel* panel = window_.settingsPanel();
    panel->resetOnEnteringConverter();
    panel->setBaseName(baseName);
    window_.showFileInTitle(baseName);
    fileName_ = fileName;

    input_ = openAnimation(QFile::encodeName(fileName).toStdString(), {});
    disableControls();
    if (!input_.source) {
        services_.message(&window_, QStringLiteral("Error"), fromCore(input_.error));
        // A file that could not even be opened ends there; one that was read ends as usual.
        if (input_.opened)
            services_.message(&window_, QStringLiteral("Done"), fromCore(std::string(kAnimFinishedText)));
        restoreControls();
        return Outcome::HeaderError;
    }
    // The converter's picture and its place come back when the animation ends.
    const RgbImage picture = window_.source_;
    const Point offset = window_.fit_.offset;
    window_.fit_.offset = {};
    if (!previewFrame(1)) {
        services_.message(&window_, QStringLiteral("Error"), fromCore(input_.source->failure(1)));
        input_ = {};
        restoreControls();
        window_.source_ = picture;
        window_.fit_.offset = offset;
        return Outcome::HeaderError;
    }
    panel->offerStartFrame(input_.source->frameCount());
    applyMode(0);

    loop_ = std::make_unique<QEventLoop>();
    loop_->exec();
    loop_.reset();
    input_ = {};
    restoreControls();
    panel->offerStartFrame(0);
    window_.source_ = picture;
    window_.fit_.offset = offset;
    return outcome_;
}

}  // namespace vextor::gui
