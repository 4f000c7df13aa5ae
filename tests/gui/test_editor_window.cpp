// The screen editor driven offscreen: the tool panel's hit rectangles, strokes drawn with
// synthesized mouse events against the core's own drawing, the window, brush, grid,
// lighttable and block export frames, the spare screen, the raw save and the hand-over from
// and back to the converter and the viewer. The core has an EditorWindow record too, so the
// window class is named with its namespace.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <functional>

#include "editor/block_export.h"
#include "editor/redraw.h"
#include "editor/brush.h"
#include "editor/shapes.h"
#include "gui/converter_window.h"
#include "gui/editor_frames.h"
#include "gui/editor_surface.h"
#include "gui/editor_window.h"
#include "gui/services.h"
#include "gui/settings_panel.h"
#include "gui/viewer_window.h"
#include "viewer/screen_file.h"

using namespace vextor;
using namespace vextor::gui;

namespace {

class FakeServices : public Services {
public:
    QList<QPair<QString, QString>> messages;
    QStringList modalTitles;
    // Plays the user inside a modal window; returns the window's result.
    std::function<int(QDialog&)> onModal = [](QDialog&) { return int(QDialog::Accepted); };
    void message(QWidget*, const QString& title, const QString& text) override { messages.append({title, text}); }
    QString openAnswer, saveAnswer;  // what the requesters return
    QStringList requests;             // "title|filter|proposed"
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    QStringList asked;    // texts of the boxes with a choice of buttons
    int chooseAnswer = 1;  // "Discard" of "Save changes to ...?"
    int choose(QWidget*, const QString&, const QString& text, const QStringList& buttons) override {
        asked << text + '|' + buttons.join(',');
        return chooseAnswer;
    }
    QString openFileRequest(QWidget*, const QString& title, const QString&, const QString& filters,
                            const QString&) override {
        requests << title + '|' + filters;
        return openAnswer;
    }
    QString saveFileRequest(QWidget*, const QString& title, const QString& proposed, const QString& filters,
                            const QString&) override {
        requests << title + '|' + filters + '|' + proposed;
        return saveAnswer;
    }
    int runModal(QDialog& dialog) override {
        modalTitles << dialog.windowTitle();
        return onModal(dialog);
    }
    void openAddress(const QUrl&) override {}
};

// Sends one event to the surface, with p in surface coordinates. sendEvent is synchronous, so the
// window has handled the event when this returns and a test may check state at once. As in Qt,
// `button` is the one that caused the event and `buttons` those held afterwards, so a move passes
// no `button`.
void mouse(gui::EditorWindow& w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons,
           Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent event(type, QPointF(p), w.surface()->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w.surface(), &event);
}
void hover(gui::EditorWindow& w, QPoint p) { mouse(w, QEvent::MouseMove, p, Qt::NoButton); }
// A stroke: press at the first point, move through the rest, release at the last.
void drag(gui::EditorWindow& w, std::initializer_list<QPoint> points, Qt::MouseButton button = Qt::LeftButton) {
    // Dereferences the first point, so the list must not be empty.
    const QPoint first = *points.begin();
    mouse(w, QEvent::MouseButtonPress, first, button, button);
    QPoint last = first;
    // The assignment inside the argument keeps `last` in step with the moves, so that the release
    // comes at the final point.
    for (auto it = points.begin() + 1; it != points.end(); ++it) mouse(w, QEvent::MouseMove, last = *it, button);
    // The released button is no longer among the held ones. With a single point, `last` is still
    // the press position.
    mouse(w, QEvent::MouseButtonRelease, last, Qt::NoButton, button);
}
// A stroke of one point: press and release at the same place with no move between.
void click(gui::EditorWindow& w, QPoint p, Qt::MouseButton button = Qt::LeftButton) { drag(w, {p}, button); }

// Surface pixel of a tool's button centre.
QPoint toolCentre(Tool t) {
    // Tools are numbered row by row, two to a row of 30 pixels. Tool 13, for example, has column
    // 13 % 2 = 1 and row 13 / 2 = 6, giving (766, 195).
    const int n = int(t);
    return {n % 2 == 0 ? 740 : 766, 30 * (n / 2) + 15};
}
// Surface pixel in the zoom view over screen pixel (x, y) at level 3 from the origin.
QPoint zoomPixel(int x, int y) { return {278 + 8 * x + 3, 2 + 8 * y + 3}; }

// A kind-1 screen with a few pixels set and every cell white ink on blue paper.
void paintStart(Screen& s) {
    // Sets one pixel in every 11 along a row. As 11 does not divide by 8, neighbouring cells
    // differ, which helps a shifted or misplaced copy show up in a comparison. (0, 0) is set,
    // while (1, 1) gives 10 and stays paper.
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) s.pixel(x, y) = (x * 7 + y * 3) % 11 == 0;
    s.ink.fill(7);
    s.paper.fill(1);
    s.bright.fill(0);
}

// Compares what the screen holds, pixels and the three attribute arrays, and leaves `preview` out.
// A reference screen that was not rendered can therefore be compared with the edited one.
bool sameScreen(const Screen& a, const Screen& b) {
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return a.ink == b.ink && a.paper == b.paper && a.bright == b.bright;
}

bool onEdge(int x, int y, int x1, int y1, int x2, int y2) {
    return (x == x1 || x == x2 || y == y1 || y == y2) && x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// The overview on the surface shows the rendered colours the core left in `preview`, but for
// the outlines drawn over it: the zoomed area's frame and a window tool's window.
bool overviewShowsScreen(gui::EditorWindow& w, const Screen& s) {
    const QImage& image = w.surface()->image();
    const EditorState& e = w.session().state();
    const vextor::EditorWindow& win = w.session().window();
    const Tool tool = Tool(e.editTool);
    const bool windowShown = tool == Tool::PixelWindow || tool == Tool::SnapWindow;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            if (onEdge(x, y, e.viewX, e.viewY, e.viewX + viewColumns(e) - 1, e.viewY + viewLines(e) - 1)) continue;
            if (windowShown && onEdge(x, y, win.x1, win.y1, win.x2, win.y2)) continue;
            const uint32_t c = s.previewAt(x, y);
            if (image.pixel(x, y) != qRgb(redOf(c), greenOf(c), blueOf(c))) return false;
        }
    return true;
}

}  // namespace

class TestEditorWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The directory to go back to before dir_ is destroyed and its folder removed; some systems
    // refuse to delete a folder that is still the working directory.
    QString oldCwd_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        oldCwd_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());  // the raw save writes to the working directory
    }
    void cleanupTestCase() { QDir::setCurrent(oldCwd_); }

    void windowOnEntry() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QStringLiteral("photo"), &services);
        QCOMPARE(w.windowTitle(), QStringLiteral("Screen Editor of Vextor"));
        QCOMPARE(w.size(), QSize(794, 550));
        // The surface is 780 by 389, so its last pixel is (779, 388), the point the hit table uses
        // for "Return".
        QCOMPARE(w.surface()->geometry(), QRect(0, 19, 780, 389));
        // On entry the space stands before the colon, while a selected tool reads "Mode: Pixel".
        // The comparison is exact, and later tests use this text to tell that no tool has been
        // chosen.
        QCOMPARE(w.statusText(3), QStringLiteral("Mode :position"));
        QCOMPARE(w.frames()->saveNameEdit()->text(), QStringLiteral("photo"));
        QVERIFY(w.frames()->shownFrames().isEmpty());
        for (QAction* a : w.editorActions()) QVERIFY(!a->isEnabled());
        const QStringList menus{"&Project", "Editors", "?"};
        QCOMPARE(w.menus()->actions().size(), 3);
        for (int i = 0; i < 3; ++i) QCOMPARE(w.menus()->actions()[i]->text(), menus[i]);
    }

    // Hover and click use the same cells; the one-pixel borders between them hit nothing.
    void toolPanelHitRectangles_data() {
        // Each row is a surface point and the hint expected there; an empty hint means that the
        // point hits no button.
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("hint");
        QTest::newRow("position") << QPoint(740, 15) << "Select: Position";
        QTest::newRow("pixel") << QPoint(766, 15) << "Select: Pixel";
        // These rows pin the horizontal edges: column 0 begins at x 729, 752 and 753 belong to
        // neither column, and column 1 begins at 754.
        QTest::newRow("left edge of column 0") << QPoint(728, 15) << "";
        QTest::newRow("first x of column 0") << QPoint(729, 15) << "Select: Position";
        QTest::newRow("x 752") << QPoint(752, 15) << "";
        QTest::newRow("x 753") << QPoint(753, 15) << "";
        QTest::newRow("first x of column 1") << QPoint(754, 15) << "Select: Pixel";
        // The vertical edges at x 740: row 0 takes y 2 to 29, then 30 and 31 hit nothing, and row
        // 1 begins at 32.
        QTest::newRow("y 1") << QPoint(740, 1) << "";
        QTest::newRow("y 2") << QPoint(740, 2) << "Select: Position";
        QTest::newRow("y 29") << QPoint(740, 29) << "Select: Position";
        QTest::newRow("y 30") << QPoint(740, 30) << "";
        QTest::newRow("y 31") << QPoint(740, 31) << "";
        QTest::newRow("y 32") << QPoint(740, 32) << "Select: Inversion";
        // Tool 13 by the numbering in toolCentre. It counts as a hit like the others: the click
        // must leave editTool on an entry with this hint.
        QTest::newRow("reserved") << QPoint(766, 195) << "Reserved for future use";
        // The very last pixel of the surface still belongs to the button, with no border after it.
        QTest::newRow("return") << QPoint(779, 388) << "Select: Return";
        QTest::newRow("zoom view") << QPoint(500, 200) << "";
    }
    void toolPanelHitRectangles() {
        QFETCH(QPoint, at);
        QFETCH(QString, hint);
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        hover(w, at);
        QCOMPARE(w.statusText(2), hint);
        // A click selects exactly where the hint points: the borders select nothing.
        click(w, at);
        if (hint.isEmpty() || hint == QLatin1String("Select: Return")) return;
        const int tool = w.session().state().editTool;
        // editTool is used directly as an index into kEditorTools, so the order of that table must
        // agree with the tool numbers.
        QCOMPARE(QString::fromUtf8(kEditorTools[size_t(tool)].hint), hint);
    }

    // The position under the pointer in both views, and the marks under the colour rows:
    // white under the cell's paper when the pixel is paper, grey under its ink.
    void pointerFeedback() {
        FakeServices services;
        Workspace ws;
        ws.screen.ink.fill(2);
        ws.screen.paper.fill(5);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        hover(w, {10, 20});
        QCOMPARE(w.statusText(0), QStringLiteral("x:10 / y:20"));
        // Held by reference so that the reads below see what each hover has just drawn.
        const QImage& image = w.surface()->image();
        // The boxes are 22 high and the "Paper" row starts at 270, so the mark is looked for at y
        // 293. The "Ink" row starts at 314 and has its mark at 337.
        const int markY = 270 + 22 + 1;  // below the "Paper" boxes
        // Boxes are 30 wide, so paper 5 is sampled at x 160 and, below, ink 2 at x 70. Each lies
        // inside the box of the colour the cells were filled with.
        QCOMPARE(image.pixel(5 * 30 + 10, markY), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(2 * 30 + 10, 314 + 22 + 1), QColor(Qt::gray).rgb());
        // Screen pixel (7, 9) is at surface (337, 77), three pixels into its 8 by 8 square, so the
        // editor has to divide by the zoom to report the position.
        hover(w, zoomPixel(7, 9));
        QCOMPARE(w.statusText(0), QStringLiteral("x:7 / y:9"));
        // x 265 lies past the overview, which ends at 255, and before the zoom view. Leaving both
        // views must clear the position and also erase the marks.
        hover(w, {265, 100});
        QCOMPARE(w.statusText(0), QString());
        QVERIFY(image.pixel(5 * 30 + 10, markY) != qRgb(255, 255, 255));
    }

    // A SAM screen with its own palette: left and right clicks choose the two pixel colours,
    // a right click on the lighttable row chooses none.
    void samPaletteRows() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 20, QString(), &services);
        // The boxes are 16 wide here, unlike the 30 of the ZX rows. 3 * 16 + 5 = 53 falls in box
        // 3, and the 5 keeps the point away from the edge.
        click(w, {3 * 16 + 5, 270 + 5});
        click(w, {9 * 16 + 5, 270 + 5}, Qt::RightButton);
        click(w, {4 * 16 + 5, 220 + 5});
        const EditorState& e = w.session().state();
        QCOMPARE(e.penInk, 3);
        QCOMPARE(e.penPaper, 9);
        QCOMPARE(e.lightColour, 4);
        click(w, {15 * 16 + 15, 220 + 5}, Qt::RightButton);  // past the last box
        // Colours run from 0 to 15, so 16, one past them, is the value for no colour.
        QCOMPARE(e.lightColour, 16);
    }

    void selectingAModeShowsItsFrames() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, toolCentre(Tool::Pixel));
        QCOMPARE(w.statusText(3), QStringLiteral("Mode: Pixel"));
        QCOMPARE(w.frames()->shownFrames(), QStringList({"Left Mouse button", "Right Mouse button", "Stroke"}));
        QVERIFY(w.frames()->control("Left Mouse button/Dot set")->isChecked());
        QVERIFY(w.frames()->control("Right Mouse button/Dot reset")->isChecked());
        click(w, toolCentre(Tool::SnapWindow));
        QCOMPARE(w.statusText(3), QStringLiteral("Mode: Window 2 (Snap)"));
        QVERIFY(w.frames()->shownFrames().contains("Window mode 2 (Attr/byte bound)"));
        QVERIFY(!w.frames()->control("Store 2/Store in category")->isEnabled());
        QCOMPARE(w.frames()->control("Window mode 2 (Attr/byte bound)/Mirror")->toolTip(),
                 QStringLiteral("Mirror window content"));
        QVERIFY(w.frames()->control("X/Y size/Include X char, Y char sizes")->isChecked());
        QVERIFY(!w.frames()->control("X/Y size/Include SAM (SAM PUT format)")->isEnabled());
        QCOMPARE(w.frames()->control("Brush options/&Rotate")->text(), QStringLiteral("&Rotate90 degr."));
    }

    // On a SAM screen the ZX-only tools ignore clicks and the attribute controls are off.
    void samScreenGreysZxTools() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 20, QString(), &services);
        // A click that took effect would replace the entry text, so the unchanged status shows
        // that neither tool was selected.
        for (Tool t : {Tool::Inversion, Tool::AttributeChange}) {
            click(w, toolCentre(t));
            QCOMPARE(w.statusText(3), QStringLiteral("Mode :position"));
        }
        QVERIFY(!w.frames()->control("Window mode 2 (Attr/byte bound)/Apply attr")->isEnabled());
        // The reverse of a kind 1 screen, where this same control is disabled and the char sizes
        // are the ones checked.
        QVERIFY(w.frames()->control("X/Y size/Include SAM (SAM PUT format)")->isChecked());
        QVERIFY(!w.frames()->control("Attribute/Include attribute")->isEnabled());
        // The tool's button is covered with black dots.
        const QImage& image = w.surface()->image();
        // Inversion is the first tool of row 1, so its centre is (740, 45).
        const QPoint c = toolCentre(Tool::Inversion);
        int black = 0;
        // Samples four neighbouring pixels, x 740 to 743. Asking for at least two black ones finds
        // a dot pattern without fixing which pixel it starts on.
        for (int dx = 0; dx < 4; ++dx) black += image.pixel(c.x() + dx, c.y()) == qRgb(0, 0, 0);
        QVERIFY(black >= 2);
    }

    // Each stroke must leave the screen exactly as the core's own shape call does: previews
    // gone, the final shape drawn once with the pen.
    void strokesDrawAsTheCoreSays_data() {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QList<QPoint>>("points");
        QTest::addColumn<QString>("option");
        QTest::addColumn<std::function<void(const Canvas&, Pen)>>("expected");
        using Draw = std::function<void(const Canvas&, Pen)>;
        QTest::newRow("line, overview") << int(Tool::Line) << QList<QPoint>{{10, 10}, {20, 15}, {40, 30}, {30, 20}}
                                        << QString()
                                        << Draw([](const Canvas& c, Pen p) { drawLine(c, 10, 10, 30, 20, PlotOp::Set, 0, p); });
        QTest::newRow("box, zoom view") << int(Tool::Box) << QList<QPoint>{zoomPixel(2, 3), zoomPixel(12, 9), zoomPixel(10, 7)}
                                        << QString()
                                        << Draw([](const Canvas& c, Pen p) { drawBoxOutline(c, 2, 3, 10, 7, PlotOp::Set, p); });
        QTest::newRow("solid xor box") << int(Tool::Box) << QList<QPoint>{{5, 5}, {9, 8}} << "Box painting mode/Solid pixel xor"
                                       << Draw([](const Canvas& c, Pen p) { drawBoxSolid(c, 5, 5, 9, 8, PlotOp::Xor, p); });
        QTest::newRow("circle") << int(Tool::Circle) << QList<QPoint>{{100, 100}, {104, 101}, {110, 103}} << QString()
                                << Draw([](const Canvas& c, Pen p) { drawCircleOutline(c, 100, 100, 10, PlotOp::Set, p); });
        // The continuous line ends where the pointer leaves the overview.
        QTest::newRow("continuous line") << int(Tool::ContinuousLine)
                                         << QList<QPoint>{{250, 100}, {253, 100}, {255, 101}, {300, 100}, {200, 100}}
                                         << QString() << Draw([](const Canvas& c, Pen p) {
                                                drawLine(c, 250, 100, 253, 100, PlotOp::Set, 0, p);
                                                drawLine(c, 253, 100, 255, 101, PlotOp::Set, 0, p);
                                            });
        // A held xor dot toggles its pixel once; a plain dot apart plots wherever the pointer goes.
        QTest::newRow("xor dot") << int(Tool::Pixel) << QList<QPoint>{{5, 5}, {5, 5}, {6, 5}} << "Left Mouse button/Dot xor"
                                 << Draw([](const Canvas& c, Pen p) { plotPoint(c, 5, 5, PlotOp::Xor, p); });
        QTest::newRow("set dots") << int(Tool::Pixel) << QList<QPoint>{{5, 5}, {9, 5}} << "Stroke/Join points"
                                  << Draw([](const Canvas& c, Pen p) {
                                         plotPoint(c, 5, 5, PlotOp::Set, p);
                                         plotPoint(c, 9, 5, PlotOp::Set, p);
                                     });
    }
    void strokesDrawAsTheCoreSays() {
        QFETCH(int, tool);
        QFETCH(QList<QPoint>, points);
        QFETCH(QString, option);
        QFETCH(std::function<void(const Canvas&, Pen)>, expected);
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        Workspace reference;
        paintStart(reference.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, {2 * 30 + 10, 314 + 10});  // ink 2 from the "Ink" row
        QCOMPARE(w.session().state().penInk, 2);
        click(w, toolCentre(Tool(tool)));
        if (!option.isEmpty()) w.frames()->control(option)->click();

        const QPoint first = points.first();
        mouse(w, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i < points.size(); ++i) mouse(w, QEvent::MouseMove, points[i], Qt::LeftButton);
        mouse(w, QEvent::MouseButtonRelease, points.last(), Qt::NoButton, Qt::LeftButton);

        EditorState state = editorOnEntry(1);
        Brush brush;
        expected(editorCanvas(reference.screen, brush, state), Pen{kKeepColour, 2, kKeepBright});
        QVERIFY(sameScreen(ws.screen, reference.screen));
        Workspace untouched;
        paintStart(untouched.screen);
        QVERIFY(!sameScreen(ws.screen, untouched.screen));
        QVERIFY(overviewShowsScreen(w, ws.screen));
    }

    void undoToolRestoresTheStroke() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        Workspace before;
        paintStart(before.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, toolCentre(Tool::Fill));
        // (1, 1) is unset in the start pattern, so the fill has paper to work on and must change
        // the screen.
        click(w, {1, 1});
        QVERIFY(!sameScreen(ws.screen, before.screen));
        // Undo acts on the click on its button; no further click in the picture is needed.
        click(w, toolCentre(Tool::Undo));
        QVERIFY(sameScreen(ws.screen, before.screen));
    }

    void keysMoveAndZoomTheView() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        for (int i = 0; i < 30; ++i) QTest::keyClick(&w, Qt::Key_Right);
        QCOMPARE(w.session().state().viewX, 200);  // level 3 stops at its limit
        QTest::keyClick(&w, Qt::Key_Down);
        QCOMPARE(w.session().state().viewY, 8);
        QTest::keyClick(&w, Qt::Key_PageDown);
        QCOMPARE(w.session().state().zoomLevel, 2);
        w.show();
        QTest::keyClick(&w, Qt::Key_Escape);  // the key of "Return"
        QVERIFY(w.isHidden());
        QCOMPARE(w.result(), int(gui::EditorWindow::kReturned));
    }

    // Once "Save Name:" had the keys, hiding its frame or clicking the canvas gives them back
    // to the editor: H turns the brush handle and the name stays as typed.
    void saveNameGivesTheKeysBack() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QStringLiteral("zz"), &services);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QLineEdit* name = w.frames()->saveNameEdit();
        const std::function<void()> giveBack[] = {
            [&] { click(w, toolCentre(Tool::Pixel)); },  // the frame is hidden
            [&] { QTest::mouseClick(w.surface(), Qt::LeftButton, {}, {100, 100}); },
        };
        for (const auto& back : giveBack) {
            click(w, toolCentre(Tool::SaveOptions));
            QTest::mouseClick(name, Qt::LeftButton);
            QTest::keyClick(w.windowHandle(), Qt::Key_End);
            QTest::keyClick(w.windowHandle(), Qt::Key_Q);
            QCOMPARE(name->text(), QStringLiteral("zzq"));
            back();
            const BrushHandle handle = keep.brush.handle;
            QTest::keyClick(w.windowHandle(), Qt::Key_H);
            QVERIFY(keep.brush.handle != handle);
            QCOMPARE(name->text(), QStringLiteral("zzq"));
            name->setText(QStringLiteral("zz"));
        }
    }

    // Each way out asks before unsaved changes go: Save writes the file and leaves, Discard
    // leaves, Cancel stays with the changes. The title marks them until they are saved.
    void unsavedChangesAreAskedAbout() {
        enum class Way { Return, Quit, Close };
        for (const Way way : {Way::Return, Way::Quit, Way::Close})
            for (const int answer : {0, 1, 2}) {
                const QString name = QStringLiteral("asked%1%2").arg(int(way)).arg(answer);
                FakeServices services;
                services.chooseAnswer = answer;
                Workspace ws;
                EditorKeep keep;
                gui::EditorWindow w(ws, keep, 1, name, &services);
                w.show();
                auto leave = [&] {
                    switch (way) {
                    case Way::Return: w.clickTool(Tool::Return); break;
                    case Way::Quit: w.quitAction()->trigger(); break;
                    case Way::Close: w.close(); break;
                    }
                };
                leave();  // nothing changed: no question
                QVERIFY(services.asked.isEmpty());
                QVERIFY(w.isHidden());
                w.show();

                click(w, toolCentre(Tool::Pixel));
                click(w, zoomPixel(3, 3));
                QCOMPARE(w.windowTitle(), QStringLiteral("Screen Editor of Vextor *"));
                leave();
                QCOMPARE(services.asked, QStringList{"Save changes to " + name + "?|Save,Discard,Cancel"});
                QCOMPARE(w.isHidden(), answer != 2);
                QCOMPARE(QFileInfo::exists(name + ".scr"), answer == 0);
                QCOMPARE(ws.screen.pixel(3, 3), uint8_t(1));
                if (answer == 2) QCOMPARE(w.windowTitle(), QStringLiteral("Screen Editor of Vextor *"));
                if (answer == 0) QCOMPARE(w.windowTitle(), QStringLiteral("Screen Editor of Vextor"));
                if (way == Way::Return && answer != 2) QCOMPARE(w.result(), int(gui::EditorWindow::kReturned));
            }
    }

    // 256 strokes undone by Ctrl+Z step by step give back each earlier screen, and Ctrl+Shift+Z
    // and Ctrl+Y redo them; a fresh stroke after undo ends what can be redone.
    void deepUndoAndRedoByKeys() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, toolCentre(Tool::Pixel));
        w.frames()->control("Left Mouse button/Dot xor")->click();
        std::vector<Screen> states{ws.screen};
        constexpr int kSteps = 256;
        for (int n = 0; n < kSteps; ++n) {
            click(w, zoomPixel(n % 56, n / 56));
            states.push_back(ws.screen);
        }
        for (int n = kSteps - 1; n >= 0; --n) {
            QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(sameScreen(ws.screen, states[size_t(n)]), qPrintable(QString::number(n)));
        }
        QVERIFY(overviewShowsScreen(w, ws.screen));
        for (int n = 1; n <= kSteps; ++n) {
            if (n % 2)
                QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
            QVERIFY2(sameScreen(ws.screen, states[size_t(n)]), qPrintable(QString::number(n)));
        }
        click(w, toolCentre(Tool::Undo));
        QVERIFY(sameScreen(ws.screen, states[kSteps - 1]));
        click(w, zoomPixel(50, 40));
        const Screen fresh = ws.screen;
        QTest::keyClick(&w, Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(sameScreen(ws.screen, fresh));
    }

    // Every tool with a key is clicked by it, and its tool tip names the key.
    void toolKeysAndTips() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        for (const ToolEntry& t : kEditorTools) {
            if (!t.key || !t.modeText) continue;
            const QKeySequence key(QString::fromLatin1(t.key));
            QTest::keyClick(&w, key[0].key(), key[0].keyboardModifiers());
            QCOMPARE(w.session().state().editTool, int(t.tool));
            QCOMPARE(w.statusText(3), QString::fromUtf8(t.modeText));
        }
        QVERIFY(w.surface()->toolTipAt(toolCentre(Tool::Pixel)) == QStringLiteral("Pixel (P)"));
        QVERIFY(w.surface()->toolTipAt(toolCentre(Tool::Undo)).startsWith(QStringLiteral("Undo (Ctrl+Z")));
        QVERIFY(w.surface()->toolTipAt({100, 100}).isEmpty());
        // Tools that act at once: Delete clears (and can be undone), U hides the attributes.
        QTest::keyClick(&w, Qt::Key_Delete);
        QVERIFY(std::all_of(ws.screen.pixels.begin(), ws.screen.pixels.begin() + 256, [](uint8_t p) { return p == 0; }));
        QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ws.screen.pixel(0, 0), uint8_t(1));
        QTest::keyClick(&w, Qt::Key_U);
        QVERIFY(w.session().state().hideAttributes);
    }

    // A freehand stroke with "Join points" draws the core's line between successive pointer
    // positions, however far apart; without it only the positions themselves.
    void joinedStrokesHaveNoGaps() {
        const std::vector<QPoint> path{{2, 2}, {3, 3}, {40, 9}, {41, 47}, {0, 20}, {0, 20}, {50, 20}};
        for (const bool join : {true, false}) {
            FakeServices services;
            Workspace ws;
            EditorKeep keep;
            gui::EditorWindow w(ws, keep, 1, QString(), &services);
            click(w, toolCentre(Tool::Pixel));
            QAbstractButton* option = w.frames()->control("Stroke/Join points");
            QVERIFY(option->isChecked());
            QVERIFY(w.frames()->shownFrames().contains("Stroke"));
            if (!join) option->click();

            Workspace expected;
            EditorState e = editorOnEntry(1);
            Brush brush;
            const Canvas c = editorCanvas(expected.screen, brush, e);
            mouse(w, QEvent::MouseButtonPress, zoomPixel(path[0].x(), path[0].y()), Qt::LeftButton, Qt::LeftButton);
            plotPoint(c, path[0].x(), path[0].y(), PlotOp::Set, kKeepPen);
            for (size_t i = 1; i < path.size(); ++i) {
                mouse(w, QEvent::MouseMove, zoomPixel(path[i].x(), path[i].y()), Qt::LeftButton);
                if (join && path[i] != path[i - 1])
                    drawLine(c, path[i - 1].x(), path[i - 1].y(), path[i].x(), path[i].y(), PlotOp::Set, 0, kKeepPen);
                else
                    plotPoint(c, path[i].x(), path[i].y(), PlotOp::Set, kKeepPen);
            }
            mouse(w, QEvent::MouseButtonRelease, zoomPixel(50, 20), Qt::NoButton, Qt::LeftButton);
            QVERIFY(sameScreen(ws.screen, expected.screen));
            // Joined, every pixel of the vertical jump is set; apart, only its ends.
            int column = 0;
            for (int y = 9; y <= 47; ++y) column += ws.screen.pixel(40, y) + ws.screen.pixel(41, y);
            QVERIFY(join ? column >= 39 : column == 2);
        }
    }

    // A multicolour screen is saved as the ColourDraw file and as the multicolour file, which
    // opens again as exactly what was drawn.
    void multicolourScreenSavedAndReopened() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 2, QStringLiteral("multi"), &services);
        click(w, toolCentre(Tool::Pixel));
        drag(w, {zoomPixel(1, 1), zoomPixel(30, 17), zoomPixel(5, 40)});
        click(w, toolCentre(Tool::Fill));
        click(w, {200, 150});
        for (int row = 0; row < 3; ++row) {
            click(w, {30 * (row + 2) + 10, 320});  // the ink box of colour row + 2
            click(w, toolCentre(Tool::AttributeChange));
            drag(w, {{0, row * 3}, {255, row * 3 + 1}});
        }
        w.saveAction()->trigger();
        QVERIFY(QFileInfo::exists("multi.cdi"));
        QVERIFY(w.statusText(1).contains("multi.cdi"));
        QVERIFY(w.statusText(1).contains("multi.mlt"));
        QVERIFY(!w.windowTitle().endsWith('*'));

        const std::optional<ScreenFile> file = readScreenFile("multi.mlt");
        QVERIFY(file);
        QCOMPARE(file->kind(), 2);
        Workspace reopened;
        decodeScreenFile(*file, optionsOnLoading(*file, {}), reopened.screen);
        QVERIFY(sameScreen(reopened.screen, ws.screen));
        QCOMPARE(ws.screen.ink[32 * 3], int16_t(3));  // the cells drawn in take their ink
    }

    // The wheel zooms one step a notch around the pointer, which stays over the same screen
    // pixel; the overview frames the zoomed area, and a larger window shows more of it.
    void wheelZoomsAroundThePointerAndTheViewGrows() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        const QPoint at = zoomPixel(20, 10);
        const auto under = [&] { return w.session().pointerOnScreen(at.x(), at.y()); };
        const std::optional<ScreenPoint> before = under();
        const int levels[] = {4, 4, 3, 2, 1, 0, 0};
        const int notches[] = {1, 1, -1, -1, -1, -1, -1};
        for (size_t i = 0; i < std::size(levels); ++i) {
            QWheelEvent wheel(QPointF(at), w.surface()->mapToGlobal(QPointF(at)), {}, {0, 120 * notches[i]},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w.surface(), &wheel);
            QCOMPARE(w.session().state().zoomLevel, levels[i]);
            if (levels[i] >= 3) QCOMPARE(under(), before);  // at 8x and 16x nothing holds the view back
        }
        QTest::keyClick(&w, Qt::Key_5);
        QCOMPARE(w.session().state().zoomLevel, 4);
        const EditorState& e = w.session().state();
        const QImage& image = w.surface()->image();
        QVERIFY(image.pixel(e.viewX, e.viewY) == qRgb(0, 0, 0) || image.pixel(e.viewX, e.viewY) == qRgb(255, 255, 255));
        QVERIFY(overviewShowsScreen(w, ws.screen));

        w.show();
        w.resize(1200, 900);
        QTRY_COMPARE(w.surface()->size(), QSize(1186, 739));
        QCOMPARE(e.viewWidth, 1186 - 278 - 54);
        QCOMPARE(w.surface()->toolTipAt({1186 - 40, 15}), QStringLiteral("Position (V)"));
        // The squares reach the view's new right edge.
        const uint32_t c = ws.screen.previewAt(e.viewX + (e.viewWidth - 1) / 16, e.viewY);
        QCOMPARE(image.pixel(278 + e.viewWidth - 1, 2), qRgb(redOf(c), greenOf(c), blueOf(c)));
    }

    // Over the zoom view the brush is previewed in both views at the pointer; elsewhere it goes.
    void brushPreviewInBothViews() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, toolCentre(Tool::Brush));
        const QImage& image = w.surface()->image();
        const QRgb light = qRgb(230, 230, 230);  // a brush pixel of 0 on a ZX screen
        hover(w, zoomPixel(10, 12));
        QCOMPARE(image.pixel(10, 12), light);
        QCOMPARE(image.pixel(zoomPixel(11, 13)), light);  // the 2 x 2 brush
        hover(w, {270, 300});
        QVERIFY(image.pixel(zoomPixel(10, 12)) != light || ws.screen.previewAt(10, 12) == packRgb(230, 230, 230));
        QVERIFY(overviewShowsScreen(w, ws.screen));
    }

    // A rubber band lies over the screen, not in it, in a colour that stands out.
    void rubberBandsLieOverTheScreen() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        const Screen before = ws.screen;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, toolCentre(Tool::Box));
        mouse(w, QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton, Qt::LeftButton);
        mouse(w, QEvent::MouseMove, {120, 110}, Qt::LeftButton);
        QVERIFY(sameScreen(ws.screen, before));
        QCOMPARE(w.statusText(0), QStringLiteral("x:120 / y:110"));
        QCOMPARE(w.statusText(1), QStringLiteral("Size: 21x11"));
        const QImage& image = w.surface()->image();
        for (const QPoint p : {QPoint(100, 100), QPoint(120, 105), QPoint(110, 110)}) {
            const uint32_t under = ws.screen.previewAt(p.x(), p.y());
            const uint32_t shown = contrastingColour(under);
            QCOMPARE(image.pixel(p), qRgb(redOf(shown), greenOf(shown), blueOf(shown)));
        }
        mouse(w, QEvent::MouseButtonRelease, {120, 110}, Qt::NoButton, Qt::LeftButton);
        QVERIFY(!sameScreen(ws.screen, before));
    }

    // S swaps with the spare screen; S again brings the first screen and kind back, with a
    // fresh undo ring and the non-drawing frames at their defaults.
    void spareScreenTwiceRestores() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        Workspace original;
        paintStart(original.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        // One option from a drawing frame and one from another frame, both moved off their
        // defaults, so that the swaps can show which of them survives.
        w.frames()->control("Left Mouse button/Dot xor")->click();
        w.frames()->control("Grid mode 8x zoom/8x8 grid")->click();

        QTest::keyClick(&w, Qt::Key_S);
        // The spare screen comes up as kind 0 with ink 0 throughout. The first screen has ink 7
        // everywhere, so a swap that did nothing would be noticed.
        QCOMPARE(w.session().state().kind, 0);
        QCOMPARE(w.statusText(3), QStringLiteral("Mode :position"));
        QVERIFY(std::all_of(ws.screen.ink.begin(), ws.screen.ink.end(), [](int16_t v) { return v == 0; }));
        QTest::keyClick(&w, Qt::Key_S);
        QCOMPARE(w.session().state().kind, 1);
        QVERIFY(sameScreen(ws.screen, original.screen));
        // The drawing option outlasts both swaps, while the grid choice is back at "No grid".
        QVERIFY(w.frames()->control("Left Mouse button/Dot xor")->isChecked());
        QVERIFY(w.frames()->control("Grid mode 8x zoom/No grid")->isChecked());
        // With a fresh undo ring there is nothing to go back to, so Undo must not bring up a state
        // from before the swaps.
        click(w, toolCentre(Tool::Undo));
        QVERIFY(sameScreen(ws.screen, original.screen));
    }

    void rawSaveWritesTheFile() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QStringLiteral("edited"), &services);
        // No name is asked for: the file is called after the name given to the constructor, with
        // ".scr" added, in the current directory.
        w.saveAction()->trigger();
        QFile file(QDir::current().filePath("edited.scr"));
        QVERIFY(file.exists());
        // A standard ZX screen file: 256 * 192 / 8 = 6144 bytes of pixels and 32 * 24 = 768 bytes
        // of attributes.
        QCOMPARE(file.size(), qint64(6912));
        QVERIFY(w.statusText(1).contains(QDir::current().filePath("edited.scr")));

        // Errors go to the status line, never to a box.
        click(w, toolCentre(Tool::SaveOptions));
        QCOMPARE(w.frames()->shownFrames(), QStringList{"Raw save options"});
        // The colon makes the name invalid; the refusal must appear in status field 1, the same
        // one that reported the path.
        w.frames()->saveNameEdit()->setText(QStringLiteral("bad:name"));
        w.frames()->control("Raw save options/Save standard file")->click();
        QVERIFY(w.statusText(1).contains("not valid"));
        QVERIFY(services.messages.isEmpty());
    }

    // A drag of either window tool leaves the screen as it was and names the window; "CLR win"
    // clears it and the Undo tool brings it back.
    void windowSelectedByMouseClearsAndUndoes() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        const Screen before = ws.screen;

        click(w, toolCentre(Tool::SnapWindow));
        // Corners go to 8-pixel boundaries and the far one is exclusive: 9 becomes 8, 26 becomes
        // 24, and the last pixel is 23. That makes the window 16 by 16.
        drag(w, {{9, 9}, {15, 14}, {26, 26}});
        QCOMPARE(w.statusText(1), QStringLiteral("Window: 8,8 - 23,23 : (16,16)"));
        QVERIFY(sameScreen(ws.screen, before));

        click(w, toolCentre(Tool::PixelWindow));
        // Dragged from bottom right to top left. The corners are put in order first and the larger
        // ones are again exclusive, so 20 and 15 give 19 and 14, a window of 10 by 5.
        drag(w, {{20, 15}, {14, 12}, {10, 10}});
        QCOMPARE(w.statusText(1), QStringLiteral("Window: 10,10 - 19,14 : (10,5)"));
        // The window is kept in EditorKeep, which belongs to the caller, with both corners
        // inclusive.
        QCOMPARE(keep.window, (vextor::EditorWindow{10, 10, 19, 14}));
        QVERIFY(sameScreen(ws.screen, before));

        w.frames()->control("Window mode 1 (Free)/CLR win")->click();
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                // Both ends count as inside, matching the inclusive corners in the keep. Pixels
                // outside must be just as they were.
                const bool inside = x >= 10 && x <= 19 && y >= 10 && y <= 14;
                QCOMPARE(int(ws.screen.pixel(x, y)), inside ? 0 : int(before.pixel(x, y)));
            }
        QVERIFY(overviewShowsScreen(w, ws.screen));
        click(w, toolCentre(Tool::Undo));
        QVERIFY(sameScreen(ws.screen, before));

        // The window outlives the editor.
        gui::EditorWindow again(ws, keep, 1, QString(), &services);
        // A second editor on the same keep must not reset the window while it is being built.
        QCOMPARE(keep.window, (vextor::EditorWindow{10, 10, 19, 14}));
    }

    // A mode 2 grab and a left stamp give what the core's grab and stamp give; H and R
    // turn the brush in the keep.
    void grabAsBrushThenStamp() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        // Gives the top row of cells inks 0 to 7 in turn. The two cells grabbed below then have
        // inks 0 and 1, so carried attributes stand out against the ink 7 at the target.
        for (int i = 0; i < 32; ++i) ws.screen.ink[size_t(i)] = uint8_t(i % 8);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        const Screen before = ws.screen;
        // A copy that the core's own grab and stamp work on, while the window works on ws.screen.
        Screen expected = ws.screen;
        const ScreenKind& kind = *findScreenKind(1);

        click(w, toolCentre(Tool::SnapWindow));
        drag(w, {{0, 0}, {16, 8}});
        w.frames()->control("Store 2/Grab as brush")->click();
        QCOMPARE(w.statusText(1), QStringLiteral("Brush stored: (16,8)"));

        Brush brush;
        // The drag to (16, 8) selects pixels 0 to 15 and 0 to 7, and the core is given those
        // inclusive corners.
        grabBrush(brush, expected, kind, GrabMode::WithAttributes, 0, 0, 15, 7);
        click(w, toolCentre(Tool::Brush));
        w.frames()->control("Brush mode/Snap X/Y and use attr")->click();
        click(w, {101, 50});
        // The click at (101, 50) snaps down to the cell at 12 * 8 = 96 and 6 * 8 = 48.
        stampBrush(brush, expected, kind, 96, 48, {true, true, true});
        // Makes sure that the stamp changes something, since otherwise the next check would pass
        // without any stamp at all.
        QVERIFY(!sameScreen(expected, before));
        QVERIFY(sameScreen(ws.screen, expected));

        QTest::keyClick(&w, Qt::Key_H);
        QCOMPARE(keep.brush.handle, BrushHandle::TopRight);
        // The button takes the same step as the H key, so the handle moves on from where the key
        // left it.
        w.frames()->control("Brush options/Change &handle")->click();
        QCOMPARE(keep.brush.handle, BrushHandle::BottomRight);
        w.frames()->control("Brush options/&Rotate")->click();
        // The 16 by 8 brush turns to 8 by 16, and R below turns it once more, back to 16 wide.
        QCOMPARE(keep.brush.width, 8);
        QCOMPARE(keep.brush.height, 16);
        QTest::keyClick(&w, Qt::Key_R);
        QCOMPARE(keep.brush.width, 16);
    }

    // The grid sets the square size and paints its background, black again below 8x.
    void gridOptionChangesBlockSize() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        const QImage& image = w.surface()->image();
        click(w, toolCentre(Tool::Grid));
        QCOMPARE(w.session().state().gridOption, kNoGrid);
        w.frames()->control("Grid mode 8x zoom/8x8 grid")->click();
        QCOMPARE(w.session().state().gridOption, 3);
        QCOMPARE(image.pixel(277, 1), qRgb(140, 140, 140));
        w.frames()->control("Grid mode 8x zoom/1x1 grid")->click();
        QCOMPARE(image.pixel(277 + 8, 1 + 8), qRgb(140, 140, 140));
        QTest::keyClick(&w, Qt::Key_PageDown);
        QCOMPARE(image.pixel(277, 1), qRgb(0, 0, 0));
        QTest::keyClick(&w, Qt::Key_PageUp);
        QCOMPARE(image.pixel(277, 1), qRgb(140, 140, 140));
        w.frames()->control("Grid mode 8x zoom/No grid")->click();
        QCOMPARE(w.session().state().gridOption, kNoGrid);
    }

    // "Store window as file" asks with the format's filter, writes the core's bytes and
    // says "File saved"; a cancelled requester writes nothing.
    void exportWritesTheFile() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, toolCentre(Tool::SnapWindow));
        drag(w, {{8, 8}, {24, 16}});
        // saveAnswer is still null here, so this first request counts as cancelled and must not
        // report anything.
        w.frames()->control("Store 2/Store window as file")->click();
        QVERIFY(services.messages.isEmpty());

        // Named without an extension: the editor adds ".CDE", which is why the file is opened
        // below as "sprite.CDE".
        services.saveAnswer = QDir::current().filePath("sprite");
        w.frames()->control("Store 2/Store window as file")->click();
        QCOMPARE(services.requests.last(), QStringLiteral("Save Block graphic file|RAW files (*.cde)|GFX_block"));
        // The whole list is compared, so the two attempts together must have produced exactly one
        // message.
        QCOMPARE(services.messages, (QList<QPair<QString, QString>>{{"Done", "File saved"}}));
        QFile file(QDir::current().filePath("sprite.CDE"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // No export control was touched, so the defaults for kind 1 are what the window should
        // have used.
        const BlockExportSettings settings = blockExportDefaults(*findScreenKind(1));
        // Takes the core's own path, staging the block and then encoding it, with the window the
        // drag left in the keep: 8,8 to 23,15.
        const auto expected = blockFileBytes(stageBlock(ws.screen, *findScreenKind(1), keep.window, settings), settings,
                                             keep.window, localDateTime());
        // Must come before the dereference below, as the encoder can return no bytes.
        QVERIFY(expected);
        QCOMPARE(bytes, QByteArray(reinterpret_cast<const char*>(expected->data()), qsizetype(expected->size())));
    }

    // The panel's C format, tiles and mask reach the file: one labelled array per tile.
    void exportSheetAsC() {
        FakeServices services;
        Workspace ws;
        paintStart(ws.screen);
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QString(), &services);
        click(w, toolCentre(Tool::SnapWindow));
        drag(w, {{8, 8}, {24, 16}});
        w.frames()->control("Block file save options/Export as C")->click();
        w.frames()->control("Sheet/Tiles")->click();
        w.frames()->control("Sheet/Mask")->click();
        w.findChild<QSpinBox*>(QStringLiteral("tileW"))->setValue(8);
        w.findChild<QSpinBox*>(QStringLiteral("tileH"))->setValue(8);
        const BlockExportSettings settings = w.frames()->blockExportSettings();
        QCOMPARE(settings.format, BlockFormat::C);
        QCOMPARE(settings.tileWidth, 8);
        QCOMPARE(settings.tileHeight, 8);
        QVERIFY(settings.mask);
        services.saveAnswer = QDir::current().filePath("tiles");
        w.frames()->control("Store 2/Store window as file")->click();
        QCOMPARE(services.requests.last(), QStringLiteral("Save Block graphic file|C headers (*.h)|GFX_block"));
        QFile file(QDir::current().filePath("tiles.h"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        const auto tiles = blockTiles(keep.window, settings);
        QVERIFY(tiles.size() >= 2);
        QVERIFY(text.contains("#define tiles_TILES " + QByteArray::number(qsizetype(tiles.size()))));
        QVERIFY(text.contains("unsigned char tiles_1["));
    }

    // The lighttable's load reports a file it cannot read in an error box.
    void lighttableLoadReportsErrors() {
        FakeServices services;
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 1, QStringLiteral("photo"), &services);
        // The extension passes the requester's filter, so the failure has to come from decoding
        // the content.
        QFile junk(QDir::current().filePath("junk.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        // Closing writes the buffered bytes out before the editor tries to read the file.
        junk.close();
        services.openAnswer = junk.fileName();
        click(w, toolCentre(Tool::Lighttable));
        w.frames()->control("Lighttable/Load new background")->click();
        QCOMPARE(services.requests.last(),
                 QStringLiteral("Select file to load|All bitmaps (*.bmp *.png *.jpg *.jpeg *.gif)"));
        QCOMPARE(services.messages, (QList<QPair<QString, QString>>{{"Error", "Cannot load this file"}}));

        // The proposed name checked below is the constructor's "photo" with "-bg.png" added.
        // Saving must work even though the load before it failed.
        services.saveAnswer = QDir::current().filePath("photo-bg.png");
        w.frames()->control("Lighttable/Save background as...")->click();
        QCOMPARE(services.requests.last(), QStringLiteral("Save background image|Bitmaps (*.png)|photo-bg.png"));
        QVERIFY(QFileInfo::exists(services.saveAnswer));
        QCOMPARE(services.messages.last(), (QPair<QString, QString>{"Done", "Background saved succesfuly"}));
    }

    // "Painter" hides the converter, the editor edits its screen, and "Return" shows the
    // converter with its picture converted again.
    void returnReconverts() {
        FakeServices services;
        ConverterWindow c(&services);
        // The converter has to be visible first, or the later checks with isHidden() would prove
        // nothing.
        c.show();
        c.start(QStringLiteral(VEXTOR_SAMPLES "/sample.png"));
        // A copy of the result before editing, to compare with the one made on return.
        const RgbImage converted = c.workspace().resultView;
        bool edited = false;
        services.onModal = [&](QDialog& dialog) {
            auto* editor = qobject_cast<gui::EditorWindow*>(&dialog);
            if (!editor) return int(QDialog::Accepted);
            // The converter must already be hidden while the editor runs. If it is not, the
            // callback leaves early, `edited` stays false and the test fails.
            if (!c.isHidden()) return int(QDialog::Rejected);
            editor->clickTool(Tool::ClearScreen);
            const Screen& s = c.workspace().screen;
            // Read from the converter's own workspace, which shows that the editor works on that
            // screen and not on a copy.
            edited = std::all_of(s.pixels.begin(), s.pixels.begin() + 256, [](uint8_t p) { return p == 0; });
            // Return sets the dialog's result, which is passed on as if the dialog had been
            // executed.
            editor->clickTool(Tool::Return);
            return editor->result();
        };
        // Runs the whole visit before it returns: the click reaches runModal, which calls the
        // callback above, so the checks can follow directly.
        c.findChild<QAbstractButton*>("painter")->click();
        QVERIFY(edited);
        QVERIFY(!c.isHidden());
        // The screen was cleared in the editor, yet the view equals the first result, so it must
        // come from a new conversion of the picture.
        QVERIFY(c.workspace().resultView == converted);
        QCOMPARE(services.modalTitles, QStringList{"Screen Editor of Vextor"});
    }

    void quitEndsTheProgram() {
        FakeServices services;
        ConverterWindow c(&services);
        c.show();
        c.start(QStringLiteral(VEXTOR_SAMPLES "/sample.png"));
        services.onModal = [](QDialog& dialog) {
            // Triggers the menu action while the editor is the running modal window; its result is
            // what tells the converter to stay away.
            qobject_cast<gui::EditorWindow*>(&dialog)->quitAction()->trigger();
            return dialog.result();
        };
        c.findChild<QAbstractButton*>("painter")->click();
        // After "Return" the converter is shown again; after "Quit" it must stay hidden.
        QVERIFY(c.isHidden());
    }

    // From the viewer the editor returns to a viewer built again on the same file; "Quit"
    // in the editor ends the program.
    void viewerHandsOverAndTakesBack() {
        FakeServices services;
        const QString scr = QDir::current().filePath("shown.scr");
        {
            QFile f(scr);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(6912, '\x38'));
        }
        QStringList seen;
        ConverterWindow c(&services);
        services.onModal = [&](QDialog& dialog) {
            if (auto* viewer = qobject_cast<ViewerWindow*>(&dialog)) {
                seen << "viewer " + QFileInfo(viewer->currentFile()).fileName();
                if (seen.size() > 1) return int(ViewerWindow::kBackToFileChoice);
                viewer->button(QStringLiteral("Painter"))->click();
                return viewer->result();
            }
            auto* editor = qobject_cast<gui::EditorWindow*>(&dialog);
            seen << "editor " + QString::number(editor->session().state().kind) + " " +
                        editor->frames()->saveNameEdit()->text() + (c.isHidden() ? "" : " over the converter");
            editor->clickTool(Tool::Return);
            return editor->result();
        };
        c.show();
        c.start(scr);
        QVERIFY(!c.isHidden());
        QCOMPARE(seen, QStringList({"viewer shown.scr", "editor 1 shown", "viewer shown.scr"}));
    }
};

// Supplies a main() that creates the application object and runs the private slots as tests. As
// the class is declared in a .cpp file, its generated moc code has to be included after it.
QTEST_MAIN(TestEditorWindow)
#include "test_editor_window.moc"
