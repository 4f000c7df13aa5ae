// Compressed-screen speed on the bundled sample picture, converted in colour: the automatic
// method choice (four orders built and packed) and the whole body.
#include <benchmark/benchmark.h>

#include "formats/colourdraw.h"
#include "formats/compression.h"
#include "modes/driver.h"
#include "picture/decode.h"
#include "picture/fitting.h"
#include "zx/workspace.h"

namespace vextor {
namespace {

// Converted on the first call and kept for the life of the process, so the benchmarks here all
// measure one identical screen.
const Screen& convertedSample() {
    static const Screen screen = [] {
        Workspace ws;
        const auto bytes = readWholeFile(VEXTOR_SAMPLES "/sample.png");
        const auto source = bytes ? decodePicture(*bytes, "png") : std::nullopt;
        // With no readable sample the conversion is skipped, and the benchmarks still run, on the
        // screen of a fresh Workspace.
        if (source) {
            const FitState fit;
            // The 7 here is the grey mask; the mode number is the 7 given to convertScreen.
            buildWorkPicture(ws.work, fitPicture(*source, fit, 0), fit.offset, 0, 7, true);
            // A fixed seed makes any random draw repeat, so figures from separate runs compare.
            ws.random.seed(1);
            convertScreen(ws, normaliseSettings({}), 7);  // "Colour OrdDith"
        }
        return ws.screen;
    }();
    return screen;
}

void BM_ChooseMethodAutomatic(benchmark::State& state) {
    // Fetched before the loop, which keeps the one-time conversion out of the timing.
    const Screen& s = convertedSample();
    for (auto _ : state) {
        MethodChoice c = chooseMethod(s, 0, AttributeStorage::Packed);
        benchmark::DoNotOptimize(c.packed.data());
    }
}
BENCHMARK(BM_ChooseMethodAutomatic)->Unit(benchmark::kMicrosecond);

void BM_CompressScreenAutomatic(benchmark::State& state) {
    const Screen& s = convertedSample();
    for (auto _ : state) {
        // Attribute storage differs from the method-choice benchmark, so subtracting the two
        // figures does not isolate the packing.
        CompressedScreen c = compressScreen(s, 0, AttributeStorage::BlackedOutWithUnpacked, 16384);
        benchmark::DoNotOptimize(c.body.data());
    }
}
BENCHMARK(BM_CompressScreenAutomatic)->Unit(benchmark::kMicrosecond);

void BM_ColourDrawFile(benchmark::State& state) {
    const Screen& s = convertedSample();
    for (auto _ : state) {
        // Built and freed in each pass, so the figure includes the vector's allocation.
        std::vector<uint8_t> file = buildColourDraw(s, {0, 0, 191});
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(BM_ColourDrawFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextor
