#include "modes/driver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "picture/fitting.h"
#include "sam/sam_modes.h"
#include "zx/error_diffusion.h"
#include "zx/ordered_dither.h"
#include "sam/sam_render.h"
#include "zx/render.h"
#include "zx/screen_ops.h"

namespace vextor {

void fillGreyPlane(Workspace& ws, int contrast, int brightness, int width) {
    const float factor = float((2.0 * contrast + 1.0) / 256.0);
    std::array<int16_t, 256> map{};
    for (int i = 0; i < 256; ++i)
        map[size_t(i)] = int16_t(std::nearbyint(double(i) * double(factor) + brightness - 128));
    for (int y = 0; y < kScreenHeight; ++y) {
        float* plane = &ws.planes.grey(0, y);
        const int16_t* grey = &ws.work.grey(0, y);
        for (int x = 0; x < width; ++x) plane[x] = float(clampInt(map[size_t(grey[x] & 255)], 0, 255));
    }
}

void renderMode(Workspace& ws, const Settings& s, const ModeEntry& mode) {
    const RenderOptions opt{mode.greyRender && s.greyView, true};
    Screen& sc = ws.screen;
    switch (mode.render) {
    case Render::Cells8: renderCells(sc, ws.resultView, 8, opt); break;
    case Render::Cells2: renderCells(sc, ws.resultView, 2, opt); break;
    case Render::Cells1: renderCells(sc, ws.resultView, 1, opt); break;
    case Render::ColourDraw:
        if (s.rainbowOn)
            renderColourDrawWindow(sc, ws.resultView, s.rainbowX, s.rainbowYTop, s.rainbowYBottom, opt.greyView);
        else
            renderCells(sc, ws.resultView, 1, opt);
        break;
    case Render::TwoScreens: renderTwoScreens(sc, ws.resultView, opt); break;
    case Render::RgbPlanes: renderRgbPlanes(sc, ws.resultView, opt); break;
    case Render::HiRes: renderHiRes(sc, ws.resultView, opt); break;
    case Render::Palette256: renderPalettePixels(sc, ws.resultView, 256, opt); break;
    case Render::Palette512: renderPalettePixels(sc, ws.resultView, 512, opt); break;
    case Render::PaletteLace: renderPaletteLace(sc, ws.resultView, opt); break;
    }
}

int convertScreen(Workspace& ws, const Settings& s, int mode) {
    const auto start = std::chrono::steady_clock::now();
    const ModeEntry* entry = findMode(mode);
    if (!entry || !entry->chain) {
        ws.resultView = RgbImage(256, 192);
        ws.report = "Mode " + std::to_string(mode) + (entry ? std::string(" (\"") + entry->label + "\")" : "") +
                    " is not available in this version.";
        return 0;
    }
    entry->chain(ws, s);
    renderMode(ws, s, *entry);
    outlinePaletteArea(ws, s, mode);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

namespace {

// The modes whose chain reads workGrey, which a frame leaves stale.
bool readsWorkGrey(int mode) {
    struct Range { int first, last; };
    static constexpr Range kGreyModes[] = {{0, 5},     {9, 13},    {53, 55},   {57, 57},
                                           {152, 155}, {200, 202}, {300, 302}};
    for (const Range& r : kGreyModes)
        if (mode >= r.first && mode <= r.last) return true;
    return false;
}

void recomputeWorkGrey(WorkPicture& work, const Settings& s) {
    const int mask = s.greyMask();
    for (int y = 0; y < kScreenHeight; ++y) {
        const int16_t* r = &work.workRed[size_t(y) * kWorkStride];
        const int16_t* g = &work.workGreen[size_t(y) * kWorkStride];
        const int16_t* b = &work.workBlue[size_t(y) * kWorkStride];
        int16_t* out = &work.grey(0, y);
        for (int x = 0; x < kScreenWidth; ++x) out[x] = int16_t(grey(r[x], g[x], b[x], mask, s.rgbWeighted));
    }
}

// Restores the separation switch however the chain is left.
struct NoSeparation {
    explicit NoSeparation(Workspace& w) : ws(w) { ws.separateInkPaper = false; }
    ~NoSeparation() { ws.separateInkPaper = true; }
    Workspace& ws;
};

}  // namespace

bool convertsFrames(int mode) {
    const ModeEntry* entry = findMode(mode);
    if (!entry || !entry->chain) return false;
    switch (entry->group) {
    case Group::Ifli:
    case Group::TimexHiRes:
    case Group::Sam3:
    case Group::Sam4Lace: return false;
    default: return true;
    }
}

bool convertFrame(Workspace& ws, const Settings& s, int mode, int channel) {
    if (!convertsFrames(mode)) return false;
    const ModeEntry& entry = *findMode(mode);
    if (readsWorkGrey(mode)) recomputeWorkGrey(ws.work, s);
    const RenderOptions opt{entry.greyRender && s.greyView, false};
    Screen& sc = ws.screen;
    const bool oneChannel = (mode == 203 || mode == 204) && channel >= 1 && channel <= 3;
    {
        NoSeparation off(ws);
        if (oneChannel && mode == 203)
            ditherRgbOrderedChannel(ws, s, channel, s.adjustValue(channel), s.area);
        else if (oneChannel)
            diffuseRgb(ws, s.area, s.adjustValue(1), s.adjustValue(2), s.adjustValue(3), channel, s.diffusionMethod,
                       s.errorPercent);
        else
            entry.chain(ws, s);
    }
    if (oneChannel) {
        renderCells(sc, ws.resultView, 8, opt);
        return true;
    }
    switch (entry.render) {
    case Render::Cells8: renderCells(sc, ws.resultView, 8, opt); break;
    case Render::ColourDraw: renderCells(sc, ws.resultView, 1, opt); break;  // no ColourDraw window
    case Render::TwoScreens: renderTwoScreens(sc, ws.resultView, opt); break;
    case Render::RgbPlanes: renderRgbPlanes(sc, ws.resultView, opt); break;
    case Render::Palette256: renderPalettePixels(sc, ws.resultView, 256, opt); break;
    default: renderMode(ws, s, entry); break;  // not reached: the other renders belong to skipped groups
    }
    return true;
}

std::string conversionTimeText(int ms) { return "Conversion Time:" + std::to_string(ms) + "ms"; }

}  // namespace vextor
