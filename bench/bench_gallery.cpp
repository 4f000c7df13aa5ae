// The gallery of every mode of the sample, and the best-offset search of an 8x8 mode, on every
// core. Targets: 150 ms or less for the gallery of the classic modes, 100 ms or less for the search.
#include <benchmark/benchmark.h>

#include "picture/decode.h"
#include "quality/best_offset.h"
#include "quality/gallery.h"

namespace vextor {
namespace {

const RgbImage& sample() {
    static const RgbImage picture = [] {
        const auto bytes = readWholeFile(VEXTOR_SAMPLES "/sample.png");
        const auto decoded = bytes ? decodePicture(*bytes, "png") : std::nullopt;
        return decoded ? *decoded : RgbImage(320, 240);
    }();
    return picture;
}

PictureSetup sampleSetup() {
    PictureSetup setup;
    setup.source = &sample();
    setup.prepare = [](Workspace& ws) { ws.random.seed(1); };
    return setup;
}

void BM_GalleryEveryMode(benchmark::State& state) {
    const PictureSetup setup = sampleSetup();
    const std::vector<int> modes = everyMode();
    for (auto _ : state) benchmark::DoNotOptimize(convertGallery(setup, modes, int(state.range(0))));
}
BENCHMARK(BM_GalleryEveryMode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The classic modes: all but the "Best quality" group, whose searches take tens of ms each.
void BM_GalleryClassicModes(benchmark::State& state) {
    const PictureSetup setup = sampleSetup();
    std::vector<int> modes = everyMode();
    std::erase_if(modes, [](int mode) { return findMode(mode)->group == Group::Best; });
    for (auto _ : state) benchmark::DoNotOptimize(convertGallery(setup, modes, int(state.range(0))));
}
BENCHMARK(BM_GalleryClassicModes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GallerySheet(benchmark::State& state) {
    const std::vector<GalleryEntry> entries = convertGallery(sampleSetup(), everyMode());
    for (auto _ : state) benchmark::DoNotOptimize(gallerySheet(entries));
}
BENCHMARK(BM_GallerySheet)->Unit(benchmark::kMillisecond);

// "Colour ordered dither" (mode 7): 64 offsets of its 8x8 cells.
void BM_BestOffset8x8(benchmark::State& state) {
    const PictureSetup setup = sampleSetup();
    for (auto _ : state) benchmark::DoNotOptimize(findBestOffset(setup, 7, int(state.range(0))));
}
BENCHMARK(BM_BestOffset8x8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vextor
