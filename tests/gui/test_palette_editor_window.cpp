// The palette editor driven offscreen: swatches per kind, the controls composing the current
// entry's number, picking from the 128-colour picture, the palette buttons, the .spl save and
// load through answered requesters, and the two places that open it.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <functional>

#include "base/atomic_file.h"
#include "editor/tools.h"
#include "gui/preview_strip.h"
#include "gui/converter_window.h"
#include "gui/editor_surface.h"
#include "gui/editor_window.h"
#include "gui/palette_editor_window.h"
#include "gui/services.h"
#include "sam/palette.h"
#include "zx/workspace.h"

using namespace vextor;
using namespace vextor::gui;

namespace {

// Stands in for the requesters and message boxes, so a test runs without anyone to answer them.
// Answers come from the public fields, messages and dialog titles are recorded for later checks,
// and no dialog is really executed: runModal() hands it to onModal, which plays the user.
class FakeServices : public Services {
public:
    QList<QPair<QString, QString>> messages;
    QStringList modalTitles;
    // Both start as null strings, which the windows treat as a cancelled requester; a test sets
    // them to answer with a name.
    QString saveAnswer, openAnswer;
    bool overwrite = false;
    // The returned number is what the caller of runModal() sees as the dialog's result. Unless a
    // test replaces it, the dialog is accepted untouched.
    std::function<int(QDialog&)> onModal = [](QDialog&) { return int(QDialog::Accepted); };
    void message(QWidget*, const QString& title, const QString& text) override { messages.append({title, text}); }
    bool question(QWidget*, const QString&, const QString&) override { return overwrite; }
    QString openFileRequest(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return openAnswer;
    }
    QString saveFileRequest(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return saveAnswer;
    }
    int runModal(QDialog& dialog) override {
        modalTitles << dialog.windowTitle();
        return onModal(dialog);
    }
    void openAddress(const QUrl&) override {}
};

// Finds a control by its tool tip, searching all descendants and taking the first match. The type
// narrows the search too, so the same tip on a control of another class does not get in the way. A
// missing control aborts the run through qFatal, which is why callers use the result without a
// null check.
template <class W>
W* withTip(QWidget& w, const QString& tip) {
    for (W* c : w.findChildren<W*>())
        if (c->toolTip() == tip) return c;
    qFatal("no control with tool tip %s", qPrintable(tip));
}
QPushButton* button(QWidget& w, const QString& text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    qFatal("no button %s", qPrintable(text));
}
QSlider* level(QWidget& w, const char* tip) { return withTip<QSlider>(w, QString::fromLatin1(tip)); }

// Gives the "#rrggbb" form in lower case, which is how the swatches' style sheets are searched.
QString colourName(uint32_t c) { return QColor(redOf(c), greenOf(c), blueOf(c)).name(); }

// Palette A is entries 0 to 15 of samPalette; the tests below expect entry i + 16 to hold the same
// number.
QList<int> paletteA(const Screen& s, int count = 16) {
    QList<int> out;
    for (int i = 0; i < count; ++i) out << s.samPalette[size_t(i)];
    return out;
}

// Sends the event straight to the widget, so its handler has finished when this returns. buttons
// is what is held during the event and button is what caused it: a drag passes LeftButton and
// NoButton, a release the reverse.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::NoButton) {
    QMouseEvent event(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// A file that cannot be opened gives an empty array, so a missing file shows up as a wrong size in
// the caller's comparison.
QByteArray fileBytes(const QString& name) {
    QFile f(QDir::current().filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// QTest runs each private slot as a test, except initTestCase() and cleanupTestCase(), which frame
// the whole run, and the _data slot, which supplies rows to the test of the same name. Each test
// builds its own Screen or Workspace and window; the temporary directory is what they share.
class TestPaletteEditorWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString oldCwd_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        oldCwd_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());  // palette files go to the working directory
    }
    // Leaves the temporary directory before dir_ is destroyed and removes it, because Windows, for
    // one, refuses to delete a current directory.
    void cleanupTestCase() { QDir::setCurrent(oldCwd_); }

    void swatchesFollowTheKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("swatches");
        QTest::newRow("mode 4") << 20 << 16;
        QTest::newRow("laced") << 22 << 16;
        QTest::newRow("mode 3") << 21 << 4;
        QTest::newRow("ZX") << 1 << 1;
        QTest::newRow("fastink greys") << 19 << 1;
    }
    void swatchesFollowTheKind() {
        QFETCH(int, kind);
        QFETCH(int, swatches);
        Screen s;
        s.samPalette[0] = 127;
        // Brings paletteRgb in line with the number just set by hand; base 36 is the one the
        // window gets too.
        computePaletteRgb(s, 36);
        RandomSource random(1);
        PaletteEditorWindow w(s, 36, kind, random);
        QCOMPARE(w.windowTitle(), QStringLiteral("SAM Coupé Palette editor"));
        QCOMPARE(w.size(), QSize(450, 340));
        QCOMPARE(w.entryCount(), swatches);
        for (int i = 0; i < swatches; ++i) {
            // Swatches are 24 pixels wide at a pitch of 26, which leaves a gap of 2: swatch 1
            // starts at 42, right after swatch 0 ends at 40.
            QCOMPARE(w.swatch(i)->geometry(), QRect(16 + 26 * i, 24, 24, 24));
            QCOMPARE(w.swatch(i)->toolTip(), QStringLiteral("Palette data nr %1").arg(i));
        }
        // The swatches count as push buttons themselves, so a 16-entry kind has 22 buttons and a
        // one-entry kind has 7.
        QCOMPARE(w.findChildren<QPushButton*>().size(), swatches + 6);
        QCOMPARE(w.colourPicture()->geometry(), QRect(165, 75, 256, 192));
        // 127 has all three levels at 3 and the bright bit set, so each channel is (2 * 3 + 1) *
        // 36 = 252, or fc in hex.
        QVERIFY(w.swatch(0)->styleSheet().contains("#fcfcfc"));
        // No swatch has been clicked yet: entry 0 is current from the start and the controls
        // already show its number.
        QCOMPARE(withTip<QLineEdit>(w, "Original SAM Palette number")->text(), QStringLiteral("127"));
        QVERIFY(withTip<QCheckBox>(w, "SAM Palette bright component")->isChecked());
        QCOMPARE(level(w, "Green component")->value(), 3);
    }

    void controlsComposeTheNumberAndRedrawOnlyOnChange() {
        Screen s;
        RandomSource random(1);
        // Base 30 instead of 36, so the colours checked below prove that the window converts with
        // the base it was given.
        PaletteEditorWindow w(s, 30, 20, random);
        QSignalSpy changes(&w, &PaletteEditorWindow::entryChanged);
        w.swatch(2)->click();
        QCOMPARE(withTip<QLineEdit>(w, "Palette Position")->text(), QStringLiteral("2"));

        level(w, "Red component")->setValue(3);
        level(w, "Blue component")->setValue(1);
        withTip<QCheckBox>(w, "SAM Palette bright component")->setChecked(true);
        // The arguments are red, green, blue and bright; green was left at 0.
        const int value = composeSamColour(3, 0, 1, 1);
        QCOMPARE(s.samPalette[2], value);
        // Entry 18 is entry 2 of the second set of 16, which has to follow each edit.
        QCOMPARE(s.samPalette[18], value);
        QCOMPARE(s.paletteRgb[2], samToRgb(value, 30));
        QCOMPARE(withTip<QLineEdit>(w, "Original SAM Palette number")->text(), QString::number(value));
        // A channel is (2 * level + bright) * base: red (6 + 1) * 30 = 210, green (0 + 1) * 30 =
        // 30, blue (2 + 1) * 30 = 90.
        QVERIFY(w.swatch(2)->styleSheet().contains(QColor(210, 30, 90).name()));
        // Two sliders and the check box changed the number once each. Updating the other controls
        // to match must not raise further signals.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(changes.last(), (QList<QVariant>{2, value}));

        // The typed number is clamped; typing the number the entry holds redraws nothing.
        QLineEdit* typed = withTip<QLineEdit>(w, "Input SAM Palette number directly");
        typed->clear();
        // The number takes effect while it is being typed, without Enter: the field passes through
        // 2 and 20 before 200 is clamped to 127.
        QTest::keyClicks(typed, "200");
        QCOMPARE(s.samPalette[2], 127);
        QCOMPARE(level(w, "Green component")->value(), 3);
        const qsizetype before = changes.size();
        // Entry 3 still holds 0, so clearing the field, typing 0 and setting red to 0 all leave it
        // as it is and the signal count must not move.
        w.swatch(3)->click();
        typed->clear();
        QTest::keyClicks(typed, "0");
        level(w, "Red component")->setValue(0);
        QCOMPARE(changes.size(), before);
        QCOMPARE(paletteA(s, 4), (QList<int>{0, 0, 127, 0}));
    }

    // Enter in the number field presses no button: the entry stays current, so the next
    // slider move edits it and not entry 0.
    void enterKeepsTheCurrentEntry() {
        Screen s;
        RandomSource random(1);
        PaletteEditorWindow w(s, 36, 20, random);
        w.show();
        // Key focus needs an active window, so the test waits for it before giving the field the
        // focus.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.swatch(3)->click();
        QLineEdit* typed = withTip<QLineEdit>(w, "Input SAM Palette number directly");
        typed->setFocus();
        QTest::keyClicks(typed, "5");
        // In a QDialog, Enter goes to a default button, and push buttons there are auto-default
        // unless told otherwise. A swatch pressed that way would become the current entry.
        QTest::keyClick(typed, Qt::Key_Return);
        QCOMPARE(w.currentEntry(), 3);
        level(w, "Red component")->setValue(2);
        QCOMPARE(s.samPalette[0], 0);
        // Green, blue and bright still come from the typed 5; the slider replaces red alone.
        QCOMPARE(s.samPalette[3], composeSamColour(2, samGreenLevel(5), samBlueLevel(5), samBright(5)));
    }

    void holdingTheButtonPicksFromThePicture() {
        Screen s;
        // The red plane holds the colour number the picture shows at each pixel: 2 at x = 10, 64
        // at 30 and 31, and 127 at 50. Row 20 is used throughout.
        s.red(10, 20) = 2;
        s.red(30, 20) = 64;
        s.red(31, 20) = 64;
        s.red(50, 20) = 127;
        RandomSource random(1);
        PaletteEditorWindow w(s, 36, 20, random);
        w.swatch(5)->click();
        QWidget* picture = w.colourPicture();
        QCOMPARE(picture->grab().toImage().pixel(50, 20), qRgb(252, 252, 252));
        // The press alone already picks, before any movement.
        mouse(picture, QEvent::MouseButtonPress, {10, 20}, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(s.samPalette[5], 2);
        // Created after the press, so it counts what the drag does and not the first pick.
        QSignalSpy changes(&w, &PaletteEditorWindow::entryChanged);
        for (int x : {30, 31, 30}) mouse(picture, QEvent::MouseMove, {x, 20}, Qt::LeftButton);
        QCOMPARE(s.samPalette[5], 64);
        QCOMPARE(changes.size(), 1);  // the same colour again redraws nothing
        mouse(picture, QEvent::MouseButtonRelease, {30, 20}, Qt::NoButton, Qt::LeftButton);
        // With no button held, passing over the 127 at x = 50 must leave the entry at 64.
        mouse(picture, QEvent::MouseMove, {50, 20}, Qt::NoButton);
        QCOMPARE(s.samPalette[5], 64);
        QCOMPARE(s.samPalette[21], 64);
    }

    void paletteButtonsWorkOnTheEditedEntries() {
        Screen s;
        // Sixteen different numbers going down from 127 to 112, so a moved entry can be told from
        // its value.
        for (int i = 0; i < 16; ++i) s.samPalette[size_t(i)] = 127 - i;
        computePaletteRgb(s, 36);
        RandomSource random(7);
        // Kind 21 has four swatches, so the reversal and the sort have to stop after entry 3.
        PaletteEditorWindow w(s, 36, 21, random);
        button(w, "Revert Palette")->click();
        // The first four, 127 126 125 124, are turned round; 123 and 122 behind them stay in
        // place.
        QCOMPARE(paletteA(s, 6), (QList<int>{124, 125, 126, 127, 123, 122}));
        QVERIFY(w.swatch(0)->styleSheet().contains(colourName(samToRgb(124, 36))));
        QCOMPARE(withTip<QLineEdit>(w, "Original SAM Palette number")->text(), QStringLiteral("124"));
        button(w, "Luma sort")->click();
        // The reversed four already run from darkest to brightest, so sorting keeps them, and
        // entry 4 is again untouched.
        QCOMPARE(paletteA(s, 5), (QList<int>{124, 125, 126, 127, 123}));
        button(w, "Randomize Palette")->click();
        const QList<int> a = paletteA(s);
        // A set drops duplicates, so a single repeated number among the 16 would give a size of
        // 15.
        QCOMPARE(QSet<int>(a.begin(), a.end()).size(), 16);
        QCOMPARE(s.samPalette[31], s.samPalette[15]);
    }

    void savesAndLoadsPaletteFiles() {
        FakeServices services;
        Screen s;
        for (int i = 0; i < 16; ++i) s.samPalette[size_t(i)] = 127 - i;
        computePaletteRgb(s, 36);
        RandomSource random(1);
        PaletteEditorWindow w(s, 36, 20, random, &services);

        // Cancelling the requester saves nothing and says nothing.
        button(w, "Save Palette")->click();
        QVERIFY(services.messages.isEmpty());
        QVERIFY(QDir::current().entryList(QDir::Files).isEmpty());

        // The directory in the answer is dropped: the file is expected in the working directory
        // under the bare name with the extension added.
        services.saveAnswer = QStringLiteral("/elsewhere/faded");
        withTip<QRadioButton>(w, "Palette with fading data")->setChecked(true);
        button(w, "Save Palette")->click();
        const QByteArray faded = fileBytes("faded.spl");
        QCOMPARE(faded.size(), 64);
        // The 64 bytes are four blocks of 16, and these are entry 0 in each. 127 fades through
        // 0x78 and 0x0f to 0x08: the levels go 3, 2, 1, 0 while the bright bit stays set.
        QCOMPARE(faded.mid(0, 1) + faded.mid(16, 1) + faded.mid(32, 1) + faded.mid(48, 1),
                 QByteArray("\x7f\x78\x0f\x08"));
        QCOMPARE(services.messages.last().first, QStringLiteral("O.K."));
        QVERIFY(services.messages.last().second.startsWith("File saved."));
        QVERIFY(services.messages.last().second.contains(QDir::current().filePath("faded.spl")));

        // A name that ends in the extension gets no second one.
        services.saveAnswer = QStringLiteral("/elsewhere/named.spl");
        button(w, "Save Palette")->click();
        QVERIFY(QFileInfo::exists("named.spl"));
        QVERIFY(!QFileInfo::exists("named.spl.spl"));
        services.saveAnswer = QStringLiteral("/elsewhere/faded");

        // An existing file stays when the overwrite question is answered No.
        withTip<QRadioButton>(w, "No Fade data, only palette")->setChecked(true);
        // overwrite is still false, so the question is answered No and the 64-byte file must
        // survive.
        button(w, "Save Palette")->click();
        QCOMPARE(services.messages.last(), (QPair<QString, QString>{"Error", "Aborted, File not saved."}));
        QCOMPARE(fileBytes("faded.spl").size(), 64);
        services.overwrite = true;
        button(w, "Save Palette")->click();
        // Without fade data the file is 32 bytes, and the old 64 are replaced, not partly
        // overwritten.
        QCOMPARE(fileBytes("faded.spl").size(), 32);
        services.saveAnswer = QStringLiteral("bad*name");
        button(w, "Save Palette")->click();
        QCOMPARE(services.messages.last(), (QPair<QString, QString>{"Error", "File name not valid, not saved."}));
        // A write the system refuses says where and why, as every save does.
        setFileFaultHook([](FileStep step) { return step == FileStep::Write ? ENOSPC : 0; });
        services.saveAnswer = QStringLiteral("full");
        button(w, "Save Palette")->click();
        // Taken out before the checks, because a failing QCOMPARE returns at once and would leave
        // the fault in force for later tests.
        setFileFaultHook(nullptr);
        QCOMPARE(services.messages.last().first, QStringLiteral("Error"));
        QCOMPARE(services.messages.last().second, QStringLiteral("Cannot open file for saving. %1: %2")
                                                      .arg(QDir::current().filePath("full.spl"),
                                                           QString::fromLocal8Bit(std::strerror(ENOSPC))));
        // The failed write must not leave an empty or partial file under the final name.
        QVERIFY(!QFile::exists(QDir::current().filePath("full.spl")));

        // Loading takes the first 16 bytes into palette A and redraws the swatches.
        QFile out(QDir::current().filePath("load.spl"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QByteArray bytes(64, '\x01');
        // A first byte unlike the rest shows that loading starts at the beginning of the file.
        bytes[0] = '\x7f';
        out.write(bytes);
        // Closing flushes the bytes to disk before the window reads them.
        out.close();
        services.openAnswer = out.fileName();
        button(w, "Load Palette")->click();
        QCOMPARE(services.messages.last(), (QPair<QString, QString>{"O.K.", "File loaded."}));
        QCOMPARE(paletteA(s, 3), (QList<int>{127, 1, 1}));
        QCOMPARE(s.samPalette[17], 1);
        // Number 1 is blue level 1 without bright, so blue is 2 * 36 = 72 and the other channels
        // are 0.
        QVERIFY(w.swatch(1)->styleSheet().contains(QColor(0, 0, 72).name()));
        services.openAnswer = QDir::current().filePath("missing.spl");
        button(w, "Load Palette")->click();
        QCOMPARE(services.messages.last(), (QPair<QString, QString>{"Error", "Cannot open file for loading."}));
    }

    // The screen editor's Palette tool opens it on kind 20 and shows the edited colours.
    void editorToolOpensTheWindow() {
        FakeServices services;
        services.onModal = [](QDialog& d) {
            // A cast to a reference throws if some other dialog was opened, so the test cannot go
            // on with the wrong one.
            auto& palette = dynamic_cast<PaletteEditorWindow&>(d);
            palette.swatch(0)->click();
            QTest::keyClicks(withTip<QLineEdit>(palette, "Input SAM Palette number directly"), "7");
            return int(QDialog::Accepted);
        };
        Workspace ws;
        EditorKeep keep;
        gui::EditorWindow w(ws, keep, 20, QString(), &services);
        const int n = int(Tool::Palette);
        // The tools stand in two columns, even numbers centred at x = 740 and odd ones at 766, in
        // rows 30 pixels high. Number 7, for example, would be at (766, 105).
        const QPoint centre{n % 2 == 0 ? 740 : 766, 30 * (n / 2) + 15};
        mouse(w.surface(), QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        mouse(w.surface(), QEvent::MouseButtonRelease, centre, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(services.modalTitles, QStringList{"SAM Coupé Palette editor"});
        QCOMPARE(ws.screen.samPalette[0], 7);
        QCOMPARE(ws.screen.paletteRgb[0], samToRgb(7, 36));
    }

    // The settings panel's button opens it with the panel's base and the mode's kind; the
    // result is drawn again with the edited palette.
    void paletteButtonRedrawsTheResult() {
        FakeServices services;
        int entries = 0;
        services.onModal = [&entries](QDialog& d) {
            auto& palette = dynamic_cast<PaletteEditorWindow&>(d);
            entries = palette.entryCount();
            // Edits entry 0, which is current without a click.
            QTest::keyClicks(withTip<QLineEdit>(palette, "Input SAM Palette number directly"), "127");
            return int(QDialog::Accepted);
        };
        ConverterWindow w(&services);
        w.start(QString());  // a cancelled request: the black start picture
        // Set before the palette editor opens; the expected 175 further down is 7 * 25 and would
        // be 252 with base 36.
        withTip<QSlider>(w, "Base number for SAM<>PC palette calculation")->setValue(25);
        w.setMode(303);
        QCOMPARE(w.workspace().resultView.at(10, 10), 0u);
        // The fake runs the dialog inside this click, so the edit and the new conversion are done
        // when it returns.
        w.findChild<QPushButton*>("paletteButton")->click();
        QCOMPARE(services.modalTitles.last(), QStringLiteral("SAM Coupé Palette editor"));
        QCOMPARE(entries, 16);
        QCOMPARE(w.workspace().resultView.at(10, 10), packRgb(175, 175, 175));
        // The strip shows the result 256 pixels to the right of its left edge, so this is the same
        // pixel (10, 10) as it appears on screen.
        QCOMPARE(QColor(w.previewStrip()->surface().pixel(256 + 10, 10)), QColor(175, 175, 175));
    }
};

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is defined in this .cpp and not in a header.
QTEST_MAIN(TestPaletteEditorWindow)
#include "test_palette_editor_window.moc"
