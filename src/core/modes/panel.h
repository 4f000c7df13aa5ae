#pragma once
// How the settings panel looks for a mode: which adjustment rows are shown and what they
// are called, which option groups can be used, which extra buttons and lists appear and
// whether the screen editor can take the result. Each mode's row in the mode table holds one.
#include <cstdint>
#include <span>
#include <string_view>

namespace vextor {

// Row labels; each row also has a tool-tip word the row's four tool tips are built from.
enum class LabelSet { B, BC, M, B12, RGBA, RGBAB, RGBAM, RGBA2B, RGBA2BB };

struct RowLabel {
    std::string_view label;  // shown beside the slider
    std::string_view word;   // "Adjust " + word + " value" ...
};

struct LabelSetInfo {
    LabelSet set;
    std::string_view name;             // "RGBAB" ...
    std::span<const RowLabel> rows;    // rows 1..size(); later rows keep their old label
    bool allRow;                       // row 4 drives rows 1..3: applying the set shows their mean
    bool all2Row;                      // row 8 drives rows 5..7 likewise
};

const LabelSetInfo& labelSetInfo(LabelSet set);

// Option groups the panel enables per mode; everything else stays disabled.
enum class OptionGroup : uint8_t {
    R,  // "RGB Components" with "RGB Weighted"
    U,  // "Bright use"
    E,  // "Error diffusion method" with "error diffusion %"
    X,  // "Boost Brightness"
    D,  // "Bright method"
    P,  // "Pixel computing"
    G,  // "Clustering method"
    V,  // "View"
    S,  // "Save B/W SCR"
    N,  // "Encoding parameters"
    W,  // "ColorDraw (RP)"
    K,  // "Chunk encoding"
    Q,  // "SAM Palette quantization"
    T,  // "Max Colours:"
    Z,  // "SCR compression"
};
constexpr int kOptionGroupCount = 15;
constexpr char optionGroupLetter(OptionGroup g) { return "RUEXDPGVSNWKQTZ"[int(g)]; }

// Extra items a mode shows beyond its rows.
enum Extra : uint8_t {
    kCopy123 = 1 << 0,          // "Copy to ALL" of rows 1..3
    kCopyAll = 1 << 1,          // "Copy to ALL" of rows 1, 2, 3, 5, 6, 7
    kLists1 = 1 << 2,           // level-table and range list of row 1
    kLists123 = 1 << 3,         // level-table and range lists of rows 1..3
    kBoostHidden = 1 << 4,      // "Boost Brightness" is hidden
    kRow5PaletteBase = 1 << 5,  // row 5 is the palette tolerance: it starts and resets at palette base + 1
};

struct PanelConfig {
    int rows;            // rows 1..rows are shown
    LabelSet labels;
    uint16_t groups;       // bit i set: OptionGroup i enabled
    uint8_t extras = 0;    // Extra bits
    bool painter = false;  // the screen editor accepts this mode's result

    constexpr bool has(OptionGroup g) const { return (groups >> int(g)) & 1u; }
    constexpr bool has(Extra e) const { return (extras & e) != 0; }
    // Whether row k (1..10) shows its "Copy to ALL" button.
    bool copyButtonShown(int row) const;
    // Whether row k (1..10) shows its level-table and range lists.
    bool listsShown(int row) const;
    bool boostEnabled() const { return has(OptionGroup::X); }
    bool boostShown() const { return !has(kBoostHidden); }
};

}  // namespace vextor
