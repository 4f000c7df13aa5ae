#pragma once
// The ten adjustment rows of the converter as plain state and pure operations, so that the
// panel, the command line and the tests share one behaviour. The GUI only mirrors the state
// into its sliders, value boxes and lists after every operation.
#include <array>
#include <span>
#include <string>

#include "modes/panel.h"
#include "base/settings.h"

namespace vextor {

// Values "Reset" restores; rows 4, 5, 9 and 10 differ from their start values on purpose.
constexpr std::array<int, 10> kAdjustReset{127, 127, 127, 127, 100, 100, 100, 100, 100, 127};

struct AdjustState {
    std::array<int, 10> values = kAdjustStart;  // adjust1..adjust10 at index 0..9
    std::array<int, 3> levelTable{0, 0, 0};     // the level-table lists beside rows 1..3
    std::array<int, 3> range{0, 0, 0};          // the range lists beside rows 1..3
    std::array<RowLabel, 10> rows{};            // label and tool-tip word of each row; empty until labelled

    int value(int row) const { return values[size_t(row - 1)]; }  // row 1..10
};

// Slider of row k moved to v (clamped to 0..255). Row 4 also sets rows 1..3, row 8 rows 5..7.
// Rows outside 1..10 are ignored.
void setRow(AdjustState& st, int row, int value);

// "Copy to ALL" of row k: rows 1..3 copy value, level table and range to the other two and the
// value to row 4; rows 5..7 copy their value to the other two and to row 8. Other rows: nothing.
void copyToAll(AdjustState& st, int row);

// "Reset" of row k. Row 4 also resets rows 1..3 and row 8 rows 5..7; in a panel whose row 5 is
// the palette tolerance, row 5 resets to paletteBase + 1.
void resetRow(AdjustState& st, int row, const PanelConfig& panel, int paletteBase);

// Writes the set's labels and words into its rows (later rows keep theirs) and, for a set with
// an "ALL" row, makes row 4 the mean of rows 1..3 (row 8 that of rows 5..7 with "ALL 2").
void labelRows(AdjustState& st, LabelSet set);

// The row part of configuring the panel for a mode: labelRows, then the palette tolerance row
// starts at paletteBase + 1 (paletteBase being the one the last conversion used).
void configureRows(AdjustState& st, const PanelConfig& panel, int paletteBase);

struct RowToolTips {
    std::string slider;    // "Adjust " + w + " value"
    std::string valueBox;  // "view " + w + " value"
    std::string copy;      // "copy " + w + " value to other"
    std::string reset;     // "reset " + w + " value"
};
RowToolTips rowToolTips(const AdjustState& st, int row);

// Puts the row values and the level-table/range choices into a settings record.
void storeRows(const AdjustState& st, Settings& s);

// A slider move: row 1..10 set to a value, as setRow does it.
struct RowMove {
    int row, value;
};

// The rows a fresh converter shows once `mode` is chosen (configureRows at the start palette
// base), then `moves` made in order; level tables and ranges are kept from `lists`.
AdjustState rowsAfterChoosing(int mode, const AdjustState& lists, std::span<const RowMove> moves);

}  // namespace vextor
