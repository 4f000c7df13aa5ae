// The per-mode panel: which rows, labels, option groups, extras and editor each mode offers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "modes/adjust_rows.h"
#include "modes/mode_table.h"
#include "modes/panel.h"

namespace vextor {
namespace {

TEST(PanelTable, EveryModeHasExactlyOnePanelEntry) {
    std::multiset<int> panelModes;
    for (const PanelConfig& p : panelTable()) panelModes.insert(p.mode);
    for (const ModeEntry& m : modeTable()) EXPECT_EQ(panelModes.count(m.number), 1u) << "mode " << m.number;
    for (const PanelConfig& p : panelTable()) EXPECT_NE(findMode(p.mode), nullptr) << "panel of unknown mode " << p.mode;
    EXPECT_EQ(panelTable().size(), modeTable().size());
}

// What the user sees for a mode, written the way the panel is documented.
struct Expected {
    int mode;
    const char* labels;  // labels of the visible rows, joined by ","
    const char* groups;  // enabled option groups as letters
    const char* copy;    // rows showing "Copy to ALL"
    const char* lists;   // rows showing the level-table and range lists
    bool boostShown;
    bool painter;
};

constexpr const char* B = "BRIGHT";
constexpr const char* BC = "BRIGHT,CONTR.";
constexpr const char* M = "MID 1,MID 2";
constexpr const char* RGBA = "RED,GREEN,BLUE,ALL";
constexpr const char* RGBAB = "RED,GREEN,BLUE,ALL,BRIGHT";
constexpr const char* RGBA2B = "RED 1,GREEN 1,BLUE 1,ALL 1,RED 2,GREEN 2,BLUE 2,ALL 2,BRIGHT";

const Expected kExpected[] = {
    {0, B, "RUSZ", "", "", true, true},
    {1, BC, "RUSZ", "", "", true, true},
    {2, BC, "RUSZ", "", "1", true, true},
    {3, BC, "RUSEXZ", "", "", true, true},
    {4, BC, "RUSGZ", "", "", true, true},
    {5, M, "RUSZ", "", "", true, true},
    {6, RGBAB, "DZ", "123", "", true, true},
    {7, RGBAB, "DZ", "123", "123", true, true},
    {8, RGBA2B, "DZ", "123567", "", true, true},
    {9, BC, "RUPVZ", "", "", true, true},
    {10, BC, "RUPVZ", "", "", true, true},
    {11, BC, "RUPVEZ", "", "", true, true},
    {12, BC, "RUSZ", "", "", true, true},
    {13, BC, "RUSZ", "", "", true, true},
    {14, RGBAB, "DEZ", "123", "", false, true},
    {50, RGBAB, "DNW", "123", "", true, true},
    {51, RGBAB, "DNW", "123", "123", true, true},
    {52, RGBA2B, "DNW", "123567", "", true, true},
    {53, BC, "RUPVNW", "", "", true, true},
    {54, BC, "RUPVNW", "", "", true, true},
    {55, BC, "RUPVENW", "", "", true, true},
    {56, RGBAB, "DNW", "123", "", true, false},
    {57, BC, "RUVNW", "", "", true, false},
    {58, RGBAB, "DENW", "123", "", false, true},
    {100, RGBAB, "D", "123", "", true, true},
    {101, RGBAB, "D", "123", "123", true, true},
    {102, RGBA2B, "D", "123567", "", true, true},
    {103, BC, "RUPV", "", "", true, true},
    {104, BC, "RUPV", "", "", true, true},
    {105, BC, "RUEV", "", "", true, true},
    {106, RGBAB, "D", "123", "", true, false},
    {107, BC, "RUV", "", "", true, false},
    {108, RGBAB, "DE", "123", "", false, true},
    {150, RGBAB, "D", "123", "", true, false},
    {151, RGBAB, "D", "123", "", true, false},
    {152, BC, "RUV", "", "", true, false},
    {153, BC, "RUV", "", "", true, false},
    {154, B, "RU", "", "", true, false},
    {155, BC, "RK", "", "", true, false},
    {156, RGBAB, "D", "123", "", true, false},
    {200, "BRIGHT1,BRIGHT2", "R", "", "", true, false},
    {201, BC, "R", "", "", true, false},
    {202, BC, "RE", "", "", true, false},
    {203, RGBA, "", "123", "123", true, false},
    {204, RGBA, "E", "123", "", false, false},
    {205, "RED 1,GREEN 1,BLUE 1,ALL 1,RED 2,GREEN 2,BLUE 2,ALL 2,BRIGHT 1,BRIGHT 2", "D", "123567", "123", true, false},
    {250, B, "R", "", "", true, false},
    {251, BC, "R", "", "1", true, false},
    {252, BC, "REX", "", "", true, false},
    {253, M, "R", "", "", true, false},
    {300, BC, "R", "", "", true, true},
    {301, BC, "R", "", "", true, true},
    {302, BC, "RUPVE", "", "", true, true},
    {303, RGBA, "QT", "123", "", true, true},
    {304, "RED,GREEN,BLUE,ALL,MAXDIF", "QT", "123", "", true, true},
    {305, RGBA, "QTE", "123", "", false, true},
    {306, RGBA, "QTE", "123", "", false, true},
    {350, BC, "R", "", "", true, false},
    {351, BC, "R", "", "", true, false},
    {352, BC, "RUVE", "", "", true, false},
    {353, RGBA, "Q", "123", "", true, false},
    {354, RGBA, "QTE", "123", "", false, false},
    {400, RGBA, "R", "", "", true, false},
    {401, RGBA, "QTE", "123", "", false, false},
    {402, RGBA, "QTE", "123", "", false, false},
};

std::string visibleLabels(int mode) {
    const PanelConfig& p = panelConfig(mode);
    AdjustState st;
    configureRows(st, p, 36);
    std::string out;
    for (int r = 1; r <= p.rows; ++r) out += (r > 1 ? "," : "") + std::string(st.rows[size_t(r - 1)].label);
    return out;
}

std::string groupLetters(const PanelConfig& p) {
    std::string out;
    for (int g = 0; g < kOptionGroupCount; ++g)
        if (p.has(OptionGroup(g))) out += optionGroupLetter(OptionGroup(g));
    return out;
}

std::string rowsWhere(bool (PanelConfig::*shown)(int) const, const PanelConfig& p) {
    std::string out;
    for (int r = 1; r <= 10; ++r)
        if ((p.*shown)(r)) out += std::to_string(r);
    return out;
}

std::string sortedLetters(std::string s) {
    std::sort(s.begin(), s.end());
    return s;
}

TEST(PanelTable, EachModeShowsItsRowsGroupsExtrasAndEditor) {
    ASSERT_EQ(std::size(kExpected), modeTable().size());
    for (const Expected& e : kExpected) {
        SCOPED_TRACE("mode " + std::to_string(e.mode));
        const PanelConfig* p = findPanelConfig(e.mode);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(visibleLabels(e.mode), e.labels);
        EXPECT_EQ(sortedLetters(groupLetters(*p)), sortedLetters(e.groups));
        EXPECT_EQ(rowsWhere(&PanelConfig::copyButtonShown, *p), e.copy);
        EXPECT_EQ(rowsWhere(&PanelConfig::listsShown, *p), e.lists);
        EXPECT_EQ(p->boostShown(), e.boostShown);
        EXPECT_EQ(p->painter, e.painter);
        // Copy buttons and lists only ever sit on visible rows.
        for (int r = p->rows + 1; r <= 10; ++r) EXPECT_FALSE(p->copyButtonShown(r) || p->listsShown(r));
    }
}

TEST(PanelTable, BoostIsUsableOnlyWhereItIsListedAndAlwaysWithErrorDiffusion) {
    for (const PanelConfig& p : panelTable()) {
        if (p.boostEnabled()) {
            EXPECT_TRUE(p.has(OptionGroup::E)) << p.mode;
        }
        if (!p.boostShown()) {
            EXPECT_FALSE(p.boostEnabled()) << p.mode;
        }
    }
    EXPECT_TRUE(panelConfig(3).boostEnabled());
    EXPECT_TRUE(panelConfig(252).boostEnabled());
    EXPECT_FALSE(panelConfig(11).boostEnabled());
}

TEST(PanelTable, UnknownModeFallsBackToTheFirstPanel) {
    EXPECT_EQ(findPanelConfig(15), nullptr);
    EXPECT_EQ(findPanelConfig(-1), nullptr);
    EXPECT_EQ(panelConfig(999).mode, 0);
}

TEST(RowToolTips, AreBuiltFromTheRowsOwnWord) {
    struct Case {
        int mode, row;
        const char *slider, *box, *copy, *reset;
    };
    const Case cases[] = {
        {0, 1, "Adjust brightness value", "view brightness value", "copy brightness value to other",
         "reset brightness value"},
        {1, 2, "Adjust contrast value", "view contrast value", "copy contrast value to other", "reset contrast value"},
        // Row 6's copy button speaks of row 6, not of its neighbour.
        {8, 6, "Adjust green 2 value", "view green 2 value", "copy green 2 value to other", "reset green 2 value"},
        {6, 4, "Adjust all RGB value", "view all RGB value", "copy all RGB value to other", "reset all RGB value"},
        {304, 5, "Adjust maximum allowed palette difference value", "view maximum allowed palette difference value",
         "copy maximum allowed palette difference value to other", "reset maximum allowed palette difference value"},
        {205, 10, "Adjust bright 2 value", "view bright 2 value", "copy bright 2 value to other",
         "reset bright 2 value"},
        {5, 1, "Adjust midtone 1 value", "view midtone 1 value", "copy midtone 1 value to other",
         "reset midtone 1 value"},
        {200, 2, "Adjust bright 2 value", "view bright 2 value", "copy bright 2 value to other",
         "reset bright 2 value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " row " + std::to_string(c.row));
        AdjustState st;
        configureRows(st, panelConfig(c.mode), 36);
        const RowToolTips t = rowToolTips(st, c.row);
        EXPECT_EQ(t.slider, c.slider);
        EXPECT_EQ(t.valueBox, c.box);
        EXPECT_EQ(t.copy, c.copy);
        EXPECT_EQ(t.reset, c.reset);
    }
}

TEST(ScreenKindOf, FollowsTheModeGroups) {
    // Kind by mode ranges, as the savers and the editor expect them.
    const std::map<int, std::vector<std::pair<int, int>>> kinds = {
        {0, {{0, 5}, {12, 13}}},   {1, {{6, 11}, {14, 14}}},      {2, {{50, 55}, {58, 58}}},
        {3, {{56, 57}}},           {4, {{150, 153}}},             {5, {{155, 155}}},
        {6, {{200, 202}}},         {7, {{205, 205}}},             {8, {{250, 253}}},
        {10, {{106, 107}}},        {11, {{203, 204}}},            {12, {{100, 105}, {108, 108}}},
        {13, {{154, 154}}},        {14, {{156, 156}}},            {19, {{300, 302}}},
        {20, {{303, 306}}},        {21, {{350, 354}}},            {22, {{400, 402}}},
    };
    int checked = 0;
    for (const auto& [kind, ranges] : kinds)
        for (auto [lo, hi] : ranges)
            for (int m = lo; m <= hi; ++m, ++checked) EXPECT_EQ(screenKindOf(m), kind) << "mode " << m;
    EXPECT_EQ(checked, 65);
    EXPECT_EQ(screenKindOf(15), -1);
    EXPECT_EQ(screenKindOf(403), -1);
}

}  // namespace
}  // namespace vextor
