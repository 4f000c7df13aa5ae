#pragma once
// The grid of the zoom view at 8x: a background painted behind the 7-pixel squares, showing
// through the one-pixel gaps between them.
#include <array>
#include <cstdint>

#include "editor/editor_state.h"
#include "picture/image.h"
#include "zx/screen.h"

namespace vextor {

// The background rectangle on the editor's surface: one column left of and one line above the
// zoom view's squares, so that the outlines frame the first squares too.
constexpr int kGridBackgroundLeft = 277;
constexpr int kGridBackgroundTop = 1;
constexpr int kGridBackgroundWidth = 449;
constexpr int kGridBackgroundHeight = 385;

enum class GridFill : uint8_t { Black, Grey, Dark };

// One option of "Grid mode 8x zoom". A grouped grid outlines every groupWidth x groupHeight
// screen pixels in grey; 0 x 0 draws no outlines.
struct GridOption {
    const char* label;
    GridFill fill;
    int groupWidth, groupHeight;
    int column;  // the options stand in three columns
};

inline constexpr int kNoGrid = 0;

inline constexpr std::array<GridOption, 16> kGridOptions{{
    {"No grid", GridFill::Black, 0, 0, 0},
    {"Simple grid", GridFill::Black, 0, 0, 0},
    {"1x1 grid", GridFill::Grey, 0, 0, 0},
    {"8x8 grid", GridFill::Black, 8, 8, 0},
    {"8x8 fine grid", GridFill::Dark, 8, 8, 0},
    {"8x2 grid", GridFill::Black, 8, 2, 0},
    {"8x2 fine grid", GridFill::Dark, 8, 2, 1},
    {"8x1 grid", GridFill::Black, 8, 1, 1},
    {"8x1 fine grid", GridFill::Dark, 8, 1, 1},
    {"2x1 grid", GridFill::Black, 2, 1, 1},
    {"2x1 fine grid", GridFill::Dark, 2, 1, 1},
    {"4x4 grid", GridFill::Black, 4, 4, 1},
    {"8x4 grid", GridFill::Black, 8, 4, 2},
    {"4x8 grid", GridFill::Black, 4, 8, 2},
    {"4x2 grid", GridFill::Black, 4, 2, 2},
    {"4x1 grid", GridFill::Black, 4, 1, 2},
}};

// The square side at 8x: every grid leaves a one-pixel gap.
constexpr int gridBlockSize(int option) { return option == kNoGrid ? 8 : 7; }

// Paints the background rectangle (449 x 385, its top-left pixel at surface (277, 1)) for the
// option at the zoom level; below 8x and without a grid it is black.
void drawGridBackground(int option, int zoomLevel, RgbImage& background);

// Choosing an option: sets blockSize, paints the background, lays its part under the squares
// into the zoom view and draws the zoom view over it. The window paints `background` first
// and the zoom view over it.
void selectGrid(EditorState& e, int option, const Screen& s, RgbImage& background, RgbImage& zoomView);

}  // namespace vextor
