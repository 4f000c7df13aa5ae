// The renders run after every conversion and every animation frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "zx/render.h"

namespace vextor {
namespace {

// A busy screen: random pixels and attributes on every plane, as after a dithered mode.
std::unique_ptr<Screen> busyScreen() {
    auto s = std::make_unique<Screen>();
    // The standard fixes the sequence mt19937 gives for a seed, so each benchmark and each run
    // renders the same screen.
    std::mt19937 random(1234);
    auto bit = [&] { return int(random() & 1); };
    for (auto& p : s->pixels) p = uint8_t(bit());
    for (auto& p : s->planeR) p = int16_t(bit());
    for (auto& p : s->planeG) p = int16_t(bit());
    // The remainder keeps every colour number between 0 and 7; brightness is held separately, as 0
    // or 1, in the planes filled below.
    for (auto* a : {&s->ink, &s->paper, &s->ink2, &s->paper2, &s->ink3, &s->paper3})
        for (auto& v : *a) v = int16_t(random() % 8);
    for (auto* a : {&s->bright, &s->bright2, &s->bright3})
        for (auto& v : *a) v = int16_t(bit());
    return s;
}

void BM_RenderCells8(benchmark::State& state) {
    auto s = busyScreen();
    // Declared outside the loop so that a pass can reuse the pixel storage left by the one before.
    RgbImage image;
    for (auto _ : state) {
        // The benchmark argument switches the first option, reported as greyView; the second stays
        // on in both runs, so the two figures differ by that one flag.
        renderCells(*s, image, 8, {state.range(0) != 0, true});
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_RenderCells8)->Arg(0)->Arg(1)->ArgName("greyView");

void BM_RenderTwoScreens(benchmark::State& state) {
    auto s = busyScreen();
    RgbImage image;
    for (auto _ : state) {
        renderTwoScreens(*s, image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_RenderTwoScreens);

void BM_RenderHiRes(benchmark::State& state) {
    auto s = busyScreen();
    RgbImage image;
    for (auto _ : state) {
        renderHiRes(*s, image);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}
BENCHMARK(BM_RenderHiRes);

}  // namespace
}  // namespace vextor
