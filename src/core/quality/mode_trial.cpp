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

FittedReference fittedReference(const PictureSetup& setup, Point offset, int geometry,
                                const std::shared_ptr<const LabPicture>& sourceLab,
                                const std::shared_ptr<const DifferencePlanes>& planes) {
    FitState fit = setup.fit;
    const Point limits = dragLimits(setup.source->width, setup.source->height, geometry);
    fit.offset = fit.autoResize ? Point{} : Point{std::clamp(offset.x, 0, limits.x), std::clamp(offset.y, 0, limits.y)};
    FittedPictures pictures = fitPicture(*setup.source, fit, geometry);
    const PixelRect area = pixelRectOf(setup.settings.area);
    if (sourceLab) {
        const Point cut = snappedOffset(fit);
        QualityReference reference(sourceLab, {cut.x, cut.y, kScreenWidth, kScreenHeight}, area, planes);
        return {fit.offset, std::move(pictures), std::move(reference)};
    }
    QualityReference reference(pictures.fittedView, area);
    return {fit.offset, std::move(pictures), std::move(reference)};
}

std::shared_ptr<const LabPicture> sourceLabFor(const PictureSetup& setup, int geometry) {
    const RgbImage& source = *setup.source;
    if (geometry != 0 || setup.fit.autoResize || source.width < kScreenWidth || source.height < kScreenHeight)
        return nullptr;
    return std::make_shared<const LabPicture>(labPictureOf(source, {0, 0, source.width, source.height}));
}

std::span<const uint32_t> screenPalette() {
    static const std::array<uint32_t, 15> colours = [] {
        // Each colour dark and BRIGHT, black (the same either way) once.
        std::array<uint32_t, 15> c{};
        size_t n = 0;
        for (int bright = 0; bright < 2; ++bright)
            for (int colour = bright; colour < 8; ++colour) c[n++] = zxColour(colour, bright);
        return c;
    }();
    return colours;
}

int convertTrial(Workspace& ws, const PictureSetup& setup, const FittedReference& fitted, const ModeEntry& mode) {
    const Settings s = setup.settingsFor ? setup.settingsFor(mode.number) : setup.settings;
    buildWorkPicture(ws.work, fitted.pictures, fitted.offset, mode.geometry, s.greyMask(), s.rgbWeighted);
    if (setup.prepare) setup.prepare(ws);
    return convertScreen(ws, s, mode.number);
}

void runTrials(int count, int threads, const std::function<void(int item, Workspace& ws)>& trial,
               const std::atomic<bool>* cancel) {
    if (threads <= 0) threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, count);
    std::atomic<int> next{0};
    auto work = [&] {
        auto ws = std::make_unique<Workspace>();
        for (int item; !(cancel && cancel->load(std::memory_order_relaxed)) &&
                       (item = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            trial(item, *ws);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) helpers.emplace_back(work);
    if (threads > 0) work();
    for (std::thread& t : helpers) t.join();
}

}  // namespace vextor
