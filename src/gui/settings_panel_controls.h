#pragma once
// The settings tabs as data. Each tab is a table of controls (kind, role, object name, text,
// place, tool tip, default); one builder walks the tables and files every widget under its role,
// where the panel's behaviour finds it. A frame row carries the rows of its own controls.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/settings.h"
#include "modes/adjust_rows.h"
#include "modes/panel.h"

namespace vextor::gui {

enum class Kind : uint8_t {
    Frame,   // a titled group box holding its rows
    Strip,   // a plain area holding its rows, enabled as one
    Label,
    List,    // drop-down list
    Check,
    Option,  // radio button
    Button,
    Slider,
    Mirror,  // read-only box showing a slider's value
    Number,  // box taking digits only
    Text,    // free text box
};

// The roles the behaviour reads or connects. A role may hold several widgets, in table order.
enum class Id : uint8_t {
    None,
    // "Conversion settings": the adjustment rows (one entry per row, null where a row has none)
    AdjustLabel, AdjustSlider, AdjustValue, CopyToAll, Reset, LevelTable, Range,
    // "Conversion settings": the option groups
    Diffusion, Boost, ErrorPercent, PixelComputing, Clustering, BrightMethod, UseBright,
    Red, Green, Blue, Weighted, GreyView, Autoconvert,
    // "Options"
    SaveFormat, BwSize, Encoding, TapeName, FileName, SaveAs, SaveNow, Chunk, ColourDraw, RainbowX, RainbowXBox,
    RainbowYTop, RainbowYBottom, JpegQuality, Area, AreaBox, Painter, Compression, Attributes,
    DecompressAddress, RemLine, CompressedSave,
    // "processing"
    OriginalSize, AutoResize, ContainFit, CoverFit, StartFrame, StartFrameText, Supersize, SnapX, SnapY, Optimised, Spectrum, Custom, PaletteButton,
    Emphasize, PaletteArea, PaletteResetX, PaletteResetY, PaletteBase, MaxColours,
    Count
};

using Items = QStringList (*)();

struct Control {
    Kind kind;
    Id id = Id::None;
    const char* name = "";     // object name; "%1" takes the row number of an adjustment row
    const char* text = "";     // caption or frame title
    int x = 0, y = 0, w = 0, h = 0;
    const char* tip = "";
    int value = 0;             // checked, list index, slider position or a number box's number
    IntRange range{0, 0};      // a slider's
    int maxLength = 0;         // characters a box takes, 0 for no limit
    Items items = nullptr;     // a list's entries
    Id source = Id::None;      // the slider a mirror box shows (its latest widget)
    std::span<const Control> rows{};          // a frame's or strip's own controls
    std::optional<OptionGroup> group{};       // enables it per mode; none: always enabled
    bool enabled = true;
    int fontPixels = 0;        // 0 keeps the page's font

    constexpr Control enabledBy(OptionGroup g) const {
        Control c = *this;
        c.group = g;
        return c;
    }
    constexpr Control disabled() const {
        Control c = *this;
        c.enabled = false;
        return c;
    }
    constexpr Control withHeight(int height) const {
        Control c = *this;
        c.h = height;
        return c;
    }
    constexpr Control withFontPixels(int pixels) const {
        Control c = *this;
        c.fontPixels = pixels;
        return c;
    }
};

// The converter's start state, which the controls show first.
inline constexpr Settings kStartSettings{};
inline constexpr SaveOptions kStartSaveOptions{};

// One factory per kind, taking what that kind uses; heights are the kinds' usual ones.
constexpr Control frame(const char* title, int x, int y, int w, int h, std::span<const Control> rows) {
    return {.kind = Kind::Frame, .text = title, .x = x, .y = y, .w = w, .h = h, .rows = rows};
}
constexpr Control strip(int x, int y, int w, int h, std::span<const Control> rows) {
    return {.kind = Kind::Strip, .x = x, .y = y, .w = w, .h = h, .rows = rows};
}
constexpr Control label(const char* text, int x, int y, int w, int h = 18) {
    return {.kind = Kind::Label, .text = text, .x = x, .y = y, .w = w, .h = h};
}
constexpr Control label(Id id, const char* name, int x, int y, int w, int h = 18) {
    return {.kind = Kind::Label, .id = id, .name = name, .x = x, .y = y, .w = w, .h = h};
}
constexpr Control list(Id id, const char* name, Items items, int x, int y, int w, const char* tip = "",
                       int index = 0) {
    return {.kind = Kind::List, .id = id, .name = name, .x = x, .y = y, .w = w, .h = 22, .tip = tip,
            .value = index, .items = items};
}
constexpr Control check(Id id, const char* name, const char* text, int x, int y, int w, const char* tip,
                        bool on) {
    return {.kind = Kind::Check, .id = id, .name = name, .text = text, .x = x, .y = y, .w = w, .h = 20,
            .tip = tip, .value = on};
}
constexpr Control option(Id id, const char* name, const char* text, int x, int y, int w, const char* tip,
                         bool on = false) {
    return {.kind = Kind::Option, .id = id, .name = name, .text = text, .x = x, .y = y, .w = w, .h = 20,
            .tip = tip, .value = on};
}
constexpr Control button(Id id, const char* name, const char* text, int x, int y, int w, int h,
                         const char* tip = "") {
    return {.kind = Kind::Button, .id = id, .name = name, .text = text, .x = x, .y = y, .w = w, .h = h,
            .tip = tip};
}
constexpr Control slider(Id id, const char* name, IntRange range, int value, int x, int y, int w,
                         const char* tip = "") {
    return {.kind = Kind::Slider, .id = id, .name = name, .x = x, .y = y, .w = w, .h = 20, .tip = tip,
            .value = value, .range = range};
}
constexpr Control mirror(Id id, const char* name, Id source, int x, int y, int w, int maxLength) {
    return {.kind = Kind::Mirror, .id = id, .name = name, .x = x, .y = y, .w = w, .h = 20,
            .maxLength = maxLength, .source = source};
}
constexpr Control number(Id id, const char* name, int value, int x, int y, int w, int maxLength,
                         const char* tip = "") {
    return {.kind = Kind::Number, .id = id, .name = name, .x = x, .y = y, .w = w, .h = 20, .tip = tip,
            .value = value, .maxLength = maxLength};
}
constexpr Control text(Id id, const char* name, int x, int y, int w, int maxLength, const char* tip) {
    return {.kind = Kind::Text, .id = id, .name = name, .x = x, .y = y, .w = w, .h = 20, .tip = tip,
            .maxLength = maxLength};
}

// A list's entries from a core table: of names, or of records whose `field` is the name.
template <const auto& table, auto field = nullptr>
QStringList namesOf() {
    QStringList names;
    for (const auto& entry : table) {
        if constexpr (std::is_null_pointer_v<decltype(field)>)
            names << QString::fromUtf8(entry);
        else
            names << QString::fromUtf8(entry.*field);
    }
    return names;
}

// The built widgets by role and option group, and the state the controls edit.
struct PanelControls {
    AdjustState adjust;
    int mode = 0;
    int lastSnapshotPaletteBase = Settings{}.paletteBase;

    std::array<std::vector<QWidget*>, size_t(Id::Count)> byId;
    std::array<std::vector<QWidget*>, kOptionGroupCount> groups;
    QButtonGroup* snapX = nullptr;
    QButtonGroup* snapY = nullptr;

    QWidget* at(Id id, size_t i = 0) const { return byId[size_t(id)].at(i); }
    const std::vector<QWidget*>& all(Id id) const { return byId[size_t(id)]; }
    QSlider* slider(Id id, size_t i = 0) const { return static_cast<QSlider*>(at(id, i)); }
    QComboBox* list(Id id, size_t i = 0) const { return static_cast<QComboBox*>(at(id, i)); }
    QCheckBox* check(Id id, size_t i = 0) const { return static_cast<QCheckBox*>(at(id, i)); }
    QRadioButton* option(Id id, size_t i = 0) const { return static_cast<QRadioButton*>(at(id, i)); }
    QPushButton* button(Id id, size_t i = 0) const { return static_cast<QPushButton*>(at(id, i)); }
    QLineEdit* box(Id id, size_t i = 0) const { return static_cast<QLineEdit*>(at(id, i)); }
};

// Builds `row` (and a frame's rows) onto `parent`, moved down by `dy`, and files it under its
// role and option group. `rowNumber` fills the "%1" of its object name.
void buildControl(QWidget* parent, const Control& row, PanelControls& c, int dy = 0, int rowNumber = 0);
void buildControls(QWidget* parent, std::span<const Control> rows, PanelControls& c);

// Setting a control without raising its control event; a slider's mirror box follows by hand.
void setQuietly(QSlider* s, QLineEdit* box, int v);
void setQuietly(QComboBox* box, int index);
void setQuietly(QAbstractButton* b, bool on);

int numberIn(const QLineEdit* box);
QString qs(std::string_view s);

// Each tab's part of the readers and of the resets on entering the converter.
void readConversionTab(const PanelControls& c, Settings& s);
void readOptionsTab(const PanelControls& c, Settings& s);
void readProcessingTab(const PanelControls& c, Settings& s);
SaveOptions readSaveOptions(const PanelControls& c);
void resetConversionTab(PanelControls& c);
void resetOptionsTab(PanelControls& c);
// Shows the adjustment rows, their labels and tool tips as a mode's panel has them.
void showRows(PanelControls& c, const PanelConfig& cfg);

}  // namespace vextor::gui
