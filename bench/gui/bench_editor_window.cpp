// The editor window as the user feels it, offscreen: a stroke step (a pointer move to the
// canvas painted again) on a large window at 16x, and an undo by its key, beside the floor of
// painting the unchanged surface once.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>
#include <random>

#include "../busy_workspace.h"
#include "base/process_memory.h"
#include "editor/tools.h"
#include "gui/editor_session.h"
#include "gui/editor_surface.h"
#include "gui/editor_window.h"

namespace vextor::gui {
namespace {

constexpr QSize kLargeWindow(1920, 1200);

struct OpenEditor {
    std::unique_ptr<Workspace> ws = busyWorkspace();
    EditorKeep keep;
    EditorWindow window{*ws, keep, 1, QStringLiteral("bench")};
    explicit OpenEditor(int digit) {
        window.show();
        window.resize(kLargeWindow);
        QCoreApplication::processEvents();
        key(Qt::Key(Qt::Key_1 + digit), Qt::NoModifier);  // 1x .. 16x
        window.clickTool(Tool::Pixel);
    }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::NoButton) {
        QMouseEvent e(type, QPointF(p), window.surface()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window.surface(), &e);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers m) {
        QKeyEvent e(QEvent::KeyPress, k, m);
        QCoreApplication::sendEvent(&window, &e);
    }
};

// One pointer move of a freehand stroke in the zoom view, through to the painted surface.
void BM_EditorWindowStrokeStep(benchmark::State& state) {
    OpenEditor editor(int(state.range(0)));
    const QPoint from(400, 300);
    editor.mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        editor.mouse(QEvent::MouseMove, from + QPoint(step % 97 * 5, step % 89 * 5), Qt::LeftButton);
        editor.window.surface()->repaint();
        ++step;
    }
    editor.mouse(QEvent::MouseButtonRelease, from, Qt::NoButton, Qt::LeftButton);
    state.counters["view_width"] = editor.window.session().state().viewWidth;
    state.counters["view_height"] = editor.window.session().state().viewHeight;
}
BENCHMARK(BM_EditorWindowStrokeStep)->Arg(4)->Arg(3)->ArgName("zoom_digit")->Unit(benchmark::kMillisecond);

// Ctrl+Z then Ctrl+Y over a long history, each through to the painted surface.
void BM_EditorWindowUndoStep(benchmark::State& state) {
    OpenEditor editor(4);
    for (int i = 0; i < 300; ++i) {
        const QPoint p(300 + i % 50 * 16, 100 + i / 50 * 16);
        editor.mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        editor.mouse(QEvent::MouseButtonRelease, p, Qt::NoButton, Qt::LeftButton);
    }
    bool back = true;
    for (auto _ : state) {
        editor.key(back ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
        editor.window.surface()->repaint();
        back = !back;
    }
}
BENCHMARK(BM_EditorWindowUndoStep)->Unit(benchmark::kMillisecond);

// The floor: the unchanged surface painted once.
void BM_EditorWindowPaintFloor(benchmark::State& state) {
    OpenEditor editor(4);
    for (auto _ : state) editor.window.surface()->repaint();
}
BENCHMARK(BM_EditorWindowPaintFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vextor::gui

int main(int argc, char** argv) {
    vextor::prepareProcessMemory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
