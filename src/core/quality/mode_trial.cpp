/*
 * Tries one picture under many modes or offsets and prepares what its results are measured
 * against. A caller may first pool the Lab conversion of several offsets in a SharedLab, then
 * makes a FittedReference per offset and geometry, and converts against it inside runTrials. Each
 * worker owns a TrialSpace, whose work picture survives from trial to trial and is rebuilt only
 * when the fitting's serial, the geometry or the grey settings change.
 */
#include "quality/mode_trial.h"

#include <algorithm>
#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "base/screen_size.h"
#include "modes/driver.h"
#include "zx/render.h"

namespace vextor {

namespace {

// A trial's fitting with the picture at `offset`, kept within the drag limits as a drag keeps it.
FitState trialFit(const PictureSetup& setup, Point offset, int geometry) {
    FitState fit = setup.fit;
    fit.offset = offset;
    return placedFit(fit, setup.source->width, setup.source->height, geometry);
}

}  // namespace

Settings settingsOf(const PictureSetup& setup, int mode) {
    return setup.settingsFor ? setup.settingsFor(mode) : setup.settings;
}

ReferenceKey referenceKeyOf(const PictureSetup& setup, const ModeEntry& mode) {
    const Settings s = settingsOf(setup, mode.number);
    // A mode shown in colour leaves mask and weighting at their defaults, so colour modes whose
    // grey settings differ still share one key.
    if (!shownInGrey(mode, s)) return {mode.geometry != 0};
    return {mode.geometry != 0, true, s.greyMask(), s.rgbWeighted};
}

SharedLab sharedLabFor(const PictureSetup& setup, const ModeEntry& mode, std::span<const Point> offsets) {
    const RgbImage& source = *setup.source;
    const int geometry = mode.geometry;
    if (offsets.size() < 2 || geometry != 0 || setup.fit.fitting != Fitting::Original || source.width < kScreenWidth ||
        source.height < kScreenHeight)
        return {};
    // The screen-sized cut-outs at the offsets, all within the source.
    Point first = snappedOffset(trialFit(setup, offsets[0], geometry)), last = first;
    for (Point offset : offsets) {
        const Point cut = snappedOffset(trialFit(setup, offset, geometry));
        first = {std::min(first.x, cut.x), std::min(first.y, cut.y)};
        last = {std::max(last.x, cut.x), std::max(last.y, cut.y)};
    }
    // The smallest rectangle holding every cut-out: with a 256x192 screen, cuts at (0,0) and
    // (16,8) give 272x200.
    const PixelRect rect{first.x, first.y, last.x - first.x + kScreenWidth, last.y - first.y + kScreenHeight};
    auto lab = std::make_shared<LabPicture>();
    if (const Settings s = settingsOf(setup, mode.number); shownInGrey(mode, s)) {
        *lab = labPictureOf(greyPicture(cutRectangle(source, rect.x, rect.y, rect.width, rect.height), s.greyMask(),
                                        s.rgbWeighted),
                            {0, 0, rect.width, rect.height});
        // The grey cut-out was converted from its own origin; the rectangle must return to source
        // coordinates, because QualityReference subtracts it from the cut's position to find its
        // first pixel.
        lab->rect = rect;
    } else {
        *lab = labPictureOf(source, rect);
    }
    SharedLab shared{std::move(lab), nullptr};
    if (offsets.size() >= kResultsForDifferencePlanes)
        shared.planes = std::make_shared<const DifferencePlanes>(shared.lab, screenPalette());
    return shared;
}

FittedReference fittedReference(const PictureSetup& setup, Point offset, const ModeEntry& mode,
                                const SharedLab& shared) {
    const FitState fit = trialFit(setup, offset, mode.geometry);
    FittedPictures pictures = fitPicture(*setup.source, fit, mode.geometry);
    const Settings s = settingsOf(setup, mode.number);
    // The area comes from the shared settings even when settingsFor supplies the mode's others.
    const PixelRect area = measuredRect(pictures.covered, setup.settings.area);
    const RgbImage picture = measuredPicture(pictures.fittedView, s, shownInGrey(mode, s));
    static std::atomic<uint64_t> fittings{0};
    // Counting starts at 1, so no fitting carries the 0 that marks a space with nothing built.
    const uint64_t serial = ++fittings;
    if (shared.lab) {
        // The cut is snapped just as sharedLabFor snapped it, which keeps it inside the shared
        // rectangle.
        QualityReference reference(shared.lab, picture, snappedOffset(fit), area, shared.planes);
        return {fit.offset, std::move(pictures), std::move(reference), serial};
    }
    QualityReference reference(picture, area);
    return {fit.offset, std::move(pictures), std::move(reference), serial};
}

std::span<const uint32_t> screenPalette() {
    static const std::array<uint32_t, 15> colours = [] {
        // Each colour dark and BRIGHT, black (the same either way) once.
        std::array<uint32_t, 15> c{};
        size_t n = 0;
        // The bright round starts at colour 1, skipping the second black: 8 + 7 = 15.
        for (int bright = 0; bright < 2; ++bright)
            for (int colour = bright; colour < 8; ++colour) c[n++] = zxColour(colour, bright);
        return c;
    }();
    return colours;
}

int convertTrial(TrialSpace& space, const PictureSetup& setup, const FittedReference& fitted, const ModeEntry& mode) {
    const Settings s = settingsOf(setup, mode.number);
    // Conversions only read the work picture: the one the last trial built may serve again.
    const TrialSpace::Built wanted{fitted.serial, mode.geometry, s.greyMask(), s.rgbWeighted};
    // Whatever buildWorkPicture is given must be part of this key, or a stale picture would be
    // converted.
    if (!(space.built == wanted)) {
        buildWorkPicture(space.ws.work, fitted.pictures, fitted.offset, mode.geometry, s.greyMask(), s.rgbWeighted);
        space.built = wanted;
    }
    if (setup.prepare) setup.prepare(space.ws);
    return convertScreen(space.ws, normaliseSettings(s), mode.number);
}

void runTrials(int count, int threads, const std::function<void(int item, TrialSpace& space)>& trial,
               const std::atomic<bool>* cancel) {
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    // No more workers than items: 3 items on 8 cores use 3, and a count of 0 runs nothing.
    threads = std::min(threads, count);
    std::atomic<int> next{0};
    auto work = [&] {
        auto space = std::make_unique<TrialSpace>();
        // Cancelling is checked before an item is taken, so a trial already begun runs to its end.
        for (int item; !(cancel && cancel->load(std::memory_order_relaxed)) &&
                       (item = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            trial(item, *space);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    // The calling thread is one of the workers, hence helpers counted from 1.
    if (threads > 0) work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace vextor
