#pragma once
// What the open editor works with besides its widgets: the edited screen (in place), the
// editor state, the undo ring, the fill's storage, and the strokes of the canvas tools from
// press to release. Every change to the screen is a core call; this only decides which one
// a pointer event stands for.
#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/attribute_tools.h"
#include "editor/brush.h"
#include "editor/canvas.h"
#include "editor/editor_state.h"
#include "editor/fill.h"
#include "editor/grid.h"
#include "editor/shape_modes.h"
#include "editor/spare_screen.h"
#include "editor/tools.h"
#include "editor/undo.h"
#include "editor/view.h"
#include "editor/window_ops.h"
#include "picture/image.h"
#include "zx/workspace.h"

namespace vextor::gui {

// What outlives the editor window: the brush, the window, the spare screen and the inversion flags.
struct EditorKeep {
    Brush brush;
    vextor::EditorWindow window;
    SpareScreen spare;
    std::array<uint8_t, 6144> cellDone{};
};

// The choices of the option frames the strokes read.
struct StrokeOptions {
    PlotOp leftDot = PlotOp::Set;
    PlotOp rightDot = PlotOp::Reset;
    bool joinDots = true;  // "Join points": a line from the last point, so fast strokes leave no gaps
    InversionMode inversion = InversionMode::SwapInkPaper;
    const ShapePainting* box = &kBoxPaintings[0];
    const ShapePainting* circle = &kCirclePaintings[0];
    int dash = 0;  // "Interupt:"
    bool fillTexture = false;
    StampOptions stamp;  // "Brush mode"; `left` is set by the stroke
    bool brushSnap = false;  // "Snap X/Y and use attr"
};

// What a pointer event changed, so the window repaints only that.
enum Changed : unsigned {
    kNothingChanged = 0,
    kScreenChanged = 1,  // re-render the overview and the zoom view
    kViewChanged = 2,    // the zoom view shows another part
    kPenChanged = 4,     // the colour rows
    kWindowChanged = 8,  // the window's status text
};

class EditorSession {
public:
    EditorSession(Workspace& ws, EditorKeep& keep, int kind);
    ~EditorSession();

    // Entry values for the kind and an undo ring holding only the current screen.
    void start(int kind);
    // The S key: the spare screen takes the edited one's place, and the editor starts afresh.
    void exchangeSpare();

    EditorState& state() { return state_; }
    const EditorState& state() const { return state_; }
    Screen& screen() { return ws_.screen; }
    Canvas canvas() { return editorCanvas(ws_.screen, keep_.brush, state_); }
    UndoHistory& undoRing() { return ring_; }
    // The state before a change, kept for undo.
    void record() { undoPush(ring_, ws_.screen); }
    bool undo() { return undoPop(ring_, ws_.screen); }
    bool redo() { return redoPop(ring_, ws_.screen); }
    // Whether the screen differs from the one the editor opened or last saved; taken as saved.
    bool modified() const;
    void markSaved();
    Brush& brush() { return keep_.brush; }
    const vextor::EditorWindow& window() const { return keep_.window; }
    // A window button; the canvas is redrawn afterwards.
    void windowOp(WindowOp op);
    // "Grab as brush" of the mode 1 or mode 2 frame; returns the status text.
    std::string grab(GrabMode mode);
    // The overview with the brush drawn over it at a surface pixel, while the Brush tool is
    // chosen; false when the pointer is not where a preview is shown.
    bool previewBrushAt(int px, int py, const StrokeOptions& options);
    void selectGrid(int option) { state_.gridOption = option; }

    // Set in every colour of the zoom view's picture: its bytes are then an RGBX picture.
    static constexpr uint32_t kOpaque = 0xFF000000u;
    // The overview (256 x 192) and the zoom view's picture (drawZoomView) as last drawn.
    const RgbImage& overview() const { return overview_; }
    const RgbImage& zoomView() const { return zoomView_; }
    // Both, with the rubber band, the window, the brush and the zoomed area's frame over them.
    void redraw();

    // A canvas press with the current tool; moves while the stroke runs; its release.
    unsigned press(int px, int py, int buttons, const StrokeOptions& options);
    unsigned move(int px, int py, int buttons);
    unsigned release();
    bool stroking() const { return stroke_.active; }
    // While a window or a shape is dragged: the window it makes, or the shape's size.
    std::optional<std::string> dragText() const;

    // The screen position under a surface pixel of the overview or the zoom view.
    std::optional<ScreenPoint> pointerOnScreen(int px, int py) const;

private:
    struct Stroke {
        bool active = false;
        Tool tool = Tool::Position;
        CanvasArea area = CanvasArea::None;
        int buttons = 0;
        bool waitForRelease = false;  // a xor dot or a fill acts once per click
        ScreenPoint start{0, 0}, last{0, 0};
        StrokeOptions options;
    };

    ScreenPoint pointIn(CanvasArea area, int px, int py, bool clampOverview) const;
    // Where rubber bands are drawn: a blank screen of its own, shown over the edited one.
    Canvas bandCanvas() { return {*bands_, keep_.brush, false, 0}; }
    void drawBands();
    unsigned step(int px, int py);
    void drawPreview(ScreenPoint end);
    void drawFinal();
    bool leftBegan() const { return (stroke_.buttons & 1) != 0; }

    Workspace& ws_;
    EditorKeep& keep_;
    EditorState state_;
    UndoHistory ring_;
    FillStore fill_;
    RgbImage overview_;
    RgbImage opaqueOverview_;  // the overview with every colour opaque, which the zoom view magnifies
    RgbImage zoomView_;
    Stroke stroke_;
    std::optional<WindowSelection> selection_;
    std::unique_ptr<Screen> bands_;
    std::optional<ScreenPoint> brushAt_;  // the brush preview's place
    // What the screen was when opened or last saved: its undo snapshot and palette.
    std::vector<uint8_t> savedSnapshot_;
    decltype(Screen::samPalette) savedPalette_{};
};

}  // namespace vextor::gui
