/*
 * Drives the Kinetra window through its real buttons and number fields, with the file dialog and
 * the error box replaced by WindowHarness. A test puts a path in next, clicks open, then reads the
 * fields, the collected errors and the grabbed picture; clicking convert must leave numbered BMP
 * files beside the chosen screen. The order matters, because convert stays disabled until a series
 * has been opened. Black pixel counts and Qt's own reading of the saved files tie what is shown to
 * what is written.
 */
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "kinetra/kinetra_window.h"
#include "tools/common/qt_test_main.h"
#include "tools/common/tool_test_support.h"
#include "tools/common/window_harness.h"

namespace vextor::kinetra {
namespace {

using namespace vextor::tools::testing;

// Finds controls by object name, so those names are part of what the tests rely on: an unknown
// name or a wrong type gives a null pointer. The base class's callbacks hold its this pointer, so
// a Harness must stay where it was constructed.
struct Harness : WindowHarness<KinetraWindow> {
    QSpinBox* field(const char* name) { return control<QSpinBox>(name); }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
};

TEST(KinetraWindow, ControlsTextsAndPlaces) {
    Harness h;
    EXPECT_EQ(h.window.windowTitle(), QStringLiteral("Kinetra 0.0.3"));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(h.window.minimumSize(), QSize(274, 298));
    EXPECT_EQ(h.window.maximumSize(), QSize(274, 298));
    EXPECT_FALSE(h.window.windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(h.window.findChild<QWidget*>("picture")->geometry(), QRect(8, 8, 256, 216));
    EXPECT_EQ(h.field("first")->geometry(), QRect(40, 232, 73, 22));
    EXPECT_EQ(h.field("last")->geometry(), QRect(192, 232, 65, 22));
    EXPECT_EQ(h.field("first")->value(), 1);
    EXPECT_EQ(h.field("last")->value(), 1);
    // A QSpinBox clamps values to its limits, by default 0 to 99, so the fields need the wide
    // range to hold larger or negative frame numbers.
    EXPECT_EQ(h.field("first")->minimum(), INT_MIN);
    EXPECT_EQ(h.field("last")->maximum(), INT_MAX);

    EXPECT_EQ(h.button("open")->text(), QStringLiteral("Открыть"));
    EXPECT_EQ(h.button("open")->geometry(), QRect(16, 264, 75, 25));
    EXPECT_EQ(h.button("convert")->text(), QStringLiteral("Конвертировать"));
    EXPECT_EQ(h.button("convert")->geometry(), QRect(168, 264, 91, 25));
    EXPECT_FALSE(h.button("convert")->isEnabled());

    // Labels are looked up by their text. A text that is not there gives QPoint(0, 0), which
    // matches neither expected place.
    QMap<QString, QPoint> labels;
    for (auto* label : h.window.findChildren<QLabel*>()) labels[label->text()] = label->pos();
    EXPECT_EQ(labels.value(QStringLiteral("От")), QPoint(16, 236));
    EXPECT_EQ(labels.value(QStringLiteral("До")), QPoint(168, 236));
}

TEST(KinetraWindow, OpenSetsTheRangeAndConvertWritesIt) {
    ScratchDir dir;
    for (const char* name : {"3.scr", "7.scr", "12.scr"}) writeBytes(dir / name, randomScreen(7));
    Harness h;
    // The replaced dialog returns next at the moment of the click, so the path must be set first.
    h.next = qpath(dir / "7.scr");
    h.button("open")->click();

    EXPECT_TRUE(h.errors.isEmpty());
    EXPECT_EQ(h.field("first")->value(), 7);
    EXPECT_EQ(h.field("last")->value(), 12);
    EXPECT_TRUE(h.button("convert")->isEnabled());

    // The prompt is written in black around row 100 and nowhere far from it.
    const QImage prompt = h.shownPicture();
    int blackRowsNear100 = 0, blackElsewhere = 0;
    for (int y = 0; y < prompt.height(); ++y)
        for (int x = 0; x < prompt.width(); ++x) {
            const QRgb rgb = prompt.pixel(x, y);
            // Just two colours are allowed, so the prompt's text must be drawn without smoothed
            // edges.
            ASSERT_TRUE(rgb == qRgb(0, 0, 0) || rgb == qRgb(255, 255, 255)) << x << "," << y;
            if (rgb == qRgb(0, 0, 0)) ++(y >= 100 && y < 120 ? blackRowsNear100 : blackElsewhere);
        }
    // A lower bound instead of an exact count, as the number of black pixels depends on the font.
    EXPECT_GT(blackRowsNear100, 50);
    EXPECT_EQ(blackElsewhere, 0);

    h.field("first")->setValue(6);  // 6.scr is missing: its picture is the prompt picture
    // Convert takes its range from the fields as they stand now, not as open left them, so the run
    // begins at 6.
    h.button("convert")->click();
    EXPECT_TRUE(h.errors.isEmpty()) << h.errors.join('\n').toStdString();
    for (int n = 6; n <= 12; ++n) EXPECT_TRUE(fs::exists(dir / (std::to_string(n) + ".bmp"))) << n;
    EXPECT_GT(decodeBmp(dir / "6.bmp").blackCount(), 50);
    // The window is left showing the last picture saved.
    EXPECT_EQ(h.shownPicture(), QImage(qpath(dir / "12.bmp")).convertToFormat(QImage::Format_RGB32));
}

TEST(KinetraWindow, NameThatIsNoNumberOrCancelChangesNothing) {
    ScratchDir dir;
    writeBytes(dir / "abc.scr", blankScreen());
    writeBytes(dir / "4.scr", blankScreen());
    Harness h;

    h.next = qpath(dir / "abc.scr");
    h.button("open")->click();
    ASSERT_EQ(h.errors.size(), 1);
    EXPECT_TRUE(h.errors.front().contains(QStringLiteral("abc.scr")));
    EXPECT_EQ(h.field("first")->value(), 1);
    EXPECT_EQ(h.field("last")->value(), 1);
    EXPECT_FALSE(h.button("convert")->isEnabled());

    h.next = qpath(dir / "4.scr");
    h.button("open")->click();
    EXPECT_EQ(h.field("first")->value(), 4);
    // With a series already open, a refused name and a cancelled dialog, which returns an empty
    // string, must both leave that series ready to convert.
    for (const QString& next : {qpath(dir / "abc.scr"), QString()}) {
        h.next = next;
        h.button("open")->click();
        EXPECT_EQ(h.field("first")->value(), 4);
        EXPECT_EQ(h.field("last")->value(), 4);
        EXPECT_TRUE(h.button("convert")->isEnabled());
    }
    // The two choices of abc.scr give one error each; cancelling reports nothing.
    EXPECT_EQ(h.errors.size(), 2);
}

}  // namespace
}  // namespace vextor::kinetra

// Supplies main() for this test program. The offscreen platform is set before QApplication is
// constructed, and QApplication exists before the tests create a window, as Qt requires.
VEXTOR_TOOLS_QT_TEST_MAIN
