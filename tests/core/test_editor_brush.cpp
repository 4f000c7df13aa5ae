// The editor's brush: grabbing it from a window, stamping it with each handle and button,
// turning it, and its preview on the overview.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/brush.h"

namespace vextor {
namespace {

using Picture = std::vector<std::string>;  // '#' pixel 1, '.' pixel 0

// The kind must be in the table, as the result is dereferenced without a check.
const ScreenKind& kindRow(int kind) { return *findScreenKind(kind); }

// Only the value 1 becomes '#'; other palette indices read as '.'. The area may reach past 256 x
// 192 as long as it stays inside the pixel plane, which PartsOffTheScreenAreSkipped uses.
Picture screenPart(const Screen& s, int x0, int y0, int w, int h) {
    Picture p;
    for (int y = y0; y < y0 + h; ++y) {
        std::string line;
        for (int x = x0; x < x0 + w; ++x) line += s.pixel(x, y) == 1 ? '#' : '.';
        p.push_back(line);
    }
    return p;
}

// Takes the width from the first row, so p needs at least one row and rows of equal length. The
// handle and the attributes are left as they were.
void setBrush(Brush& b, const Picture& p) {
    b.height = int(p.size());
    b.width = int(p[0].size());
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.at(x, y) = p[size_t(y)][size_t(x)] == '#';
}

// Index of a cell in the screen's colour arrays, which hold 32 cells per row for every kind.
int cell(int column, int row) { return column + 32 * row; }

// Gives each test its own blank screen and brush. The brush starts with the top-left handle, and
// tests that stamp without choosing one rely on that.
struct Fixture {
    std::unique_ptr<Screen> screen = std::make_unique<Screen>();
    std::unique_ptr<Brush> brush = std::make_unique<Brush>();
};

// ---------------------------------------------------------------------------------------------
// grabBrush

TEST(EditorBrushGrab, ModeOneTakesOneColumnAndLineMoreThanModeTwo) {
    struct Case {
        GrabMode mode;
        int x1, y1, x2, y2;
        int width, height;
        const char* status;
    };
    // The window includes both corners, so 10 to 19 is 10 columns. Mono adds one more each way and
    // gives 11 x 6 instead of 10 x 5. For the full screen that makes 257 x 193, which the brush
    // has to have room for.
    const Case cases[] = {
        {GrabMode::Mono, 10, 10, 19, 14, 11, 6, "Mono brush stored: (11,6)"},
        {GrabMode::WithAttributes, 10, 10, 19, 14, 10, 5, "Brush stored: (10,5)"},
        {GrabMode::Mono, 0, 0, 255, 191, 257, 193, "Mono brush stored: (257,193)"},
        {GrabMode::WithAttributes, 0, 0, 255, 191, 256, 192, "Brush stored: (256,192)"},
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_EQ(grabBrush(*f.brush, *f.screen, kindRow(1), c.mode, c.x1, c.y1, c.x2, c.y2), c.status);
        EXPECT_EQ(f.brush->width, c.width);
        EXPECT_EQ(f.brush->height, c.height);
    }
}

TEST(EditorBrushGrab, MonoBrushAtTheEdgesReadsThePlaneBeyondTheScreen) {
    Fixture f;
    f.screen->pixel(250, 185) = 1;
    f.screen->pixel(256, 190) = 1;  // beyond the screen, in the pixel plane
    f.screen->pixel(253, 192) = 1;
    f.brush->attrs.fill(0x2A);
    // The window is 6 x 7, and the mono grab takes 7 x 8 pixels: x 250 to 256 and y 185 to 192.
    // Brush pixel (6, 5) therefore comes from (256, 190) and (3, 7) from (253, 192), both outside
    // the visible screen but inside the plane.
    grabBrush(*f.brush, *f.screen, kindRow(1), GrabMode::Mono, 250, 185, 255, 191);
    EXPECT_EQ(f.brush->width, 7);
    EXPECT_EQ(f.brush->height, 8);
    EXPECT_EQ(f.brush->at(0, 0), 1);
    EXPECT_EQ(f.brush->at(6, 5), 1);
    EXPECT_EQ(f.brush->at(3, 7), 1);
    EXPECT_EQ(f.brush->at(1, 1), 0);
    EXPECT_EQ(f.brush->attrs[0], 0x2A);  // a mono grab leaves the attributes alone
}

TEST(EditorBrushGrab, ModeTwoTakesTheCellsOfTheKindsRows) {
    // Window 12,10 - 27,15: cell columns 1..2 (16 wide); rows by the kind's cell height.
    struct Case {
        int kind;
        int firstRow, rows;
    };
    // The first row is 10 / cell height and the count is the window's 6 lines / cell height,
    // rounded up. Cells of 2 lines give row 5 and 3 rows; cells of 8 lines give row 1 and 1 row.
    // Columns are counted from the width in the same way: 16 pixels make 2, so column 3 is left
    // out although the window reaches x = 27.
    const Case cases[] = {{1, 1, 1}, {0, 1, 1}, {2, 10, 6}, {3, 10, 6}, {10, 5, 3}, {12, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Fixture f;
        for (int row = 0; row < 192; ++row)
            for (int column = 0; column < 32; ++column) {
                const size_t i = size_t(cell(column, row));
                // Ink follows the column, and paper and bright follow the row, so a byte taken
                // from a neighbouring cell shows up as a wrong value.
                f.screen->ink[i] = int16_t(column % 8);
                f.screen->paper[i] = int16_t(row % 8);
                f.screen->bright[i] = int16_t(row % 2);
            }
        // 0xFF has bit 7 set, unlike the bytes expected from the grab, so cells that were not
        // written can be recognised.
        f.brush->attrs.fill(0xFF);
        grabBrush(*f.brush, *f.screen, kindRow(c.kind), GrabMode::WithAttributes, 12, 10, 27, 15);
        for (int j = 0; j < c.rows; ++j)
            for (int i = 0; i < 2; ++i) {
                const int row = c.firstRow + j;
                EXPECT_EQ(f.brush->attrAt(i, j), attributeByte((1 + i) % 8, row % 8, row % 2)) << i << "," << j;
            }
        EXPECT_EQ(f.brush->attrAt(2, 0), 0xFF);      // nothing right of the window
        EXPECT_EQ(f.brush->attrAt(0, c.rows), 0xFF);  // nor below it
    }
}

// The pixel keeps its palette index 13 rather than being cut down to 0 or 1. The status text is
// the one for a brush with attributes, though none are taken.
TEST(EditorBrushGrab, ModeTwoOnSamKindsTakesOnlyPixels) {
    Fixture f;
    f.screen->pixel(5, 6) = 13;
    f.brush->attrs.fill(0x11);
    EXPECT_EQ(grabBrush(*f.brush, *f.screen, kindRow(20), GrabMode::WithAttributes, 4, 4, 9, 9),
              "Brush stored: (6,6)");
    EXPECT_EQ(f.brush->at(1, 2), 13);
    EXPECT_EQ(f.brush->attrs[0], 0x11);
}

// ---------------------------------------------------------------------------------------------
// stampBrush: pixels

TEST(EditorBrushStamp, EachHandleHoldsItsCorner) {
    const Picture brush = {"##.", "#.."};
    struct Case {
        BrushHandle handle;
        int left, top;  // where the brush's top-left pixel lands for a stamp at (10, 10)
    };
    // A right handle moves the brush left by its full width and a bottom handle moves it up by its
    // full height. With 3 x 2 pixels, BottomRight covers x 7 to 9 and y 8 to 9, so the stamped
    // point itself lies just outside the brush.
    const Case cases[] = {{BrushHandle::TopLeft, 10, 10},
                          {BrushHandle::TopRight, 7, 10},
                          {BrushHandle::BottomRight, 7, 8},
                          {BrushHandle::BottomLeft, 10, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.handle));
        Fixture f;
        setBrush(*f.brush, brush);
        f.brush->handle = c.handle;
        stampBrush(*f.brush, *f.screen, kindRow(1), 10, 10, {});
        EXPECT_EQ(screenPart(*f.screen, c.left, c.top, 3, 2), brush);
        int set = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 256; ++x) set += f.screen->pixel(x, y);
        // The brush has three set pixels, so a total of three shows that nothing was drawn
        // elsewhere.
        EXPECT_EQ(set, 3);
    }
}

TEST(EditorBrushStamp, PartsOffTheScreenAreSkipped) {
    Fixture f;
    setBrush(*f.brush, {"###", "###"});
    f.brush->attrs.fill(attributeByte(3, 4, 1));
    f.brush->handle = BrushHandle::BottomRight;
    // With this handle the brush lies at x -3 to -1 and y -2 to -1, wholly off the screen. All
    // options are on, so pixels, zeros and cells would each leave a mark if a negative position
    // wrapped round.
    stampBrush(*f.brush, *f.screen, kindRow(1), 0, 0, {true, true, true});
    // Goes over the whole plane, including its margin beyond 256 x 192, where a stray write would
    // not be visible on the screen.
    for (int y = 0; y < kPixelsLines; ++y)
        for (int x = 0; x < kPixelsStride; ++x) ASSERT_EQ(f.screen->pixel(x, y), 0) << x << "," << y;
    for (int i = 0; i < kAttributeCells; ++i) ASSERT_EQ(f.screen->ink[size_t(i)], 0) << i;

    // At the far corner the plane beyond the screen stays untouched as well.
    f.brush->handle = BrushHandle::TopLeft;
    // Only two of the three brush columns fit. The third would fall on x = 256, which exists in
    // the plane and would later be picked up by a mono grab at the edge.
    stampBrush(*f.brush, *f.screen, kindRow(1), 254, 190, {});
    EXPECT_EQ(screenPart(*f.screen, 254, 190, 3, 3), (Picture{"##.", "##.", "..."}));
}

TEST(EditorBrushStamp, ButtonsAndFullReplace) {
    const Picture brush = {"#.#", ".#."};
    const Picture background = {"..##", "##.."};
    struct Case {
        const char* name;
        StampOptions options;
        Picture result;
    };
    // The options are left button, full replace and use of attributes, in that order. In the
    // second line the brush is ".#." over "##..": a plain left stamp keeps "##..", while full
    // replace also writes the zeros and gives ".#..". The fourth column lies outside the brush and
    // keeps its value in every case.
    const Case cases[] = {
        {"left: 0 is transparent", {true, false, false}, {"#.##", "##.."}},
        {"left, full replace", {true, true, false}, {"#.##", ".#.."}},
        {"right: the shape erases", {false, false, false}, {"...#", "#..."}},
        {"right ignores full replace", {false, true, false}, {"...#", "#..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        setBrush(*f.brush, brush);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) f.screen->pixel(40 + x, 30 + y) = background[size_t(y)][size_t(x)] == '#';
        stampBrush(*f.brush, *f.screen, kindRow(1), 40, 30, c.options);
        EXPECT_EQ(screenPart(*f.screen, 40, 30, 4, 2), c.result);
    }
}

// A 0 in the brush has an effect only with the left button and full replace together. The right
// button erases where the brush is set, so an empty brush gives it nothing to erase.
TEST(EditorBrushStamp, AnEmptyBrushChangesPixelsOnlyWithFullReplace) {
    for (const StampOptions o : {StampOptions{true, false, false}, StampOptions{false, false, false},
                                 StampOptions{false, true, false}}) {
        Fixture f;
        setBrush(*f.brush, {"...", "..."});
        f.screen->pixel(5, 5) = 1;
        stampBrush(*f.brush, *f.screen, kindRow(1), 4, 4, o);
        EXPECT_EQ(f.screen->pixel(5, 5), 1);
    }
    Fixture f;
    setBrush(*f.brush, {"...", "..."});
    f.screen->pixel(5, 5) = 1;
    stampBrush(*f.brush, *f.screen, kindRow(1), 4, 4, {true, true, false});
    EXPECT_EQ(f.screen->pixel(5, 5), 0);
}

TEST(EditorBrushStamp, SamBrushesLayPaletteIndices) {
    Fixture f;
    f.brush->width = 2, f.brush->height = 1;
    f.brush->at(0, 0) = 9, f.brush->at(1, 0) = 0;
    f.screen->pixel(21, 20) = 4;
    // The left button lays index 9 and lets the 4 show through the brush's 0. The right button
    // then writes 0 where the brush is not 0, whatever index it holds there.
    stampBrush(*f.brush, *f.screen, kindRow(20), 20, 20, {});
    EXPECT_EQ(f.screen->pixel(20, 20), 9);
    EXPECT_EQ(f.screen->pixel(21, 20), 4);
    stampBrush(*f.brush, *f.screen, kindRow(20), 20, 20, {false, false, false});
    EXPECT_EQ(f.screen->pixel(20, 20), 0);
}

// ---------------------------------------------------------------------------------------------
// stampBrush: attributes

TEST(EditorBrushStamp, CellsFollowTheHandleInWholeCells) {
    // A 16 x 16 brush of kind 1 holds 2 x 2 cells; stamped at (40, 40), cell (5, 5).
    struct Case {
        BrushHandle handle;
        int column, row;  // where brush cell (0, 0) lands
    };
    // The handle's shift is counted in cells here: the brush is 2 cells wide and high, so a right
    // or bottom handle takes 2 from column or row 5.
    const Case cases[] = {{BrushHandle::TopLeft, 5, 5},
                          {BrushHandle::TopRight, 3, 5},
                          {BrushHandle::BottomRight, 3, 3},
                          {BrushHandle::BottomLeft, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.handle));
        Fixture f;
        f.brush->width = 16, f.brush->height = 16;
        f.brush->handle = c.handle;
        // Inks 1 to 4 tell the four cells apart, and bit 7 is set on purpose to see that it
        // doesn't reach the screen's colours.
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) f.brush->attrAt(i, j) = uint8_t(attributeByte(1 + i + 2 * j, 7, 1) | 0x80);
        stampBrush(*f.brush, *f.screen, kindRow(1), 40, 40, {true, false, true});
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                const size_t at = size_t(cell(c.column + i, c.row + j));
                EXPECT_EQ(f.screen->ink[at], 1 + i + 2 * j);
                EXPECT_EQ(f.screen->paper[at], 7);
                EXPECT_EQ(f.screen->bright[at], 1);  // FLASH in bit 7 is dropped
            }
        // Paper is 0 on a fresh screen and 7 in the brush, so counting the cells that are not 0
        // finds every cell the stamp wrote.
        int coloured = 0;
        for (int i = 0; i < kAttributeCells; ++i) coloured += f.screen->paper[size_t(i)] != 0;
        EXPECT_EQ(coloured, 4);
    }
}

TEST(EditorBrushStamp, CellRowsFollowTheKindsCellHeight) {
    // A 9 x 5 brush stamped at (8, 101): two columns from column 1; rows by cell height.
    struct Case {
        int kind;
        int firstRow, rows, kindRows;
    };
    const Case cases[] = {{0, 12, 1, 24}, {2, 101, 5, 192}, {3, 101, 5, 192}, {10, 50, 3, 96}, {12, 50, 3, 96}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Fixture f;
        f.brush->width = 9, f.brush->height = 5;
        f.brush->attrs.fill(uint8_t(attributeByte(2, 5, 0)));
        stampBrush(*f.brush, *f.screen, kindRow(c.kind), 8, 101, {true, false, true});
        std::vector<int> coloured;
        for (int i = 0; i < kAttributeCells; ++i)
            if (f.screen->paper[size_t(i)] == 5) coloured.push_back(i);
        // Built row by row in rising index order, the order in which the loop above collects the
        // cells, so the two lists can be compared directly.
        std::vector<int> expected;
        for (int j = 0; j < c.rows; ++j)
            for (int i = 1; i <= 2; ++i) expected.push_back(cell(i, c.firstRow + j));
        EXPECT_EQ(coloured, expected);

        // Near the bottom the rows past the kind's last are skipped.
        Fixture g;
        g.brush->width = 9, g.brush->height = 5;
        g.brush->attrs.fill(uint8_t(attributeByte(2, 5, 0)));
        stampBrush(*g.brush, *g.screen, kindRow(c.kind), 8, 191, {true, false, true});
        for (int i = c.kindRows * 32; i < kAttributeCells; ++i) ASSERT_EQ(g.screen->paper[size_t(i)], 0) << i;
        EXPECT_EQ(g.screen->paper[size_t(cell(1, c.kindRows - 1))], 5);
    }
}

// Two ways to get no cells: a kind with cells but the option off, and the option on with a kind
// whose pixels are palette indices.
TEST(EditorBrushStamp, CellsOnlyWithUseAttrOnZxKinds) {
    Fixture f;
    f.brush->width = 8, f.brush->height = 8;
    f.brush->attrs.fill(uint8_t(attributeByte(2, 5, 1)));
    stampBrush(*f.brush, *f.screen, kindRow(1), 8, 8, {true, false, false});
    stampBrush(*f.brush, *f.screen, kindRow(20), 8, 8, {true, false, true});
    for (int i = 0; i < kAttributeCells; ++i) ASSERT_EQ(f.screen->paper[size_t(i)], 0) << i;
}

// ---------------------------------------------------------------------------------------------
// nextHandle, rotateBrush

TEST(EditorBrushHandle, CyclesThroughTheFourCornersAndResets) {
    // Five readings with a step after each show all four corners and the return to the first. The
    // handle is then at 1, so the reset below has something to put back.
    Brush b;
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(int(b.handle));
        nextHandle(b);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0}));
    b.width = 30, b.height = 9, b.at(1, 1) = 1;
    resetBrushSize(b);
    EXPECT_EQ(b.width, 2);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(b.handle, BrushHandle::TopLeft);
    EXPECT_EQ(b.at(1, 1), 1);  // the contents stay
}

TEST(EditorBrushRotate, QuarterTurnsOnSquareCellKindsHalfTurnsOnLineCellKinds) {
    std::vector<int> quarter, half;
    // Walks the whole table, so a new kind that can be turned has to be added to one of the lists
    // below, in table order. Kinds in neither list are not turned at all.
    for (const ScreenKind& k : screenKinds()) {
        if (brushTurn(k) == BrushTurn::Quarter) quarter.push_back(k.kind);
        if (brushTurn(k) == BrushTurn::Half) half.push_back(k.kind);
    }
    EXPECT_EQ(quarter, (std::vector<int>{0, 1, 19, 20, 22}));
    EXPECT_EQ(half, (std::vector<int>{2, 3, 10, 12}));
}

// A 16 x 8 brush with every pixel and cell told apart.
std::unique_ptr<Brush> markedBrush(int width, int height) {
    auto b = std::make_unique<Brush>();
    b->width = width, b->height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b->at(x, y) = uint8_t((x * 7 + y * 3) % 256);
    // The byte wraps after 8 rows of 32 cells, so values are unique within rows 0 to 7. The tests
    // that turn this brush compare no cell row beyond 7.
    for (int r = 0; r < 192; ++r)
        for (int c = 0; c < 32; ++c) b->attrAt(c, r) = uint8_t(c + 32 * r);
    return b;
}

TEST(EditorBrushRotate, QuarterTurnCounterClockwise) {
    auto b = markedBrush(16, 8);
    // The brush is turned in place, so the expected values have to come from a copy.
    const auto old = std::make_unique<Brush>(*b);
    rotateBrush(*b, kindRow(1));
    EXPECT_EQ(b->width, 8);
    EXPECT_EQ(b->height, 16);
    // The old right edge becomes the new top edge: old pixel (15, 0) goes to (0, 0), and old (0,
    // 0) goes to (0, 15).
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(b->at(x, y), old->at(15 - y, x)) << x << "," << y;
    // Two cells side by side become two cells one above the other, the right one on top.
    EXPECT_EQ(b->attrAt(0, 0), old->attrAt(1, 0));
    EXPECT_EQ(b->attrAt(0, 1), old->attrAt(0, 0));
}

TEST(EditorBrushRotate, FourQuarterTurnsOrTwoHalfTurnsGiveTheBrushBack) {
    struct Case {
        int kind, turns;
    };
    for (const Case c : {Case{1, 4}, Case{0, 4}, Case{20, 4}, Case{2, 2}, Case{10, 2}}) {
        SCOPED_TRACE(c.kind);
        auto b = markedBrush(16, 8);
        const auto old = std::make_unique<Brush>(*b);
        rotateBrush(*b, kindRow(c.kind));
        // Checked after the first turn, so a rotateBrush that did nothing can't pass by handing
        // the brush back as it was. A quarter turn swaps 16 x 8 to 8 x 16, while a half turn keeps
        // the width.
        EXPECT_EQ(b->width, c.turns == 4 ? 8 : 16);
        for (int t = 1; t < c.turns; ++t) rotateBrush(*b, kindRow(c.kind));
        EXPECT_EQ(b->width, 16);
        EXPECT_EQ(b->height, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x) ASSERT_EQ(b->at(x, y), old->at(x, y)) << x << "," << y;
        // Cells are compared only for kinds that have them. 7 / ch is the last cell row of an
        // 8-line brush: 0, 3 or 7 for cells of 8, 2 or 1 lines.
        if (const int ch = kindRow(c.kind).cells.cellHeight; !kindRow(c.kind).editor.sam) {
            for (int r = 0; r <= 7 / ch; ++r)
                for (int col = 0; col < 2; ++col) ASSERT_EQ(b->attrAt(col, r), old->attrAt(col, r)) << col << "," << r;
        }
    }
}

TEST(EditorBrushRotate, HalfTurnTurnsPixelsAndTheKindsCellRows) {
    struct Case {
        int kind, cellRows;
    };
    // The cell rows are the brush's 5 lines divided by the cell height, rounded up: 5 for one line
    // and 3 for two.
    for (const Case c : {Case{2, 5}, Case{12, 3}}) {
        SCOPED_TRACE(c.kind);
        auto b = markedBrush(9, 5);  // two cell columns
        const auto old = std::make_unique<Brush>(*b);
        rotateBrush(*b, kindRow(c.kind));
        EXPECT_EQ(b->width, 9);
        EXPECT_EQ(b->height, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x) ASSERT_EQ(b->at(x, y), old->at(8 - x, 4 - y));
        // The cells turn as a grid of their own, 2 columns by cellRows. Both the column and the
        // row are mirrored, even though 9 x 5 pixels don't fill the outer cells.
        for (int r = 0; r < c.cellRows; ++r)
            for (int col = 0; col < 2; ++col)
                EXPECT_EQ(b->attrAt(col, r), old->attrAt(1 - col, c.cellRows - 1 - r)) << col << "," << r;
    }
}

TEST(EditorBrushRotate, KindsTheEditorDoesNotDrawKeepTheBrush) {
    auto b = markedBrush(16, 8);
    const auto old = std::make_unique<Brush>(*b);
    // Kind 4 has neither a quarter nor a half turn. The full arrays are compared, so contents
    // outside the brush's current size must stay as well.
    rotateBrush(*b, kindRow(4));
    EXPECT_EQ(b->width, 16);
    EXPECT_EQ(b->pixels, old->pixels);
    EXPECT_EQ(b->attrs, old->attrs);
}

// ---------------------------------------------------------------------------------------------
// previewBrush

TEST(EditorBrushPreview, ZxBrushInGreysOverTheFreshRender) {
    auto ws = std::make_unique<Workspace>();
    const EditorState e = editorOnEntry(1);
    RgbImage overview(256, 192);
    overview.set(100, 100, packRgb(1, 2, 3));  // a stale preview is rendered over
    Brush b;
    setBrush(b, {"#.", ".."});
    b.handle = BrushHandle::BottomRight;
    // With the bottom-right handle the 2 x 2 brush starts at (-1, -1), so only its last pixel, a
    // 0, lands on the picture, at (0, 0). It shows as light grey because the preview also draws a
    // ZX brush's zeros, unlike a plain stamp.
    previewBrush(b, *ws, e, 1, 1, overview);
    EXPECT_EQ(overview.at(100, 100), packRgb(0, 0, 0));
    EXPECT_EQ(overview.at(0, 0), packRgb(230, 230, 230));  // the rest lies off the screen
    b.handle = BrushHandle::TopLeft;
    previewBrush(b, *ws, e, 1, 1, overview);
    EXPECT_EQ(overview.at(1, 1), packRgb(90, 90, 90));
    EXPECT_EQ(overview.at(2, 1), packRgb(230, 230, 230));
    EXPECT_EQ(overview.at(2, 2), packRgb(230, 230, 230));
    // The first preview had drawn here. Each call renders the screen again before drawing, so a
    // moved brush leaves no trail.
    EXPECT_EQ(overview.at(0, 0), packRgb(0, 0, 0));
    EXPECT_EQ(ws->screen.pixel(1, 1), 0);  // the screen itself is not touched
}

TEST(EditorBrushPreview, SamBrushInPaletteColoursWithoutZero) {
    auto ws = std::make_unique<Workspace>();
    ws->screen.paletteRgb[0] = packRgb(10, 20, 30);
    ws->screen.paletteRgb[5] = packRgb(200, 100, 50);
    const EditorState e = editorOnEntry(20);
    RgbImage overview(256, 192);
    Brush b;
    b.width = 2, b.height = 1;
    b.at(0, 0) = 5, b.at(1, 0) = 0;
    // The screen has index 5 under the brush's 0. If the preview drew that 0, this pixel would
    // come out in the colour of palette entry 0 instead.
    ws->screen.pixel(11, 10) = 5;
    previewBrush(b, *ws, e, 10, 10, overview);
    EXPECT_EQ(overview.at(10, 10), packRgb(200, 100, 50));
    EXPECT_EQ(overview.at(11, 10), packRgb(200, 100, 50));  // the screen shows through 0
    EXPECT_EQ(overview.at(12, 10), packRgb(10, 20, 30));
}

}  // namespace
}  // namespace vextor
