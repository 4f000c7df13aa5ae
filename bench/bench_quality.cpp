// The quality figure of a 256x192 result: the picture's side made once (as a gallery or an
// offset search does), then one measure per result. Target: 1 ms or less per measure.
#include <benchmark/benchmark.h>

#include "modes/driver.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "quality/quality_figure.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

struct Converted {
    RgbImage picture, result;
};

// The sample in "Errdiff col" (mode 14).
const Converted& convertedSample() {
    static const Converted converted = [] {
        Converted c;
        Workspace ws;
        const auto bytes = readWholeFile(VEXTOR_SAMPLES "/sample.png");
        const auto source = bytes ? decodePicture(*bytes, "png") : std::nullopt;
        if (source) {
            const FitState fit;
            const FittedPictures pics = fitPicture(*source, fit, 0);
            c.picture = pics.fittedView;
            buildWorkPicture(ws.work, pics, fit.offset, 0, 7, true);
            Settings settings;
            convertScreen(ws, normaliseSettings(settings), 14);
            c.result = ws.resultView;
        }
        return c;
    }();
    return converted;
}

void BM_QualityMeasure(benchmark::State& state) {
    const Converted& c = convertedSample();
    const QualityReference reference(c.picture, {});
    for (auto _ : state) benchmark::DoNotOptimize(reference.measure(c.result));
}
BENCHMARK(BM_QualityMeasure)->Unit(benchmark::kMicrosecond);

void BM_QualityReference(benchmark::State& state) {
    const Converted& c = convertedSample();
    for (auto _ : state) benchmark::DoNotOptimize(QualityReference(c.picture, {}));
}
BENCHMARK(BM_QualityReference)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextor
