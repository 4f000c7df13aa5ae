// The adjustment rows: ALL rows, "Copy to ALL", "Reset" and relabelling per mode.
#include <gtest/gtest.h>

#include <string>

#include "modes/adjust_rows.h"
#include "modes/mode_table.h"

namespace vextor {
namespace {

using Values = std::array<int, 10>;

AdjustState withValues(Values v) {
    AdjustState st;
    st.values = v;
    return st;
}

TEST(SetRow, AllRowsDriveTheirThreeRowsButNotTheOtherWayRound) {
    AdjustState st;
    setRow(st, 4, 200);
    EXPECT_EQ(st.values, (Values{200, 200, 200, 200, 127, 100, 100, 100, 80, 100}));
    setRow(st, 1, 50);  // row 4 keeps what the user last set it to
    EXPECT_EQ(st.values, (Values{50, 200, 200, 200, 127, 100, 100, 100, 80, 100}));

    // Row 8 writes 7 to rows 5..7 and to itself. Setting row 5 to 3 afterwards leaves row 8 at 7,
    // just as row 1 left row 4 alone.
    setRow(st, 8, 7);
    EXPECT_EQ(st.values, (Values{50, 200, 200, 200, 7, 7, 7, 7, 80, 100}));
    setRow(st, 9, 1);
    setRow(st, 10, 2);
    setRow(st, 5, 3);
    EXPECT_EQ(st.values, (Values{50, 200, 200, 200, 3, 7, 7, 7, 1, 2}));
}

TEST(SetRow, KeepsValuesInSliderRangeAndIgnoresUnknownRows) {
    AdjustState st;
    setRow(st, 2, 300);
    setRow(st, 3, -4);
    EXPECT_EQ(st.value(2), 255);
    EXPECT_EQ(st.value(3), 0);
    const Values before = st.values;
    // 0 and 11 lie just outside the rows 1..10; taken as array positions they would be -1 and 10,
    // both out of bounds.
    setRow(st, 0, 9);
    setRow(st, 11, 9);
    EXPECT_EQ(st.values, before);
}

TEST(CopyToAll, RowOfTheFirstTripleCopiesValueLevelTableAndRange) {
    // Row 3 holds 30, so rows 1..4 become 30, the ALL row included. Its level 4 and range 3 spread
    // over their three entries in the same way.
    AdjustState st = withValues({10, 20, 30, 0, 1, 2, 3, 4, 5, 6});
    st.levelTable = {0, 1, 4};
    st.range = {2, 0, 3};
    copyToAll(st, 3);
    EXPECT_EQ(st.values, (Values{30, 30, 30, 30, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(st.levelTable, (std::array<int, 3>{4, 4, 4}));
    EXPECT_EQ(st.range, (std::array<int, 3>{3, 3, 3}));
}

TEST(CopyToAll, RowOfTheSecondTripleCopiesOnlyValues) {
    AdjustState st = withValues({10, 20, 30, 0, 1, 2, 3, 4, 5, 6});
    st.levelTable = {0, 1, 4};
    // Row 6 holds 2, which goes to rows 5..8. The level table has entries for the first triple
    // only and must stay as it is.
    copyToAll(st, 6);
    EXPECT_EQ(st.values, (Values{10, 20, 30, 0, 2, 2, 2, 2, 5, 6}));
    EXPECT_EQ(st.levelTable, (std::array<int, 3>{0, 1, 4}));
}

TEST(CopyToAll, RowsWithoutACopyButtonChangeNothing) {
    // These are the two ALL rows, the two single rows and the numbers just outside the table.
    for (int row : {0, 4, 8, 9, 10, 11}) {
        AdjustState st = withValues({10, 20, 30, 40, 50, 60, 70, 80, 90, 99});
        const Values before = st.values;
        copyToAll(st, row);
        EXPECT_EQ(st.values, before) << "row " << row;
    }
}

TEST(ResetRow, RestoresTheResetValuesNotTheStartValues) {
    struct Case {
        int row, mode, paletteBase;
        Values expected;
    };
    // Each case starts from all zeros, so the non-zero entries of the expected list are exactly
    // the rows the reset wrote.
    const Case cases[] = {
        {1, 0, 36, {127, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3, 0, 36, {0, 0, 127, 0, 0, 0, 0, 0, 0, 0}},
        {4, 6, 36, {127, 127, 127, 127, 0, 0, 0, 0, 0, 0}},  // start value 100, reset 127, takes rows 1..3
        {5, 6, 36, {0, 0, 0, 0, 100, 0, 0, 0, 0, 0}},        // start value 127, reset 100
        {7, 8, 36, {0, 0, 0, 0, 0, 0, 100, 0, 0, 0}},
        {8, 8, 36, {0, 0, 0, 0, 100, 100, 100, 100, 0, 0}},
        {9, 8, 36, {0, 0, 0, 0, 0, 0, 0, 0, 100, 0}},        // start value 80
        {10, 205, 36, {0, 0, 0, 0, 0, 0, 0, 0, 0, 127}},     // start value 100
        {5, 304, 30, {0, 0, 0, 0, 31, 0, 0, 0, 0, 0}},       // palette tolerance follows the palette base
        {5, 304, 36, {0, 0, 0, 0, 37, 0, 0, 0, 0, 0}},
        {5, 303, 30, {0, 0, 0, 0, 100, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        AdjustState st = withValues({});
        resetRow(st, c.row, panelConfig(c.mode), c.paletteBase);
        EXPECT_EQ(st.values, c.expected) << "row " << c.row << " mode " << c.mode;
    }
}

TEST(LabelRows, AppliesTheSetAndLeavesLaterRowsAsTheyWere) {
    AdjustState st;
    // The second set has fewer rows than the first, so what it does not cover keeps the earlier
    // label; this is why rows 6 and 9 still show RGBA2B's texts.
    labelRows(st, LabelSet::RGBA2B);
    labelRows(st, LabelSet::RGBAB);
    EXPECT_EQ(st.rows[4].label, "BRIGHT");
    EXPECT_EQ(st.rows[4].word, "bright");
    EXPECT_EQ(st.rows[5].label, "GREEN 2");  // row 6 is beyond RGBAB
    EXPECT_EQ(st.rows[8].label, "BRIGHT");
    EXPECT_EQ(st.rows[9].label, "");         // never labelled
    labelRows(st, LabelSet::BC);
    EXPECT_EQ(st.rows[0].label, "BRIGHT");
    EXPECT_EQ(st.rows[1].label, "CONTR.");
    EXPECT_EQ(st.rows[2].label, "BLUE");
    EXPECT_EQ(st.rows[3].label, "ALL");
}

TEST(LabelRows, AllRowsShowTheTruncatedMeanOfTheirRows) {
    AdjustState st = withValues({10, 20, 31, 200, 1, 2, 4, 200, 9, 9});
    labelRows(st, LabelSet::RGBAB);
    EXPECT_EQ(st.value(4), 20);   // 61 / 3
    EXPECT_EQ(st.value(8), 200);  // no "ALL 2" row in this set
    labelRows(st, LabelSet::RGBA2BB);
    EXPECT_EQ(st.value(8), 2);    // 7 / 3

    // BC labels no ALL row, so row 4 keeps 200 and is not replaced by the mean 20. A new state is
    // used because the one above has already had its means written.
    AdjustState plain = withValues({10, 20, 31, 200, 1, 2, 4, 200, 9, 9});
    labelRows(plain, LabelSet::BC);
    EXPECT_EQ(plain.value(4), 200);
}

TEST(ConfigureRows, PaletteToleranceRowStartsAtPaletteBasePlusOne) {
    AdjustState st;
    configureRows(st, panelConfig(304), 29);
    EXPECT_EQ(st.value(5), 30);
    EXPECT_EQ(st.rows[4].label, "MAXDIF");
    // Base 25 would give 26 if mode 303 followed the palette base too; 30 is left from the call
    // before.
    configureRows(st, panelConfig(303), 25);  // other modes leave row 5 alone
    EXPECT_EQ(st.value(5), 30);
}

// A conversion started from the command line takes the rows the window shows on choosing the
// mode, then the slider moves given, in order, whatever their place around --mode.
TEST(RowsAfterChoosing, StartsFromTheModesRowsThenMakesTheMoves) {
    EXPECT_EQ(rowsAfterChoosing(304, {}, {}).value(5), Settings{}.paletteBase + 1);  // "MAXDIF"
    EXPECT_EQ(rowsAfterChoosing(0, {}, {}).values, kAdjustStart);
    const AdjustState all = rowsAfterChoosing(14, {}, {});
    ASSERT_EQ(all.rows[3].label, "ALL");
    EXPECT_EQ(all.value(4), 127);  // the mean of rows 1..3, not the start value 100

    // The order matters: row 4 first sets rows 1..3 to 10, then row 2 alone goes to 99. The other
    // way round, the 99 would be overwritten.
    const RowMove moves[] = {{5, 50}, {4, 10}, {2, 99}};
    // Only the lists of this state are meant to be taken over; the row values come from the mode
    // and the moves.
    AdjustState lists;
    lists.levelTable = {1, 2, 3};
    const AdjustState moved = rowsAfterChoosing(304, lists, moves);
    EXPECT_EQ(moved.value(5), 50);
    EXPECT_EQ((std::array{moved.value(1), moved.value(2), moved.value(3), moved.value(4)}),
              (std::array{10, 99, 10, 10}));
    EXPECT_EQ(moved.levelTable, lists.levelTable);
}

TEST(StoreRows, CarriesValuesAndChoicesIntoTheSettings) {
    // The ten values all differ, so a row stored under a wrong number would be noticed; reading
    // back row 10 checks the end of the table.
    AdjustState st = withValues({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    st.levelTable = {1, 2, 3};
    st.range = {4, 3, 2};
    Settings s;
    storeRows(st, s);
    EXPECT_EQ(s.adjustValue(10), 10);
    EXPECT_EQ(s.levelTable, st.levelTable);
    EXPECT_EQ(s.range, st.range);
}

}  // namespace
}  // namespace vextor
