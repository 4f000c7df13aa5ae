/*
 * Searches one attribute cell's worth of picture offsets for the lowest blurred quality figure.
 * The candidates are listed first, then the data they share is prepared once, and workers convert
 * and measure one candidate each. Results go into a slot per candidate, so the choice at the end
 * does not depend on which worker finished first.
 */
#include "quality/best_offset.h"

#include <mutex>

#include "formats/screen_kinds.h"

namespace vextor {

std::optional<CellSize> attributeCellOf(const ModeEntry& mode) {
    const ScreenKind* kind = findScreenKind(mode.screenKind);
    // A kind whose files leave the attributes out to be filled in has none a conversion chooses.
    if (!kind || kind->cells.cellHeight == 0 || kind->fill.count != 0 || mode.geometry != 0) return std::nullopt;
    return CellSize{8, kind->cells.cellHeight};
}

std::vector<Point> offsetCandidates(const ModeEntry& mode, const FitState& fit, int width, int height) {
    const Point current = snappedOffset(fit);
    const std::optional<CellSize> cell = attributeCellOf(mode);
    if (!cell || fit.fitting != Fitting::Original) return {current};
    const Point limits = dragLimits(width, height, mode.geometry);
    const int stepX = 1 << fit.snapX, stepY = 1 << fit.snapY;
    // Rounds down to the cell's corner: with 8-pixel cells, an x of 13 gives 13 - 5 = 8.
    const Point base{current.x - current.x % cell->width, current.y - current.y % cell->height};
    std::vector<Point> out;
    // At snapX 2 the step is 4, so a base of 8 yields x = 8 and 12, less whatever passes the
    // limits.
    for (int y = base.y; y < base.y + cell->height && y <= limits.y; y += stepY)
        for (int x = base.x; x < base.x + cell->width && x <= limits.x; x += stepX) out.push_back({x, y});
    // findBestOffset indexes the list without checking, so it must never be empty.
    if (out.empty()) out.push_back(current);
    return out;
}

std::optional<BestOffset> findBestOffset(const PictureSetup& setup, int modeNumber, int threads,
                                         const std::function<void(int, int)>& progress,
                                         const std::atomic<bool>* cancel) {
    const ModeEntry* mode = findMode(modeNumber);
    if (!mode || !mode->chain) return std::nullopt;
    const std::vector<Point> candidates =
        offsetCandidates(*mode, setup.fit, setup.source->width, setup.source->height);
    const SharedLab shared = sharedLabFor(setup, *mode, candidates);
    std::vector<QualityFigure> figures(candidates.size());
    std::mutex reporting;
    int done = 0;
    runTrials(
        int(candidates.size()), threads,
        [&](int i, TrialSpace& space) {
            const FittedReference f = fittedReference(setup, candidates[size_t(i)], *mode, shared);
            convertTrial(space, setup, f, *mode);
            figures[size_t(i)] = f.reference.measure(space.ws.resultView);
            if (!progress) return;
            // Guards the count and keeps progress calls single file; a slow callback holds up
            // other workers that are reporting.
            std::lock_guard lock(reporting);
            progress(++done, int(candidates.size()));
        },
        cancel);
    // Cancelling can leave slots unmeasured, and those must not compete below.
    if (cancel && cancel->load()) return std::nullopt;
    // The first of equals wins, so a tie keeps the offset nearest the cell's corner.
    size_t best = 0;
    for (size_t i = 1; i < figures.size(); ++i)
        if (figures[i].blurred < figures[best].blurred) best = i;
    return BestOffset{candidates[best], figures[best], int(candidates.size())};
}

}  // namespace vextor
