/*
 * Converts an animation one frame at a time and saves each result, as a file per frame or as
 * entries in one tape. start() sets up the tape or the flush group, next() loads, converts and
 * saves a frame, and finish() settles what was written. Callers that convert in several workspaces
 * run the steps of next() themselves and then record progress through advanceTo() or
 * endTruncated(). The flag ended_ stops the run early, while truncatedAt_ tells finish() how to
 * close a tape.
 */
#include "anim/anim_run.h"

#include <chrono>
#include <cstdio>

#include "modes/driver.h"
#include "modes/mode_table.h"

namespace vextor {

namespace {

bool isTape(SaveFormat f) { return f == SaveFormat::Tap || f == SaveFormat::Tzx; }
bool isPicture(SaveFormat f) { return f == SaveFormat::Bmp || f == SaveFormat::Png || f == SaveFormat::Jpg; }

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// The frame renders leave `preview` alone, but a PC picture is written from it: give it this
// frame's picture, or every frame would repeat the last converter preview.
void previewFromResult(Workspace& ws) {
    // Only the area that both pictures cover is copied, so a smaller result leaves the rest of the
    // preview as it was.
    const RgbImage& r = ws.resultView;
    for (int y = 0; y < r.height && y < kScreenHeight; ++y)
        for (int x = 0; x < r.width && x < kPreviewStride; ++x)
            ws.screen.preview[size_t(y) * kPreviewStride + size_t(x)] = r.at(x, y);
}

}  // namespace

std::string animFrameName(int n) {
    // Sixteen characters hold any int: %09d pads to nine digits but lets longer numbers grow.
    char text[16];
    std::snprintf(text, sizeof text, "%09d", n);
    return text;
}

// The cycle length is the number of frameScreens of the kind: with three of them, frames 1, 2, 3
// and 4 give 1, 2, 3 and 1. An unknown kind, one without frameScreens or a frame below 1 gives 0.
int animScreenSelector(int kind, int n) {
    const ScreenKind* k = findScreenKind(kind);
    if (n < 1 || !k || k->frameScreens.empty()) return 0;
    return (n - 1) % int(k->frameScreens.size()) + 1;
}

AnimFrameTarget animFrameTarget(int n, SaveFormat format, int kind, const RawOptions& raw) {
    const std::string name = animFrameName(n);
    const ScreenKind* k = findScreenKind(kind);
    // Only raw files are saved under frameKind; pictures and tapes keep the kind of the mode.
    const int frameKind = k ? k->frameKind : kind;
    switch (format) {
    case SaveFormat::Raw: {
        const std::string_view ext = kindExtension(frameKind, raw);
        return {frameKind, ext.empty() ? name : name + "." + std::string(ext)};
    }
    case SaveFormat::Bmp: return {kind, name + ".bmp"};
    case SaveFormat::Png: return {kind, name + ".png"};
    case SaveFormat::Jpg: return {kind, name + ".jpg"};
    default: return {kind, name};  // tape: the name of the frame's tape files
    }
}

std::string animProgressTitle(int n, int m) {
    // The fraction is cut off, not rounded: frame 2 of 3 shows 66%. A total of zero shows 0%
    // instead of dividing by it.
    const float percent = m > 0 ? float(100.0f * float(n) / float(m)) : 0.0f;
    return std::to_string(int(percent)) + "% done, frame " + std::to_string(n) + " of " + std::to_string(m);
}

std::string frameConversionTimeText(int ms) { return "Frame conversion Time:" + std::to_string(ms) + "ms"; }

// Assumes that each remaining frame takes as long as this one. At 1500 ms with frame 100 of 2600
// done, 2500 frames need 3750 s, shown as 01h 02m 30s.
std::string estimatedEndText(int elapsedMs, int n, int m) {
    const float s = float(double(elapsedMs) / 1000.0 * double(m - n));
    const int hours = int(s / 3600.0f);
    const int minutes = int(s / 60.0f) - 60 * hours;
    const int seconds = int(s) - 60 * minutes - 3600 * hours;
    return "Estimated end in :" + twoDigits(hours) + "h " + twoDigits(minutes) + "m " + twoDigits(seconds) + "s";
}

AnimationRun::AnimationRun(std::span<const uint8_t> file, const AnimHeader& header, Workspace& ws,
                           AnimRunSetup setup, const Reporter& reporter)
    : AnimationRun(*new AviFrameSource(file, header), ws, std::move(setup), reporter) {
    // The delegated constructor only kept the address of the new source, so ownership is taken
    // here and the source is deleted with the run.
    ownSource_.reset(source_);
    if (header.error != AnimError::None) ended_ = true;
}

// settings_ is built from setup_, not from the moved-from parameter, so setup_ must stay declared
// before settings_ in the class.
AnimationRun::AnimationRun(FrameSource& source, Workspace& ws, AnimRunSetup setup, const Reporter& reporter)
    : source_(&source), ws_(ws), setup_(std::move(setup)), settings_(normaliseSettings(setup_.settings)),
      reporter_(reporter) {
    // Frames are saved without ColourDraw, whatever the options say.
    Settings plain = setup_.settings;
    // Switched off in a copy that feeds only raw_; settings_, which the conversion uses, comes
    // from the settings as given.
    plain.rainbowOn = false;
    raw_ = rawOptionsFrom(setup_.save, plain);
    const ModeEntry* entry = findMode(setup_.mode);
    kind_ = entry ? entry->screenKind : 0;
}

SaveResult AnimationRun::start() {
    SaveResult r;
    const SaveFormat f = setup_.save.format;
    if (!isTape(f)) {
        frameFiles_.emplace();
        r.saved = true;
        return r;
    }
    const std::string name = setup_.save.fileName + (f == SaveFormat::Tap ? ".tap" : ".tzx");
    r = tape_.open(setup_.dir, name, f == SaveFormat::Tap ? TapeFormat::Tap : TapeFormat::Tzx, reporter_);
    // With ended_ set, done() is true and next() returns before it loads anything.
    if (!r.saved) ended_ = true;
    return r;
}

bool AnimationRun::loadFrame(Workspace& ws, int n) const { return source_->load(n, ws.work); }
bool AnimationRun::decodeFrame(Workspace& ws, RgbImage& held, int n) const { return source_->decode(n, ws.work, held); }
void AnimationRun::placeFrame(Workspace& ws, const RgbImage& held) const { source_->place(held, ws.work); }

void AnimationRun::convertRunFrame(Workspace& ws, int n) const {
    // Reseeding for each frame keeps its result independent of the frames converted before it:
    // seed 100 gives frame 3 the value 102.
    if (setup_.seed) ws.random.seed(*setup_.seed + uint32_t(n - 1));
    const int selector = animScreenSelector(kind_, n);
    // Only kind 11 is converted with its selector. Other kinds that alternate screens pass 0 here
    // and use the selector when saving.
    convertFrame(ws, settings_, setup_.mode, kind_ == 11 ? selector : 0);
}

SaveResult AnimationRun::saveRunFrame(Workspace& ws, int n) {
    const SaveFormat f = setup_.save.format;
    const AnimFrameTarget target = animFrameTarget(n, f, kind_, raw_);
    ScreenSave save;
    save.kind = target.kind;
    save.format = f;
    save.raw = raw_;
    save.tapeName = animFrameName(n);
    save.jpegQuality = setup_.save.jpegQuality;
    save.screenSelector = animScreenSelector(kind_, n);
    save.showErrorBox = f != SaveFormat::Raw;  // raw saves report in the status line only, as in the converter
    if (isPicture(f)) previewFromResult(ws);
    // Tape frames are told apart by save.tapeName, separate files by target.fileName.
    SaveResult r = isTape(f) ? saveScreen(ws.screen, tape_, save, reporter_)
                             : saveScreen(ws.screen, setup_.dir, target.fileName, save, reporter_);
    if (r.saved) {
        ++saved_;
        return r;
    }
    // Without skipDeclined, a declined file falls through to the failure path below and ends the
    // run.
    if (r.declined && setup_.skipDeclined) {
        ++skipped_;
        return r;
    }
    // Every later frame would fail the same way (a full disk, a folder that cannot be written).
    ++failures_;
    ended_ = true;
    // Raw saves had the error box turned off above, so the error that stops the run is reported
    // here; other formats would hear it twice.
    if (!save.showErrorBox) reporter_.reportError(r.message);
    return r;
}

FrameOutcome AnimationRun::next() {
    FrameOutcome out;
    out.frame = frame_ + 1;
    // Nothing is counted or reported here and frame_ stays put, so further calls return the same
    // outcome. After 5 of 5 frames, each one gives frame 6 as Truncated.
    if (done()) {
        out.status = FrameStatus::Truncated;
        out.message = animTruncatedText(out.frame);
        return out;
    }
    const auto start = std::chrono::steady_clock::now();
    frame_ = out.frame;
    if (!loadFrame(ws_, out.frame)) {
        endTruncated(out.frame);
        out.status = FrameStatus::Truncated;
        out.message = source_->failure(out.frame);
        return out;
    }
    convertRunFrame(ws_, out.frame);
    out.save = saveRunFrame(ws_, out.frame);
    // These cases must match the branches of saveRunFrame(), which has already updated the
    // counters and ended_.
    out.status = out.save.saved                               ? FrameStatus::Saved
                 : out.save.declined && setup_.skipDeclined ? FrameStatus::Skipped
                                                            : FrameStatus::NotSaved;
    out.elapsedMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                            .count());
    return out;
}

void AnimationRun::endTruncated(int n) {
    frame_ = n;
    ended_ = true;
    // Frames count from 1, so a nonzero value marks a truncated run for finish(). A caller that
    // only uses advanceTo() leaves it at 0.
    truncatedAt_ = n;
    if (!tape_.isOpen()) reporter_.reportError(source_->failure(n));
}

SaveResult AnimationRun::finish() {
    if (!tape_.isOpen()) {
        SaveResult r;
        const int error = frameFiles_ ? frameFiles_->close() : 0;
        r.saved = error == 0;
        if (error) {
            r.message = saveErrorText(setup_.dir, error, Existing::Keep);
            reporter_.reportError(r.message);
        }
        return r;
    }
    // A run stopped by a failed save also has 0 here and closes its tape in the ordinary way.
    if (truncatedAt_ == 0) return tape_.close(reporter_);
    const std::string truncated = source_->failure(truncatedAt_);
    // With no frame on the tape there is nothing to keep, so the container is abandoned instead of
    // closed.
    if (saved_ == 0) {
        tape_.abandon();
        reporter_.reportError(truncated + "; no tape saved");
        SaveResult r;
        r.message = truncated;
        return r;
    }
    SaveResult r = tape_.closeIncomplete(reporter_);
    if (r.saved)
        reporter_.reportError(truncated + "; frames 1 to " + std::to_string(saved_) + " are saved in " +
                              r.path.string());
    return r;
}

}  // namespace vextor
