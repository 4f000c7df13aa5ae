/*
 * Draws screens of palette indices as RGB images. The plain and the editor render share one
 * routine that looks each pixel up in a 256-entry colour table, while the laced render averages
 * two screens. The 512-wide and laced renders derive paletteRgb anew and so change the screen they
 * draw; a 256-wide one uses the colours already there.
 */
#include "sam/sam_render.h"

#include <array>

#include "sam/palette.h"
#include "zx/render_image.h"

namespace vextor {
namespace {

// Colours of every possible pixel value; values beyond the 32 palette entries draw black.
std::array<uint32_t, 256> paletteLookup(const Screen& s) {
    std::array<uint32_t, 256> lut{};
    std::copy(s.paletteRgb.begin(), s.paletteRgb.end(), lut.begin());
    return lut;
}

void drawPalettePixels(Screen& s, RgbImage& image, int width, const WorkPicture* work, int transparent,
                       bool writePreview) {
    const int w = width == kWideWidth ? kWideWidth : kScreenWidth;
    // Has to come before the table is built, which copies the colours as they are at that moment.
    if (w == kWideWidth) computePaletteRgb(s, 36);
    const auto lut = paletteLookup(s);
    prepareImage(image, w, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* pix = &s.pixel(0, y);
        uint32_t* out = imageLine(image, y);
        for (int x = 0; x < w; ++x) out[x] = lut[pix[x]];
        // Needs both a work picture and an entry number of 0 or more; the plain render passes null
        // and -1 to switch it off.
        if (work && transparent >= 0)
            for (int x = 0; x < w; ++x)
                if (pix[x] == transparent) out[x] = workColour(*work, x, y);
    }
    if (writePreview) copyToPreview(s, image);
}

}  // namespace

void renderPalettePixels(Screen& s, RgbImage& image, int width, RenderOptions opt) {
    drawPalettePixels(s, image, width, nullptr, -1, opt.writePreview);
}

void renderPaletteLace(Screen& s, RgbImage& image, RenderOptions opt) {
    computePaletteRgb(s, 36);
    const auto lut = paletteLookup(s);
    prepareImage(image, kScreenWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* p = &s.pixel(0, y);
        const int16_t* q = &s.green(0, y);
        uint32_t* out = imageLine(image, y);
        for (int x = 0; x < kScreenWidth; ++x) {
            const uint32_t a = lut[p[x]];
            // The second screen is int16_t, so its value is checked before it is used as an index;
            // anything outside 0 to 15 counts as black.
            const uint32_t b = q[x] >= 0 && q[x] < 16 ? s.paletteRgb[size_t(16 + q[x])] : 0u;
            // Per-channel (a + b) >> 1 on the packed words: halves of both plus the carry of
            // their low bits, with no channel spilling into the next.
            out[x] = ((a >> 1) & 0x7F7F7Fu) + ((b >> 1) & 0x7F7F7Fu) + (a & b & 0x010101u);
        }
    }
    if (opt.writePreview) copyToPreview(s, image);
}

void renderPalettePixelsEditor(Screen& s, const WorkPicture& work, RgbImage& image, int width,
                               int transparent) {
    drawPalettePixels(s, image, width, &work, transparent, true);
}

}  // namespace vextor
