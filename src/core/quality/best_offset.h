#pragma once
// The placement of the picture against the attribute grid with the least colour clash: every
// offset within one attribute cell tried at the current snap and fit, on every core, and the
// one with the lowest quality figure kept.
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

#include "modes/mode_table.h"
#include "picture/fitting.h"
#include "quality/mode_trial.h"
#include "quality/quality_figure.h"

namespace vextor {

// An attribute cell in pixels of the fitted picture.
struct CellSize {
    int width = 8, height = 8;
};

// The cell whose colours a mode chooses; none for a mode whose screens keep no attributes of
// their own (black and white, chunks without attributes, hi-res, SAM).
std::optional<CellSize> attributeCellOf(const ModeEntry& mode);

// The offsets tried: those of the cell holding the current (snapped) offset, in snap steps, that
// stay within the drag limits of a `width` x `height` source. Only the current offset for a mode
// without attributes or under "Automatic resize x/y", where the offset does not matter.
std::vector<Point> offsetCandidates(const ModeEntry& mode, const FitState& fit, int width, int height);

struct BestOffset {
    Point offset;
    QualityFigure figure;
    int tried = 0;
};

// Tries every candidate offset of `mode` on `threads` workers (0: one per core). progress(done,
// total) is called after each offset, from the worker that tried it, one call at a time.
// Empty when cancelled.
std::optional<BestOffset> findBestOffset(const PictureSetup& setup, int mode, int threads = 0,
                                         const std::function<void(int done, int total)>& progress = {},
                                         const std::atomic<bool>* cancel = nullptr);

}  // namespace vextor
