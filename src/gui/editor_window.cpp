/*
 * Runs the editor dialog: it lays out the menus, the drawing surface, the option strip and the
 * status fields, and turns their events into calls on the session. Pointer events go to the canvas
 * first, then to the tool panel and the colour rows, and tool keys end in the same clickTool as
 * the panel's buttons. The session's state holds tool, zoom and grid, so handlers change it there
 * and repaint afterwards, mostly through apply, which translates change flags into repaints,
 * status text and the title mark. The layout has to be done before anything is painted. Quit, the
 * Return tool and the close button ask about unsaved changes first.
 */
#include "editor_window.h"

#include <filesystem>

#include <QAction>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QKeySequence>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>

#include "about_dialog.h"
#include "app_info.h"
#include "editor_colour_rows.h"
#include "editor_frames.h"
#include "editor_surface.h"
#include "editor_tool_panel.h"
#include "editor/block_export.h"
#include "editor/lighttable.h"
#include "formats/save_flow.h"
#include "palette_editor_window.h"
#include "qt_image.h"
#include "services.h"

namespace vextor::gui {

namespace {

constexpr int kMenuHeight = 19;  // the surface starts right below the menus
constexpr int kStatusHeight = 22;
// Widths at the window's first size, from left to right in the order of the field numbers below.
// They add up to 795 pixels.
constexpr int kStatusWidths[EditorWindow::kStatusFields] = {95, 200, 200, 200, 100};
constexpr int kPositionField = 0, kReportField = 1, kHintField = 2, kModeField = 3;
// Positions in the list of captions that settleUnsavedChanges passes to choose, so the two have to
// change together. An answer that is neither of these counts as staying in the editor.
constexpr int kSaveAnswer = 0, kDiscardAnswer = 1;  // of "Save changes to ...?"

QColor backgroundOf(const QWidget* w) { return w->palette().color(QPalette::Window); }

// A tool's name and key: "Select: Pixel" becomes "Pixel (P)".
QString toolTipOf(Tool tool) {
    // The key is null for a tool without a shortcut, which then shows its name alone. Passing the
    // key through QKeySequence spells it the platform's way, so on macOS the modifiers appear as
    // symbols.
    const ToolEntry& t = toolEntry(tool);
    QString name = QString::fromUtf8(t.hint);
    name.remove(QStringLiteral("Select: "));
    if (!t.key) return name;
    return name + QStringLiteral(" (") + QKeySequence(QString::fromLatin1(t.key)).toString(QKeySequence::NativeText) +
           QLatin1Char(')');
}

QString positionText(ScreenPoint p) {
    return QStringLiteral("x:%1 / y:%2").arg(p.x).arg(p.y);
}

// "Name|*.a;*.b" as a Qt name filter, "Name (*.a *.b)".
QString qtFilter(std::string_view filter) {
    // A string_view need not end with a zero, so its length is passed along. A filter without a
    // bar would appear twice, before the brackets and inside them, because left(-1) returns the
    // whole text.
    const QString text = QString::fromUtf8(filter.data(), qsizetype(filter.size()));
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1).replace(QLatin1Char(';'), QLatin1Char(' ')) +
           QLatin1Char(')');
}

}  // namespace

// Without services the desktop ones are used. The session is made before any widget, since the
// layout and the callbacks below work on its state. It keeps references to ws and keep, so both
// must outlive the window.
EditorWindow::EditorWindow(Workspace& ws, EditorKeep& keep, int kind, const QString& saveName, Services* services,
                           QWidget* parent)
    : QDialog(parent), services_(services ? services : &desktopServices()), ws_(ws),
      session_(std::make_unique<EditorSession>(ws, keep, kind)) {
    setWindowTitle(QStringLiteral("Screen Editor of ") + kProgramName);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The first size is the smallest; a larger window gives the zoom view the room.
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    QFont small = font();
    small.setPixelSize(11);
    small.setStretch(QFont::SemiCondensed);  // as the converter: captions fit their fixed places
    setFont(small);

    menus_ = new QMenuBar(this);
    menus_->setGeometry(0, 0, kWidth, kMenuHeight);
    buildMenu();

    surface_ = new EditorSurface(this);
    surface_->move(0, kMenuHeight);
    connect(surface_, &EditorSurface::pressed, this, &EditorWindow::pressed);
    connect(surface_, &EditorSurface::moved, this, &EditorWindow::moved);
    connect(surface_, &EditorSurface::released, this, &EditorWindow::released);
    // Leaving brings no position, so hover gets one outside the surface and clears what it showed
    // for the last one.
    connect(surface_, &EditorSurface::left, this, [this] { hover({-1, -1}); });
    connect(surface_, &EditorSurface::wheeled, this, &EditorWindow::wheel);
    // Moves the zoomed area whatever tool is chosen and without starting a stroke. Positions
    // outside the overview are ignored, so dragging out of it keeps the last view.
    connect(surface_, &EditorSurface::middleDragged, this, [this](QPoint p) {
        if (canvasAreaAt(session_->state(), p.x(), p.y()) != CanvasArea::Overview) return;
        positionView(session_->state(), p.x(), p.y());
        zoomChanged();
    });
    surface_->toolTipAt = [this](QPoint p) {
        const std::optional<Tool> tool = toolUnder(p);
        return tool ? toolTipOf(*tool) : QString();
    };

    strip_ = new QWidget(this);
    frames_ = new EditorFrames(strip_);
    frames_->setSaveName(saveName);
    connect(frames_, &EditorFrames::zoomInRequested, this, [this] {
        if (zoomIn(session_->state())) zoomChanged();
    });
    connect(frames_, &EditorFrames::zoomOutRequested, this, [this] {
        if (zoomOut(session_->state())) zoomChanged();
    });
    connect(frames_, &EditorFrames::saveRequested, this, &EditorWindow::rawSave);
    connect(frames_, &EditorFrames::windowOpRequested, this, &EditorWindow::windowOp);
    // Grabbing reads the screen and changes only the brush, so the returned text is all there is
    // to show.
    connect(frames_, &EditorFrames::grabRequested, this, [this](GrabMode mode) {
        setStatus(kReportField, QString::fromStdString(session_->grab(mode)));
    });
    connect(frames_, &EditorFrames::handleRequested, this, [this] { nextHandle(session_->brush()); });
    connect(frames_, &EditorFrames::rotateRequested, this, &EditorWindow::rotate);
    connect(frames_, &EditorFrames::gridChosen, this, &EditorWindow::selectGrid);
    connect(frames_, &EditorFrames::pixelLinesChosen, this, [this](bool on) {
        session_->state().pixelLines = on;
        zoomChanged();
    });
    connect(frames_, &EditorFrames::exportRequested, this, &EditorWindow::exportWindow);
    connect(frames_, &EditorFrames::loadBackgroundRequested, this, &EditorWindow::loadBackground);
    connect(frames_, &EditorFrames::saveBackgroundRequested, this, &EditorWindow::saveBackground);

    // The order from here on is fixed: enterKind writes to a status field and paints the surface,
    // so the labels must exist and layOut must have set the sizes.
    buildStatusBar();
    move(0, 0);
    layOut();
    enterKind(false);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::buildMenu() {
    QMenu* project = menus_->addMenu(QStringLiteral("&Project"));
    saveAction_ = project->addAction(QStringLiteral("Save"), this, &EditorWindow::rawSave);
    saveAction_->setShortcut(QKeySequence::Save);
    project->addSeparator();
    addAddressActions(project, this, services_);
    project->addSeparator();
    // Quitting ends the program at once, whichever window opened the editor.
    quitAction_ = project->addAction(QStringLiteral("Quit"), this, [this] {
        if (settleUnsavedChanges()) done(QDialog::Rejected);
    });

    QMenu* editors = menus_->addMenu(QStringLiteral("Editors"));
    const char* const names[] = {"Tile Editor", "Font Editor", "Map Editor"};
    for (size_t i = 0; i < editorActions_.size(); ++i) {
        editorActions_[i] = editors->addAction(QString::fromLatin1(names[i]));
        editorActions_[i]->setEnabled(false);
    }

    QMenu* help = menus_->addMenu(QStringLiteral("?"));
    aboutAction_ = help->addAction(QStringLiteral("About Vextor"), this, [this] {
        AboutDialog about(this);
        services_->runModal(about);
    });
}

// Only creates the labels; layOut gives them their places.
void EditorWindow::buildStatusBar() {
    for (int i = 0; i < kStatusFields; ++i) {
        auto* field = new QLabel(this);
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        field->setIndent(2);
        status_[size_t(i)] = field;
    }
}

// toolAt counts from the surface's first width of 780, so the extra width is taken off first. On a
// surface 900 pixels wide, x 860 becomes 740, which lies in the panel that starts at 728.
std::optional<Tool> EditorWindow::toolUnder(QPoint p) const {
    // The panel keeps to the surface's right edge.
    return toolAt(p.x() - (surface_->width() - EditorSurface::kWidth), p.y());
}

// The menus, the strip and the status line keep their heights, so the surface takes all the
// growth: a window 120 pixels wider has a surface 900 pixels wide. Nothing is drawn here, and a
// resized surface is blank until paintSurface runs.
void EditorWindow::layOut() {
    const int w = width(), h = height();
    menus_->setGeometry(0, 0, w, kMenuHeight);
    const QSize surface(w - (kWidth - EditorSurface::kWidth), h - (kHeight - EditorSurface::kHeight));
    // Resizing throws the picture away, so it is done only for a real change of size.
    if (surface != surface_->size()) surface_->resizeSurface(surface, backgroundOf(this));
    strip_->setGeometry(0, kMenuHeight + surface.height(), w, EditorFrames::kStripHeight);
    int x = 0;
    for (int i = 0; i < kStatusFields; ++i) {
        // The last field takes what the window has beyond its first width.
        const int fieldWidth = kStatusWidths[i] + (i == kStatusFields - 1 ? w - kWidth : 0);
        status_[size_t(i)]->setGeometry(x, h - kStatusHeight, fieldWidth, kStatusHeight);
        x += fieldWidth;
    }
    // The state needs the new size as well, because the size of the zoom view and the hit tests on
    // the canvas depend on it.
    setSurfaceSize(session_->state(), surface.width(), surface.height());
}

void EditorWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Qt delivers a resize event before the first show too; the constructor has laid everything
    // out by then, and a surface that already fits needs no second painting.
    if (event->size() == surface_->size() + QSize(kWidth - EditorSurface::kWidth, kHeight - EditorSurface::kHeight))
        return;
    layOut();
    paintSurface();
}

void EditorWindow::paintSurface() {
    // Wipes the whole picture, so every part has to be drawn again below. The session composes its
    // pictures in redraw before paintCanvas copies them.
    surface_->image().fill(backgroundOf(this));
    // The temporary painter ends with this statement, which matters because Qt allows only one
    // active painter on an image and the next calls draw on the same one.
    QPainter(&surface_->image())
        .drawImage(surface_->width() - EditorSurface::kWidth + kToolPanelX, 0, drawToolPanel(session_->state().row()));
    paintColourRows();
    session_->redraw();
    paintCanvas();
}

// A field number out of range gives an empty text. setStatus has no such check and relies on the
// field constants.
QString EditorWindow::statusText(int field) const {
    return field >= 0 && field < kStatusFields ? status_[size_t(field)]->text() : QString();
}

void EditorWindow::setStatus(int field, const QString& text) { status_[size_t(field)]->setText(text); }

// Runs at opening and after a screen exchange, when the session already holds the new kind. Zoom
// level 3 is 8x, counting from 0 for 1x. The grid is reset on the session directly, since
// paintSurface repaints everything once at the end.
void EditorWindow::enterKind(bool keepDrawingFrames) {
    const ScreenKind& kind = session_->state().row();
    frames_->configure(kind, keepDrawingFrames);
    frames_->hideAll();
    setStatus(kModeField, QString::fromLatin1(kFirstModeText));
    session_->state().zoomLevel = 3;
    session_->selectGrid(kNoGrid);
    paintSurface();
}

// The session has to change first, because enterKind reads the kind from it. Passing true keeps
// the choices in the frames of the drawing tools.
void EditorWindow::exchangeSpare() {
    session_->exchangeSpare();
    enterKind(true);
}

// ---- drawing the surface -------------------------------------------------------------

void EditorWindow::paintCanvas() {
    QPainter p(&surface_->image());
    // Kinds the editor does not render keep whatever the overview showed.
    if (session_->state().row().editor.rendered) p.drawImage(0, 0, toQImage(session_->overview()));
    // The zoom view's bytes, R G B and an opaque X, are shown as they are, without a copy.
    const RgbImage& zoom = session_->zoomView();
    // This image only borrows the session's pixels, which therefore have to stay in place until
    // the drawing is done. A row is four bytes per pixel without padding, so 384 pixels would take
    // 1536 bytes.
    p.drawImage(kZoomImageLeft, kZoomImageTop,
                QImage(reinterpret_cast<const uchar*>(zoom.pixels.data()), zoom.width, zoom.height,
                       qsizetype(zoom.width) * 4, QImage::Format_RGBX8888));
    p.end();
    surface_->update();
}

void EditorWindow::paintColourRows() {
    drawColourRows(surface_->image(), session_->state(), session_->screen(), backgroundOf(this));
    surface_->update();
}

void EditorWindow::paintMarks(std::optional<ScreenPoint> p) {
    drawPointerMarks(surface_->image(), session_->state(), session_->screen(), p, backgroundOf(this));
    surface_->update();
}

// Flags can be combined, and zero does nothing. Screen and view changes share one path, because
// redraw composes the overview and the zoom view together.
void EditorWindow::apply(unsigned changed) {
    if (changed & (kScreenChanged | kViewChanged)) {
        session_->redraw();
        paintCanvas();
    }
    if (changed & kPenChanged) paintColourRows();
    if (changed & kWindowChanged)
        setStatus(kReportField, QString::fromStdString(windowStatusText(session_->window())));
    // During a stroke the mark waits for the release.
    if ((changed & kScreenChanged) && !session_->stroking()) refreshTitle();
}

// ---- pointer ----------------------------------------------------------------------------

void EditorWindow::pressed(QPoint p, int buttons) {
    // A second button pressed during a stroke counts as a move, so the stroke goes on with the
    // button that began it.
    if (session_->stroking()) {
        apply(session_->move(p.x(), p.y(), buttons));
        return;
    }
    if (canvasAreaAt(session_->state(), p.x(), p.y()) != CanvasArea::None) {
        // The options are read from the frames at the press and hold for the whole stroke.
        apply(session_->press(p.x(), p.y(), buttons, frames_->strokeOptions()));
        return;
    }
    // Tools react to the left button alone; other clicks on the panel fall through to the colour
    // rows.
    if (buttons == 1)
        if (const std::optional<Tool> tool = toolUnder(p)) {
            clickTool(*tool);
            return;
        }
    apply(clickColourRows(session_->state(), p.x(), p.y(), buttons));
}

void EditorWindow::moved(QPoint p, int buttons) {
    // No other event is handled while a stroke runs.
    if (session_->stroking()) {
        // If this move ends the stroke, dragText below is empty, and the final window text that
        // apply may have written stays in the report field.
        apply(session_->move(p.x(), p.y(), buttons));
        // The place and the band's size follow the stroke.
        const std::optional<ScreenPoint> at = session_->pointerOnScreen(p.x(), p.y());
        setStatus(kPositionField, at ? positionText(*at) : QString());
        if (const std::optional<std::string> size = session_->dragText())
            setStatus(kReportField, QString::fromStdString(*size));
        return;
    }
    hover(p);
}

void EditorWindow::released(QPoint p, int buttons) {
    if (buttons != 0) return;  // the stroke runs until every button is up
    // Also runs after clicks on the panel or the colour rows, where there is no stroke and nothing
    // changes.
    apply(session_->release());
    // Needed besides apply: for a pixel or brush stroke the release itself reports no change, and
    // apply held the title back while the stroke ran.
    refreshTitle();
    // Brings back the hint, the marks and the brush preview, which were not updated during the
    // stroke.
    hover(p);
}

void EditorWindow::hover(QPoint p) {
    const std::optional<Tool> tool = toolUnder(p);
    setStatus(kHintField, tool ? QString::fromUtf8(toolEntry(*tool).hint) : QString());
    const std::optional<ScreenPoint> at = session_->pointerOnScreen(p.x(), p.y());
    setStatus(kPositionField, at ? positionText(*at) : QString());
    paintMarks(at);
    showBrushPreview(p);
}

void EditorWindow::showBrushPreview(QPoint p) {
    // A shown preview is redrawn at every move. When the pointer leaves the place, previewShown_
    // is still true, so exactly one more redraw follows and later moves return early.
    const bool shown = session_->previewBrushAt(p.x(), p.y(), frames_->strokeOptions());
    // Elsewhere the canvas is drawn again once, which takes the preview away.
    if (!shown && !previewShown_) return;
    previewShown_ = shown;
    session_->redraw();
    paintCanvas();
}

// ---- tools and keys ---------------------------------------------------------------------

void EditorWindow::selectMode(Tool tool) {
    EditorState& e = session_->state();
    e.editTool = int(tool);
    setStatus(kModeField, QString::fromUtf8(toolEntry(tool).modeText));
    frames_->showFor(tool);
    setStatus(kReportField, QString());
}

void EditorWindow::clickTool(Tool tool) {
    EditorState& e = session_->state();
    // Keys come through here as well, so this check also keeps shortcuts from starting a tool the
    // kind does not allow.
    if (!toolAllowed(tool, e.row())) return;
    // Tools with a mode text become the current tool and wait for the canvas; the others act at
    // once in the switch below. Cases that break share the repaint at the end, and those that
    // return have nothing to repaint or have done it themselves.
    if (toolEntry(tool).modeText) {
        selectMode(tool);
        return;
    }
    switch (tool) {
    case Tool::AttributeHide:
        e.hideAttributes = !e.hideAttributes;
        break;
    case Tool::OptimiseAttribute:
        // Recorded before the change, so that undo can bring back the screen as it was.
        session_->record();
        optimiseAttributes(session_->screen(), e);
        break;
    case Tool::Palette:
        if (e.sam()) {
            // The tool is offered only on kinds whose palette is edited; their colours are drawn at base 36.
            PaletteEditorWindow palette(session_->screen(), 36, e.kind, ws_.random, services_, this);
            // Blocks until the palette window closes, so the repaint that follows sees the final
            // colours. The colour rows show them too, hence the second flag.
            services_->runModal(palette);
            apply(kScreenChanged | kPenChanged);
            return;
        }
        e.greyView = !e.greyView;
        break;
    case Tool::ClearScreen:
        session_->record();  // a whole screen's work must not go with one click
        clearScreen(session_->screen(), e);
        break;
    case Tool::Undo:
        if (!session_->undo()) return;
        break;
    case Tool::Return:
        // Asked before anything is hidden, so a cancelled return leaves the frames as they were.
        if (!settleUnsavedChanges()) return;
        frames_->hideAll();
        done(kReturned);
        return;
    default:
        return;
    }
    apply(kScreenChanged);
}

void EditorWindow::redo() {
    if (session_->redo()) apply(kScreenChanged);
}

// True means the editor may close. A save that fails or is declined gives false and keeps the
// window open. Discarding reverts nothing: the screen is edited in place and keeps its changes.
bool EditorWindow::settleUnsavedChanges() {
    if (!session_->modified()) return true;
    const QString name = frames_->saveName();
    const int answer = services_->choose(this, windowTitle(), QStringLiteral("Save changes to %1?").arg(name),
                                         {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")});
    if (answer == kSaveAnswer) return rawSave();
    return answer == kDiscardAnswer;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (!settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void EditorWindow::refreshTitle() {
    setWindowTitle(QStringLiteral("Screen Editor of ") + kProgramName +
                   (session_->modified() ? QStringLiteral(" *") : QString()));
}

bool EditorWindow::toolKey(QKeyEvent* event) {
    // The comparison covers the modifiers, so Ctrl+P is not taken for P.
    const QKeySequence pressed(event->keyCombination());
    if (pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) || pressed == QKeySequence(Qt::CTRL | Qt::Key_Y)) {
        redo();
        return true;
    }
    for (const ToolEntry& t : kEditorTools) {
        if (!t.key || pressed != QKeySequence(QString::fromLatin1(t.key))) continue;
        // Held, only undo repeats: a held mode key or toggle would flicker.
        if (!event->isAutoRepeat() || t.tool == Tool::Undo) clickTool(t.tool);
        return true;
    }
    return false;
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    // Tool keys are tried first, so a key listed in the tool table wins over a case below.
    if (toolKey(event)) {
        event->accept();
        return;
    }
    EditorState& e = session_->state();
    // A held key repeats: every repeat acts again, as a key held through the polls did.
    switch (event->key()) {
    case Qt::Key_Down:
        // The view functions report whether anything moved, so a key held at the edge causes no
        // repaint.
        if (moveView(e, ViewMove::Down)) zoomChanged();
        break;
    case Qt::Key_Up:
        if (moveView(e, ViewMove::Up)) zoomChanged();
        break;
    case Qt::Key_Right:
        if (moveView(e, ViewMove::Right)) zoomChanged();
        break;
    case Qt::Key_Left:
        if (moveView(e, ViewMove::Left)) zoomChanged();
        break;
    case Qt::Key_H:
        nextHandle(session_->brush());
        break;
    case Qt::Key_R:
        rotate();
        break;
    case Qt::Key_PageUp:
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (zoomIn(e)) zoomChanged();
        break;
    case Qt::Key_PageDown:
    case Qt::Key_Minus:
        if (zoomOut(e)) zoomChanged();
        break;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:  // 1x, 2x, 4x, 8x, 16x
        // The digits count zoom levels from 0, so key 4 asks for level 3, which is 8x. The point
        // given is the middle of the zoom view, as a key has no position of its own.
        if (zoomAround(e, event->key() - Qt::Key_1, kZoomViewLeft + e.viewWidth / 2, kZoomViewTop + e.viewHeight / 2))
            zoomChanged();
        break;
    case Qt::Key_S:
        // Repeats would swap the two screens back and forth for as long as the key is held. They
        // are still accepted, so nobody else acts on them.
        if (!event->isAutoRepeat()) exchangeSpare();
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---- raw save ---------------------------------------------------------------------------

bool EditorWindow::rawSave() {
    Reporter r;
    // Everything the save says, errors included, goes to the status line only, after what the
    // file saved before it said.
    QString before;
    // `before` is captured by reference because it is filled only after the first file is written;
    // a copy would stay empty. The callbacks refer to locals and must not be kept beyond this
    // call.
    r.status = [this, &before](const std::string& text) {
        setStatus(kReportField, before + QString::fromStdString(text));
    };
    r.error = r.status;
    r.confirm = [this](const std::string& question) {
        return services_->question(this, QStringLiteral("File exist!"), QString::fromStdString(question));
    };
    RawOptions raw;
    raw.colourDraw = true;
    raw.encoding = Encoding::Progressive;
    raw.bwSize = BwSize::Bitmap6144;
    const std::string base = frames_->saveName().toStdString() + ".";
    const int kind = session_->state().kind;
    // The files go to the current directory, without a file requester.
    const std::filesystem::path here = std::filesystem::current_path();
    bool saved = saveRawWithExtension(ws_.screen, here, base, kind, raw, r).saved;
    // A ColourDraw file cannot be opened again here; the converter's own file of the kind goes beside it.
    if (saved && savesAsColourDraw(kind, raw)) {
        // If the first save reported "A" and the second reports "B", the field ends up showing "A;
        // B".
        before = statusText(kReportField) + QStringLiteral("; ");
        raw.colourDraw = false;
        // The second result replaces the first, so refusing to overwrite this file leaves the
        // screen counted as modified even though the first one was written.
        saved = saveRawWithExtension(ws_.screen, here, base, kind, raw, r).saved;
    }
    if (saved) {
        // Has to come before the title is refreshed, since the mark is worked out by comparing
        // with the saved state.
        session_->markSaved();
        refreshTitle();
    }
    return saved;
}


// ---- window, brush, grid, lighttable, block export ------------------------------------

void EditorWindow::windowOp(WindowOp op) {
    session_->windowOp(op);
    // The canvas is repainted after any operation, but only selecting the full screen moves the
    // window, so only then is its status text written again.
    apply(kScreenChanged | (op == WindowOp::SelectFullScreen ? kWindowChanged : kNothingChanged));
}

void EditorWindow::rotate() { rotateBrush(session_->brush(), session_->state().row()); }

void EditorWindow::selectGrid(int option) {
    session_->selectGrid(option);
    zoomChanged();
}

void EditorWindow::zoomChanged() {
    // Does the same as apply for a changed view and leaves the title alone, because zoom and grid
    // do not touch the screen.
    session_->redraw();
    paintCanvas();
}

// A notch zooms one step around the pointer over the zoom view, around its centre elsewhere.
void EditorWindow::wheel(QPoint p, int steps) {
    EditorState& e = session_->state();
    if (canvasAreaAt(e, p.x(), p.y()) != CanvasArea::ZoomView)
        p = {kZoomViewLeft + e.viewWidth / 2, kZoomViewTop + e.viewHeight / 2};
    // Several notches at once are one jump: from level 3, a step count of -2 asks for level 1,
    // which is 2x.
    if (zoomAround(e, e.zoomLevel + steps, p.x(), p.y())) zoomChanged();
}

// Used for backgrounds and block exports: errors open a box here, whereas rawSave sends them to
// the status line. The callbacks hold the window's pointer and are valid only while it lives.
Reporter EditorWindow::boxReporter() {
    Reporter r;
    r.error = [this](const std::string& text) {
        services_->message(this, QStringLiteral("Error"), QString::fromStdString(text));
    };
    r.status = [this](const std::string& text) { setStatus(kReportField, QString::fromStdString(text)); };
    r.confirm = [this](const std::string& question) {
        return services_->question(this, QStringLiteral("File exist!"), QString::fromStdString(question));
    };
    return r;
}

void EditorWindow::loadBackground() {
    const QString filter = qtFilter(kLoadBackgroundFilter);
    const QString file =
        services_->openFileRequest(this, QStringLiteral("Select file to load"), QString(), filter, filter);
    // An empty name means the requester was cancelled.
    if (file.isEmpty()) return;
    // The background is loaded into ws_.work and not into the edited screen, so no undo step is
    // recorded.
    if (!vextor::loadBackground(ws_.work, file.toStdString(), boxReporter())) apply(kScreenChanged);
}

void EditorWindow::saveBackground() {
    const QString filter = qtFilter(kSaveBackgroundFilter);
    // The proposal comes from the name the editor opened with, so a later change in the save name
    // field does not affect it.
    const QString proposal = QString::fromStdString(backgroundSaveProposal(frames_->openedName().toStdString()));
    const QString answer =
        services_->saveFileRequest(this, QStringLiteral("Save background image"), proposal, filter, filter);
    if (answer.isEmpty()) return;
    const std::filesystem::path path = answer.toStdString();
    // The core takes the folder and the file name separately. The box below confirms a finished
    // save; other outcomes are left to the reporter passed in here.
    const SaveResult result =
        vextor::saveBackground(ws_.work, path.parent_path(), path.filename().string(), boxReporter());
    if (result.saved) services_->message(this, QStringLiteral("Done"), QString::fromStdString(result.message));
}

void EditorWindow::exportWindow() {
    // Read once, so that the filter, the file name and the export all use the same format.
    const BlockExportSettings settings = frames_->blockExportSettings();
    const QString filter = qtFilter(blockFormatEntry(settings.format).filter);
    // Passing data() makes Qt read up to a terminating zero, so both constants have to remain
    // string literals.
    const QString answer = services_->saveFileRequest(this, QString::fromUtf8(kBlockRequesterTitle.data()),
                                                      QString::fromUtf8(kBlockProposedName.data()), filter, filter);
    // There is no separate test for a cancelled requester: an answer for which blockFileName gives
    // no name ends the export.
    const std::optional<std::string> name = blockFileName(answer.toStdString(), settings.format);
    if (!name) return;
    const std::filesystem::path path = *name;
    const SaveResult result = exportBlock(session_->screen(), session_->state().row(), session_->window(), settings,
                                          path.parent_path(), path.filename().string(), boxReporter(), localDateTime());
    if (result.saved) services_->message(this, QStringLiteral("Done"), QString::fromStdString(result.message));
}

}  // namespace vextor::gui
