#pragma once
// The converter window as an animation batch converter: the first frame is previewed and the
// settings tuned on it, then every frame is converted and saved. The window hands its
// "Open", "Save", "Convert", mode and close events here while a session runs.
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

#include "anim/anim_run.h"
#include "anim/animation_input.h"
#include "base/reporter.h"

class QEventLoop;
class QWidget;

namespace vextor::gui {

class ConverterWindow;
class RunAnswers;
class Services;

class AnimationSession : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Finished, Aborted, HeaderError, ContainerFailed, Closed };

    AnimationSession(ConverterWindow& window, Services& services);
    ~AnimationSession() override;

    // Set-up, preview loop and saving run; returns when the animation ends, every control
    // the set-up disabled enabled again.
    Outcome run(const QString& fileName, const QString& baseName);

    // The window's events while the session runs.
    void convertCurrentFrame();   // "Convert", the right button, "Autoconvert"
    void applyMode(int mode);     // a mode button of an offered group
    void startSaving();           // "Save", "Save now"
    void abort();                 // "Open": "Conversion aborted"; during the run it stops the run
    void windowClosed();          // ends the program
    bool saving() const { return saving_; }
    // The frames are pictures of their own size (a video), fitted and moved as the converter's.
    bool fitsPictures() const;
    void chooseStartFrame(int n);  // "Animation start"

private:
    void disableControls();
    void restoreControls();
    void showFrame();
    bool previewFrame(int n);
    void showResultOfFrame(const Settings& settings);
    void saveAll();
    Reporter runReporter(RunAnswers& answers);
    void announceAborted();
    void end(Outcome outcome);

    ConverterWindow& window_;
    Services& services_;
    AnimationInput input_;
    QString fileName_;
    std::unique_ptr<QEventLoop> loop_;
    Outcome outcome_ = Outcome::Finished;
    bool saving_ = false;
    bool stopRequested_ = false;
    bool closed_ = false;
    std::vector<QWidget*> disabled_;
};

}  // namespace vextor::gui
