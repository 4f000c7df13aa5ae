// What the editor shows: the overview rendered as the edited kind is drawn, and the zoom view
// magnified from `preview`.
#include <gtest/gtest.h>

#include <memory>

#include "editor/redraw.h"
#include "editor/view.h"
#include "sam/sam_render.h"
#include "zx/render.h"

namespace vextor {
namespace {

// Fills a workspace, renders it as an editor kind would show it, and compares single pixels of the
// overview, of `preview` and of the zoom view. With each screen pixel set to 1, a ZX kind shows
// the ink of the cell it reads, so the colour reveals which attribute was used. Rendering writes
// the overview and `preview` together, and the zoom view is then magnified from `preview`, so
// rendering has to come first.
std::unique_ptr<Workspace> inkEverywhere() {
    auto ws = std::make_unique<Workspace>();
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) ws->screen.pixel(x, y) = 1;
    return ws;
}

TEST(EditorRender, EachKindReadsItsOwnCellLines) {
    // Cell i has ink (its row) mod 8, so each line shows which cell row it was drawn from.
    struct Case { int kind, cellHeight; };
    for (const Case c : {Case{0, 8}, Case{1, 8}, Case{2, 1}, Case{3, 1}, Case{10, 2}, Case{12, 2}}) {
        auto ws = inkEverywhere();
        for (int i = 0; i < kAttributeCells; ++i) ws->screen.ink[size_t(i)] = int16_t((i / 32) % 8);
        RgbImage overview;
        renderEditedScreen(*ws, editorOnEntry(c.kind), overview);
        ASSERT_EQ(overview.width, 256);
        for (int y : {0, 1, 5, 9, 100, 191}) {
            const uint32_t want = zxColour((y / c.cellHeight) % 8, 0);
            EXPECT_EQ(overview.at(77, y), want) << "kind " << c.kind << " line " << y;
            EXPECT_EQ(ws->screen.previewAt(77, y), want) << "kind " << c.kind << " line " << y;
        }
    }
}

TEST(EditorRender, LighttableHiddenAttributesAndGreyViewReachTheRender) {
    struct Case { const char* what; int lightColour; bool hide, grey; uint32_t want; };
    // A light colour of 8 lies outside the inks 0 to 7, so it matches no pixel here. Ink 3 matches
    // the whole screen and lets the work picture through, while 4 leaves the ink visible.
    const Case cases[] = {
        {"plain", 8, false, false, zxColour(3, 1)},
        {"lighttable on the ink", 3, false, false, packRgb(10, 20, 30)},
        {"lighttable on another colour", 4, false, false, zxColour(3, 1)},
        {"hidden attributes", 8, true, false, zxColour(0, 0)},
        {"grey view", 8, false, true, greyViewColour(3, 1)},
    };
    for (const auto& c : cases) {
        auto ws = inkEverywhere();
        ws->screen.ink.fill(3);
        ws->screen.bright.fill(1);
        // Just the pixel compared below is set in the work picture.
        ws->work.red(40, 50) = 10, ws->work.green(40, 50) = 20, ws->work.blue(40, 50) = 30;
        EditorState e = editorOnEntry(1);
        e.lightColour = c.lightColour, e.hideAttributes = c.hide, e.greyView = c.grey;
        RgbImage overview;
        renderEditedScreen(*ws, e, overview);
        EXPECT_EQ(overview.at(40, 50), c.want) << c.what;
    }
}

TEST(EditorRender, SamKindShowsPaletteColoursAndOtherKindsAreLeftAlone) {
    auto ws = std::make_unique<Workspace>();
    // On this kind the pixel value itself picks the palette entry; no cell is involved.
    ws->screen.paletteRgb[5] = packRgb(1, 2, 3);
    ws->screen.pixel(7, 7) = 5;
    ws->work.red(8, 7) = 99;
    EditorState sam = editorOnEntry(20);
    sam.lightColour = 0;  // pixel value 0 shows the work picture
    RgbImage overview;
    renderEditedScreen(*ws, sam, overview);
    EXPECT_EQ(overview.at(7, 7), packRgb(1, 2, 3));
    EXPECT_EQ(overview.at(8, 7), packRgb(99, 0, 0));
    EXPECT_EQ(ws->screen.previewAt(7, 7), packRgb(1, 2, 3));

    // Kinds the editor does not render keep the overview and `preview` as they were.
    for (int kind : {6, 21}) {
        // Marker values in both targets; the workspace still holds the SAM picture, so a render
        // would overwrite them.
        ws->screen.previewAt(0, 0) = 12345;
        RgbImage untouched(256, 192);
        untouched.set(0, 0, 777);
        renderEditedScreen(*ws, editorOnEntry(kind), untouched);
        EXPECT_EQ(untouched.at(0, 0), 777u) << kind;
        EXPECT_EQ(ws->screen.previewAt(0, 0), 12345u) << kind;
    }
}

// The laced screen shows its two images mixed, as the viewer draws it, not the first alone.
TEST(EditorRender, LacedSamKindShowsBothImagesMixed) {
    auto ws = std::make_unique<Workspace>();
    ws->screen.samPalette[5] = 127;
    ws->screen.samPalette[16 + 3] = 0;
    ws->screen.pixel(7, 7) = 5;
    ws->screen.green(7, 7) = 3;
    RgbImage overview;
    renderEditedScreen(*ws, editorOnEntry(22), overview);
    auto viewed = std::make_unique<Screen>(ws->screen);
    RgbImage expected;
    renderPaletteLace(*viewed, expected);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) ASSERT_EQ(overview.at(x, y), expected.at(x, y)) << x << "," << y;
    EXPECT_NE(overview.at(7, 7), ws->screen.paletteRgb[5]);
    EXPECT_EQ(ws->screen.previewAt(7, 7), overview.at(7, 7));
}

// Each level magnifies the overview from the origin; the first column and line are the
// margin, and what lies past the screen is black.
TEST(EditorZoomView, SquaresOfTheOverviewAtEachLevel) {
    RgbImage source(256, 192);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) source.set(x, y, uint32_t(1 + x + 1000 * y));
    struct Case { int level, viewX, viewY; };
    for (const Case c : {Case{4, 228, 168}, Case{3, 200, 144}, Case{3, 5, 3}, Case{2, 144, 96}, Case{1, 32, 0},
                         Case{0, 0, 0}}) {
        EditorState e = editorOnEntry(1);
        e.zoomLevel = c.level, e.viewX = c.viewX, e.viewY = c.viewY;
        RgbImage view;
        drawZoomView(source, e, view);
        ASSERT_EQ(view.width, kZoomViewWidth + 1);
        ASSERT_EQ(view.height, kZoomViewHeight + 1);
        const int f = zoomFactor(c.level);
        for (int py = 0; py <= kZoomViewHeight; ++py)
            for (int px = 0; px <= kZoomViewWidth; ++px) {
                const int sx = c.viewX + (px - 1) / f, sy = c.viewY + (py - 1) / f;
                const bool shown = px > 0 && py > 0 && sx < kScreenWidth && sy < kScreenHeight;
                ASSERT_EQ(view.at(px, py), shown ? source.at(sx, sy) : 0u)
                    << "level " << c.level << " at " << px << "," << py;
            }
    }
}

TEST(EditorOverlay, ContrastingPointsAndTheZoomedAreasFrame) {
    EXPECT_EQ(contrastingColour(packRgb(255, 255, 0)), packRgb(0, 0, 0));
    EXPECT_EQ(contrastingColour(packRgb(0, 0, 200)), packRgb(255, 255, 255));
    RgbImage overview(256, 192);
    overview.set(1, 1, packRgb(250, 250, 250));
    drawOverlay({{{1, 1}, 0, true}, {{2, 1}, 0, true}, {{3, 1}, 77, false}, {{300, 1}, 0, true}}, overview);
    EXPECT_EQ(overview.at(1, 1), packRgb(0, 0, 0));
    EXPECT_EQ(overview.at(2, 1), packRgb(255, 255, 255));
    EXPECT_EQ(overview.at(3, 1), 77u);

    EditorState e = editorOnEntry(1);  // 8x at 10, 20: 56 x 48 pixels
    e.viewX = 10, e.viewY = 20;
    RgbImage framed(256, 192);
    drawZoomFrame(e, framed);
    EXPECT_EQ(framed.at(10, 20), packRgb(255, 255, 255));
    EXPECT_EQ(framed.at(65, 67), packRgb(255, 255, 255));
    EXPECT_EQ(framed.at(66, 67), 0u);
    EXPECT_EQ(framed.at(30, 40), 0u);
    e.zoomLevel = 0, e.viewX = 0, e.viewY = 0;  // the whole screen: no frame
    RgbImage whole(256, 192);
    drawZoomFrame(e, whole);
    for (uint32_t p : whole.pixels) ASSERT_EQ(p, 0u);
}

TEST(EditorZoomView, RedrawCanvasRendersThenMagnifiesTheFreshPreview) {
    auto ws = inkEverywhere();
    ws->screen.ink.fill(2);
    const EditorState e = editorOnEntry(1);  // level 3 at the origin
    RgbImage overview, view;
    redrawCanvas(*ws, e, overview, view);
    ASSERT_EQ(view.width, kZoomViewWidth + 1);
    ASSERT_EQ(view.height, kZoomViewHeight + 1);
    EXPECT_EQ(view.at(1, 1), zxColour(2, 0));
    EXPECT_EQ(view.at(448, 384), zxColour(2, 0));
}

}  // namespace
}  // namespace vextor
