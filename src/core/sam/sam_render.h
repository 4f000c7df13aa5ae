#pragma once
// Renders of the SAM screens: every pixel is a palette index, drawn in its `paletteRgb` colour.
#include "picture/image.h"
#include "picture/work_picture.h"
#include "zx/render.h"
#include "zx/screen.h"

namespace vextor {

// width 256 or 512; the 512-wide render first derives `paletteRgb` with base 36. Pixel values
// beyond the 32 palette entries draw black.
void renderPalettePixels(Screen& s, RgbImage& image, int width, RenderOptions opt = {});
// Interlaced pair: per channel the mean of palette entry p (`pixels`) and entry 16 + q
// (`planeG`), after deriving `paletteRgb` with base 36.
void renderPaletteLace(Screen& s, RgbImage& image, RenderOptions opt = {});

// The painter's variant: pixels of the transparent colour show the work picture's own colour.
void renderPalettePixelsEditor(Screen& s, const WorkPicture& work, RgbImage& image, int width,
                               int transparent);

}  // namespace vextor
