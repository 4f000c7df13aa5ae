// One poll of an editor stroke: a plotted point, then the whole overview and zoom view again.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "editor/canvas.h"
#include "editor/redraw.h"

namespace vextor {
namespace {

// A busy screen, as after a dithered mode, so the render takes its usual path.
std::unique_ptr<Workspace> busyWorkspace() {
    auto ws = std::make_unique<Workspace>();
    std::mt19937 random(1234);
    for (auto& p : ws->screen.pixels) p = uint8_t(random() & 1);
    for (auto* a : {&ws->screen.ink, &ws->screen.paper})
        for (auto& v : *a) v = int16_t(random() % 8);
    for (auto& v : ws->screen.bright) v = int16_t(random() & 1);
    for (int i = 0; i < 16; ++i) ws->screen.paletteRgb[size_t(i)] = uint32_t(random() & 0xFFFFFF);
    return ws;
}

void BM_EditorStrokeStep(benchmark::State& state) {
    auto ws = busyWorkspace();
    auto brush = std::make_unique<Brush>();
    EditorState e = editorOnEntry(int(state.range(0)));
    e.penInk = 2;
    const Canvas canvas = editorCanvas(ws->screen, *brush, e);
    RgbImage overview, zoomView;
    int x = 0;
    for (auto _ : state) {
        plotPoint(canvas, x, 100, PlotOp::Xor, penOf(e));
        redrawCanvas(*ws, e, overview, zoomView);
        benchmark::DoNotOptimize(zoomView.pixels.data());
        x = (x + 1) & 255;
    }
}
BENCHMARK(BM_EditorStrokeStep)->Arg(1)->Arg(2)->Arg(20)->ArgName("kind")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextor
