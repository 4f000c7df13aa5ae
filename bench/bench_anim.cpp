// The animation run: frames read from the mapped file, converted in "Colour OrdDith" (mode 7)
// and saved as raw files, on one core. Target: 500 frames per second or more.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "../tests/core/test_anim_fixture.h"
#include "anim/anim_run.h"
#include "anim/avi_reader.h"
#include "modes/driver.h"

namespace {

void BM_AnimationRunRawMode7(benchmark::State& state) {
    using namespace vextor;
    constexpr int kFrames = 10;
    const auto bytes = testanim::handMadeAvi({.frames = kFrames});
    const AnimHeader header = readAnimHeader(bytes);
    testanim::TempDir dir;
    Workspace ws;
    AnimRunSetup setup;
    setup.mode = 7;
    setup.dir = dir.path;
    Reporter reporter;
    reporter.confirm = [](const std::string&) { return true; };  // every pass replaces the files
    int64_t frames = 0;
    for (auto _ : state) {
        AnimationRun run(bytes, header, ws, setup, reporter);
        run.start();
        while (!run.done()) benchmark::DoNotOptimize(run.next());
        run.finish();
        frames += kFrames;
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimationRunRawMode7)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
