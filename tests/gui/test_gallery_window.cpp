// The converter's gallery window and "Best offset", driven offscreen.
#include <QAction>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <random>

#include "gui/converter_window.h"
#include "gui/gallery_window.h"
#include "gui/services.h"
#include "zx/render.h"

using namespace vextor;
using namespace vextor::gui;

namespace {

// Records boxes instead of showing them.
class QuietServices : public Services {
public:
    QStringList messages;
    void message(QWidget*, const QString& title, const QString& text) override { messages << title + ": " + text; }
    int runModal(QDialog&) override { return 0; }
    bool question(QWidget*, const QString&, const QString&) override { return false; }
};

// A screen in the Spectrum palette that keeps the attribute rules (two BRIGHT colours per 8x8
// cell, as the "Always" bright method makes them), tiled over a width x height picture from (dx, dy).
QImage shiftedClashFree(int dx, int dy, int width, int height) {
    std::mt19937 random(11);
    std::vector<uint32_t> cells(32 * 24 * 3);
    for (size_t i = 0; i < cells.size(); i += 3) {
        cells[i] = 1;
        cells[i + 1] = random() % 8;
        cells[i + 2] = (cells[i + 1] + 1 + random() % 7) % 8;
    }
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int sx = ((x - dx) % 256 + 256) % 256, sy = ((y - dy) % 192 + 192) % 192;
            const size_t cell = size_t(sy / 8 * 32 + sx / 8) * 3;
            const bool ink = ((sx * 7 + sy * 13) ^ (sx >> 2)) % 3 == 0;
            const uint32_t c = zxColour(int(cells[cell + (ink ? 1 : 2)]), int(cells[cell]));
            image.setPixel(x, y, qRgb(redOf(c), greenOf(c), blueOf(c)));
        }
    return image;
}

}  // namespace

class TestGalleryWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString writePicture(const QString& name, const QImage& image) {
        const QString path = dir_.filePath(name);
        if (!image.save(path, "PNG")) qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void showsTheTabsModesAndChoosesOne() {
        QuietServices services;
        ConverterWindow w(&services);
        w.start(writePicture(QStringLiteral("photo.png"), shiftedClashFree(0, 0, 320, 240)));
        w.tabs()->setCurrentIndex(0);
        w.galleryAction()->trigger();
        GalleryWindow* gallery = w.gallery();
        QVERIFY(gallery && gallery->isVisible());
        QSignalSpy refreshed(gallery, &GalleryWindow::refreshed);
        QVERIFY(refreshed.wait(20000));
        QCOMPARE(gallery->shownModes().size(), size_t(50));  // the six groups of "ZX Conv. modes"
        QToolButton* thumb = gallery->thumbnail(14);
        QVERIFY(thumb && !thumb->icon().isNull());
        QVERIFY(thumb->text().startsWith(QStringLiteral("14 Errdiff col\n\u0394E ")));
        QVERIFY(!gallery->thumbnail(300));
        QVERIFY(gallery->thumbnail(0)->isChecked());  // the converter's mode
        // A long label is cut short rather than widening its column off the window.
        QToolButton* longLabel = gallery->thumbnail(203);
        QVERIFY(longLabel->text().contains(QChar(0x2026)));
        QCOMPARE(longLabel->width(), GalleryWindow::kCellWidth);
        QVERIFY(longLabel->toolTip().startsWith(QStringLiteral("203 Col. OrdDith Multichrome RGB3")));

        QTest::mouseClick(thumb, Qt::LeftButton);
        QCOMPARE(w.mode(), 14);
        QVERIFY(w.modeButton(14)->isChecked());
        QVERIFY(thumb->isChecked());
        QVERIFY(!gallery->thumbnail(0)->isChecked());
        QVERIFY(w.statusField(5)->text().startsWith(QStringLiteral("\u0394E ")));
        QVERIFY(w.statusField(5)->toolTip().contains(QStringLiteral("blur")));
        // Every thumbnail carries its place (equals share one).
        int firsts = 0;
        for (int mode : gallery->shownModes()) {
            QVERIFY(gallery->thumbnail(mode)->text().contains(QStringLiteral("  #")));
            firsts += gallery->thumbnail(mode)->text().endsWith(QStringLiteral("  #1"));
        }
        QVERIFY(firsts >= 1);

        // A slider converts again, and the thumbnails follow.
        QVERIFY(refreshed.wait(20000) || !gallery->busy());
        const QString before = gallery->thumbnail(7)->text();
        refreshed.clear();
        QSlider* brightness = nullptr;
        QWidget* settingsTab = nullptr;
        for (int i = 0; i < w.tabs()->count(); ++i)
            if (w.tabs()->tabText(i) == QStringLiteral("Conversion settings")) settingsTab = w.tabs()->widget(i);
        QVERIFY(settingsTab);
        for (QSlider* s : settingsTab->findChildren<QSlider*>())
            if (s->isEnabled() && !brightness) brightness = s;
        QVERIFY(brightness);
        brightness->setValue(brightness->minimum());
        QVERIFY(refreshed.wait(20000));
        while (gallery->busy()) QVERIFY(refreshed.wait(20000));
        QVERIFY(gallery->thumbnail(7)->text() != before);

        // The SAM tab shows its own fifteen.
        w.tabs()->setCurrentIndex(1);
        gallery->refresh();
        while (gallery->shownModes().size() != 15 || gallery->busy()) QVERIFY(refreshed.wait(20000));
        QVERIFY(gallery->thumbnail(402));

        // The best-quality tab its own six.
        w.tabs()->setCurrentIndex(2);
        gallery->refresh();
        while (gallery->shownModes() != std::vector<int>{500, 501, 502, 503, 504, 505} || gallery->busy())
            QVERIFY(refreshed.wait(20000));
        QVERIFY(services.messages.isEmpty());
    }

    // A clash-free screen placed 3 right and 5 down in a larger picture: the search puts the
    // picture back on the grid, where "Colour solid" reproduces it exactly.
    void bestOffsetFindsTheShift() {
        QuietServices services;
        ConverterWindow w(&services);
        w.start(writePicture(QStringLiteral("shifted.png"), shiftedClashFree(3, 5, 272, 208)));
        w.setMode(6);
        QVERIFY(w.statusField(5)->text() != QStringLiteral("\u0394E 0.0"));
        w.bestOffsetAction()->trigger();
        QCOMPARE(w.pictureOffset(), (Point{3, 5}));
        QCOMPARE(w.statusField(4)->text(), QStringLiteral("Pos: 3,5"));
        QCOMPARE(w.statusField(5)->text(), QStringLiteral("\u0394E 0.0"));
    }
};

QTEST_MAIN(TestGalleryWindow)
#include "test_gallery_window.moc"
