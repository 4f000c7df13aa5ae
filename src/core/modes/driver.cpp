/*
 * Runs a mode's chain on the shared workspace and then draws the screen it leaves into
 * ws.resultView. A still goes chain, render, optional palette outline, with the time measured
 * around the three; a frame first refreshes the work greys if the mode reads them, then runs the
 * chain with ink/paper separation off and renders without the preview. The grey chains call back
 * into the level map here before their own conversion, so the work greys must be up to date by
 * then.
 */
#include "modes/driver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "formats/screen_kinds.h"
#include "picture/fitting.h"
#include "sam/sam_modes.h"
#include "zx/render.h"
#include "zx/screen_ops.h"

namespace vextor {

// The slope is (2 x contrast + 1) / 256 and brightness 128 adds nothing. With contrast 127 and
// brightness 128, grey 255 gives 254.004 and so 254; with contrast 128 it gives 256, which the
// clamp brings to 255.
void fillGreyPlane(Workspace& ws, int contrast, int brightness, int width) {
    const float factor = float((2.0 * contrast + 1.0) / 256.0);
    std::array<int16_t, 256> map{};
    for (int i = 0; i < 256; ++i)
        map[size_t(i)] = int16_t(std::nearbyint(double(i) * double(factor) + brightness - 128));
    for (int y = 0; y < kScreenHeight; ++y) {
        float* plane = &ws.planes.grey(0, y);
        const int16_t* grey = &ws.work.grey(0, y);
        // The mask keeps the table index in 0..255, so a grey outside that range wraps instead of
        // saturating: 256 reads entry 0.
        for (int x = 0; x < width; ++x) plane[x] = float(clampInt(map[size_t(grey[x] & 255)], 0, 255));
    }
}

namespace {

// The lookup's result is dereferenced unchecked, so a mode's screenKind has to be one that
// findScreenKind knows.
const ScreenKind& kindOf(const ModeEntry& mode) { return *findScreenKind(mode.screenKind); }

RenderOptions renderOptions(const Settings& s, const ModeEntry& mode, bool writePreview) {
    return {shownInGrey(mode, s), writePreview};
}

// Refreshes the first kScreenWidth columns; greys further right stay as they were.
void recomputeWorkGrey(WorkPicture& work, const Settings& s) {
    const int mask = s.greyMask();
    for (int y = 0; y < kScreenHeight; ++y) {
        const int16_t* r = &work.workRed[size_t(y) * kWorkStride];
        const int16_t* g = &work.workGreen[size_t(y) * kWorkStride];
        const int16_t* b = &work.workBlue[size_t(y) * kWorkStride];
        greyRow(r, g, b, &work.grey(0, y), kScreenWidth, mask, s.rgbWeighted);
    }
}

// Restores the separation switch however the chain is left.
struct NoSeparation {
    explicit NoSeparation(Workspace& w) : ws(w) { ws.separateInkPaper = false; }
    // Sets the switch to true, not to its earlier value: outside a frame the separation is taken
    // to be on.
    ~NoSeparation() { ws.separateInkPaper = true; }
    Workspace& ws;
};

}  // namespace

bool shownInGrey(const ModeEntry& mode, const Settings& s) { return mode.has(kGreyRender) && s.greyView; }

void renderMode(Workspace& ws, const Settings& s, const ModeEntry& mode) {
    const ScreenKind& kind = kindOf(mode);
    const RenderOptions opt = renderOptions(s, mode, true);
    // A screen that is saved as a ColourDraw file shows the ColourDraw window.
    if (s.rainbowOn && (kind.reads & kReadsColourDraw))
        renderColourDrawWindow(ws.screen, ws.resultView, s.rainbowX, s.rainbowYTop, s.rainbowYBottom, opt.greyView);
    else
        renderScreen(ws.screen, kind.render, ws.resultView, opt);
}

int convertScreen(Workspace& ws, const NormalisedSettings& settings, int mode) {
    const Settings& s = settings;
    const auto start = std::chrono::steady_clock::now();
    const ModeEntry* entry = findMode(mode);
    if (!entry || !entry->chain) {
        // Neither a chain nor a render runs on this path, so ws.screen keeps the previous
        // conversion.
        ws.resultView = RgbImage(256, 192);
        ws.report = "Mode " + std::to_string(mode) + (entry ? std::string(" (\"") + entry->label + "\")" : "") +
                    " is not available in this version.";
        return 0;
    }
    entry->chain(ws, s);
    renderMode(ws, s, *entry);
    if (entry->has(kOutlinesPaletteArea) && s.emphasizePaletteArea)
        outlinePaletteArea(ws, s.paletteArea, kindOf(*entry).previewWidth() == kWideWidth ? 1 : 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

bool convertsFrames(int mode) {
    const ModeEntry* entry = findMode(mode);
    return entry && entry->convertsFrames();
}

// An unsuitable mode is turned away before the workspace is touched. Past that check findMode is
// known to find the entry.
bool convertFrame(Workspace& ws, const NormalisedSettings& settings, int mode, int channel) {
    const Settings& s = settings;
    if (!convertsFrames(mode)) return false;
    const ModeEntry& entry = *findMode(mode);
    if (entry.has(kReadsWorkGrey)) recomputeWorkGrey(ws.work, s);
    // A mode without a channel chain, or a channel outside 1..3, falls back to the full chain.
    const bool oneChannel = entry.channelChain && channel >= 1 && channel <= 3;
    {
        // The inner block ends the guard's life before the render, and also if the chain throws.
        NoSeparation off(ws);
        if (oneChannel)
            entry.channelChain(ws, s, channel);
        else
            entry.chain(ws, s);
    }
    // A frame of one channel is one screen of the kind's frame kind; frames never show the
    // ColourDraw window.
    const ScreenKind& kind = oneChannel ? *findScreenKind(kindOf(entry).frameKind) : kindOf(entry);
    renderScreen(ws.screen, kind.render, ws.resultView, renderOptions(s, entry, false));
    return true;
}

std::string conversionTimeText(int ms) { return "Conversion Time:" + std::to_string(ms) + "ms"; }

}  // namespace vextor
