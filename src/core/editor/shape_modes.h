#pragma once
// The options of the Pixel, Box and Circle tools, in the order their frames list them, and the
// final shape a Box or Circle stroke draws with them.
#include "editor/canvas.h"

namespace vextor {

struct DotOption {
    const char* label;
    PlotOp op;
};
// "Left Mouse button" starts at "Dot set", "Right Mouse button" at "Dot reset".
inline constexpr DotOption kDotOptions[] = {
    {"Dot set", PlotOp::Set}, {"Dot reset", PlotOp::Reset}, {"Dot xor", PlotOp::Xor}};

// Whichever button drew it, a shape is painted as its tool's option says. "Brush pixels" lays
// the brush over the screen as a texture first.
struct ShapePainting {
    const char* label;
    bool solid;
    PlotOp op;
};
inline constexpr ShapePainting kBoxPaintings[] = {
    {"Outline pixel set", false, PlotOp::Set}, {"Outline pixel reset", false, PlotOp::Reset},
    {"Outline pixel xor", false, PlotOp::Xor}, {"Solid pixel set", true, PlotOp::Set},
    {"Solid pixel reset", true, PlotOp::Reset}, {"Solid pixel xor", true, PlotOp::Xor},
    {"Brush pixels", true, PlotOp::Texture},
};
inline constexpr ShapePainting kCirclePaintings[] = {
    {"Outline pixel set", false, PlotOp::Set}, {"Outline pixel reset", false, PlotOp::Reset},
    {"Solid pixel set", true, PlotOp::Set},    {"Solid pixel reset", true, PlotOp::Reset},
    {"Brush pixels", true, PlotOp::Texture},
};

void drawBoxPainting(const Canvas& c, const ShapePainting& p, int x1, int y1, int x2, int y2, Pen pen);
// The circle around (cx, cy) that reaches (ex, ey) in its farther direction.
void drawCirclePainting(const Canvas& c, const ShapePainting& p, int cx, int cy, int ex, int ey, Pen pen);

}  // namespace vextor
