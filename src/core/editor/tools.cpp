/*
 * Finds the tool under a surface point by column, then row: (760, 35) gives column 1, row 1, tool
 * 3.
 */
#include "editor/tools.h"

namespace vextor {

std::optional<Tool> toolAt(int px, int py) {
    int column;
    if (px > 728 && px < 752)
        column = 0;
    else if (px > 753 && px < 780)
        column = 1;
    else
        return std::nullopt;
    if (py < 0) return std::nullopt;
    const int row = py / 30;
    if (row >= kToolCount / 2 || py <= 1 + 30 * row || py >= 30 + 30 * row) return std::nullopt;
    return Tool(2 * row + column);
}

}  // namespace vextor
