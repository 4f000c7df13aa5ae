// The zoom view's grid: the background each option paints, and what shows of it between the
// squares once the zoom view is drawn over it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/grid.h"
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

TEST(EditorGrid, OutlinesFrameTheGroupsOfEachOption) {
    struct Case {
        const char* label;
        uint32_t fill;
        // In background pixels, eight to a picture pixel: 8x2 puts outlines 64 and 16 apart.
        int stepX, stepY;  // 0: no outlines
    };
    const Case cases[] = {
        {"Simple grid", kBlack, 0, 0},  {"8x8 grid", kBlack, 64, 64},  {"8x8 fine grid", kDark, 64, 64},
        {"8x2 grid", kBlack, 64, 16},   {"8x2 fine grid", kDark, 64, 16}, {"8x1 grid", kBlack, 64, 8},
        {"8x1 fine grid", kDark, 64, 8}, {"2x1 grid", kBlack, 16, 8},   {"2x1 fine grid", kDark, 16, 8},
        {"4x4 grid", kBlack, 32, 32},   {"8x4 grid", kBlack, 64, 32},  {"4x8 grid", kBlack, 32, 64},
        {"4x2 grid", kBlack, 32, 16},   {"4x1 grid", kBlack, 32, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RgbImage bg;
        drawGridBackground(optionNamed(c.label), 3, bg);
        ASSERT_EQ(bg.width, kGridBackgroundWidth);
        ASSERT_EQ(bg.height, kGridBackgroundHeight);
        // A step of 0 must not reach every(), so options without outlines expect an empty list.
        EXPECT_EQ(greyColumns(bg), c.stepX ? every(c.stepX, 448) : std::vector<int>{});
        EXPECT_EQ(greyLines(bg), c.stepY ? every(c.stepY, 384) : std::vector<int>{});
        // Steps of 64 and 8 sample (33, 5), between two outlines; without outlines the sample is
        // (1, 1).
        EXPECT_EQ(bg.at(c.stepX / 2 + 1, c.stepY / 2 + 1), c.fill);  // inside a group
    }
}

TEST(EditorGrid, OnlyAt8xAndNotForNoGrid) {
    struct Case {
        const char* label;
        int level;
        uint32_t fill;
    };
    const Case cases[] = {{"1x1 grid", 3, kGrey},   {"1x1 grid", 2, kBlack}, {"8x8 grid", 1, kBlack},
                          {"8x8 fine grid", 2, kBlack}, {"No grid", 3, kBlack}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " at level " + std::to_string(c.level));
        RgbImage bg(kGridBackgroundWidth, kGridBackgroundHeight);
        // None of the cases expects this colour, so a pixel left unpainted fails the check below.
        std::fill(bg.pixels.begin(), bg.pixels.end(), packRgb(1, 2, 3));
        drawGridBackground(optionNamed(c.label), c.level, bg);
        for (uint32_t p : bg.pixels) ASSERT_EQ(p, c.fill);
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

// The white preview makes black or grey in the zoom view recognisable as background showing
// through.
struct ZoomFixture {
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    EditorState state = editorOnEntry(1);
    RgbImage background, zoomView;
    ZoomFixture() {
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) screen->previewAt(x, y) = packRgb(255, 255, 255);
    }
};

TEST(EditorGrid, SelectingAGridShowsItBetweenTheSquares) {
    ZoomFixture f;
    selectGrid(f.state, optionNamed("8x8 grid"), *f.screen, f.background, f.zoomView);
    EXPECT_EQ(f.state.blockSize, 7);
    const uint32_t white = packRgb(255, 255, 255);
    EXPECT_EQ(f.zoomView.at(0, 0), white);
    EXPECT_EQ(f.zoomView.at(7, 3), kBlack);   // a gap inside the group
    EXPECT_EQ(f.zoomView.at(63, 3), kGrey);   // the gap after the eighth square
    EXPECT_EQ(f.zoomView.at(3, 63), kGrey);
    EXPECT_EQ(f.zoomView.at(62, 62), white);
    // The outlines' first column and line lie left of and above the squares.
    EXPECT_EQ(f.background.at(0, 10), kGrey);
    EXPECT_EQ(f.background.at(10, 0), kGrey);

    selectGrid(f.state, optionNamed("No grid"), *f.screen, f.background, f.zoomView);
    // Squares of the full 8 pixels leave no gap, so the background cannot show.
    EXPECT_EQ(f.state.blockSize, 8);
    for (uint32_t p : f.zoomView.pixels) ASSERT_EQ(p, white);
}

TEST(EditorGrid, OneByOneGridLinesEveryPixelAt8xOnly) {
    ZoomFixture f;
    selectGrid(f.state, optionNamed("1x1 grid"), *f.screen, f.background, f.zoomView);
    for (int i = 0; i < 56; ++i) ASSERT_EQ(f.zoomView.at(8 * i + 7, 100), kGrey) << i;
    for (int i = 0; i < 48; ++i) ASSERT_EQ(f.zoomView.at(100, 8 * i + 7), kGrey) << i;

    f.state.zoomLevel = 2;
    selectGrid(f.state, optionNamed("1x1 grid"), *f.screen, f.background, f.zoomView);
    for (uint32_t p : f.zoomView.pixels) ASSERT_EQ(p, packRgb(255, 255, 255));
    // The second selection also had to repaint the background, which was grey from the first.
    for (uint32_t p : f.background.pixels) ASSERT_EQ(p, kBlack);
}

}  // namespace
}  // namespace vextor
