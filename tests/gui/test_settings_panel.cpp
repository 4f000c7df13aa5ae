// The settings tabs driven offscreen: per-mode configuration, row events, control events and
// the values the converter reads back.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include "formats/compression.h"
#include "formats/screen_kinds.h"
#include "gui/settings_panel.h"
#include "modes/adjust_rows.h"
#include "modes/mode_table.h"
#include "zx/attributes.h"
#include "zx/diffusion_kernels.h"
#include "zx/ordered_dither.h"

using vextor::SaveOptions;
using vextor::Settings;
using vextor::gui::SettingsPanel;

namespace {

// Turns one of the core's tables into the list of texts a combo box should show, in table order.
// The accessor picks the text out of an entry, so tables of structs and tables of plain strings
// share this code.
template <class Table, class Name>
QStringList namesIn(const Table& table, Name name) {
    QStringList out;
    for (const auto& entry : table) out << QString::fromUtf8(name(entry));
    return out;
}
// The accessor for tables whose entries are the labels themselves.
const char* itself(const char* name) { return name; }

// What the converter reads back from the panel, for tables of controls and the field each feeds.
using Reader = int (*)(const Settings&, const SaveOptions&);

}  // namespace

// Each test works on a fresh SettingsPanel built over three bare pages: conversion, options and
// processing. Tests drive the controls by object name, then check the controls, the panel's
// signals, or the values from readSettings() and saveOptions(). No converter is attached, so a
// signal is counted and nothing is converted.
class TestSettingsPanel : public QObject {
    Q_OBJECT

    QWidget* conv_ = nullptr;
    // Like the other pages and the panel, created by init() and deleted by cleanup(); a test must
    // not keep a pointer to a control beyond that.
    QWidget* opts_ = nullptr;
    QWidget* proc_ = nullptr;
    SettingsPanel* panel_ = nullptr;

    // Finds a control by class and object name below the given page. A wrong name, class or page
    // aborts the run with the name printed, so callers use the result unchecked.
    template <class W>
    W* find(QWidget* page, const QString& name) {
        W* w = page->findChild<W*>(name);
        if (!w) qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Rows are numbered from 1 to 10 in the object names, as they are in adjustValue().
    QSlider* rowSlider(int k) { return find<QSlider>(conv_, QStringLiteral("adjustSlider%1").arg(k)); }
    QLineEdit* rowValue(int k) { return find<QLineEdit>(conv_, QStringLiteral("adjustValue%1").arg(k)); }
    QLabel* rowLabel(int k) { return find<QLabel>(conv_, QStringLiteral("adjustLabel%1").arg(k)); }
    // The list counts from 0 while the rows count from 1, so row 9 is at index 8 and mid(0, 4)
    // gives rows 1 to 4.
    QList<int> rowValues() {
        QList<int> v;
        for (int k = 1; k <= 10; ++k) v << rowSlider(k)->value();
        return v;
    }
    // isVisibleTo() asks whether a label would show if the page did, so the answer depends on the
    // panel's own hiding and not on the state of the window. The texts come in row order.
    QStringList visibleLabels() {
        QStringList out;
        for (int k = 1; k <= 10; ++k)
            if (rowLabel(k)->isVisibleTo(conv_)) out << rowLabel(k)->text();
        return out;
    }

private slots:
    // QTest calls this before each test and each data row, so no control state passes from one to
    // the next.
    void init() {
        conv_ = new QWidget;
        opts_ = new QWidget;
        proc_ = new QWidget;
        for (QWidget* w : {conv_, opts_, proc_}) {
            w->resize(786, 285);
            w->show();
        }
        panel_ = new SettingsPanel(conv_, opts_, proc_);
    }
    void cleanup() {
        // The panel goes first, while the pages it was built on still exist.
        delete panel_;
        delete conv_;
        delete opts_;
        delete proc_;
    }

    void startsInTheConvertersStartState() {
        // Before any configurePanel() call a single row is shown, though all ten already hold
        // values.
        QCOMPARE(visibleLabels(), QStringList{"BRIGHT"});
        QCOMPARE(rowValues(), (QList<int>{127, 127, 127, 100, 127, 100, 100, 100, 80, 100}));
        QCOMPARE(rowValue(9)->text(), QString("80"));
        QVERIFY(panel_->autoconvert());
        QCOMPARE(find<QComboBox>(conv_, "diffusionMethod")->currentText(), QString("Floyd-Steinberg"));
        QCOMPARE(find<QLineEdit>(conv_, "errorPercentBox")->text(), QString("100"));
        QCOMPARE(find<QLineEdit>(opts_, "decompressAddress")->text(), QString("16384"));
        QCOMPARE(find<QLineEdit>(opts_, "remLine")->text(), QString("1000"));
        QCOMPARE(find<QLineEdit>(opts_, "rainbowYBottom")->text(), QString("191"));
        QCOMPARE(find<QLineEdit>(proc_, "paletteBaseBox")->text(), QString("36"));
        QCOMPARE(find<QLineEdit>(proc_, "maxColoursBox")->text(), QString("16"));
        QCOMPARE(find<QLineEdit>(opts_, "jpegQualityBox")->text(), QString("10"));
        for (const char* name : {"tileEditor", "fontEditor", "mapEditor"})
            QVERIFY(!find<QPushButton>(opts_, name)->isEnabled());

        // A copy taken now; later changes to the controls do not reach it.
        const vextor::Settings s = panel_->readSettings();
        QCOMPARE(s.area, vextor::Area{});
        QCOMPARE(s.paletteArea, vextor::PixelArea{});
        // The control counts colours and the settings hold the highest index, so 16 on the slider
        // becomes 15.
        QCOMPARE(s.maxColourIndex, 15);
        // Floyd-Steinberg, shown in the list above, is the entry at index 2.
        QCOMPARE(s.diffusionMethod, 2);
        const vextor::SaveOptions o = panel_->saveOptions();
        QCOMPARE(o.decompressAddress, 16384);
        QCOMPARE(o.remLine, 1000);
        QCOMPARE(o.jpegQuality, 10);
    }

    // The modes are configured one after another on the same panel, so each step also checks that
    // what the previous mode showed or enabled is taken back.
    void selectingModesReconfiguresThePanel() {
        panel_->configurePanel(6);  // "Colour solid"
        QCOMPARE(visibleLabels(), (QStringList{"RED", "GREEN", "BLUE", "ALL", "BRIGHT"}));
        // The copy buttons belong to the three colour rows; BRIGHT in row 5 has no sibling to copy
        // to.
        for (int k : {1, 2, 3})
            QVERIFY(find<QPushButton>(conv_, QStringLiteral("copyToAll%1").arg(k))->isVisibleTo(conv_));
        QVERIFY(!find<QPushButton>(conv_, "copyToAll5")->isVisibleTo(conv_));
        QVERIFY(!find<QComboBox>(conv_, "levelTable1")->isVisibleTo(conv_));
        QCOMPARE(rowSlider(4)->value(), 127);  // mean of rows 1..3
        QVERIFY(find<QComboBox>(conv_, "brightMethod")->isEnabled());
        QVERIFY(!find<QCheckBox>(conv_, "rgbRed")->isEnabled());
        // Tool tips are made from the row's meaning in the current mode, so they have to change
        // along with the labels.
        QCOMPARE(rowSlider(1)->toolTip(), QString("Adjust red value"));
        QCOMPARE(find<QPushButton>(conv_, "copyToAll2")->toolTip(), QString("copy green value to other"));
        QCOMPARE(find<QPushButton>(conv_, "reset5")->toolTip(), QString("reset bright value"));

        panel_->configurePanel(4);  // "B/W Cluster art"
        QCOMPARE(visibleLabels(), (QStringList{"BRIGHT", "CONTR."}));
        QVERIFY(find<QComboBox>(conv_, "clusteringMethod")->isEnabled());
        QVERIFY(!find<QComboBox>(conv_, "brightMethod")->isEnabled());
        // Mode 6 had just shown this button, so the check is that it disappears again.
        QVERIFY(!find<QPushButton>(conv_, "copyToAll1")->isVisibleTo(conv_));
        QVERIFY(find<QComboBox>(opts_, "bwSize")->isEnabled());
        QVERIFY(find<QComboBox>(opts_, "compressionMethod")->isEnabled());
        QVERIFY(!find<QCheckBox>(opts_, "enableColourDraw")->isEnabled());
        QVERIFY(find<QCheckBox>(conv_, "autoconvert")->isEnabled());

        panel_->configurePanel(7);  // ordered dither shows all six lists
        for (int k : {1, 2, 3}) {
            QVERIFY(find<QComboBox>(conv_, QStringLiteral("levelTable%1").arg(k))->isVisibleTo(conv_));
            QVERIFY(find<QComboBox>(conv_, QStringLiteral("range%1").arg(k))->isVisibleTo(conv_));
        }
        panel_->configurePanel(2);
        // Mode 7 had all three level lists on view; here the first stays and the second has to go.
        QVERIFY(find<QComboBox>(conv_, "levelTable1")->isVisibleTo(conv_));
        QVERIFY(!find<QComboBox>(conv_, "levelTable2")->isVisibleTo(conv_));

        auto* painter = find<QPushButton>(opts_, "painter");
        panel_->configurePanel(250);  // Timex hi-res
        QVERIFY(!painter->isEnabled());
        // Going back to mode 0 shows that the button is enabled again and does not stay off after
        // one mode that lacks it.
        panel_->configurePanel(0);
        QVERIFY(painter->isEnabled());

        auto* boost = find<QCheckBox>(conv_, "boostBrightness");
        panel_->configurePanel(3);
        QVERIFY(boost->isEnabled());
        QVERIFY(boost->isVisibleTo(conv_));
        // Mode 14 hides the boost box while the diffusion list stays enabled; returning to mode 3
        // has to bring the box back.
        panel_->configurePanel(14);
        QVERIFY(!boost->isVisibleTo(conv_));
        QVERIFY(find<QComboBox>(conv_, "diffusionMethod")->isEnabled());
        panel_->configurePanel(3);
        QVERIFY(boost->isVisibleTo(conv_));

        panel_->configurePanel(303);
        QVERIFY(find<QRadioButton>(proc_, "spectrumPalette")->isEnabled());
        QVERIFY(find<QSlider>(proc_, "maxColours")->isEnabled());
        // The two palette controls are switched separately: 353 keeps the palette choice but not
        // the number of colours.
        panel_->configurePanel(353);
        QVERIFY(find<QRadioButton>(proc_, "spectrumPalette")->isEnabled());
        QVERIFY(!find<QSlider>(proc_, "maxColours")->isEnabled());

        panel_->configurePanel(8);
        QCOMPARE(visibleLabels().size(), 9);
        // In this mode row 6 is a second green, and its tool tip has to tell it apart from the
        // first.
        QCOMPARE(find<QPushButton>(conv_, "copyToAll6")->toolTip(), QString("copy green 2 value to other"));
        QVERIFY(find<QPushButton>(conv_, "copyToAll7")->isVisibleTo(conv_));
        QCOMPARE(panel_->mode(), 8);
    }

    void rowEventsChangeValuesAndAskForConversion() {
        panel_->configurePanel(6);
        // Attached after configurePanel(), so the counts below start from the user's first action.
        QSignalSpy changed(panel_, &SettingsPanel::settingsChanged);

        rowSlider(4)->setValue(200);  // the "ALL" row drives rows 1..3
        // Four sliders move, but the change is announced once; a signal for each would start four
        // conversions.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(rowValues().mid(0, 4), (QList<int>{200, 200, 200, 200}));
        QCOMPARE(rowValue(2)->text(), QString("200"));
        rowSlider(1)->setFocus();
        // One step down, 200 to 199, in row 1 alone. The ALL row is not averaged again and stays
        // at 200.
        QTest::keyClick(rowSlider(1), Qt::Key_Left);
        QCOMPARE(rowValues().mid(0, 4), (QList<int>{199, 200, 200, 200}));
        QCOMPARE(changed.count(), 2);

        // Three different values, plus list choices in row 3 only, so the copy below can be traced
        // to its source.
        rowSlider(1)->setValue(10);
        rowSlider(2)->setValue(20);
        rowSlider(3)->setValue(30);
        find<QComboBox>(conv_, "levelTable3")->setCurrentIndex(4);
        find<QComboBox>(conv_, "range3")->setCurrentIndex(2);
        // Drops what the setup raised, so the next count belongs to the button.
        changed.clear();
        QTest::mouseClick(find<QPushButton>(conv_, "copyToAll3"), Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        // Row 3's value goes to rows 1 and 2, and the ALL row follows with 30.
        QCOMPARE(rowValues().mid(0, 4), (QList<int>{30, 30, 30, 30}));
        // The copy button takes the row's level table and range along with the slider value.
        QCOMPARE(find<QComboBox>(conv_, "levelTable1")->currentIndex(), 4);
        QCOMPARE(find<QComboBox>(conv_, "range2")->currentIndex(), 2);
        QCOMPARE(panel_->readSettings()->levelTable, (std::array<int, 3>{4, 4, 4}));

        QTest::mouseClick(find<QPushButton>(conv_, "reset4"), Qt::LeftButton);
        // Resetting the ALL row resets the three colour rows with it.
        QCOMPARE(rowValues().mid(0, 4), (QList<int>{127, 127, 127, 127}));
        QTest::mouseClick(find<QPushButton>(conv_, "reset5"), Qt::LeftButton);
        // Each row has its own reset value in a mode: BRIGHT goes back to 100 here, where the
        // colour rows went to 127.
        QCOMPARE(rowSlider(5)->value(), 100);
        QCOMPARE(rowValue(5)->text(), QString("100"));
        QCOMPARE(panel_->readSettings()->adjustValue(5), 100);
    }

    void changesAreAnnouncedWhateverAutoconvertSays() {
        // The converter converts on settingsChanged while autoconvert() is on.
        QSignalSpy changed(panel_, &SettingsPanel::settingsChanged);
        QTest::mouseClick(find<QCheckBox>(conv_, "autoconvert"), Qt::LeftButton);
        QVERIFY(!panel_->autoconvert());
        rowSlider(1)->setValue(40);
        // One signal is for the check box itself and one for the slider, although autoconvert was
        // already off when the slider moved.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(panel_->readSettings()->adjustValue(1), 40);
    }

    void paletteToleranceRowFollowsThePaletteBase() {
        find<QSlider>(proc_, "paletteBase")->setValue(30);
        panel_->readSettings();  // the last conversion used base 30
        panel_->configurePanel(304);
        QCOMPARE(rowLabel(5)->text(), QString("MAXDIF"));
        // The row starts at the palette base plus one: 30 + 1 = 31.
        QCOMPARE(rowSlider(5)->value(), 31);
        // Moved away from its start value, so the reset below has something to undo.
        rowSlider(5)->setValue(3);
        find<QSlider>(proc_, "paletteBase")->setValue(27);
        QTest::mouseClick(find<QPushButton>(conv_, "reset5"), Qt::LeftButton);
        // The reset goes by the base on the slider now, 27 + 1 = 28, and not by the 30 in force
        // when the mode was chosen.
        QCOMPARE(rowSlider(5)->value(), 28);
    }

    // The command line starts a mode from the same rows: a fresh panel configured for any mode
    // reads back what the core says that mode starts with.
    void everyModeStartsWithTheRowsTheCommandLineUses() {
        for (const vextor::ModeEntry& mode : vextor::modeTable()) {
            // Rebuilds pages and panel for each mode, so no row value can be carried over from the
            // mode before. The last set is left for QTest's own cleanup() call.
            cleanup();
            init();
            panel_->configurePanel(mode.number);
            // Compares all rows at once, hidden ones included.
            QCOMPARE(panel_->readSettings()->adjust, vextor::rowsAfterChoosing(mode.number, {}, {}).values);
        }
    }

    void decompressAddressIsClampedAndWrittenBack_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("button");
        // 58624 is 65536 - 6912, the highest address at which a whole Spectrum screen still fits
        // in memory. The rows also use a different button each, so all five save buttons are
        // covered.
        QTest::newRow("too high") << "60000" << "58624" << 0;
        QTest::newRow("negative") << "-5" << "0" << 1;
        QTest::newRow("garbage") << "abc" << "0" << 2;
        QTest::newRow("empty") << "" << "0" << 3;
        QTest::newRow("second screen") << "49152" << "49152" << 4;
    }
    void decompressAddressIsClampedAndWrittenBack() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, button);
        auto* box = find<QLineEdit>(opts_, "decompressAddress");
        box->setText(typed);  // bypasses the digits-only filter, as a paste of old text would
        // Both spies start after setText(), so they count what the click raises and not the change
        // of text.
        QSignalSpy save(panel_, &SettingsPanel::compressedSaveRequested);
        QSignalSpy changed(panel_, &SettingsPanel::settingsChanged);
        QTest::mouseClick(find<QPushButton>(opts_, QStringLiteral("compressedSave%1").arg(button)), Qt::LeftButton);
        // The corrected number is shown to the user as well as used: 60000 turns into 58624 in the
        // box.
        QCOMPARE(box->text(), shown);
        QCOMPARE(save.count(), 1);
        // The signal's argument is the number of the button that was clicked.
        QCOMPARE(save.at(0).at(0).toInt(), button);
        QCOMPARE(panel_->saveOptions().decompressAddress, shown.toInt());
        // Correcting the box must not count as a changed setting, which would start a conversion
        // in the middle of a save.
        QCOMPARE(changed.count(), 0);
    }

    // Types through key events, because the digit filter and the length limit act on typing, while
    // setText() gets round the filter.
    void numericBoxesAcceptDigitsOnly() {
        struct Box {
            QWidget* page;
            const char* name;
            int mode;  // one that enables the box's group
            QString afterTyping;
        };
        const Box boxes[] = {
            {opts_, "decompressAddress", 0, "12345"},  // at most 5 characters
            {opts_, "remLine", 0, "1234"},             // at most 4
            {opts_, "rainbowYTop", 50, "1234567"},     // no limit; the snapshot clamps
            {opts_, "rainbowYBottom", 50, "1234567"},
            {proc_, "paletteArea0", 0, "123"},         // at most 3
            {proc_, "paletteArea3", 0, "123"},
        };
        for (const Box& b : boxes) {
            panel_->configurePanel(b.mode);
            auto* box = find<QLineEdit>(b.page, b.name);
            box->clear();
            // The digits in this text are 1 to 7. Everything else is refused key by key without
            // ending the input, so a limit of 5 leaves 12345.
            QTest::keyClicks(box, "1a-2 b3x4.5,6+7");
            QCOMPARE(box->text(), b.afterTyping);
        }
        auto* tape = find<QLineEdit>(opts_, "tapeName");
        tape->clear();
        QTest::keyClicks(tape, "averylongname");
        // The tape name takes any characters but stops after nine.
        QCOMPARE(tape->text(), QString("averylong"));
        // The value boxes beside the sliders are displays; a row's value is changed through its
        // slider.
        QVERIFY(find<QLineEdit>(conv_, "adjustValue1")->isReadOnly());
    }

    // The user may leave the ends of an area in the wrong order or out of range; the snapshot has
    // to come out ordered and clamped while the controls keep what was entered.
    void readSettingsNormalisesWhatTheControlsHold() {
        find<QSlider>(opts_, "area0")->setValue(20);  // "X Pos 1"
        find<QSlider>(opts_, "area1")->setValue(5);   // "X Pos 2"
        // The box beside the slider shows the position as entered, before any ordering.
        QCOMPARE(find<QLineEdit>(opts_, "areaBox0")->text(), QString("20"));
        auto* px1 = find<QLineEdit>(proc_, "paletteArea0");
        auto* px2 = find<QLineEdit>(proc_, "paletteArea1");
        auto* py1 = find<QLineEdit>(proc_, "paletteArea2");
        // The boxes are X1, X2, Y1, Y2. X is given backwards here and Y1 lies beyond the last
        // line.
        px1->setText("200");
        px2->setText("100");
        py1->setText("999");
        const vextor::Settings s = panel_->readSettings();
        // 20 and 5 are swapped in the snapshot, so x1 is the smaller one.
        QCOMPARE(s.area.x1, 5);
        QCOMPARE(s.area.x2, 20);
        QCOMPARE(s.paletteArea.x1, 100);
        QCOMPARE(s.paletteArea.x2, 200);
        QCOMPARE(s.paletteArea.y1, 191);  // 999 clamps to 191, then pairs with 191
        QCOMPARE(px1->text(), QString("200"));  // the snapshot is not written back

        // Each reset button restores one axis to its whole extent, 0 to 255 for X and 0 to 191 for
        // Y.
        QTest::mouseClick(find<QPushButton>(proc_, "paletteResetX"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(proc_, "paletteResetY"), Qt::LeftButton);
        QCOMPARE(px1->text(), QString("0"));
        QCOMPARE(px2->text(), QString("255"));
        QCOMPARE(py1->text(), QString("0"));
        QCOMPARE(find<QLineEdit>(proc_, "paletteArea3")->text(), QString("191"));

        find<QSlider>(proc_, "maxColours")->setValue(3);
        find<QSlider>(opts_, "rainbowX")->setValue(16);
        // setText() lets the letters in; the snapshot reads the leading digits and gives 12.
        find<QLineEdit>(opts_, "rainbowYTop")->setText("12abc");
        // A mode that enables the palette choice, since a disabled radio button ignores the click
        // that follows.
        panel_->configurePanel(303);
        QTest::mouseClick(find<QRadioButton>(proc_, "customPalette"), Qt::LeftButton);
        const vextor::Settings t = panel_->readSettings();
        // Three colours mean indices 0 to 2.
        QCOMPARE(t.maxColourIndex, 2);
        QCOMPARE(t.rainbowX, 16);
        QCOMPARE(t.rainbowYTop, 12);
        QCOMPARE(t.palette, vextor::PaletteChoice::Custom);
    }

    // The changed count runs through the whole test as a total. After each action it shows whether
    // that control asks for a new conversion, so inserting a step that does shifts all later
    // numbers.
    void controlEventsRaiseTheirSignals() {
        QSignalSpy changed(panel_, &SettingsPanel::settingsChanged);
        QSignalSpy work(panel_, &SettingsPanel::workPictureChanged);
        QSignalSpy fitting(panel_, &SettingsPanel::fittingChanged);
        QSignalSpy snap(panel_, &SettingsPanel::snapChanged);
        QSignalSpy emphasize(panel_, &SettingsPanel::emphasizeChanged);
        QSignalSpy save(panel_, &SettingsPanel::saveRequested);
        QSignalSpy palette(panel_, &SettingsPanel::paletteEditorRequested);
        QSignalSpy painter(panel_, &SettingsPanel::painterRequested);

        // Called with the spies already attached: the total of 1 after the next click shows that
        // choosing a mode raises no settingsChanged by itself.
        panel_->configurePanel(0);
        QTest::mouseClick(find<QCheckBox>(conv_, "rgbGreen"), Qt::LeftButton);
        // A colour switch alters the picture the conversion starts from, so it raises this signal
        // in addition to settingsChanged.
        QCOMPARE(work.count(), 1);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!panel_->readSettings()->green);

        find<QSlider>(opts_, "jpegQuality")->setValue(3);  // only mirrored, no conversion
        QCOMPARE(find<QLineEdit>(opts_, "jpegQualityBox")->text(), QString("3"));
        QCOMPARE(changed.count(), 1);
        find<QSlider>(conv_, "errorPercent")->setValue(50);
        QCOMPARE(find<QLineEdit>(conv_, "errorPercentBox")->text(), QString("50"));
        QCOMPARE(changed.count(), 2);
        find<QSlider>(opts_, "rainbowX")->setValue(4);
        QCOMPARE(find<QLineEdit>(opts_, "rainbowXBox")->text(), QString("4"));
        QCOMPARE(changed.count(), 3);
        // The boxes of the palette area announce edits as they happen, without Enter or a loss of
        // focus.
        QTest::keyClick(find<QLineEdit>(proc_, "paletteArea1"), Qt::Key_Backspace);
        QCOMPARE(changed.count(), 4);

        QTest::mouseClick(find<QCheckBox>(proc_, "emphasizePaletteArea"), Qt::LeftButton);
        // Emphasizing has its own signal and also asks for a conversion, as the resize choice
        // below does.
        QCOMPARE(emphasize.count(), 1);
        QCOMPARE(changed.count(), 5);

        QTest::mouseClick(find<QRadioButton>(proc_, "autoResize"), Qt::LeftButton);
        QCOMPARE(fitting.count(), 1);
        QVERIFY(panel_->autoResize());
        QCOMPARE(changed.count(), 6);

        QTest::mouseClick(find<QRadioButton>(proc_, "snapX3"), Qt::LeftButton);
        QTest::mouseClick(find<QRadioButton>(proc_, "snapY4"), Qt::LeftButton);
        QCOMPARE(panel_->snapX(), 3);
        QCOMPARE(panel_->snapY(), 4);
        // A lower bound and not an exact count, because switching radio buttons toggles two of
        // them, the old and the new.
        QVERIFY(snap.count() >= 2);
        QTest::mouseClick(find<QRadioButton>(proc_, "supersize2"), Qt::LeftButton);
        QCOMPARE(panel_->supersizeIndex(), 2);
        // Still 6: neither snapping nor the supersize choice starts a conversion.
        QCOMPARE(changed.count(), 6);

        QTest::mouseClick(find<QPushButton>(opts_, "saveNow"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(proc_, "paletteButton"), Qt::LeftButton);
        QTest::mouseClick(find<QPushButton>(opts_, "painter"), Qt::LeftButton);
        QCOMPARE(save.count(), 1);
        QCOMPARE(palette.count(), 1);
        QCOMPARE(painter.count(), 1);
        // The three buttons raised their own requests and nothing else.
        QCOMPARE(changed.count(), 6);
    }

    void enteringTheConverterResetsItsControls() {
        // Moves the controls away from their start values first, so that each check below proves a
        // reset took place.
        find<QComboBox>(opts_, "encoding")->setCurrentIndex(2);
        find<QSlider>(opts_, "rainbowX")->setValue(9);
        find<QSlider>(opts_, "area0")->setValue(4);
        find<QSlider>(opts_, "area3")->setValue(7);
        find<QComboBox>(opts_, "compressionMethod")->setCurrentIndex(3);
        find<QComboBox>(opts_, "attributeStorage")->setCurrentIndex(1);
        find<QComboBox>(opts_, "saveFormat")->setCurrentIndex(4);
        find<QCheckBox>(conv_, "rgbBlue")->setChecked(false);
        // Attached after the setup, so it hears the reset alone.
        QSignalSpy changed(panel_, &SettingsPanel::settingsChanged);
        panel_->resetOnEnteringConverter();
        // The reset is silent, so whoever calls it decides when to convert.
        QCOMPARE(changed.count(), 0);
        // Although no change is announced, the boxes beside the sliders still have to follow.
        QCOMPARE(find<QLineEdit>(opts_, "rainbowXBox")->text(), QString("0"));
        // The second row of the area returns to 23, the last of the 24 character rows.
        QCOMPARE(find<QLineEdit>(opts_, "areaBox3")->text(), QString("23"));
        const vextor::Settings s = panel_->readSettings();
        QCOMPARE(s.area, vextor::Area{});
        QCOMPARE(s.rainbowX, 0);
        QVERIFY(s.blue);
        const vextor::SaveOptions o = panel_->saveOptions();
        QCOMPARE(o.encoding, 0);
        QCOMPARE(o.compressionMethod, 0);
        QCOMPARE(o.attributeStorage, 0);
        QCOMPARE(o.format, vextor::SaveFormat::Png);  // not one of the reset controls
    }

    void listsShowTheCoreTablesAndEveryEntryReachesTheSettings() {
        // One list to check: where it is, the texts it should hold, and how to read back the
        // setting it feeds.
        struct Case {
            QWidget* page;
            const char* name;
            QStringList items;
            Reader read;
        };
        // Object names count the colour rows from 1 and the arrays from 0, so levelTable2 feeds
        // levelTable[1] and range3 feeds range[2]. Lists repeated for each row are represented by
        // one of them.
        const Case lists[] = {
            {conv_, "diffusionMethod", namesIn(vextor::diffusionKernels, [](const auto& k) { return k.name; }),
             [](const Settings& s, const SaveOptions&) { return s.diffusionMethod; }},
            {conv_, "levelTable2", namesIn(vextor::levelTables, [](const auto& t) { return t.label; }),
             [](const Settings& s, const SaveOptions&) { return s.levelTable[1]; }},
            {conv_, "range3", namesIn(vextor::rangeLabels, itself),
             [](const Settings& s, const SaveOptions&) { return s.range[2]; }},
            {conv_, "pixelComputing", namesIn(vextor::pixelComputingLabels, itself),
             [](const Settings& s, const SaveOptions&) { return s.pixelComputing; }},
            {conv_, "clusteringMethod", namesIn(vextor::clusteringLabels, itself),
             [](const Settings& s, const SaveOptions&) { return s.clustering; }},
            {conv_, "brightMethod", namesIn(vextor::brightMethodLabels, itself),
             [](const Settings& s, const SaveOptions&) { return s.brightMethod; }},
            {opts_, "saveFormat", namesIn(vextor::kSaveFormatLabels, itself),
             [](const Settings&, const SaveOptions& o) { return int(o.format); }},
            {opts_, "bwSize", namesIn(vextor::kBwSizeLabels, itself),
             [](const Settings&, const SaveOptions& o) { return o.bwSize; }},
            {opts_, "encoding", namesIn(vextor::kEncodings, [](const auto& e) { return e.label; }),
             [](const Settings&, const SaveOptions& o) { return o.encoding; }},
            {opts_, "compressionMethod", namesIn(vextor::kCompressionMethodLabels, itself),
             [](const Settings&, const SaveOptions& o) { return o.compressionMethod; }},
            {opts_, "attributeStorage", namesIn(vextor::kAttributeStorageLabels, itself),
             [](const Settings&, const SaveOptions& o) { return o.attributeStorage; }},
        };
        for (const Case& l : lists) {
            auto* box = find<QComboBox>(l.page, l.name);
            QStringList shown;
            for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
            // Order matters as much as the texts, because the settings store the index of the
            // entry.
            QCOMPARE(shown, l.items);
            // The last entry must survive the normalisation, or the list and the core disagree.
            box->setCurrentIndex(box->count() - 1);
            QCOMPARE(l.read(panel_->readSettings(), panel_->saveOptions()), box->count() - 1);
        }
    }

    void slidersSpanTheRangesTheCoreAccepts() {
        // As for the lists, but with the range the core declares in place of the texts.
        struct Case {
            QWidget* page;
            const char* name;
            vextor::IntRange range;
            Reader read;
        };
        // The area sliders tested are the second of their pair. The first rests at the low end, so
        // the ordering in the snapshot does not swap them even when the second is set to its
        // minimum.
        const Case sliders[] = {
            {conv_, "adjustSlider1", vextor::kAdjustRange,
             [](const Settings& s, const SaveOptions&) { return s.adjustValue(1); }},
            {conv_, "errorPercent", vextor::kErrorPercentRange,
             [](const Settings& s, const SaveOptions&) { return s.errorPercent; }},
            {opts_, "rainbowX", vextor::kRainbowXRange,
             [](const Settings& s, const SaveOptions&) { return s.rainbowX; }},
            {opts_, "area1", vextor::kAreaColumnRange, [](const Settings& s, const SaveOptions&) { return s.area.x2; }},
            {opts_, "area3", vextor::kAreaRowRange, [](const Settings& s, const SaveOptions&) { return s.area.y2; }},
            {opts_, "jpegQuality", vextor::kJpegQualityRange,
             [](const Settings&, const SaveOptions& o) { return o.jpegQuality; }},
            {proc_, "paletteBase", vextor::kPaletteBaseRange,
             [](const Settings& s, const SaveOptions&) { return s.paletteBase; }},
            {proc_, "maxColours", vextor::kMaxColoursRange,
             [](const Settings& s, const SaveOptions&) { return s.maxColourIndex + 1; }},
        };
        for (const Case& c : sliders) {
            auto* slider = find<QSlider>(c.page, c.name);
            QCOMPARE(slider->minimum(), c.range.lo);
            QCOMPARE(slider->maximum(), c.range.hi);
            // Both ends have to come back unchanged. A slider reaching further than the core
            // allows would read back a clamped value, and the user would see a number that is not
            // used.
            for (int v : {c.range.lo, c.range.hi}) {
                slider->setValue(v);
                QCOMPARE(c.read(panel_->readSettings(), panel_->saveOptions()), v);
            }
        }
    }

    // One name fills two boxes with different limits: the tape name is cut to its nine characters,
    // the file name is kept whole.
    void baseNameFillsTheNameBoxes() {
        panel_->setBaseName("averylongname");
        const vextor::SaveOptions o = panel_->saveOptions();
        QCOMPARE(o.tapeName, std::string("averylong"));
        QCOMPARE(o.fileName, std::string("averylongname"));
    }
};

// The tests show real widgets, so the generated main() has to create a QApplication before the
// first init() runs.
QTEST_MAIN(TestSettingsPanel)
#include "test_settings_panel.moc"
