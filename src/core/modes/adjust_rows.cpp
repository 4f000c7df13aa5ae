/*
 * Keeps the ten slider rows consistent as plain state: rows 4 and 8 stand for the groups 1..3 and
 * 5..7, and operations on them spread to their group. Configuring labels the rows and derives the
 * group rows first, then sets the palette tolerance; slider moves come after that.
 */
#include "modes/adjust_rows.h"

#include <algorithm>

#include "modes/mode_table.h"

namespace vextor {

namespace {

bool validRow(int row) { return row >= 1 && row <= 10; }
int& at(AdjustState& st, int row) { return st.values[size_t(row - 1)]; }

void fill(AdjustState& st, int first, int last, int value) {
    for (int r = first; r <= last; ++r) at(st, r) = value;
}

// Integer division drops the remainder: 127, 127 and 128 give 127.
int mean3(const AdjustState& st, int first) {
    return (st.value(first) + st.value(first + 1) + st.value(first + 2)) / 3;
}

}  // namespace

void setRow(AdjustState& st, int row, int value) {
    if (!validRow(row)) return;
    // Clamped before it is spread, so a group gets the same limited value as its row.
    value = kAdjustRange.clamp(value);
    at(st, row) = value;
    if (row == 4) fill(st, 1, 3, value);
    if (row == 8) fill(st, 5, 7, value);
}

void copyToAll(AdjustState& st, int row) {
    if (row >= 1 && row <= 3) {
        // The range includes row 4, so the group row agrees with its three members afterwards.
        fill(st, 1, 4, st.value(row));
        const size_t i = size_t(row - 1);
        st.levelTable.fill(st.levelTable[i]);
        st.range.fill(st.range[i]);
    } else if (row >= 5 && row <= 7) {
        fill(st, 5, 8, st.value(row));
    }
}

void resetRow(AdjustState& st, int row, const PanelConfig& panel, int paletteBase) {
    if (!validRow(row)) return;
    const int v = kAdjustReset[size_t(row - 1)];
    if (row == 4) fill(st, 1, 4, v);
    else if (row == 8) fill(st, 5, 8, v);
    else if (row == 5 && panel.has(kRow5PaletteBase)) at(st, 5) = paletteBase + 1;
    else at(st, row) = v;
}

void labelRows(AdjustState& st, LabelSet set) {
    const LabelSetInfo& info = labelSetInfo(set);
    std::copy(info.rows.begin(), info.rows.end(), st.rows.begin());
    if (info.allRow) at(st, 4) = mean3(st, 1);
    if (info.all2Row) at(st, 8) = mean3(st, 5);
}

void configureRows(AdjustState& st, const PanelConfig& panel, int paletteBase) {
    labelRows(st, panel.labels);
    // Must follow labelRows, so that a mean taken for row 8 uses row 5 as it was before. A base of
    // 36 gives 37.
    if (panel.has(kRow5PaletteBase)) at(st, 5) = paletteBase + 1;
}

// The row is used as an index unchecked, so it must be 1..10.
RowToolTips rowToolTips(const AdjustState& st, int row) {
    const std::string w(st.rows[size_t(row - 1)].word);
    return {"Adjust " + w + " value", "view " + w + " value", "copy " + w + " value to other",
            "reset " + w + " value"};
}

void storeRows(const AdjustState& st, Settings& s) {
    s.adjust = st.values;
    s.levelTable = st.levelTable;
    s.range = st.range;
}

AdjustState rowsAfterChoosing(int mode, const AdjustState& lists, std::span<const RowMove> moves) {
    AdjustState st;
    st.levelTable = lists.levelTable;
    st.range = lists.range;
    configureRows(st, panelConfig(mode), Settings{}.paletteBase);
    // Order matters: row 4 to 50, then row 1 to 80 leaves 80, 50, 50, 50; the other way round, all
    // four end at 50.
    for (const RowMove& move : moves) setRow(st, move.row, move.value);
    return st;
}

}  // namespace vextor
