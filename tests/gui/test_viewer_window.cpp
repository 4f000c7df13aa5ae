// The screen viewer driven offscreen: loading, per-kind controls, decoding options, re-saving.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QListWidget>

#include "gui/services.h"
#include "gui/viewer_window.h"
#include "formats/tape.h"

using namespace vextor;
using namespace vextor::gui;

namespace {

// Answers the viewer's dialogs at once, so no test waits for a user. Boxes and modal dialogs are
// only recorded, questions are answered no, and a test reads the records afterwards.
class FakeServices : public Services {
public:
    // Title and text of each box in call order. Tests that count boxes over several clicks clear
    // it before each click.
    QList<QPair<QString, QString>> messages;
    QStringList modalTitles;
    void message(QWidget*, const QString& title, const QString& text) override { messages.append({title, text}); }
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    // The dialog is never executed: its title is noted and the call returns as if it had been
    // accepted. A real exec() would block the test until somebody closed it.
    int runModal(QDialog& dialog) override {
        modalTitles << dialog.windowTitle();
        return QDialog::Accepted;
    }
    // Path handed back as the user's choice in the save dialog. Set it before clicking the button
    // that asks, as the request's own arguments are ignored.
    QString saveAnswer;
    QString saveFileRequest(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return saveAnswer;
    }
    void openAddress(const QUrl&) override {}
};

}  // namespace

// Each test builds its own services and window, but all share one temporary folder that is also
// the working directory. Files written by one test are still there for the next, so a test that
// counts files must compare with a count taken beforehand or use a subfolder of its own.
class TestViewerWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Put back by cleanupTestCase() before dir_ is destroyed, since some systems refuse to delete
    // a folder that is still the current one.
    QString oldCwd_;

    // The file is flushed and closed when f goes out of scope, so the returned path can be loaded
    // straight away. An existing file of the same name is replaced; a subfolder in the name must
    // already exist.
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // QVERIFY cannot be used in a function that returns a value, so a label without a control ends
    // the whole run through qFatal, which prints the label instead of following a null pointer.
    static bool enabled(ViewerWindow& w, const QString& label) {
        QAbstractButton* b = w.button(label);
        if (!b) qFatal("no control %s", qPrintable(label));
        return b->isEnabled();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        oldCwd_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());  // saves go to the working directory
    }
    void cleanupTestCase() { QDir::setCurrent(oldCwd_); }

    void windowAndStartState() {
        FakeServices services;
        ViewerWindow w(&services);
        QCOMPARE(w.windowTitle(), QStringLiteral("Screen viewer of Vextor"));
        QCOMPARE(w.pages()->count(), 3);
        QCOMPARE(w.pages()->tabText(0), QStringLiteral("Viewing/decoding"));
        QVERIFY(w.button(QStringLiteral("checkboard"))->isChecked());
        QVERIFY(w.button(QStringLiteral("Multitech MLT scheme"))->isChecked());
        QCOMPARE(w.button(QStringLiteral("Grey scale"))->toolTip(), QStringLiteral("Switches colour / greyscale"));
        // isHidden() reads the widget's own flag and so works although the window is never shown
        // here; isVisible() would be false before and after the trigger.
        QVERIFY(w.fileBrowser()->isHidden());
        w.browserAction()->trigger();
        QVERIFY(!w.fileBrowser()->isHidden());
    }

    // After every load only the kind's controls are enabled.
    void enabledControlsPerKind_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QStringList>("off");
        // Labels that each row splits into enabled and disabled ones. A control missing from this
        // list is never checked for being disabled.
        const QStringList all{"Grey scale", "Size", "Negative attr", "Invert attr", "Timex/Pentagon",
                              "Multitech Glory (TM)", "Vertical", "Save as RAW", "Conv. to SCR",
                              "compression/Save as raw CDE", "Multitech MLT scheme", "Painter"};
        // Only the enabled labels are written out; the rest of the list becomes the disabled ones,
        // so every label is checked in every row. Kind 21, for example, names two and leaves ten
        // that must be off.
        auto row = [&](const char* tag, const char* name, int size, const char* description, QStringList on) {
            QStringList off;
            for (const QString& c : all)
                if (!on.contains(c)) off << c;
            // The values go in the order of the addColumn() calls above; the types must match too,
            // or the test aborts.
            QTest::newRow(tag) << name << size << description << on << off;
        };
        // 6912 bytes are 6144 of bitmap (256 x 192 / 8) and 768 attributes (32 x 24).
        row("kind 1", "a.scr", 6912, "SCR, 32x24 attribute",
            {"Grey scale", "Size", "Negative attr", "Invert attr", "Save as RAW", "Conv. to SCR",
             "compression/Save as raw CDE", "Painter"});
        // One attribute byte per cell and pixel line makes 32 x 192 = 6144, as much as the bitmap,
        // hence 12288.
        row("kind 2", "b.mlt", 12288, "Multicol, 32x192 attribute",
            {"Grey scale", "Size", "Negative attr", "Invert attr", "Timex/Pentagon", "Multitech Glory (TM)",
             "Multitech MLT scheme", "Save as RAW", "Painter"});
        // Attributes alone, 32 x 24 = 768 bytes without a bitmap.
        row("kind 4", "c.atr", 768, "32x24 Attribute mask",
            {"Grey scale", "Size", "Negative attr", "Invert attr", "Vertical", "Save as RAW", "Conv. to SCR"});
        // Two complete screens, 2 x 6912 = 13824 bytes.
        row("kind 7", "d.lce", 13824, "2xSCR, 2x32x24 attribute, lace",
            {"Size", "Negative attr", "Invert attr", "Save as RAW"});
        // Attributes alone again, but four times as fine downwards: 32 x 96 = 3072.
        row("kind 10", "e.afl", 3072, "FLI, 32x96 Attribute mask", {"Save as RAW"});
        row("kind 21", "f.ss3", 24617, "Sam Coupe mode 3", {"Size", "Save as RAW"});
    }
    void enabledControlsPerKind() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, description);
        QFETCH(QStringList, on);
        QFETCH(QStringList, off);
        FakeServices services;
        ViewerWindow w(&services);
        // The contents are one repeated byte, so the kind has to come from the file's name and
        // size.
        QVERIFY(w.load(writeBytes(name, QByteArray(size, '\x38'))));
        QCOMPARE(w.statusText(), description);
        for (const QString& c : on) QVERIFY2(enabled(w, c), qPrintable(c));
        for (const QString& c : off) QVERIFY2(!enabled(w, c), qPrintable(c));
        QVERIFY(w.jpegSlider()->isEnabled());
        // Loading fills in the name without its last extension, "a" for "a.scr"; the save buttons
        // build their file names from this field.
        QCOMPARE(w.fileNameEdit()->text(), QFileInfo(name).completeBaseName());
    }

    void unknownFileKeepsTheScreen() {
        FakeServices services;
        ViewerWindow w(&services);
        // As a bitmap byte 0x07 sets three pixels of eight, and as an attribute it gives ink 7 on
        // paper 0. The picture is therefore striped, and a screen blanked by a failed load would
        // differ from it.
        QVERIFY(w.load(writeBytes(QStringLiteral("keep.scr"), QByteArray(6912, '\x07'))));
        const QImage before = w.shownImage();
        // One byte more than a .scr of 6912, so the size alone makes it unknown while the
        // extension still fits.
        QVERIFY(!w.load(writeBytes(QStringLiteral("odd.scr"), QByteArray(6913, '\0'))));
        QCOMPARE(w.statusText(), QStringLiteral("Not a known ZX image"));
        // Said in a box as well, naming the file.
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0], qMakePair(QStringLiteral("Error"), QStringLiteral("odd.scr: Not a known ZX image")));
        // A file that cannot be opened must fail in the same way; the picture and kind are
        // compared only after both failures.
        QVERIFY(!w.load(dir_.filePath(QStringLiteral("missing.scr"))));
        QCOMPARE(w.shownImage(), before);
        QCOMPARE(w.kind(), 1);
    }

    void optionsRedrawAndRedecode() {
        FakeServices services;
        ViewerWindow w(&services);
        QByteArray scr(6912, '\0');
        // The attributes follow the 6144 bitmap bytes, so this is the first of them. Its value is
        // 49: the low three bits hold the ink, the next three the paper.
        scr[6144] = char(1 + 8 * 6);  // cell 0: ink 1, paper 6
        QVERIFY(w.load(writeBytes(QStringLiteral("opt.scr"), scr)));
        QCOMPARE(w.shownImage().size(), QSize(256, 192));
        w.button(QStringLiteral("Size"))->click();
        QCOMPARE(w.shownImage().size(), QSize(512, 384));
        w.button(QStringLiteral("Negative attr"))->click();
        QCOMPARE(w.screen().ink[0], 6);
        QCOMPARE(w.screen().paper[0], 1);
        // Switched off again so that the swap checked next comes from "Invert attr" alone.
        w.button(QStringLiteral("Negative attr"))->click();
        w.button(QStringLiteral("Invert attr"))->click();
        QCOMPARE(w.screen().ink[0], 6);
        QCOMPARE(w.screen().paper[0], 1);
        // Cell 0 has the only attribute that is not zero, so a change of palette can be seen at
        // this pixel.
        const QColor colour = w.shownImage().pixelColor(0, 0);
        w.button(QStringLiteral("Grey scale"))->click();
        const QColor grey = w.shownImage().pixelColor(0, 0);
        // Equal red and green would also hold for a pure blue, so the next check asks for a
        // changed colour as well.
        QCOMPARE(grey.red(), grey.green());
        QVERIFY(grey != colour);
    }

    // A .scr of 12288 bytes opens with "Timex/Pentagon"; the radio re-splits the attributes.
    void attributeDecodingRadios() {
        FakeServices services;
        ViewerWindow w(&services);
        QByteArray bytes(12288, '\0');
        bytes[6144 + 256] = 3;
        QVERIFY(w.load(writeBytes(QStringLiteral("multi.scr"), bytes)));
        QVERIFY(w.button(QStringLiteral("Timex/Pentagon"))->isChecked());
        QCOMPARE(w.screen().ink[32], 3);
        // The click alone must move the value from index 32 to 256: the bytes are split anew
        // without another load.
        w.button(QStringLiteral("Multitech Progressive"))->click();
        QCOMPARE(w.screen().ink[32], 0);
        QCOMPARE(w.screen().ink[256], 3);
        // A .mlt selects "Multitech Progressive" by itself.
        QVERIFY(w.load(writeBytes(QStringLiteral("multi.mlt"), bytes)));
        QVERIFY(w.button(QStringLiteral("Multitech Progressive"))->isChecked());
    }

    void resavingButtons() {
        FakeServices services;
        ViewerWindow w(&services);
        QVERIFY(w.load(writeBytes(QStringLiteral("bw.scr"), QByteArray(6144, '\x55'))));
        // Set after load(), which puts the loaded file's own name here. The field takes no
        // extension; each button adds its own.
        w.fileNameEdit()->setText(QStringLiteral("out"));
        w.button(QStringLiteral("Save as RAW"))->click();
        QCOMPARE(QFileInfo(dir_.filePath(QStringLiteral("out.scr"))).size(), 6144);
        w.button(QStringLiteral("Save as TAP"))->click();
        // Each TAP block has a two-byte length in front. The header block is 19 bytes; the data
        // block is 6912 bytes plus flag and checksum, 6914. The tape thus carries a full screen
        // with attributes, although the loaded file had only the 6144 bitmap bytes.
        QCOMPARE(QFileInfo(dir_.filePath(QStringLiteral("out.tap"))).size(), 2 + 19 + 2 + 6914);
        w.button(QStringLiteral("Save as PNG"))->click();
        QVERIFY(QFileInfo::exists(dir_.filePath(QStringLiteral("out.png"))));
        QCOMPARE(w.statusText(), QDir(dir_.path()).absoluteFilePath(QStringLiteral("out.png")) + QStringLiteral(" saved"));

        // No name, or a refused one: a box naming the rule, and no file.
        const int filesBefore = int(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size());
        for (const QString& name : {QString(), QStringLiteral("a:b")}) {
            w.fileNameEdit()->setText(name);
            for (const char* label : {"Save as RAW", "Save as TAP", "Save as BMP", "Conv. to SCR"}) {
                // Cleared for every click, so that the count of one below belongs to this button
                // and name.
                services.messages.clear();
                w.button(QString::fromLatin1(label))->click();
                QCOMPARE(services.messages.size(), 1);
                QVERIFY(services.messages[0].second.startsWith(QLatin1String("File name not valid, not saved.")));
            }
        }
        // Compared once after all eight refused saves: two names with four buttons each.
        QCOMPARE(int(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size()), filesBefore);
        w.fileNameEdit()->setText(QStringLiteral("out"));
        w.pages()->setCurrentIndex(1);
        w.button(QStringLiteral("compression/Save as raw CDE"))->click();
        QVERIFY(QFileInfo::exists(dir_.filePath(QStringLiteral("out.cde"))));
        // The last refusal is still in the list, so the newest entry is the one to look at.
        QCOMPARE(services.messages.last().first, QStringLiteral("Done"));

        // A .mlt shown in ZX line order and saved with "Timex/Pentagon Multicolor" is a 12288-byte .scr.
        QVERIFY(w.load(writeBytes(QStringLiteral("m.mlt"), QByteArray(12288, '\x0F'))));
        w.fileNameEdit()->setText(QStringLiteral("multi_out"));
        w.pages()->setCurrentIndex(2);
        w.button(QStringLiteral("Timex/Pentagon Multicolor"))->click();
        w.button(QStringLiteral("Save as RAW"))->click();
        // Bitmap and line-wise attributes are both kept, 6144 + 6144; a conversion to a plain
        // screen would have left 6912. The choice of decoding also turns the extension from .mlt
        // into .scr.
        QCOMPARE(QFileInfo(dir_.filePath(QStringLiteral("multi_out.scr"))).size(), 12288);
    }

    void browserAndOpen() {
        FakeServices services;
        ViewerWindow w(&services);
        const QString scr = writeBytes(QStringLiteral("one.scr"), QByteArray(6912, '\0'));
        QVERIFY(w.load(scr));
        w.chooseFromBrowser(writeBytes(QStringLiteral("pic.bmp"), QByteArray("BM")));
        QCOMPARE(w.currentFile(), scr);  // a .bmp changes nothing
        const QString atr = writeBytes(QStringLiteral("two.atr"), QByteArray(768, '\0'));
        w.chooseFromBrowser(atr);
        QCOMPARE(w.kind(), 4);
        // A spy records only what is emitted after it is made, so it has to exist before the
        // action is triggered.
        QSignalSpy finished(&w, &QDialog::finished);
        w.openAction()->trigger();
        QCOMPARE(finished.size(), 1);
        // First emission, first argument: the result code is how the dialog tells its caller why
        // it closed.
        QCOMPARE(finished[0][0].toInt(), int(ViewerWindow::kBackToFileChoice));
    }

    // The highlight moved by the keys shows its file; Enter shows it too and opens nothing.
    void browserKeysShowTheFile() {
        // A folder of its own keeps the files of the other tests out of the list, which must have
        // exactly three rows.
        QDir(dir_.path()).mkdir(QStringLiteral("browse"));
        const QString a = writeBytes(QStringLiteral("browse/a.scr"), QByteArray(6912, '\0'));
        writeBytes(QStringLiteral("browse/b.atr"), QByteArray(768, '\0'));
        // The three files decode to kinds 1, 4 and 0, so the kind noted after each key proves that
        // the file was really decoded.
        writeBytes(QStringLiteral("browse/c.scr"), QByteArray(6144, '\x55'));
        FakeServices services;
        ViewerWindow w(&services);
        QVERIFY(w.load(a));
        w.browserAction()->trigger();
        w.show();
        // Key events need a window with the keyboard focus, and activation arrives later than
        // show().
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTreeView* tree = w.fileBrowser();
        auto* model = qobject_cast<QFileSystemModel*>(tree->model());
        // The file system model reads the folder in another thread, so the rows turn up only while
        // the event loop runs.
        QTRY_COMPARE(model->rowCount(tree->rootIndex()), 3);
        // Sorted by name, so that Down goes from a.scr to b.atr and then c.scr.
        model->sort(0);
        tree->setFocus();
        tree->setCurrentIndex(model->index(a));
        QSignalSpy finished(&w, &QDialog::finished);
        QStringList shown;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(tree, Qt::Key_Down);
            shown << QFileInfo(w.currentFile()).fileName() + QStringLiteral(" kind %1").arg(w.kind());
        }
        QCOMPARE(shown, (QStringList{"b.atr kind 4", "c.scr kind 0"}));
        QTest::keyClick(tree, Qt::Key_Up);
        // In a dialog Return can press a default button, so the checks below make sure that the
        // viewer neither closed nor opened another dialog.
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(QFileInfo(w.currentFile()).fileName(), QStringLiteral("b.atr"));
        QVERIFY(w.isVisible());
        QCOMPARE(finished.size(), 0);
        QVERIFY(services.modalTitles.isEmpty());
    }

    // Ctrl+O goes back to the file choice, F1 shows the About box, Ctrl+Q ends the viewer.
    void shortcuts() {
        const QString scr = writeBytes(QStringLiteral("keys.scr"), QByteArray(6912, '\0'));
        struct Case {
            QKeySequence keys;
            // Zero cannot mark "stays open" because QDialog::Rejected is 0, which is why the
            // checks below test the sign.
            int result;          // -1: the viewer stays open
            QStringList modals;
        } const cases[] = {
            {QKeySequence(Qt::CTRL | Qt::Key_O), ViewerWindow::kBackToFileChoice, {}},
            {QKeySequence(Qt::Key_F1), -1, {QStringLiteral("About Vextor")}},
            {QKeySequence(Qt::CTRL | Qt::Key_Q), QDialog::Rejected, {}},
        };
        for (const Case& c : cases) {
            // A new window for each case, as two of the three key sequences close it.
            FakeServices services;
            ViewerWindow w(&services);
            QVERIFY(w.load(scr));
            w.show();
            // Shortcuts are delivered only to the active window.
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QSignalSpy finished(&w, &QDialog::finished);
            QTest::keySequence(&w, c.keys);
            QCOMPARE(finished.size(), c.result < 0 ? 0 : 1);
            if (c.result >= 0) QCOMPARE(finished[0][0].toInt(), c.result);
            QCOMPARE(services.modalTitles, c.modals);
        }
    }

    // A dropped screen file is shown here; a picture goes back to the converter's file choice.
    void droppedFiles() {
        const QString first = writeBytes(QStringLiteral("first.scr"), QByteArray(6912, '\0'));
        const QString second = writeBytes(QStringLiteral("second.atr"), QByteArray(768, '\0'));
        const QString picture = writeBytes(QStringLiteral("photo.png"), QByteArray("not looked at here"));
        FakeServices services;
        ViewerWindow w(&services);
        QVERIFY(w.load(first));
        QSignalSpy finished(&w, &QDialog::finished);
        // Sends the two events of a real drag by hand: the enter event must be accepted before the
        // drop follows. The mime data lives only until the lambda returns, so the viewer must have
        // taken the path from it by then.
        auto drop = [&](const QString& file) {
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(file)});
            QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&w, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent dropped(QPointF(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, {});
            QCoreApplication::sendEvent(&w, &dropped);
        };
        drop(second);
        // The comparison is retried while the event loop runs, so the viewer may take up the file
        // after the drop event has returned.
        QTRY_COMPARE(w.currentFile(), second);
        QCOMPARE(finished.size(), 0);
        drop(picture);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished[0][0].toInt(), int(ViewerWindow::kBackToFileChoice));
        // The path waits here for whoever opened the viewer, since the viewer itself closes
        // without showing the picture.
        QCOMPARE(w.pendingFile(), picture);
    }

    // Every picture save says where the file went, in the status line and in a box.
    void pictureSavesConfirm() {
        FakeServices services;
        ViewerWindow w(&services);
        QVERIFY(w.load(writeBytes(QStringLiteral("shown.scr"), QByteArray(6912, '\x38'))));
        w.fileNameEdit()->setText(QStringLiteral("confirmed"));
        w.pages()->setCurrentIndex(1);
        for (const char* ext : {"bmp", "jpg", "png"}) {
            services.messages.clear();
            // The extension in capitals completes the label: "bmp" presses "Save as BMP" and must
            // produce confirmed.bmp.
            w.button(QStringLiteral("Save as ") + QString::fromLatin1(ext).toUpper())->click();
            const QString path = QDir(dir_.path()).absoluteFilePath(QStringLiteral("confirmed.") + QString::fromLatin1(ext));
            QVERIFY(QFileInfo::exists(path));
            QCOMPARE(w.statusText(), path + QStringLiteral(" saved"));
            QCOMPARE(services.messages.size(), 1);
            QCOMPARE(services.messages[0].first, QStringLiteral("Done"));
            QVERIFY2(services.messages[0].second.contains(path), qPrintable(services.messages[0].second));
        }
    }

    // "Save as…" chooses the folder and name every re-save button then uses.
    void saveAsChoosesTheFolder() {
        QDir(dir_.path()).mkdir(QStringLiteral("elsewhere"));
        const QString folder = dir_.filePath(QStringLiteral("elsewhere"));
        FakeServices services;
        ViewerWindow w(&services);
        QVERIFY(w.load(writeBytes(QStringLiteral("here.scr"), QByteArray(6912, '\x38'))));
        w.pages()->setCurrentIndex(1);
        // A full path, which the viewer splits: the folder is kept for later saves and "copy" goes
        // into the name field.
        services.saveAnswer = QDir(folder).filePath(QStringLiteral("copy.scr"));
        w.button(QStringLiteral("Save as\u2026"))->click();
        QCOMPARE(w.fileNameEdit()->text(), QStringLiteral("copy"));
        for (const char* label : {"Save as RAW", "Save as TAP", "Save as PNG"}) w.button(QString::fromLatin1(label))->click();
        // entryList() sorts by name, hence this order. The comparison is exact, so a stray file in
        // the folder fails it too.
        QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"copy.png", "copy.scr", "copy.tap"}));
        QCOMPARE(w.saveFolder().path(), std::filesystem::path(folder.toStdString()));
    }

    // A tape opens on its first screen with its blocks listed; a listed screen block shows its
    // screen, a block of another screen's file shows that screen; a plain file hides the list.
    void tapesListTheirBlocks() {
        FakeServices services;
        ViewerWindow w(&services);
        Screen s;
        // A checkerboard: pixel (0,0) is 0, (1,0) is 1 and (1,1) is 0 again.
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) s.pixel(x, y) = uint8_t((x ^ y) & 1);
        std::vector<uint8_t> tape;
        // Each call appends to the same tape. Every file takes a header block and a data block, so
        // "first" is blocks 1 and 2, "notes" 3 and 4, and the two files of "lace" 5 to 8.
        QVERIFY(writeScreenTape(tape, s, 1, {}, "first", TapeFormat::Tap, 0));
        QVERIFY(writeTapeCode(tape, TapeFormat::Tap, "notes", 30000, std::vector<uint8_t>(10, 1)));
        QVERIFY(writeScreenTape(tape, s, 6, {}, "lace", TapeFormat::Tap, 0));
        const QString path =
            writeBytes(QStringLiteral("two.tap"), QByteArray(reinterpret_cast<const char*>(tape.data()), qsizetype(tape.size())));
        QVERIFY(w.load(path));
        QListWidget* list = w.tapeBlocks();
        QVERIFY(!list->isHidden());
        // Only data blocks get a row: one for "first", one for "notes" and two for "lace".
        QCOMPARE(list->count(), 4);
        QCOMPARE(w.kind(), 1);
        QVERIFY(list->item(0)->text().startsWith(QStringLiteral("Block 2: CODE \"first\" at 16384, 6912 bytes: screen 1")));
        QVERIFY(!(list->item(1)->flags() & Qt::ItemIsEnabled));  // no screen in it
        // Either half of a lace screen has to bring up the whole of it, so kind 6 is expected from
        // its second file as well.
        list->setCurrentRow(3);  // the lace screen's second file
        QCOMPARE(w.kind(), 6);
        QCOMPARE(w.statusText(), QStringLiteral("2xSCR, no attribute, lace"));
        list->setCurrentRow(0);
        QCOMPARE(w.kind(), 1);
        QVERIFY(w.load(writeBytes(QStringLiteral("plain.scr"), QByteArray(6912, '\x07'))));
        QVERIFY(list->isHidden());

        // A tape whose only screen is bad says which block, and the screen stays.
        std::vector<uint8_t> bad;
        QVERIFY(writeScreenTape(bad, s, 1, {}, "bad", TapeFormat::Tap, 0));
        // The last byte of a TAP file is the checksum of its last block. One flipped bit spoils
        // the data block and leaves the header readable, so the message can name block 2.
        bad.back() ^= 1;
        QVERIFY(!w.load(writeBytes(QStringLiteral("bad.tap"), QByteArray(reinterpret_cast<const char*>(bad.data()), qsizetype(bad.size())))));
        QVERIFY(services.messages.last().second.contains(QStringLiteral("Block 2: wrong checksum")));
        QCOMPARE(w.kind(), 1);
    }
};

QTEST_MAIN(TestViewerWindow)
#include "test_viewer_window.moc"
