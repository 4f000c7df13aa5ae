#pragma once
// The screen editor: the window "Screen Editor of Vextor" over the screen it edits in place,
// with its menus, status bar, drawing surface (overview, colour rows, zoom view, tool panel),
// option frames and keys. It runs as a modal window over the window that opened it; its
// result says whether to go back there or end the program.
#include <QDialog>
#include <array>
#include <memory>

#include "base/reporter.h"
#include "editor_session.h"

class QAction;
class QLabel;
class QMenuBar;

namespace vextor::gui {

class EditorFrames;
class EditorSurface;
class Services;

class EditorWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 794;
    static constexpr int kHeight = 550;
    static constexpr int kStatusFields = 5;
    // "Return": back to the window that opened the editor. Any other result ends the program.
    static constexpr int kReturned = QDialog::Accepted;

    // Edits `ws.screen` as a screen of `kind`; `saveName` starts the "Save Name:" field.
    EditorWindow(Workspace& ws, EditorKeep& keep, int kind, const QString& saveName, Services* services = nullptr,
                 QWidget* parent = nullptr);
    ~EditorWindow() override;

    EditorSession& session() { return *session_; }
    EditorSurface* surface() const { return surface_; }
    EditorFrames* frames() const { return frames_; }
    QString statusText(int field) const;  // fields 0..4
    QAction* saveAction() const { return saveAction_; }
    QAction* quitAction() const { return quitAction_; }
    QAction* aboutAction() const { return aboutAction_; }
    std::array<QAction*, 3> editorActions() const { return editorActions_; }
    QMenuBar* menus() const { return menus_; }

    // What a click on tool n of the panel does.
    void clickTool(Tool tool);
    // The raw save of "Save" and "Save standard file"; true when the file was written.
    bool rawSave();
    // Puts back the step undone last (Ctrl+Shift+Z, Ctrl+Y).
    void redo();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void setStatus(int field, const QString& text);
    // Steps 2 to 4 of opening, also after the spare screen exchange.
    void enterKind(bool keepDrawingFrames);
    void exchangeSpare();
    // Before the screen is dropped: "Save changes to NAME?" when it has unsaved changes. True
    // when the editor may go on (saved or discarded), false to stay.
    bool settleUnsavedChanges();
    void refreshTitle();  // the title marks unsaved changes
    bool toolKey(QKeyEvent* event);  // a tool's key or redo; true when it was one

    void pressed(QPoint p, int buttons);
    void moved(QPoint p, int buttons);
    void released(QPoint p, int buttons);
    void hover(QPoint p);
    void apply(unsigned changed);
    void selectMode(Tool tool);
    void showBrushPreview(QPoint p);

    void windowOp(WindowOp op);
    void rotate();
    void selectGrid(int option);
    void zoomChanged();
    void loadBackground();
    void saveBackground();
    void exportWindow();
    // Errors in a box titled "Error", the overwrite question in "File exist!".
    Reporter boxReporter();

    // The surface, strip and status bar placed for the window's size.
    void layOut();
    std::optional<Tool> toolUnder(QPoint p) const;
    void wheel(QPoint p, int steps);
    void paintSurface();  // everything on the surface
    void paintCanvas();
    void paintColourRows();
    void paintMarks(std::optional<ScreenPoint> p);

    Services* services_;
    Workspace& ws_;
    std::unique_ptr<EditorSession> session_;
    QMenuBar* menus_ = nullptr;
    QWidget* strip_ = nullptr;
    EditorSurface* surface_ = nullptr;
    EditorFrames* frames_ = nullptr;
    std::array<QLabel*, kStatusFields> status_{};
    QAction* saveAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    std::array<QAction*, 3> editorActions_{};
    bool previewShown_ = false;
};

}  // namespace vextor::gui
