/*
 * Turns pointer events on the canvas into strokes on the edited screen and composes the overview
 * and the zoom view from the result. A press with a drawing tool stores a stroke, each move goes
 * through step, and release finishes shapes and window selections and clears the stroke. Shapes
 * and selections are first drawn on the blank screen bands_, so the edited screen keeps its pixels
 * until the release. The pointer methods paint nothing: they return Changed flags, and the caller
 * has to run redraw before it shows the pictures.
 */
#include "editor_session.h"

#include <algorithm>
#include <cstdlib>

#include "base/numbers.h"
#include "base/screen_size.h"
#include "editor/redraw.h"
#include "editor/shapes.h"

namespace vextor::gui {

namespace {
// The overview's preview area reaches a little past the screen's edge.
constexpr int kBrushPreviewWidth = 264, kBrushPreviewHeight = 201;
}  // namespace

// The session holds references to ws and keep and writes to keep once more when it is destroyed,
// so both must outlive it. On this first call start reads the view size of a default state; the
// window sets the real one later.
EditorSession::EditorSession(Workspace& ws, EditorKeep& keep, int kind)
    : ws_(ws), keep_(keep), overview_(kOverviewWidth, kOverviewHeight),
      opaqueOverview_(kOverviewWidth, kOverviewHeight), bands_(std::make_unique<Screen>()) {
    start(kind);
}

// The inversion flags outlive the window: a later editor skips the cells this one inverted.
EditorSession::~EditorSession() { keep_.cellDone = state_.cellDone; }

// The view keeps the size the window gives it.
void EditorSession::start(int kind) {
    // The next line replaces the whole state, so the view size has to be copied out first. Adding
    // the margins around the zoom view turns it back into the surface size that setSurfaceSize
    // expects.
    const EditorState before = state_;
    state_ = editorOnEntry(kind);
    setSurfaceSize(state_, kZoomViewLeft + before.viewWidth + kRightOfZoomView,
                   kZoomViewTop + before.viewHeight + kBelowZoomView);
    state_.cellDone = keep_.cellDone;
    resetBrushSize(keep_.brush);
    // The ring has to be reset for the new kind before markSaved, because the saved snapshot is
    // taken through it.
    undoReset(ring_, kind);
    stroke_ = {};
    selection_.reset();
    markSaved();
}

// Compares contents instead of keeping a flag, so undoing back to the saved picture counts as
// unmodified again. The SAM palette is compared on its own, which lets a change of colours alone
// count too.
bool EditorSession::modified() const {
    return undoSnapshot(ring_, ws_.screen) != savedSnapshot_ || ws_.screen.samPalette != savedPalette_;
}

void EditorSession::markSaved() {
    savedSnapshot_ = undoSnapshot(ring_, ws_.screen);
    savedPalette_ = ws_.screen.samPalette;
}

void EditorSession::exchangeSpare() {
    const EditorState before = state_;
    exchangeSpareScreen(ws_.screen, state_, keep_.spare, ring_);
    setSurfaceSize(state_, kZoomViewLeft + before.viewWidth + kRightOfZoomView,
                   kZoomViewTop + before.viewHeight + kBelowZoomView);
    resetBrushSize(keep_.brush);
    stroke_ = {};
    selection_.reset();
    // The screen put away stays in the spare for the whole run; only the new one is asked about.
    markSaved();
}

void EditorSession::redraw() {
    // A brush preview takes the place of the plain rendering for as long as brushAt_ is set;
    // previewBrushAt sets and clears it.
    if (brushAt_)
        previewBrush(keep_.brush, ws_, state_, brushAt_->x, brushAt_->y, overview_);
    else if (state_.row().editor.rendered)
        renderEditedScreen(ws_, state_, overview_);
    else  // the zoom view of a kind the editor does not draw shows whatever `preview` holds
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) overview_.set(x, y, ws_.screen.previewAt(x, y));
    // The order matters: the bands go in before the opaque copy, so the zoom view magnifies them
    // too, while the frame of the zoomed area is drawn after it and appears in the overview alone.
    drawBands();
    // Opaque colours let the window show the zoom view's bytes as a picture of its own.
    for (size_t i = 0; i < overview_.pixels.size(); ++i) opaqueOverview_.pixels[i] = overview_.pixels[i] | kOpaque;
    drawZoomView(opaqueOverview_, state_, zoomView_, kOpaque);
    drawZoomFrame(state_, overview_);
}

// Rubber bands lie on their own blank screen; the window is outlined while a window tool is chosen.
void EditorSession::drawBands() {
    std::vector<OverlayPoint> points;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (bands_->pixel(x, y)) points.push_back({{x, y}, 0, true});
    const Tool tool = Tool(state_.editTool);
    // While a selection is dragged its own band shows the rectangle, so the outline of the stored
    // window is left out until the release.
    if (!selection_ && (tool == Tool::PixelWindow || tool == Tool::SnapWindow)) {
        const vextor::EditorWindow& w = keep_.window;
        // The horizontal edges include the corners, so the vertical ones start a row lower and
        // stop a row earlier. A window from 10,20 to 12,22 gives six points here and two below, at
        // y 21.
        for (int x = w.x1; x <= w.x2; ++x) points.push_back({{x, w.y1}, 0, true}), points.push_back({{x, w.y2}, 0, true});
        for (int y = w.y1 + 1; y < w.y2; ++y) points.push_back({{w.x1, y}, 0, true}), points.push_back({{w.x2, y}, 0, true});
    }
    drawOverlay(points, overview_);
}

void EditorSession::windowOp(WindowOp op) { runWindowOp(op, canvas(), state_, keep_.window, ring_); }

std::string EditorSession::grab(GrabMode mode) {
    const vextor::EditorWindow& w = keep_.window;
    return grabBrush(keep_.brush, ws_.screen, state_.row(), mode, w.x1, w.y1, w.x2, w.y2);
}

// Only notes the place; the caller has to redraw. A false result has already cleared brushAt_, so
// the next redraw shows the canvas without the preview.
bool EditorSession::previewBrushAt(int px, int py, const StrokeOptions& options) {
    brushAt_.reset();
    if (Tool(state_.editTool) != Tool::Brush || stroke_.active) return false;
    ScreenPoint p{px, py};
    if (canvasAreaAt(state_, px, py) == CanvasArea::ZoomView)
        p = zoomViewToScreen(state_, px, py);
    else if (px < 0 || py < 0 || px >= kBrushPreviewWidth || py >= kBrushPreviewHeight)
        return false;
    // The same snapping as in step, so the preview lies where a click would stamp.
    if (options.brushSnap) p = {cellSnapX(state_.row(), p.x), cellSnapY(state_.row(), p.y)};
    brushAt_ = p;
    return true;
}

// Clamping applies to the overview alone, and press and step ask for it for boxes: a box dragged
// to 300,-5 ends at 255,0. Other callers get the raw position, which may lie off the screen.
ScreenPoint EditorSession::pointIn(CanvasArea area, int px, int py, bool clampOverview) const {
    if (area == CanvasArea::ZoomView) return zoomViewToScreen(state_, px, py);
    if (!clampOverview) return {px, py};
    return {clampInt(px, 0, kScreenWidth - 1), clampInt(py, 0, kScreenHeight - 1)};
}

std::optional<ScreenPoint> EditorSession::pointerOnScreen(int px, int py) const {
    const CanvasArea area = canvasAreaAt(state_, px, py);
    if (area == CanvasArea::None) return std::nullopt;
    const ScreenPoint p = pointIn(area, px, py, false);
    // The zoom view's press area reaches past the last square it shows.
    if (p.x < 0 || p.x >= kScreenWidth || p.y < 0 || p.y >= kScreenHeight) return std::nullopt;
    return p;
}

// The stroke is built locally and stored only by the tools that go on after the press, so a colour
// pick leaves none behind. Buttons, area and options are copied, and a later change in the frames
// does not reach a running stroke. Recording once here makes the whole stroke one undo step.
unsigned EditorSession::press(int px, int py, int buttons, const StrokeOptions& options) {
    const CanvasArea area = canvasAreaAt(state_, px, py);
    if (area == CanvasArea::None || buttons == 0 || stroke_.active) return kNothingChanged;
    const Tool tool = Tool(state_.editTool);
    const ScreenPoint p = pointIn(area, px, py, tool == Tool::Box);
    Stroke s;
    s.active = true;
    s.tool = tool;
    s.area = area;
    s.buttons = buttons;
    s.start = s.last = p;
    s.options = options;

    switch (tool) {
    case Tool::Position:
        if (area != CanvasArea::Overview) return kNothingChanged;
        stroke_ = s;
        return step(px, py);
    case Tool::Pixel:
    case Tool::AttributeChange:
        record();
        stroke_ = s;
        return step(px, py);
    case Tool::Inversion:
        beginInversionStroke(ws_.screen, state_, ring_);
        stroke_ = s;
        return step(px, py);
    case Tool::ContinuousLine:
    case Tool::Box:
    case Tool::Line:
    case Tool::Circle:
        // The press only takes the start point; the first move draws.
        record();
        stroke_ = s;
        return kNothingChanged;
    case Tool::ColourPicker:
        pickColour(ws_.screen, state_, p.x, p.y, buttons);
        return kPenChanged;
    case Tool::Brush:
        record();
        stroke_ = s;
        return step(px, py);
    case Tool::PixelWindow:
    case Tool::SnapWindow:
        // Has to be set before step, which dereferences it for the window tools.
        selection_ =
            beginWindowSelection(state_.row(), tool == Tool::PixelWindow ? WindowMode::Free : WindowMode::Snap, p);
        stroke_ = s;
        return step(px, py);
    case Tool::Fill:
        record();
        floodFill(canvas(), fill_, p.x, p.y, penOf(state_), options.fillTexture);
        // The fill is complete at the press; the stroke stays active only to swallow the moves
        // until the button is up.
        s.waitForRelease = true;
        stroke_ = s;
        return kScreenChanged;
    default:
        return kNothingChanged;
    }
}

unsigned EditorSession::move(int px, int py, int buttons) {
    if (!stroke_.active) return kNothingChanged;
    // A move without buttons means the release was not seen, so the stroke ends here. A release
    // that still follows finds no active stroke and changes nothing.
    if (buttons == 0) return release();
    return step(px, py);
}

unsigned EditorSession::step(int px, int py) {
    Stroke& s = stroke_;
    if (s.waitForRelease) return kNothingChanged;
    // Positions are converted by the area where the stroke began, wherever the pointer is now.
    // Crossing from the overview into the zoom view therefore does not switch the scale in the
    // middle of a stroke.
    const bool inside = canvasAreaAt(state_, px, py) == s.area;
    const Pen pen = penOf(state_);
    switch (s.tool) {
    case Tool::Position:
        positionView(state_, px, py);
        return kViewChanged;
    case Tool::Pixel: {
        const PlotOp op = leftBegan() ? s.options.leftDot : s.options.rightDot;
        const ScreenPoint p = pointIn(s.area, px, py, false);
        // One click toggles a pixel once, however long the button is held.
        s.waitForRelease = op == PlotOp::Xor;
        // A line whose ends coincide plots nothing, so the first point and a pointer at rest are plotted alone.
        if (s.options.joinDots && !s.waitForRelease && p != s.last)
            drawLine(canvas(), s.last.x, s.last.y, p.x, p.y, op, 0, pen);
        else
            plotPoint(canvas(), p.x, p.y, op, pen);
        s.last = p;
        return kScreenChanged;
    }
    case Tool::AttributeChange: {
        const ScreenPoint p = pointIn(s.area, px, py, false);
        plotPoint(canvas(), p.x, p.y, PlotOp::AttributeOnly, pen);
        return kScreenChanged;
    }
    case Tool::Inversion: {
        // Moves outside are skipped but the stroke lives on, so inversion resumes when the pointer
        // comes back, unlike a continuous line.
        if (!inside) return kNothingChanged;
        const ScreenPoint p = pointIn(s.area, px, py, false);
        invertCell(ws_.screen, state_, p.x, p.y, s.options.inversion);
        return kScreenChanged;
    }
    case Tool::ContinuousLine: {
        // Leaving the area where it began ends the stroke.
        if (!inside) {
            s.waitForRelease = true;
            return kNothingChanged;
        }
        const ScreenPoint p = pointIn(s.area, px, py, false);
        drawLine(canvas(), s.last.x, s.last.y, p.x, p.y, leftBegan() ? PlotOp::Set : PlotOp::Reset, 0, pen);
        s.last = p;
        return kScreenChanged;
    }
    case Tool::Brush: {
        ScreenPoint p = pointIn(s.area, px, py, false);
        if (s.options.brushSnap) p = {cellSnapX(state_.row(), p.x), cellSnapY(state_.row(), p.y)};
        // A copy, because the button and the snap choice are filled in for this stamp only.
        StampOptions stamp = s.options.stamp;
        stamp.left = leftBegan();
        stamp.useAttributes = s.options.brushSnap;
        stampBrush(keep_.brush, ws_.screen, state_.row(), p.x, p.y, stamp);
        return kScreenChanged;
    }
    case Tool::PixelWindow:
    case Tool::SnapWindow:
        return moveWindowSelection(bandCanvas(), state_.row(), *selection_, s.area, pointIn(s.area, px, py, false))
                   ? kScreenChanged
                   : kNothingChanged;
    case Tool::Box:
    case Tool::Line:
    case Tool::Circle: {
        const ScreenPoint end = pointIn(s.area, px, py, s.tool == Tool::Box);
        if (end == s.last) return kNothingChanged;
        drawPreview(s.last);  // xor twice: the old preview goes
        drawPreview(end);
        s.last = end;
        return kScreenChanged;
    }
    default:
        return kNothingChanged;
    }
}

// Both ends count, hence the + 1: a shape dragged from 10,20 to 17,23, or the other way round,
// reads "Size: 8x4".
std::optional<std::string> EditorSession::dragText() const {
    const Stroke& s = stroke_;
    if (selection_) {
        vextor::EditorWindow w;
        setWindow(w, selection_->start.x, selection_->start.y, selection_->last.x, selection_->last.y);
        return windowStatusText(w);
    }
    if (!s.active || (s.tool != Tool::Box && s.tool != Tool::Line && s.tool != Tool::Circle)) return std::nullopt;
    return "Size: " + std::to_string(std::abs(s.last.x - s.start.x) + 1) + "x" +
           std::to_string(std::abs(s.last.y - s.start.y) + 1);
}

// The drawing calls below read stroke_, so it is cleared last. The selection has to be gone before
// the next redraw, or drawBands would leave out the outline of the window just stored.
unsigned EditorSession::release() {
    if (!stroke_.active) return kNothingChanged;
    unsigned changed = kNothingChanged;
    if (stroke_.tool == Tool::Box || stroke_.tool == Tool::Line || stroke_.tool == Tool::Circle) {
        drawPreview(stroke_.last);
        drawFinal();
        changed = kScreenChanged;
    }
    if (selection_) {
        endWindowSelection(bandCanvas(), *selection_, keep_.window);
        selection_.reset();
        changed = kScreenChanged | kWindowChanged;
    }
    stroke_ = {};
    return changed;
}

// The rubber band is drawn with xor on the bands' own screen, so drawing it again removes it.
void EditorSession::drawPreview(ScreenPoint end) {
    const Stroke& s = stroke_;
    const Canvas c = bandCanvas();
    switch (s.tool) {
    case Tool::Line:
        drawLine(c, s.start.x, s.start.y, end.x, end.y, PlotOp::Xor, s.options.dash, kKeepPen);
        break;
    case Tool::Box:
        drawBoxOutline(c, s.start.x, s.start.y, end.x, end.y, PlotOp::Xor, kKeepPen);
        break;
    case Tool::Circle:
        // The radius is the larger of the two distances: from 100,100 to 110,96 they are 10 and 4,
        // so it is 10.
        drawCircleOutline(c, s.start.x, s.start.y, std::max(std::abs(end.x - s.start.x), std::abs(end.y - s.start.y)),
                          PlotOp::Xor, kKeepPen);
        break;
    default:
        break;
    }
}

void EditorSession::drawFinal() {
    const Stroke& s = stroke_;
    const Canvas c = canvas();
    const Pen pen = penOf(state_);
    switch (s.tool) {
    case Tool::Line:
        // The button that began the stroke decides between setting and clearing pixels, and the
        // pen applies only now; the band was drawn with kKeepPen.
        drawLine(c, s.start.x, s.start.y, s.last.x, s.last.y, leftBegan() ? PlotOp::Set : PlotOp::Reset,
                 s.options.dash, pen);
        break;
    case Tool::Box:
        drawBoxPainting(c, *s.options.box, s.start.x, s.start.y, s.last.x, s.last.y, pen);
        break;
    case Tool::Circle:
        drawCirclePainting(c, *s.options.circle, s.start.x, s.start.y, s.last.x, s.last.y, pen);
        break;
    default:
        break;
    }
}

}  // namespace vextor::gui
