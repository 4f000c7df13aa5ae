#include "editor_window.h"

#include <filesystem>

#include <QAction>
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
#include "formats/save_flow.h"
#include "palette_editor_window.h"
#include "qt_image.h"
#include "services.h"

namespace vextor::gui {

namespace {

constexpr int kMenuHeight = 19;  // the surface starts right below the menus
constexpr int kStatusHeight = 22;
constexpr int kStatusWidths[EditorWindow::kStatusFields] = {95, 200, 200, 200, 100};
constexpr int kPositionField = 0, kReportField = 1, kHintField = 2, kModeField = 3;

// The black behind the zoom view's squares (the grid draws here later).
constexpr QRect kZoomBackground{277, 1, 449, 385};

QColor backgroundOf(const QWidget* w) { return w->palette().color(QPalette::Window); }

QString positionText(ScreenPoint p) {
    return QStringLiteral("x:%1 / y:%2").arg(p.x).arg(p.y);
}

}  // namespace

EditorWindow::EditorWindow(Workspace& ws, EditorKeep& keep, int kind, const QString& saveName, Services* services,
                           QWidget* parent)
    : QDialog(parent), services_(services ? services : &desktopServices()), ws_(ws),
      session_(std::make_unique<EditorSession>(ws, keep, kind)) {
    setWindowTitle(QStringLiteral("Screen Editor of ") + kProgramName);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kWidth, kHeight);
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
    connect(surface_, &EditorSurface::left, this, [this] { hover({-1, -1}); });

    auto* strip = new QWidget(this);
    strip->setGeometry(0, kMenuHeight + EditorSurface::kHeight, kWidth, EditorFrames::kStripHeight);
    frames_ = new EditorFrames(strip);
    frames_->setSaveName(saveName);
    connect(frames_, &EditorFrames::zoomInRequested, this, [this] {
        if (zoomIn(session_->state())) paintZoomView();
    });
    connect(frames_, &EditorFrames::zoomOutRequested, this, [this] {
        if (zoomOut(session_->state())) paintZoomView();
    });
    connect(frames_, &EditorFrames::saveRequested, this, &EditorWindow::rawSave);
    connect(frames_, &EditorFrames::notYetAvailable, this, &EditorWindow::notYet);

    buildStatusBar();
    move(0, 0);

    QImage& image = surface_->image();
    image.fill(backgroundOf(this));
    QPainter(&image).fillRect(kZoomBackground, Qt::black);
    enterKind(false);
}

EditorWindow::~EditorWindow() = default;

void EditorWindow::buildMenu() {
    QMenu* project = menus_->addMenu(QStringLiteral("&Project"));
    saveAction_ = project->addAction(QStringLiteral("Save"), this, &EditorWindow::rawSave);
    project->addSeparator();
    addAddressActions(project, this, services_);
    project->addSeparator();
    // Quitting ends the program at once, whichever window opened the editor.
    quitAction_ = project->addAction(QStringLiteral("Quit"), this, [this] { done(QDialog::Rejected); });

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

void EditorWindow::buildStatusBar() {
    int x = 0;
    for (int i = 0; i < kStatusFields; ++i) {
        auto* field = new QLabel(this);
        field->setGeometry(x, kHeight - kStatusHeight, kStatusWidths[i], kStatusHeight);
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        field->setIndent(2);
        status_[size_t(i)] = field;
        x += kStatusWidths[i];
    }
}

QString EditorWindow::statusText(int field) const {
    return field >= 0 && field < kStatusFields ? status_[size_t(field)]->text() : QString();
}

void EditorWindow::setStatus(int field, const QString& text) { status_[size_t(field)]->setText(text); }

void EditorWindow::enterKind(bool keepDrawingFrames) {
    const ScreenKind& kind = session_->state().row();
    frames_->configure(kind, keepDrawingFrames);
    frames_->hideAll();
    setStatus(kModeField, QString::fromLatin1(kFirstModeText));
    QPainter(&surface_->image()).drawImage(kToolPanelX, 0, drawToolPanel(kind));
    paintColourRows();
    session_->state().zoomLevel = 3;
    session_->redraw();
    paintCanvas();
}

void EditorWindow::exchangeSpare() {
    session_->exchangeSpare();
    enterKind(true);
}

// ---- drawing the surface -------------------------------------------------------------

void EditorWindow::paintCanvas() {
    QPainter p(&surface_->image());
    // Kinds the editor does not render keep whatever the overview showed.
    if (session_->state().row().editor.rendered) p.drawImage(0, 0, toQImage(session_->overview()));
    p.drawImage(kZoomViewLeft, kZoomViewTop, toQImage(session_->zoomView()));
    p.end();
    surface_->update();
}

void EditorWindow::paintZoomView() {
    session_->redrawZoomView();
    QPainter p(&surface_->image());
    p.drawImage(kZoomViewLeft, kZoomViewTop, toQImage(session_->zoomView()));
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

void EditorWindow::apply(unsigned changed) {
    if (changed & kScreenChanged) {
        session_->redraw();
        paintCanvas();
    } else if (changed & kViewChanged) {
        paintZoomView();
    }
    if (changed & kPenChanged) paintColourRows();
}

// ---- pointer ----------------------------------------------------------------------------

void EditorWindow::pressed(QPoint p, int buttons) {
    if (session_->stroking()) {
        apply(session_->move(p.x(), p.y(), buttons));
        return;
    }
    if (canvasAreaAt(p.x(), p.y()) != CanvasArea::None) {
        apply(session_->press(p.x(), p.y(), buttons, frames_->strokeOptions()));
        return;
    }
    if (buttons == 1)
        if (const std::optional<Tool> tool = toolAt(p.x(), p.y())) {
            clickTool(*tool);
            return;
        }
    apply(clickColourRows(session_->state(), p.x(), p.y(), buttons));
}

void EditorWindow::moved(QPoint p, int buttons) {
    // No other event is handled while a stroke runs.
    if (session_->stroking()) {
        apply(session_->move(p.x(), p.y(), buttons));
        return;
    }
    hover(p);
}

void EditorWindow::released(QPoint p, int buttons) {
    if (buttons != 0) return;  // the stroke runs until every button is up
    apply(session_->release());
    hover(p);
}

void EditorWindow::hover(QPoint p) {
    const std::optional<Tool> tool = toolAt(p.x(), p.y());
    setStatus(kHintField, tool ? QString::fromUtf8(toolEntry(*tool).hint) : QString());
    const std::optional<ScreenPoint> at = session_->pointerOnScreen(p.x(), p.y());
    setStatus(kPositionField, at ? positionText(*at) : QString());
    paintMarks(at);
}

// ---- tools and keys ---------------------------------------------------------------------

void EditorWindow::notYet(const QString& what) { setStatus(kReportField, what); }

void EditorWindow::selectMode(Tool tool) {
    EditorState& e = session_->state();
    e.editTool = int(tool);
    setStatus(kModeField, QString::fromUtf8(toolEntry(tool).modeText));
    frames_->showFor(tool);
    setStatus(kReportField, QString());
    switch (tool) {
    case Tool::Brush: notYet(QStringLiteral("The brush arrives in a later version")); break;
    case Tool::PixelWindow:
    case Tool::SnapWindow: notYet(QStringLiteral("Windows arrive in a later version")); break;
    case Tool::Grid: notYet(QStringLiteral("The zoom grid arrives in a later version")); break;
    case Tool::Lighttable: notYet(QStringLiteral("The lighttable arrives in a later version")); break;
    default: break;
    }
}

void EditorWindow::clickTool(Tool tool) {
    EditorState& e = session_->state();
    if (!toolAllowed(tool, e.row())) return;
    if (toolEntry(tool).modeText) {
        selectMode(tool);
        return;
    }
    switch (tool) {
    case Tool::AttributeHide:
        e.hideAttributes = !e.hideAttributes;
        break;
    case Tool::OptimiseAttribute:
        undoPush(session_->undoRing(), session_->screen());
        optimiseAttributes(session_->screen(), e);
        break;
    case Tool::Palette:
        if (e.sam()) {
            // The tool is offered only on kinds whose palette is edited; their colours are drawn at base 36.
            PaletteEditorWindow palette(session_->screen(), 36, e.kind, ws_.random, services_, this);
            services_->runModal(palette);
            apply(kScreenChanged | kPenChanged);
            return;
        }
        e.greyView = !e.greyView;
        break;
    case Tool::ClearScreen:
        clearScreen(session_->screen(), e);
        break;
    case Tool::Undo:
        undoPop(session_->undoRing(), session_->screen());
        break;
    case Tool::Return:
        frames_->hideAll();
        done(kReturned);
        return;
    default:
        return;
    }
    apply(kScreenChanged);
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
    EditorState& e = session_->state();
    // A held key repeats: every repeat acts again, as a key held through the polls did.
    switch (event->key()) {
    case Qt::Key_Down:
        if (moveView(e, ViewMove::Down)) paintZoomView();
        break;
    case Qt::Key_Up:
        if (moveView(e, ViewMove::Up)) paintZoomView();
        break;
    case Qt::Key_Right:
        if (moveView(e, ViewMove::Right)) paintZoomView();
        break;
    case Qt::Key_Left:
        if (moveView(e, ViewMove::Left)) paintZoomView();
        break;
    case Qt::Key_H:
    case Qt::Key_R:
        notYet(QStringLiteral("The brush arrives in a later version"));
        break;
    case Qt::Key_PageUp:
        if (zoomIn(e)) paintZoomView();
        break;
    case Qt::Key_PageDown:
        if (zoomOut(e)) paintZoomView();
        break;
    case Qt::Key_S:
        if (!event->isAutoRepeat()) exchangeSpare();
        break;
    case Qt::Key_Escape:
        break;  // a dialog would close on it; the editor ends only by Return, Quit or closing
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
}

// ---- raw save ---------------------------------------------------------------------------

void EditorWindow::rawSave() {
    Reporter r;
    // Everything the save says, errors included, goes to the status line only.
    r.status = [this](const std::string& text) { setStatus(kReportField, QString::fromStdString(text)); };
    r.error = r.status;
    r.confirm = [this](const std::string& question) {
        return services_->question(this, QStringLiteral("File exist!"), QString::fromStdString(question));
    };
    RawOptions raw;
    raw.colourDraw = true;
    raw.encoding = Encoding::Progressive;
    raw.bwSize = BwSize::Bitmap6144;
    const std::string base = frames_->saveName().toStdString() + ".";
    saveRawWithExtension(ws_.screen, std::filesystem::current_path(), base, session_->state().kind, raw, r);
}

}  // namespace vextor::gui
