// The editor's core work per event: one poll of a stroke (a plotted point, then the whole
// overview and zoom view again) and one step of undo.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "busy_workspace.h"
#include "editor/canvas.h"
#include "editor/redraw.h"
#include "editor/undo.h"

namespace vextor {
namespace {

// The surface of the largest window measured, a 1920 x 1200 one.
constexpr int kLargeSurfaceWidth = 1906, kLargeSurfaceHeight = 1039;


// Kind, zoom level, and whether the view is the largest window's (else the first size's).
void BM_EditorStrokeStep(benchmark::State& state) {
    auto ws = busyWorkspace();
    auto brush = std::make_unique<Brush>();
    EditorState e = editorOnEntry(int(state.range(0)));
    e.zoomLevel = int(state.range(1));
    if (state.range(2)) setSurfaceSize(e, kLargeSurfaceWidth, kLargeSurfaceHeight);
    e.gridOption = 3;  // "8x8 grid": the most drawing there is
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
BENCHMARK(BM_EditorStrokeStep)
    ->Args({1, 3, 0})
    ->Args({1, 4, 1})
    ->Args({2, 4, 1})
    ->Args({20, 4, 1})
    ->ArgNames({"kind", "level", "large"})
    ->Unit(benchmark::kMicrosecond);

// One undo or redo in a history of 300 steps, alternately.
void BM_EditorUndoStep(benchmark::State& state) {
    auto ws = busyWorkspace();
    UndoHistory h;
    const int kind = int(state.range(0));
    undoReset(h, kind);
    for (int i = 0; i < 300; ++i) {
        undoPush(h, ws->screen);
        ws->screen.pixel(i % 256, i / 256) ^= 1;
    }
    bool back = true;
    for (auto _ : state) {
        benchmark::DoNotOptimize(back ? undoPop(h, ws->screen) : redoPop(h, ws->screen));
        back = !back;
    }
}
BENCHMARK(BM_EditorUndoStep)->Arg(1)->Arg(2)->Arg(20)->ArgName("kind")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vextor
