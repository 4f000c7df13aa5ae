#include "modes/panel.h"

#include <algorithm>
#include <iterator>

#include "modes/mode_table.h"

namespace vextor {

namespace {

using LS = LabelSet;

constexpr RowLabel kB[] = {{"BRIGHT", "brightness"}};
constexpr RowLabel kBC[] = {{"BRIGHT", "brightness"}, {"CONTR.", "contrast"}};
constexpr RowLabel kM[] = {{"MID 1", "midtone 1"}, {"MID 2", "midtone 2"}};
constexpr RowLabel kB12[] = {{"BRIGHT1", "bright 1"}, {"BRIGHT2", "bright 2"}};
constexpr RowLabel kRGBA[] = {{"RED", "red"}, {"GREEN", "green"}, {"BLUE", "blue"}, {"ALL", "all RGB"}};
constexpr RowLabel kRGBAB[] = {{"RED", "red"}, {"GREEN", "green"}, {"BLUE", "blue"}, {"ALL", "all RGB"},
                               {"BRIGHT", "bright"}};
constexpr RowLabel kRGBAM[] = {{"RED", "red"}, {"GREEN", "green"}, {"BLUE", "blue"}, {"ALL", "all RGB"},
                               {"MAXDIF", "maximum allowed palette difference"}};
constexpr RowLabel kRGBA2B[] = {{"RED 1", "red 1"},   {"GREEN 1", "green 1"}, {"BLUE 1", "blue 1"},
                                {"ALL 1", "all RGB 1"}, {"RED 2", "red 2"},   {"GREEN 2", "green 2"},
                                {"BLUE 2", "blue 2"}, {"ALL 2", "all RGB 2"}, {"BRIGHT", "bright"}};
constexpr RowLabel kRGBA2BB[] = {{"RED 1", "red 1"},     {"GREEN 1", "green 1"}, {"BLUE 1", "blue 1"},
                                 {"ALL 1", "all RGB 1"}, {"RED 2", "red 2"},     {"GREEN 2", "green 2"},
                                 {"BLUE 2", "blue 2"},   {"ALL 2", "all RGB 2"}, {"BRIGHT 1", "bright 1"},
                                 {"BRIGHT 2", "bright 2"}};

constexpr LabelSetInfo kLabelSets[] = {
    {LS::B, "B", kB, false, false},
    {LS::BC, "BC", kBC, false, false},
    {LS::M, "M", kM, false, false},
    {LS::B12, "B12", kB12, false, false},
    {LS::RGBA, "RGBA", kRGBA, true, false},
    {LS::RGBAB, "RGBAB", kRGBAB, true, false},
    {LS::RGBAM, "RGBAM", kRGBAM, true, false},
    {LS::RGBA2B, "RGBA2B", kRGBA2B, true, true},
    {LS::RGBA2BB, "RGBA2BB", kRGBA2BB, true, true},
};

// Option groups written as their letters, the way the panel's documentation lists them.
constexpr uint16_t groups(std::string_view letters) {
    constexpr std::string_view all = "RUEXDPGVSNWKQTZ";
    uint16_t bits = 0;
    for (char c : letters) bits = uint16_t(bits | (1u << all.find(c)));
    return bits;
}

constexpr uint8_t kNone = 0;
constexpr uint8_t kCopy123Lists = kCopy123 | kLists123;
constexpr uint8_t kCopy123NoBoost = kCopy123 | kBoostHidden;

constexpr PanelConfig kPanels[] = {
    // mode, rows, labels, groups, extras, painter
    {0, 1, LS::B, groups("RUSZ"), kNone, true},
    {1, 2, LS::BC, groups("RUSZ"), kNone, true},
    {2, 2, LS::BC, groups("RUSZ"), kLists1, true},
    {3, 2, LS::BC, groups("RUSEXZ"), kNone, true},
    {4, 2, LS::BC, groups("RUSGZ"), kNone, true},
    {5, 2, LS::M, groups("RUSZ"), kNone, true},
    {6, 5, LS::RGBAB, groups("DZ"), kCopy123, true},
    {7, 5, LS::RGBAB, groups("DZ"), kCopy123Lists, true},
    {8, 9, LS::RGBA2B, groups("DZ"), kCopyAll, true},
    {9, 2, LS::BC, groups("RUPVZ"), kNone, true},
    {10, 2, LS::BC, groups("RUPVZ"), kNone, true},
    {11, 2, LS::BC, groups("RUPVEZ"), kNone, true},
    {12, 2, LS::BC, groups("RUSZ"), kNone, true},
    {13, 2, LS::BC, groups("RUSZ"), kNone, true},
    {14, 5, LS::RGBAB, groups("DEZ"), kCopy123NoBoost, true},

    {50, 5, LS::RGBAB, groups("DNW"), kCopy123, true},
    {51, 5, LS::RGBAB, groups("DNW"), kCopy123Lists, true},
    {52, 9, LS::RGBA2B, groups("DNW"), kCopyAll, true},
    {53, 2, LS::BC, groups("RUPVNW"), kNone, true},
    {54, 2, LS::BC, groups("RUPVNW"), kNone, true},
    {55, 2, LS::BC, groups("RUPVENW"), kNone, true},
    {56, 5, LS::RGBAB, groups("DNW"), kCopy123, false},
    {57, 2, LS::BC, groups("RUVNW"), kNone, false},
    {58, 5, LS::RGBAB, groups("DENW"), kCopy123NoBoost, true},

    {100, 5, LS::RGBAB, groups("D"), kCopy123, true},
    {101, 5, LS::RGBAB, groups("D"), kCopy123Lists, true},
    {102, 9, LS::RGBA2B, groups("D"), kCopyAll, true},
    {103, 2, LS::BC, groups("RUPV"), kNone, true},
    {104, 2, LS::BC, groups("RUPV"), kNone, true},
    {105, 2, LS::BC, groups("RUEV"), kNone, true},
    {106, 5, LS::RGBAB, groups("D"), kCopy123, false},
    {107, 2, LS::BC, groups("RUV"), kNone, false},
    {108, 5, LS::RGBAB, groups("DE"), kCopy123NoBoost, true},

    {150, 5, LS::RGBAB, groups("D"), kCopy123, false},
    {151, 5, LS::RGBAB, groups("D"), kCopy123, false},
    {152, 2, LS::BC, groups("RUV"), kNone, false},
    {153, 2, LS::BC, groups("RUV"), kNone, false},
    {154, 1, LS::B, groups("RU"), kNone, false},
    {155, 2, LS::BC, groups("RK"), kNone, false},
    {156, 5, LS::RGBAB, groups("D"), kCopy123, false},

    {200, 2, LS::B12, groups("R"), kNone, false},
    {201, 2, LS::BC, groups("R"), kNone, false},
    {202, 2, LS::BC, groups("RE"), kNone, false},
    {203, 4, LS::RGBA, groups(""), kCopy123Lists, false},
    {204, 4, LS::RGBA, groups("E"), kCopy123NoBoost, false},
    {205, 10, LS::RGBA2BB, groups("D"), kCopyAll | kLists123, false},

    {250, 1, LS::B, groups("R"), kNone, false},
    {251, 2, LS::BC, groups("R"), kLists1, false},
    {252, 2, LS::BC, groups("REX"), kNone, false},
    {253, 2, LS::M, groups("R"), kNone, false},

    {300, 2, LS::BC, groups("R"), kNone, true},
    {301, 2, LS::BC, groups("R"), kNone, true},
    {302, 2, LS::BC, groups("RUPVE"), kNone, true},
    {303, 4, LS::RGBA, groups("QT"), kCopy123, true},
    {304, 5, LS::RGBAM, groups("QT"), kCopy123 | kRow5PaletteBase, true},
    {305, 4, LS::RGBA, groups("QTE"), kCopy123NoBoost, true},
    {306, 4, LS::RGBA, groups("QTE"), kCopy123NoBoost, true},

    {350, 2, LS::BC, groups("R"), kNone, false},
    {351, 2, LS::BC, groups("R"), kNone, false},
    {352, 2, LS::BC, groups("RUVE"), kNone, false},
    {353, 4, LS::RGBA, groups("Q"), kCopy123, false},
    {354, 4, LS::RGBA, groups("QTE"), kCopy123NoBoost, false},

    // The interlaced quantiser reads rows 1..3 as red, green and blue offsets like the other
    // quantised SAM modes, and row 4 drives all three, so the rows carry those names.
    {400, 4, LS::RGBA, groups("R"), kNone, false},
    {401, 4, LS::RGBA, groups("QTE"), kCopy123NoBoost, false},
    {402, 4, LS::RGBA, groups("QTE"), kCopy123NoBoost, false},
};

static_assert(std::size(kPanels) == 65);

}  // namespace

const LabelSetInfo& labelSetInfo(LabelSet set) {
    return *std::find_if(std::begin(kLabelSets), std::end(kLabelSets),
                         [set](const LabelSetInfo& i) { return i.set == set; });
}

bool PanelConfig::copyButtonShown(int row) const {
    if (has(kCopyAll)) return (row >= 1 && row <= 3) || (row >= 5 && row <= 7);
    if (has(kCopy123)) return row >= 1 && row <= 3;
    return false;
}

bool PanelConfig::listsShown(int row) const {
    if (has(kLists123)) return row >= 1 && row <= 3;
    if (has(kLists1)) return row == 1;
    return false;
}

std::span<const PanelConfig> panelTable() { return kPanels; }

const PanelConfig* findPanelConfig(int mode) {
    auto it = std::find_if(std::begin(kPanels), std::end(kPanels),
                           [mode](const PanelConfig& p) { return p.mode == mode; });
    return it == std::end(kPanels) ? nullptr : &*it;
}

const PanelConfig& panelConfig(int mode) {
    const PanelConfig* p = findPanelConfig(mode);
    return p ? *p : kPanels[0];
}

int screenKindOf(int mode) {
    const ModeEntry* m = findMode(mode);
    return m ? m->screenKind : -1;
}

}  // namespace vextor
