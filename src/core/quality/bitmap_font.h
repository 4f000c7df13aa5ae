#pragma once
// A small bitmap font of our own, for labels drawn straight into pictures (contact sheets)
// where no window system is at hand: printable ASCII and the capital delta of "ΔE".
#include <cstdint>
#include <string_view>

#include "picture/image.h"

namespace vextor {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 8;  // the last row holds the descenders
inline constexpr int kGlyphAdvance = 6;

// Width in pixels of UTF-8 text drawn at `scale`.
int textWidth(std::string_view utf8, int scale = 1);

// Draws UTF-8 text with its top-left corner at (x, y), each font pixel a scale x scale block;
// characters the font lacks show as '?', and what falls outside the image is left out.
void drawText(RgbImage& image, int x, int y, std::string_view utf8, uint32_t colour, int scale = 1);

}  // namespace vextor
