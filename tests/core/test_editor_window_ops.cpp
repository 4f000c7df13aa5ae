// The editor's window: how a drag becomes the window on each kind and view, and what every
// window button does to pixels, cells and the undo ring.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/window_ops.h"
#include "pixel_picture.h"

namespace vextor {
namespace {

struct Easel {
    explicit Easel(int kind) : state(editorOnEntry(kind)) { undoReset(ring, kind); }
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    std::unique_ptr<Brush> brush = std::make_unique<Brush>();
    EditorState state;
    UndoHistory ring;
    EditorWindow window;

    // Built afresh at each call, so a pen colour that a test sets in `state` counts from the next
    // operation on.
    Canvas canvas() { return editorCanvas(*screen, *brush, state); }
    const ScreenKind& kind() const { return state.row(); }
    void run(WindowOp op) { runWindowOp(op, canvas(), state, window, ring); }

    // A drag from `from` to `to`, every point given as the view reports it.
    void drag(WindowMode mode, CanvasArea area, ScreenPoint from, ScreenPoint to) {
        // Goes through the whole sequence: begin, one move, end. Only the end is given `window` to
        // fill, and the move must come before it because begin knows just the starting point.
        WindowSelection s = beginWindowSelection(kind(), mode, from);
        moveWindowSelection(canvas(), kind(), s, area, to);
        endWindowSelection(canvas(), s, window);
    }

    Picture picture(int x0, int y0, int w, int h) const { return pictureOf(*screen, x0, y0, w, h); }
    void draw(const Picture& p, int x0, int y0) { drawPicture(*screen, p, x0, y0); }
    void fillPixels(uint8_t v) {
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) screen->pixel(x, y) = v;
    }
    // Every cell's ink is its own index, so moved cells can be told apart.
    void numberCells() {
        for (int i = 0; i < kAttributeCells; ++i) {
            // These numbers go far past the colours 0 to 7 and serve as labels only; a test that
            // does arithmetic on ink has to fill it anew.
            screen->ink[size_t(i)] = int16_t(i);
            screen->paper[size_t(i)] = int16_t((i / 8) % 8);
            screen->bright[size_t(i)] = int16_t(i % 2);
        }
    }
    int16_t inkAt(int column, int row) const { return screen->ink[size_t(column + 32 * row)]; }
};

EditorWindow windowOf(int x1, int y1, int x2, int y2) { return {x1, y1, x2, y2}; }

// ---------------------------------------------------------------------------------------------
// The window and its selection

TEST(EditorWindow, SetWindowOrdersClampsAndLeavesOutTheFarEnd) {
    struct Case {
        int ax, ay, bx, by;
        const char* text;
    };
    // The far end is left out, so 10 to 20 gives 10 to 19, ten pixels wide, but the window never
    // gets empty: a drag that stays at 5,7 still gives one pixel. An end beyond the screen counts
    // as 256,192, so 400,300 gives 255,191 as the last pixel.
    const Case cases[] = {
        {10, 10, 20, 15, "Window: 10,10 - 19,14 : (10,5)"},
        {20, 15, 10, 10, "Window: 10,10 - 19,14 : (10,5)"},  // dragged up-left
        {20, 10, 10, 15, "Window: 10,10 - 19,14 : (10,5)"},
        {8, 16, 24, 32, "Window: 8,16 - 23,31 : (16,16)"},
        {5, 7, 5, 7, "Window: 5,7 - 5,7 : (1,1)"},  // a drag that does not move
        {-9, -1, 400, 300, "Window: 0,0 - 255,191 : (256,192)"},
        {255, 191, 255, 191, "Window: 255,191 - 255,191 : (1,1)"},
        // Both ends past the far edge: the window stays on the screen.
        {256, 192, 300, 200, "Window: 255,191 - 255,191 : (1,1)"},
    };
    for (const Case& c : cases) {
        EditorWindow w;
        setWindow(w, c.ax, c.ay, c.bx, c.by);
        EXPECT_EQ(windowStatusText(w), c.text) << c.ax << "," << c.ay << " to " << c.bx << "," << c.by;
    }
}

TEST(EditorWindow, CellSnapPerKind) {
    struct Case {
        int kind;
        int x, y;  // snapped (13, 13)
    };
    // x snaps to the 8 pixels of a ZX cell column or the 2 of a SAM byte; y snaps to the cell
    // height, which is 8 lines for kinds 0 and 1, one for 2 and 3, and two for 10 and 12. On kind
    // 12, 13 becomes 8 across and 12 down.
    const Case cases[] = {
        {0, 8, 8}, {1, 8, 8}, {2, 8, 13}, {3, 8, 13}, {10, 8, 12}, {12, 8, 12},
        {19, 12, 13}, {20, 12, 13},  // two SAM pixels a byte
        {4, 13, 13}, {21, 13, 13},   // kinds the editor does not draw
    };
    for (const Case& c : cases) {
        const ScreenKind& k = *findScreenKind(c.kind);
        EXPECT_EQ(cellSnapX(k, 13), c.x) << "kind " << c.kind;
        EXPECT_EQ(cellSnapY(k, 13), c.y) << "kind " << c.kind;
    }
    // Clearing the low three bits gives -8; dividing by 8 and multiplying back would round toward
    // zero and give 0.
    EXPECT_EQ(cellSnapX(*findScreenKind(1), -3), -8);  // low bits cleared, as the view's snap
}

TEST(EditorWindow, DragsOnEachViewAndMode) {
    using A = CanvasArea;
    struct Case {
        int kind;
        WindowMode mode;
        A area;
        ScreenPoint from, to;
        EditorWindow want;
    };
    // Snapping moves both ends down to a cell start before the far end is left out: on kind 1, x
    // 12 to 27 becomes 8 to 24 and so covers 8 to 23. On kind 20 x snaps to 2 and y not at all, so
    // 11 to 20 covers 10 to 19.
    const Case cases[] = {
        {1, WindowMode::Free, A::Overview, {10, 10}, {20, 15}, windowOf(10, 10, 19, 14)},
        {1, WindowMode::Free, A::Overview, {20, 15}, {10, 10}, windowOf(10, 10, 19, 14)},
        // The overview holds a free end on the screen, which the window then leaves out; the
        // zoom view's converted end is only held to the far edge.
        {1, WindowMode::Free, A::Overview, {200, 100}, {400, 300}, windowOf(200, 100, 254, 190)},
        {1, WindowMode::Free, A::ZoomView, {200, 100}, {400, 300}, windowOf(200, 100, 255, 191)},
        // Snap: inside cell (1, 1) to inside cell (3, 3) covers cells 1..2.
        {1, WindowMode::Snap, A::Overview, {12, 13}, {27, 30}, windowOf(8, 8, 23, 23)},
        {1, WindowMode::Snap, A::ZoomView, {12, 13}, {27, 30}, windowOf(8, 8, 23, 23)},
        // A snapped drag past the overview's edge takes the last cell column and row.
        {1, WindowMode::Snap, A::Overview, {250, 190}, {300, 300}, windowOf(248, 184, 255, 191)},
        {12, WindowMode::Snap, A::Overview, {12, 13}, {27, 30}, windowOf(8, 12, 23, 29)},
        {2, WindowMode::Snap, A::Overview, {12, 13}, {27, 30}, windowOf(8, 13, 23, 29)},
        {20, WindowMode::Snap, A::Overview, {11, 13}, {20, 17}, windowOf(10, 13, 19, 16)},
    };
    for (const Case& c : cases) {
        Easel e(c.kind);
        e.drag(c.mode, c.area, c.from, c.to);
        EXPECT_EQ(windowStatusText(e.window), windowStatusText(c.want))
            << "kind " << c.kind << " from " << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y;
    }
}

TEST(EditorWindow, RubberBandIsDrawnWhileDraggingAndGoneAfter) {
    Easel e(1);
    e.state.penInk = 2;  // the band keeps every cell whatever the pen
    WindowSelection s = beginWindowSelection(e.kind(), WindowMode::Free, {2, 1});
    EXPECT_FALSE(moveWindowSelection(e.canvas(), e.kind(), s, CanvasArea::Overview, {2, 1}));
    ASSERT_TRUE(moveWindowSelection(e.canvas(), e.kind(), s, CanvasArea::Overview, {5, 3}));
    EXPECT_EQ(e.picture(0, 0, 7, 5), (Picture{".......", "..####.", "..#..#.", "..####.", "......."}));
    ASSERT_TRUE(moveWindowSelection(e.canvas(), e.kind(), s, CanvasArea::Overview, {4, 2}));
    EXPECT_EQ(e.picture(0, 0, 7, 5), (Picture{".......", "..###..", "..###..", ".......", "......."}));
    endWindowSelection(e.canvas(), s, e.window);
    EXPECT_EQ(e.picture(0, 0, 7, 5), (Picture(5, ".......")));
    // The pen was set to ink 2, so a band drawn with the pen would have left 2 here.
    EXPECT_EQ(e.screen->ink[0], 0);
    EXPECT_EQ(windowStatusText(e.window), "Window: 2,1 - 3,1 : (2,1)");
}

// ---------------------------------------------------------------------------------------------
// Window operations

TEST(EditorWindowOps, ClearOutsideKeepsWindowPixelsAndCellsOfItsWidthAndHeight) {
    Easel e(1);
    e.fillPixels(1);
    e.state.penInk = 3;
    e.window = windowOf(10, 10, 19, 14);
    e.run(WindowOp::ClearOutside);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const bool inside = x >= 10 && x <= 19 && y >= 10 && y <= 14;
            ASSERT_EQ(e.screen->pixel(x, y), inside ? 1 : 0) << x << "," << y;
        }
    // Columns 1 and 1 + (19 - 10) div 8; the row band is one cell high.
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 32; ++column) {
            const bool kept = row == 1 && (column == 1 || column == 2);
            ASSERT_EQ(e.inkAt(column, row), kept ? 0 : 3) << column << "," << row;
        }
}

TEST(EditorWindowOps, ClearOutsideAtTheLeftEdgeKeepsColumnZero) {
    Easel e(1);
    e.state.penPaper = 6;
    // Covers cells 0 and 1 of row 0. Cell 2 is the next column and cell 32 the start of the next
    // row, so both take the pen.
    e.window = windowOf(0, 0, 15, 7);
    e.run(WindowOp::ClearOutside);
    EXPECT_EQ(e.screen->paper[0], 0);
    EXPECT_EQ(e.screen->paper[1], 0);
    EXPECT_EQ(e.screen->paper[2], 6);
    EXPECT_EQ(e.screen->paper[32], 6);
}

// Finer cells keep exactly the rows the window covers, within the kind's rows.
TEST(EditorWindowOps, ClearOutsideOnFineCellsKeepsTheWindowsRows) {
    struct Case {
        int kind;
        int y1, y2;
        int firstRow, lastRow, rows;
    };
    const Case cases[] = {{2, 5, 12, 5, 12, 192}, {3, 185, 191, 185, 191, 192}, {10, 3, 6, 1, 3, 96},
                          {12, 5, 20, 2, 10, 96}};
    for (const Case& c : cases) {
        Easel e(c.kind);
        e.state.penBright = 1;
        e.window = windowOf(8, c.y1, 15, c.y2);
        e.run(WindowOp::ClearOutside);
        for (int row = 0; row < c.rows; ++row)
            for (int column = 0; column < 32; ++column) {
                const bool kept = column == 1 && row >= c.firstRow && row <= c.lastRow;
                ASSERT_EQ(e.screen->bright[size_t(column + 32 * row)], kept ? 0 : 1)
                    << "kind " << c.kind << " cell " << column << "," << row;
            }
        // Kinds 10 and 12 use 32 * 96 = 3072 of the array's cells. The first one after them must
        // stay 0: clearing by the array's size would write beyond the kind's own cells.
        if (32 * c.rows < kAttributeCells) {
            EXPECT_EQ(e.screen->bright[size_t(32 * c.rows)], 0) << "kind " << c.kind << ": past its rows";
        }
    }
}

TEST(EditorWindowOps, ClearInsideResetsPixelsAndGivesTouchedCellsThePen) {
    Easel e(1);
    e.fillPixels(1);
    e.state.penInk = 4;
    // Four by four pixels that straddle a cell corner, so cells 0 and 1 in rows 0 and 1 are all
    // touched and take ink 4, although each is covered only in part.
    e.window = windowOf(6, 6, 9, 9);
    e.run(WindowOp::ClearInside);
    EXPECT_EQ(e.picture(5, 5, 6, 6), (Picture{"######", "#....#", "#....#", "#....#", "#....#", "######"}));
    EXPECT_EQ(e.inkAt(0, 0), 4);
    EXPECT_EQ(e.inkAt(1, 1), 4);
    EXPECT_EQ(e.inkAt(2, 0), 0);
}

TEST(EditorWindowOps, InvertPixelsTwiceRestoresZxAndSamScreens) {
    for (int kind : {1, 20}) {
        Easel e(kind);
        e.draw({"#.#", "..#"}, 30, 40);
        // Gives the SAM screen a value other than 0 and 1. Inversion there is 15 - v, so 1 becomes
        // 14 and 9 becomes 6, while a ZX pixel just swaps 0 and 1.
        e.screen->pixel(31, 40) = kind == 20 ? 9 : 0;
        e.window = windowOf(30, 40, 32, 41);
        e.run(WindowOp::InvertPixels);
        if (kind == 20) {
            EXPECT_EQ(e.screen->pixel(30, 40), 14);
            EXPECT_EQ(e.screen->pixel(31, 40), 6);
        } else {
            EXPECT_EQ(e.picture(30, 40, 3, 2), (Picture{".#.", "##."}));
        }
        EXPECT_EQ(e.screen->pixel(33, 40), 0) << "kind " << kind << ": outside the window";
        e.run(WindowOp::InvertPixels);
        EXPECT_EQ(e.picture(30, 40, 3, 2), (Picture{"#.#", "..#"})) << "kind " << kind;
    }
}

TEST(EditorWindowOps, AttributeButtonsWorkOnTheCellRange) {
    Easel e(12);
    e.numberCells();
    // Replaces the labels with real colours 0 to 7, since 7 - v and the exchange with paper are
    // checked on them.
    for (int i = 0; i < kAttributeCells; ++i) e.screen->ink[size_t(i)] = int16_t((i + 3) % 8);
    e.window = windowOf(7, 3, 8, 4);  // columns 0..1, rows 1..2
    const std::vector<size_t> range = {32, 33, 64, 65};
    const Screen before = *e.screen;

    e.run(WindowOp::InvertAttributes);
    for (size_t i : range) {
        EXPECT_EQ(e.screen->ink[i], before.paper[i]);
        EXPECT_EQ(e.screen->paper[i], before.ink[i]);
    }
    // Cell 34 lies just right of the range; later checks take cell 96 below it and cell 1 above
    // it.
    EXPECT_EQ(e.screen->ink[34], before.ink[34]);
    // Each self-inverse button is run a second time to get back to `before`, so that the next one
    // is checked against the same starting values.
    e.run(WindowOp::InvertAttributes);

    e.run(WindowOp::NegativeAttributes);
    for (size_t i : range) {
        EXPECT_EQ(e.screen->ink[i], 7 - before.ink[i]);
        EXPECT_EQ(e.screen->paper[i], 7 - before.paper[i]);
        EXPECT_EQ(e.screen->bright[i], before.bright[i]);
    }
    EXPECT_EQ(e.screen->ink[96], before.ink[96]);
    e.run(WindowOp::NegativeAttributes);

    e.state.penPaper = 2;  // ink and BRIGHT stay "keep"
    e.run(WindowOp::ApplyAttributes);
    for (size_t i : range) {
        EXPECT_EQ(e.screen->paper[i], 2);
        EXPECT_EQ(e.screen->ink[i], before.ink[i]);
    }
    EXPECT_EQ(e.screen->paper[1], before.paper[1]);
}

TEST(EditorWindowOps, AttributeButtonsLeaveSamScreensAlone) {
    Easel e(20);
    e.numberCells();
    // With a pen set and the whole screen in the window, a button that did touch cells would show.
    e.state.penInk = 5;
    const Screen before = *e.screen;
    e.window = windowOf(0, 0, 255, 191);
    for (WindowOp op : {WindowOp::InvertAttributes, WindowOp::NegativeAttributes, WindowOp::ApplyAttributes})
        e.run(op);
    EXPECT_EQ(e.screen->ink, before.ink);
    EXPECT_EQ(e.screen->paper, before.paper);
}

TEST(EditorWindowOps, MirrorMovesPixelsExactlyAndCellsWhole) {
    Easel e(1);
    e.numberCells();
    e.draw({"##..#.", "#....."}, 0, 0);
    e.window = windowOf(0, 0, 4, 1);  // odd width: the middle column stays
    e.run(WindowOp::Mirror);
    EXPECT_EQ(e.picture(0, 0, 6, 2), (Picture{"#..##.", "....#."}));

    e.window = windowOf(0, 0, 23, 7);  // cells 0..2 of row 0
    const Screen before = *e.screen;
    e.run(WindowOp::Mirror);
    EXPECT_EQ(e.picture(18, 0, 6, 2), (Picture{".##..#", ".#...."}));
    for (size_t c : {0, 1, 2}) {
        EXPECT_EQ(e.screen->ink[c], before.ink[2 - c]);
        EXPECT_EQ(e.screen->paper[c], before.paper[2 - c]);
        EXPECT_EQ(e.screen->bright[c], before.bright[2 - c]);
    }
    EXPECT_EQ(e.screen->ink[3], before.ink[3]);
    EXPECT_EQ(e.screen->ink[32], before.ink[32]);
}

TEST(EditorWindowOps, FlipMovesLinesExactlyAndCellRowsWhole) {
    Easel e(2);  // one-line cells: rows move with the lines
    e.numberCells();
    e.draw({"#.", "..", ".#"}, 9, 10);
    e.window = windowOf(8, 10, 15, 12);
    e.run(WindowOp::Flip);
    EXPECT_EQ(e.picture(9, 10, 2, 3), (Picture{".#", "..", "#."}));
    EXPECT_EQ(e.inkAt(1, 10), 1 + 32 * 12);
    EXPECT_EQ(e.inkAt(1, 11), 1 + 32 * 11);
    EXPECT_EQ(e.inkAt(1, 12), 1 + 32 * 10);
    EXPECT_EQ(e.inkAt(0, 10), 32 * 10);  // outside the range's columns
}

TEST(EditorWindowOps, SelectFullScreen) {
    Easel e(1);
    e.window = windowOf(3, 4, 5, 6);
    e.run(WindowOp::SelectFullScreen);
    EXPECT_EQ(windowStatusText(e.window), "Window: 0,0 - 255,191 : (256,192)");
}

// Every button that changes the screen can be undone; selecting the whole screen records nothing.
TEST(EditorWindowOps, UndoStepsRecorded) {
    for (const WindowOpEntry& row : kWindowOps) {
        Easel e(1);
        e.draw({"#.##"}, 0, 0);
        e.screen->ink[0] = 2;
        e.state.penInk = 6;
        e.window = windowOf(0, 0, 9, 9);
        e.run(row.op);
        EXPECT_EQ(e.ring.undo.size(), row.op == WindowOp::SelectFullScreen ? 0u : 1u) << row.label;
        undoPop(e.ring, *e.screen);
        EXPECT_EQ(e.picture(0, 0, 4, 1), (Picture{"#.##"})) << row.label;
        EXPECT_EQ(e.screen->ink[0], 2) << row.label;
    }
}

}  // namespace
}  // namespace vextor
