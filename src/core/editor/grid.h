#pragma once
// The grid of the zoom view: from 4x the outlines of groups of screen pixels (cells), from 8x
// also lines between every pixel.
#include <array>
#include <cstdint>

#include "editor/editor_state.h"
#include "picture/image.h"

namespace vextor {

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

// The side of the square a screen pixel is drawn as in the zoom view: from 8x a grid with pixel
// lines leaves a one-pixel gap after each square.
int gridSquareSide(const EditorState& e);

// Draws the grid of the state's option over the zoom view's picture (see drawZoomView): the
// gaps in the option's colour, then the grey outlines of its groups of screen pixels, whose
// lines fall on the last pixel before each group. No grid is drawn below 4x, nor for "No grid".
void drawGrid(const EditorState& e, RgbImage& zoomImage, uint32_t opaque = 0);

}  // namespace vextor
