// The dithering and error-diffusion building blocks on the bundled sample picture, each over the
// whole 256x192 screen. Procedures that work on greyPlane run after the level map, as their
// modes do (BM_FillGreyPlane alone shows its share).
#include <benchmark/benchmark.h>

#include "modes/driver.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "zx/workspace.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"

namespace vextor {
namespace {

// Times the dithers one by one on a single workspace that all the benchmarks share. The work
// picture is built on the first call, and each pass then overwrites the planes and pixels left by
// the pass before. Where a benchmark calls levelMap, it does so inside the timed loop, so its
// figure is the level map plus the dither. The RGB benchmarks skip that call and time their dither
// alone.
Workspace& sampleWorkspace() {
    static Workspace ws;
    // The flag exists for its initialiser: a local static is initialised once, so the lambda fills
    // ws on the first call and later calls return at once. It can use ws without a capture because
    // ws is static too.
    static const bool ready = [] {
        const auto bytes = readWholeFile(VEXTOR_SAMPLES "/sample.png").value_or(std::vector<uint8_t>{});
        const RgbImage source = *decodePicture(bytes, "png");
        const FitState fit;
        buildWorkPicture(ws.work, fitPicture(source, fit, 0), fit.offset, 0, 7, true);
        return true;
    }();
    (void)ready;
    return ws;
}

// Shared by all the benchmarks, so that the timings differ by procedure and argument and not by
// settings or area.
const Settings kSettings;
const Area kFull;

// Fills greyPlane afresh for each pass. The grey-step procedures leave their result in that same
// plane, so without the refill a second pass would work on its own output and not on the picture.
void levelMap(Workspace& ws) { fillGreyPlane(ws, 127, 127, 256); }

void BM_ConvertBwOrdered(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    for (auto _ : state) {
        levelMap(ws);
        convertBwOrdered(ws, 127, int(state.range(0)), 0, kFull, kSettings.useBright);
        benchmark::DoNotOptimize(ws.screen.pixels.data());
    }
}
BENCHMARK(BM_ConvertBwOrdered)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_DitherRgbOrdered(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    // Argument 0 selects the attribute form and any other value the Rgb3 form, so the two
    // registered arguments, 0 and 1, time both.
    const auto form = state.range(0) == 0 ? OrderedRgbForm::Attribute : OrderedRgbForm::Rgb3;
    for (auto _ : state) {
        ditherRgbOrdered(ws, 127, 127, 127, kFull, kSettings.levelTable, kSettings.range, form);
        benchmark::DoNotOptimize(ws.screen.planeR.data());
    }
}
BENCHMARK(BM_DitherRgbOrdered)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DitherRgbTritone(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    for (auto _ : state) {
        ditherRgbTritone(ws, 100, 150, 100, 150, 100, 150, kFull);
        benchmark::DoNotOptimize(ws.screen.planeR.data());
    }
}
BENCHMARK(BM_DitherRgbTritone)->Unit(benchmark::kMicrosecond);

void BM_ConvertBwCluster(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    for (auto _ : state) {
        levelMap(ws);
        convertBwCluster(ws, 127, int(state.range(0)), kFull, kSettings.useBright);
        benchmark::DoNotOptimize(ws.screen.pixels.data());
    }
}
// DenseRange includes both ends, so this registers three runs, with arguments 0, 1 and 2.
BENCHMARK(BM_ConvertBwCluster)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ConvertCluster3x3(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    for (auto _ : state) {
        levelMap(ws);
        convertCluster3x3(ws, Cluster3x3::Diffusion, kFull, kSettings.useBright);
        benchmark::DoNotOptimize(ws.screen.pixels.data());
    }
}
BENCHMARK(BM_ConvertCluster3x3)->Unit(benchmark::kMicrosecond);

void BM_OrderGreySteps(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    for (auto _ : state) {
        levelMap(ws);
        orderGreySteps(ws, kFull);
        benchmark::DoNotOptimize(ws.planes.greyPlane.data());
    }
}
BENCHMARK(BM_OrderGreySteps)->Unit(benchmark::kMicrosecond);

// Argument: the kernel, from "Simple" (2 targets) to "Stevenson" (12).
void BM_ConvertBwErrorDiffusion(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    // The number goes to the converter and also indexes diffusionKernels for the label, so it must
    // lie between 0 and kDiffusionKernelCount - 1.
    const int method = int(state.range(0));
    for (auto _ : state) {
        levelMap(ws);
        convertBwErrorDiffusion(ws, method, false, kFull, 100, kSettings.useBright);
        benchmark::DoNotOptimize(ws.screen.pixels.data());
    }
    state.SetLabel(diffusionKernels[size_t(method)].name);
}
// The upper end is included, hence the - 1. Going by the count, not by a literal, keeps the range
// in step with the constant.
BENCHMARK(BM_ConvertBwErrorDiffusion)->DenseRange(0, kDiffusionKernelCount - 1)->Unit(benchmark::kMicrosecond);

void BM_DiffuseGreySteps(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    for (auto _ : state) {
        levelMap(ws);
        diffuseGreySteps(ws, kFull, kDefaultDiffusionMethod, 100, kSettings.useBright);
        benchmark::DoNotOptimize(ws.planes.greyPlane.data());
    }
}
BENCHMARK(BM_DiffuseGreySteps)->Unit(benchmark::kMicrosecond);

// Three channels; argument: the kernel.
void BM_DiffuseRgb(benchmark::State& state) {
    Workspace& ws = sampleWorkspace();
    const int method = int(state.range(0));
    for (auto _ : state) {
        // There is no levelMap here, since the diffusion runs on the colour channels and not on
        // greyPlane.
        diffuseRgb(ws, kFull, 127, 127, 127, 0, method, 100);
        benchmark::DoNotOptimize(ws.screen.planeB.data());
    }
    state.SetLabel(diffusionKernels[size_t(method)].name);
}
// Only three kernels are timed here; the black-and-white benchmark above covers the full range.
BENCHMARK(BM_DiffuseRgb)->Arg(0)->Arg(2)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextor
