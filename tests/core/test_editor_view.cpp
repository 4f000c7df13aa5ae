// The editor's views: zooming, the Position tool and the arrow keys moving the zoom view's
// origin, pointer positions turned into screen positions and tools, and the tool table.
#include <gtest/gtest.h>

#include <optional>

#include "editor/tools.h"
#include "formats/screen_kinds.h"
#include "editor/view.h"

namespace vextor {
namespace {

// Sets level and origin directly, without snapping or limits, so a case may start from an origin
// such as x 3 or 100 that is no multiple of 8.
EditorState viewAt(int level, int x, int y) {
    EditorState e = editorOnEntry(1);
    e.zoomLevel = level;
    e.viewX = x;
    e.viewY = y;
    return e;
}

struct View { int level, x, y; };

// The wheel keeps the screen pixel under the pointer where it is; keys keep the view's centre.
TEST(EditorZoom, ZoomingHoldsThePointAroundWhichItZooms) {
    struct Case { const char* what; View from; int level, px, py; View to; bool changed; };
    const Case cases[] = {
        {"in around the pointer", {3, 0, 0}, 4, 278 + 100, 2 + 50, {4, 6, 3}, true},
        {"out around the pointer", {4, 6, 3}, 3, 278 + 100, 2 + 50, {3, 0, 0}, true},
        {"past 16x does nothing", {4, 40, 40}, 5, 400, 100, {4, 40, 40}, false},
        {"below 1x does nothing", {0, 0, 0}, -1, 400, 100, {0, 0, 0}, false},
        {"held within the limits", {3, 200, 144}, 2, 278 + 447, 2 + 383, {2, 144, 96}, true},
        {"1x shows the whole screen", {3, 100, 72}, 0, 500, 200, {0, 0, 0}, true},
    };
    for (const auto& c : cases) {
        EditorState e = viewAt(c.from.level, c.from.x, c.from.y);
        EXPECT_EQ(zoomAround(e, c.level, c.px, c.py), c.changed) << c.what;
        EXPECT_EQ(e.zoomLevel, c.to.level) << c.what;
        EXPECT_EQ(e.viewX, c.to.x) << c.what;
        EXPECT_EQ(e.viewY, c.to.y) << c.what;
    }
    EditorState e = viewAt(3, 100, 72);  // centre: screen (128, 96)
    EXPECT_TRUE(zoomIn(e));
    EXPECT_EQ(e.viewX, 128 - 14);
    EXPECT_EQ(e.viewY, 96 - 12);
    EXPECT_FALSE(zoomIn(e));
    e = viewAt(3, 100, 72);
    EXPECT_TRUE(zoomOut(e));
    EXPECT_EQ(e.viewX, 128 - 56);
    EXPECT_EQ(e.viewY, 96 - 48);
}

TEST(EditorZoom, LimitsFollowTheLevelAndTheViewsSize) {
    struct Case { int level, width, height, maxX, maxY; };
    const Case cases[] = {
        {4, 780, 389, 228, 168}, {3, 780, 389, 200, 144}, {2, 780, 389, 144, 96}, {1, 780, 389, 32, 0},
        {0, 780, 389, 0, 0},     {4, 1586, 1039, 178, 128}, {2, 1586, 1039, 0, 0},
        {3, 100, 100, 200, 144},  // never smaller than the first size
    };
    for (const auto& c : cases) {
        EditorState e = viewAt(c.level, 255, 191);
        setSurfaceSize(e, c.width, c.height);
        EXPECT_EQ(viewLimit(e).x, c.maxX) << c.level << " " << c.width;
        EXPECT_EQ(viewLimit(e).y, c.maxY) << c.level << " " << c.width;
        EXPECT_EQ(e.viewX, c.maxX) << "the origin is held within the new limits";
        EXPECT_EQ(canvasAreaAt(e, kZoomViewLeft + e.viewWidth + 7, 100), CanvasArea::ZoomView);
        EXPECT_EQ(canvasAreaAt(e, kZoomViewLeft + e.viewWidth + 8, 100), CanvasArea::None);
    }
}

TEST(EditorZoom, PositionToolCentresTheViewOnThePointerWithinTheLimits) {
    struct Case { int level, px, py, x, y; };
    const Case cases[] = {
        {3, 100, 90, 72, 66},  {3, 250, 190, 200, 144}, {3, 5, 5, 0, 0},
        {2, 250, 190, 144, 96}, {1, 250, 190, 32, 0},   {1, 40, 100, 0, 0}, {4, 100, 90, 86, 78},
    };
    for (const auto& c : cases) {
        EditorState e = viewAt(c.level, 8, 8);
        positionView(e, c.px, c.py);
        EXPECT_EQ(e.viewX, c.x) << c.level << ": " << c.px << "," << c.py;
        EXPECT_EQ(e.viewY, c.y) << c.level << ": " << c.px << "," << c.py;
    }
}

TEST(EditorZoom, HeldArrowKeysScrollBy8UpToEachLevelsLimits) {
    struct Case { int level, maxX, maxY; };
    for (const Case c : {Case{4, 228, 168}, Case{3, 200, 144}, Case{2, 144, 96}, Case{1, 32, 0}}) {
        EditorState e = viewAt(c.level, 0, 0);
        EXPECT_FALSE(moveView(e, ViewMove::Up));
        EXPECT_FALSE(moveView(e, ViewMove::Left));
        int moves = 0;
        while (moveView(e, ViewMove::Down)) ++moves;
        EXPECT_EQ(e.viewY, c.maxY) << c.level;
        EXPECT_EQ(moves, c.maxY / 8) << c.level;
        while (moveView(e, ViewMove::Right)) {}
        EXPECT_EQ(e.viewX, c.maxX) << c.level;
        while (moveView(e, ViewMove::Up)) {}
        while (moveView(e, ViewMove::Left)) {}
        EXPECT_EQ(e.viewX, 0) << c.level;
        EXPECT_EQ(e.viewY, 0) << c.level;
    }
}

TEST(EditorPointer, AreasOfTheSurface) {
    struct Case { int px, py; CanvasArea area; };
    const Case cases[] = {
        {0, 0, CanvasArea::Overview},    {255, 191, CanvasArea::Overview}, {256, 0, CanvasArea::None},
        {0, 192, CanvasArea::None},      {-1, 5, CanvasArea::None},        {278, 100, CanvasArea::None},
        {279, 3, CanvasArea::ZoomView},  {733, 385, CanvasArea::ZoomView}, {734, 100, CanvasArea::None},
        {300, 2, CanvasArea::None},      {300, 386, CanvasArea::None},     {270, 40, CanvasArea::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(canvasAreaAt(editorOnEntry(1), c.px, c.py), c.area) << c.px << "," << c.py;
}

TEST(EditorPointer, ZoomViewPositionsAtEachLevel) {
    struct Case { View view; int px, py; ScreenPoint want; };
    const Case cases[] = {
        {{3, 16, 8}, 278, 2, {16, 8}},   {{3, 16, 8}, 285, 9, {16, 8}},     {{3, 16, 8}, 286, 10, {17, 9}},
        {{3, 200, 144}, 725, 385, {255, 191}},
        {{2, 144, 96}, 725, 385, {255, 191}},                               {{2, 0, 0}, 282, 6, {1, 1}},
        {{1, 32, 0}, 725, 385, {255, 191}},                                 {{1, 0, 0}, 280, 3, {1, 0}},
        {{3, 16, 8}, 277, 1, {15, 7}},  // a stroke leaving the view: the shift rounds down
        {{4, 16, 8}, 278 + 33, 2 + 16, {18, 9}}, {{0, 0, 0}, 278 + 300, 2 + 5, {300, 5}},
    };
    for (const auto& c : cases) {
        const EditorState e = viewAt(c.view.level, c.view.x, c.view.y);
        EXPECT_EQ(zoomViewToScreen(e, c.px, c.py), c.want) << c.view.level << ": " << c.px << "," << c.py;
    }
}

// Gaps between the cells belong to no tool: Position covers x 729 to 751 and Pixel starts at 754,
// so 752 and 753 hit nothing.
TEST(EditorTools, PanelCellsHitWithExclusiveBounds) {
    struct Case { int px, py; std::optional<Tool> tool; };
    const Case cases[] = {
        {729, 2, Tool::Position},    {751, 29, Tool::Position}, {752, 10, std::nullopt},
        {753, 10, std::nullopt},     {754, 10, Tool::Pixel},    {779, 10, Tool::Pixel},
        {780, 10, std::nullopt},     {728, 10, std::nullopt},   {760, 30, std::nullopt},
        {760, 31, std::nullopt},     {760, 32, Tool::AttributeHide}, {740, 362, Tool::Undo},
        {779, 389, Tool::Return},    {779, 390, std::nullopt},  {760, 1, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(toolAt(c.px, c.py), c.tool) << c.px << "," << c.py;
}

TEST(EditorTools, TableIsInPanelOrderAndKnowsWhereEachToolWorks) {
    // Table index and enum value must agree, so adding or moving a tool means changing both the
    // enum and the table.
    for (size_t i = 0; i < kEditorTools.size(); ++i) EXPECT_EQ(int(kEditorTools[i].tool), int(i));
    const EditorFacts& zx = findScreenKind(1)->editor;
    const EditorFacts& samColour = findScreenKind(20)->editor;
    const EditorFacts& samGreys = findScreenKind(19)->editor;
    int zxOnly = 0;
    for (const ToolEntry& t : kEditorTools) {
        EXPECT_TRUE(toolAvailable(t, zx)) << t.hint;
        zxOnly += !toolAvailable(t, samColour);
    }
    EXPECT_EQ(zxOnly, 4);  // Inversion, attribute hide, attribute change, optimise attribute
    const ToolEntry& palette = toolEntry(Tool::Palette);
    EXPECT_TRUE(toolAvailable(palette, samColour));
    EXPECT_FALSE(toolAvailable(palette, samGreys));
    EXPECT_FALSE(toolAvailable(toolEntry(Tool::Inversion), samColour));
    EXPECT_STREQ(toolEntry(Tool::PixelWindow).modeText, "Mode: Window 1 (Pixel)");
    // A null text marks a tool that sets no mode, so users of modeText have to test for it.
    EXPECT_EQ(toolEntry(Tool::ClearScreen).modeText, nullptr);  // acts at once
}

}  // namespace
}  // namespace vextor
