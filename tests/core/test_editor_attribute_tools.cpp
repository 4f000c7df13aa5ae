/*
 * Checks the tools that work on attribute cells: inverting a cell, lining cells up with their
 * neighbours, clearing, picking a pen and plotting attributes only. A test fills a Screen, takes
 * an EditorState from editorOnEntry for the kind, runs the tool and compares the result with a
 * copy or byte dump taken beforehand. The kind decides how many lines a cell covers, so most tests
 * run over kCellKinds. The inversion tools also share EditorState::cellDone: invertCell and
 * optimiseAttributes both set it and respect it, and beginInversionStroke makes the cells
 * available again.
 */
#include "editor/attribute_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/canvas.h"
#include "formats/pieces.h"
#include "formats/screen_kinds.h"

namespace vextor {
namespace {

// The attribute change tool's step: plotPoint with the attribute-only operation.
void attributeChange(Screen& s, const EditorState& e, int x, int y) {
    // The canvas has to be given a brush; this one keeps its defaults, since the step takes its
    // colours from the pen in e.
    Brush brush;
    plotPoint(editorCanvas(s, brush, e), x, y, PlotOp::AttributeOnly, penOf(e));
}

// Every pixel and first-set cell of a screen, to tell whether anything changed.
std::vector<uint8_t> screenBytes(const Screen& s) {
    // Pixels come first and take kBitmapBytes, then the cells. KindsWithoutCellsKeepEveryAttribute
    // splits the dump at that point, so the order of the two pieces matters.
    const PieceList everything{{Piece::PixelsLinear, Piece::Attributes6144}, 2};
    return buildPieces(s, everything, {});
}

// A busy screen: mixed pixels and every cell a different attribute, ink never equal to paper.
std::unique_ptr<Screen> busyScreen() {
    auto s = std::make_unique<Screen>();
    // The fixed seed gives the same picture on each run, so a failure can be repeated.
    uint32_t v = 12345;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            // Unsigned arithmetic wraps at 2^32, which is well defined. Bit 16 is taken because
            // the lowest bits of such a generator repeat after very few steps: bit 0 merely
            // alternates.
            v = v * 1103515245u + 12345u;
            s->pixel(x, y) = uint8_t((v >> 16) & 1);
        }
    for (size_t c = 0; c < size_t(kAttributeCells); ++c) {
        s->ink[c] = int16_t(c % 8);
        // Paper is ink plus an offset of 1 to 7, modulo 8, so the two can't meet. Cell 10 has ink
        // 2 and offset 1 + 10 / 8 % 7 = 2, which gives paper 4. With equal colours, a swap of ink
        // and paper would leave no trace in the cell.
        s->paper[c] = int16_t((c % 8 + 1 + c / 8 % 7) % 8);
        s->bright[c] = int16_t(c / 3 % 2);
    }
    return s;
}

// Gives every cell the same colours over pixels that are all 0, so a test sets only the cells and
// pixels it is about.
std::unique_ptr<Screen> uniformScreen(int ink, int paper, int bright) {
    auto s = std::make_unique<Screen>();
    s->ink.fill(int16_t(ink));
    s->paper.fill(int16_t(paper));
    s->bright.fill(int16_t(bright));
    return s;
}

// Renders through the kind's own renderer, which lets a test compare how two screens look even
// where their stored bytes differ. The kind must be in the table, as the lookup result is used
// unchecked.
RgbImage rendered(Screen& s, int kind) {
    RgbImage image;
    renderScreen(s, findScreenKind(kind)->render, image, {});
    return image;
}

// The cell kinds of the tools: kind and lines per cell.
struct CellKind {
    int kind;
    int lines;
};
// A kind has 192 / lines cell rows: 24 for kinds 0 and 1, 192 for kind 2 and 96 for kind 12. All
// of them are 32 cells wide.
constexpr CellKind kCellKinds[] = {{0, 8}, {1, 8}, {2, 1}, {12, 2}};

// ---- invertCell ---------------------------------------------------------------------------------

TEST(InvertCell, EachModeChangesOnlyTheCellUnderThePoint) {
    struct Case {
        InversionMode mode;
        int ink, paper;  // the cell's colours afterwards; before: ink 2, paper 5
        bool pixelsInverted;
    };
    const Case cases[] = {
        {InversionMode::SwapInkPaper, 5, 2, false},
        {InversionMode::SwapPixels, 2, 5, true},
        {InversionMode::SwapBoth, 5, 2, true},
        {InversionMode::NegativeAttribute, 5, 2, false},  // 7 - 2 and 7 - 5
    };
    for (const CellKind k : kCellKinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << k.kind << " mode " << int(c.mode));
            auto s = busyScreen();
            // Cell (column 3, row 2) holds the point (29, 2 * lines + lines - 1).
            const size_t cell = size_t(3 + 32 * 2);
            // Fixed colours let one table of expected results serve all the kinds.
            s->ink[cell] = 2;
            s->paper[cell] = 5;
            const auto before = std::make_unique<Screen>(*s);
            EditorState e = editorOnEntry(k.kind);
            // The point is on the last line of cell row 2, so y is 23, 2 or 5 for cells of 8, 1 or
            // 2 lines. A row worked out with the wrong cell height would land in another cell.
            invertCell(*s, e, 29, 3 * k.lines - 1, c.mode);

            EXPECT_EQ(s->ink[cell], c.ink);
            EXPECT_EQ(s->paper[cell], c.paper);
            EXPECT_EQ(s->bright[cell], before->bright[cell]);
            for (int y = 0; y < kScreenHeight; ++y)
                for (int x = 0; x < kScreenWidth; ++x) {
                    // The same column and row worked out from the pixel's side: x 24 to 31, and
                    // the kind's lines of row 2. Pixels outside must match the copy in all four
                    // modes.
                    const bool inCell = x / 8 == 3 && y / k.lines == 2;
                    const int want = inCell && c.pixelsInverted ? 1 - before->pixel(x, y) : before->pixel(x, y);
                    ASSERT_EQ(s->pixel(x, y), want) << x << "," << y;
                }
            for (size_t i = 0; i < size_t(kAttributeCells); ++i) {
                if (i == cell) continue;
                ASSERT_EQ(s->ink[i], before->ink[i]) << i;
                ASSERT_EQ(s->paper[i], before->paper[i]) << i;
            }
            // The flag is set in every mode, including those that leave the pixels alone, and for
            // this cell only.
            for (size_t i = 0; i < e.cellDone.size(); ++i) ASSERT_EQ(e.cellDone[i] != 0, i == cell) << i;
        }
}

// Swapping the colours and the pixels together cancels out on the rendered picture: a pixel that
// showed ink becomes 0 and shows the new paper, which is the old ink.
TEST(InvertCell, SwapBothOverEveryCellKeepsTheLook) {
    for (const CellKind k : kCellKinds) {
        SCOPED_TRACE(k.kind);
        auto s = busyScreen();
        const RgbImage before = rendered(*s, k.kind);
        const std::vector<uint8_t> bytesBefore = screenBytes(*s);
        EditorState e = editorOnEntry(k.kind);
        // The steps are one cell wide and one cell high, so each cell gets exactly one call.
        for (int y = 0; y < kScreenHeight; y += k.lines)
            for (int x = 0; x < kScreenWidth; x += 8) invertCell(*s, e, x, y, InversionMode::SwapBoth);
        // Without this check a tool that did nothing would pass too.
        EXPECT_NE(screenBytes(*s), bytesBefore);
        EXPECT_EQ(rendered(*s, k.kind), before);
    }
}

TEST(InversionStroke, DraggingOverOneCellInvertsItOncePerStroke) {
    auto s = busyScreen();
    EditorState e = editorOnEntry(1);
    UndoHistory ring;
    undoReset(ring, 1);
    const auto original = std::make_unique<Screen>(*s);

    beginInversionStroke(*s, e, ring);
    // These are 64 calls inside one cell. If each of them inverted it, the even count would bring
    // the pixels back to the original, so the check below holds only when cellDone stops the calls
    // after the first.
    for (int x = 8; x < 16; ++x)
        for (int y = 8; y < 16; ++y) invertCell(*s, e, x, y, InversionMode::SwapPixels);
    for (int y = 8; y < 16; ++y)
        for (int x = 8; x < 16; ++x) ASSERT_EQ(s->pixel(x, y), 1 - original->pixel(x, y)) << x << "," << y;

    // The next stroke may invert the cell again, which brings it back.
    beginInversionStroke(*s, e, ring);
    // Two calls in the cell again, and again only the first counts. One inversion undoes that of
    // the first stroke.
    invertCell(*s, e, 15, 15, InversionMode::SwapPixels);
    invertCell(*s, e, 8, 8, InversionMode::SwapPixels);
    EXPECT_EQ(screenBytes(*s), screenBytes(*original));

    // Each stroke's press recorded the screen as it was.
    undoPop(ring, *s);
    // The second press saved the screen with the cell inverted, so the first pop brings that state
    // back and the next one reaches the original.
    EXPECT_NE(screenBytes(*s), screenBytes(*original));
    undoPop(ring, *s);
    EXPECT_EQ(screenBytes(*s), screenBytes(*original));
}

// ---- optimiseAttributes -------------------------------------------------------------------------

TEST(OptimiseAttributes, ScreensAlreadyInLineStayUnchanged) {
    for (const CellKind k : kCellKinds) {
        SCOPED_TRACE(k.kind);
        auto s = uniformScreen(0, 7, 1);
        for (int x = 0; x < kScreenWidth; ++x) s->pixel(x, x % kScreenHeight) = 1;
        const std::vector<uint8_t> before = screenBytes(*s);
        EditorState e = editorOnEntry(k.kind);
        optimiseAttributes(*s, e);
        EXPECT_EQ(screenBytes(*s), before);
    }
}

// Q is cell 0 and P is cell 1 on its right. An inverted P swaps its colours and its pixels
// together, so its look stays the same.
TEST(OptimiseAttributes, EachRuleInvertsACellAgainstItsLeftNeighbour) {
    struct Case {
        const char* rule;
        int inkP, paperP, inkQ, paperQ;
        bool inverted;
    };
    // Each row that inverts meets just one rule. In the first, ink is below paper in both cells,
    // so only paper(P) = ink(Q) = 3 can trigger it; in the third no colour is shared, so only the
    // opposite order of ink and paper can.
    const Case cases[] = {
        {"paper(P) = ink(Q)", 1, 3, 3, 6, true},
        {"ink(P) = paper(Q)", 4, 2, 5, 4, true},
        {"P ink below paper, Q ink above paper", 1, 2, 4, 3, true},
        {"P ink above paper, Q ink below paper", 6, 5, 2, 3, true},
        {"both ink below paper", 1, 2, 3, 4, false},
        {"ink equals paper in P only", 5, 5, 2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        auto s = uniformScreen(0, 7, 0);
        s->ink[0] = int16_t(c.inkQ);
        s->paper[0] = int16_t(c.paperQ);
        s->ink[1] = int16_t(c.inkP);
        s->paper[1] = int16_t(c.paperP);
        // One pixel set and the one below it clear, both in cell 1, show that an inversion flips
        // both values.
        s->pixel(9, 4) = 1;
        EditorState e = editorOnEntry(1);
        optimiseAttributes(*s, e);
        EXPECT_EQ(s->ink[1], c.inverted ? c.paperP : c.inkP);
        EXPECT_EQ(s->paper[1], c.inverted ? c.inkP : c.paperP);
        EXPECT_EQ(s->pixel(9, 4), c.inverted ? 0 : 1);
        EXPECT_EQ(s->pixel(9, 5), c.inverted ? 1 : 0);
        EXPECT_EQ(s->ink[0], c.inkQ);
    }
}

TEST(OptimiseAttributes, WorksDownColumnZeroThenAlongEachRowOnTheCurrentValues) {
    auto s = uniformScreen(0, 7, 0);
    // Column 0, row 1 is reversed against row 0: inverted in the first pass.
    s->ink[32] = 7;
    s->paper[32] = 0;
    // Row 0: cell 1 reversed against cell 0, cell 2 like cell 0. Once cell 1 is inverted,
    // cell 2 matches it; compared with cell 1's old colours it would have been inverted too.
    s->ink[1] = 7;
    s->paper[1] = 0;
    EditorState e = editorOnEntry(1);
    optimiseAttributes(*s, e);
    // All three cells end with the same colours, whether they were inverted or not. The pixels and
    // flags below tell which ones were turned.
    for (const size_t cell : {size_t(1), size_t(2), size_t(32)}) {
        EXPECT_EQ(s->ink[cell], 0) << cell;
        EXPECT_EQ(s->paper[cell], 7) << cell;
    }
    EXPECT_EQ(s->pixel(8, 0), 1);    // cell 1 inverted
    EXPECT_EQ(s->pixel(16, 0), 0);   // cell 2 not
    EXPECT_EQ(s->pixel(0, 8), 1);    // cell 32 inverted
    EXPECT_TRUE(e.cellDone[1] && e.cellDone[32] && !e.cellDone[2]);
}

// Cell 1 has the same reversed colours that get it inverted in the test above; the flag alone
// holds it back. So flags left in cellDone by a stroke shield those cells from this tool.
TEST(OptimiseAttributes, SkipsCellsTheLastInversionStrokeFlagged) {
    auto s = uniformScreen(0, 7, 0);
    s->ink[1] = 7;
    s->paper[1] = 0;
    EditorState e = editorOnEntry(1);
    e.cellDone[1] = 1;
    optimiseAttributes(*s, e);
    EXPECT_EQ(s->ink[1], 7);
    EXPECT_EQ(s->paper[1], 0);
}

// ---- clearScreen, colour picker, attribute change -----------------------------------------------

TEST(ClearScreen, PenColoursGoIntoTheKindsCellsAndEveryPixelClears) {
    for (const CellKind k : kCellKinds) {
        SCOPED_TRACE(k.kind);
        auto s = busyScreen();
        const auto before = std::make_unique<Screen>(*s);
        EditorState e = editorOnEntry(k.kind);
        e.penInk = 3;
        e.penBright = 1;  // paper stays "keep"
        clearScreen(*s, e);
        // This gives 768 cells for 8 lines, 3072 for 2 lines and all 6144 for 1 line. Cells past
        // the kind's last row must keep their values, even though the array has room for them.
        const size_t cells = size_t(32 * (kScreenHeight / k.lines));
        for (size_t i = 0; i < size_t(kAttributeCells); ++i) {
            ASSERT_EQ(s->ink[i], i < cells ? 3 : before->ink[i]) << i;
            ASSERT_EQ(s->paper[i], before->paper[i]) << i;
            ASSERT_EQ(s->bright[i], i < cells ? 1 : before->bright[i]) << i;
        }
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(s->pixel(x, y), 0);
    }
}

TEST(ColourPicker, ZxPenTakesTheWholeCellReplacingKeep) {
    for (const CellKind k : kCellKinds)
        for (const int buttons : {kLeftButton, kRightButton}) {
            SCOPED_TRACE(testing::Message() << "kind " << k.kind << " buttons " << buttons);
            auto s = busyScreen();
            // Column 25, and row 9, 77 or 38 for cells of 8, 1 or 2 lines. Ink, paper and bright
            // are all taken with either button.
            const size_t cell = size_t(cellIndex(200, 77, k.lines));
            s->ink[cell] = 6;
            s->paper[cell] = 1;
            s->bright[cell] = 0;
            EditorState e = editorOnEntry(k.kind);
            pickColour(*s, e, 200, 77, buttons);
            EXPECT_EQ(e.penInk, 6);
            EXPECT_EQ(e.penPaper, 1);
            EXPECT_EQ(e.penBright, 0);
        }
}

// On these kinds a pixel is itself a palette index, so the value under the point goes to one half
// of the pen, chosen by the button, and bright stays at keep.
TEST(ColourPicker, SamLeftButtonSetsInkRightButtonSetsPaper) {
    for (const int kind : {19, 20}) {
        SCOPED_TRACE(kind);
        auto s = std::make_unique<Screen>();
        s->pixel(10, 20) = 13;
        s->pixel(11, 20) = 4;
        EditorState e = editorOnEntry(kind);
        pickColour(*s, e, 10, 20, kLeftButton);
        pickColour(*s, e, 11, 20, kRightButton);
        EXPECT_EQ(e.penInk, 13);
        EXPECT_EQ(e.penPaper, 4);
        EXPECT_EQ(e.penBright, kKeepBright);
    }
}

TEST(AttributeChange, PenGoesIntoTheCellOfTheClampedPoint) {
    struct Case {
        int kind, x, y;
        size_t cell;
    };
    // Points are clamped before the cell is found: (-5, 300) becomes (0, 191), which is column 0,
    // row 23, and (300, -1) becomes (255, 0), the last cell of the top row.
    const Case cases[] = {
        {1, 100, 50, size_t(12 + 32 * 6)},
        {1, -5, 300, size_t(0 + 32 * 23)},   // off the screen: the nearest edge cell
        {2, 300, -1, size_t(31)},
        {12, 17, 191, size_t(2 + 32 * 95)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.x << "," << c.y);
        auto s = busyScreen();
        const auto before = std::make_unique<Screen>(*s);
        EditorState e = editorOnEntry(c.kind);
        e.penPaper = 2;
        e.penBright = 0;  // ink stays "keep"
        attributeChange(*s, e, c.x, c.y);
        EXPECT_EQ(s->paper[c.cell], 2);
        EXPECT_EQ(s->bright[c.cell], 0);
        EXPECT_EQ(s->ink[c.cell], before->ink[c.cell]);
        // Putting back the two changed values lets one comparison of the whole screen show that no
        // other cell and no pixel was touched.
        s->paper[c.cell] = before->paper[c.cell];
        s->bright[c.cell] = before->bright[c.cell];
        EXPECT_EQ(screenBytes(*s), screenBytes(*before));
    }
}

// ---- Kinds without cells for the tools ------------------------------------------------------------

TEST(AttributeTools, KindsWithoutCellsKeepEveryAttribute) {
    for (const int kind : {3, 10, 19, 20}) {
        SCOPED_TRACE(kind);
        auto s = busyScreen();
        const std::vector<uint8_t> before = screenBytes(*s);
        EditorState e = editorOnEntry(kind);
        e.penInk = 1;
        e.penPaper = 2;
        e.penBright = 1;
        // Even the modes that swap pixels must do nothing here, since there is no cell to work on.
        for (const InversionMode m : {InversionMode::SwapInkPaper, InversionMode::SwapPixels,
                                      InversionMode::SwapBoth, InversionMode::NegativeAttribute})
            invertCell(*s, e, 40, 40, m);
        optimiseAttributes(*s, e);
        attributeChange(*s, e, 40, 40);
        EXPECT_EQ(screenBytes(*s), before);

        // Clearing is the exception: the pixels go to 0 for these kinds too, while the set pen is
        // ignored and the cells keep their colours.
        clearScreen(*s, e);
        const std::vector<uint8_t> after = screenBytes(*s);
        EXPECT_TRUE(std::equal(after.begin() + kBitmapBytes, after.end(), before.begin() + kBitmapBytes));
        EXPECT_TRUE(std::all_of(after.begin(), after.begin() + kBitmapBytes, [](uint8_t b) { return b == 0; }));
    }
}

// Kinds 3 and 10 have neither cells for the picker nor palette pixels, so the pen keeps the "keep"
// values it had on entry.
TEST(ColourPicker, ZxKindsWithoutCellsLeaveThePenAlone) {
    for (const int kind : {3, 10}) {
        SCOPED_TRACE(kind);
        auto s = busyScreen();
        EditorState e = editorOnEntry(kind);
        pickColour(*s, e, 255, 191, kLeftButton);
        EXPECT_EQ(e.penInk, kKeepColour);
        EXPECT_EQ(e.penPaper, kKeepColour);
        EXPECT_EQ(e.penBright, kKeepBright);
    }
}

}  // namespace
}  // namespace vextor
