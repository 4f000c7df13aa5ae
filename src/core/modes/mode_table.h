#pragma once
// The conversion modes as one table: what each button says, which work picture layout it
// needs, what it runs, how its result is drawn and under which screen kind it is saved.
#include <optional>
#include <span>
#include <string_view>

#include "base/settings.h"

namespace vextor {

struct Workspace;

enum class Group { Scr, Mlt, Ifli, LowRes, Laced, TimexHiRes, Sam4, Sam3, Sam4Lace };

// How the driver draws the converted screen.
enum class Render {
    Cells8,       // renderCells, 8-line cells
    Cells2,       // renderCells, 2-line cells
    Cells1,       // renderCells, 1-line cells
    ColourDraw,   // renderCells 1-line, or the ColourDraw window when "Enable ColourDraw" is on
    TwoScreens,   // renderTwoScreens
    RgbPlanes,    // renderRgbPlanes
    HiRes,        // renderHiRes, 512 wide
    Palette256,   // renderPalettePixels, 256 wide
    Palette512,   // renderPalettePixels, 512 wide
    PaletteLace,  // renderPaletteLace
};

// A mode's procedure chain (level map, procedures, ink/paper separation); the driver renders.
using Chain = void (*)(Workspace&, const Settings&);

struct ModeEntry {
    int number;
    Group group;
    const char* label;
    const char* hint;   // the button's tool tip
    int geometry;       // work picture layout 0..3
    int screenKind;     // layout under which the result is saved, viewed and edited
    Render render;
    bool greyRender;    // the render's greyView follows "as Grey scale"
    Chain chain;        // nullptr while the mode is not available
};

struct GroupInfo {
    Group group;
    const char* title;
    int tab;            // 0: "ZX Conv. modes", 1: "SAM Conv. modes"
    int x, width;       // frame position on its tab
    int firstButtonId;
};

std::span<const ModeEntry> modeTable();
std::span<const GroupInfo> modeGroups();
const ModeEntry* findMode(int number);
const GroupInfo& groupInfo(Group group);

}  // namespace vextor
