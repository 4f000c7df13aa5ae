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
#include "formats/screen_kinds.h"

namespace vextor {
namespace {

// The row labels each mode shows: text the user reads beside the sliders, pinned here as the
// user sees it. Which groups, buttons and lists a mode enables is the mode table's own row
// and is not copied here.
struct Expected {
    // Mode number, looked up with findPanelConfig, so the order of the rows in kExpected does not
    // matter.
    int mode;
    const char* labels;  // labels of the visible rows, joined by ","
};

// Label lists that several modes share. They are compared as whole strings, so spacing, dots and
// commas count: "MID 1,MID 2" means two rows in that order.
constexpr const char* B = "BRIGHT";
constexpr const char* BC = "BRIGHT,CONTR.";
constexpr const char* M = "MID 1,MID 2";
constexpr const char* RGBA = "RED,GREEN,BLUE,ALL";
constexpr const char* RGBAB = "RED,GREEN,BLUE,ALL,BRIGHT";
constexpr const char* RGBA2B = "RED 1,GREEN 1,BLUE 1,ALL 1,RED 2,GREEN 2,BLUE 2,ALL 2,BRIGHT";

// One row per mode of the mode table. A mode added there needs a row here too, or the size check
// in EachModeShowsItsRowLabels stops that test.
const Expected kExpected[] = {
    {0, B},
    {1, BC},
    {2, BC},
    {3, BC},
    {4, BC},
    {5, M},
    {6, RGBAB},
    {7, RGBAB},
    {8, RGBA2B},
    {9, BC},
    {10, BC},
    {11, BC},
    {12, BC},
    {13, BC},
    {14, RGBAB},
    {50, RGBAB},
    {51, RGBAB},
    {52, RGBA2B},
    {53, BC},
    {54, BC},
    {55, BC},
    {56, RGBAB},
    {57, BC},
    {58, RGBAB},
    {100, RGBAB},
    {101, RGBAB},
    {102, RGBA2B},
    {103, BC},
    {104, BC},
    {105, BC},
    {106, RGBAB},
    {107, BC},
    {108, RGBAB},
    {150, RGBAB},
    {151, RGBAB},
    {152, BC},
    {153, BC},
    {154, B},
    {155, BC},
    {156, RGBAB},
    {200, "BRIGHT1,BRIGHT2"},
    {201, BC},
    {202, BC},
    {203, RGBA},
    {204, RGBA},
    {205, "RED 1,GREEN 1,BLUE 1,ALL 1,RED 2,GREEN 2,BLUE 2,ALL 2,BRIGHT 1,BRIGHT 2"},
    {250, B},
    {251, BC},
    {252, BC},
    {253, M},
    {300, BC},
    {301, BC},
    {302, BC},
    {303, RGBA},
    {304, "RED,GREEN,BLUE,ALL,MAXDIF"},
    {305, RGBA},
    {306, RGBA},
    {350, BC},
    {351, BC},
    {352, BC},
    {353, RGBA},
    {354, RGBA},
    {400, RGBA},
    {401, RGBA},
    {402, RGBA},
    {500, RGBA},
    {501, RGBA},
    {502, RGBA},
    {503, RGBA},
    {504, RGBA},
    {505, RGBA},
};

// Configures a fresh AdjustState for the mode and joins the labels of its first p.rows rows, so
// labels held beyond the visible rows do not count.
std::string visibleLabels(int mode) {
    // An unknown number would silently give mode 0's panel here, which is why the caller looks the
    // mode up with findPanelConfig first.
    const PanelConfig& p = panelConfig(mode);
    AdjustState st;
    configureRows(st, p, 36);
    std::string out;
    // Rows count from 1 but st.rows is indexed from 0. For mode 5, r = 1 adds "MID 1" and r = 2
    // adds ",MID 2".
    for (int r = 1; r <= p.rows; ++r) out += (r > 1 ? "," : "") + std::string(st.rows[size_t(r - 1)].label);
    return out;
}

TEST(PanelTable, EachModeShowsItsRowLabels) {
    // The loop below walks kExpected only, so it could not notice a mode that is missing from it;
    // comparing the sizes does.
    ASSERT_EQ(std::size(kExpected), modeTable().size());
    for (const Expected& e : kExpected) {
        SCOPED_TRACE("mode " + std::to_string(e.mode));
        const PanelConfig* p = findPanelConfig(e.mode);
        // Ends the whole test on an unknown mode, because p is dereferenced below.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(visibleLabels(e.mode), e.labels);
        // Copy buttons and lists only ever sit on visible rows.
        for (int r = p->rows + 1; r <= 10; ++r) EXPECT_FALSE(p->copyButtonShown(r) || p->listsShown(r));
    }
}

TEST(PanelTable, BoostIsUsableOnlyWhereItIsListedAndAlwaysWithErrorDiffusion) {
    for (const ModeEntry& m : modeTable()) {
        if (m.panel.boostEnabled()) {
            EXPECT_TRUE(m.panel.has(OptionGroup::E)) << m.number;
        }
        // Together with the check above: enabled implies both listed and group E. A mode that
        // lists boost but keeps it disabled is allowed.
        if (!m.panel.boostShown()) {
            EXPECT_FALSE(m.panel.boostEnabled()) << m.number;
        }
    }
    // The loop would also pass if no mode enabled boost at all; these fixed modes pin both
    // outcomes.
    EXPECT_TRUE(panelConfig(3).boostEnabled());
    EXPECT_TRUE(panelConfig(252).boostEnabled());
    EXPECT_FALSE(panelConfig(11).boostEnabled());
}

TEST(PanelTable, UnknownModeFallsBackToTheFirstPanel) {
    // 15 falls in the gap between modes 14 and 50. The find function reports it as null, while
    // panelConfig always yields a usable panel.
    EXPECT_EQ(findPanelConfig(15), nullptr);
    EXPECT_EQ(findPanelConfig(-1), nullptr);
    // Compares addresses, so panelConfig has to return a reference into the mode table and not an
    // equal copy.
    EXPECT_EQ(&panelConfig(999), &findMode(0)->panel);
}

// The tips use full words where the labels are short: "ALL" becomes "all RGB", "MID 1" becomes
// "midtone 1". "BRIGHT2" of mode 200 and "BRIGHT 2" of mode 205 both read "bright 2".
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
        // The tips are read from the configured state, so this has to run before rowToolTips; a
        // new state per case keeps rows of the previous mode out.
        configureRows(st, panelConfig(c.mode), 36);
        const RowToolTips t = rowToolTips(st, c.row);
        EXPECT_EQ(t.slider, c.slider);
        EXPECT_EQ(t.valueBox, c.box);
        EXPECT_EQ(t.copy, c.copy);
        EXPECT_EQ(t.reset, c.reset);
    }
}

TEST(ScreenKindOf, IsTheModesKindAndMinusOneForNoMode) {
    for (const ModeEntry& m : modeTable()) {
        EXPECT_EQ(screenKindOf(m.number), m.screenKind);
        EXPECT_NE(findScreenKind(m.screenKind), nullptr) << "mode " << m.number;
    }
    // Numbers without a mode give -1 here, not the kind of mode 0, unlike the fallback of
    // panelConfig. 403 is the first number after the 400 group.
    EXPECT_EQ(screenKindOf(15), -1);
    EXPECT_EQ(screenKindOf(403), -1);
}

}  // namespace
}  // namespace vextor
