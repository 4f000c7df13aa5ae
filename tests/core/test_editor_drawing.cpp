// The editor's drawing primitive and the tools built on it: plotPoint, lines with their dash
// counter, boxes, circles and the flood fill, checked on the pixels and cells they leave.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/fill.h"
#include "editor/shape_modes.h"
#include "editor/shapes.h"
#include "pixel_picture.h"

namespace vextor {
namespace {

// An edited screen of one kind with its brush; screens are large, so they live on the heap.
struct Easel {
    explicit Easel(int kind) : state(editorOnEntry(kind)) {}
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    std::unique_ptr<Brush> brush = std::make_unique<Brush>();
    EditorState state;
    Canvas canvas() { return editorCanvas(*screen, *brush, state); }

    // The w x h part of the screen at (x0, y0) as text.
    Picture picture(int x0, int y0, int w, int h) const { return pictureOf(*screen, x0, y0, w, h); }
    void draw(const Picture& p, int x0, int y0) { drawPicture(*screen, p, x0, y0); }
    int countPixels(int value) const {
        int n = 0;
        for (int y = 0; y < kPixelsLines; ++y)
            for (int x = 0; x < kPixelsStride; ++x) n += screen->pixel(x, y) == value;
        return n;
    }
    // The cells whose ink is `ink`, in order.
    std::vector<int> cellsWithInk(int ink) const {
        std::vector<int> cells;
        for (int i = 0; i < kAttributeCells; ++i)
            if (screen->ink[size_t(i)] == ink) cells.push_back(i);
        return cells;
    }
};

constexpr Pen kInk2{kKeepColour, 2, kKeepBright};

// ---------------------------------------------------------------------------------------------
// plotPoint

TEST(EditorPlotPoint, EachOpOnZxAndSamPixels) {
    struct Case { int kind; PlotOp op; uint8_t before, texture, want; };
    const Case cases[] = {
        {1, PlotOp::Set, 0, 0, 1},         {1, PlotOp::Reset, 1, 0, 0},
        {1, PlotOp::Xor, 0, 0, 1},         {1, PlotOp::Xor, 1, 0, 0},
        {1, PlotOp::Texture, 0, 1, 1},     {1, PlotOp::Texture, 1, 0, 0},
        {1, PlotOp::AttributeOnly, 1, 0, 1},
        // SAM: set paints the ink argument (9), reset the paper argument (4).
        {20, PlotOp::Set, 0, 0, 9},        {20, PlotOp::Reset, 12, 0, 4},
        {20, PlotOp::Xor, 3, 0, 12},       {20, PlotOp::Texture, 3, 11, 11},
        {20, PlotOp::AttributeOnly, 6, 0, 6},
    };
    for (const auto& c : cases) {
        Easel e(c.kind);
        e.screen->pixel(40, 30) = c.before;
        e.brush->at(40, 30) = c.texture;
        plotPoint(e.canvas(), 40, 30, c.op, {4, 9, 1});
        EXPECT_EQ(e.screen->pixel(40, 30), c.want) << "kind " << c.kind << " op " << int(c.op);
        EXPECT_EQ(e.screen->pixel(41, 30), 0) << "neighbour";
    }
}

TEST(EditorPlotPoint, PenRecoloursTheCellOfTheKindsDrawingCells) {
    // Point (9, 17): column 1, row 2 of 8-line cells, 17 of 1-line cells, 8 of 2-line cells.
    struct Case { int kind; int cell; };  // -1: the kind's tools change pixels only
    const Case cases[] = {{0, 65}, {1, 65}, {2, 1 + 32 * 17}, {12, 1 + 32 * 8}, {3, -1}, {10, -1}, {20, -1}};
    for (const auto& c : cases) {
        Easel e(c.kind);
        plotPoint(e.canvas(), 9, 17, PlotOp::Set, {6, 3, 1});
        for (int i = 0; i < kAttributeCells; ++i) {
            const bool hit = i == c.cell;
            ASSERT_EQ(e.screen->paper[size_t(i)], hit ? 6 : 0) << "kind " << c.kind << " cell " << i;
            ASSERT_EQ(e.screen->ink[size_t(i)], hit ? 3 : 0) << "kind " << c.kind << " cell " << i;
            ASSERT_EQ(e.screen->bright[size_t(i)], hit ? 1 : 0) << "kind " << c.kind << " cell " << i;
        }
    }
}

TEST(EditorPlotPoint, KeepValuesLeaveEachAttributeAlone) {
    Easel e(1);
    e.screen->ink[0] = 5, e.screen->paper[0] = 4, e.screen->bright[0] = 1;
    plotPoint(e.canvas(), 0, 0, PlotOp::Xor, kKeepPen);
    EXPECT_EQ(e.screen->ink[0], 5);
    EXPECT_EQ(e.screen->paper[0], 4);
    EXPECT_EQ(e.screen->bright[0], 1);
    plotPoint(e.canvas(), 0, 0, PlotOp::Xor, {kKeepColour, kKeepColour, 0});
    EXPECT_EQ(e.screen->ink[0], 5);
    EXPECT_EQ(e.screen->paper[0], 4);
    EXPECT_EQ(e.screen->bright[0], 0);
}

TEST(EditorPlotPoint, OffScreenPointsPlotNothingButRecolourTheNearestEdgeCell) {
    struct Case { int x, y, cell; };
    const Case cases[] = {
        {-5, -3, 0}, {300, 100, 31 + 32 * 12}, {10, 500, 1 + 32 * 23}, {256, 192, 767}, {-1, 191, 32 * 23},
    };
    for (const auto& c : cases) {
        Easel e(1);
        plotPoint(e.canvas(), c.x, c.y, PlotOp::Set, kInk2);
        EXPECT_EQ(e.countPixels(1), 0) << c.x << "," << c.y;  // not even in the plane beyond the screen
        EXPECT_EQ(e.cellsWithInk(2), std::vector<int>{c.cell}) << c.x << "," << c.y;
    }
    Easel sam(20);
    plotPoint(sam.canvas(), 256, 0, PlotOp::Set, {1, 1, 1});
    EXPECT_EQ(sam.countPixels(1), 0);
}

// ---------------------------------------------------------------------------------------------
// drawLine

TEST(EditorDrawLine, DashCountsFromTheEndTheWalkStartsAt) {
    struct Case { int x1, y1, x2, y2, dash; std::vector<int> drawn; };  // offsets from the walk's start
    const std::vector<int> all20 = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const std::vector<int> dash3 = {0, 4, 5, 6, 10, 11, 12, 16, 17, 18};  // points 1, 5, 6, 7, 11 ...
    const Case cases[] = {
        {10, 50, 29, 50, 0, all20},
        {10, 50, 29, 50, 3, dash3},
        {29, 50, 10, 50, 3, dash3},   // drawn right to left, still counted from the left end
        {40, 10, 40, 29, 3, dash3},   // steep: counted from the top
        {40, 29, 40, 10, 3, dash3},
        {10, 50, 29, 50, 1, {0, 2, 4, 6, 8, 10, 12, 14, 16, 18}},
        {10, 50, 29, 50, 20, {0}},
    };
    for (const auto& c : cases) {
        Easel e(1);
        drawLine(e.canvas(), c.x1, c.y1, c.x2, c.y2, PlotOp::Set, c.dash, kKeepPen);
        const bool steep = c.x1 == c.x2;
        std::vector<int> drawn;
        for (int i = 0; i < 20; ++i) {
            const int x = steep ? c.x1 : 10 + i, y = steep ? 10 + i : c.y1;
            if (e.screen->pixel(x, y) == 1) drawn.push_back(i);
        }
        EXPECT_EQ(drawn, c.drawn) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2 << " dash " << c.dash;
        EXPECT_EQ(e.countPixels(1), int(c.drawn.size()));
    }
}

TEST(EditorDrawLine, PositionsRoundHalfToEvenAfterSinglePrecisionSteps) {
    struct Case { const char* what; int x1, y1, x2, y2; Picture want; };
    const Case cases[] = {
        {"halves go to even", 0, 0, 4, 2, {"##...", "..#..", "...##"}},
        {"steep halves go to even", 0, 0, 2, 4, {"#..", "#..", ".#.", "..#", "..#"}},
        {"backwards walks from the other end", 4, 2, 0, 0, {"##...", "..#..", "...##"}},
        // Nine steps of 1/6 in single precision land just below 1.5, so x 9 stays on line 1.
        {"single-precision sum", 0, 0, 12, 2, {"####.........", "....######...", "..........###"}},
        {"diagonal", 3, 0, 0, 3, {"...#", "..#.", ".#..", "#..."}},
    };
    for (const auto& c : cases) {
        Easel e(1);
        drawLine(e.canvas(), c.x1, c.y1, c.x2, c.y2, PlotOp::Set, 0, kKeepPen);
        EXPECT_EQ(e.picture(0, 0, int(c.want[0].size()), int(c.want.size())), c.want) << c.what;
    }
}

TEST(EditorDrawLine, CoincidentEndsDrawNothingAndTouchNoCell) {
    for (int dash : {0, 3}) {
        Easel e(1);
        drawLine(e.canvas(), 100, 100, 100, 100, PlotOp::Set, dash, kInk2);
        EXPECT_EQ(e.countPixels(1), 0);
        EXPECT_TRUE(e.cellsWithInk(2).empty());
    }
}

TEST(EditorDrawLine, PointsOffTheScreenRecolourTheEdgeCells) {
    Easel e(1);
    drawLine(e.canvas(), -5, 100, -5, 120, PlotOp::Set, 0, kInk2);  // wholly left of the screen
    EXPECT_EQ(e.countPixels(1), 0);
    EXPECT_EQ(e.cellsWithInk(2), (std::vector<int>{32 * 12, 32 * 13, 32 * 14, 32 * 15}));

    Easel across(1);
    drawLine(across.canvas(), 250, 4, 270, 4, PlotOp::Set, 0, kInk2);
    EXPECT_EQ(across.picture(248, 4, 8, 1), Picture{"..######"});
    EXPECT_EQ(across.countPixels(1), 6);
    EXPECT_EQ(across.cellsWithInk(2), std::vector<int>{31});
}

// ---------------------------------------------------------------------------------------------
// Boxes and circles

TEST(EditorDrawBox, OutlineXorTogglesEachPixelOnceUnlessTheBoxIsOnePixelWide) {
    struct Case { const char* what; int x1, y1, x2, y2; Picture want; };
    const Case cases[] = {
        {"one pixel wide: toggled twice", 2, 1, 2, 4, {".....", ".....", ".....", ".....", "....."}},
        {"one pixel high: ends once, middle twice", 1, 2, 4, 2, {".....", ".....", ".#..#", ".....", "....."}},
        {"two by two", 1, 1, 2, 2, {".....", ".##..", ".##..", ".....", "....."}},
        {"corners in any order", 4, 4, 1, 1, {".....", ".####", ".#..#", ".#..#", ".####"}},
        {"single pixel", 3, 3, 3, 3, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const auto& c : cases) {
        Easel e(1);
        drawBoxOutline(e.canvas(), c.x1, c.y1, c.x2, c.y2, PlotOp::Xor, kKeepPen);
        EXPECT_EQ(e.picture(0, 0, 5, 5), c.want) << c.what;
    }
}

TEST(EditorDrawBox, SolidCoversTheRectangleOnce) {
    Easel e(1);
    drawBoxSolid(e.canvas(), 3, 2, 1, 3, PlotOp::Xor, kInk2);
    EXPECT_EQ(e.picture(0, 0, 5, 5), (Picture{".....", ".....", ".###.", ".###.", "....."}));
    EXPECT_EQ(e.cellsWithInk(2), std::vector<int>{0});
}

TEST(EditorDrawCircle, OutlineAndSolidOfRadiusThree) {
    Easel outline(1), solid(1);
    drawCircleOutline(outline.canvas(), 3, 3, 3, PlotOp::Set, kKeepPen);
    drawCircleSolid(solid.canvas(), 3, 3, 3, PlotOp::Set, kKeepPen);
    EXPECT_EQ(outline.picture(0, 0, 7, 7),
              (Picture{"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}));
    EXPECT_EQ(solid.picture(0, 0, 7, 7),
              (Picture{"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."}));
    EXPECT_EQ(outline.countPixels(1), 16);
    EXPECT_EQ(solid.countPixels(1), 37);
}

TEST(EditorDrawCircle, RadiusZeroPlotsTheCentreEightTimes) {
    Easel set(1), toggled(1);
    drawCircleOutline(set.canvas(), 10, 10, 0, PlotOp::Set, kKeepPen);
    EXPECT_EQ(set.picture(9, 9, 3, 3), (Picture{"...", ".#.", "..."}));
    EXPECT_EQ(set.countPixels(1), 1);
    // An even number of toggles: the xor circle of radius 0 leaves its centre as it was.
    drawCircleOutline(toggled.canvas(), 10, 10, 0, PlotOp::Xor, kKeepPen);
    EXPECT_EQ(toggled.countPixels(1), 0);
}

TEST(EditorShapePaintings, OptionsChooseShapeAndOpAndBrushPixelsUseTheTexture) {
    Easel e(1);
    e.brush->width = 2, e.brush->height = 1;
    e.brush->at(0, 0) = 1, e.brush->at(1, 0) = 0;  // stripes, one column wide
    drawBoxPainting(e.canvas(), kBoxPaintings[6], 0, 0, 4, 1, kKeepPen);
    EXPECT_EQ(std::string(kBoxPaintings[6].label), "Brush pixels");
    EXPECT_EQ(e.picture(0, 0, 6, 3), (Picture{"#.#.#.", "#.#.#.", "......"}));

    Easel c(1);
    drawCirclePainting(c.canvas(), kCirclePaintings[0], 10, 10, 12, 5, kKeepPen);  // reaches 5 up
    EXPECT_EQ(c.screen->pixel(10, 5), 1);
    EXPECT_EQ(c.screen->pixel(10, 15), 1);
    EXPECT_EQ(c.screen->pixel(10, 4), 0);
    EXPECT_EQ(c.screen->pixel(10, 10), 0);  // an outline
}

// ---------------------------------------------------------------------------------------------
// floodFill

TEST(EditorFloodFill, PaperRegionTurnsToInkAndItsCellsTakeThePen) {
    Easel e(1);
    drawBoxOutline(e.canvas(), 10, 10, 20, 15, PlotOp::Set, kKeepPen);
    FillStore store;
    floodFill(e.canvas(), store, 12, 12, {6, 2, 1}, false);
    const std::string outside(13, '.'), inside = ".###########.";
    EXPECT_EQ(e.picture(9, 9, 13, 8), (Picture{outside, inside, inside, inside, inside, inside, inside, outside}));
    // The filled pixels lie in cells 33 and 34; the outline shares them and no other cell changes.
    EXPECT_EQ(e.cellsWithInk(2), (std::vector<int>{33, 34}));
    EXPECT_EQ(e.screen->paper[33], 6);
    EXPECT_EQ(e.screen->bright[34], 1);
}

TEST(EditorFloodFill, InkRegionIsResetAndDiagonalGapsDoNotLeak) {
    const Picture diamond = {".......", "...#...", "..#.#..", ".#...#.", "..#.#..", "...#...", "......."};
    Easel paper(1);
    paper.draw(diamond, 0, 0);
    FillStore store;
    floodFill(paper.canvas(), store, 3, 3, kKeepPen, false);
    EXPECT_EQ(paper.picture(0, 0, 7, 7),
              (Picture{".......", "...#...", "..###..", ".#####.", "..###..", "...#...", "......."}));
    // Seeded on the outline: each of its pixels touches the next only at a corner.
    Easel ink(1);
    ink.draw(diamond, 0, 0);
    floodFill(ink.canvas(), store, 3, 1, kKeepPen, false);
    EXPECT_EQ(ink.picture(0, 0, 7, 7),
              (Picture{".......", ".......", "..#.#..", ".#...#.", "..#.#..", "...#...", "......."}));
}

TEST(EditorFloodFill, RegionBoundedByTheScreenEdgeStopsThere) {
    Easel e(1);
    drawLine(e.canvas(), 100, 0, 100, 191, PlotOp::Set, 0, kKeepPen);
    e.screen->pixel(256, 50) = 0;  // the plane beyond the screen must stay untouched
    FillStore store;
    floodFill(e.canvas(), store, 0, 0, kInk2, false);
    EXPECT_EQ(e.countPixels(1), 101 * 192);
    for (int y : {0, 191}) {
        EXPECT_EQ(e.screen->pixel(99, y), 1);
        EXPECT_EQ(e.screen->pixel(101, y), 0);
    }
    EXPECT_EQ(e.screen->pixel(256, 50), 0);
    EXPECT_EQ(e.cellsWithInk(2).size(), size_t(13 * 24));  // columns 0..12 of every row

    floodFill(e.canvas(), store, 200, 100, kKeepPen, false);  // the rest of the screen
    EXPECT_EQ(e.countPixels(1), 256 * 192);
}

TEST(EditorFloodFill, WindingRegionOfManySpansFillsWhole) {
    // Every odd line is a wall with one gap, at alternate ends: one 4-connected region that
    // runs back and forth 96 times.
    Easel e(1);
    for (int y = 1; y < 192; y += 2) {
        const int gap = (y / 2) % 2 == 0 ? 255 : 0;
        for (int x = 0; x < 256; ++x) e.screen->pixel(x, y) = x == gap ? 0 : 1;
    }
    FillStore store;
    floodFill(e.canvas(), store, 0, 0, kKeepPen, false);
    EXPECT_EQ(e.countPixels(1), 256 * 192);
}

TEST(EditorFloodFill, SamFillPaintsThePenInkAndNothingWhenTheSeedHasIt) {
    Easel e(20);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) e.screen->pixel(x, y) = x < 50 ? 3 : 5;
    FillStore store;
    floodFill(e.canvas(), store, 10, 10, {1, 7, 0}, false);
    EXPECT_EQ(e.screen->pixel(49, 191), 7);
    EXPECT_EQ(e.screen->pixel(50, 0), 5);
    EXPECT_EQ(e.screen->ink[0], 0);  // SAM screens have no cells

    floodFill(e.canvas(), store, 100, 10, {1, 5, 0}, false);
    EXPECT_EQ(e.screen->pixel(100, 10), 5);
    EXPECT_EQ(e.screen->pixel(10, 10), 7);
}

TEST(EditorFloodFill, TextureFillLaysTheBrushFromTheScreenCorner) {
    Easel e(1);
    e.brush->width = 3, e.brush->height = 2;
    const Picture tile = {"#..", ".#."};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) e.brush->at(x, y) = tile[size_t(y)][size_t(x)] == '#';
    drawBoxOutline(e.canvas(), 0, 0, 7, 5, PlotOp::Set, kKeepPen);
    FillStore store;
    floodFill(e.canvas(), store, 3, 3, kKeepPen, true);
    // Inside the box the texture at each position; the outline itself is not part of the region.
    EXPECT_EQ(e.picture(0, 0, 8, 6),
              (Picture{"########", "##..#..#", "#..#..##", "##..#..#", "#..#..##", "########"}));
    // The brush keeps its own 3 x 2 pixels; beyond them its store holds the copies.
    EXPECT_EQ(e.brush->at(0, 0), 1);
    EXPECT_EQ(e.brush->at(1, 1), 1);
    EXPECT_EQ(e.brush->at(255, 191), e.brush->at(255 % 3, 191 % 2));
}

}  // namespace
}  // namespace vextor
