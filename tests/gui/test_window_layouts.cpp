// Walks every page of the converter and the viewer and fails on a control that overlaps a
// sibling, sticks out of its parent or is too narrow for its own text at the fonts in use.
// Run it at QT_SCALE_FACTOR=2 too: fonts round differently there.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "anim/anim_run.h"
#include "base/progress_meter.h"
#include "gui/converter_window.h"
#include "gui/services.h"
#include "gui/viewer_window.h"
#include "modes/driver.h"
#include "modes/mode_table.h"
#include "picture/fitting.h"
#include "quality/quality_figure.h"

using namespace vextor;
using namespace vextor::gui;

namespace {

class QuietServices : public Services {
public:
    void message(QWidget*, const QString&, const QString&) override {}
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    int runModal(QDialog&) override { return 0; }
    void openAddress(const QUrl&) override {}
};

QString nameOf(const QWidget* w) {
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
    return QStringLiteral("%1 \"%2\" %3 at %4,%5 %6x%7")
        .arg(QString::fromLatin1(w->metaObject()->className()), text, w->objectName())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// Width a control needs to show its text whole; 0 for controls without one.
int neededWidth(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    const QStyle* style = w->style();
    if (auto* b = qobject_cast<const QCheckBox*>(w))
        return style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) + fm.horizontalAdvance(b->text());
    if (auto* b = qobject_cast<const QRadioButton*>(w))
        return style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) + fm.horizontalAdvance(b->text());
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        const int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        return b->text().isEmpty() ? 0 : fm.horizontalAdvance(b->text()) + icon + 4;
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull()) return 0;
        return fm.horizontalAdvance(l->text()) + 2 * l->frameWidth() + std::max(0, l->indent()) +
               2 * l->margin();
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title().isEmpty() ? 0 : fm.horizontalAdvance(g->title()) + 12;
    if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        const QMargins m = e->textMargins();
        return fm.horizontalAdvance(e->text()) + m.left() + m.right() + 8;
    }
    // A list shows its current entry; the others appear in the wider drop-down.
    if (auto* c = qobject_cast<const QComboBox*>(w)) return fm.horizontalAdvance(c->currentText()) + 24;
    return 0;
}

// A frame's line runs below its caption, through whatever is drawn higher up; the round or
// square mark of a radio button or check box is see-through, so it must start below the line.
bool markCutByFrame(const QWidget* w, const QWidget* parent) {
    const auto* frame = qobject_cast<const QGroupBox*>(parent);
    const bool radio = qobject_cast<const QRadioButton*>(w);
    if (!frame || (!radio && !qobject_cast<const QCheckBox*>(w))) return false;
    QStyleOptionButton option;
    option.initFrom(w);
    const QRect mark = w->style()->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                                  &option, w);
    return w->y() + mark.top() < frame->contentsRect().top();
}

// Containers whose children are the window's own controls; other widgets are leaves.
bool isContainer(const QWidget* w) {
    return qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QWidget::staticMetaObject;
}

void walk(const QWidget* parent, QStringList& faults) {
    QList<const QWidget*> shown;
    for (const QObject* o : parent->children()) {
        auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(parent) || w->inherits("QTabBar") || w->inherits("QStackedWidget"))
            continue;
        shown << w;
    }
    const QRect room = parent->rect();
    for (const QWidget* w : shown) {
        if (!room.contains(w->geometry()))
            faults << nameOf(w) + QStringLiteral(" lies outside its parent ") + nameOf(parent);
        if (const int need = neededWidth(w); need > w->width())
            faults << nameOf(w) + QStringLiteral(" needs %1 pixels for its text").arg(need);
        if (markCutByFrame(w, parent)) faults << nameOf(w) + QStringLiteral(" is cut by the line of its frame");
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                faults << nameOf(shown[i]) + QStringLiteral(" overlaps ") + nameOf(shown[j]);
    for (const QWidget* w : shown)
        if (isContainer(w)) walk(w, faults);
}

// Every page of a tab control, each shown in turn, and the tab titles whole.
QStringList walkPages(QTabWidget* tabs) {
    QStringList faults;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QWidget* page = tabs->widget(i);
        const QRect tab = tabs->tabBar()->tabRect(i);
        if (tabs->tabBar()->fontMetrics().horizontalAdvance(tabs->tabText(i)) > tab.width())
            faults << QStringLiteral("tab \"%1\" is cut").arg(tabs->tabText(i));
        QStringList pageFaults;
        walk(page, pageFaults);
        for (const QString& f : pageFaults) faults << tabs->tabText(i) + QStringLiteral(": ") + f;
    }
    return faults;
}

// Each fault on its own line: the failure message alone would be cut short.
void expectNoFaults(const QStringList& faults) {
    for (const QString& f : faults) qWarning("%s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 layout faults").arg(faults.size())));
}

}  // namespace

class TestWindowLayouts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The settings tabs change their rows, labels and option groups with the mode, so every
    // mode's panel is walked.
    void converterPagesInEveryMode() {
        QuietServices services;
        ConverterWindow window(&services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList seen, faults;
        for (const ModeEntry& entry : modeTable()) {
            window.setMode(entry.number);
            for (const QString& f : walkPages(window.tabs()))
                if (!seen.contains(f)) {
                    seen << f;
                    faults << QStringLiteral("mode %1: ").arg(entry.number) + f;
                }
        }
        QStringList rest;
        walk(window.centralWidget(), rest);
        faults << rest;
        expectNoFaults(faults);
    }

    // The longest text of its own each status field shows, whole, with the bar inside the window.
    void converterStatusCaptions() {
        QuietServices services;
        ConverterWindow window(&services);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::pair<int, std::string> texts[] = {
            {1, conversionTimeText(99999)},
            {1, frameConversionTimeText(99999)},
            {2, estimatedEndText(99999, 0, 99999)},
            {3, progressText({12345, 99999, 999.9, 99 * 3600 + 59 * 60 + 59})},
            {4, positionText({.offset = {9999, 9999}})},
            {5, qualityText({.mean = 99.9})},
        };
        QStringList faults;
        for (const auto& [field, text] : texts) {
            const QString full = QString::fromStdString(text);
            window.setStatusText(field, full);
            if (window.statusField(field)->text() != full)
                faults << QStringLiteral("field %1 cuts \"%2\" to \"%3\"").arg(field).arg(full, window.statusField(field)->text());
        }
        int right = 0;
        for (int field = 1; field <= ConverterWindow::kStatusFields; ++field)
            right = std::max(right, window.statusField(field)->geometry().right());
        if (right >= window.statusBar()->width()) faults << QStringLiteral("the status fields reach past the window");
        expectNoFaults(faults);
    }

    void viewerPages() {
        QuietServices services;
        ViewerWindow viewer(&services);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        expectNoFaults(walkPages(viewer.pages()));
    }
};

QTEST_MAIN(TestWindowLayouts)
#include "test_window_layouts.moc"
