#include "zx/render.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "zx/render_image.h"
#include "zx/screen_ops.h"

namespace vextor {
namespace {

// The colour tables are indexed by colour number 0..7, plus 8 with BRIGHT. Attribute arrays
// are plain int16 and some modes park other codes in them, so lookups mask rather than trust.
constexpr int tableIndex(int colour, int bright) { return (colour & 7) | (bright != 0 ? 8 : 0); }

// Each set colour bit (bit 1 red, bit 2 green, bit 0 blue) at `dark`, or at `lit` with BRIGHT.
constexpr std::array<uint32_t, 16> bitPalette(int dark, int lit) {
    std::array<uint32_t, 16> t{};
    for (int i = 0; i < 16; ++i) {
        const int m = (i & 8) ? lit : dark;
        t[size_t(i)] = packRgb(((i >> 1) & 1) * m, ((i >> 2) & 1) * m, (i & 1) * m);
    }
    return t;
}

constexpr auto kZxPalette = bitPalette(191, 255);
// One screen's share of the two-screen mix. Two shares never exceed 254 per channel, so
// packed shares add without carrying into the neighbouring channel.
constexpr auto kMixShare = bitPalette(95, 127);

// Grey levels of a black-and-white TV, without BRIGHT (0..7) and with BRIGHT (8..15).
constexpr std::array<uint8_t, 16> kGreyLevels = {0, 20, 56, 80, 117, 137, 179, 198,
                                                 0, 24, 72, 101, 149, 178, 226, 250};
constexpr std::array<uint32_t, 16> kGreyPalette = [] {
    std::array<uint32_t, 16> t{};
    for (size_t i = 0; i < 16; ++i) t[i] = packRgb(kGreyLevels[i], kGreyLevels[i], kGreyLevels[i]);
    return t;
}();

constexpr uint32_t kWhite = packRgb(255, 255, 255);

const std::array<uint32_t, 16>& cellPalette(bool greyView) { return greyView ? kGreyPalette : kZxPalette; }

struct CellDraw {
    int cellHeight;
    bool greyView;
    bool hideAttributes;
    int transparent;            // -1: none
    const WorkPicture* work;    // needed only with a transparent colour
};

void drawCells(Screen& s, RgbImage& image, const CellDraw& d, bool writePreview) {
    const int h = clampInt(d.cellHeight, 1, kScreenHeight);
    const auto& palette = cellPalette(d.greyView);
    prepareImage(image, kScreenWidth, kScreenHeight);

    std::array<uint32_t, 32> inkColour{}, paperColour{};
    std::array<bool, 32> inkClear{}, paperClear{};
    bool rowHasClear = false;
    for (int y = 0; y < kScreenHeight; ++y) {
        if (y % h == 0) {
            rowHasClear = false;
            for (int c = 0; c < 32; ++c) {
                const size_t cell = size_t(cellIndex(8 * c, y, h));
                int ink = s.ink[cell], paper = s.paper[cell], bright = s.bright[cell];
                if (d.hideAttributes) {
                    ink = 0;
                    paper = 7;
                    if (h != 1) bright = 0;
                }
                inkColour[size_t(c)] = palette[size_t(tableIndex(ink, bright))];
                paperColour[size_t(c)] = palette[size_t(tableIndex(paper, bright))];
                inkClear[size_t(c)] = d.transparent >= 0 && ink == d.transparent;
                paperClear[size_t(c)] = d.transparent >= 0 && paper == d.transparent;
                rowHasClear = rowHasClear || inkClear[size_t(c)] || paperClear[size_t(c)];
            }
        }
        const uint8_t* pix = &s.pixel(0, y);
        uint32_t* out = imageLine(image, y);
        for (int c = 0; c < 32; ++c) {
            const uint32_t ink = inkColour[size_t(c)], paper = paperColour[size_t(c)];
            for (int k = 0; k < 8; ++k) out[8 * c + k] = pix[8 * c + k] == 1 ? ink : paper;
        }
        // Transparent cells are rare; patch them afterwards to keep the loop above branch-free.
        if (rowHasClear && d.work) {
            for (int c = 0; c < 32; ++c) {
                if (!inkClear[size_t(c)] && !paperClear[size_t(c)]) continue;
                for (int x = 8 * c; x < 8 * c + 8; ++x)
                    if (pix[x] == 1 ? inkClear[size_t(c)] : paperClear[size_t(c)])
                        out[x] = workColour(*d.work, x, y);
            }
        }
    }
    if (writePreview) copyToPreview(s, image);
}

}  // namespace

uint32_t zxColour(int colour, int bright) { return kZxPalette[size_t(tableIndex(colour, bright))]; }

uint32_t greyViewColour(int colour, int bright) { return kGreyPalette[size_t(tableIndex(colour, bright))]; }

void renderCells(Screen& s, RgbImage& image, int cellHeight, RenderOptions opt) {
    drawCells(s, image, {cellHeight, opt.greyView, false, -1, nullptr}, opt.writePreview);
}

void renderTwoScreens(Screen& s, RgbImage& image, RenderOptions opt) {
    prepareImage(image, kScreenWidth, kScreenHeight);
    // Per cell, the mix for each of the four (screen 1 ink?, screen 2 ink?) combinations.
    std::array<std::array<uint32_t, 4>, 32> mix{};
    for (int y = 0; y < kScreenHeight; ++y) {
        if (y % 8 == 0) {
            for (int c = 0; c < 32; ++c) {
                const size_t cell = size_t(cellIndex(8 * c, y, 8));
                const uint32_t ink2 = kMixShare[size_t(tableIndex(s.ink2[cell], s.bright2[cell]))];
                const uint32_t paper2 = kMixShare[size_t(tableIndex(s.paper2[cell], s.bright2[cell]))];
                const uint32_t ink3 = kMixShare[size_t(tableIndex(s.ink3[cell], s.bright3[cell]))];
                const uint32_t paper3 = kMixShare[size_t(tableIndex(s.paper3[cell], s.bright3[cell]))];
                mix[size_t(c)] = {paper2 + paper3, paper2 + ink3, ink2 + paper3, ink2 + ink3};
            }
        }
        const int16_t* p1 = &s.red(0, y);
        const int16_t* p2 = &s.green(0, y);
        uint32_t* out = imageLine(image, y);
        for (int c = 0; c < 32; ++c) {
            const auto& m = mix[size_t(c)];
            for (int x = 8 * c; x < 8 * c + 8; ++x) out[x] = m[size_t((p1[x] == 1) * 2 + (p2[x] == 1))];
        }
    }
    if (opt.writePreview) copyToPreview(s, image);
}

void renderHiRes(Screen& s, RgbImage& image, RenderOptions opt) {
    prepareImage(image, kWideWidth, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* pix = &s.pixel(0, y);
        uint32_t* out = imageLine(image, y);
        for (int x = 0; x < kWideWidth; ++x) out[x] = pix[x] == 1 ? 0u : kWhite;
    }
    if (opt.writePreview) copyToPreview(s, image);
}

void renderRgbPlanes(Screen& s, RgbImage& image, RenderOptions opt) {
    prepareImage(image, kScreenWidth, kScreenHeight);
    // The planes hold 0/1 decisions; anything larger is taken as full so it cannot spill into
    // the next channel.
    auto full = [](int16_t v) { return v > 0 ? 255 : 0; };
    for (int y = 0; y < kScreenHeight; ++y) {
        const int16_t* r = &s.red(0, y);
        const int16_t* g = &s.green(0, y);
        const int16_t* b = &s.blue(0, y);
        uint32_t* out = imageLine(image, y);
        for (int x = 0; x < kScreenWidth; ++x) out[x] = packRgb(full(r[x]), full(g[x]), full(b[x]));
    }
    if (opt.writePreview) copyToPreview(s, image);
}

void renderColourDrawWindow(const Screen& s, RgbImage& image, int x0, int yTop, int yBottom, bool greyView) {
    prepareImage(image, kScreenWidth, kScreenHeight, true);
    // The setting fields accept any number; out-of-range values must not read past a line.
    x0 = clampInt(x0, 0, 16);
    yTop = clampInt(yTop, 0, kScreenHeight - 1);
    yBottom = clampInt(yBottom, 0, kScreenHeight - 1);
    if (yTop > yBottom) std::swap(yTop, yBottom);
    const auto& palette = cellPalette(greyView);
    for (int y = yTop; y <= yBottom; ++y) {
        const uint8_t* pix = s.pixels.data() + size_t(y) * kPixelsStride;
        uint32_t* out = imageLine(image, y);
        for (int j = 0; j < 16; ++j) {
            const int column = x0 + j;
            const size_t cell = size_t(cellIndex(8 * column, y, 1));
            const uint32_t ink = palette[size_t(tableIndex(s.ink[cell], s.bright[cell]))];
            const uint32_t paper = palette[size_t(tableIndex(s.paper[cell], s.bright[cell]))];
            for (int k = 0; k < 8; ++k) out[8 * j + k] = pix[8 * column + k] == 1 ? ink : paper;
        }
    }
}

void renderCellsEditor(Screen& s, const WorkPicture& work, RgbImage& image, int cellHeight,
                       EditorRenderOptions opt) {
    drawCells(s, image, {cellHeight, opt.greyView, opt.hideAttributes, opt.transparent, &work}, true);
}

RgbImage zoomPreview(const Screen& s, bool square) {
    RgbImage z(2 * kScreenWidth, 2 * kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        uint32_t* top = imageLine(z, 2 * y);
        uint32_t* bottom = imageLine(z, 2 * y + 1);
        if (square) {
            for (int x = 0; x < kScreenWidth; ++x) {
                const uint32_t c = s.previewAt(x, y);
                top[2 * x] = top[2 * x + 1] = bottom[2 * x] = bottom[2 * x + 1] = c;
            }
        } else {
            for (int x = 0; x < kWideWidth; ++x) top[x] = bottom[x] = s.previewAt(x, y);
        }
    }
    return z;
}

RgbImage superSizeImage(const Screen& s, int previewWidth, int factor) {
    factor = clampInt(factor, 0, 3);
    const int size = factor + 2;
    RgbImage out(256 * factor + 512, 192 * factor + 384);
    const bool wide = previewWidth == kWideWidth;
    const int columns = wide ? kWideWidth : kScreenWidth;
    // Wide boxes are one pixel wider than half a pixel step, so neighbours overlap and the
    // later one wins; the last box of a line may reach past the image and is cut.
    const int boxWidth = wide ? size / 2 + 1 : size;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < columns; ++x) {
            const uint32_t c = s.previewAt(x, y);
            const int left = wide ? size * x / 2 : size * x;
            const int right = std::min(left + boxWidth, out.width);
            for (int yy = size * y; yy < size * y + size; ++yy) {
                uint32_t* line = imageLine(out, yy);
                std::fill(line + left, line + right, c);
            }
        }
    }
    return out;
}

}  // namespace vextor
