#pragma once
// A picture tried in several modes or at several offsets: what every trial shares (the source,
// its fitting, the settings), converting one trial in a workspace of the caller's, and running
// trials on every core with one workspace per worker.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "base/settings.h"
#include "modes/mode_table.h"
#include "picture/fitting.h"
#include "picture/image.h"
#include "quality/quality_figure.h"
#include "zx/workspace.h"

namespace vextor {

struct PictureSetup {
    const RgbImage* source = nullptr;  // must outlive the trials
    FitState fit;
    Settings settings;  // the conversion area is read from here
    // The settings of one mode when they differ by mode (the rows a mode starts from); empty:
    // `settings` for every mode.
    std::function<Settings(int mode)> settingsFor;
    // Readies a workspace before each trial (the random seed, a custom SAM palette), so a
    // trial's result does not depend on which worker ran it or what it ran before.
    std::function<void(Workspace&)> prepare;
};

// The settings `mode` converts with.
Settings settingsOf(const PictureSetup& setup, int mode);

// The fitted picture `mode`'s geometry converts with the picture at `offset` (kept within the
// drag limits as a drag keeps it; (0,0) under "Automatic resize x/y"), and its side of the quality
// figure over the picture's part of the conversion area: of its greys for a mode shown in grey.
struct FittedReference {
    Point offset;
    FittedPictures pictures;
    QualityReference reference;
    uint64_t serial = 0;  // tells fittings apart for the program's life
};

// What the references of many offsets share: the Lab of the part of the source their fitted
// pictures cut out, and the planes of the screen's colours over it when the offsets are many.
struct SharedLab {
    std::shared_ptr<const LabPicture> lab;
    std::shared_ptr<const DifferencePlanes> planes;
};
// Empty unless the fitted pictures of `geometry` are plain cut-outs of the source (the
// screen-sized geometry under "Original size", a source at least screen-sized) and there are
// several offsets.
SharedLab sharedLabFor(const PictureSetup& setup, const ModeEntry& mode, std::span<const Point> offsets);

// With `shared` (made for offsets including this one), the reference is a view into it.
FittedReference fittedReference(const PictureSetup& setup, Point offset, const ModeEntry& mode,
                                const SharedLab& shared = {});

// What tells apart the references of modes: results of modes with the same key are measured
// against the same picture.
struct ReferenceKey {
    bool wide = false;  // the wide geometries all halve one twice-sized cut
    bool grey = false;
    int mask = 0;  // the grey settings, for a mode shown in grey
    bool weighted = false;
    bool operator==(const ReferenceKey&) const = default;
};
ReferenceKey referenceKeyOf(const PictureSetup& setup, const ModeEntry& mode);

// The colours most results are drawn in: the screen's fifteen. Their planes of differences pay
// from about this many results measured against one picture on.
std::span<const uint32_t> screenPalette();
constexpr size_t kResultsForDifferencePlanes = 24;

// A worker's workspace, and what its work picture was last built from.
struct TrialSpace {
    Workspace ws;
    struct Built {
        uint64_t fitting = 0;  // a serial; 0: none
        int geometry = -1, mask = 0;
        bool weighted = false;
        bool operator==(const Built&) const = default;
    } built;
};

// Builds the work picture of `mode` from `fitted` (unless the space holds it already), readies
// the workspace and converts; the result is in space.ws.resultView. Returns the conversion's
// milliseconds.
int convertTrial(TrialSpace& space, const PictureSetup& setup, const FittedReference& fitted, const ModeEntry& mode);

// Runs trial(item, space) for every item of 0..count-1 on `threads` workers (0: one per core),
// each with a space of its own; items are taken in increasing order. Stops taking items once
// `cancel` is set.
void runTrials(int count, int threads, const std::function<void(int item, TrialSpace& space)>& trial,
               const std::atomic<bool>* cancel = nullptr);

}  // namespace vextor
