// "Options": how the result is saved, the conversion area, the editors and the compressed screens.
#include "formats/compression.h"
#include "formats/screen_kinds.h"
#include "modes/settings_text.h"
#include "settings_panel.h"
#include "settings_panel_controls.h"

namespace vextor::gui {

namespace {

// The tables below and resetOptionsTab take their defaults from the same constants, so a reset
// brings back the values the controls were built with.
constexpr SaveOptions kStart = kStartSaveOptions;

// The list index doubles as the SaveFormat value: the default goes in through int() and
// readSaveOptions casts the current index back. The labels therefore have to stand in the order of
// the enum.
constexpr Control kSaveFormatFrame[] = {
    list(Id::SaveFormat, "saveFormat", namesOf<kSaveFormatLabels>, 8, 18, 169, "Choose the output format",
         int(kStart.format)),
};
constexpr Control kBwSizeFrame[] = {
    list(Id::BwSize, "bwSize", namesOf<kBwSizeLabels>, 8, 18, 169, "B/W scr size", kStart.bwSize),
};
constexpr Control kEncodingFrame[] = {
    list(Id::Encoding, "encoding", namesOf<kEncodings, &EncodingInfo::label>, 8, 18, 169, "Multitech encoding format",
         kStart.encoding),
};
// setBaseName cuts a name to the same 9 characters, so the two limits have to change together.
constexpr Control kTapeNameFrame[] = {
    text(Id::TapeName, "tapeName", 8, 18, 169, 9, "max 9 chars"),
};
constexpr Control kFileNameFrame[] = {
    text(Id::FileName, "fileName", 8, 18, 113, 0, "PC-Container file name"),
    button(Id::SaveAs, "saveAs", "Save as\u2026", 124, 18, 55, 22, "Choose the folder and the name, then save"),
};
constexpr Control kSaveFrame[] = {
    button(Id::SaveNow, "saveNow", "Save now", 8, 16, 169, 22, "Save current output image with the selected settings"),
};
// The five boxes share one role and are told apart by their position here, which readSaveOptions
// uses as index 0 to 4. Moving a row would swap the meaning of two options. The height of 19
// matches the row step (18, 37, 56 and so on); the usual 20 would make neighbours overlap by a
// pixel.
constexpr Control kChunkFrame[] = {
    check(Id::Chunk, "chunk0", "H/L Byte encoding", 8, 18, 169,
          "Define what come first, Most or least significant byte part", kStart.chunk.highLow).withHeight(19),
    check(Id::Chunk, "chunk1", "Reversed bits", 8, 37, 169, "Reverses bit order in byte", kStart.chunk.reversedBits).withHeight(19),
    check(Id::Chunk, "chunk2", "Reverse -X- order", 8, 56, 169, "X order set from right to left",
          kStart.chunk.reverseX).withHeight(19),
    check(Id::Chunk, "chunk3", "Reverse -Y- order", 8, 75, 169, "Y order upside down", kStart.chunk.reverseY).withHeight(19),
    check(Id::Chunk, "chunk4", "Inverted levels", 8, 94, 169, "Inverse image", kStart.chunk.inverted).withHeight(19),
};
// The X box is filed under a role of its own because readOptionsTab takes the position from its
// text. The two Y boxes have no length limit, and their numbers are read as typed.
constexpr Control kColourDrawFrame[] = {
    check(Id::ColourDraw, "enableColourDraw", "Enable ColourDraw", 8, 18, 169, "Rainbow Processor mode on/off",
          kStartSettings.rainbowOn),
    label("X:", 8, 41, 14),
    slider(Id::RainbowX, "rainbowX", kRainbowXRange, kStartSettings.rainbowX, 24, 40, 115,
           "X-position of Rainbow processor area"),
    mirror(Id::RainbowXBox, "rainbowXBox", Id::RainbowX, 143, 40, 32, 2),
    label("Y top:", 8, 63, 60),
    number(Id::RainbowYTop, "rainbowYTop", kStartSettings.rainbowYTop, 72, 62, 50, 0,
           "Y1-position of Rainbow processor area"),
    label("Y Bottom:", 8, 85, 60),
    number(Id::RainbowYBottom, "rainbowYBottom", kStartSettings.rainbowYBottom, 72, 84, 50, 0,
           "Y2-position of Rainbow processor area"),
};
// The value box has no role, since the quality is read from the slider itself.
constexpr Control kJpegFrame[] = {
    slider(Id::JpegQuality, "jpegQuality", kJpegQualityRange, kStart.jpegQuality, 8, 18, 130,
           "JPG file save quality level"),
    mirror(Id::None, "jpegQualityBox", Id::JpegQuality, 143, 18, 32, 3),
};
// One constant feeds both the sliders' start positions and the reset.
constexpr Area kWholeArea = kStartSettings.area;
// A mirror box shows the latest widget filed under its source role, so each box must come straight
// after its own slider. With all four sliders listed first, all four boxes would follow "area3".
// The order x1, x2, y1, y2 is also the one the reader and the reset index by.
constexpr Control kAreaFrame[] = {
    label("X Pos 1", 8, 19, 48),
    slider(Id::Area, "area0", kAreaColumnRange, kWholeArea.x1, 58, 18, 92, "X1 Area position"),
    mirror(Id::AreaBox, "areaBox0", Id::Area, 154, 18, 28, 2),
    label("X Pos 2", 8, 41, 48),
    slider(Id::Area, "area1", kAreaColumnRange, kWholeArea.x2, 58, 40, 92, "X2 Area position"),
    mirror(Id::AreaBox, "areaBox1", Id::Area, 154, 40, 28, 2),
    label("Y Pos 1", 8, 63, 48),
    slider(Id::Area, "area2", kAreaRowRange, kWholeArea.y1, 58, 62, 92, "Y1 Area position"),
    mirror(Id::AreaBox, "areaBox2", Id::Area, 154, 62, 28, 2),
    label("Y Pos 2", 8, 85, 48),
    slider(Id::Area, "area3", kAreaRowRange, kWholeArea.y2, 58, 84, 92, "Y2 Area position"),
    mirror(Id::AreaBox, "areaBox3", Id::Area, 154, 84, 28, 2),
};
// Only the screen editor exists so far.
constexpr Control kEditorsFrame[] = {
    button(Id::Painter, "painter", "Painter", 8, 18, 174, 22, "Editor for Spectrum and SAM Coupé screens"),
    button(Id::None, "tileEditor", "Tile editor", 8, 42, 174, 22, "Editor for Spectrum and SAM Coupé sprites")
        .disabled(),
    button(Id::None, "fontEditor", "Font editor", 8, 66, 174, 22, "Editor for Spectrum and SAM Coupé tiles")
        .disabled(),
    button(Id::None, "mapEditor", "Map editor", 8, 90, 174, 22, "Editor for Spectrum and SAM Coupé fonts")
        .disabled(),
};
// Caption and tool tip come from the core table at the target's own number, so that table has to
// keep the order of the enum.
constexpr Control compressedSave(CompressedTarget target, const char* name, int y) {
    const CompressedTargetInfo& info = kCompressedTargets[size_t(target)];
    return button(Id::CompressedSave, name, info.button, 8, y, 174, 22, info.toolTip);
}
// The save buttons must stay in target order: connectOptionsTab sends a button's position among
// them as the target number. The button at 166 is third, so it sends 2, which means TZX.
constexpr Control kCompressionFrame[] = {
    list(Id::Compression, "compressionMethod", namesOf<kCompressionMethodLabels>, 8, 18, 174,
         "Screen compression method", kStart.compressionMethod),
    list(Id::Attributes, "attributeStorage", namesOf<kAttributeStorageLabels>, 8, 42, 174, "Attribute storage",
         kStart.attributeStorage),
    label("Decompr. Adr:", 8, 69, 84),
    number(Id::DecompressAddress, "decompressAddress", kStart.decompressAddress, 96, 68, 60, 5,
           "16384=decompress to screen, 49152=decompress to 2nd screen of ZX128"),
    label("REM Line:", 8, 93, 84),
    number(Id::RemLine, "remLine", kStart.remLine, 96, 92, 60, 4,
           "Choose Basic line number for REM that contains the compressed SCR"),
    compressedSave(CompressedTarget::Cde, "compressedSave0", 118),
    compressedSave(CompressedTarget::TapCode, "compressedSave1", 142),
    compressedSave(CompressedTarget::TzxCode, "compressedSave2", 166),
    compressedSave(CompressedTarget::TapRem, "compressedSave3", 190),
    compressedSave(CompressedTarget::TzxRem, "compressedSave4", 214),
};

// Frames without enabledBy stay usable in every mode; the others are switched as a whole by
// configurePanel, since disabling a group box disables the controls inside it. Positions are
// worked out by hand: a frame at 8 with height 44 ends at 52, and the next starts at 54. A frame
// that grows therefore means moving those below it.
constexpr Control kOptionsTab[] = {
    frame("Save format", 8, 8, 185, 44, kSaveFormatFrame),
    frame("Save B/W SCR", 8, 54, 185, 44, kBwSizeFrame).enabledBy(OptionGroup::S),
    frame("Encoding parameters", 8, 100, 185, 44, kEncodingFrame).enabledBy(OptionGroup::N),
    frame("Spectrum/SAM In-TAP file name", 8, 146, 185, 44, kTapeNameFrame),
    frame("Filename", 8, 192, 185, 44, kFileNameFrame),
    frame("Save", 8, 238, 185, 44, kSaveFrame),
    frame("Chunk encoding", 200, 8, 185, 118, kChunkFrame).enabledBy(OptionGroup::K),
    frame("ColorDraw (RP)", 200, 128, 185, 108, kColourDrawFrame).enabledBy(OptionGroup::W),
    frame("JPG save quality", 200, 238, 185, 44, kJpegFrame),
    frame("Area bounds", 392, 8, 190, 110, kAreaFrame),
    frame("Editors", 392, 120, 190, 118, kEditorsFrame),
    frame("SCR compression", 590, 8, 190, 248, kCompressionFrame).enabledBy(OptionGroup::Z),
};

}  // namespace

void SettingsPanel::buildOptionsTab(QWidget* page) { buildControls(page, kOptionsTab, *c_); }

// Controls that change the conversion raise settingsChanged. Those that matter just for saving,
// such as the format, chunk boxes and names, raise nothing here and are read when saveOptions is
// called.
void SettingsPanel::connectOptionsTab() {
    const PanelControls& c = *c_;
    connect(c.check(Id::ColourDraw), &QCheckBox::toggled, this, &SettingsPanel::settingsChanged);
    connect(c.slider(Id::RainbowX), &QSlider::valueChanged, this, &SettingsPanel::settingsChanged);
    for (QWidget* area : c.all(Id::Area))
        connect(static_cast<QSlider*>(area), &QSlider::valueChanged, this, &SettingsPanel::settingsChanged);
    // textEdited fires for typing but not for setText, so filling these boxes from code starts no
    // new conversion.
    for (Id id : {Id::RainbowYTop, Id::RainbowYBottom})
        connect(c.box(id), &QLineEdit::textEdited, this, &SettingsPanel::settingsChanged);

    connect(c.button(Id::SaveNow), &QPushButton::clicked, this, &SettingsPanel::saveRequested);
    connect(c.button(Id::SaveAs), &QPushButton::clicked, this, &SettingsPanel::saveAsRequested);
    for (size_t i = 0; i < c.all(Id::CompressedSave).size(); ++i)
        connect(c.button(Id::CompressedSave, i), &QPushButton::clicked, this, [this, i] {
            // The box shows the address the save really used.
            QLineEdit* box = c_->box(Id::DecompressAddress);
            // The address is written back before the signal goes out, so a receiver that calls
            // saveOptions reads the same number the user now sees.
            box->setText(QString::number(decompressAddressOf(box->text().toStdString())));
            // The button's position, captured by value, serves as the target number.
            emit compressedSaveRequested(int(i));
        });
    connect(c.button(Id::Painter), &QPushButton::clicked, this, &SettingsPanel::painterRequested);
}

// Fills in this tab's share of the settings and leaves the other fields alone. Nothing is
// range-checked here; readSettings normalises the whole set once all tabs have been read.
void readOptionsTab(const PanelControls& c, Settings& s) {
    s.area = {c.slider(Id::Area, 0)->value(), c.slider(Id::Area, 1)->value(), c.slider(Id::Area, 2)->value(),
              c.slider(Id::Area, 3)->value()};
    s.rainbowYTop = numberIn(c.box(Id::RainbowYTop));
    s.rainbowYBottom = numberIn(c.box(Id::RainbowYBottom));
    // Read from the value box rather than the slider, so code that moves the slider quietly has to
    // update the box as well, as resetOptionsTab does.
    s.rainbowX = numberIn(c.box(Id::RainbowXBox));
    s.rainbowOn = c.check(Id::ColourDraw)->isChecked();
}

SaveOptions readSaveOptions(const PanelControls& c) {
    SaveOptions o;
    o.format = SaveFormat(c.list(Id::SaveFormat)->currentIndex());
    o.bwSize = c.list(Id::BwSize)->currentIndex();
    o.encoding = c.list(Id::Encoding)->currentIndex();
    o.tapeName = c.box(Id::TapeName)->text().toStdString();
    // The index is the row's position in kChunkFrame, so the braces below must list the flags in
    // that same order.
    auto chunk = [&c](size_t i) { return c.check(Id::Chunk, i)->isChecked(); };
    o.chunk = {chunk(0), chunk(1), chunk(2), chunk(3), chunk(4)};
    o.fileName = c.box(Id::FileName)->text().toStdString();
    o.jpegQuality = c.slider(Id::JpegQuality)->value();
    o.compressionMethod = c.list(Id::Compression)->currentIndex();
    o.attributeStorage = c.list(Id::Attributes)->currentIndex();
    o.decompressAddress = decompressAddressOf(c.box(Id::DecompressAddress)->text().toStdString());
    o.remLine = numberIn(c.box(Id::RemLine));
    // Comes last because it works on the filled-in options and changes them in place.
    normaliseSaveOptions(o);
    return o;
}

// Puts back the encoding, the rainbow X position, the area and the two compression lists. Format,
// names, chunk boxes, JPEG quality, the rainbow switch and its Y bounds keep what the user chose.
// Everything is set quietly, so no settingsChanged follows and a caller that needs a new
// conversion has to start it.
void resetOptionsTab(PanelControls& c) {
    setQuietly(c.list(Id::Encoding), kStart.encoding);
    setQuietly(c.slider(Id::RainbowX), c.box(Id::RainbowXBox), kStartSettings.rainbowX);
    const int areaEnds[] = {kWholeArea.x1, kWholeArea.x2, kWholeArea.y1, kWholeArea.y2};
    // Slider and box share an index: pass 2 sets "area2" and "areaBox2" to y1.
    for (size_t i = 0; i < 4; ++i) setQuietly(c.slider(Id::Area, i), c.box(Id::AreaBox, i), areaEnds[i]);
    setQuietly(c.list(Id::Compression), kStart.compressionMethod);
    setQuietly(c.list(Id::Attributes), kStart.attributeStorage);
}

}  // namespace vextor::gui
