#include "settings_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

#include "modes/mode_table.h"
#include "modes/settings_text.h"

namespace vextor::gui {

namespace {

struct Row {
    QLabel* label = nullptr;
    QSlider* slider = nullptr;
    QLineEdit* value = nullptr;
    QPushButton* copy = nullptr;  // rows 1, 2, 3, 5, 6, 7 only
    QPushButton* reset = nullptr;
};

constexpr bool hasCopyButton(int row) { return row != 4 && row < 8; }

// Every control goes through here. It is shown explicitly because the window may already be
// on screen when the panel is built, and Qt does not show children added to a visible parent.
template <class W>
W* place(W* w, int x, int y, int width, int height, const QString& tip = {}) {
    w->setGeometry(x, y, width, height);
    if (!tip.isEmpty()) w->setToolTip(tip);
    w->show();
    return w;
}

QGroupBox* frame(QWidget* parent, const QString& title, int x, int y, int w, int h) {
    return place(new QGroupBox(title, parent), x, y, w, h);
}

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h = 18) {
    return place(new QLabel(text, parent), x, y, w, h);
}

QComboBox* list(QWidget* parent, const QStringList& items, int x, int y, int w, const QString& tip = {}) {
    auto* box = place(new QComboBox(parent), x, y, w, 22, tip);
    box->addItems(items);
    return box;
}

QCheckBox* check(QWidget* parent, const QString& text, int x, int y, int w, const QString& tip, bool on) {
    auto* box = place(new QCheckBox(text, parent), x, y, w, 20, tip);
    box->setChecked(on);
    return box;
}

QRadioButton* option(QWidget* parent, const QString& text, int x, int y, int w, const QString& tip = {}) {
    return place(new QRadioButton(text, parent), x, y, w, 20, tip);
}

QPushButton* button(QWidget* parent, const QString& text, int x, int y, int w, int h, const QString& tip = {}) {
    return place(new QPushButton(text, parent), x, y, w, h, tip);
}

QSlider* slider(QWidget* parent, int lo, int hi, int value, int x, int y, int w, const QString& tip = {}) {
    auto* s = place(new QSlider(Qt::Horizontal, parent), x, y, w, 20, tip);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

// A box that only shows its slider's value.
QLineEdit* mirrorBox(QWidget* parent, QSlider* source, int x, int y, int w, int maxLength = 0,
                     const QString& tip = {}) {
    auto* box = place(new QLineEdit(QString::number(source->value()), parent), x, y, w, 20, tip);
    box->setReadOnly(true);
    if (maxLength > 0) box->setMaxLength(maxLength);
    QObject::connect(source, &QSlider::valueChanged, box, [box](int v) { box->setText(QString::number(v)); });
    return box;
}

// A box the user types a number into: digits only.
QLineEdit* numberBox(QWidget* parent, const QString& text, int x, int y, int w, int maxLength = 0,
                     const QString& tip = {}) {
    auto* box = place(new QLineEdit(parent), x, y, w, 20, tip);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    if (maxLength > 0) box->setMaxLength(maxLength);
    box->setText(text);
    return box;
}

// Moves a slider without raising its control event; the mirror box follows by hand.
void setQuietly(QSlider* s, QLineEdit* box, int v) {
    const QSignalBlocker block(s);
    s->setValue(v);
    if (box) box->setText(QString::number(s->value()));
}

void setQuietly(QComboBox* box, int index) {
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

void setQuietly(QAbstractButton* b, bool on) {
    const QSignalBlocker block(b);
    b->setChecked(on);
}

int numberIn(const QLineEdit* box) { return leadingNumber(box->text().toStdString()); }

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

struct SettingsPanel::Controls {
    AdjustState adjust;
    int mode = 0;
    int lastSnapshotPaletteBase = 36;

    // "Conversion settings"
    std::array<Row, 10> rows;
    std::array<QComboBox*, 3> levelTable{};
    std::array<QComboBox*, 3> range{};
    std::array<std::vector<QWidget*>, kOptionGroupCount> groups;
    std::vector<QWidget*> conversionGroups;  // every option group of the first settings tab
    QWidget* autoconvertFrame = nullptr;
    QCheckBox* autoconvert = nullptr;
    QCheckBox *red = nullptr, *green = nullptr, *blue = nullptr, *weighted = nullptr;
    QComboBox* diffusion = nullptr;
    QCheckBox* boost = nullptr;
    QSlider* errorPercent = nullptr;
    QLineEdit* errorPercentBox = nullptr;
    QComboBox *pixelComputing = nullptr, *clustering = nullptr, *brightMethod = nullptr;
    QCheckBox *useBright = nullptr, *greyView = nullptr;

    // "Options"
    QComboBox *saveFormat = nullptr, *bwSize = nullptr, *encoding = nullptr;
    QLineEdit *tapeName = nullptr, *fileName = nullptr;
    std::array<QCheckBox*, 5> chunk{};  // H/L, reversed bits, reverse X, reverse Y, inverted
    QCheckBox* colourDraw = nullptr;
    QSlider* rainbowX = nullptr;
    QLineEdit *rainbowXBox = nullptr, *yTop = nullptr, *yBottom = nullptr;
    QSlider* jpegQuality = nullptr;
    QLineEdit* jpegQualityBox = nullptr;
    QPushButton* saveNow = nullptr;
    std::array<QSlider*, 4> area{};  // X Pos 1, X Pos 2, Y Pos 1, Y Pos 2
    std::array<QLineEdit*, 4> areaBox{};
    QComboBox *compression = nullptr, *attributes = nullptr;
    QLineEdit *decompressAddress = nullptr, *remLine = nullptr;
    std::array<QPushButton*, 5> compressedSave{};
    QPushButton *painter = nullptr, *tileEditor = nullptr, *fontEditor = nullptr, *mapEditor = nullptr;

    // "processing"
    QRadioButton *originalSize = nullptr, *autoResize = nullptr;
    QRadioButton *optimised = nullptr, *spectrum = nullptr, *custom = nullptr;
    QPushButton* paletteButton = nullptr;
    QCheckBox* emphasize = nullptr;
    std::array<QLineEdit*, 4> paletteArea{};  // x1, x2, y1, y2
    QPushButton *resetX = nullptr, *resetY = nullptr;
    QSlider* paletteBase = nullptr;
    QLineEdit* paletteBaseBox = nullptr;
    QSlider* maxColours = nullptr;
    QLineEdit* maxColoursBox = nullptr;
    std::array<QRadioButton*, 4> supersize{};
    QButtonGroup *snapX = nullptr, *snapY = nullptr;

    void group(OptionGroup g, QWidget* w) { groups[size_t(g)].push_back(w); }
};

SettingsPanel::SettingsPanel(QWidget* conversionTab, QWidget* optionsTab, QWidget* processingTab, QObject* parent)
    : QObject(parent), c_(new Controls) {
    // The controls are placed at fixed pixel positions; a compact font keeps their captions
    // inside them whatever the desktop's default font is.
    for (QWidget* page : {conversionTab, optionsTab, processingTab}) {
        QFont font = page->font();
        font.setPixelSize(11);
        page->setFont(font);
    }
    buildConversionTab(conversionTab);
    buildOptionsTab(optionsTab);
    buildProcessingTab(processingTab);
    connectRows();
    connectControls();
    configurePanel(0);
}

SettingsPanel::~SettingsPanel() { delete c_; }

void SettingsPanel::buildConversionTab(QWidget* page) {
    Controls& c = *c_;
    const QStringList levelTables{"65 Levels (8x8)", "65 Levels 2", "65 Levels 3", "17 Levels (4x4)",
                                  "5 Levels (2x2)"};
    const QStringList ranges{"Full range", "1/2 range", "1/3 range", "1/4 range", "1/5 range"};
    for (int k = 1; k <= 10; ++k) {
        Row& r = c.rows[size_t(k - 1)];
        const int y = 8 + 20 * (k - 1);
        r.label = label(page, {}, 8, y + 1, 50);
        r.slider = slider(page, 0, 255, c.adjust.value(k), 58, y, 310);
        r.value = mirrorBox(page, r.slider, 368, y, 36, 3);
        if (hasCopyButton(k)) {
            r.copy = button(page, "Copy to ALL", 408, y, 64, 20);
            QFont narrow = r.copy->font();  // the caption is wider than the button at the page's size
            narrow.setPixelSize(10);
            r.copy->setFont(narrow);
        }
        r.reset = button(page, "Reset", 473, y, 50, 20);
        r.label->setObjectName(QStringLiteral("adjustLabel%1").arg(k));
        r.slider->setObjectName(QStringLiteral("adjustSlider%1").arg(k));
        r.value->setObjectName(QStringLiteral("adjustValue%1").arg(k));
        if (r.copy) r.copy->setObjectName(QStringLiteral("copyToAll%1").arg(k));
        r.reset->setObjectName(QStringLiteral("reset%1").arg(k));
        if (k <= 3) {
            c.levelTable[size_t(k - 1)] = list(page, levelTables, 528, y - 1, 135);
            c.range[size_t(k - 1)] = list(page, ranges, 668, y - 1, 110);
            c.levelTable[size_t(k - 1)]->setObjectName(QStringLiteral("levelTable%1").arg(k));
            c.range[size_t(k - 1)]->setObjectName(QStringLiteral("range%1").arg(k));
        }
    }

    auto* diffusion = frame(page, "Error diffusion method", 528, 72, 250, 90);
    c.diffusion = list(diffusion,
                       {"Simple", "Common simple", "Floyd-Steinberg", "Burkes", "JarvisJuNi", "Stucki (Stucci)",
                        "Sierra", "Stevenson", "F/S Fan mod", "Sierra 2-4A"},
                       8, 18, 120, "Choose the method of error diffusion dithering");
    c.diffusion->setCurrentIndex(2);
    c.boost = check(diffusion, "Boost Brightness", 134, 19, 114, "2/3 more brightness", false);
    label(diffusion, "error diffusion %", 8, 44, 150);
    c.errorPercent = slider(diffusion, 0, 100, 100, 8, 64, 190, "Error distribution percentage");
    c.errorPercentBox = mirrorBox(diffusion, c.errorPercent, 204, 64, 36, 3);
    c.group(OptionGroup::E, diffusion);
    c.group(OptionGroup::X, c.boost);

    auto* pixel = frame(page, "Pixel computing", 528, 166, 122, 46);
    c.pixelComputing = list(pixel, {"Contr. Max", "Sorting"}, 8, 18, 106, "Choose the method of Ink pixel selection");
    c.group(OptionGroup::P, pixel);
    auto* cluster = frame(page, "Clustering method", 656, 166, 122, 46);
    c.clustering = list(cluster, {"Big dot", "Small dot", "Tilted"}, 8, 18, 106, "Choose the method clustering");
    c.group(OptionGroup::G, cluster);
    auto* brightMethod = frame(page, "Bright method", 528, 216, 122, 46);
    c.brightMethod = list(brightMethod, {"Always", "Bright test", "Intelligent", "No bright"}, 8, 18, 106,
                          "Choose the BRIGHT afterburner");
    c.group(OptionGroup::D, brightMethod);
    auto* brightUse = frame(page, "Bright use", 656, 216, 122, 46);
    c.useBright = check(brightUse, "Use BRIGHT", 8, 19, 106, "Set Bright bit", true);
    c.group(OptionGroup::U, brightUse);

    auto* rgb = frame(page, "RGB Components", 8, 212, 200, 44);
    c.red = check(rgb, "RED", 8, 19, 56, "Red component of image on/off", true);
    c.green = check(rgb, "GREEN", 66, 19, 64, "Green component of image on/off", true);
    c.blue = check(rgb, "BLUE", 132, 19, 60, "Blue component of image on/off", true);
    auto* weighted = frame(page, {}, 8, 258, 200, 26);
    c.weighted = check(weighted, "RGB Weighted", 8, 3, 180, "Accurate RGB to grey transformation", true);
    c.group(OptionGroup::R, rgb);
    c.group(OptionGroup::R, weighted);

    auto* view = frame(page, "View", 216, 212, 130, 44);
    c.greyView = check(view, "as Grey scale", 8, 19, 114, "Simulate b/w TV", true);
    c.group(OptionGroup::V, view);
    c.autoconvertFrame = frame(page, {}, 216, 258, 130, 26);
    c.autoconvert = check(c.autoconvertFrame, "Autoconvert", 8, 3, 114,
                          "Automatic conversion after usage of some controls", true);

    c.conversionGroups = {diffusion, pixel, cluster, brightMethod, brightUse, rgb, weighted, view, c.autoconvertFrame};

    c.diffusion->setObjectName("diffusionMethod");
    c.boost->setObjectName("boostBrightness");
    c.errorPercent->setObjectName("errorPercent");
    c.errorPercentBox->setObjectName("errorPercentBox");
    c.pixelComputing->setObjectName("pixelComputing");
    c.clustering->setObjectName("clusteringMethod");
    c.brightMethod->setObjectName("brightMethod");
    c.useBright->setObjectName("useBright");
    c.red->setObjectName("rgbRed");
    c.green->setObjectName("rgbGreen");
    c.blue->setObjectName("rgbBlue");
    c.weighted->setObjectName("rgbWeighted");
    c.greyView->setObjectName("greyView");
    c.autoconvert->setObjectName("autoconvert");
}

void SettingsPanel::buildOptionsTab(QWidget* page) {
    Controls& c = *c_;
    auto* format = frame(page, "Save format", 8, 8, 185, 44);
    c.saveFormat = list(format,
                        {"Standard raw (SCR,MLT,...)", "Tape .TAP", "Tape .TZX", "PC image BMP", "PC image PNG",
                         "PC image JPG"},
                        8, 18, 169, "Choose the output format");
    auto* bw = frame(page, "Save B/W SCR", 8, 54, 185, 44);
    c.bwSize = list(bw, {"6912 Bytes", "6144 Bytes"}, 8, 18, 169, "B/W scr size");
    c.group(OptionGroup::S, bw);
    auto* encoding = frame(page, "Encoding parameters", 8, 100, 185, 44);
    c.encoding = list(encoding,
                      {"MLT - Progressive", "SCR - Timex/Pentagon", "MLT - Glory v.2.0", "SM2 - Sam Coupe mode 2"},
                      8, 18, 169, "Multitech encoding format");
    c.group(OptionGroup::N, encoding);
    auto* tape = frame(page, "Spectrum/SAM In-TAP file name", 8, 146, 185, 44);
    c.tapeName = place(new QLineEdit(tape), 8, 18, 169, 20, "max 9 chars");
    c.tapeName->setMaxLength(9);
    auto* file = frame(page, "Filename", 8, 192, 185, 44);
    c.fileName = place(new QLineEdit(file), 8, 18, 169, 20, "PC-Container file name");
    auto* save = frame(page, "Save", 8, 238, 185, 44);
    c.saveNow = button(save, "Save now", 8, 16, 169, 22, "Save current output image with the selected settings");

    auto* chunk = frame(page, "Chunk encoding", 200, 8, 185, 118);
    const char* chunkTexts[] = {"H/L Byte encoding", "Reversed bits", "Reverse -X- order", "Reverse -Y- order",
                                "Inverted levels"};
    const char* chunkTips[] = {"Define what come first, Most or least significant byte part",
                               "Reverses bit order in byte", "X order set from right to left", "Y order upside down",
                               "Inverse image"};
    for (size_t i = 0; i < 5; ++i) c.chunk[i] = check(chunk, chunkTexts[i], 8, 18 + 19 * int(i), 169, chunkTips[i], false);
    c.group(OptionGroup::K, chunk);

    auto* rainbow = frame(page, "ColorDraw (RP)", 200, 128, 185, 108);
    c.colourDraw = check(rainbow, "Enable ColourDraw", 8, 18, 169, "Rainbow Processor mode on/off", false);
    label(rainbow, "X:", 8, 41, 14);
    c.rainbowX = slider(rainbow, 0, 16, 0, 24, 40, 115, "X-position of Rainbow processor area");
    c.rainbowXBox = mirrorBox(rainbow, c.rainbowX, 143, 40, 32, 2);
    label(rainbow, "Y top:", 8, 63, 60);
    c.yTop = numberBox(rainbow, "0", 72, 62, 50, 0, "Y1-position of Rainbow processor area");
    label(rainbow, "Y Bottom:", 8, 85, 60);
    c.yBottom = numberBox(rainbow, "191", 72, 84, 50, 0, "Y2-position of Rainbow processor area");
    c.group(OptionGroup::W, rainbow);

    auto* jpeg = frame(page, "JPG save quality", 200, 238, 185, 44);
    c.jpegQuality = slider(jpeg, 0, 10, 10, 8, 18, 130, "JPG file save quality level");
    c.jpegQualityBox = mirrorBox(jpeg, c.jpegQuality, 143, 18, 32, 3);

    auto* area = frame(page, "Area bounds", 392, 8, 190, 110);
    const char* areaTexts[] = {"X Pos 1", "X Pos 2", "Y Pos 1", "Y Pos 2"};
    const char* areaTips[] = {"X1 Area position", "X2 Area position", "Y1 Area position", "Y2 Area position"};
    const int areaMax[] = {31, 31, 23, 23};
    const int areaStart[] = {0, 31, 0, 23};
    for (size_t i = 0; i < 4; ++i) {
        const int y = 18 + 22 * int(i);
        label(area, areaTexts[i], 8, y + 1, 48);
        c.area[i] = slider(area, 0, areaMax[i], areaStart[i], 58, y, 92, areaTips[i]);
        c.areaBox[i] = mirrorBox(area, c.area[i], 154, y, 28, 2);
    }

    auto* editors = frame(page, "Editors", 392, 120, 190, 118);
    c.painter = button(editors, "Painter", 8, 18, 174, 22, QString::fromUtf8("Editor for Spectrum and SAM Coupé screens"));
    c.tileEditor = button(editors, "Tile editor", 8, 42, 174, 22, QString::fromUtf8("Editor for Spectrum and SAM Coupé sprites"));
    c.fontEditor = button(editors, "Font editor", 8, 66, 174, 22, QString::fromUtf8("Editor for Spectrum and SAM Coupé tiles"));
    c.mapEditor = button(editors, "Map editor", 8, 90, 174, 22, QString::fromUtf8("Editor for Spectrum and SAM Coupé fonts"));
    for (QPushButton* b : {c.tileEditor, c.fontEditor, c.mapEditor}) b->setEnabled(false);

    auto* compression = frame(page, "SCR compression", 590, 8, 190, 248);
    c.compression = list(compression, {"0 - Automatic", "1 - Columns", "2 - Blocks", "3 - Progressive", "4 - Standard"},
                         8, 18, 174, "Screen compression method");
    c.attributes = list(compression,
                        {"Compress and incl. Attributes", "Blacked out, incl. unpacked Attributes",
                         "Blacked out Attributes"},
                        8, 42, 174, "Attribute storage");
    label(compression, "Decompr. Adr:", 8, 69, 84);
    c.decompressAddress = numberBox(compression, "16384", 96, 68, 60, 5,
                                    "16384=decompress to screen, 49152=decompress to 2nd screen of ZX128");
    label(compression, "REM Line:", 8, 93, 84);
    c.remLine = numberBox(compression, "1000", 96, 92, 60, 4,
                          "Choose Basic line number for REM that contains the compressed SCR");
    const char* saveTexts[] = {"Save as raw CDE", "Save as TAP", "Save as TZX", "Save in REM as TAP",
                               "Save in REM as TZX"};
    const char* saveTips[] = {"Save compressed SCR as raw code", "Save compressed SCR as TAP",
                              "Save compressed SCR as TZX", "Save compressed SCR in REM (Basic) as TAP",
                              "Save compressed SCR in REM (Basic) as TZX"};
    for (size_t i = 0; i < 5; ++i) {
        c.compressedSave[i] = button(compression, saveTexts[i], 8, 118 + 24 * int(i), 174, 22, saveTips[i]);
        c.compressedSave[i]->setObjectName(QStringLiteral("compressedSave%1").arg(i));
    }
    c.group(OptionGroup::Z, compression);

    c.saveFormat->setObjectName("saveFormat");
    c.bwSize->setObjectName("bwSize");
    c.encoding->setObjectName("encoding");
    c.tapeName->setObjectName("tapeName");
    c.fileName->setObjectName("fileName");
    c.saveNow->setObjectName("saveNow");
    c.colourDraw->setObjectName("enableColourDraw");
    c.rainbowX->setObjectName("rainbowX");
    c.rainbowXBox->setObjectName("rainbowXBox");
    c.yTop->setObjectName("rainbowYTop");
    c.yBottom->setObjectName("rainbowYBottom");
    c.jpegQuality->setObjectName("jpegQuality");
    c.jpegQualityBox->setObjectName("jpegQualityBox");
    for (size_t i = 0; i < 4; ++i) {
        c.area[i]->setObjectName(QStringLiteral("area%1").arg(i));
        c.areaBox[i]->setObjectName(QStringLiteral("areaBox%1").arg(i));
    }
    for (size_t i = 0; i < 5; ++i) c.chunk[i]->setObjectName(QStringLiteral("chunk%1").arg(i));
    c.compression->setObjectName("compressionMethod");
    c.attributes->setObjectName("attributeStorage");
    c.decompressAddress->setObjectName("decompressAddress");
    c.remLine->setObjectName("remLine");
    c.painter->setObjectName("painter");
    c.tileEditor->setObjectName("tileEditor");
    c.fontEditor->setObjectName("fontEditor");
    c.mapEditor->setObjectName("mapEditor");
}

void SettingsPanel::buildProcessingTab(QWidget* page) {
    Controls& c = *c_;
    auto* resize = frame(page, "Resize", 8, 8, 180, 64);
    c.originalSize = option(resize, "Original size", 8, 18, 164, "Original picture sice, scrollable");
    c.autoResize = option(resize, "Automatic resize x/y", 8, 40, 164, "Resized to Spectrum/SAM screen size");
    c.originalSize->setChecked(true);

    auto* supersize = frame(page, "Supersize resolution", 8, 76, 180, 112);
    const char* sizes[] = {"512 x 384", "768 x 576", "1024 x 768", "1280 x 960"};
    for (size_t i = 0; i < 4; ++i) {
        c.supersize[i] = option(supersize, sizes[i], 8, 18 + 22 * int(i), 164,
                                QStringLiteral("View in %1x size").arg(int(i) + 2));
        c.supersize[i]->setObjectName(QStringLiteral("supersize%1").arg(i));
    }
    c.supersize[0]->setChecked(true);

    const char* snapTips[] = {"Scroll pixelwise", "Jump each 2nd pixel", "Jump each 4th pixel", "Jump each 8th pixel",
                              "Jump each 16th pixel"};
    const char* snapWords[] = {"No snap", "2 pix", "4 pix", "8 pix", "16 pix"};
    for (int axis = 0; axis < 2; ++axis) {
        const QString letter = axis == 0 ? "X" : "Y";
        auto* snap = frame(page, "Pic mov snap " + letter, 196 + 128 * axis, 8, 120, 130);
        auto* buttons = new QButtonGroup(snap);
        for (int i = 0; i < 5; ++i) {
            auto* b = option(snap, letter + ": " + snapWords[i], 8, 18 + 22 * i, 104, snapTips[i]);
            b->setObjectName(QStringLiteral("snap%1%2").arg(letter).arg(i));
            buttons->addButton(b, i);
        }
        buttons->button(0)->setChecked(true);
        (axis == 0 ? c.snapX : c.snapY) = buttons;
    }

    auto* quant = frame(page, "SAM Palette quantization", 452, 8, 190, 90);
    c.optimised = option(quant, "Optimised Palette", 8, 18, 174, "find the most used colours and use them");
    c.spectrum = option(quant, "Spectrum Palette", 8, 40, 174, "To SAM's standard Spectrum Palette");
    c.custom = option(quant, "Custom Palette", 8, 62, 174, "To actual (edited or last used) palette");
    c.optimised->setChecked(true);
    c.group(OptionGroup::Q, quant);
    c.paletteButton = button(page, "Palette", 650, 14, 80, 24, "Edit palette");

    c.emphasize = check(page, "Display emphasize palette area", 452, 104, 250, "Draw border around emphasized area", false);
    label(page, "X:", 452, 131, 20);
    c.paletteArea[0] = numberBox(page, "0", 474, 130, 40, 3);
    c.paletteArea[1] = numberBox(page, "255", 518, 130, 40, 3);
    c.resetX = button(page, "Reset", 562, 130, 60, 20, "Reset X to 0-255");
    label(page, "Y:", 452, 155, 20);
    c.paletteArea[2] = numberBox(page, "0", 474, 154, 40, 3);
    c.paletteArea[3] = numberBox(page, "191", 518, 154, 40, 3);
    c.resetY = button(page, "Reset", 562, 154, 60, 20, "Reset Y to 0-191");

    label(page, "Palette base:", 452, 183, 84);
    c.paletteBase = slider(page, 25, 36, 36, 540, 182, 180, "Base number for SAM<>PC palette calculation");
    c.paletteBaseBox = mirrorBox(page, c.paletteBase, 724, 182, 30, 2);

    // Its own strip, because "Max Colours:" is enabled separately from the palette choice.
    auto* maxColours = place(new QWidget(page), 452, 208, 310, 24);
    label(maxColours, "Max Colours:", 0, 1, 84);
    c.maxColours = slider(maxColours, 3, 16, 16, 88, 0, 180, "Maximum number of colours in optimised palette");
    c.maxColoursBox = mirrorBox(maxColours, c.maxColours, 272, 0, 30, 2);
    c.group(OptionGroup::T, maxColours);

    c.originalSize->setObjectName("originalSize");
    c.autoResize->setObjectName("autoResize");
    c.optimised->setObjectName("optimisedPalette");
    c.spectrum->setObjectName("spectrumPalette");
    c.custom->setObjectName("customPalette");
    c.paletteButton->setObjectName("paletteButton");
    c.emphasize->setObjectName("emphasizePaletteArea");
    for (size_t i = 0; i < 4; ++i) c.paletteArea[i]->setObjectName(QStringLiteral("paletteArea%1").arg(i));
    c.resetX->setObjectName("paletteResetX");
    c.resetY->setObjectName("paletteResetY");
    c.paletteBase->setObjectName("paletteBase");
    c.paletteBaseBox->setObjectName("paletteBaseBox");
    c.maxColours->setObjectName("maxColours");
    c.maxColoursBox->setObjectName("maxColoursBox");
}

void SettingsPanel::connectRows() {
    Controls& c = *c_;
    for (int k = 1; k <= 10; ++k) {
        const Row& r = c.rows[size_t(k - 1)];
        connect(r.slider, &QSlider::valueChanged, this, [this, k](int v) {
            setRow(c_->adjust, k, v);
            refreshRows();
            emit settingsChanged();
        });
        if (r.copy)
            connect(r.copy, &QPushButton::clicked, this, [this, k] {
                copyToAll(c_->adjust, k);
                refreshRows();
                emit settingsChanged();
            });
        connect(r.reset, &QPushButton::clicked, this, [this, k] {
            resetRow(c_->adjust, k, panelConfig(c_->mode), c_->paletteBase->value());
            refreshRows();
            emit settingsChanged();
        });
    }
    for (size_t i = 0; i < 3; ++i) {
        connect(c.levelTable[i], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            c_->adjust.levelTable[i] = index;
            emit settingsChanged();
        });
        connect(c.range[i], &QComboBox::currentIndexChanged, this, [this, i](int index) {
            c_->adjust.range[i] = index;
            emit settingsChanged();
        });
    }
}

void SettingsPanel::connectControls() {
    Controls& c = *c_;
    auto changed = [this] { emit settingsChanged(); };

    for (QCheckBox* b : {c.red, c.green, c.blue, c.weighted})
        connect(b, &QCheckBox::toggled, this, [this] {
            emit workPictureChanged();
            emit settingsChanged();
        });
    for (QCheckBox* b : {c.boost, c.useBright, c.greyView, c.autoconvert, c.colourDraw})
        connect(b, &QCheckBox::toggled, this, changed);
    for (QComboBox* l : {c.diffusion, c.pixelComputing, c.clustering, c.brightMethod})
        connect(l, &QComboBox::currentIndexChanged, this, changed);
    for (QSlider* s : {c.errorPercent, c.rainbowX, c.area[0], c.area[1], c.area[2], c.area[3], c.paletteBase,
                       c.maxColours})
        connect(s, &QSlider::valueChanged, this, changed);
    for (QLineEdit* e : {c.yTop, c.yBottom, c.paletteArea[0], c.paletteArea[1], c.paletteArea[2], c.paletteArea[3]})
        connect(e, &QLineEdit::textEdited, this, changed);
    for (QRadioButton* b : {c.optimised, c.spectrum, c.custom})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on) emit settingsChanged();
        });
    connect(c.emphasize, &QCheckBox::toggled, this, [this] {
        emit emphasizeChanged();
        emit settingsChanged();
    });

    connect(c.resetX, &QPushButton::clicked, this, [this] {
        c_->paletteArea[0]->setText("0");
        c_->paletteArea[1]->setText("255");
    });
    connect(c.resetY, &QPushButton::clicked, this, [this] {
        c_->paletteArea[2]->setText("0");
        c_->paletteArea[3]->setText("191");
    });

    // A click re-fits even when the option was already chosen.
    for (QRadioButton* b : {c.originalSize, c.autoResize})
        connect(b, &QRadioButton::clicked, this, [this] {
            emit fittingChanged();
            emit settingsChanged();
        });
    for (QButtonGroup* g : {c.snapX, c.snapY})
        connect(g, &QButtonGroup::idToggled, this, [this](int, bool on) {
            if (on) emit snapChanged();
        });

    connect(c.saveNow, &QPushButton::clicked, this, &SettingsPanel::saveRequested);
    for (size_t i = 0; i < 5; ++i)
        connect(c.compressedSave[i], &QPushButton::clicked, this, [this, i] {
            // The box shows the address the save really used.
            const int address = decompressAddressOf(c_->decompressAddress->text().toStdString());
            c_->decompressAddress->setText(QString::number(address));
            emit compressedSaveRequested(int(i));
        });
    connect(c.paletteButton, &QPushButton::clicked, this, &SettingsPanel::paletteEditorRequested);
    connect(c.painter, &QPushButton::clicked, this, &SettingsPanel::painterRequested);
}

void SettingsPanel::configurePanel(int mode) {
    Controls& c = *c_;
    const PanelConfig& cfg = panelConfig(mode);
    c.mode = findPanelConfig(mode) ? mode : 0;

    // Base state: everything mode-specific off, then switched on below.
    for (const auto& widgets : c.groups)
        for (QWidget* w : widgets) w->setEnabled(false);
    for (QWidget* w : c.conversionGroups) w->setEnabled(false);
    c.autoconvertFrame->setEnabled(true);
    for (const Row& r : c.rows)
        for (QWidget* w : {static_cast<QWidget*>(r.label), static_cast<QWidget*>(r.slider),
                           static_cast<QWidget*>(r.value), static_cast<QWidget*>(r.copy),
                           static_cast<QWidget*>(r.reset)})
            if (w) w->hide();
    for (size_t i = 0; i < 3; ++i) {
        c.levelTable[i]->hide();
        c.range[i]->hide();
    }

    configureRows(c.adjust, cfg, c.lastSnapshotPaletteBase);
    for (int k = 1; k <= 10; ++k) {
        const Row& r = c.rows[size_t(k - 1)];
        const RowToolTips tips = rowToolTips(c.adjust, k);
        r.label->setText(qs(c.adjust.rows[size_t(k - 1)].label));
        r.slider->setToolTip(QString::fromStdString(tips.slider));
        r.value->setToolTip(QString::fromStdString(tips.valueBox));
        if (r.copy) r.copy->setToolTip(QString::fromStdString(tips.copy));
        r.reset->setToolTip(QString::fromStdString(tips.reset));
        if (k <= cfg.rows) {
            r.label->show();
            r.slider->show();
            r.value->show();
            r.reset->show();
        }
        if (r.copy && cfg.copyButtonShown(k)) r.copy->show();
        if (k <= 3 && cfg.listsShown(k)) {
            c.levelTable[size_t(k - 1)]->show();
            c.range[size_t(k - 1)]->show();
        }
    }

    for (int g = 0; g < kOptionGroupCount; ++g)
        if (cfg.has(OptionGroup(g)))
            for (QWidget* w : c.groups[size_t(g)]) w->setEnabled(true);
    c.boost->setEnabled(cfg.boostEnabled());
    c.boost->setVisible(cfg.boostShown());
    c.painter->setEnabled(cfg.painter);
    refreshRows();
}

void SettingsPanel::refreshRows() {
    Controls& c = *c_;
    for (int k = 1; k <= 10; ++k) {
        const Row& r = c.rows[size_t(k - 1)];
        setQuietly(r.slider, r.value, c.adjust.value(k));
    }
    for (size_t i = 0; i < 3; ++i) {
        setQuietly(c.levelTable[i], c.adjust.levelTable[i]);
        setQuietly(c.range[i], c.adjust.range[i]);
    }
}

Settings SettingsPanel::readSettings() const {
    const Controls& c = *c_;
    Settings s;
    storeRows(c.adjust, s);
    s.area = {c.area[0]->value(), c.area[1]->value(), c.area[2]->value(), c.area[3]->value()};
    s.brightMethod = c.brightMethod->currentIndex();
    s.greyView = c.greyView->isChecked();
    s.rainbowYTop = numberIn(c.yTop);
    s.rainbowYBottom = numberIn(c.yBottom);
    s.rainbowX = numberIn(c.rainbowXBox);
    s.rainbowOn = c.colourDraw->isChecked();
    s.paletteBase = c.paletteBase->value();
    s.maxColourIndex = c.maxColours->value() - 1;
    s.errorPercent = c.errorPercent->value();
    s.paletteArea = {numberIn(c.paletteArea[0]), numberIn(c.paletteArea[1]), numberIn(c.paletteArea[2]),
                     numberIn(c.paletteArea[3])};

    s.diffusionMethod = c.diffusion->currentIndex();
    s.boost = c.boost->isChecked();
    s.pixelComputing = c.pixelComputing->currentIndex();
    s.clustering = c.clustering->currentIndex();
    s.useBright = c.useBright->isChecked();
    s.palette = c.optimised->isChecked()  ? PaletteChoice::Optimised
                : c.spectrum->isChecked() ? PaletteChoice::Spectrum
                                          : PaletteChoice::Custom;
    s.emphasizePaletteArea = c.emphasize->isChecked();
    s.red = c.red->isChecked();
    s.green = c.green->isChecked();
    s.blue = c.blue->isChecked();
    s.rgbWeighted = c.weighted->isChecked();

    normaliseSettings(s);
    c_->lastSnapshotPaletteBase = s.paletteBase;
    return s;
}

SaveOptions SettingsPanel::saveOptions() const {
    const Controls& c = *c_;
    SaveOptions o;
    o.format = SaveFormat(c.saveFormat->currentIndex());
    o.bwSize = c.bwSize->currentIndex();
    o.encoding = c.encoding->currentIndex();
    o.tapeName = c.tapeName->text().toStdString();
    o.chunk = {c.chunk[0]->isChecked(), c.chunk[1]->isChecked(), c.chunk[2]->isChecked(), c.chunk[3]->isChecked(),
               c.chunk[4]->isChecked()};
    o.fileName = c.fileName->text().toStdString();
    o.jpegQuality = c.jpegQuality->value();
    o.compressionMethod = c.compression->currentIndex();
    o.attributeStorage = c.attributes->currentIndex();
    o.decompressAddress = decompressAddressOf(c.decompressAddress->text().toStdString());
    o.remLine = numberIn(c.remLine);
    normaliseSaveOptions(o);
    return o;
}

void SettingsPanel::resetOnEnteringConverter() {
    Controls& c = *c_;
    setQuietly(c.encoding, 0);
    setQuietly(c.rainbowX, c.rainbowXBox, 0);
    const int areaEnds[] = {0, 31, 0, 23};
    for (size_t i = 0; i < 4; ++i) setQuietly(c.area[i], c.areaBox[i], areaEnds[i]);
    setQuietly(c.compression, 0);
    setQuietly(c.attributes, 0);
    for (QCheckBox* b : {c.red, c.green, c.blue}) setQuietly(b, true);
}

void SettingsPanel::setBaseName(const QString& baseName) {
    c_->tapeName->setText(baseName.left(9));
    c_->fileName->setText(baseName);
}

bool SettingsPanel::autoconvert() const { return c_->autoconvert->isChecked(); }
bool SettingsPanel::autoResize() const { return c_->autoResize->isChecked(); }
int SettingsPanel::snapX() const { return std::max(0, c_->snapX->checkedId()); }
int SettingsPanel::snapY() const { return std::max(0, c_->snapY->checkedId()); }

int SettingsPanel::supersizeIndex() const {
    for (size_t i = 0; i < c_->supersize.size(); ++i)
        if (c_->supersize[i]->isChecked()) return int(i);
    return 0;
}

int SettingsPanel::mode() const { return c_->mode; }
const AdjustState& SettingsPanel::adjustState() const { return c_->adjust; }

}  // namespace vextor::gui
