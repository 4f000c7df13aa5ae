/*
 * Drives the Murrel window through its count field and its single button, with the file dialog and
 * error box replaced by WindowHarness. One click asks for a file, checks the count and runs the
 * whole separation in that file's folder, so the tests set next and the count text first, then
 * look at the files, the errors and the picture shown.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "murrel/murrel_window.h"
#include "tools/common/qt_test_main.h"
#include "tools/common/tool_test_support.h"
#include "tools/common/window_harness.h"

namespace vextor::murrel {
namespace {

using namespace vextor::tools::testing;

// Object names tie these helpers to the window; a renamed control would come back as a null
// pointer.
struct Harness : WindowHarness<MurrelWindow> {
    QLineEdit* count() { return control<QLineEdit>("count"); }
    QPushButton* start() { return control<QPushButton>("start"); }
};

TEST(MurrelWindow, ControlsTextsAndPlaces) {
    Harness h;
    EXPECT_EQ(h.window.windowTitle(), QStringLiteral("Murrel"));
    EXPECT_EQ(h.window.minimumSize(), QSize(270, 240));
    EXPECT_EQ(h.window.maximumSize(), QSize(270, 240));
    EXPECT_FALSE(h.window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(h.window.findChild<QWidget*>("picture")->geometry(), QRect(8, 8, 256, 192));
    EXPECT_EQ(h.start()->text(), QStringLiteral("Пуск!"));
    EXPECT_EQ(h.start()->geometry(), QRect(8, 208, 75, 25));
    EXPECT_EQ(h.count()->text(), QStringLiteral("5"));
    EXPECT_EQ(h.count()->geometry(), QRect(184, 208, 81, 21));
    const auto* label = h.window.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Сколько статдий:"));
    EXPECT_EQ(label->pos(), QPoint(88, 212));
}

TEST(MurrelWindow, StartSeparatesTheChosenFilesSeries) {
    ScratchDir dir;
    auto frame1 = randomScreen(1);
    auto frame2 = frame1;
    // Changes the eight pixels at the top left, so the two frames differ in one byte.
    frame2[size_t(bitmapOffset(0, 0))] ^= 0xFF;
    writeBytes(dir / "1.scr", frame1);
    writeBytes(dir / "2.scr", frame2);
    Harness h;
    h.count()->setText(QStringLiteral("258"));  // counts as 2
    h.next = qpath(dir / "2.scr");
    h.start()->click();

    EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join('\n').toStdString();
    EXPECT_EQ(filesIn(dir.path()), 5u);  // 1.scr 2.scr 1.bmp 2.bmp zadnik.scr
    EXPECT_EQ(readBytes(dir / "zadnik.scr").size(), 6912u);
    // The picture of the last frame stays in the window after the run.
    EXPECT_EQ(h.shownPicture(), QImage(qpath(dir / "2.bmp")).convertToFormat(QImage::Format_RGB32));
}

TEST(MurrelWindow, RefusedCountOrCancelWritesNothing) {
    ScratchDir dir;
    writeBytes(dir / "1.scr", randomScreen(1));
    Harness h;

    // An empty path is what a cancelled dialog returns; it ends the click without an error.
    h.next = QString();
    h.start()->click();
    EXPECT_TRUE(h.errors.isEmpty());

    h.next = qpath(dir / "1.scr");
    for (const char* text : {"0", "101", "five"}) {
        h.count()->setText(QString::fromLatin1(text));
        h.start()->click();
    }
    EXPECT_EQ(h.errors.size(), 3);
    // One cancelled click and three refused counts: the dialog opens each time, so the count is
    // judged only after a file has been chosen.
    EXPECT_EQ(h.dialogs, 4);
    EXPECT_EQ(filesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace vextor::murrel

// Provides main(), so the QApplication is in place before any test constructs a MurrelWindow.
VEXTOR_TOOLS_QT_TEST_MAIN
