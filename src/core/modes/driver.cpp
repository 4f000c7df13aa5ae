#include "modes/driver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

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
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

std::string conversionTimeText(int ms) { return "Conversion Time:" + std::to_string(ms) + "ms"; }

}  // namespace vextor
