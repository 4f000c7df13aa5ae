#pragma once
// Turning the screen into PC colours. Every render draws into a fresh image (256 x 192, or
// 512 x 192 for the wide ones) that starts black and, unless told otherwise, stores every
// drawn colour into `preview` as well.
#include <cstdint>

#include "picture/image.h"
#include "picture/work_picture.h"
#include "zx/screen.h"

namespace vextor {

struct RenderOptions {
    bool greyView = false;      // "as Grey scale": draw ZX colours as the grey TV levels
    bool writePreview = true;   // the animation variants leave `preview` alone
};

// Rendering palette: each set colour bit at 191, or 255 with BRIGHT.
uint32_t zxColour(int colour, int bright);
// Grey TV levels of a colour with and without BRIGHT.
uint32_t greyViewColour(int colour, int bright);
inline uint32_t cellColour(int colour, int bright, bool greyView) {
    return greyView ? greyViewColour(colour, bright) : zxColour(colour, bright);
}

void renderCells(Screen& s, RgbImage& image, int cellHeight, RenderOptions opt = {});
void renderTwoScreens(Screen& s, RgbImage& image, RenderOptions opt = {});
void renderHiRes(Screen& s, RgbImage& image, RenderOptions opt = {});
void renderRgbPlanes(Screen& s, RgbImage& image, RenderOptions opt = {});
// The 128-pixel-wide window of 8x1 attribute cells shown by ColourDraw hardware: cell columns
// x0..x0+15 of lines yTop..yBottom (either order) drawn at image columns 0..127, the rest
// black. x0 is held to 0..16 and the lines to 0..191. Does not write `preview`.
void renderColourDrawWindow(const Screen& s, RgbImage& image, int x0, int yTop, int yBottom, bool greyView);
// The painter's variants: a transparent colour number shows the work picture's own colour,
// and hidden attributes draw every cell as ink 0 on paper 7 (without BRIGHT, except on 1-line
// cells). Both always write `preview`.
struct EditorRenderOptions {
    int transparent = -1;       // -1: none
    bool hideAttributes = false;
    bool greyView = false;
};
void renderCellsEditor(Screen& s, const WorkPicture& work, RgbImage& image, int cellHeight,
                       EditorRenderOptions opt);

// `preview` at twice the size, 512 x 384: 2x2 boxes of the 256 x 192 preview when square,
// else each of the 512 x 192 pixels drawn on two lines.
RgbImage zoomPreview(const Screen& s, bool square);
// The supersize picture of `preview` (preview width 256 or 512, factor 0..3): pixels of
// factor + 2, the image (256 x factor + 512) x (192 x factor + 384).
RgbImage superSizeImage(const Screen& s, int previewWidth, int factor);

}  // namespace vextor
