#pragma once
// The animation's saving run without the window: every frame read, converted with the same
// settings and saved through the save flow, one file per frame or all frames in one tape.
// The window (or the command line) drives it frame by frame and shows the progress texts.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "anim/avi_reader.h"
#include "anim/frame_source.h"
#include "formats/save_flow.h"
#include "modes/settings_text.h"
#include "base/settings.h"
#include "base/reporter.h"
#include "zx/workspace.h"

namespace vextor {

inline constexpr std::string_view kAnimAbortedText = "Conversion aborted";
inline constexpr std::string_view kAnimFinishedText = "File conversion finished";

// Frame n's name: n in decimal padded with "0" to nine characters (000000001).
std::string animFrameName(int n);

// The screen selector frame n hands to the save flow: the two-screen alternation 1, 2, 1, …
// for kinds 6 and 7, the channel cycle 1, 2, 3, 1, … for kind 11, 0 for every other kind.
int animScreenSelector(int kind, int n);

// The kind and file name frame n is saved under by a per-frame format. Raw files take the
// extension the raw-file table gives the kind and encoding, so a viewer reads them back as
// what they hold. An RGB-3 frame holds one channel's screen (6912 bytes), so it is saved as
// a standard screen, kind 1, ".scr", rather than as a three-screen ".rgb" it is not.
struct AnimFrameTarget {
    int kind = 0;
    std::string fileName;
};
AnimFrameTarget animFrameTarget(int n, SaveFormat format, int kind, const RawOptions& raw);

// The window title during the run: "P% done, frame N of M", P the integer part of 100 N / M.
std::string animProgressTitle(int n, int m);
// "Frame conversion Time:" + ms + "ms".
std::string frameConversionTimeText(int ms);
// "Estimated end in :HHh MMm SSs" for the M - N frames left at `elapsedMs` per frame.
std::string estimatedEndText(int elapsedMs, int n, int m);

// What the run reads besides the file.
struct AnimRunSetup {
    int mode = 0;
    Settings settings;            // the snapshot in force when the run starts
    SaveOptions save;             // format, raw and tape choices, JPEG quality; fileName names the tape
    std::filesystem::path dir;    // where the files go
    // When set, frame n's random source starts from seed + n - 1, so any frame converts the
    // same whichever workspace (or thread) handles it.
    std::optional<uint32_t> seed;
    // A frame whose file the user chose to keep (the overwrite question answered No) is skipped
    // and the run goes on; otherwise that answer ends the run like a failed save.
    bool skipDeclined = false;
};

enum class FrameStatus {
    Saved,      // converted and saved
    NotSaved,   // converted, the save failed (reported): the run is over, files so far stay
    Skipped,    // converted, its file kept as it was at the user's word (skipDeclined); the run goes on
    Truncated,  // the file ended before the frame: the run is over, files so far stay
};

struct FrameOutcome {
    int frame = 0;
    FrameStatus status = FrameStatus::Saved;
    int elapsedMs = 0;     // reading, converting and saving this frame
    SaveResult save;
    std::string message;   // the truncation text
};

class AnimationRun {
public:
    AnimationRun(std::span<const uint8_t> file, const AnimHeader& header, Workspace& ws, AnimRunSetup setup,
                 const Reporter& reporter);
    // Frames from any source (a video); the source must outlive the run.
    AnimationRun(FrameSource& source, Workspace& ws, AnimRunSetup setup, const Reporter& reporter);

    // Opens the tape container for the tape formats. A failure (already reported through the
    // reporter's error) ends the animation before anything is converted.
    SaveResult start();
    // Reads, converts and saves the next frame, frame 1 first.
    FrameOutcome next();
    // Waits for the disk once for every frame file, or closes the tape container (if one is
    // open) so that the tape is put in place. After a
    // truncated run the frames so far never replace a file: they take the tape's name when it
    // is free, else a new name beside it, and the truncation report says which.
    SaveResult finish();

    bool done() const { return ended_ || frame_ >= frameCount(); }
    int frame() const { return frame_; }   // the last frame handled, 0 before the first
    int frameCount() const { return source_->frameCount(); }
    int failures() const { return failures_; }
    int skipped() const { return skipped_; }
    const AnimRunSetup& setup() const { return setup_; }
    int kind() const { return kind_; }

    // The three steps of next(), for callers that convert frames in several workspaces (each a
    // copy of the run's workspace taken after the preview) and save them in order. Frames are
    // loaded in order, on one thread.
    bool loadFrame(Workspace& ws, int n) const;
    // loadFrame in the source's two steps: decodeFrame in order on one thread, placeFrame on any.
    bool decodeFrame(Workspace& ws, RgbImage& held, int n) const;
    void placeFrame(Workspace& ws, const RgbImage& held) const;
    void convertRunFrame(Workspace& ws, int n) const;
    // A failed save ends the run; its error is reported once.
    SaveResult saveRunFrame(Workspace& ws, int n);
    // Marks frame n handled after a caller ran the steps itself.
    void advanceTo(int n, bool truncated) { frame_ = n, ended_ = ended_ || truncated; }
    // Ends the run at frame n, which the file does not hold, and reports it (for a tape, when
    // finish() knows where the frames so far went).
    void endTruncated(int n);

private:
    std::unique_ptr<FrameSource> ownSource_;
    FrameSource* source_;
    Workspace& ws_;
    AnimRunSetup setup_;
    NormalisedSettings settings_;  // setup_.settings, checked once for every frame
    Reporter reporter_;
    RawOptions raw_;
    int kind_ = 0;
    int frame_ = 0;
    int failures_ = 0;
    int skipped_ = 0;
    int saved_ = 0;
    int truncatedAt_ = 0;
    bool ended_ = false;
    TapeContainer tape_;
    std::optional<FlushGroup> frameFiles_;  // the per-frame files wait for the disk together
};

}  // namespace vextor
