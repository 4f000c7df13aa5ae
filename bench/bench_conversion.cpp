// Conversion speed on the bundled sample picture: decoding and fitting, the level map, and each
// mode that converts in this build.
#include <benchmark/benchmark.h>

#include "modes/driver.h"
#include "modes/mode_table.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

const std::vector<uint8_t>& sampleBytes() {
    static const std::vector<uint8_t> bytes = readWholeFile(VEXTOR_SAMPLES "/sample.png").value_or(std::vector<uint8_t>{});
    return bytes;
}

// A workspace holding the sample's work picture for a geometry.
Workspace& preparedWorkspace(int geometry) {
    static Workspace ws[4];
    static bool ready[4] = {};
    if (!ready[geometry]) {
        const RgbImage source = *decodePicture(sampleBytes(), "png");
        const FitState fit;
        buildWorkPicture(ws[geometry].work, fitPicture(source, fit, geometry), fit.offset, geometry, 7, true);
        ws[geometry].random.seed(1);
        ready[geometry] = true;
    }
    return ws[geometry];
}

void BM_DecodeFitAndBuildWorkPicture(benchmark::State& state) {
    Workspace ws;
    for (auto _ : state) {
        const RgbImage source = *decodePicture(sampleBytes(), "png");
        const FitState fit;
        buildWorkPicture(ws.work, fitPicture(source, fit, 0), fit.offset, 0, 7, true);
        benchmark::DoNotOptimize(ws.work.workGrey.data());
    }
}
BENCHMARK(BM_DecodeFitAndBuildWorkPicture)->Unit(benchmark::kMillisecond);

void BM_FillGreyPlane(benchmark::State& state) {
    Workspace& ws = preparedWorkspace(0);
    for (auto _ : state) {
        fillGreyPlane(ws, 140, 120, 256);
        benchmark::DoNotOptimize(ws.planes.greyPlane.data());
    }
}
BENCHMARK(BM_FillGreyPlane)->Unit(benchmark::kMicrosecond);

// One benchmark per available mode: chain and render, as the converter runs it. The time is
// the wall clock: some searches share their work with a helper thread.
void BM_ConvertMode(benchmark::State& state) {
    const ModeEntry& mode = *findMode(int(state.range(0)));
    Workspace& ws = preparedWorkspace(mode.geometry);
    const Settings settings;
    for (auto _ : state) {
        mode.chain(ws, settings);
        renderMode(ws, settings, mode);
        benchmark::DoNotOptimize(ws.screen.preview.data());
    }
    state.SetLabel(mode.label);
}

[[maybe_unused]] const bool registered = [] {
    for (const ModeEntry& m : modeTable())
        if (m.chain)
            benchmark::RegisterBenchmark(("BM_ConvertMode/" + std::to_string(m.number)).c_str(), BM_ConvertMode)
                ->Arg(m.number)
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
    return true;
}();

}  // namespace
}  // namespace vextor
