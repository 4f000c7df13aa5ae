// The converter window's animation variant driven offscreen: set-up, preview, saving run,
// abort and header errors, and the controls given back on every way out.
#include <cstdlib>
#include <functional>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "../core/test_anim_fixture.h"
#include "gui/converter_window.h"
#include "gui/preview_strip.h"
#include "gui/run_answers.h"
#include "gui/services.h"
#include "formats/raw_layouts.h"

using namespace vextor;
using namespace vextor::gui;

namespace {

class FakeServices : public Services {
public:
    QStringList answers;
    QList<QPair<QString, QString>> messages;
    QString openFileRequest(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void message(QWidget*, const QString& title, const QString& text) override { messages.append({title, text}); }
    bool question(QWidget*, const QString&, const QString&) override { return true; }
    QList<RunAnswer> runAnswers;  // an exhausted queue answers Cancel
    QStringList runQuestions;
    int questionMs = 0;           // how long each run question stays open
    std::function<void()> onRunQuestion;
    int choose(QWidget*, const QString&, const QString& text, const QStringList& buttons) override {
        if (buttons != QStringList{"Yes", "Yes to all", "No", "No to all", "Cancel"}) qFatal("not the run's question");
        runQuestions << text;
        if (onRunQuestion) onRunQuestion();
        QTest::qSleep(questionMs);
        return int(runAnswers.isEmpty() ? RunAnswer::Cancel : runAnswers.takeFirst());
    }
    int runModal(QDialog&) override { return 0; }
    void openAddress(const QUrl&) override {}
};

// An H.264 clip of ffmpeg's test pattern; false when ffmpeg or its encoder is missing.
bool makeClip(const QString& path, const QString& size, int frames) {
    const QString make = QStringLiteral("ffmpeg -v error -y -f lavfi -i testsrc2=size=%1:rate=10 -frames:v %2 "
                                        "-c:v libx264 -pix_fmt yuv420p '%3' >/dev/null 2>&1")
                             .arg(size)
                             .arg(frames)
                             .arg(path);
    return std::system(make.toLocal8Bit().constData()) == 0;
}

// findChild gives null for an unknown name and the callers use the result at once, so these names
// must match the object names set in the window.
QWidget* named(ConverterWindow& w, const char* name) { return w.findChild<QWidget*>(QString::fromLatin1(name)); }

// Opens `input` through the file request with `folder` as the working directory, runs
// `inPreview` in the preview loop, then "Save now"; returns once the animation has ended.
void saveAnimation(ConverterWindow& w, FakeServices& services, const QString& input, const QString& folder,
                   const std::function<void()>& inPreview = {}) {
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(folder);
    services.answers << input;
    w.show();
    QTimer::singleShot(0, [&] {
        if (inPreview) inPreview();
        QTest::mouseClick(qobject_cast<QAbstractButton*>(named(w, "saveNow")), Qt::LeftButton);
    });
    w.start(QString());
    QDir::setCurrent(oldCwd);
}

}  // namespace

class TestAnimation : public QObject {
    Q_OBJECT
private slots:
    void savingRunWritesEveryFrameAndGivesTheControlsBack() {
        QTemporaryDir dir;
        const QString avi = dir.filePath("clip.avi");
        testanim::writeBytes(avi.toStdString(), testanim::handMadeAvi({.frames = 3}));
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
        FakeServices services;
        services.answers << avi;
        ConverterWindow w(&services);
        w.show();
        w.setStatusText(2, QStringLiteral("old.scr saved"));
        w.setStatusText(3, QStringLiteral("9/9  1.0/s  0:00 left"));
        bool checked = false;
        QTimer::singleShot(0, [&] {
            // The title, the time and the quality figure are the animation's; nothing of before stays.
            QCOMPARE(w.windowTitle(), QStringLiteral("clip: Vextor"));
            QVERIFY(w.statusField(1)->text().startsWith(QStringLiteral("Conversion Time:")));
            QVERIFY(w.statusField(2)->text().isEmpty() && w.statusField(3)->text().isEmpty());
            QVERIFY(w.statusField(5)->text().startsWith(QStringLiteral("\u0394E ")));
            // In the preview loop: mode 0, the excluded groups and the editors off.
            QCOMPARE(w.mode(), 0);
            QVERIFY(w.modeButton(0)->isChecked());
            QVERIFY(!named(w, "painter")->isEnabled());
            QVERIFY(!named(w, "tapeName")->isEnabled());
            QVERIFY(!w.modeButton(100)->isEnabled());
            QVERIFY(!w.modeButton(250)->isEnabled());
            QVERIFY(w.modeButton(7)->isEnabled());
            QVERIFY(named(w, "compressedSave0")->parentWidget() && !named(w, "compressedSave0")->parentWidget()->isEnabled());
            w.modeButton(7)->click();
            QCOMPARE(w.mode(), 7);
            QVERIFY(!named(w, "painter")->isEnabled());
            checked = true;
            QTest::mouseClick(qobject_cast<QAbstractButton*>(named(w, "saveNow")), Qt::LeftButton);
        });
        w.start(QString());
        QVERIFY(checked);
        for (int k = 1; k <= 3; ++k)
            QVERIFY(QFile::exists(dir.filePath(QStringLiteral("00000000%1.scr").arg(k))));
        QCOMPARE(QFile(dir.filePath("000000003.scr")).size(), qint64(6912));
        QVERIFY(!services.messages.isEmpty());
        QCOMPARE(services.messages.last(), qMakePair(QStringLiteral("Done"), QStringLiteral("File conversion finished")));
        QVERIFY(named(w, "painter")->isEnabled());
        QVERIFY(w.modeButton(100)->isEnabled());
        QVERIFY(named(w, "tapeName")->isEnabled());
        QDir::setCurrent(oldCwd);
    }

    // A video goes the same way: its frames fitted, saved one file each, and the status shows
    // the figures of the run (count, rate, time left).
    void videoSavedFrameByFrame() {
        QTemporaryDir dir;
        const QString clip = dir.filePath("clip.mp4");
        if (!makeClip(clip, QStringLiteral("320x240"), 4)) QSKIP("ffmpeg with libx264 is not installed");
        FakeServices services;
        ConverterWindow w(&services);
        saveAnimation(w, services, clip, dir.path());
        for (int k = 1; k <= 4; ++k) QVERIFY(QFile::exists(dir.filePath(QStringLiteral("00000000%1.scr").arg(k))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("000000005.scr"))));
        QCOMPARE(services.messages.last(), qMakePair(QStringLiteral("Done"), QStringLiteral("File conversion finished")));
        QVERIFY(w.statusField(3)->text().startsWith(QStringLiteral("4/4  ")));
    }

    // A video larger than the screen is fitted and moved like a picture, and the run starts at
    // the frame chosen; every saved frame is fitted as the preview showed it.
    void videoFittedDraggedAndStartedLater() {
        QTemporaryDir dir;
        const QString clip = dir.filePath("big.mp4");
        if (!makeClip(clip, QStringLiteral("640x480"), 5)) QSKIP("ffmpeg with libx264 is not installed");
        FakeServices services;
        ConverterWindow w(&services);
        std::vector<uint8_t> preview;
        saveAnimation(w, services, clip, dir.path(), [&] {
            QCOMPARE(w.sourcePicture().width, 640);  // the frame as the video holds it
            auto* original = w.findChild<QRadioButton*>(QStringLiteral("originalSize"));
            QVERIFY(original->isEnabled());
            QTest::mousePress(w.previewStrip(), Qt::LeftButton, {}, QPoint(200, 150));
            QTest::mouseMove(w.previewStrip(), QPoint(100, 100));
            QTest::mouseRelease(w.previewStrip(), Qt::LeftButton, {}, QPoint(100, 100));
            QCOMPARE(w.pictureOffset(), (Point{100, 50}));
            const RgbImage moved = w.fittedPictures().fittedView;
            w.findChild<QRadioButton*>(QStringLiteral("autoResize"))->click();
            QVERIFY(!(w.fittedPictures().fittedView == moved));
            auto* start = w.findChild<QSlider*>(QStringLiteral("startFrame"));
            QVERIFY(start->isEnabled());
            QCOMPARE(start->maximum(), 5);
            start->setValue(4);
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("startFrameText"))->text(), QStringLiteral("Frame 4 of 5"));
            start->setValue(2);  // back: the video is read again from its start
            QCOMPARE(w.findChild<QLabel*>(QStringLiteral("startFrameText"))->text(), QStringLiteral("Frame 2 of 5"));
            Screen shown = w.workspace().screen;
            preview = buildRawImage(shown, 0, RawOptions{});
        });
        QVERIFY(!preview.empty());
        QStringList saved = QDir(dir.path()).entryList({QStringLiteral("*.scr")});
        QCOMPARE(saved, (QStringList{"000000001.scr", "000000002.scr", "000000003.scr", "000000004.scr"}));
        QFile first(dir.filePath(QStringLiteral("000000001.scr")));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray bytes = first.readAll();
        QCOMPARE(bytes.left(6144), QByteArray(reinterpret_cast<const char*>(preview.data()), 6144));
        QCOMPARE(services.messages.last(), qMakePair(QStringLiteral("Done"), QStringLiteral("File conversion finished")));
        // The converter's own picture and the slider's off state come back.
        QVERIFY(!w.findChild<QSlider*>(QStringLiteral("startFrame"))->isEnabled());
        QVERIFY(w.sourcePicture().width != 640);
    }

    void openAbortsAndHeaderErrorsEnd() {
        QTemporaryDir dir;
        const QString avi = dir.filePath("clip.avi");
        testanim::writeBytes(avi.toStdString(), testanim::handMadeAvi({.frames = 2}));
        FakeServices services;
        services.answers << avi << QString::fromUtf8(VEXTOR_FIXTURES "/anim/size_320x240.avi");
        ConverterWindow w(&services);
        w.show();
        // Open, triggered inside the preview loop, aborts the first clip, and the request that
        // follows takes the second answer.
        QTimer::singleShot(0, [&] { w.openAction()->trigger(); });
        w.start(QString());
        // The aborted clip adds only its error box. The oversized one adds its header error and
        // then the closing "Done", which makes three.
        QCOMPARE(services.messages.size(), 3);
        QCOMPARE(services.messages[0], qMakePair(QStringLiteral("Error"), QStringLiteral("Conversion aborted")));
        QCOMPARE(services.messages[1], qMakePair(QStringLiteral("Error"),
                                                 QStringLiteral("Anim must be 256x192 pixels or smaller, current: 320x240")));
        QCOMPARE(services.messages[2], qMakePair(QStringLiteral("Done"), QStringLiteral("File conversion finished")));
        QVERIFY(named(w, "painter")->isEnabled());
        QVERIFY(w.modeButton(350)->isEnabled());
    }

    // A second run into the same folder: one question for all with "Yes to all" or "No to all";
    // No keeps that file and goes on; Cancel stops the run, which then says so.
    void runOverwriteAnswers_data() {
        QTest::addColumn<QList<RunAnswer>>("answers");
        QTest::addColumn<QString>("replaced");  // per frame: r replaced, k kept
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("end");
        using A = RunAnswer;
        QTest::newRow("yes to all") << QList<A>{A::YesToAll} << "rrrrr" << 1 << "File conversion finished";
        QTest::newRow("no to all") << QList<A>{A::NoToAll} << "kkkkk" << 1 << "File conversion finished";
        QTest::newRow("no goes on") << QList<A>{A::No, A::Yes, A::No, A::Yes, A::No} << "krkrk" << 5
                                    << "File conversion finished";
        QTest::newRow("then no to all") << QList<A>{A::Yes, A::NoToAll} << "rkkkk" << 2 << "File conversion finished";
        QTest::newRow("cancel") << QList<A>{A::Yes, A::Cancel} << "rkkkk" << 2 << "Conversion aborted";
    }
    void runOverwriteAnswers() {
        QFETCH(QList<RunAnswer>, answers);
        QFETCH(QString, replaced);
        QFETCH(int, questions);
        QFETCH(QString, end);
        QTemporaryDir dir;
        const QString avi = dir.filePath("clip.avi");
        testanim::writeBytes(avi.toStdString(), testanim::handMadeAvi({.frames = 5}));
        auto frame = [&](int k) { return dir.filePath(QStringLiteral("00000000%1.scr").arg(k)); };
        for (int k = 1; k <= 5; ++k) testanim::writeBytes(frame(k).toStdString(), {'o', 'l', 'd'});
        FakeServices services;
        services.runAnswers = answers;
        ConverterWindow w(&services);
        saveAnimation(w, services, avi, dir.path());
        QString seen;
        for (int k = 1; k <= 5; ++k) seen += QFileInfo(frame(k)).size() == 6912 ? 'r' : 'k';
        QCOMPARE(seen, replaced);
        QCOMPARE(services.runQuestions.size(), questions);
        QVERIFY(services.runQuestions[0].contains(frame(1)));
        // The kept files raise no box of their own; the run ends with one message.
        QCOMPARE(services.messages, (QList<QPair<QString, QString>>{{end == "Conversion aborted" ? "Error" : "Done", end}}));
    }

    // "Open" during the saving run stops it after the frame in hand; the run says it was stopped.
    void openStopsTheSavingRun() {
        QTemporaryDir dir;
        const QString avi = dir.filePath("clip.avi");
        testanim::writeBytes(avi.toStdString(), testanim::handMadeAvi({.frames = 5}));
        testanim::writeBytes(dir.filePath(QStringLiteral("000000002.scr")).toStdString(), {'o'});
        FakeServices services;
        services.runAnswers = {RunAnswer::Yes};
        ConverterWindow w(&services);
        services.onRunQuestion = [&] { w.openAction()->trigger(); };  // at frame 2
        saveAnimation(w, services, avi, dir.path());
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.scr")}), (QStringList{"000000001.scr", "000000002.scr"}));
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("000000002.scr"))).size(), 6912);
        QCOMPARE(services.messages, (QList<QPair<QString, QString>>{{"Error", "Conversion aborted"}}));
    }

    // The time a question is open is no part of a frame's time or of the time left.
    void estimateLeavesOutQuestionTime() {
        QTemporaryDir dir;
        const QString avi = dir.filePath("clip.avi");
        testanim::writeBytes(avi.toStdString(), testanim::handMadeAvi({.frames = 5}));
        for (int k = 1; k <= 5; ++k)
            testanim::writeBytes(dir.filePath(QStringLiteral("00000000%1.scr").arg(k)).toStdString(), {'o'});
        FakeServices services;
        services.runAnswers = {RunAnswer::Yes, RunAnswer::Yes, RunAnswer::Yes, RunAnswer::Yes, RunAnswer::Yes};
        services.questionMs = 1500;
        ConverterWindow w(&services);
        // At frame 5's question the status shows frame 4's figures.
        QString time, progress;
        services.onRunQuestion = [&] {
            time = w.statusField(1)->text();
            progress = w.statusField(3)->text();
        };
        saveAnimation(w, services, avi, dir.path());
        QCOMPARE(services.runQuestions.size(), 5);
        QVERIFY2(time.startsWith(QStringLiteral("Frame conversion Time:")), qPrintable(time));
        QVERIFY2(time.mid(22).chopped(2).toInt() < 1500, qPrintable(time));
        QVERIFY2(progress.startsWith(QStringLiteral("4/5  ")) && progress.endsWith(QStringLiteral(" 0:00 left")),
                 qPrintable(progress));
    }
};

// Supplies main with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestAnimation)
#include "test_animation.moc"
