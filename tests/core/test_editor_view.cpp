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

// A zoom step shifts the origin, snaps it down to a multiple of 8 and holds it to the new level's
// limits. Going out from level 2 at x 3: 3 - 8 = -5, snapped to -8, held to 0. Going in at x 176:
// 176 + 32 = 208, held to 200.
TEST(EditorZoom, LevelsAndOriginsMoveAsTheRulesSay) {
    struct Case { const char* what; bool in; View from, to; bool changed; };
    const Case cases[] = {
        {"in at level 3 does nothing", true, {3, 40, 40}, {3, 40, 40}, false},
        {"out at level 1 does nothing", false, {1, 16, 0}, {1, 16, 0}, false},
        {"in to 3: x + 32, y kept", true, {2, 96, 40}, {3, 128, 40}, true},
        {"in to 3: x snapped", true, {2, 100, 40}, {3, 128, 40}, true},
        {"in to 3: x held to 200", true, {2, 176, 96}, {3, 200, 96}, true},
        {"in to 3: y held to 144", true, {2, 0, 150}, {3, 32, 144}, true},
        {"in to 2: x + 24 snapped, y + 16", true, {1, 32, 0}, {2, 56, 16}, true},
        {"in to 2: from the left", true, {1, 0, 0}, {2, 24, 16}, true},
        {"out to 2: x - 24, y - 16, held", false, {3, 200, 144}, {2, 144, 96}, true},
        {"out to 2: from the corner", false, {3, 0, 0}, {2, 0, 0}, true},
        {"out to 2: x snapped", false, {3, 66, 24}, {2, 40, 8}, true},
        {"out to 1: x - 8 held to 32, y 0", false, {2, 144, 96}, {1, 32, 0}, true},
        {"out to 1: snap8 of a negative value", false, {2, 3, 40}, {1, 0, 0}, true},
        {"out to 1: inside the limit", false, {2, 24, 8}, {1, 16, 0}, true},
    };
    for (const auto& c : cases) {
        EditorState e = viewAt(c.from.level, c.from.x, c.from.y);
        // The return value says whether the level changed; at the end levels the origin stays put
        // too.
        EXPECT_EQ(c.in ? zoomIn(e) : zoomOut(e), c.changed) << c.what;
        EXPECT_EQ(e.zoomLevel, c.to.level) << c.what;
        EXPECT_EQ(e.viewX, c.to.x) << c.what;
        EXPECT_EQ(e.viewY, c.to.y) << c.what;
    }
}

// The table fits one offset of 24 on both axes at each level, followed by the snap to 8 and the
// level's limits. At level 3, 100,90 becomes 76,66 and then 72,64; at level 1, x 40 becomes 16
// while y is always held to 0.
TEST(EditorZoom, PositionToolCentresTheViewOnThePointerWithinTheLimits) {
    struct Case { int level, px, py, x, y; };
    const Case cases[] = {
        {3, 100, 90, 72, 64},  {3, 250, 190, 200, 144}, {3, 5, 5, 0, 0},
        {2, 250, 190, 144, 96}, {1, 250, 190, 32, 0},   {1, 40, 100, 16, 0},
    };
    for (const auto& c : cases) {
        // Starts at 8,8, which no case expects, so a coordinate left unset is noticed.
        EditorState e = viewAt(c.level, 8, 8);
        positionView(e, c.px, c.py);
        EXPECT_EQ(e.viewX, c.x) << c.level << ": " << c.px << "," << c.py;
        EXPECT_EQ(e.viewY, c.y) << c.level << ": " << c.px << "," << c.py;
    }
}

// The limits are the screen size less what a level shows: 256 - 200 = 56 columns and 192 - 144 =
// 48 lines at level 3. Level 1 shows the full height, so y cannot move there.
TEST(EditorZoom, HeldArrowKeysScrollBy8UpToEachLevelsLimits) {
    struct Case { int level, maxX, maxY; };
    for (const Case c : {Case{3, 200, 144}, Case{2, 144, 96}, Case{1, 32, 0}}) {
        EditorState e = viewAt(c.level, 0, 0);
        EXPECT_FALSE(moveView(e, ViewMove::Up));
        EXPECT_FALSE(moveView(e, ViewMove::Left));
        int moves = 0;
        while (moveView(e, ViewMove::Down)) ++moves;
        EXPECT_EQ(e.viewY, c.maxY) << c.level;
        // Steps are 8 pixels, so level 3 needs 144 / 8 = 18 moves and level 1 none.
        EXPECT_EQ(moves, c.maxY / 8) << c.level;
        // These loops end only because moveView returns false once the limit is reached.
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
        EXPECT_EQ(canvasAreaAt(c.px, c.py), c.area) << c.px << "," << c.py;
}

// The distance from 278,2 is divided by 8, 4 or 2 at levels 3, 2 and 1 and added to the origin. At
// level 3, 725 - 278 = 447, 447 / 8 gives 55, and 200 + 55 = 255. The result is not held to the
// view, so callers must expect points outside it.
TEST(EditorPointer, ZoomViewPositionsAtEachLevel) {
    struct Case { View view; int px, py; ScreenPoint want; };
    const Case cases[] = {
        {{3, 16, 8}, 278, 2, {16, 8}},   {{3, 16, 8}, 285, 9, {16, 8}},     {{3, 16, 8}, 286, 10, {17, 9}},
        {{3, 200, 144}, 725, 385, {255, 191}},
        {{2, 144, 96}, 725, 385, {255, 191}},                               {{2, 0, 0}, 282, 6, {1, 1}},
        {{1, 32, 0}, 725, 385, {255, 191}},                                 {{1, 0, 0}, 280, 3, {1, 0}},
        {{3, 16, 8}, 277, 1, {15, 7}},  // a stroke leaving the view: the shift rounds down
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
