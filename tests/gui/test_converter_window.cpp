// The converter window driven offscreen: start-up, file choice, mode buttons, gestures, menu.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "gui/about_dialog.h"
#include "gui/converter_window.h"
#include "gui/file_choice.h"
#include "gui/preview_strip.h"
#include "gui/qt_image.h"
#include "gui/recent_files.h"
#include "gui/services.h"
#include "gui/settings_panel.h"
#include "gui/supersize_view.h"
#include "gui/viewer_window.h"
#include "modes/mode_table.h"
#include "zx/render.h"

using namespace vextor;
using namespace vextor::gui;

namespace {

// Answers requests from a queue and records every box and modal window instead of showing it.
class FakeServices : public Services {
public:
    // The arguments of one openFileRequest call, kept without the parent widget. The tests read
    // `folder` to see where the next request would start, and count the entries to see how often
    // the window asked.
    struct Request {
        QString title, folder, filters, selected;
    };
    QStringList answers;  // one per open request; an exhausted queue cancels
    QList<Request> requests;
    QList<QPair<QString, QString>> messages;
    QStringList modalTitles;
    // What runModal hands back for every dialog. It has to be set before the action that opens the
    // dialog, because the fake answers at once and leaves no moment to press a button.
    int modalResult = QDialog::Accepted;
    // Picture of the last SupersizeView passed to runModal; it stays a null image until such a
    // view has been opened. It is kept here because the dialog belongs to the caller and can be
    // gone once the gesture has been handled.
    QImage supersizeImage;
    QList<QUrl> addresses;

    // The request is recorded before the queue is looked at, so a cancelled one counts as well.
    // That is how a test tells "asked again and cancelled" from "never asked". The null string
    // returned for an empty queue is what a cancelled file dialog gives too.
    QString openFileRequest(QWidget*, const QString& title, const QString& folder, const QString& filters,
                            const QString& selected) override {
        requests.append({title, folder, filters, selected});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList saveAnswers, saveProposals;  // one answer per save request; exhausted: cancelled
    // Keeps just the proposed path, which saveAsChoosesTheFolder compares with the folder and name
    // a plain save would use. An empty queue returns a null string, so a test that sets no answer
    // exercises the cancelled path.
    QString saveFileRequest(QWidget*, const QString&, const QString& proposed, const QString&, const QString&) override {
        saveProposals << proposed;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void message(QWidget*, const QString& title, const QString& text) override { messages.append({title, text}); }
    // The dialog is never executed, so no nested event loop starts and the calling gesture returns
    // straight away. Title and enlarged picture are read here, while the dialog is certain to
    // exist.
    int runModal(QDialog& dialog) override {
        modalTitles << dialog.windowTitle();
        if (auto* view = qobject_cast<SupersizeView*>(&dialog)) supersizeImage = view->image();
        return modalResult;
    }
    void openAddress(const QUrl& address) override { addresses << address; }
    QList<int> choices;  // one per choice box; an exhausted queue presses the last button
    QStringList choiceTexts;
    // Returns the index of the pressed button, not its caption, so the numbers queued in `choices`
    // depend on the button order the window passes. With two buttons and an empty queue the result
    // is 2 - 1 = 1, the second button.
    int choose(QWidget*, const QString&, const QString& text, const QStringList& buttons) override {
        choiceTexts << text;
        return choices.isEmpty() ? int(buttons.size()) - 1 : choices.takeFirst();
    }
    QList<bool> questionAnswers;  // an exhausted queue answers No
    QList<QPair<QString, QString>> questions;
    // The emptiness test has to come first: `&&` then skips takeFirst, which must not be called on
    // an empty list. The question itself is recorded either way.
    bool question(QWidget*, const QString& title, const QString& text) override {
        questions.append({title, text});
        return !questionAnswers.isEmpty() && questionAnswers.takeFirst();
    }
};

// Left part white, the rest black, so a B/W conversion shows both colours.
QImage twoToned(int width, int height, int whiteWidth) {
    // A new QImage holds undefined pixels, so the fill is needed before the white columns are
    // drawn. Columns 0 to whiteWidth - 1 become white; whiteWidth must not be larger than width,
    // or setPixel would be called outside the picture.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < whiteWidth; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

// Settings controls are found by their captions, as a user finds them.
template <typename T>
T* control(QWidget* root, const QString& text) {
    // Searches all descendants, whatever tab they are on, and takes the first exact match of the
    // whole caption. T must be a widget class with a text() method, such as QPushButton,
    // QRadioButton or QCheckBox. A control that is hidden or disabled is found as well, so finding
    // it says nothing about whether it can be clicked.
    for (T* w : root->findChildren<T*>())
        if (w->text() == text) return w;
    // qFatal ends the whole test program, so a changed caption shows up by name here and not as a
    // null pointer at the caller. The return after it merely completes the function for the
    // compiler.
    qFatal("no control \"%s\"", qPrintable(text));
    return nullptr;
}

// Compares the full 32-bit value with 0, so a black pixel with any of its top eight bits set would
// not count as black. An image without pixels passes, because all_of is true for an empty range;
// the start-up test therefore compares width and height too.
bool isBlack(const RgbImage& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t c) { return c == 0; });
}

}  // namespace

// Tests that need a window build their own FakeServices and ConverterWindow, queue the answers,
// call start() with a path or an empty string, and then read the outcome from the window's
// accessors and the fake's records. What they share is dir_, where several of them write the same
// names, such as good.png and big.png, so each has to write its file before using it. Queues must
// be filled before the action that asks, since the fake answers immediately.
class TestConverterWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The format is given explicitly and does not follow from the name, so the caller can pair any
    // extension with any format. Failures go to qFatal because QVERIFY expands to a bare return,
    // which does not compile in a function that returns a value.
    QString writePicture(const QString& name, const QImage& image, const char* format = "PNG") {
        const QString path = dir_.filePath(name);
        if (!image.save(path, format)) qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Writes the bytes as they are, replacing a file of the same name, and counts a short write as
    // a failure. The file is closed when `f` leaves the function, so the content is complete
    // before the window opens the path.
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Each checked button adds 1, so the sum also reveals two buttons checked at once, which
    // looking at a single button would miss. Callers expect exactly 1.
    static int checkedCount(const ConverterWindow& w) {
        int n = 0;
        for (QAbstractButton* b : w.modeButtons()->buttons()) n += b->isChecked();
        return n;
    }
    // The conversion writes field 1 afresh; a blank field afterwards means nothing converted.
    static void blankTime(ConverterWindow& w) { w.setStatusText(1, {}); }
    // Compares the start of the field only, since the time after it differs from run to run. The
    // text of an earlier conversion would satisfy it too, so call blankTime first whenever the
    // question is whether this particular step converted. The animation run's "Frame conversion
    // Time:" does not match.
    static bool converted(const ConverterWindow& w) {
        return w.statusField(1)->text().startsWith(QLatin1String("Conversion Time:"));
    }

private slots:
    // Qt Test runs this before the other slots and skips them all if it fails, so no test has to
    // check dir_ again.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void saveNowWritesIntoTheWorkingDirectory() {
        const QString picture = writePicture(QStringLiteral("pic.png"), twoToned(256, 192, 100));
        // "Save now" writes relative to the working directory of the process, so the test moves
        // into a folder of its own. The source picture stays in dir_, which keeps the saved files
        // apart from it. The working directory is shared by all the tests, hence the return to
        // `previous` at the end, before this folder is removed.
        QTemporaryDir cwd;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(picture);
        auto* saveNow = control<QPushButton>(&w, QStringLiteral("Save now"));
        saveNow->click();
        const QString scr = cwd.filePath(QStringLiteral("pic.scr"));
        // 6912 bytes is a plain ZX Spectrum screen: 256 x 192 / 8 = 6144 bytes of bitmap and 32 x
        // 24 = 768 bytes of attributes.
        QCOMPARE(QFileInfo(scr).size(), 6912);
        QVERIFY(w.statusField(2)->text().endsWith(QLatin1String("saved")));
        QVERIFY(w.statusField(2)->text().contains(scr));
        QVERIFY(w.log()->toPlainText().contains(QLatin1String("was saved succesfully.")));

        // Saving again asks; No keeps the old file.
        QFile(scr).resize(10);
        // The file was cut to 10 bytes just before, so its size shows whether it was written
        // again: 10 means kept, 6912 means replaced. No answer is queued, so the fake says No.
        saveNow->click();
        QCOMPARE(services.questions.size(), 1);
        QCOMPARE(services.questions[0].first, QStringLiteral("File exist!"));
        QCOMPARE(QFileInfo(scr).size(), 10);
        QVERIFY(w.statusField(2)->text().contains(QLatin1String("not saved")));

        // Another format appends its own extension.
        for (QComboBox* box : w.findChildren<QComboBox*>())
            if (box->findText(QStringLiteral("Tape .TAP")) >= 0) box->setCurrentIndex(box->findText(QStringLiteral("Tape .TAP")));
        // The format box is recognised by the entry it holds, not by its position or object name.
        // pic.tap does not exist yet, so no overwrite question is due; if one came, the fake would
        // answer No and the file would be missing.
        saveNow->click();
        QVERIFY(QFileInfo::exists(cwd.filePath(QStringLiteral("pic.tap"))));

        // The compressed saves report in a "Done" box and the Log.
        control<QPushButton>(&w, QStringLiteral("Save as raw CDE"))->click();
        QVERIFY(QFileInfo(cwd.filePath(QStringLiteral("pic.cde"))).size() > 52);
        QCOMPARE(services.messages.last().first, QStringLiteral("Done"));
        // startsWith demands that the report of the compressed save stands at the top of the log,
        // ahead of anything the earlier saves left there.
        QVERIFY(w.log()->toPlainText().startsWith(QLatin1String("Used flag")));
        control<QPushButton>(&w, QStringLiteral("Save in REM as TZX"))->click();
        QVERIFY(QFileInfo::exists(cwd.filePath(QStringLiteral("pic.tzx"))));
        QVERIFY(QDir::setCurrent(previous));
    }

    // "Save as…" starts at the folder and name a save would use and sets both for every later
    // save; compressed saves name their file; a failed save gets a box with path and reason.
    void saveAsChoosesTheFolder() {
        const QString picture = writePicture(QStringLiteral("trip.png"), twoToned(256, 192, 100));
        QTemporaryDir cwd;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        // The chosen folder lies inside the working directory but differs from it, so every later
        // check can tell which of the two a file went to.
        QVERIFY(QDir(cwd.path()).mkdir(QStringLiteral("out")));
        const QString out = QDir(cwd.path()).filePath(QStringLiteral("out"));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(picture);
        services.saveAnswers = {QDir(out).filePath(QStringLiteral("holiday.scr"))};
        control<QPushButton>(&w, QStringLiteral("Save as\u2026"))->click();
        // The proposal joins three parts: the working directory, the base name of the loaded
        // trip.png, and the extension of the current format, giving trip.scr.
        QCOMPARE(services.saveProposals, QStringList{QDir(cwd.path()).filePath(QStringLiteral("trip.scr"))});
        QCOMPARE(QFileInfo(QDir(out).filePath(QStringLiteral("holiday.scr"))).size(), 6912);
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("fileName"))->text(), QStringLiteral("holiday"));
        QVERIFY(w.statusField(2)->toolTip().contains(out) || w.statusField(2)->text().contains(out));
        QVERIFY(services.messages.isEmpty());

        // Only the name changes here; the folder has to come from the earlier "Save as…". Both the
        // plain and the compressed save are then expected to write into `out`.
        w.findChild<QLineEdit*>(QStringLiteral("fileName"))->setText(QStringLiteral("again"));
        control<QPushButton>(&w, QStringLiteral("Save now"))->click();
        QVERIFY(QFileInfo::exists(QDir(out).filePath(QStringLiteral("again.scr"))));
        control<QPushButton>(&w, QStringLiteral("Save as raw CDE"))->click();
        const QString cde = QDir(out).filePath(QStringLiteral("again.cde"));
        QVERIFY(QFileInfo::exists(cde));
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].first, QStringLiteral("Done"));
        QVERIFY2(services.messages[0].second.contains(cde), qPrintable(services.messages[0].second));
        // QDir::Files leaves subfolders out, so `out` itself does not show up and an empty list
        // means that none of the saves above fell back to the working directory.
        QCOMPARE(QDir(cwd.path()).entryList(QDir::Files), QStringList());

        // A raw save reports in the status line; its failure gets a box as well.
        services.messages.clear();
        // A folder with the name of the target file makes the write fail on any platform, without
        // depending on file permissions.
        QVERIFY(QDir(out).mkdir(QStringLiteral("blocked.scr")));
        w.findChild<QLineEdit*>(QStringLiteral("fileName"))->setText(QStringLiteral("blocked"));
        // The path exists, so the overwrite question comes before the write. It must be answered
        // Yes here; with the fake's No the save would end early and the failure would never be
        // reached.
        services.questionAnswers = {true};
        control<QPushButton>(&w, QStringLiteral("Save now"))->click();
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(services.messages[0].first, QStringLiteral("Error"));
        QVERIFY2(services.messages[0].second.contains(QDir(out).filePath(QStringLiteral("blocked.scr"))),
                 qPrintable(services.messages[0].second));

        // A cancelled request changes nothing.
        control<QPushButton>(&w, QStringLiteral("Save as\u2026"))->click();
        // saveAnswers was used up by the first "Save as…", so this request returned a null string.
        // Name and folder must both be what they were before it.
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("fileName"))->text(), QStringLiteral("blocked"));
        QCOMPARE(w.saveFolder(), std::filesystem::path(out.toStdString()));
        QVERIFY(QDir::setCurrent(previous));
    }

    // A GIF of several frames asks whether it is an animation; one of a single frame does not.
    void animatedGifAsks() {
        // The lengths are passed explicitly because the data contains zero bytes; QByteArray would
        // otherwise stop at the first of them. The two pieces are joined below into one file with
        // a single image and one with three, which is where the 3 frames expected further down
        // come from.
        const QByteArray screen("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
        const QByteArray image("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
        const QString still = writeBytes(QStringLiteral("still.gif"), screen + image + ";");
        const QString moving = writeBytes(QStringLiteral("moving.gif"), screen + image + image + image + ";");
        FakeServices services;
        ConverterWindow w(&services);
        w.start(still);
        QVERIFY(services.choiceTexts.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("still: Vextor"));

        services.answers = {moving};
        // The queued number is the position of the button in the choice box, so swapping the
        // buttons in the window would make this test take the other way.
        services.choices = {1};  // "As a picture"
        w.openAction()->trigger();
        QCOMPARE(services.choiceTexts.size(), 1);
        QVERIFY(services.choiceTexts[0].startsWith(QLatin1String("moving.gif holds several frames")));
        QCOMPARE(w.windowTitle(), QStringLiteral("moving: Vextor"));
        QVERIFY(services.messages.isEmpty());

        services.answers = {moving};
        services.choices = {0};  // "As an animation": its preview, left again by "Open"
        int frames = 0;
        // The trigger below does not return while the animation preview runs its own event loop,
        // so the steps for the preview must be armed beforehand. The timer fires inside that loop,
        // reads the slider and triggers "Open" to end the preview. `frames` would stay 0 if the
        // preview never started.
        QTimer::singleShot(0, &w, [&] {
            frames = w.findChild<QSlider*>(QStringLiteral("startFrame"))->maximum();
            w.openAction()->trigger();
        });
        w.openAction()->trigger();
        QCOMPARE(frames, 3);
        QCOMPARE(services.messages, (QList<QPair<QString, QString>>{{"Error", "Conversion aborted"}}));
    }

    // A picture past the decoding budget opens only when the user raises the budget for it.
    void largePictureOpensWhenAsked_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("sizes");  // what each question names
        QTest::newRow("png") << "large.png" << "PNG" << QStringList{"3 MB"};
        // libjpeg's own memory is bounded by the same budget.
        QTest::newRow("jpeg") << "large.jpg" << "JPG" << QStringList{"3 MB"};
        // The file alone is past the budget; then its picture needs more.
        QTest::newRow("bmp") << "large.bmp" << "BMP" << QStringList{"2 MB", "3 MB"};
    }
    void largePictureOpensWhenAsked() {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(QStringList, sizes);
        // 1000 x 600 are 600,000 pixels, at four bytes each 2,400,000 bytes, while the budget set
        // below is 1,048,576. The picture itself is thus past the limit in all three formats,
        // however small the compressed file is.
        const QString path = writePicture(name, twoToned(1000, 600, 500), format.toLatin1().constData());
        FakeServices services;
        ConverterWindow w(&services);
        w.setMemoryBudget(1024 * 1024);
        // One refusal is enough even for the BMP row, which names two sizes: "Cancel" at the first
        // question ends the attempt, so the text is compared with sizes[0] alone.
        services.choices = {1};  // "Cancel"
        w.start(path);
        QCOMPARE(services.choiceTexts,
                 QStringList{name + " needs " + sizes[0] + " to open, more than the limit of 1 MB.\n\nOpen anyway, using " +
                             sizes[0] + "?"});
        QCOMPARE(services.messages.size(), 1);
        QVERIFY2(services.messages[0].second.contains(QLatin1String("the limit is 1 MB")),
                 qPrintable(services.messages[0].second));
        QVERIFY(w.sourcePicture().width != 1000);

        services.answers = {path};
        // Only the recorded questions are cleared, not the messages. The count after this attempt
        // therefore covers the new questions alone, while a message count still at 1 proves that
        // opening the picture raised no further box.
        services.choiceTexts.clear();
        // Two answers are queued for the BMP row, which asks twice. The other rows use the first
        // and leave the second in the queue, where nothing reads it any more.
        services.choices = {0, 0};  // "Open anyway"
        w.openAction()->trigger();
        QCOMPARE(services.choiceTexts.size(), sizes.size());
        QVERIFY2(services.choiceTexts.last().endsWith("using " + sizes.last() + "?"), qPrintable(services.choiceTexts.last()));
        QCOMPARE(services.messages.size(), 1);
        QCOMPARE(w.sourcePicture().width, 1000);
    }

    // A save with no name (nothing loaded) or a refused one says why in a box and writes nothing.
    void refusedSaveNamesWriteNothing() {
        QTemporaryDir cwd;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(cwd.path()));
        FakeServices services;
        ConverterWindow w(&services);
        w.start({});  // cancelled: no picture, no name
        auto* fileName = w.findChild<QLineEdit*>(QStringLiteral("fileName"));
        QVERIFY(fileName);
        // An empty name and one holding a forbidden character must end alike, for the plain and
        // for the compressed save. The messages are cleared in every round, so a count of 1
        // belongs to that combination alone.
        for (const QString& name : {QString(), QStringLiteral("my|pic")}) {
            fileName->setText(name);
            for (const QString& button : {QStringLiteral("Save now"), QStringLiteral("Save as raw CDE")}) {
                services.messages.clear();
                // click() does nothing on a disabled button, so the compressed save is called
                // through its method here; pressing the button would leave no message and say
                // nothing about the name check.
                if (button != QLatin1String("Save now")) w.compressedSave(0);  // its frame is off in mode 0
                else control<QPushButton>(&w, button)->click();
                QVERIFY2(services.messages.size() == 1, qPrintable(button + QLatin1Char('|') + name + QLatin1Char('|') + w.statusField(2)->text()));
                QCOMPARE(services.messages[0].first, QStringLiteral("Error"));
                QVERIFY2(services.messages[0].second.startsWith(QLatin1String("File name not valid, not saved.")),
                         qPrintable(services.messages[0].second));
                QVERIFY(services.messages[0].second.contains(QLatin1String("must not be empty")));
            }
        }
        // Hidden entries and folders are listed too, so even a temporary file left behind by a
        // refused save would be noticed.
        QCOMPARE(QDir(cwd.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(QDir::setCurrent(previous));
    }

    // An unreadable file, then a cancelled request: the picture shown before stays.
    void failedLoadKeepsThePreviousPicture() {
        const QString good = writePicture(QStringLiteral("good.png"), twoToned(300, 200, 50));
        const QString bad = writeBytes(QStringLiteral("bad.png"), QByteArray("\x89PNG\r\n\x1a\n cut"));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(good);
        // Held by value, so the comparison below is made with the picture as it was before the
        // failed load and not with whatever the window shows afterwards.
        const RgbImage before = w.fittedPictures().fittedView;
        w.chooseFile(bad);
        QCOMPARE(services.messages.size(), 1);
        QVERIFY(services.messages[0].second.startsWith(QLatin1String("bad.png: ")));
        // start() was given a path and asked for nothing, so this one request can only have come
        // after the error.
        QCOMPARE(services.requests.size(), 1);  // asked again, and cancelled
        QCOMPARE(w.sourcePicture().width, 300);
        QVERIFY(w.fittedPictures().fittedView.pixels == before.pixels);
        QCOMPARE(w.windowTitle(), QStringLiteral("good: Vextor"));
        QCOMPARE(w.currentFile().fileName, good);
    }

    // The last folder and the recent files outlive the window; nothing else does.
    void recentFilesAreKept() {
        // Adds a settings store to the fake, which is what makes the window remember anything from
        // one instance to the next. The pointer is not owned; the QSettings object must outlive
        // every window that uses it.
        struct StoringServices : FakeServices {
            QSettings* store;
            QSettings* settingsStore() override { return store; }
        };
        // Declared ahead of both windows, so it outlives them and the second reads what the first
        // one left. An INI file in the test folder keeps the run away from the settings of the
        // user's own account.
        QSettings store(dir_.filePath(QStringLiteral("vextor.ini")), QSettings::IniFormat);
        const QString a = writePicture(QStringLiteral("first.png"), twoToned(256, 192, 10));
        const QString b = writePicture(QStringLiteral("second.png"), twoToned(256, 192, 20));
        {
            StoringServices services;
            services.store = &store;
            ConverterWindow w(&services);
            QVERIFY(!w.recentMenu()->isEnabled());
            w.start(a);
            w.chooseFile(b);
            w.chooseFile(a);
            QStringList shown;
            for (QAction* action : w.recentMenu()->actions()) shown << action->text();
            // a, b and a again were opened, yet the menu shows two entries: opening a file a
            // second time moves it to the front and does not list it twice.
            QCOMPARE(shown, QStringList({a, b}));
        }
        StoringServices services;
        services.store = &store;
        ConverterWindow w(&services);
        QCOMPARE(w.recentMenu()->actions().size(), 2);
        w.start({});
        QCOMPARE(services.requests.size(), 1);
        QCOMPARE(services.requests[0].folder, QFileInfo(a).absolutePath());
        QCOMPARE(w.mode(), 0);
        // Entry 1 is the older file b, the list being newest first. Triggering it must load that
        // file without another request.
        w.recentMenu()->actions().at(1)->trigger();
        QCOMPARE(w.currentFile().fileName, b);
        // A new RecentFiles object is made for every call, so the list has to live in the store
        // and not in the object. Adding twelve more names overfills it; the oldest drop out, and
        // the last one added, 11.png, stands first. None of these paths exists, and add() takes
        // them all the same.
        for (int i = 0; i < 12; ++i) RecentFiles(&store).add(QStringLiteral("/x/%1.png").arg(i));
        QCOMPARE(RecentFiles(&store).files().size(), RecentFiles::kMaxFiles);
        QCOMPARE(RecentFiles(&store).files().first(), QStringLiteral("/x/11.png"));
    }

    void startWithPictureOpensNoRequestAndConverts() {
        const QString path = writePicture(QStringLiteral("beach.png"), twoToned(320, 240, 100));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(path);

        QVERIFY(services.requests.isEmpty());
        QVERIFY(services.messages.isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("beach: Vextor"));
        QCOMPARE(w.sourcePicture().width, 320);
        QCOMPARE(w.sourcePicture().height, 240);
        QCOMPARE(w.mode(), 0);
        QVERIFY(w.modeButton(0)->isChecked());
        QCOMPARE(w.statusField(4)->text(), QStringLiteral("Pos: 0,0"));
        QVERIFY(converted(w));
        QCOMPARE(w.log()->toPlainText(), QString::fromStdString(w.workspace().report));

        // The strip shows the fitted cut-out at x 0 and the result at x 256.
        const QImage strip = w.previewStrip()->surface();
        QCOMPARE(strip.copy(0, 0, 256, 192), toQImage(w.fittedPictures().fittedView));
        QCOMPARE(strip.copy(256, 0, 256, 192), toQImage(w.workspace().resultView));
        QCOMPARE(QColor(strip.pixel(10, 10)), QColor(Qt::white));
        const RgbImage& result = w.workspace().resultView;
        // With the offset at 0,0 the cut keeps the source columns: x 10 lies in the 100 white ones
        // and x 200 in the black rest. A result of one colour throughout would fail here.
        QVERIFY(result.at(10, 10) != result.at(200, 10));  // white and black parts both survive
    }

    void cancelledFirstRequestShowsBlackPictureConvertedInModeZero() {
        FakeServices services;
        ConverterWindow w(&services);
        // Read before start(), so the comparison further down shows that a cancelled request
        // leaves the title untouched.
        const QString startTitle = w.windowTitle();
        w.start({});

        QCOMPARE(services.requests.size(), 1);
        const FakeServices::Request& r = services.requests.first();
        QCOMPARE(r.title, QStringLiteral("Select file to load"));
        QCOMPARE(r.filters, openRequestFilters());
        QCOMPARE(r.selected, allSupportedFilter());
        QCOMPARE(startTitle, QStringLiteral("Vextor, (c) the Vextor developers"));
        QCOMPARE(w.windowTitle(), startTitle);
        QCOMPARE(w.sourcePicture().width, 256);
        QCOMPARE(w.sourcePicture().height, 192);
        QVERIFY(isBlack(w.sourcePicture()));
        QCOMPARE(w.mode(), 0);
        QCOMPARE(checkedCount(w), 1);
        QVERIFY(w.modeButton(0)->isChecked());
        QVERIFY(converted(w));
    }

    void openRequestFilterList() {
        // Qt separates the filters with ";;" and the patterns with spaces. The last filter repeats
        // the patterns of the four before it, in the same order, so a new extension has to be
        // added twice here: in its own group and in "All supported".
        QCOMPARE(openRequestFilters(),
                 QStringLiteral("PC pic files (*.bmp *.jpg *.jpeg *.png *.iff *.gif);;"
                                "Anim (*.avi *.mpg *.mpeg *.wmv *.asf *.mp4 *.m4v *.mov *.mkv *.webm);;"
                                "ZX files (*.scr *.mlt *.mtl *.atr *.chk *.cck *.rgb *.lcm *.lce *.afl *.ifl "
                                "*.blk *.blc *.ss4 *.ss3 *.sl4 *.ss2 *.cdi *.tap *.tzx);;"
                                "Special (*.sp0 *.tl0 *.fns);;"
                                "All supported (*.bmp *.jpg *.jpeg *.png *.iff *.gif *.avi *.mpg *.mpeg *.wmv "
                                "*.asf *.mp4 *.m4v *.mov *.mkv *.webm *.scr *.mlt *.mtl "
                                "*.atr *.chk *.cck *.rgb *.lcm *.lce *.afl *.ifl *.blk *.blc *.ss4 *.ss3 "
                                "*.sl4 *.ss2 *.cdi *.tap *.tzx *.sp0 *.tl0 *.fns)"));
    }

    void splitAndClassify_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("baseName");
        QTest::addColumn<int>("fileClass");
        // The class is carried as an int because the enum would otherwise need to be known to Qt's
        // meta-type system; splitAndClassify converts its result in the same way before comparing.
        const auto row = [](const char* tag, const char* name, const char* ext, const char* base, FileClass c) {
            QTest::newRow(tag) << QString::fromLatin1(name) << QString::fromLatin1(ext)
                               << QString::fromLatin1(base) << int(c);
        };
        // The name is split at two different dots: the base name ends at the first, the extension
        // starts after the last, so "v2" ends up in neither. The next row shows that the extension
        // is made lower case while the base name keeps its capitals.
        row("two dots", "/pics/photo.v2.jpg", "jpg", "photo", FileClass::PcPicture);
        row("upper case", "/pics/PIC.BMP", "bmp", "PIC", FileClass::PcPicture);
        row("iff", "a.iff", "iff", "a", FileClass::PcPicture);
        row("avi", "clip.avi", "avi", "clip", FileClass::Animation);
        row("mpeg", "clip.MPEG", "mpeg", "clip", FileClass::Animation);
        row("asf", "clip.asf", "asf", "clip", FileClass::Animation);
        row("screen", "game.scr", "scr", "game", FileClass::ScreenFile);
        row("sam lace", "x.sl4", "sl4", "x", FileClass::ScreenFile);
        row("special", "font.FNS", "fns", "font", FileClass::Special);
        row("tl0", "t.tl0", "tl0", "t", FileClass::Special);
        row("unknown", "notes.txt", "txt", "notes", FileClass::Other);
        row("no extension", "/pics/README", "", "README", FileClass::Other);
        row("cancelled", "", "", "", FileClass::Other);
    }
    void splitAndClassify() {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(QString, baseName);
        QFETCH(int, fileClass);
        // The extension found here is what the classification below is given, so each row checks
        // the two functions as a chain. An upper-case name is classified correctly only because
        // the split has already lowered it.
        const ChosenFile f = splitFileName(name);
        QCOMPARE(f.extension, extension);
        QCOMPARE(f.baseName, baseName);
        QCOMPARE(int(classifyExtension(f.extension)), fileClass);
    }

    // What the converter does with each kind of file it is given at start-up; the fake then
    // cancels any further request.
    void fileChoiceDispatch_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");  // empty: a real 300x200 PNG
        QTest::addColumn<QString>("messageTitle");
        QTest::addColumn<QString>("messageText");  // start of the text; empty: no box
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("title");  // empty: the start title

        QTest::newRow("upper-case extension is a picture")
            << "PIC.PNG" << QByteArray() << "" << "" << 0 << "PIC: Vextor";
        QTest::newRow("fns is refused") << "font.fns" << QByteArray("x") << "Error"
                                        << "Not supported at present time" << 1 << "";
        // A picture that cannot be read is named, with the reason, before the program's own text.
        QTest::newRow("broken png") << "broken.png" << QByteArray("\x89PNG\r\n\x1a\n garbage") << "Error"
                                    << "broken.png: " << 1 << "";
        QTest::newRow("text named jpg") << "notes.jpg" << QByteArray("just text") << "Error" << "notes.jpg: " << 1 << "";
        QTest::newRow("missing picture") << "" << QByteArray() << "Error"
                                         << "does-not-exist.png: No such file or directory" << 1 << "";
        QTest::newRow("unknown extension enters the converter")
            << "notes.txt" << QByteArray("hello") << "" << "" << 0 << "";
    }
    void fileChoiceDispatch() {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, messageTitle);
        QFETCH(QString, messageText);
        QFETCH(int, requests);
        QFETCH(QString, title);

        QString path;
        // The name has to be tested before the content: the row for the missing file leaves both
        // empty, and asking for the content first would try to write a picture without a name.
        if (fileName.isEmpty())
            path = dir_.filePath(QStringLiteral("does-not-exist.png"));
        else if (content.isEmpty())
            path = writePicture(fileName, twoToned(300, 200, 50));
        else
            path = writeBytes(fileName, content);

        FakeServices services;
        ConverterWindow w(&services);
        const QString startTitle = w.windowTitle();
        w.start(path);

        if (messageText.isEmpty()) {
            QVERIFY(services.messages.isEmpty());
        } else {
            QCOMPARE(services.messages.size(), 1);
            QCOMPARE(services.messages[0].first, messageTitle);
            QVERIFY2(services.messages[0].second.startsWith(messageText), qPrintable(services.messages[0].second));
            // A colon in the expected start marks a reading error, given as "name: reason", which
            // must also end with the program's own sentence. The refusal of font.fns has no colon
            // and is checked by its start alone.
            if (messageText.contains(QLatin1Char(':')))
                QVERIFY(services.messages[0].second.endsWith(QLatin1String("\n\nError occured at reading this file")));
        }
        QCOMPARE(services.requests.size(), requests);
        // Asked again, from the folder of the file that was refused.
        if (requests) QCOMPARE(services.requests[0].folder, dir_.path());
        QCOMPARE(w.windowTitle(), title.isEmpty() ? startTitle : title);
        // An empty title column means that nothing was loaded, so the start-up picture must still
        // be the black one. This also covers notes.txt, which raises neither a box nor a request.
        if (title.isEmpty()) QVERIFY(isBlack(w.sourcePicture()));
        QVERIFY(converted(w));
    }

    // A picture that cannot be read leaves the loaded one, its name and its offset alone.
    // Any video extension goes to the animation conversion, which reports what it cannot read.
    void videoFileEntersAnimationConversion() {
        // The content is no readable video; the extension alone sends the file to the animation
        // conversion. Two boxes are expected in this order: the error about the header, then the
        // closing message.
        const QString path = writeBytes(QStringLiteral("clip.mpg"), QByteArray("RIFF"));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(path);
        QCOMPARE(services.messages.size(), 2);
        QCOMPARE(services.messages[0], (QPair<QString, QString>{QStringLiteral("Error"), QStringLiteral("Anim header size unknown!")}));
        QVERIFY(services.messages[1].second.contains(QLatin1String("File conversion finished")));
        QCOMPARE(services.requests.size(), 1);  // then back to the file choice
    }

    // A screen file opens the viewer; its "Open" comes back to the converter's file choice.
    void screenFileOpensTheViewer() {
        // The length is given because the constructor then fills the array with that many copies
        // of the byte. 6912 is the size of a plain screen file, 6144 bytes of bitmap and 768 of
        // attributes.
        const QString path = writeBytes(QStringLiteral("game.scr"), QByteArray(6912, '\0'));
        FakeServices services;
        // Makes the fake leave the viewer as its "Open" would, and so leads to the one file
        // request counted below. That request is cancelled, after which the converter still has to
        // convert its start-up picture.
        services.modalResult = ViewerWindow::kBackToFileChoice;
        ConverterWindow w(&services);
        w.start(path);
        QVERIFY(services.messages.isEmpty());
        QCOMPARE(services.modalTitles.size(), 1);
        QVERIFY(services.modalTitles[0].contains(QLatin1String("viewer")));
        QCOMPARE(services.requests.size(), 1);
        QVERIFY(converted(w));
    }

    void failedLoadKeepsPreviousPicture() {
        const QString good = writePicture(QStringLiteral("good.png"), twoToned(800, 600, 400));
        const QString bad = writeBytes(QStringLiteral("bad.bmp"), QByteArray("BM not really"));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(good);
        // The offset grows against the movement of the pointer, as if the picture were pulled
        // along: from x 100 to 60 gives 40, from y 100 to 90 gives 10. A value other than 0,0 is
        // needed to see whether the failed load resets it.
        QTest::mousePress(w.previewStrip(), Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(w.previewStrip(), QPoint(60, 90));
        QTest::mouseRelease(w.previewStrip(), Qt::LeftButton, {}, QPoint(60, 90));
        QCOMPARE(w.pictureOffset(), (Point{40, 10}));

        services.answers = {bad};
        w.openAction()->trigger();
        QCOMPARE(services.messages.size(), 1);
        // start(good) asks nothing, so the two are the one from "Open", answered with the bad
        // file, and the one after the error, for which no answer is left.
        QCOMPARE(services.requests.size(), 2);  // asked again after the error, then cancelled
        QCOMPARE(w.windowTitle(), QStringLiteral("good: Vextor"));
        QCOMPARE(w.sourcePicture().width, 800);
        QCOMPARE(w.pictureOffset(), (Point{40, 10}));
        QCOMPARE(w.currentFile().baseName, QStringLiteral("good"));
    }

    void openMenuLoadsAndRemembersFolder() {
        const QString first = writePicture(QStringLiteral("first.png"), twoToned(256, 192, 10));
        FakeServices services;
        services.answers = {first};
        ConverterWindow w(&services);
        w.start({});
        QCOMPARE(w.windowTitle(), QStringLiteral("first: Vextor"));
        // No file has been chosen yet and this fake is not given a store, so the first request has
        // no folder to start from. After the load the next one starts in the folder of that file.
        QCOMPARE(services.requests[0].folder, QString());

        w.openAction()->trigger();  // cancelled: the picture stays
        QCOMPARE(services.requests.size(), 2);
        QCOMPARE(services.requests[1].folder, dir_.path());
        QCOMPARE(w.windowTitle(), QStringLiteral("first: Vextor"));
        QCOMPARE(w.sourcePicture().width, 256);
    }

    // The buttons come from the mode table: each sits in its group's frame on its group's tab.
    void modeButtonsFollowTheTable() {
        FakeServices services;
        ConverterWindow w(&services);
        // Checking the buttons and the table against the same number shows that no entry is
        // without a button and that there is no extra one; a mode added to the table needs both
        // figures raised.
        QCOMPARE(w.modeButtons()->buttons().size(), 71);
        QCOMPARE(int(modeTable().size()), 71);
        // Counts the buttons already seen in each frame; a frame not met before starts at 0. The
        // first three of a frame are thus expected at y 28, 28 + 14 = 42 and 56, which also means
        // that the table order within a group is the order on screen.
        QMap<const QWidget*, int> rows;
        for (const ModeEntry& m : modeTable()) {
            QRadioButton* b = w.modeButton(m.number);
            QVERIFY2(b, qPrintable(QString::number(m.number)));
            QCOMPARE(b->text(), QString::fromUtf8(m.label));
            QCOMPARE(b->toolTip(), QString::fromUtf8(m.hint));
            const GroupInfo& g = groupInfo(m.group);
            auto* frame = qobject_cast<QGroupBox*>(b->parentWidget());
            QVERIFY(frame);
            QCOMPARE(frame->title(), QString::fromUtf8(g.title));
            // A frame keeps its place unless a caption needs a wider one.
            QCOMPARE(frame->y(), 8);
            QCOMPARE(frame->height(), 270);
            QVERIFY(frame->x() >= g.x && frame->width() >= g.width);
            QCOMPARE(frame->parentWidget(), w.tabs()->widget(g.tab));
            // 14 apart from y 28 on the page, below the frame's line.
            QCOMPARE(b->mapTo(frame->parentWidget(), QPoint(0, 0)).y(), 28 + 14 * rows[frame]++);
        }
        QCOMPARE(w.modeButton(7)->toolTip(), QStringLiteral("Colour ordered dither"));
        QCOMPARE(w.modeButton(56)->toolTip(), QStringLiteral("Colour line art solid 64x192 attribure mask"));
    }

    void tabsAndLayout() {
        FakeServices services;
        ConverterWindow w(&services);
        const QStringList titles{"ZX Conv. modes", "SAM Conv. modes", "Best quality", "Conversion settings",
                                 "Options",        "processing",      "Log"};
        QCOMPARE(w.tabs()->count(), titles.size());
        for (int i = 0; i < titles.size(); ++i) QCOMPARE(w.tabs()->tabText(i), titles[i]);
        QCOMPARE(w.tabs()->geometry(), QRect(0, 200, 790, 311));
        QCOMPARE(w.centralWidget()->width(), 794);
        QCOMPARE(w.centralWidget()->height() + w.statusBar()->height(), 550);
        QCOMPARE(w.previewStrip()->geometry(), QRect(0, 0, 768, 192));
        QCOMPARE(w.log()->size(), QSize(760, 270));
        QVERIFY(w.log()->isReadOnly());
        QCOMPARE(w.log()->toolTip(), QStringLiteral("Reports some events or statistics"));
        // Fields 2 and 3 keep their widths; a field that needs more for its own texts takes it
        // from the position and quality fields, so the bar stays as wide as the window.
        QCOMPARE(w.statusField(2)->width(), 200);
        QCOMPARE(w.statusField(3)->width(), 200);
        QVERIFY(w.statusField(1)->width() >= 95);
        int total = 0;
        for (int i = 1; i <= 5; ++i) total += w.statusField(i)->width();
        // Fields 2 and 3 take 400 of this, so fields 1, 4 and 5 share the other 395. Widening one
        // of them has to be made up for by another, or the sum changes.
        QCOMPARE(total, 795);
        for (QProgressBar* bar : w.progressBars()) {
            QCOMPARE(bar->size(), QSize(8, 192));
            QCOMPARE(bar->maximum(), 191);
            // isHidden is asked, not isVisible: the window has not been shown, so isVisible would
            // be false for any child and prove nothing. isHidden is true only for a widget that is
            // itself hidden.
            QVERIFY(bar->isHidden());
        }
        // The strip ends at x 768, so the 8-wide bars take 770 to 777 and 780 to 787, both inside
        // the 794 of the central widget.
        QCOMPARE(w.progressBars()[0]->x(), 770);
        QCOMPARE(w.progressBars()[1]->x(), 780);
    }

    void selectingAModeLeavesOneCheckedAndConverts() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start({});
        w.show();
        // Mode 0 comes last on purpose: it is the mode the window starts in, so it is a real
        // change only after the others have been selected.
        for (int mode : {303, 5, 402, 0}) {
            blankTime(w);
            // The click is sent to the real button, which has to be on the page in front to be
            // visible; the mode's group tells which tab that is. The window is shown before the
            // loop for the same reason.
            w.tabs()->setCurrentIndex(groupInfo(findMode(mode)->group).tab);
            QTest::mouseClick(w.modeButton(mode), Qt::LeftButton);
            QCOMPARE(w.mode(), mode);
            QCOMPARE(w.geometry(), findMode(mode)->geometry);
            QCOMPARE(checkedCount(w), 1);
            QVERIFY(w.modeButton(mode)->isChecked());
            QVERIFY(converted(w));
            QCOMPARE(w.log()->toPlainText(), QString::fromStdString(w.workspace().report));
        }
        // Set from elsewhere, the mode's button follows.
        w.setMode(154);
        QVERIFY(w.modeButton(154)->isChecked());
        QCOMPARE(checkedCount(w), 1);
    }

    // A narrow result must not leave the last wide one standing beside it.
    void narrowModesClearTheWidePart() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start({});
        // A red picture over the full 512 columns of the result part serves as a marker: wherever
        // red is left after a change of mode, that mode did not clear the place.
        QImage wide(512, 192, QImage::Format_RGB32);
        wide.fill(Qt::red);
        const QColor background = w.previewStrip()->background();

        w.previewStrip()->drawResult(wide);
        w.setMode(250);  // geometry 1: the wide part is the result's, not cleared
        // The result starts at x 256, so x 700 is its column 444, beyond the 256 columns a narrow
        // result covers.
        QVERIFY(QColor(w.previewStrip()->surface().pixel(700, 100)) != background);

        // The marker is drawn anew in each round, because the first mode has already cleared it.
        // The two points checked lie inside the wide part and at its last pixel, bottom right.
        for (int mode : {0, 400}) {  // geometries 0 and 3
            w.previewStrip()->drawResult(wide);
            w.setMode(mode);
            QCOMPARE(QColor(w.previewStrip()->surface().pixel(600, 10)), background);
            QCOMPARE(QColor(w.previewStrip()->surface().pixel(767, 191)), background);
        }
    }

    // The aspect-keeping fits of a 512x192 picture, white on its left half: "whole" shows it
    // 256x96 between black bands and cannot be moved; "fill" cuts its middle 256x192, and
    // dragging moves that cut as far as the picture reaches.
    void aspectKeepingFits() {
        const QString path = writePicture(QStringLiteral("wide.png"), twoToned(512, 192, 256));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(path);
        // The mask drops the top eight bits, so the comparisons below are about the colour alone.
        // `w` is captured by reference, and each call reads the fitted picture as it is at that
        // moment.
        auto colour = [&w](int x, int y) { return w.fittedPictures().fittedView.at(x, y) & 0xFFFFFF; };
        // Starts in the middle of the fitted picture and moves sideways only. A negative dx pulls
        // the picture left, which raises the x offset.
        auto drag = [&w](int dx) {
            QTest::mousePress(w.previewStrip(), Qt::LeftButton, {}, QPoint(128, 96));
            QTest::mouseMove(w.previewStrip(), QPoint(128 + dx, 96));
            QTest::mouseRelease(w.previewStrip(), Qt::LeftButton, {}, QPoint(128 + dx, 96));
        };
        control<QRadioButton>(&w, QStringLiteral("Keep aspect, whole"))->click();
        // 512x192 fits into 256 columns at half size, so it is 96 rows high and leaves (192 - 96)
        // / 2 = 48 black rows above and below. Rows 10 and 180 are in the bands and row 96 is in
        // the picture, where the white half now covers x 0 to 127.
        QCOMPARE(colour(10, 10), 0u);        // band above
        QCOMPARE(colour(10, 96), 0xFFFFFFu);  // the picture's white half, scaled
        QCOMPARE(colour(200, 96), 0u);
        QCOMPARE(colour(10, 180), 0u);        // band below
        drag(-60);
        QCOMPARE(w.pictureOffset(), (Point{0, 0}));

        control<QRadioButton>(&w, QStringLiteral("Keep aspect, fill"))->click();
        // The height already fits, so nothing is scaled and the cut starts at column (512 - 256) /
        // 2 = 128. White ends at source column 256, which is x 256 - 128 = 128 in the cut.
        QCOMPARE(colour(127, 10), 0xFFFFFFu);  // the middle: white up to x 128
        QCOMPARE(colour(128, 10), 0u);
        drag(-60);                            // the cut moves right
        QCOMPARE(w.pictureOffset(), (Point{60, 0}));
        // The cut now starts at column 128 + 60 = 188, so the white edge has moved to x 256 - 188
        // = 68.
        QCOMPARE(colour(67, 10), 0xFFFFFFu);
        QCOMPARE(colour(68, 10), 0u);
        drag(-500);                           // as far as the picture reaches
        QCOMPARE(w.pictureOffset(), (Point{128, 0}));
        // An offset of 128 is all the room there is: the cut starts at 128 + 128 = 256, exactly
        // where the black half begins, so even x 0 is black.
        QCOMPARE(colour(0, 10), 0u);
        drag(500);
        QCOMPARE(w.pictureOffset(), (Point{-128, 0}));
        // From 128 the drag would lead to -372 but stops at -128, where the cut starts at source
        // column 0 and covers just the white half. In this fit the offset counts from the middle
        // and can be negative, unlike at original size.
        QCOMPARE(colour(255, 10), 0xFFFFFFu);

        // Back at its own size the offset starts afresh.
        control<QRadioButton>(&w, QStringLiteral("Original size"))->click();
        QCOMPARE(w.pictureOffset(), (Point{0, 0}));
    }

    void leftDragMovesAndClampsThePicture_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("maxX");
        QTest::addColumn<int>("maxY");
        // The limits are what the picture leaves beside a 256x192 cut: 544 columns and 408 rows.
        QTest::newRow("geometry 0") << 0 << 800 - 256 << 600 - 192;
        // This mode works on a 512x384 cut, and the expected limits are half of the room it
        // leaves: 288 / 2 = 144 columns and 216 / 2 = 108 rows.
        QTest::newRow("geometry 1") << 250 << (800 - 512) / 2 << (600 - 384) / 2;
    }
    void leftDragMovesAndClampsThePicture() {
        QFETCH(int, mode);
        QFETCH(int, maxX);
        QFETCH(int, maxY);
        FakeServices services;
        ConverterWindow w(&services);
        w.setMode(mode);
        w.start(writePicture(QStringLiteral("big.png"), twoToned(800, 600, 400)));
        QWidget* strip = w.previewStrip();

        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(200, 150));
        // 200 - 170 = 30 and 150 - 140 = 10. Offset and status field are checked before the button
        // is released, so both must follow the pointer during the drag.
        QTest::mouseMove(strip, QPoint(170, 140));
        QCOMPARE(w.pictureOffset(), (Point{30, 10}));
        QCOMPARE(w.statusField(4)->text(), QStringLiteral("Pos: 30,10"));
        // Far beyond the strip the drag goes on, up to the limits.
        QTest::mouseMove(strip, QPoint(-3000, -3000));
        QCOMPARE(w.pictureOffset(), (Point{maxX, maxY}));
        // The time is blanked while the button is still down, so the text found afterwards must
        // come from a conversion started by the release.
        blankTime(w);
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(-3000, -3000));
        QVERIFY(converted(w));
        QCOMPARE(w.statusField(4)->text(), QStringLiteral("Pos: %1,%2").arg(maxX).arg(maxY));

        // Back the other way it stops at 0,0.
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(strip, QPoint(5000, 5000));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(5000, 5000));
        QCOMPARE(w.pictureOffset(), (Point{0, 0}));
    }

    void dragStartsOnlyOnTheFittedPicture() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start(writePicture(QStringLiteral("big2.png"), twoToned(800, 600, 400)));
        // The press decides: it lands at x 300, on the result, so the movement must be ignored
        // even though it ends at x 200, over the fitted picture.
        QTest::mousePress(w.previewStrip(), Qt::LeftButton, {}, QPoint(300, 100));  // on the result
        QTest::mouseMove(w.previewStrip(), QPoint(200, 50));
        QTest::mouseRelease(w.previewStrip(), Qt::LeftButton, {}, QPoint(200, 50));
        QCOMPARE(w.pictureOffset(), (Point{0, 0}));
    }

    void rightButtonGestures() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start(writePicture(QStringLiteral("r.png"), twoToned(256, 192, 128)));
        w.show();

        // Over the tab control, also over a child deep inside it, a right press converts.
        w.tabs()->setCurrentIndex(6);
        // The three targets have different types, and the casts give the list a single one. They
        // stand for the tab control itself, a widget deep within one of its pages and a control
        // that takes clicks of its own; the field is blanked for each, so each has to convert by
        // itself.
        for (QWidget* target : {static_cast<QWidget*>(w.tabs()), w.log()->viewport(),
                                static_cast<QWidget*>(w.modeButton(0))}) {
            blankTime(w);
            const QPoint inside = target == w.tabs() ? QPoint(300, 5) : QPoint(5, 5);
            QTest::mousePress(target, Qt::RightButton, {}, inside);
            QTest::mouseRelease(target, Qt::RightButton, {}, inside);
            QVERIFY2(converted(w), qPrintable(target->metaObject()->className()));
        }

        // Over the fitted picture and in the gap above the tabs nothing happens.
        blankTime(w);
        // The two gestures share one check at the end, since the time field was blanked just
        // before and must still be blank after both.
        QTest::mousePress(w.previewStrip(), Qt::RightButton, {}, QPoint(100, 100));
        QTest::mouseRelease(w.previewStrip(), Qt::RightButton, {}, QPoint(100, 100));
        // y 196 lies between the strip, which ends at 192, and the tabs, which start at 200.
        QTest::mousePress(w.centralWidget(), Qt::RightButton, {}, QPoint(400, 196));
        QTest::mouseRelease(w.centralWidget(), Qt::RightButton, {}, QPoint(400, 196));
        QVERIFY(!converted(w));
        QVERIFY(services.modalTitles.isEmpty());

        // Outside the 256-wide result (x 600 in geometry 0) and on its top row: nothing.
        for (QPoint p : {QPoint(600, 100), QPoint(300, 0), QPoint(255, 100)}) {
            // In order: right of the narrow result, which ends at x 511; on its top row; and at x
            // 255, the last column of the fitted picture.
            QTest::mousePress(w.previewStrip(), Qt::RightButton, {}, p);
            QTest::mouseRelease(w.previewStrip(), Qt::RightButton, {}, p);
        }
        QVERIFY(services.modalTitles.isEmpty());

        // Over the result: the enlarged view of the preview at the chosen factor.
        QTest::mousePress(w.previewStrip(), Qt::RightButton, {}, QPoint(300, 100));
        QTest::mouseRelease(w.previewStrip(), Qt::RightButton, {}, QPoint(300, 100));
        QCOMPARE(services.modalTitles, QStringList{QStringLiteral("Super size view")});
        // The narrow preview of 256x192 at twice its size.
        QCOMPARE(services.supersizeImage.size(), QSize(512, 384));
        QCOMPARE(services.supersizeImage, toQImage(superSizeImage(w.workspace().screen, 256, 0)));
    }

    void wideModesEnlargeTheWidePreview() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start({});
        w.setMode(353);  // geometry 2: the result reaches x 767
        // The same kind of press at x 600 does nothing in mode 0; here the result is 512 wide, so
        // x 700 belongs to it and the enlarged picture must be built from all 512 columns.
        QTest::mousePress(w.previewStrip(), Qt::RightButton, {}, QPoint(700, 100));
        QTest::mouseRelease(w.previewStrip(), Qt::RightButton, {}, QPoint(700, 100));
        QCOMPARE(services.modalTitles.size(), 1);
        QCOMPARE(services.supersizeImage, toQImage(superSizeImage(w.workspace().screen, 512, 0)));
    }

    // A larger window shows the strip at twice the size, crisp, with the tabs below it; the
    // gestures still find the pictures under the pointer.
    void enlargedWindowScalesThePreviews() {
        const QString path = writePicture(QStringLiteral("big.png"), twoToned(256, 192, 100));
        FakeServices services;
        ConverterWindow w(&services);
        w.start(path);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QSize normal = w.size();
        // One more strip width and height, 768 and 192, is exactly the room the strip needs to
        // double to 1536x384. The tabs move down by the same 192 and the bars right by 768.
        w.resize(normal + QSize(768, 192));
        // The new size reaches the window through the event loop, so the check is repeated until
        // it holds. The plain comparisons after it rely on the layout being done by then.
        QTRY_COMPARE(w.previewStrip()->size(), QSize(1536, 384));
        QCOMPARE(w.tabs()->geometry(), QRect(0, 392, 790, 311));
        QCOMPARE(w.progressBars()[0]->geometry(), QRect(770 + 768, 0, 8, 384));
        const QImage shown = w.previewStrip()->grab().toImage();
        const QImage strip = w.previewStrip()->surface();
        // x 99 and 100 are the last white and the first black column of the picture, where smooth
        // scaling would show a mixed colour. Each strip pixel is compared with the two diagonal
        // corners of its 2x2 block, for example (99,50) with (198,100) and (199,101).
        for (QPoint p : {QPoint(99, 50), QPoint(100, 50), QPoint(300, 150)})
            for (QPoint d : {QPoint(0, 0), QPoint(1, 1)})
                QCOMPARE(shown.pixel(p * 2 + d), strip.pixel(p));

        // Pointer positions have to be halved before they are compared with the pictures: 600,200
        // means 300,100 on the strip, which is on the result. Taken as it is, x 600 would be
        // beyond the narrow result and nothing would open.
        QTest::mousePress(w.previewStrip(), Qt::RightButton, {}, QPoint(600, 200));  // result x 300
        QTest::mouseRelease(w.previewStrip(), Qt::RightButton, {}, QPoint(600, 200));
        QCOMPARE(services.modalTitles, QStringList{QStringLiteral("Super size view")});
        blankTime(w);
        QTest::mousePress(w.centralWidget(), Qt::RightButton, {}, QPoint(400, 388));  // the gap above the tabs
        QTest::mouseRelease(w.centralWidget(), Qt::RightButton, {}, QPoint(400, 388));
        QVERIFY(!converted(w));
        QTest::mousePress(w.tabs(), Qt::RightButton, {}, QPoint(400, 100));  // over the tabs: converts
        QTest::mouseRelease(w.tabs(), Qt::RightButton, {}, QPoint(400, 100));
        QVERIFY(converted(w));

        w.resize(normal);
        QTRY_COMPARE(w.previewStrip()->size(), QSize(768, 192));
        QCOMPARE(w.tabs()->geometry(), QRect(0, 200, 790, 311));
    }

    // One control event that raises several panel signals converts once it is handled.
    void panelSignalsConvertAfterTheEvent() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start({});
        blankTime(w);
        emit w.settingsPanel()->workPictureChanged();
        emit w.settingsPanel()->settingsChanged();
        // The signals are delivered directly, so the panel's slots have run by now; a field still
        // blank shows that the conversion was put off. It may start only once control is back in
        // the event loop, which processEvents stands for here.
        QVERIFY(!converted(w));
        QCoreApplication::processEvents();
        QVERIFY(converted(w));
    }

    // With "Autoconvert" off a settings change waits for "Convert".
    void autoconvertOffWaitsForConvert() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start(writePicture(QStringLiteral("auto.png"), twoToned(256, 192, 100)));
        w.show();
        // Brings the page with the conversion settings to the front. The click on the check box
        // and the search for a visible slider both depend on it.
        w.tabs()->setCurrentIndex(3);
        QCheckBox* autoconvert = control<QCheckBox>(&w, QStringLiteral("Autoconvert"));
        QTest::mouseClick(autoconvert, Qt::LeftButton);
        QVERIFY(!autoconvert->isChecked());
        // Lets anything the click has put off run now, before the field is blanked; a conversion
        // arriving later would look as if the slider had caused it.
        QCoreApplication::processEvents();

        // Shows that moving the slider really reported a changed setting. Without this count, a
        // slider with no effect would pass for a conversion held back.
        QSignalSpy changed(w.settingsPanel(), &SettingsPanel::settingsChanged);
        blankTime(w);
        QSlider* slider = nullptr;
        // The loop does not stop at a match, so the last slider that is visible and enabled is
        // used. Disabled ones are passed over because they do not belong to the settings in force.
        for (QSlider* s : w.tabs()->widget(3)->findChildren<QSlider*>())
            if (s->isVisible() && s->isEnabled()) slider = s;
        QVERIFY(slider);
        // Goes to the end of the range the slider is not at, since setting the value it already
        // has would raise no signal. The same line further down moves it back again.
        slider->setValue(slider->value() == slider->maximum() ? slider->minimum() : slider->maximum());
        QCoreApplication::processEvents();
        QVERIFY(changed.count() > 0);
        QVERIFY(!converted(w));

        w.convertAction()->trigger();
        QVERIFY(converted(w));

        QTest::mouseClick(autoconvert, Qt::LeftButton);
        blankTime(w);
        slider->setValue(slider->value() == slider->maximum() ? slider->minimum() : slider->maximum());
        QCoreApplication::processEvents();
        QVERIFY(converted(w));
    }

    // "Automatic resize x/y" squeezes the whole picture, puts the offset back to 0,0 and
    // ignores dragging; the snap options cut and show the offset with its low bits cleared.
    void fittingAndSnapFromTheProcessingTab() {
        FakeServices services;
        ConverterWindow w(&services);
        w.start(writePicture(QStringLiteral("fit.png"), twoToned(640, 480, 320)));
        w.show();
        w.tabs()->setCurrentIndex(5);
        QWidget* strip = w.previewStrip();

        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(strip, QPoint(87, 95));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(87, 95));
        // 100 - 87 = 13 and 100 - 95 = 5. Neither is a multiple of 8, so the snap below has
        // something to cut off.
        QCOMPARE(w.pictureOffset(), (Point{13, 5}));

        QTest::mouseClick(control<QRadioButton>(&w, QStringLiteral("X: 8 pix")), Qt::LeftButton);
        // 13 with its low three bits cleared is 8, while y stays 5 because only the x snap was
        // chosen. The cut has to use the snapped position too and not just show it.
        QCOMPARE(w.statusField(4)->text(), QStringLiteral("Pos: 8,5"));
        QCOMPARE(w.fittedPictures().fittedView, cutRectangle(w.sourcePicture(), 8, 5, 256, 192));

        QTest::mouseClick(control<QRadioButton>(&w, QStringLiteral("Automatic resize x/y")), Qt::LeftButton);
        QCOMPARE(w.pictureOffset(), (Point{0, 0}));
        // The whole 640x480 picture is squeezed into the preview, so there is no part left to
        // choose. That is why the drag below must leave the offset at 0,0.
        QCOMPARE(w.fittedPictures().fittedView, stretchAreaAverage(w.sourcePicture(), 256, 192));
        QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(strip, QPoint(50, 50));
        QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(w.pictureOffset(), (Point{0, 0}));
    }

    void menuEntries() {
        FakeServices services;
        ConverterWindow w(&services);
        const QStringList captions{"Visit Vextor Homepage", "Vextor shop", "Make donation", "Mail to the author"};
        int enabled = 0;
        for (int i = 0; i < 4; ++i) {
            QAction* a = w.addressActions()[size_t(i)];
            QCOMPARE(a->text(), captions[i]);
            // The number of enabled entries is counted and not fixed, so the test holds whichever
            // of them have an address. Each enabled one must then have opened exactly one.
            enabled += a->isEnabled();
            a->trigger();  // a disabled entry does nothing
        }
        QCOMPARE(services.addresses.size(), enabled);
        for (const QUrl& u : services.addresses) QVERIFY(u.isValid() && !u.isEmpty());

        w.aboutAction()->trigger();
        QCOMPARE(services.modalTitles, QStringList{QStringLiteral("About Vextor")});
    }

    void aboutBox() {
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Vextor"));
        QCOMPARE(about.size(), QSize(620, 320));
        QCOMPARE(about.logo()->geometry(), QRect(20, 20, 579, 192));
        QCOMPARE(about.logo()->pixmap().size(), QSize(579, 192));
        QCOMPARE(about.notice()->text(), QStringLiteral("Vextor 2.11a. (c) the Vextor developers"));
        QCOMPARE(about.doneButton()->geometry(), QRect(540, 290, 35, 18));
        // The dialog has to be visible for the check after the click to mean anything: only then
        // does "no longer visible" show that the button closed it.
        about.show();
        QTest::mouseClick(about.doneButton(), Qt::LeftButton);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }

    void droppedFileIsOpened() {
        const QString path = writePicture(QStringLiteral("dropped.png"), twoToned(256, 192, 30));
        FakeServices services;
        ConverterWindow w(&services);
        w.start({});
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        // The events are sent straight to the window, which needs no real drag from the desktop.
        // The window must accept the enter event, because a real drag would otherwise never
        // deliver the drop.
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&w, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&w, &drop);
        // Checked repeatedly while events are processed, so the test also holds when the window
        // opens the file only after the drop event has returned.
        QTRY_COMPARE(w.windowTitle(), QStringLiteral("dropped: Vextor"));
        QVERIFY(services.requests.size() == 1);  // only the cancelled one at start
    }
};

// Provides main() with a QApplication, which the widgets need, and runs the private slots in the
// order they are declared. The moc file included after it is needed because the Q_OBJECT class is
// defined in a source file and not in a header.
QTEST_MAIN(TestConverterWindow)
#include "test_converter_window.moc"
