// The zoom view's grid: the lines each option draws over the squares at each zoom level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/grid.h"
#include "editor/redraw.h"
#include "editor/view.h"

namespace vextor {
namespace {

// Paints grid backgrounds for options looked up by label, then checks their pixels directly or
// through the zoom view drawn over them. The background reaches one column and line past the 448 x
// 384 view, so the closing outlines at 448 and 384 fit. Its pixel (x + 1, y + 1) lies behind pixel
// (x, y) of the view, which is why the outline at column 64 appears in view column 63. The
// selection tests work through selectGrid, which updates the state and both images in one call.
constexpr uint32_t kBlack = packRgb(0, 0, 0);
constexpr uint32_t kGrey = packRgb(140, 140, 140);
constexpr uint32_t kDark = packRgb(100, 100, 100);

// An unknown label records a failure without ending the test, which goes on with option 0.
int optionNamed(const std::string& label) {
    for (size_t i = 0; i < kGridOptions.size(); ++i)
        if (label == kGridOptions[i].label) return int(i);
    ADD_FAILURE() << label;
    return 0;
}

// The background's columns (or lines) that are grey all the way down (or across).
std::vector<int> greyColumns(const RgbImage& bg) {
    std::vector<int> columns;
    for (int x = 0; x < bg.width; ++x) {
        bool all = true;
        // Stops at the first pixel of another colour, so a column that merely crosses horizontal
        // outlines is not counted.
        for (int y = 0; y < bg.height && all; ++y) all = bg.at(x, y) == kGrey;
        if (all) columns.push_back(x);
    }
    return columns;
}
std::vector<int> greyLines(const RgbImage& bg) {
    std::vector<int> lines;
    for (int y = 0; y < bg.height; ++y) {
        bool all = true;
        for (int x = 0; x < bg.width && all; ++x) all = bg.at(x, y) == kGrey;
        if (all) lines.push_back(y);
    }
    return lines;
}
// `last` is included: every(64, 448) gives the eight values 0, 64, ... 448. The step must be above
// zero or the loop would not end.
std::vector<int> every(int step, int last) {
    std::vector<int> v;
    for (int i = 0; i <= last; i += step) v.push_back(i);
    return v;
}

// The zoom view over an all-white overview, at a level, with a grid option.
RgbImage zoomed(const char* option, int level, bool pixelLines = true, int viewX = 0, int viewY = 0) {
    RgbImage white(256, 192);
    std::fill(white.pixels.begin(), white.pixels.end(), packRgb(255, 255, 255));
    EditorState e = editorOnEntry(1);
    e.zoomLevel = level, e.viewX = viewX, e.viewY = viewY;
    e.gridOption = optionNamed(option);
    e.pixelLines = pixelLines;
    RgbImage image;
    drawZoomView(white, e, image);
    return image;
}

// At 8x the grey lines frame each option's groups and the gaps inside take the option's colour.
TEST(EditorGrid, OutlinesFrameTheGroupsOfEachOption) {
    struct Case {
        const char* label;
        uint32_t fill;
        int stepX, stepY;  // 0: no outlines
    };
    const Case cases[] = {
        {"Simple grid", kBlack, 0, 0},  {"8x8 grid", kBlack, 64, 64},  {"8x8 fine grid", kDark, 64, 64},
        {"8x2 grid", kBlack, 64, 16},   {"8x2 fine grid", kDark, 64, 16}, {"8x1 grid", kBlack, 64, 8},
        {"8x1 fine grid", kDark, 64, 8}, {"2x1 grid", kBlack, 16, 8},   {"2x1 fine grid", kDark, 16, 8},
        {"4x4 grid", kBlack, 32, 32},   {"8x4 grid", kBlack, 64, 32},  {"4x8 grid", kBlack, 32, 64},
        {"4x2 grid", kBlack, 32, 16},   {"4x1 grid", kBlack, 32, 8},   {"1x1 grid", kGrey, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const RgbImage image = zoomed(c.label, 3);
        ASSERT_EQ(image.width, 449);
        ASSERT_EQ(image.height, 385);
        EXPECT_EQ(greyColumns(image), c.stepX ? every(c.stepX, 448) : std::vector<int>{});
        EXPECT_EQ(greyLines(image), c.stepY ? every(c.stepY, 384) : std::vector<int>{});
        EXPECT_EQ(image.at(3, 3), packRgb(255, 255, 255));
        if (c.stepX != 8) {
            EXPECT_EQ(image.at(8, 3), c.fill);  // a gap inside a group
        }
    }
}

// Cells are outlined from 4x, pixels parted from 8x and only with "Pixel lines"; the lines
// follow the screen's own columns wherever the view starts.
TEST(EditorGrid, CellGridFrom4xPixelLinesFrom8x) {
    struct Case {
        const char* label;
        int level;
        bool pixelLines;
        int viewX;
        std::vector<int> greyColumns;
        bool gaps;
    };
    const Case cases[] = {
        {"8x8 grid", 2, true, 0, every(32, 448), false},
        {"8x8 grid", 4, true, 0, every(128, 448), true},
        {"8x8 grid", 3, false, 0, every(64, 448), false},
        {"8x8 grid", 3, true, 3, {40, 104, 168, 232, 296, 360, 424}, true},
        {"8x8 grid", 1, true, 0, {}, false},
        {"1x1 grid", 2, true, 0, {}, false},
        {"No grid", 3, true, 0, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " at level " + std::to_string(c.level));
        const RgbImage image = zoomed(c.label, c.level, c.pixelLines, c.viewX);
        EXPECT_EQ(greyColumns(image), c.greyColumns);
        const int f = zoomFactor(c.level);
        // The line after the second square, unless a group's line lies there.
        EXPECT_EQ(image.at(2 * f, 3 * f + 2) == kBlack, c.gaps);
    }
}

TEST(EditorGrid, TheOptionsStandInThreeColumns) {
    std::vector<std::string> firsts;
    int column = -1;
    // A label is added whenever the column changes, so a column's options must stand together;
    // resuming a column later would add a fourth entry.
    for (const GridOption& g : kGridOptions)
        if (g.column != column) firsts.push_back(g.label), column = g.column;
    EXPECT_EQ(firsts, (std::vector<std::string>{"No grid", "8x2 fine grid", "8x4 grid"}));
}

}  // namespace
}  // namespace vextor
